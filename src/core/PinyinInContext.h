// Reading in context: the word decides the reading (重庆 chong qing, 银行 yin hang, 长度 chang du).
#pragma once

#include <cstddef>
#include <cstdint>

#include "IMCodeUtf8.h"  // RunWindow

namespace IMCode::Context {

// Reads a run of Chinese characters, chars[0..count) by character number (count at most
// RunWindow): splits it into the dictionary's words along the most probable route (the one of
// least total cost; of equal ones, the one whose first differing word is longer) and writes
// each character's syllable number (an index of Syllables) to syllables[].
//
// When run_ends is false the run goes on past the window: only the words of the route that
// start in the window's first half are final. Returns how many characters they cover (at least
// half of count); the caller reads the rest again with what follows. Else returns count.
std::size_t ReadRun(const std::uint16_t* chars, std::size_t count, bool run_ends, std::uint16_t* syllables);

// Appends the piece of each syllable, as HanziToPinyin writes a character's: the syllable (or
// its first letter) and a space.
void AppendSyllables(const std::uint16_t* syllables, std::size_t count, bool full_syllable, char*& out);

}  // namespace IMCode::Context
