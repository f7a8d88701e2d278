// The exact conversion: Chinese text (GBK bytes) to toneless Hanyu Pinyin in ASCII, each
// character its one reading of the fixed table, as the window converts. Pinyin.h has the rest.
#pragma once

#include <string>
#include <string_view>

#include "TolviaPinyinExport.h"

namespace IMCode {

using PinyinOptions = unsigned;
inline constexpr PinyinOptions poFullSyllable = 1;  // whole syllable; clear: its first letter only
inline constexpr PinyinOptions poQuestionMark = 2;  // "?" for a character without a text; clear: nothing
inline constexpr PinyinOptions poKeepSymbols = 4;   // keep bytes and full-width forms other than letters and digits

// Converts GBK text. Every Chinese character gives its syllable (or first letter) and one
// space; ASCII letters and digits pass through; the result is cut to MaxLength bytes, then
// bytes <= 0x20 are trimmed from both ends. MaxLength <= 0 gives "". Never throws.
TOLVIA_PINYIN_API std::string HanziToPinyin(std::string_view Source, PinyinOptions Options, int MaxLength);

}  // namespace IMCode
