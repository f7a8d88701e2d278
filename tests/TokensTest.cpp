// The tokens: what the reader chose for each character, where it lies in the text, and what
// kind of character it is; the same whether the text comes whole or in pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GbkText.h"
#include "Pinyin.h"

using namespace TolviaPinyin;

namespace {

// A token as a line a person can read: "行 hang word 3+3".
std::string Describe(const Token& token, std::string_view text) {
  std::string line(text.substr(token.offset, token.length));
  switch (token.kind) {
    case TokenKind::Hanzi:
      line.append(" ").append(SyllableText(token.syllable));
      if (token.word_start) line.append(" word");
      break;
    case TokenKind::Letters: line += " letters"; break;
    case TokenKind::Symbol: line += " symbol"; break;
    case TokenKind::NotText: line += " not-text"; break;
  }
  return line + " " + std::to_string(token.offset) + "+" + std::to_string(token.length);
}

std::vector<std::string> Lines(std::string_view text, const Options& options = {}) {
  std::vector<std::string> lines;
  for (const Token& token : Read(text, options)) lines.push_back(Describe(token, text));
  return lines;
}

TEST(Tokens, EachCharacterWithItsSyllableAndWhereItsWordStarts) {
  EXPECT_EQ(Lines("银行的行长说iPhone 2024好，\xFF"),
            (std::vector<std::string>{"银 yin word 0+3", "行 hang 3+3", "的 de word 6+3", "行 hang word 9+3", "长 zhang 12+3",
                                      "说 shuo word 15+3", "iPhone letters 18+6", "  symbol 24+1", "2024 letters 25+4",
                                      "好 hao word 29+3", "， symbol 32+3", "\xFF not-text 35+1"}));
}

TEST(Tokens, PerCharacterEachCharacterIsAWordOfItsOwn) {
  Options options;
  options.reading = Reading::FixedTable;
  EXPECT_EQ(Lines("银行行走", options),
            (std::vector<std::string>{"银 yin word 0+3", "行 hang word 3+3", "行 hang word 6+3", "走 zou word 9+3"}));
}

TEST(Tokens, CarryTheCharacterAndItsGbkCode) {
  const std::vector<Token> tokens = Read("中😀①");
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0].character, U'中');
  EXPECT_EQ(tokens[0].gbk, 0xD6D0);
  EXPECT_EQ(tokens[1].character, U'😀');
  EXPECT_EQ(tokens[1].gbk, NoGbkCode);
  EXPECT_EQ(tokens[1].kind, TokenKind::Symbol);
  EXPECT_EQ(tokens[2].gbk, 0xA2D9);
  // 𠮷 is Chinese but has no reading and no GBK code.
  const std::vector<Token> beyond = Read("𠮷");
  ASSERT_EQ(beyond.size(), 1u);
  EXPECT_EQ(beyond[0].kind, TokenKind::Hanzi);
  EXPECT_EQ(beyond[0].syllable, NoSyllable);
  EXPECT_EQ(beyond[0].length, 4u);
}

TEST(Tokens, GbkTextReadsAsItsUtf8Does) {
  const std::string utf8 = "重庆银行的行长，abc 中😀";
  const std::string gbk = GbkText::FromUtf8(utf8);
  Options options;
  options.encoding = Encoding::Gbk;
  const std::vector<Token> from_gbk = Read(gbk, options);
  const std::vector<Token> from_utf8 = Read(utf8);
  ASSERT_EQ(from_gbk.size(), from_utf8.size());
  for (std::size_t i = 0; i < from_gbk.size(); ++i) {
    EXPECT_EQ(from_gbk[i].kind, from_utf8[i].kind) << i;
    EXPECT_EQ(from_gbk[i].syllable, from_utf8[i].syllable) << i;
    EXPECT_EQ(from_gbk[i].word_start, from_utf8[i].word_start) << i;
    if (from_utf8[i].gbk != NoGbkCode) {
      EXPECT_EQ(from_gbk[i].gbk, from_utf8[i].gbk) << i;
      EXPECT_EQ(from_gbk[i].character, from_utf8[i].character) << i;
    }
  }
  // 😀 is "?" in GBK: a symbol.
  EXPECT_EQ(from_gbk.back().character, U'?');
}

// Split anywhere, inside characters and words too, the pieces give the tokens of the whole
// text, their offsets counted from its start (a run of letters comes as one token per piece).
TEST(Tokens, PiecesGiveTheTokensOfTheWholeText) {
  const std::string text = "重庆银行的行长给我音乐长大了 abc 😀\xE4\xB8 长度";
  const std::vector<Token> whole = Read(text);
  for (std::size_t piece = 1; piece <= text.size(); ++piece) {
    TokenReader reader;
    std::vector<Token> tokens;
    for (std::size_t at = 0; at < text.size(); at += piece) reader.Feed(std::string_view(text).substr(at, piece), tokens);
    reader.Finish(tokens);
    std::vector<std::string> got, expected;
    std::string letters;
    for (const Token& token : tokens) {
      if (token.kind == TokenKind::Letters) {
        letters += text.substr(token.offset, token.length);
        continue;
      }
      if (!letters.empty()) got.push_back(letters);
      letters.clear();
      got.push_back(Describe(token, text));
    }
    for (const Token& token : whole)
      expected.push_back(token.kind == TokenKind::Letters ? text.substr(token.offset, token.length) : Describe(token, text));
    EXPECT_EQ(got, expected) << "piece " << piece;
  }
}

TEST(Tokens, SyllablesKnowTheirTextAndTone) {
  const std::vector<Token> tokens = Read("绿");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(SyllableText(tokens[0].syllable), "lv");
  EXPECT_EQ(SyllableText(tokens[0].syllable, Style::Initials), "l");
  EXPECT_EQ(SyllableTone(tokens[0].syllable), 4u);
  EXPECT_EQ(SyllableText(NoSyllable), "");
  EXPECT_EQ(SyllableTone(NoSyllable), 0u);
  EXPECT_EQ(SyllableText(60000), "");
  // Every number below the count has a text; none at or past it.
  for (Syllable s = 1; s < SyllableCount(); ++s) EXPECT_FALSE(SyllableText(s).empty()) << s;
  EXPECT_EQ(SyllableText(SyllableCount()), "");
}

}  // namespace
