// A plain reading of Convert (the toneless styles), one character at a time, with iconv for GBK
// and a word lookup that walks the dictionary's trie child by child, for comparing the real
// routines (hash tables, streaming, tokens, fast paths) with it on any input.
#pragma once

#include <string>
#include <string_view>

#include "Pinyin.h"

namespace ReferenceContext {

// Each character's own piece, as HanziToPinyin gives its GBK form (UTF-8: its form through
// iconv; one that GBK cannot hold as the ideographic space A1A1, which has no reading; a byte
// that starts no UTF-8 as "?"; a kept byte above ASCII read back as UTF-8). In context, each run
// of Chinese characters with a reading is read instead along the cheapest route through the
// dictionary (of equal ones, the longest word first), a window of RunWindow characters at a time
// while more than RunWindow remain. Then the cut to max_length bytes (never inside a character
// of UTF-8) and the trim.
std::string Convert(std::string_view text, const TolviaPinyin::Options& options);

// Options of the toneless styles from the exact conversion's option bits (1 whole syllables, 2
// question marks, 4 keep symbols; the others ignored), for tests that go through every setting.
TolviaPinyin::Options OptionsOf(unsigned bits, TolviaPinyin::Reading reading, TolviaPinyin::Encoding encoding,
                                std::size_t max_length = TolviaPinyin::NoLimit);

// Stream fed the text in pieces of the given size, the output taken after each: what a test
// holds to the conversion of the whole text.
std::string ThroughStream(std::string_view text, const TolviaPinyin::Options& options, std::size_t piece);

// The UTF-8 form of a code point (any below 0x110000, surrogates included, as the plain
// encoding rule gives them).
std::string Utf8Of(char32_t cp);

}  // namespace ReferenceContext
