// Fuzz target for the reading in context and the tokens: Convert on UTF-8 and GBK in every
// style, Stream fed in pieces, Read and TokenReader. The first byte chooses the encoding, the
// switches and the style, the second the length limit, the third the size of the pieces; the
// rest is the text.
//
// Each result is compared with the plain reading in ReferenceContext.cpp (iconv one character
// at a time, the trie walked child by child, the route found the long way); the tokens must
// cover the text, byte for byte, and read the same in pieces.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "Pinyin.h"
#include "ReferenceContext.h"
#include "ReferenceGbk.h"

using FuzzCheck::Require;
using namespace TolviaPinyin;

namespace {

bool SameTokens(const std::vector<Token>& a, const std::vector<Token>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Token& x, const Token& y) {
           return x.offset == y.offset && x.length == y.length && x.kind == y.kind && x.word_start == y.word_start &&
                  x.syllable == y.syllable && x.character == y.character && x.gbk == y.gbk;
         });
}

// Runs of letters that a piece boundary split come as one token per piece: joined again, the
// tokens of the pieces are those of the whole.
std::vector<Token> JoinLetters(const std::vector<Token>& tokens) {
  std::vector<Token> joined;
  for (const Token& token : tokens) {
    if (token.kind == TokenKind::Letters && !joined.empty() && joined.back().kind == TokenKind::Letters &&
        joined.back().offset + joined.back().length == token.offset) {
      joined.back().length += token.length;
    } else {
      joined.push_back(token);
    }
  }
  return joined;
}

void CheckTokens(std::string_view text, const Options& options, std::size_t piece) {
  const std::vector<Token> tokens = Read(text, options);
  std::uint64_t next = 0;
  for (const Token& token : tokens) {
    Require(token.offset == next && token.length > 0, "the tokens cover the text in order, each byte once", text);
    next += token.length;
    if (token.kind == TokenKind::Hanzi) {
      Require(token.character != NoCharacter, "a Chinese character has its code point", text);
      if (options.reading == Reading::FixedTable) Require(token.word_start, "per character, each one is a word", text);
    } else {
      Require(token.syllable == NoSyllable, "only Chinese characters have syllables", text);
    }
    if (token.kind == TokenKind::Letters) {
      for (std::uint64_t i = token.offset; i < token.offset + token.length; ++i) {
        const char c = text[i];
        Require((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'), "letters are ASCII letters and digits",
                text);
      }
    }
  }
  Require(next == text.size(), "the tokens end where the text ends", text);

  TokenReader reader(options);
  std::vector<Token> fed;
  for (std::size_t at = 0; at < text.size(); at += piece) reader.Feed(text.substr(at, piece), fed);
  reader.Finish(fed);
  Require(SameTokens(JoinLetters(fed), JoinLetters(tokens)), "TokenReader fed in pieces gives the tokens of the whole", text);
}

// The tone changes of reading aloud, names and every reading: as the plain reading has them,
// whole or in pieces alike, within the limit, valid UTF-8; the tone changes change no letter.
void CheckSwitches(std::string_view text, const Options& options, std::size_t piece) {
  Options sandhi = options, names = options, every = options;
  sandhi.sandhi = names.names = every.every_reading = true;
  for (const Options& switched : {sandhi, names, every}) {
    const std::string result = Convert(text, switched);
    Require(result == ReferenceContext::Convert(text, switched), "a switch reads as the plain reading does", text);
    Require(ReferenceContext::ThroughStream(text, switched, piece) == result, "a switch gives the same whole or in pieces", text);
    Require(result.size() <= switched.max_length, "a switch keeps to the length limit", text);
    if (switched.encoding == Encoding::Utf8 || (switched.style != Style::Toneless && switched.style != Style::Initials))
      Require(ReferenceGbk::IsValidUtf8(result), "a switch gives valid UTF-8", text);
  }
  if (options.style == Style::Toneless || options.style == Style::Initials)
    Require(Convert(text, sandhi) == Convert(text, options), "the tone changes of reading aloud change no letter", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzCheck::Reader input(data, size);
  const unsigned choice = input.Byte();
  const unsigned limit = input.Byte();
  const std::size_t piece = 1 + input.Byte() % 61;
  const std::string_view text = input.Rest();
  const bool gbk = choice & 1;
  const std::size_t max_length = limit == 255 ? NoLimit : limit * 4 / 3;
  Options options = ReferenceContext::OptionsOf(choice >> 1, Reading::InContext, gbk ? Encoding::Gbk : Encoding::Utf8, max_length);
  // Bits 4 to 6: a style with tones in place of the toneless ones, in three of eight inputs.
  if (const unsigned style = (choice >> 4) % 8; style >= 2 && style <= 4) options.style = static_cast<Style>(style);

  const std::string result = Convert(text, options);
  Require(result == ReferenceContext::Convert(text, options), "the reading in context is the plain reading of the same dictionary",
          text);
  Require(result.size() <= max_length, "the result keeps to the length limit", text);
  const bool tones = options.style != Style::Toneless && options.style != Style::Initials;
  if (!options.keep_symbols && options.style != Style::ToneMarks && options.style != Style::Zhuyin)
    Require(std::all_of(result.begin(), result.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }),
            "without keep_symbols the result is ASCII", text);
  if (!gbk || tones) Require(ReferenceGbk::IsValidUtf8(result), "the result is valid UTF-8", text);

  Stream stream(options);
  for (std::size_t at = 0; at < text.size(); at += piece) stream.Feed(text.substr(at, piece));
  stream.Finish();
  Require(stream.Output() == result, "Stream fed in pieces gives the one call's result", text);

  CheckTokens(text, options, piece);
  CheckSwitches(text, options, piece);
  Options per_character = options;
  per_character.reading = Reading::FixedTable;
  per_character.style = Style::Toneless;
  CheckTokens(text, per_character, piece);
  return 0;
}
