// Convert and Stream with the fixed table: UTF-8 and GBK against the plain per-character reading,
// the exact conversion's own loops against the reader and writers, the cut, text in pieces; the
// options' check and the version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GbkText.h"
#include "IMCode.h"
#include "Pinyin.h"
#include "PinyinInternal.h"
#include "ReferenceContext.h"

using namespace TolviaPinyin;

namespace {

// The switches as the exact conversion's option bits: 1 whole syllables, 2 question marks, 4
// keep symbols.
Options With(Reading reading, Encoding encoding, unsigned bits, std::size_t max_length = NoLimit) {
  return ReferenceContext::OptionsOf(bits, reading, encoding, max_length);
}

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
  texts.push_back("\xFF\xFF\xB7\x85\xFF\xFF");
  return texts;
}

constexpr std::size_t MaxLengths[] = {NoLimit, 255, 7, 6, 1, 0};

TEST(Convert, PerCharacterUtf8GivesEachCharacterThePieceOfItsGbkForm) {
  for (const std::string& text : Utf8Texts)
    for (unsigned bits = 0; bits < 8; ++bits)
      for (std::size_t max_length : MaxLengths) {
        const Options options = With(Reading::FixedTable, Encoding::Utf8, bits, max_length);
        EXPECT_EQ(Convert(text, options), ReferenceContext::Convert(text, options))
            << "text '" << text << "' options " << bits << " max " << max_length;
      }
}

// Every character of the BMP, so that each entry of the tables behind the UTF-8 path is checked.
TEST(Convert, PerCharacterUtf8ForEveryBmpCharacter) {
  std::string text;
  for (char32_t cp = 1; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    text += ReferenceContext::Utf8Of(cp);
    if (cp % 7 == 0) text += "中";
  }
  for (unsigned bits = 0; bits < 8; ++bits) {
    const Options options = With(Reading::FixedTable, Encoding::Utf8, bits);
    EXPECT_TRUE(Convert(text, options) == ReferenceContext::Convert(text, options)) << bits;
  }
}

TEST(Convert, PerCharacterGbkIsHanziToPinyin) {
  for (const std::string& text : GbkTexts())
    for (unsigned bits = 0; bits < 8; ++bits)
      for (std::size_t max_length : MaxLengths)
        EXPECT_EQ(Convert(text, With(Reading::FixedTable, Encoding::Gbk, bits, max_length)),
                  IMCode::HanziToPinyin(text, bits, static_cast<int>(std::min<std::size_t>(max_length, 1u << 30))))
            << "options " << bits << " max " << max_length;
}

// The exact conversion takes loops of its own; the reader and the writers must agree with them
// on every text, in both encodings.
TEST(Convert, TheExactLoopsAndTheTokensAgree) {
  std::vector<std::pair<std::string, Encoding>> texts;
  for (const std::string& text : Utf8Texts) texts.emplace_back(text, Encoding::Utf8);
  for (const std::string& text : GbkTexts()) texts.emplace_back(text, Encoding::Gbk);
  for (const auto& [text, encoding] : texts)
    for (unsigned bits = 0; bits < 8; ++bits)
      for (std::size_t max_length : MaxLengths) {
        const Options options = With(Reading::FixedTable, encoding, bits, max_length);
        EXPECT_EQ(Convert(text, options), Internal::ConvertThroughTokens(text, options))
            << "options " << bits << " max " << max_length;
      }
}

struct Example {
  std::string utf8;
  unsigned bits;
  std::string expected;
};

