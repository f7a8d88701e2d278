// The pieces HanziToPinyin writes, one character at a time, for the routines of this library
// that take text in other forms (UTF-8) and so must give each character exactly the piece that
// HanziToPinyin gives it. Not installed: the layout is the library's own.
#pragma once

#include <array>

#include "IMCodeTables.h"
#include "Syllables.h"

namespace IMCode::Pieces {

// A piece text with its trailing space (none after a single byte), padded to eight bytes so
// that it is stored with one fixed-size copy; the caller then advances by Length.
struct Piece {
  char Text[7];
  unsigned char Length;
};

// The piece of a syllable's text with its space; an empty text is a character without a
// reading: "?" with poQuestionMark, else nothing.
constexpr Piece PieceOf(const TolviaPinyin::Syllables::Text& text, bool question_mark) {
  Piece piece{};
  if (text.length == 0) return question_mark ? Piece{{'?', ' '}, 2} : Piece{{' '}, 1};
  for (unsigned i = 0; i < text.length; ++i) piece.Text[i] = text.bytes[i];
  piece.Text[text.length] = ' ';
  piece.Length = static_cast<unsigned char>(text.length + 1);
  return piece;
}

// The rows with rules of their own, and pairs outside the index (a 0xFF byte: no reading),
// take their pieces from a table by rule and trail byte; every other pair from its syllable.
namespace Rules {
enum Rule : unsigned { ByIndex, NumberedSymbols, FullWidth, Greek, NoReading, RuleCount };
}

inline constexpr std::array<unsigned char, 256> RuleOfLead = [] {
  std::array<unsigned char, 256> rules{};
  rules[0xA2] = Rules::NumberedSymbols;
  rules[0xA3] = Rules::FullWidth;
  rules[0xA6] = Rules::Greek;
  rules[0xFF] = Rules::NoReading;
  return rules;
}();

inline constexpr unsigned TrailCount = 0x100 - 0x40;
using RulePieceTable = std::array<std::array<Piece, TrailCount>, Rules::RuleCount>;

// The pieces of pairs for one setting of the options.
struct PairPieces {
  const Piece* syllables;  // by syllable number; 0: a character without a reading
  const RulePieceTable* rules;

  // lead 0x81..0xFF, trail 0x40..0xFF
  const Piece& Of(unsigned lead, unsigned trail) const {
    unsigned rule = RuleOfLead[lead];
    if (trail == 0xFF && rule == Rules::ByIndex) rule = Rules::NoReading;
    if (rule == Rules::ByIndex) [[likely]]
      return syllables[GbkSyllableIndex[GbkIndexCell(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail))]];
    return (*rules)[rule][trail - 0x40];
  }
};

struct PieceSet {
  PairPieces pairs;
  const Piece* singles;  // by byte, for a byte that stands alone
};

// The pieces for these options (bits past the three have no effect).
PieceSet PiecesFor(PinyinOptions options);

// The pieces that HanziToPinyin writes for GBK text source[0..size), each with its space, before
// the cut and the trim, from out on; a lead byte that ends the text stands alone. Returns where
// they end; out needs room for 4 * size + 32 bytes.
char* WriteGbk(const unsigned char* source, std::size_t size, PinyinOptions options, char* out);

// The same for UTF-8 text, each character taken as its GBK form (one that GBK cannot hold as a
// character without a reading, a byte that starts no character as the symbol "?"; kept symbols
// come back as UTF-8). Returns where they end; out needs room for 4 * size + 32 bytes.
char* WriteUtf8(const unsigned char* source, std::size_t size, PinyinOptions options, char* out);

}  // namespace IMCode::Pieces
