// HanziToPinyin: the conversions it promises, as tables of cases.
#include <gtest/gtest.h>

#include <string>

#include "GbkText.h"
#include "IMCode.h"

using namespace IMCode;

namespace {

std::string Gbk(const char* utf8) { return GbkText::FromUtf8(utf8); }

struct Case {
  std::string source;  // GBK bytes
  PinyinOptions options;
  std::string expected;
  int max_length = 255;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << "options " << c.options << ", MaxLength " << c.max_length << ", source";
  for (unsigned char b : c.source) *os << ' ' << std::hex << unsigned(b) << std::dec;
}

class Conversion : public testing::TestWithParam<Case> {};

TEST_P(Conversion, GivesTheExpectedPinyin) {
  const Case& c = GetParam();
  EXPECT_EQ(HanziToPinyin(c.source, c.options, c.max_length), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, Conversion,
    testing::Values(
        Case{Gbk("汉字转拼音"), 1, "han zi zhuan pin yin"},
        Case{Gbk("汉字转拼音\r\n"), 1, "han zi zhuan pin yin"},
        Case{Gbk("汉字转拼音"), 0, "h z z p y"},
        Case{Gbk("我爱北京天安门"), 1, "wo ai bei jing tian an men"},
        Case{Gbk("我爱北京天安门"), 0, "w a b j t a m"},
        Case{Gbk("行长了"), 1, "hang zhang le"},
        Case{Gbk("吕女"), 1, "lv nv"},
        Case{Gbk("佛给"), 1, ""},
        Case{Gbk("佛给"), 3, "? ?"},
        Case{Gbk("中佛文"), 1, "zhong  wen"},
        Case{Gbk("中佛文"), 3, "zhong ? wen"},
        Case{Gbk("a中b"), 1, "azhong b"},
        Case{Gbk("ＡＢＣ１２３"), 1, "A B C 1 2 3"},
        Case{Gbk("Ⅻ⑴①"), 1, "12 1 1"},
        Case{Gbk("ⅰⅹ⒈⒛⒇⑩㈠㈩"), 1, "1 10 1 20 20 10 1 10"},
        Case{Gbk("ΑΒΓαβγ"), 1, "a b g a b g"},
        Case{Gbk("ΘθΩω"), 1, "th th o o"},
        Case{Gbk("abc 中文, def!"), 1, "abczhong wen def"},
        Case{Gbk("abc 中文, def!"), 5, "abc zhong wen , def!"},
        Case{Gbk("中\r\n文"), 1, "zhong wen"},
        Case{Gbk("中\r\n文"), 5, "zhong \r\nwen"},
        Case{Gbk("，"), 1, ""},
        Case{Gbk("，"), 5, ","},
        Case{Gbk("。"), 1, ""},
        Case{Gbk("。"), 3, "?"},
        Case{"\xA6\xE0", 1, ""},
        Case{"\xA6\xE0", 3, "?"},
        Case{"", 1, ""},
        Case{"", 7, ""}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    StrayBytes, Conversion,
    testing::Values(
        Case{"\xD6", 1, ""},                   // a lead byte at the very end stands alone
        Case{"\xD6", 5, "\xD6"},
        Case{"\xD6" "1", 1, "1"},              // a lead byte before a byte below 0x40
        Case{"\xD6" "1", 5, "\xD6" "1"},
        Case{"\xA2\xAB", 3, ""},               // an empty numbered-symbol text is not a missing text
        Case{"\x80" "a\x80", 1, "a"},          // 0x80 is never a lead byte
        Case{"\xA2\x50", 3, "?"},              // row 0xA2 below its symbols
        Case{"\xA3\x40", 1, ""},               // full-width row, trail below 0xA1: byte 0xC0, not a letter
        Case{"\xA3\x40", 5, "\xC0"},
        Case{"\xA3\xFF", 5, "\x7F"}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

// Pairs with a 0xFF byte lie outside every table: a character without a reading.
INSTANTIATE_TEST_SUITE_P(
    OutsideTheTables, Conversion,
    testing::Values(
        Case{"\xFF\x40" "a", 3, "? a"},
        Case{"\xFF\xFF", 3, "?"},
        Case{"\xD6\xFF" "\xD6\xD0", 3, "? zhong"},
        Case{"\xA2\xFF", 3, "?"},
        Case{"\xA6\xFF", 3, "?"},
        Case{"\xFF\x40\xD6\xD0", 1, "zhong"},
        Case{"\xFF", 5, "\xFF"}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    MaxLength, Conversion,
    testing::Values(
        Case{Gbk("中文"), 1, "zhong", 6},
        Case{Gbk("中文"), 1, "", 0},
        Case{Gbk("中文"), 1, "", -5},
        Case{Gbk("中文"), 1, "zh", 2},
        Case{Gbk("中文"), 1, "zhong wen", 1 << 30},
        Case{" \t" + Gbk("中"), 5, "zhong", 255}),  // kept control bytes are trimmed too
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(HanziToPinyin, CutsSixtyCharactersTo255Bytes) {
  std::string source;
  for (int i = 0; i < 60; ++i) source += Gbk("中");
  std::string expected;
  for (int i = 0; i < 42; ++i) expected += "zhong ";
  expected += "zho";
  EXPECT_EQ(HanziToPinyin(source, poFullSyllable, 255), expected);
}

TEST(HanziToPinyin, OptionBitsAboveFourHaveNoEffect) {
  const std::string source = Gbk("abc 中佛文, ＡＢ！ⅫΘ。") + "\xD6";
  for (PinyinOptions options = 0; options < 8; ++options)
    for (PinyinOptions high : {8u, 0x100u, 0x80000000u, 0xFFFFFFF8u})
      EXPECT_EQ(HanziToPinyin(source, options | high, 255), HanziToPinyin(source, options, 255)) << options;
}

// Stopping the walk early must not change the result: every cut is a prefix of the full
// conversion, then trimmed. Long sources cross the routine's internal block size.
TEST(HanziToPinyin, EveryCutIsATrimmedPrefixOfTheWholeConversion) {
  std::string source = Gbk("中");  // nothing to trim at the front
  for (int i = 0; i < 3000; ++i) source += Gbk(i % 7 ? "中佛 文x，" : "\r\n12ＡΩ");
  for (PinyinOptions options : {1u, 3u, 5u, 7u}) {
    const std::string whole = HanziToPinyin(source, options, 1 << 30);
    ASSERT_GT(whole.size(), 10000u);
    for (int cut : {1, 5, 6, 7, 255, 4095, 4096, 4097, 8191, 12000, int(whole.size())}) {
      std::string expected = whole.substr(0, cut);
      while (!expected.empty() && static_cast<unsigned char>(expected.back()) <= 0x20) expected.pop_back();
      EXPECT_EQ(HanziToPinyin(source, options, cut), expected) << "options " << options << " cut " << cut;
    }
  }
}

}  // namespace
