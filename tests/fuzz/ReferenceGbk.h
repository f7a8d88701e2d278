// Plain readings of GbkText's promises, one character at a time through iconv, for comparing
// GbkText (which takes fast paths) with them on any input.
#pragma once

#include <string>
#include <string_view>

namespace ReferenceGbk {

// A character GBK cannot hold, a lone surrogate or a byte that starts no valid UTF-8
// sequence gives one "?"; everything else is kept in order.
std::string FromUtf8(std::string_view text);
std::string FromUtf16(std::u16string_view text);

// Each GBK pair (lead 0x81..0xFE, trail 0x40..0xFE but 0x7F), else each byte, on its own;
// one that is not GBK gives "?".
std::string ToUtf8(std::string_view gbk);

// Strict UTF-8: no overlong form, no surrogate, nothing past U+10FFFF, nothing cut off.
bool IsValidUtf8(std::string_view text);

}  // namespace ReferenceGbk
