#include "IMCode.h"

#include <array>
#include <cstring>

namespace IMCode {
namespace {

// A piece text with its trailing space, padded to eight bytes so that it is stored with one
// fixed-size copy; the caller then advances by Length.
struct Piece {
  char Text[7];
  unsigned char Length;
};

constexpr bool IsAsciiAlnum(unsigned c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Pieces by syllable number, for one setting of poFullSyllable and poQuestionMark.
// Slot 0 is the piece of a character without a reading.
using PieceTable = std::array<Piece, SyllableCount + 1>;

constexpr PieceTable MakePieces(bool full_syllable, bool question_mark) {
  PieceTable table{};
  table[0] = question_mark ? Piece{{'?', ' '}, 2} : Piece{{' '}, 1};
  for (unsigned number = 1; number <= SyllableCount; ++number) {
    const PinyinSyllable& syllable = Syllable(number);
    unsigned length = full_syllable ? syllable.Length : (syllable.Length > 0 ? 1 : 0);
    Piece piece{};
    for (unsigned i = 0; i < length; ++i) piece.Text[i] = syllable.Text[i];
    piece.Text[length] = ' ';
    piece.Length = static_cast<unsigned char>(length + 1);
    table[number] = piece;
  }
  return table;
}

// Indexed by poFullSyllable | poQuestionMark.
constexpr std::array<PieceTable, 4> PiecesByOptions = {
    MakePieces(false, false), MakePieces(true, false), MakePieces(false, true), MakePieces(true, true)};

// 1 for the single bytes that pass into the result; indexed by whether poKeepSymbols is set.
constexpr std::array<std::array<unsigned char, 256>, 2> KeptSingleBytes = [] {
  std::array<std::array<unsigned char, 256>, 2> kept{};
  for (unsigned c = 0; c < 256; ++c) {
    kept[0][c] = IsAsciiAlnum(c) ? 1 : 0;
    kept[1][c] = 1;
  }
  return kept;
}();

// Lead bytes whose pairs are not read from the index: the numbered-symbol, full-width and
// Greek rows have their own rules, and 0xFF lies outside every table.
constexpr std::array<bool, 256> SpecialLeads = [] {
  std::array<bool, 256> special{};
  special[0xA2] = special[0xA3] = special[0xA6] = special[0xFF] = true;
  return special;
}();

// Writes the piece of a pair that SpecialLeads marks, or whose trail byte is 0xFF, with its
// space; returns the number of bytes written (at most 3).
[[gnu::noinline]] unsigned WriteSpecialPiece(unsigned lead, unsigned trail, PinyinOptions options, char* out) {
  const ShortText* text = nullptr;
  if (lead == 0xA3) {
    unsigned char c = static_cast<unsigned char>(trail - 0x80);
    unsigned length = 0;
    if ((options & poKeepSymbols) || IsAsciiAlnum(c)) out[length++] = static_cast<char>(c);
    out[length++] = ' ';
    return length;
  }
  if (lead == 0xA2 && trail >= 0xA1 && trail <= 0xFE) {
    text = &NumberedSymbolText(static_cast<unsigned char>(trail));
  } else if (lead == 0xA6 && trail >= 0xA1 && trail <= 0xB8) {
    text = &GreekLetterText(trail - 0xA0);
  } else if (lead == 0xA6 && trail >= 0xC1 && trail <= 0xD8) {
    text = &GreekLetterText(trail - 0xC0);
  }
  unsigned length = 0;
  if (text) {
    for (; length < text->Length; ++length) out[length] = text->Text[length];
  } else if (options & poQuestionMark) {
    out[length++] = '?';
  }
  out[length++] = ' ';
  return length;
}

// Source bytes converted between checks of the output's room and of MaxLength.
constexpr std::size_t BlockBytes = 4096;
// Output room a block may need: a pair gives at most 7 bytes, a single byte 1, and each
// write may spill 8 bytes.
constexpr std::size_t BlockRoom = BlockBytes / 2 * 7 + 16;

}  // namespace

std::string HanziToPinyin(std::string_view Source, PinyinOptions Options, int MaxLength) {
  std::string result;
  if (MaxLength <= 0) return result;
  const std::size_t max_length = static_cast<std::size_t>(MaxLength);

  const auto* source = reinterpret_cast<const unsigned char*>(Source.data());
  const std::size_t size = Source.size();
  const Piece* pieces = PiecesByOptions[Options & (poFullSyllable | poQuestionMark)].data();
  const unsigned char* kept = KeptSingleBytes[(Options & poKeepSymbols) ? 1 : 0].data();

  std::size_t written = 0;
  std::size_t pos = 0;
  // The result only keeps its first max_length bytes, so the walk may stop once it has them.
  while (pos < size && written < max_length) {
    if (result.size() < written + BlockRoom) result.resize(std::max(result.size() * 2, written + BlockRoom));
    char* out = result.data() + written;
    const std::size_t block_end = std::min(size, pos + BlockBytes);
    while (pos < block_end) {
      const unsigned b = source[pos];
      const unsigned n = pos + 1 < size ? source[pos + 1] : 0;
      if (b < 0x81 || n < 0x40) {
        *out = static_cast<char>(b);
        out += kept[b];
        ++pos;
        continue;
      }
      if (SpecialLeads[b] || n == 0xFF) {
        out += WriteSpecialPiece(b, n, Options, out);
      } else {
        const Piece& piece = pieces[GbkSyllableIndex[GbkIndexCell(static_cast<unsigned char>(b), static_cast<unsigned char>(n))]];
        std::memcpy(out, piece.Text, sizeof piece);
        out += piece.Length;
      }
      pos += 2;
    }
    written = static_cast<std::size_t>(out - result.data());
  }

  std::size_t end = std::min(written, max_length);
  std::size_t begin = 0;
  const auto byte = [&result](std::size_t i) { return static_cast<unsigned char>(result[i]); };
  while (end > 0 && byte(end - 1) <= 0x20) --end;
  while (begin < end && byte(begin) <= 0x20) ++begin;
  result.resize(end);
  result.erase(0, begin);
  return result;
}

}  // namespace IMCode
