// GbkText at the program's edges: whatever Unicode or GBK comes in, every character has its
// place in the output, in order, and nothing after a bad one is lost.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <bit>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "GbkText.h"

namespace {

using namespace std::string_literals;

struct Case {
  std::string input;
  std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << "input";
  for (unsigned char b : c.input) *os << ' ' << std::hex << unsigned(b) << std::dec;
}

class FromUtf8 : public testing::TestWithParam<Case> {};

TEST_P(FromUtf8, GivesOneQuestionMarkPerUnusableByteOrCharacter) {
  EXPECT_EQ(GbkText::FromUtf8(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    InvalidUtf8, FromUtf8,
    testing::Values(
        Case{"\xE6\xB1\x89\xE5\xAD\x97", "\xBA\xBA\xD7\xD6"},  // 汉字, for comparison
        // Cut sequences: each byte of the cut sequence is one "?", the next character is kept.
        Case{"a\xE4\xB8", "a??"},
        Case{"\xE4\xB8" "b", "??b"},
        Case{"\xF0\x9F\x98" "\xE4\xB8\xAD", "???\xD6\xD0"},
        Case{"\xC3", "?"},
        // Overlong forms of "/" and NUL, and the shortest overlong of each length.
        Case{"\xC0\xAF", "??"},
        Case{"\xC0\x80", "??"},
        Case{"\xC1\xBF", "??"},
        Case{"\xE0\x80\xAF", "???"},
        Case{"\xE0\x9F\xBF", "???"},
        Case{"\xF0\x80\x80\xAF", "????"},
        Case{"\xF0\x8F\xBF\xBF", "????"},
        // Surrogates written as UTF-8, alone and as a pair.
        Case{"\xED\xA0\x80", "???"},
        Case{"\xED\xBF\xBF" "z", "???z"},
        Case{"\xED\xA0\xBD\xED\xB8\x80", "??????"},
        // Past U+10FFFF, and bytes that never occur in UTF-8.
        Case{"\xF4\x90\x80\x80", "????"},
        Case{"\xF5\x80\x80\x80", "????"},
        Case{"\xF8\x88\x80\x80\x80", "?????"},
        Case{"\xFE\xFF" "a", "??a"},
        // Continuation bytes with nothing to continue.
        Case{"\x80\xBF" "a", "??a"}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    NulAndCharactersOutsideGbk, FromUtf8,
    testing::Values(
        Case{"a\0b"s, "a\0b"s},
        Case{"\0"s, "\0"s},
        Case{"\xE4\xB8\xAD\0\xE6\x96\x87"s, "\xD6\xD0\0\xCE\xC4"s},  // 中 NUL 文
        Case{"a\xF0\x9F\x98\x80" "b", "a?b"},                        // an emoji: valid, not in GBK
        Case{"\xF0\xA0\x80\x80\xE4\xB8\xAD", "?\xD6\xD0"},           // U+20000, CJK extension B
        Case{"\xF4\x8F\xBF\xBF", "?"},                              // U+10FFFF, the last code point
        Case{"\xE0\xB8\x81", "?"},                                  // Thai: in the BMP, not in GBK
        Case{"\xEF\xBF\xBF", "?"},                                  // U+FFFF, a noncharacter
        // Tag characters, which the platform's converter drops without an error.
        Case{"a\xF3\xA0\x80\x81" "b", "a?b"},
        Case{"\xF3\xA0\x81\xBF\xF3\xA0\x80\x80", "??"}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

struct Utf16Case {
  std::u16string input;
  std::string expected;
};

void PrintTo(const Utf16Case& c, std::ostream* os) {
  *os << "units";
  for (char16_t u : c.input) *os << ' ' << std::hex << unsigned(u) << std::dec;
}

class FromUtf16 : public testing::TestWithParam<Utf16Case> {};

TEST_P(FromUtf16, GivesOneQuestionMarkPerLoneSurrogateOrCharacterOutsideGbk) {
  EXPECT_EQ(GbkText::FromUtf16(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FromUtf16,
    testing::Values(
        Utf16Case{u"\u6C49\u5B57", "\xBA\xBA\xD7\xD6"},
        Utf16Case{u"a\xD800", "a?"},                       // a high surrogate at the end
        Utf16Case{u"\xDC00" "a", "?a"},                    // a low surrogate on its own
        Utf16Case{u"\xD800" "a\xDC00", "?a?"},             // a high surrogate before a non-surrogate
        Utf16Case{u"\xDC00\xD800" "b", "??b"},             // a pair in the wrong order
        Utf16Case{u"\xD800\xD800\xDC00", "??"},            // two highs: the second pairs
        Utf16Case{u"\xD83D\xDE00" "\u4E2D", "?\xD6\xD0"},  // an emoji, then 中
        Utf16Case{u"\xD840\xDC00", "?"},                   // U+20000
        Utf16Case{u"\xDB40\xDC01" "x", "?x"},              // a tag character
        Utf16Case{u"\xE000\xF8F5" "a", "??a"},             // private use: GBK has no user-defined characters
        Utf16Case{u"\u0100\u00E0", "?\xA8\xA4"},          // Ā is not in GBK (and is no A), à is
        Utf16Case{std::u16string(u"a\0b", 3), "a\0b"s},
        Utf16Case{u"", ""}),
    [](const testing::TestParamInfo<Utf16Case>& info) { return "case" + std::to_string(info.index); });

class ToUtf8 : public testing::TestWithParam<Case> {};

TEST_P(ToUtf8, GivesOneQuestionMarkPerPairOrByteThatIsNotGbk) {
  EXPECT_EQ(GbkText::ToUtf8(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    BadGbk, ToUtf8,
    testing::Values(
        Case{"\xBA\xBA\xD7\xD6", "\xE6\xB1\x89\xE5\xAD\x97"},
        Case{"\xD6\xD0\xD6", "\xE4\xB8\xAD?"},  // a lead byte cut off at the end
        Case{"\xD6" "1", "?1"},                  // a lead byte before a byte that is no trail byte
        Case{"\xD6\x7F", "?\x7F"},               // 0x7F is no trail byte
        Case{"\xFF" "a", "?a"},                  // 0xFF is no GBK byte
        // Pairs of a lead and a trail byte that GBK leaves unassigned are one "?" each: their
        // trail byte is no letter of its own.
        Case{"\xFE\x50" "a", "?a"},
        Case{"\xA2\xAB\xA2\xAB", "??"},
        Case{"\xAA\xA1\xD6\xD0", "?\xE4\xB8\xAD"},
        Case{"\xF8\xA1\xA1\x40", "??"},  // the other user-defined rows, F8A1 and A140
        Case{"a\0b"s, "a\0b"s},
        Case{"", ""}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

// A text of a few pieces of each kind, each with what GbkText must make of it.
struct Piece {
  std::string utf8;
  std::string gbk;
  std::string back;  // ToUtf8 of gbk
};

const std::vector<Piece>& Pieces() {
  static const std::vector<Piece> pieces = {
      {"\xE6\xB1\x89\xE5\xAD\x97", "\xBA\xBA\xD7\xD6", "\xE6\xB1\x89\xE5\xAD\x97"},  // 汉字
      {"abc 123", "abc 123", "abc 123"},
      {"\xEF\xBC\x8C\xCE\x91\xE2\x91\xA0", "\xA3\xAC\xA6\xA1\xA2\xD9", "\xEF\xBC\x8C\xCE\x91\xE2\x91\xA0"},  // ，Α①
      {"\xF0\x9F\x98\x80", "?", "?"},                    // emoji
      {"\xF0\xA0\x80\x80", "?", "?"},                    // CJK extension B
      {"\xE4\xB8" "x", "??x", "??x"},                    // a cut sequence
      {"\xED\xA0\x80", "???", "???"},                    // a surrogate
      {"\0"s, "\0"s, "\0"s},
      {"\r\n", "\r\n", "\r\n"},
  };
  return pieces;
}

// Many megabytes of the pieces in a scrambled but fixed order: the whole must convert as its
// pieces do, with nothing lost after any of them.
TEST(GbkTextLargeInput, FromUtf8AndBackKeepEverythingOfAMultiMegabyteText) {
  std::string utf8, gbk, back;
  unsigned state = 12345;
  while (utf8.size() < (6u << 20)) {
    state = state * 1103515245 + 12345;
    const Piece& piece = Pieces()[(state >> 16) % Pieces().size()];
    utf8 += piece.utf8;
    gbk += piece.gbk;
    back += piece.back;
  }
  const std::string converted = GbkText::FromUtf8(utf8);
  ASSERT_EQ(converted.size(), gbk.size());
  EXPECT_TRUE(converted == gbk);  // not EXPECT_EQ: a failure would print megabytes
  const std::string returned = GbkText::ToUtf8(converted);
  ASSERT_EQ(returned.size(), back.size());
  EXPECT_TRUE(returned == back);
}

TEST(GbkTextLargeInput, FromUtf16KeepsEverythingOfAMultiMegabyteText) {
  const std::vector<std::pair<std::u16string, std::string>> pieces = {
      {u"\u6C49\u5B57", "\xBA\xBA\xD7\xD6"}, {u"abc", "abc"}, {u"\xD83D\xDE00", "?"},
      {u"\xD800", "?"},  // a lone high surrogate before whatever follows
      {u"\xDC00", "?"},  // a lone low surrogate, unless a high one came just before
      {std::u16string(1, u'\0'), "\0"s},
  };
  std::u16string utf16;
  std::string gbk;
  unsigned state = 777;
  while (utf16.size() < (3u << 20)) {
    state = state * 1103515245 + 12345;
    std::size_t k = (state >> 16) % pieces.size();
    // A lone high surrogate followed by a lone low one would make a pair: skip that order.
    if (k == 4 && !utf16.empty() && utf16.back() == u'\xD800') k = 1;
    utf16 += pieces[k].first;
    gbk += pieces[k].second;
  }
  const std::string converted = GbkText::FromUtf16(utf16);
  ASSERT_EQ(converted.size(), gbk.size());
  EXPECT_TRUE(converted == gbk);
}

std::string Utf8Of(char32_t cp) {
  if (cp < 0x80) return std::string(1, static_cast<char>(cp));
  if (cp < 0x800) return {static_cast<char>(0xC0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3F))};
  if (cp < 0x10000)
    return {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
            static_cast<char>(0x80 | (cp & 0x3F))};
  return {static_cast<char>(0xF0 | cp >> 18), static_cast<char>(0x80 | (cp >> 12 & 0x3F)),
          static_cast<char>(0x80 | (cp >> 6 & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
}

// Every BMP character: it is one "?" or one or two GBK bytes that turn back into it, and the
// text of all of them converts as they do one by one.
TEST(GbkTextRoundTrip, EveryBmpCharacterComesBackOrIsOneQuestionMark) {
  std::u16string all;
  std::string one_by_one;
  std::size_t held = 0;
  for (char32_t cp = 0; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::u16string unit(1, static_cast<char16_t>(cp));
    const std::string gbk = GbkText::FromUtf16(unit);
    all += unit;
    one_by_one += gbk;
    EXPECT_EQ(GbkText::FromUtf8(Utf8Of(cp)), gbk) << std::hex << unsigned(cp);
    if (gbk == "?" && cp != U'?') continue;
    ++held;
    ASSERT_TRUE(gbk.size() == 1 || gbk.size() == 2) << std::hex << unsigned(cp);
    EXPECT_EQ(GbkText::ToUtf8(gbk), Utf8Of(cp)) << std::hex << unsigned(cp);
  }
  EXPECT_GT(held, 21000u);  // GBK holds some 21886 characters
  EXPECT_TRUE(GbkText::FromUtf16(all) == one_by_one);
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
