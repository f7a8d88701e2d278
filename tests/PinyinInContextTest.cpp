// Reading in context: the word decides the reading; everything else as HanziToPinyinUtf8 does.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "GbkText.h"
#include "IMCodeUtf8.h"
#include "ReferenceContext.h"

using namespace IMCode;

namespace {

constexpr int NoLimit = INT_MAX;

struct Case {
  std::string utf8;
  PinyinOptions options;
  std::string expected;
};

TEST(HanziToPinyinInContext, TheWordDecidesTheReading) {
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
  for (const Case& c : cases) EXPECT_EQ(HanziToPinyinInContext(c.utf8, c.options, NoLimit), c.expected) << c.utf8;
}

TEST(HanziToPinyinInContext, EveryChineseCharacterWithAReadingCounts) {
  const Case cases[] = {
      {"䶮㐀", 1, "yan qiu"},              // CJK Extension A, beyond GBK
      {"二〇二六年", 1, "er ling er liu nian"},  // the ideographic zero, a symbol to GBK
      {"中😀文", 3, "zhong ? wen"},          // no Chinese character: one without a reading
      {"中😀文", 1, "zhong  wen"},
      {"a中b，ＡＢ１", 1, "azhong b A B 1"},     // letters, full width and punctuation as per character
      {"行长: 张三!", 5, "hang zhang : zhang san !"},
      {"价格10€，完", 5, "jia ge 10€, wan"},
      {"中\xFF文", 5, "zhong ?wen"},         // a byte that is no UTF-8 is the symbol "?"
  };
  for (const Case& c : cases) EXPECT_EQ(HanziToPinyinInContext(c.utf8, c.options, NoLimit), c.expected) << c.utf8;
}

// Texts with what makes the reading in context hard: words across piece boundaries, runs
// broken by other characters, runs longer than the window, and all that HanziToPinyinUtf8
// must already cope with.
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

TEST(HanziToPinyinInContext, IsThePlainReadingOfTheDictionary) {
  for (const std::string& text : Texts())
    for (PinyinOptions options = 0; options < 8; ++options)
      for (int max_length : {NoLimit, 255, 7, 6, 1, 0, -1}) {
        EXPECT_EQ(HanziToPinyinInContext(text, options, max_length), ReferenceContext::InContextUtf8(text, options, max_length))
            << "text '" << text.substr(0, 60) << "' options " << options << " max " << max_length;
        const std::string gbk = GbkText::FromUtf8(text);
        EXPECT_EQ(HanziToPinyinInContextGbk(gbk, options, max_length), ReferenceContext::InContextGbk(gbk, options, max_length))
            << "GBK of '" << text.substr(0, 60) << "' options " << options << " max " << max_length;
      }
}

TEST(HanziToPinyinInContext, GbkAndUtf8ReadTheSame) {
  for (const std::string& text : {std::string("重庆银行的行长给我音乐长大了"), std::string("长度，调用 abc 命令行\r\n粘贴")})
    for (PinyinOptions options : {0u, 1u, 3u})
      EXPECT_EQ(HanziToPinyinInContextGbk(GbkText::FromUtf8(text), options, NoLimit), HanziToPinyinInContext(text, options, NoLimit));
}

std::string ThroughStream(TextEncoding encoding, const std::string& text, PinyinOptions options, std::size_t max_length,
                          std::size_t piece) {
  PinyinStream stream(encoding, options, max_length, Reading::InContext);
  std::string taken;
  for (std::size_t at = 0; at < text.size(); at += piece) {
    stream.Feed(std::string_view(text).substr(at, piece));
    taken += stream.Output();
    stream.Output().clear();
  }
  stream.Finish();
  return taken + stream.Output();
}

TEST(HanziToPinyinInContext, PiecesOfAnySizeGiveTheWholeConversion) {
  for (const std::string& text : Texts()) {
    const std::string gbk = GbkText::FromUtf8(text);
    for (PinyinOptions options : {1u, 6u})
      for (std::size_t piece : {1, 2, 3, 5, 64, 1000}) {
        EXPECT_EQ(ThroughStream(TextEncoding::Utf8, text, options, SIZE_MAX, piece), HanziToPinyinInContext(text, options, NoLimit))
            << text.substr(0, 60) << " piece " << piece;
        EXPECT_EQ(ThroughStream(TextEncoding::Gbk, gbk, options, 9, piece), HanziToPinyinInContextGbk(gbk, options, 9))
            << text.substr(0, 60) << " piece " << piece;
      }
  }
}

// A run of Chinese longer than any piece, and than the stream's own 64 KiB steps.
TEST(HanziToPinyinInContext, AVeryLongRunIsReadAWindowAtATime) {
  std::string text;
  while (text.size() < (1u << 20)) text += "我们银行行长重新调整了长度";
  const std::string whole = HanziToPinyinInContext(text, 1, NoLimit);
  EXPECT_TRUE(whole == ReferenceContext::InContextUtf8(text, 1, NoLimit));
  EXPECT_TRUE(ThroughStream(TextEncoding::Utf8, text, 1, SIZE_MAX, 4093) == whole);
  EXPECT_EQ(whole.substr(0, 50), "wo men yin hang hang zhang chong xin tiao zheng le");
}

}  // namespace
