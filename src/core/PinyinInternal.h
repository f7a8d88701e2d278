// What the tests and fuzz targets reach beyond Pinyin.h. Not installed.
#pragma once

#include <string>
#include <string_view>

#include "Pinyin.h"

namespace TolviaPinyin::Internal {

// Convert, always through the reader and the writers: never through the exact conversion's own
// loops (HanziToPinyin's for GBK text, the fixed table's for UTF-8), so that the two can be held
// to each other.
std::string ConvertThroughTokens(std::string_view text, const Options& options);

}  // namespace TolviaPinyin::Internal
