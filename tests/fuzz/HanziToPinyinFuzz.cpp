// Fuzz target for IMCode::HanziToPinyin. Input layout: 4 bytes Options (little-endian, all 32
// bits, so that bits other than 1, 2 and 4 are exercised), 1 byte choosing how MaxLength is
// formed, 2 bytes its argument, 1 byte the distance to a second, longer cut; the rest is the
// GBK source.
//
// On every input it checks the routine's promises, and compares it with the plain reading of
// the algorithm in ReferencePinyin.cpp, with Stream fed the same text in pieces, and with the
// reader and writers that the other conversions go through.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "IMCode.h"
#include "Pinyin.h"
#include "PinyinInternal.h"
#include "ReferenceContext.h"
#include "ReferencePinyin.h"

using FuzzCheck::Require;
using namespace IMCode;

namespace {

// The MaxLength values worth reaching: 0 and negative ones, the window's 255, cuts inside and
// just before the end of the result, and values far beyond the input.
int ChooseMaxLength(unsigned kind, unsigned argument, std::size_t source_size, std::size_t uncut_size) {
  switch (kind % 8) {
    case 0: return static_cast<std::int16_t>(argument);  // -32768..32767, 0 included
    case 1: return static_cast<int>(argument % 300);
    case 2: return static_cast<int>(std::min<std::size_t>(source_size * 7 + argument, INT_MAX));
    case 3: return INT_MAX - static_cast<int>(argument);
    case 4: return INT_MIN + static_cast<int>(argument);
    case 5: return static_cast<int>(std::min<std::size_t>(uncut_size, INT_MAX)) - static_cast<int>(argument % 16);
    case 6: return 255;
    default: return static_cast<int>(argument);
  }
}

bool IsAsciiLetterOrDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void CheckResult(const std::string& result, std::string_view source, PinyinOptions options, int max_length,
                 const std::string& uncut) {
  Require(result.size() <= static_cast<std::size_t>(std::max(max_length, 0)), "the result never exceeds MaxLength",
          source);
  if (!result.empty()) {
    Require(static_cast<unsigned char>(result.front()) > 0x20, "no byte <= 0x20 at the front", source);
    Require(static_cast<unsigned char>(result.back()) > 0x20, "no byte <= 0x20 at the back", source);
  }
  if (!(options & poKeepSymbols)) {
    for (unsigned char c : result) {
      const bool allowed = IsAsciiLetterOrDigit(c) || c == ' ' || (c == '?' && (options & poQuestionMark));
      Require(allowed, "without poKeepSymbols only letters, digits, spaces and (with poQuestionMark) \"?\"", source);
    }
  }
  Require(result == ReferencePinyin::CutAndTrim(uncut, max_length),
          "the routine gives what the byte-by-byte reading of the algorithm gives", source);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzCheck::Reader reader(data, size);
  const PinyinOptions options = reader.Long();
  const unsigned kind = reader.Byte();
  const unsigned argument = reader.Word();
  const unsigned longer_by = reader.Byte();
  const std::string_view source = reader.Rest();

  const std::string uncut = ReferencePinyin::ConvertUncut(source, options & 7);
  const int max_length = ChooseMaxLength(kind, argument, source.size(), uncut.size());

  const std::string result = HanziToPinyin(source, options, max_length);
  CheckResult(result, source, options, max_length, uncut);

  // Only bits 1, 2 and 4 count.
  Require(HanziToPinyin(source, options & 7, max_length) == result, "bits other than 1, 2 and 4 have no effect",
          source);
  Require(HanziToPinyin(source, options | ~7u, max_length) == result, "bits other than 1, 2 and 4 have no effect",
          source);

  // The cut limits only what is returned: a shorter cut gives a prefix of a longer one.
  const int longer = max_length > INT_MAX - 1 - static_cast<int>(longer_by) ? INT_MAX : max_length + 1 + longer_by;
  const std::string longer_result = HanziToPinyin(source, options, longer);
  CheckResult(longer_result, source, options, longer, uncut);
  Require(longer_result.compare(0, result.size(), result) == 0, "a shorter cut gives a prefix of a longer one",
          source);

  // The same text fed to a stream in pieces (cut inside pairs too) gives the same result, and so
  // do the reader and the writers, which take no loop of HanziToPinyin's.
  const TolviaPinyin::Options stream_options = ReferenceContext::OptionsOf(
      options, TolviaPinyin::Reading::FixedTable, TolviaPinyin::Encoding::Gbk, static_cast<std::size_t>(std::max(max_length, 0)));
  TolviaPinyin::Stream stream(stream_options);
  const std::size_t piece = 1 + longer_by % 29;
  for (std::size_t at = 0; at < source.size(); at += piece) stream.Feed(source.substr(at, piece));
  stream.Finish();
  Require(stream.Output() == result, "Stream fed in pieces gives HanziToPinyin of the whole", source);
  Require(TolviaPinyin::Internal::ConvertThroughTokens(source, stream_options) == result,
          "the reader and the writers give HanziToPinyin", source);
  return 0;
}
