// Fuzz target for the reading in context: HanziToPinyinInContext (UTF-8) and
// HanziToPinyinInContextGbk, one call and PinyinStream fed in pieces. The first byte chooses
// the encoding and the options, the second the length limit, the third the size of the pieces;
// the rest is the text.
//
// Each result is compared with the plain reading in ReferenceContext.cpp (iconv one character
// at a time, the trie walked child by child, the route found the long way).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "IMCodeUtf8.h"
#include "ReferenceContext.h"
#include "ReferenceGbk.h"

using FuzzCheck::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzCheck::Reader reader(data, size);
  const unsigned choice = reader.Byte();
  const unsigned limit = reader.Byte();
  const std::size_t piece = 1 + reader.Byte() % 61;
  const std::string_view text = reader.Rest();
  const bool gbk = choice & 1;
  const IMCode::PinyinOptions options = choice >> 1;  // bits past the three options must do nothing
  const int max_length = limit == 255 ? INT_MAX : static_cast<int>(limit * 4) - 8;

  const std::string result = gbk ? IMCode::HanziToPinyinInContextGbk(text, options, max_length)
                                 : IMCode::HanziToPinyinInContext(text, options, max_length);
  const std::string expected = gbk ? ReferenceContext::InContextGbk(text, options, max_length)
                                   : ReferenceContext::InContextUtf8(text, options, max_length);
  Require(result == expected, "the reading in context is the plain reading of the same dictionary", text);
  Require(result.size() <= static_cast<std::size_t>(std::max(max_length, 0)) * (gbk ? 1 : 3),
          "the result keeps to the length limit (a kept byte may come back as three of UTF-8)", text);
  if (!(options & IMCode::poKeepSymbols))
    Require(std::all_of(result.begin(), result.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }),
            "without poKeepSymbols the result is ASCII", text);
  if (!gbk) Require(ReferenceGbk::IsValidUtf8(result), "the result of UTF-8 is valid UTF-8", text);

  IMCode::PinyinStream stream(gbk ? IMCode::TextEncoding::Gbk : IMCode::TextEncoding::Utf8, options,
                              static_cast<std::size_t>(std::max(max_length, 0)), IMCode::Reading::InContext);
  for (std::size_t at = 0; at < text.size(); at += piece) stream.Feed(text.substr(at, piece));
  stream.Finish();
  Require(stream.Output() == result, "PinyinStream fed in pieces gives the one call's result", text);
  return 0;
}
