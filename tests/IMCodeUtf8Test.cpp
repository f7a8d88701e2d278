// HanziToPinyinUtf8 and PinyinStream against HanziToPinyin, and GbkText against the system's own
// converter (iconv; on Windows code page 936 of WideCharToMultiByte).
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <bit>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "GbkText.h"
#include "IMCode.h"
#include "IMCodeUtf8.h"
#include "ReferenceContext.h"

using namespace IMCode;

namespace {

constexpr int NoLimit = INT_MAX;

// UTF-8 texts: Chinese, ASCII, punctuation of every width, symbols of the special rows, spaces
// and controls at the ends, characters GBK cannot hold, and bytes that are not UTF-8.
const std::vector<std::string> Utf8Texts = {
    "",
    "汉字转拼音",
    "  我爱北京天安门\r\n",
    "abc 中佛文, def! ＡＢＣ１２３，。",
    "Ⅻ⑴①ⅰ⒈㈠ ΑΒΓαβγΘθΩω ア",
    "丂龥嘸咹嗲岑耨诶",
    "价格: 10€ / 20 €€",
    "한국어 é ü ǘ 😀 \xF3\xA0\x81\x81 tags",
    "中\xFF文\xC3(\xE4\xB8)\xED\xA0\x80\xF0\x9F\x98 end \xE4\xB8",
    "\t\x01中\x7F\x01 ",
    "\xE2\x82",
};

constexpr PinyinOptions AllOptions[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr int MaxLengths[] = {NoLimit, 255, 7, 6, 1, 0, -1};

// The documented meaning, read the plain way: each character converted to GBK on its own (one
// that GBK cannot hold as a character without a reading, a byte that is not UTF-8 as "?"), then
// HanziToPinyin, each kept byte above ASCII read back.
std::string ThroughGbk(const std::string& utf8, PinyinOptions options, int max_length) {
  return ReferenceContext::PerCharacterUtf8(utf8, options, max_length);
}

using ReferenceContext::Utf8Of;

TEST(HanziToPinyinUtf8, GivesHanziToPinyinOfTheGbkText) {
  for (const std::string& text : Utf8Texts)
    for (PinyinOptions options : AllOptions)
      for (int max_length : MaxLengths)
        EXPECT_EQ(HanziToPinyinUtf8(text, options, max_length), ThroughGbk(text, options, max_length))
            << "text '" << text << "' options " << options << " max " << max_length;
}

// Every character of the BMP, so that each entry of the routine's UTF-8 table is checked.
TEST(HanziToPinyinUtf8, GivesHanziToPinyinForEveryBmpCharacter) {
  std::string text;
  for (char32_t cp = 1; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    text += Utf8Of(cp);
    if (cp % 7 == 0) text += "中";
  }
  for (PinyinOptions options : AllOptions)
    EXPECT_TRUE(HanziToPinyinUtf8(text, options, NoLimit) == ThroughGbk(text, options, NoLimit)) << options;
}

struct Utf8Case {
  std::string utf8;
  PinyinOptions options;
  std::string expected;
};

TEST(HanziToPinyinUtf8, Examples) {
  const Utf8Case cases[] = {
      {"汉字转拼音", 1, "han zi zhuan pin yin"},
      {"我爱北京天安门", 0, "w a b j t a m"},
      {"中€文", 5, "zhong €wen"},            // the euro sign is one GBK byte, kept and read back
      {"中😀文", 5, "zhong  wen"},           // GBK cannot hold it: a character without a reading
      {"中😀文", 3, "zhong ? wen"},
      {"𠮷野家", 3, "? ye jia"},
      {"中\xFF文", 5, "zhong ?wen"},         // not UTF-8
      {"中\xE4\xB8", 5, "zhong ??"},         // a cut sequence: each byte
      {"ＡＢ，", 5, "A B ,"},
  };
  for (const Utf8Case& c : cases) EXPECT_EQ(HanziToPinyinUtf8(c.utf8, c.options, 255), c.expected) << c.utf8;
}

// Feeding a text in pieces, cut anywhere, must give the conversion of the whole text.
std::string ThroughStream(TextEncoding encoding, const std::string& text, PinyinOptions options, std::size_t max_length,
                          std::size_t piece) {
  PinyinStream stream(encoding, options, max_length);
  std::string taken;
  for (std::size_t at = 0; at < text.size(); at += piece) {
    stream.Feed(std::string_view(text).substr(at, piece));
    taken += stream.Output();
    stream.Output().clear();
  }
  stream.Finish();
  return taken + stream.Output();
}

// GBK texts with what makes cutting hard: pairs that a cut splits, stray lead bytes, 0xFF
// bytes that pair with the lead byte after them, and runs of bytes 0x81 or more.
std::vector<std::string> GbkTexts() {
  std::vector<std::string> texts;
  for (const std::string& utf8 : Utf8Texts) texts.push_back(GbkText::FromUtf8(utf8));
  texts.push_back("\xD6");
  texts.push_back("\xD6\xD0\xD6");
  texts.push_back("\xFF\xD6\xD0\xCE\xC4\xFF");
  texts.push_back("\xD6" "1\xD6\xD0\x80\x81\x81\x81 \xA3\x40\xA3\xFF");
  texts.push_back("  \r\n\xD6\xD0  \xCE\xC4\t ");
  return texts;
}

TEST(PinyinStream, GbkPiecesOfEverySizeGiveTheWholeConversion) {
  for (const std::string& text : GbkTexts())
    for (PinyinOptions options : AllOptions)
      for (int max_length : {NoLimit, 5, 1})
        for (std::size_t piece = 1; piece <= text.size() + 1; ++piece)
          EXPECT_EQ(ThroughStream(TextEncoding::Gbk, text, options, max_length, piece),
                    HanziToPinyin(text, options, max_length))
              << "options " << options << " max " << max_length << " piece " << piece;
}

TEST(PinyinStream, Utf8PiecesOfEverySizeGiveTheWholeConversion) {
  for (const std::string& text : Utf8Texts)
    for (PinyinOptions options : AllOptions)
      for (int max_length : {NoLimit, 5, 1})
        for (std::size_t piece = 1; piece <= text.size() + 1; ++piece)
          EXPECT_EQ(ThroughStream(TextEncoding::Utf8, text, options, max_length, piece),
                    HanziToPinyinUtf8(text, options, max_length))
              << "text '" << text << "' options " << options << " max " << max_length << " piece " << piece;
}

// Long texts cross the stream's own pieces, at odd places and inside characters.
TEST(PinyinStream, LongTextsGiveTheWholeConversion) {
  std::string utf8;
  for (int i = 0; i < 40000; ++i) utf8 += i % 9 ? "中佛文，" : " \r\n€ab😀\xFF";
  const std::string gbk = GbkText::FromUtf8(utf8);
  for (PinyinOptions options : {1u, 7u}) {
    for (std::size_t piece : {std::size_t(4093), std::size_t(1) << 20}) {
      EXPECT_EQ(ThroughStream(TextEncoding::Gbk, gbk, options, SIZE_MAX, piece), HanziToPinyin(gbk, options, NoLimit));
      EXPECT_EQ(ThroughStream(TextEncoding::Utf8, utf8, options, SIZE_MAX, piece),
                ThroughGbk(utf8, options, NoLimit));
    }
    EXPECT_EQ(HanziToPinyinUtf8(utf8, options, 300000), ThroughGbk(utf8, options, 300000));
  }
}

TEST(PinyinStream, StartsAfreshAfterFinish) {
  PinyinStream stream(TextEncoding::Utf8, poFullSyllable | poKeepSymbols, 6);
  stream.Feed("中文\xE4");
  stream.Finish();
  stream.Feed("\xB8\xAD  ");
  stream.Finish();
  stream.Feed(" 文");
  stream.Finish();
  EXPECT_EQ(stream.Output(), "zhong??wen");
}

#ifdef _WIN32
// The system's own answer for one code point: its code page 936 bytes, or "?" when it has none
// (no "best fit": a letter with an accent is not the plain letter). Code page 936 also maps the
// private use area, which GBK as iconv reads it has not; GbkText leaves it out on either system.
std::string SystemCp936(char32_t cp) {
  if (cp >= 0xE000 && cp <= 0xF8FF) return "?";
  wchar_t units[2];
  int count = 1;
  if (cp >= 0x10000) {
    units[0] = static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    count = 2;
  } else {
    units[0] = static_cast<wchar_t>(cp);
  }
  char out[16];
  BOOL defaulted = FALSE;
  const int n = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, units, count, out, sizeof out, "?", &defaulted);
  if (n <= 0 || defaulted) return "?";
  return std::string(out, static_cast<std::size_t>(n));
}
#else
// iconv's own answer for one code point: its CP936 bytes, or "?" when it has none.
std::string SystemCp936(char32_t cp) {
  iconv_t cd = iconv_open("CP936", std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "iconv_open failed";
  char in_bytes[4];
  std::memcpy(in_bytes, &cp, 4);
  char out_bytes[16];
  char* in = in_bytes;
  char* out = out_bytes;
  std::size_t in_left = 4, out_left = sizeof out_bytes;
  const std::size_t r = iconv(cd, &in, &in_left, &out, &out_left);
  iconv_close(cd);
  // A code point that iconv drops without an error (glibc: the tag characters U+E0000..U+E007F)
  // is still a character GBK cannot hold: one "?", like any other.
  if (r == static_cast<std::size_t>(-1) || out == out_bytes) return "?";
  return std::string(out_bytes, sizeof out_bytes - out_left);
}
#endif


// GbkText answers from a table it builds once; every answer must be the system converter's.
TEST(GbkText, EncodesEveryBmpCharacterAsTheSystemConverterDoes) {
  std::string utf8, expected;
  std::u16string utf16;
  for (char32_t cp = 0; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    utf8 += Utf8Of(cp);
    utf16 += static_cast<char16_t>(cp);
    expected += SystemCp936(cp);
  }
  EXPECT_EQ(GbkText::FromUtf8(utf8), expected);
  EXPECT_EQ(GbkText::FromUtf16(utf16), expected);
}

TEST(GbkText, EncodesCharactersPastTheBmpAsTheSystemConverterDoes) {
  for (char32_t cp : {U'\U0001F600', U'\U00020000', U'\U000E0041', U'\U0010FFFF'}) {
    std::string expected = "a";
    expected += SystemCp936(cp);
    expected += "\xD6\xD0";
    std::string utf8 = "a";
    utf8 += Utf8Of(cp);
    utf8 += "中";
    EXPECT_EQ(GbkText::FromUtf8(utf8), expected) << std::hex << unsigned(cp);
    const char16_t pair[] = {u'a', char16_t(0xD800 + ((cp - 0x10000) >> 10)), char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)),
                             u'中'};
    EXPECT_EQ(GbkText::FromUtf16(std::u16string_view(pair, 4)), expected) << std::hex << unsigned(cp);
  }
}

TEST(GbkText, GivesOneQuestionMarkPerUnusableByteOrUnit) {
  const struct {
    std::string utf8;
    std::string expected;
  } cases[] = {
      {"\xFF", "?"},
      {"\xC0\xAF", "??"},                 // overlong
      {"\xE0\x80\xAF", "???"},            // overlong
      {"\xED\xA0\x80", "???"},            // a surrogate
      {"\xF4\x90\x80\x80", "????"},       // past U+10FFFF
      {"\xE4\xB8", "??"},                 // cut at the end
      {"\xE4\xB8" "a", "??a"},
      {"\x80\xD6\xD0", "???"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(GbkText::FromUtf8(c.utf8), c.expected);
  EXPECT_EQ(GbkText::FromUtf16(u"\xD800" u"a\xDC00"), "?a?");
}

}  // namespace
