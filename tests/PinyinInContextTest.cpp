// Reading in context: the word decides the reading; everything else as the fixed table does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GbkText.h"
#include "Pinyin.h"
#include "ReferenceContext.h"

using namespace TolviaPinyin;

namespace {

// The switches as bits: 1 whole syllables, 2 question marks, 4 keep symbols.
Options InContext(unsigned bits, Encoding encoding = Encoding::Utf8, std::size_t max_length = NoLimit) {
  return ReferenceContext::OptionsOf(bits, Reading::InContext, encoding, max_length);
}

struct Case {
  std::string utf8;
  unsigned options;
  std::string expected;
};

TEST(InContext, TheWordDecidesTheReading) {
  const Case cases[] = {
      {"重庆银行的行长给我音乐长大了", 1, "chong qing yin hang de hang zhang gei wo yin yue zhang da le"},
      {"长度调用命令行粘贴重新", 1, "chang du diao yong ming ling hang zhan tie chong xin"},
      {"他觉得睡觉还是了解一下好", 1, "ta jue de shui jiao hai shi liao jie yi xia hao"},
      {"行走的银行", 1, "xing zou de yin hang"},
      {"佛给", 1, "fo gei"},                  // the fixed table has no reading for either
      {"他认真地说", 1, "ta ren zhen de shuo"},  // 地 alone is the particle
      {"汉字转拼音", 0, "h z z p y"},
      {"吕女", 1, "lv nv"},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.utf8, InContext(c.options)), c.expected) << c.utf8;
}

TEST(InContext, EveryChineseCharacterWithAReadingCounts) {
  const Case cases[] = {
      {"䶮㐀", 1, "yan qiu"},              // CJK Extension A, beyond GBK
      {"二〇二六年", 1, "er ling er liu nian"},  // the ideographic zero, a symbol to GBK
      {"中😀文", 3, "zhong ? wen"},          // no Chinese character: one without a reading
      {"中😀文", 1, "zhong  wen"},
      {"a中b，ＡＢ１", 1, "a zhong b A B 1"},    // a syllable after a letter is set apart from it
      {"行长: 张三!", 5, "hang zhang : zhang san !"},
      {"价格10€，完", 5, "jia ge 10€, wan"},
      {"中\xFF文", 5, "zhong ?wen"},         // a byte that is no UTF-8 is the symbol "?"
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.utf8, InContext(c.options)), c.expected) << c.utf8;
}

// Texts with what makes the reading in context hard: words across piece boundaries, runs
// broken by other characters, runs longer than the window, and all that the fixed table must
// already cope with.
std::vector<std::string> Texts() {
  std::string long_run;
  for (int i = 0; i < 60; ++i) long_run += "我们银行行长重新调整了长度";
  return {"",
          "重庆银行的行长给我音乐长大了",
          "  银行，行长\r\n重新 长度!  ",
          "abc 中佛文, def! ＡＢＣ１２３，。",
          "Ⅻ⑴①ⅰ ΑΒΓαβγ 䶮㐀〇 佛给",
          "价格: 10€ / 20 €€ 한국어 é 😀 \xF3\xA0\x81\x81 tags",
          "中\xFF文\xC3(\xE4\xB8)\xED\xA0\x80\xF0\x9F\x98 end \xE4\xB8",
          long_run,
          long_run + "a" + long_run.substr(0, 300)};
}

TEST(InContext, IsThePlainReadingOfTheDictionary) {
  for (const std::string& text : Texts())
    for (unsigned bits = 0; bits < 8; ++bits)
      for (std::size_t max_length : {NoLimit, std::size_t(255), std::size_t(7), std::size_t(6), std::size_t(1), std::size_t(0)}) {
        const Options utf8 = InContext(bits, Encoding::Utf8, max_length);
        EXPECT_EQ(Convert(text, utf8), ReferenceContext::Convert(text, utf8))
            << "text '" << text.substr(0, 60) << "' options " << bits << " max " << max_length;
        const std::string gbk = GbkText::FromUtf8(text);
        const Options gbk_options = InContext(bits, Encoding::Gbk, max_length);
        EXPECT_EQ(Convert(gbk, gbk_options), ReferenceContext::Convert(gbk, gbk_options))
            << "GBK of '" << text.substr(0, 60) << "' options " << bits << " max " << max_length;
      }
}

