// The throughput benchmark's text: deterministic, about 16 MiB of GBK.
#pragma once

#include <string>

namespace Corpus {

// Built from a fixed seed, so every run and every machine measures the same bytes: lines of
// mostly GB2312 Chinese (level 1 drawn with a steep rank-frequency curve, some level 2), a
// little GBK/3 and GBK/4, ASCII words and numbers, full-width letters and digits, full-width
// and ideographic punctuation, each line ended by LF.
const std::string& Gbk();

}  // namespace Corpus
