// The ways of writing a syllable: toneless, first letters, tone marks, tone numbers, zhuyin; for
// every syllable of the list, and in whole conversions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GbkText.h"
#include "Pinyin.h"
#include "SyllableList.h"

using namespace TolviaPinyin;

namespace {

// The number of a spelling with a tone in the library's list.
Syllable Find(std::string_view spelling, unsigned tone) {
  for (unsigned s = 1; s < SyllableList::Count; ++s)
    if (SyllableList::Spellings[SyllableList::Entries[s].spelling] == spelling && SyllableList::Entries[s].tone == tone)
      return static_cast<Syllable>(s);
  return NoSyllable;
}

struct Written {
  std::string_view spelling;
  unsigned tone;
  std::string_view marks, numbers, zhuyin;
};

TEST(Styles, WriteEachSyllable) {
  const Written cases[] = {
      {"zhong", 1, "zhōng", "zhong1", "ㄓㄨㄥ"},     {"ni", 3, "nǐ", "ni3", "ㄋㄧˇ"},
      {"hao", 3, "hǎo", "hao3", "ㄏㄠˇ"},           {"le", 5, "le", "le5", "˙ㄌㄜ"},
      {"lv", 4, "lǜ", "lv4", "ㄌㄩˋ"},               {"nv", 3, "nǚ", "nv3", "ㄋㄩˇ"},
      {"lue", 4, "lüè", "lue4", "ㄌㄩㄝˋ"},          {"jue", 2, "jué", "jue2", "ㄐㄩㄝˊ"},
      {"xu", 1, "xū", "xu1", "ㄒㄩ"},                {"yuan", 2, "yuán", "yuan2", "ㄩㄢˊ"},
      {"you", 3, "yǒu", "you3", "ㄧㄡˇ"},            {"liu", 2, "liú", "liu2", "ㄌㄧㄡˊ"},
      {"gui", 4, "guì", "gui4", "ㄍㄨㄟˋ"},          {"wei", 4, "wèi", "wei4", "ㄨㄟˋ"},
      {"shi", 4, "shì", "shi4", "ㄕˋ"},              {"zi", 4, "zì", "zi4", "ㄗˋ"},
      {"er", 2, "ér", "er2", "ㄦˊ"},                 {"yong", 4, "yòng", "yong4", "ㄩㄥˋ"},
      {"xiong", 2, "xióng", "xiong2", "ㄒㄩㄥˊ"},     {"wen", 2, "wén", "wen2", "ㄨㄣˊ"},
      {"zhuang", 4, "zhuàng", "zhuang4", "ㄓㄨㄤˋ"}, {"ng", 4, "ǹg", "ng4", "ㄫˋ"},
      {"m", 2, "ḿ", "m2", "ㄇˊ"},                    {"m", 1, "m̄", "m1", "ㄇ"},
      {"n", 3, "ň", "n3", "ㄋˇ"},                    {"hng", 5, "hng", "hng5", "˙ㄏㄫ"},
  };
  for (const Written& c : cases) {
    const Syllable syllable = Find(c.spelling, c.tone);
    ASSERT_NE(syllable, NoSyllable) << c.spelling << c.tone;
    EXPECT_EQ(SyllableText(syllable, Style::Toneless), c.spelling);
    EXPECT_EQ(SyllableText(syllable, Style::Initials), c.spelling.substr(0, 1));
    EXPECT_EQ(SyllableText(syllable, Style::ToneMarks), c.marks);
    EXPECT_EQ(SyllableText(syllable, Style::ToneNumbers), c.numbers);
    EXPECT_EQ(SyllableText(syllable, Style::Zhuyin), c.zhuyin);
    EXPECT_EQ(SyllableTone(syllable), c.tone);
  }
}

// Tone marks back to the toneless spelling: the marked vowels and u-umlaut as ASCII.
std::string Unmarked(std::string_view marked) {
  const std::u32string_view vowels = U"āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜüḿńňǹ";
  const std::string_view plain = "aaaaeeeeiiiioooouuuuvvvvvmnnn";
  std::u32string wide;
  for (std::size_t i = 0; i < marked.size();) {
    const auto b = static_cast<unsigned char>(marked[i]);
    const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
    char32_t cp = n == 1 ? b : n == 2 ? b & 0x1F : b & 0x0F;
    for (std::size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(marked[i + k]) & 0x3F);
    wide += cp;
    i += n;
  }
  std::string out;
  for (char32_t cp : wide) {
    if (cp >= 0x300 && cp <= 0x36F) continue;  // a combining mark
    const std::size_t at = vowels.find(cp);
    out += at == std::u32string_view::npos ? static_cast<char>(cp) : plain[at];
  }
  // u-umlaut after l and n before e is written lue, nue.
  if (out == "lve" || out == "nve") out[1] = 'u';
  return out;
}

// Every syllable of the list: each style writes something, tone marks and numbers spell the
// syllable with its tone, zhuyin is bopomofo.
TEST(Styles, WriteEverySyllableOfTheList) {
  for (unsigned s = 1; s < SyllableList::Count; ++s) {
    const auto syllable = static_cast<Syllable>(s);
    const std::string_view spelling = SyllableText(syllable);
    const unsigned tone = SyllableTone(syllable);
    ASSERT_FALSE(spelling.empty()) << s;
    if (tone == 0) continue;  // the fixed table's, never written with tones
    EXPECT_EQ(Unmarked(SyllableText(syllable, Style::ToneMarks)), spelling) << s;
    EXPECT_EQ(SyllableText(syllable, Style::ToneNumbers), std::string(spelling) + std::to_string(tone)) << s;
    const std::string_view zhuyin = SyllableText(syllable, Style::Zhuyin);
    EXPECT_FALSE(zhuyin.empty()) << spelling << tone;
    // Bopomofo letters are U+3105..U+312F, three bytes each from E3 84 85; tone marks two bytes.
    EXPECT_TRUE(zhuyin.find("\xE3\x84") != std::string_view::npos) << spelling;
  }
}

TEST(Styles, ConvertReadsWithTones) {
  const struct {
    std::string text;
    Style style;
    std::string expected;
  } cases[] = {
      {"你好，世界", Style::ToneMarks, "nǐ hǎo  shì jiè"},
      {"你好，世界", Style::ToneNumbers, "ni3 hao3  shi4 jie4"},
      {"你好，世界", Style::Zhuyin, "ㄋㄧˇ ㄏㄠˇ  ㄕˋ ㄐㄧㄝˋ"},
      {"绿色的女孩", Style::ToneMarks, "lǜ sè de nǚ hái"},
      {"绿色的女孩", Style::ToneNumbers, "lv4 se4 de5 nv3 hai2"},
      {"先生们", Style::ToneNumbers, "xian1 sheng5 men5"},
      {"我用iPhone打电话，2024年", Style::ToneMarks, "wǒ yòng iPhone dǎ diàn huà  2024 nián"},
      {"我用iPhone打电话，2024年", Style::Toneless, "wo yong iPhone da dian hua  2024 nian"},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert(c.text, {.style = c.style}), c.expected) << c.text;
}

TEST(Styles, TheFixedTableHasNoTones) {
  for (Style style : {Style::ToneMarks, Style::ToneNumbers, Style::Zhuyin}) {
    const Options options{.style = style, .reading = Reading::FixedTable};
    EXPECT_EQ(Check(options), Status::NoTonesInFixedTable);
    EXPECT_EQ(Convert("你好", options), "");
  }
}

bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// A tone mark takes two bytes and a zhuyin letter three: a cut falls before a character it
// would split.
TEST(Styles, ACutKeepsUtf8Whole) {
  for (Style style : {Style::ToneMarks, Style::Zhuyin})
    for (std::size_t max_length = 0; max_length < 40; ++max_length) {
      const std::string cut = Convert("绿女你好", {.style = style, .max_length = max_length});
      EXPECT_TRUE(IsUtf8(cut)) << max_length;
      EXPECT_LE(cut.size(), max_length);
      EXPECT_EQ(Convert("绿女你好", {.style = style}).compare(0, cut.size(), cut), 0) << max_length;
    }
  EXPECT_EQ(Convert("你", {.style = Style::ToneMarks, .max_length = 2}), "n");
  EXPECT_EQ(Convert("你", {.style = Style::ToneMarks, .max_length = 3}), "nǐ");
}

// Written with tones, GBK text gives UTF-8: its kept symbols too.
TEST(Styles, GbkTextWithTonesGivesUtf8) {
  // A340 is kept by the full-width row's rule as the byte 0xC0, no character; 0x81 is a lead
  // byte alone: both "?".
  const std::string gbk = GbkText::FromUtf8("你好€，ａ") + "\xA3\x40\x81";
  EXPECT_EQ(Convert(gbk, {.style = Style::ToneMarks, .encoding = Encoding::Gbk, .keep_symbols = true}), "nǐ hǎo €, a ? ?");
}

}  // namespace