// The styles with tones write the same choice of syllables.
TEST(InContext, EveryStyleIsThePlainReadingOfTheDictionary) {
  for (const std::string& text : Texts())
    for (Style style : {Style::ToneMarks, Style::ToneNumbers, Style::Zhuyin})
      for (unsigned bits : {0u, 2u, 4u, 6u})
        for (std::size_t max_length : {NoLimit, std::size_t(7)})
          for (Encoding encoding : {Encoding::Utf8, Encoding::Gbk}) {
            Options options = InContext(bits, encoding, max_length);
            options.style = style;
            const std::string input = encoding == Encoding::Gbk ? GbkText::FromUtf8(text) : text;
            EXPECT_EQ(Convert(input, options), ReferenceContext::Convert(input, options))
                << "text '" << text.substr(0, 60) << "' style " << int(style) << " options " << bits << " max " << max_length;
          }
}

// The tone changes of reading aloud, names and every reading change the choice of syllables or
// how they are written, as the plain reading does.
TEST(InContext, EverySwitchIsThePlainReadingOfTheDictionary) {
  std::vector<std::string> texts = Texts();
  texts.push_back("一个人不知道你好不好，一九四九年，统一战线上第一次看一看展览馆。");
  texts.push_back("欧阳修与单田芳 abc 尉迟恭");
  for (const std::string& text : texts)
    for (Style style : {Style::Toneless, Style::ToneMarks, Style::Zhuyin})
      for (int which = 0; which < 3; ++which) {
        Options options = InContext(2, Encoding::Utf8);
        options.style = style;
        (which == 0 ? options.sandhi : which == 1 ? options.names : options.every_reading) = true;
        EXPECT_EQ(Convert(text, options), ReferenceContext::Convert(text, options))
            << "text '" << text.substr(0, 60) << "' style " << int(style) << " switch " << which;
      }
}

TEST(InContext, GbkAndUtf8ReadTheSame) {
  for (const std::string& text : {std::string("重庆银行的行长给我音乐长大了"), std::string("长度，调用 abc 命令行\r\n粘贴")})
    for (unsigned bits : {0u, 1u, 3u})
      EXPECT_EQ(Convert(GbkText::FromUtf8(text), InContext(bits, Encoding::Gbk)), Convert(text, InContext(bits)));
}

TEST(InContext, PiecesOfAnySizeGiveTheWholeConversion) {
  for (const std::string& text : Texts()) {
    const std::string gbk = GbkText::FromUtf8(text);
    for (unsigned bits : {1u, 6u})
      for (std::size_t piece : {1, 2, 3, 5, 64, 1000}) {
        EXPECT_EQ(ReferenceContext::ThroughStream(text, InContext(bits), piece), Convert(text, InContext(bits)))
            << text.substr(0, 60) << " piece " << piece;
        EXPECT_EQ(ReferenceContext::ThroughStream(gbk, InContext(bits, Encoding::Gbk, 9), piece), Convert(gbk, InContext(bits, Encoding::Gbk, 9)))
            << text.substr(0, 60) << " piece " << piece;
      }
  }
}

// A run of Chinese longer than any piece, and than the stream's own 64 KiB steps.
TEST(InContext, AVeryLongRunIsReadAWindowAtATime) {
  std::string text;
  while (text.size() < (1u << 20)) text += "我们银行行长重新调整了长度";
  const std::string whole = Convert(text, InContext(1));
  EXPECT_TRUE(whole == ReferenceContext::Convert(text, InContext(1)));
  EXPECT_TRUE(ReferenceContext::ThroughStream(text, InContext(1), 4093) == whole);
  EXPECT_EQ(whole.substr(0, 50), "wo men yin hang hang zhang chong xin tiao zheng le");
}

}  // namespace