TEST(Convert, Examples) {
  const Example examples[] = {
      {"汉字转拼音", 1, "han zi zhuan pin yin"},
      {"我爱北京天安门", 0, "w a b j t a m"},
      {"中€文", 5, "zhong €wen"},            // the euro sign is one GBK byte, kept and given back
      {"中😀文", 5, "zhong  wen"},           // GBK cannot hold it: a character without a reading
      {"中😀文", 3, "zhong ? wen"},
      {"𠮷野家", 3, "? ye jia"},
      {"中\xFF文", 5, "zhong ?wen"},         // not UTF-8
      {"中\xE4\xB8", 5, "zhong ??"},         // a cut sequence: each byte
      {"ＡＢ，", 5, "A B ,"},
  };
  for (const Example& e : examples)
    EXPECT_EQ(Convert(e.utf8, With(Reading::FixedTable, Encoding::Utf8, e.bits)), e.expected) << e.utf8;
}

// max_length counts the bytes of the result; a cut that would fall inside a character of UTF-8
// falls before it.
TEST(Convert, ACutNeverSplitsACharacter) {
  const std::string text = "中€€文€";  // zhong €€wen €
  const std::string whole = Convert(text, With(Reading::InContext, Encoding::Utf8, 5));
  ASSERT_EQ(whole, "zhong €€wen €");
  const std::string expected[] = {"", "z", "zh", "zho", "zhon", "zhong", "zhong", "zhong", "zhong", "zhong €",
                                  "zhong €", "zhong €", "zhong €€", "zhong €€w"};
  for (std::size_t max_length = 0; max_length < std::size(expected); ++max_length)
    for (Reading reading : {Reading::InContext, Reading::FixedTable})
      EXPECT_EQ(Convert(text, With(reading, Encoding::Utf8, 5, max_length)), expected[max_length]) << max_length;
}

TEST(Options, CheckSaysWhatIsWrongAndNothingIsConverted) {
  const auto with = [](auto change) {
    Options options;
    change(options);
    return options;
  };
  const struct {
    Options options;
    Status status;
  } cases[] = {
      {Options{}, Status::Ok},
      {with([](Options& o) { o.style = static_cast<Style>(200); }), Status::UnknownStyle},
      {with([](Options& o) { o.reading = static_cast<Reading>(7); }), Status::UnknownReading},
      {with([](Options& o) { o.encoding = static_cast<Encoding>(2); }), Status::UnknownEncoding},
      {with([](Options& o) { o.reserved_words[0] = 1; }), Status::ReservedNotZero},
      {with([](Options& o) { o.reserved_words[3] = 1; }), Status::ReservedNotZero},
      {with([](Options& o) { o.reading = Reading::FixedTable, o.style = Style::Zhuyin; }), Status::NoTonesInFixedTable},
      {with([](Options& o) { o.reading = Reading::FixedTable, o.every_reading = true; }), Status::FixedTableHasOneReading},
      {with([](Options& o) { o.reading = Reading::FixedTable, o.names = true; }), Status::FixedTableHasOneReading},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Check(c.options), c.status);
    EXPECT_EQ(std::string(Describe(c.status)).empty(), c.status == Status::Ok);
    if (c.status == Status::Ok) continue;
    EXPECT_EQ(Convert("汉字", c.options), "");
    EXPECT_TRUE(Read("汉字", c.options).empty());
    Stream stream(c.options);
    stream.Feed("汉字");
    stream.Finish();
    EXPECT_EQ(stream.Output(), "");
  }
}

TEST(Version, IsTheVersionOfTheHeaders) {
  EXPECT_STREQ(Version(), TOLVIA_PINYIN_VERSION);
  EXPECT_EQ(std::to_string(TOLVIA_PINYIN_VERSION_MAJOR) + "." + std::to_string(TOLVIA_PINYIN_VERSION_MINOR) + "." +
                std::to_string(TOLVIA_PINYIN_VERSION_PATCH),
            TOLVIA_PINYIN_VERSION);
}

TEST(Stream, GbkPiecesOfEverySizeGiveTheWholeConversion) {
  for (const std::string& text : GbkTexts())
    for (unsigned bits = 0; bits < 8; ++bits)
      for (std::size_t max_length : {NoLimit, std::size_t(5), std::size_t(1)})
        for (std::size_t piece = 1; piece <= text.size() + 1; ++piece)
          for (Reading reading : {Reading::FixedTable, Reading::InContext}) {
            const Options options = With(reading, Encoding::Gbk, bits, max_length);
            EXPECT_EQ(ReferenceContext::ThroughStream(text, options, piece), Convert(text, options))
                << "options " << bits << " max " << max_length << " piece " << piece;
          }
}

