// Fuzz target for the text edges: GbkText::FromUtf8, FromUtf16 and ToUtf8, and the fixed
// table's conversion of UTF-8 (Convert, Stream, and the reader and writers). The first byte chooses the routine, the
// second where to split the text; the rest is the text (UTF-16 as little-endian units).
//
// Each routine is compared with the one-character-at-a-time reading in ReferenceGbk.cpp, and
// its output must grow no faster than its input.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "GbkText.h"
#include "IMCode.h"
#include "Pinyin.h"
#include "PinyinInternal.h"
#include "ReferenceContext.h"
#include "ReferenceGbk.h"

using FuzzCheck::Require;

namespace {

bool AllAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// The point at about split/256 of the way, moved on to the next place where cond holds.
template <typename Text, typename Condition>
std::size_t SplitPoint(const Text& text, unsigned split, Condition cond) {
  std::size_t at = text.size() * split / 256;
  while (at < text.size() && !cond(at)) ++at;
  return at;
}

void CheckFromUtf8(std::string_view utf8, unsigned split) {
  const std::string gbk = GbkText::FromUtf8(utf8);
  Require(gbk == ReferenceGbk::FromUtf8(utf8), "FromUtf8 gives one character at a time through iconv", utf8);
  Require(gbk.size() <= utf8.size(), "FromUtf8 gives no more bytes than it takes", utf8);
  if (AllAscii(utf8)) Require(gbk == utf8, "FromUtf8 keeps ASCII as it is", utf8);
  // No sequence runs across an ASCII byte, so the text converts the same in two parts.
  const std::size_t at = SplitPoint(utf8, split, [&utf8](std::size_t i) { return static_cast<unsigned char>(utf8[i]) < 0x80; });
  Require(GbkText::FromUtf8(utf8.substr(0, at)) + GbkText::FromUtf8(utf8.substr(at)) == gbk,
          "FromUtf8 of two parts split before an ASCII byte is FromUtf8 of the whole", utf8);
}

void CheckFromUtf16(std::string_view bytes, unsigned split) {
  std::u16string utf16;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    utf16.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
  const std::string gbk = GbkText::FromUtf16(utf16);
  Require(gbk == ReferenceGbk::FromUtf16(utf16), "FromUtf16 gives one character at a time through iconv", bytes);
  Require(gbk.size() <= 2 * utf16.size(), "FromUtf16 gives at most two bytes per unit", bytes);
  const auto is_low = [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
  const std::size_t at = SplitPoint(utf16, split, [&](std::size_t i) { return !is_low(utf16[i]); });
  Require(GbkText::FromUtf16(std::u16string_view(utf16).substr(0, at)) +
                  GbkText::FromUtf16(std::u16string_view(utf16).substr(at)) == gbk,
          "FromUtf16 of two parts split outside a surrogate pair is FromUtf16 of the whole", bytes);
}

void CheckToUtf8(std::string_view gbk, unsigned split) {
  const std::string utf8 = GbkText::ToUtf8(gbk);
  Require(utf8 == ReferenceGbk::ToUtf8(gbk), "ToUtf8 gives one pair or byte at a time through iconv", gbk);
  Require(ReferenceGbk::IsValidUtf8(utf8), "ToUtf8 gives valid UTF-8", gbk);
  Require(utf8.size() <= 3 * gbk.size(), "ToUtf8 gives at most three bytes per byte", gbk);
  if (AllAscii(gbk)) Require(utf8 == gbk, "ToUtf8 keeps ASCII as it is", gbk);
  // A byte below 0x40 is never a trail byte: a character boundary.
  const std::size_t at = SplitPoint(gbk, split, [&gbk](std::size_t i) { return static_cast<unsigned char>(gbk[i]) < 0x40; });
  Require(GbkText::ToUtf8(gbk.substr(0, at)) + GbkText::ToUtf8(gbk.substr(at)) == utf8,
          "ToUtf8 of two parts split before a byte below 0x40 is ToUtf8 of the whole", gbk);
}

void CheckPinyinOfUtf8(std::string_view rest, unsigned split) {
  FuzzCheck::Reader reader(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());
  const unsigned bits = reader.Byte();
  const unsigned limit = reader.Byte();
  const std::string_view utf8 = reader.Rest();
  const std::size_t max_length = limit == 255 ? TolviaPinyin::NoLimit : limit * 4 / 3;
  const TolviaPinyin::Options options =
      ReferenceContext::OptionsOf(bits, TolviaPinyin::Reading::FixedTable, TolviaPinyin::Encoding::Utf8, max_length);

  const std::string result = TolviaPinyin::Convert(utf8, options);
  Require(result == ReferenceContext::Convert(utf8, options),
          "the fixed table on UTF-8 is HanziToPinyin of each character's GBK form, kept bytes back in UTF-8", rest);
  Require(ReferenceGbk::IsValidUtf8(result), "the fixed table on UTF-8 gives valid UTF-8", rest);
  Require(result.size() <= max_length, "the result keeps to the length limit", rest);
  Require(TolviaPinyin::Internal::ConvertThroughTokens(utf8, options) == result,
          "the reader and the writers give what the fixed table's own loop gives", rest);

  // Fed in pieces of a size chosen by the input, cut anywhere, the stream gives the same.
  TolviaPinyin::Stream stream(options);
  const std::size_t piece = 1 + split % 17;
  for (std::size_t at = 0; at < utf8.size(); at += piece) stream.Feed(utf8.substr(at, piece));
  stream.Finish();
  Require(stream.Output() == result, "Stream fed in pieces gives the conversion of the whole", rest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzCheck::Reader reader(data, size);
  const unsigned routine = reader.Byte();
  const unsigned split = reader.Byte();
  const std::string_view text = reader.Rest();
  switch (routine % 4) {
    case 0: CheckFromUtf8(text, split); break;
    case 1: CheckFromUtf16(text, split); break;
    case 2: CheckToUtf8(text, split); break;
    default: CheckPinyinOfUtf8(text, split); break;
  }
  return 0;
}
