// Reading in context: the word decides the reading (重庆 chong qing, 银行 yin hang, 长度 chang du).
#pragma once

#include <cstddef>
#include <cstdint>

namespace IMCode::Context {

// The longest stretch of a run of Chinese characters read at once; a longer run is read a
// window at a time, and the same way however the text arrives.
inline constexpr std::size_t RunWindow = 256;

// Reads a run of Chinese characters, chars[0..count) by character number (count at most
// RunWindow): splits it into the dictionary's words along the most probable route (the one of
// least total cost; of equal ones, the one whose first differing word is longer), and writes
// each character's syllable to syllables[] and whether a word starts at it to word_starts[].
// With sandhi, the tones then change as they do in reading aloud (Sandhi.h).
//
// When run_ends is false the run goes on past the window: only the words of the route that
// start in the window's first half are final. Returns how many characters they cover (at least
// half of count); the caller reads the rest again with what follows. Else returns count.
std::size_t ReadRun(const std::uint16_t* chars, std::size_t count, bool run_ends, bool sandhi, std::uint16_t* syllables,
                    bool* word_starts);

// The surname that a run of Chinese characters starts with, as a personal name does: a compound
// surname if there is one, else a single one. Writes its syllables as a surname reads them to
// syllables[] and returns its length, 0 when the run starts with no known surname.
std::size_t ReadSurname(const std::uint16_t* chars, std::size_t count, std::uint16_t* syllables);

}  // namespace IMCode::Context