TEST(Stream, Utf8PiecesOfEverySizeGiveTheWholeConversion) {
  for (const std::string& text : Utf8Texts)
    for (unsigned bits = 0; bits < 8; ++bits)
      for (std::size_t max_length : {NoLimit, std::size_t(5), std::size_t(1)})
        for (std::size_t piece = 1; piece <= text.size() + 1; ++piece)
          for (Reading reading : {Reading::FixedTable, Reading::InContext}) {
            const Options options = With(reading, Encoding::Utf8, bits, max_length);
            EXPECT_EQ(ReferenceContext::ThroughStream(text, options, piece), Convert(text, options))
                << "text '" << text << "' options " << bits << " max " << max_length << " piece " << piece;
          }
}

// Long texts cross the stream's own parts, at odd places and inside characters.
TEST(Stream, LongTextsGiveTheWholeConversion) {
  std::string utf8;
  for (int i = 0; i < 40000; ++i) utf8 += i % 9 ? "中佛文，" : " \r\n€ab😀\xFF";
  const std::string gbk = GbkText::FromUtf8(utf8);
  for (unsigned bits : {1u, 7u}) {
    for (std::size_t piece : {std::size_t(4093), std::size_t(1) << 20}) {
      EXPECT_EQ(ReferenceContext::ThroughStream(gbk, With(Reading::FixedTable, Encoding::Gbk, bits), piece), IMCode::HanziToPinyin(gbk, bits, 1 << 30));
      const Options options = With(Reading::FixedTable, Encoding::Utf8, bits);
      EXPECT_EQ(ReferenceContext::ThroughStream(utf8, options, piece), ReferenceContext::Convert(utf8, options));
    }
    const Options cut = With(Reading::FixedTable, Encoding::Utf8, bits, 300000);
    EXPECT_EQ(Convert(utf8, cut), ReferenceContext::Convert(utf8, cut));
  }
}

TEST(Stream, StartsAfreshAfterFinish) {
  Stream stream(With(Reading::FixedTable, Encoding::Utf8, 5, 6));
  stream.Feed("中文\xE4");
  stream.Finish();
  stream.Feed("\xB8\xAD  ");
  stream.Finish();
  stream.Feed(" 文");
  stream.Finish();
  EXPECT_EQ(stream.Output(), "zhong??wen");
}

// What a piece completes is given out at once: a whole character per character, a run of
// Chinese in context once something else ends it (a later character could change its words).
TEST(Stream, GivesOutWhatAPieceCompletes) {
  Stream per_character(With(Reading::FixedTable, Encoding::Utf8, 1));
  per_character.Feed("中文");
  EXPECT_EQ(per_character.Output(), "zhong wen");
  Stream gbk(With(Reading::FixedTable, Encoding::Gbk, 1));
  gbk.Feed("\xD6\xD0\xCE\xC4");
  EXPECT_EQ(gbk.Output(), "zhong wen");
  Stream in_context(With(Reading::InContext, Encoding::Utf8, 1));
  in_context.Feed("银行");
  EXPECT_EQ(in_context.Output(), "");
  in_context.Feed("，中");
  EXPECT_EQ(in_context.Output(), "yin hang");
  in_context.Finish();
  EXPECT_EQ(in_context.Output(), "yin hang  zhong");
}

TEST(Stream, AMovedStreamCarriesOn) {
  Stream first(With(Reading::InContext, Encoding::Utf8, 1));
  first.Feed("银行");
  Stream second = std::move(first);
  second.Feed("行长");
  second.Finish();
  EXPECT_EQ(second.Output(), "yin hang hang zhang");
}

}  // namespace
