// Text between Unicode and GBK (code page 936) at the program's edges.
#pragma once

#include <string>
#include <string_view>

#include "TolviaPinyinExport.h"

namespace GbkText {

// A character GBK cannot hold, a lone surrogate (UTF-16) or a byte that starts no valid
// sequence (UTF-8) becomes one "?"; everything else, NUL included, is kept in order.
TOLVIA_PINYIN_API std::string FromUtf16(std::u16string_view text);
TOLVIA_PINYIN_API std::string FromUtf8(std::string_view text);

// GBK bytes back to UTF-8; a byte or pair that is not GBK becomes "?".
TOLVIA_PINYIN_API std::string ToUtf8(std::string_view gbk);

}  // namespace GbkText
