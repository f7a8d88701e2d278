// Plain readings of HanziToPinyinUtf8 and of the reading in context, one character at a time,
// with iconv for GBK and a word lookup that walks the dictionary's trie child by child, for
// comparing the real routines (hash tables, streaming, fast paths) with them on any input.
#pragma once

#include <string>
#include <string_view>

#include "IMCode.h"

namespace ReferenceContext {

// Each character's own piece: its GBK form through iconv (one that GBK cannot hold as the
// ideographic space A1A1, which has no reading; a byte that starts no UTF-8 as "?"), then the
// cut and trim, each kept byte above ASCII read back alone.
std::string PerCharacterUtf8(std::string_view utf8, IMCode::PinyinOptions options, int max_length);

// The same, but each run of Chinese characters with a reading is read along the cheapest
// route through the dictionary (of equal ones, the longest word first), a window of
// RunWindow characters at a time while more than RunWindow remain.
std::string InContextUtf8(std::string_view utf8, IMCode::PinyinOptions options, int max_length);
// GBK text, paired as HanziToPinyin pairs it; a pair that iconv reads as a Chinese character
// with a reading is read in context, everything else by HanziToPinyin's own rule.
std::string InContextGbk(std::string_view gbk, IMCode::PinyinOptions options, int max_length);

// The UTF-8 form of a code point (any below 0x110000, surrogates included, as the plain
// encoding rule gives them).
std::string Utf8Of(char32_t cp);

}  // namespace ReferenceContext
