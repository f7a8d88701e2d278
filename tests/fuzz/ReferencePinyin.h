// A plain, byte-by-byte reading of the conversion algorithm, kept deliberately simple so that
// the real HanziToPinyin (which may take fast paths) can be compared with it on any input.
#pragma once

#include <string>
#include <string_view>

#include "IMCodeTables.h"

namespace ReferencePinyin {

// The whole conversion of Source before the cut and the trim: every piece with its space,
// every kept single byte.
std::string ConvertUncut(std::string_view Source, IMCode::PinyinOptions Options);

// The text HanziToPinyin must return: the uncut conversion cut to MaxLength bytes, then
// trimmed of bytes <= 0x20 at both ends.
std::string CutAndTrim(const std::string& uncut, int MaxLength);

}  // namespace ReferencePinyin
