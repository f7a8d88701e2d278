// Beyond the one reading of running text: the tone changes of reading aloud, every reading of a
// character, and personal names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Pinyin.h"

using namespace TolviaPinyin;

namespace {

struct Case {
  std::string text;
  std::string expected;
};

TEST(Sandhi, ChangesTonesAsReadingAloudDoes) {
  const Case cases[] = {
      {"一天", "yì tiān"},           {"一年", "yì nián"},         {"一起", "yì qǐ"},
      {"一样", "yí yàng"},           {"不对", "bú duì"},          {"不去", "bú qù"},
      {"不好", "bù hǎo"},            {"你好", "ní hǎo"},          {"展览馆", "zhán lán guǎn"},
      {"看一看", "kàn yi kàn"},      {"好不好", "hǎo bu hǎo"},    {"一不小心", "yí bù xiǎo xīn"},
      // 一 as a number keeps its tone: at the end of a word, after 第, next to other digits.
      {"第一次", "dì yī cì"},        {"统一", "tǒng yī"},         {"统一战线", "tǒng yī zhàn xiàn"},
      {"十一月", "shí yī yuè"},      {"一九四九年", "yī jiǔ sì jiǔ nián"}, {"唯一的", "wéi yī de"},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.text, {.style = Style::ToneMarks, .sandhi = true}), c.expected) << c.text;
}

TEST(Sandhi, ChangesOnlyTones) {
  const std::string text = "一个人不知道你好不好，一九四九年，统一战线上第一次看一看展览馆。";
  for (Style style : {Style::Toneless, Style::Initials})
    EXPECT_EQ(Convert(text, {.style = style, .sandhi = true}), Convert(text, {.style = style}));
  EXPECT_NE(Convert(text, {.style = Style::ToneNumbers, .sandhi = true}), Convert(text, {.style = Style::ToneNumbers}));
}

// A run of Chinese read a window at a time still changes where the next syllable lies in the
// next window, and the same however the text arrives.
TEST(Sandhi, TheSameInPiecesAndAcrossWindows) {
  std::string text;
  for (int i = 0; i < 120; ++i) text += "一个不对你好";
  const Options options{.style = Style::ToneNumbers, .sandhi = true};
  const std::string whole = Convert(text, options);
  EXPECT_EQ(whole.substr(0, 30), "yi2 ge4 bu2 dui4 ni2 hao3 yi2 ");
  Stream stream(options);
  for (std::size_t at = 0; at < text.size(); at += 7) stream.Feed(std::string_view(text).substr(at, 7));
  stream.Finish();
  EXPECT_EQ(stream.Output(), whole);
}

TEST(EveryReading, MostCommonFirst) {
  const auto texts = [](char32_t c, Style style) {
    std::vector<std::string> out;
    for (Syllable s : Readings(c)) out.emplace_back(SyllableText(s, style));
    return out;
  };
  const std::vector<std::string> xing = texts(U'行', Style::ToneNumbers);
  ASSERT_GE(xing.size(), 3u);
  EXPECT_EQ(xing[0], "xing2");
  EXPECT_EQ(xing[1], "hang2");
  EXPECT_EQ(texts(U'长', Style::ToneNumbers), (std::vector<std::string>{"zhang3", "chang2"}));
  EXPECT_TRUE(Readings(U'a').empty());
  EXPECT_TRUE(Readings(U'😀').empty());
  EXPECT_FALSE(Readings(U'䶮').empty());  // beyond GBK
}

TEST(EveryReading, ConvertJoinsThemOncePerText) {
  const Case toneless[] = {{"行", "xing/hang/heng"}, {"长大了", "zhang/chang da/dai/tai le/liao"}, {"a行😀", "a xing/hang/heng"}};
  for (const Case& c : toneless) EXPECT_EQ(Convert(c.text, {.every_reading = true}), c.expected) << c.text;
  EXPECT_EQ(Convert("行", {.style = Style::ToneNumbers, .every_reading = true}).substr(0, 18), "xing2/hang2/heng2/");
}

TEST(Names, TheSurnameReadsAsASurname) {
  const Case cases[] = {
      {"欧阳修", "Ouyang Xiu"},   {"单田芳", "Shan Tianfang"}, {"曾国藩", "Zeng Guofan"}, {"解缙", "Xie Jin"},
      {"仇英", "Qiu Ying"},       {"朴槿惠", "Piao Jinhui"},   {"区志坚", "Ou Zhijian"},  {"查良镛", "Zha Liangyong"},
      {"盖聂", "Ge Nie"},         {"尉迟恭", "Yuchi Gong"},    {"万俟卨", "Moqi Xie"},    {"张三", "Zhang San"},
      {"欧阳", "Ouyang"},         {"单", "Shan"},              {"", ""},                  {"，。！", ""},
      {"李白 (701)", "Li Bai 701"},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.text, {.names = true}), c.expected) << c.text;
  EXPECT_EQ(Convert("欧阳修", {.style = Style::ToneMarks, .names = true}), "Ōuyáng Xiū");
  EXPECT_EQ(Convert("欧阳修", {.style = Style::ToneNumbers, .names = true}), "Ou1yang2 Xiu1");
  // Without names, 单 and 曾 read as they do in running text.
  EXPECT_EQ(Convert("单一"), "dan yi");
  EXPECT_EQ(Convert("曾经"), "ceng jing");
  EXPECT_EQ(Convert("单一", {.names = true}), "Shan Yi");
}

// Each text is one name; a stream starts a new name after Finish.
TEST(Names, EachTextIsOneName) {
  Stream stream({.names = true});
  for (const char* name : {"单田芳", "曾国藩"}) {
    stream.Feed(name);
    stream.Finish();
    stream.Output() += '|';
  }
  EXPECT_EQ(stream.Output(), "Shan Tianfang|Zeng Guofan|");
}

}  // namespace
