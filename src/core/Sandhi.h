// The tone changes of reading aloud, on syllables that the reading in context has chosen.
#pragma once

#include <cstddef>
#include <cstdint>

namespace IMCode::Context {

// Changes syllables[0..count) of a run of Chinese characters (chars by character number, words
// starting where word_starts says) as they are read aloud:
//   - a third tone before a third tone in the same word becomes the second (你好 ní hǎo);
//   - 一 before a fourth tone becomes yí, before another tone yì (一个 yí gè, 一天 yì tiān),
//     between a verb and its repetition neutral (看一看); it keeps yī as a number: at the end of
//     a word, a word inside a longer one too (统一, 统一战线, 唯一), after 第, and next to another
//     digit (一九四九, 十一);
//   - 不 before a fourth tone becomes bú (不对 bú duì), between a word and its repetition
//     neutral (好不好).
// Each change looks at the tones the characters have in writing, not at changed ones.
void ChangeTonesForReadingAloud(const std::uint16_t* chars, std::size_t count, const bool* word_starts,
                                std::uint16_t* syllables);

}  // namespace IMCode::Context
