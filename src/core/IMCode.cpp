#include "IMCode.h"

#include "GbkPairing.h"
#include "IMCodePieces.h"
#include "IMCodeTables.h"
#include "Syllables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace IMCode {
namespace {

using Pieces::Piece;
using Pieces::PairPieces;
using Pieces::RulePieceTable;
using namespace Pieces::Rules;

constexpr bool IsAsciiAlnum(unsigned c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Pieces by syllable number, for one setting of poFullSyllable and poQuestionMark.
// Slot 0 is the piece of a character without a reading.
using SyllablePieceTable = std::array<Piece, SyllableCount + 1>;

// Each number's piece is its syllable of the library's one list, as the toneless style writes it
// for every reading (FixedTableSyllable maps the numbers; the tests hold the list's spellings to
// PinyinSyllables for every number a cell uses).
constexpr SyllablePieceTable MakePieces(bool full_syllable, bool question_mark) {
  SyllablePieceTable table{};
  table[0] = Pieces::PieceOf({}, question_mark);
  for (unsigned number = 1; number <= SyllableCount; ++number) {
    const TolviaPinyin::Syllable syllable = TolviaPinyin::SyllableList::FixedTableSyllable[number];
    table[number] = Pieces::PieceOf(
        TolviaPinyin::Syllables::Write(syllable, full_syllable ? TolviaPinyin::Style::Toneless : TolviaPinyin::Style::Initials),
        question_mark);
  }
  return table;
}

// Indexed by poFullSyllable | poQuestionMark.
constexpr std::array<SyllablePieceTable, 4> PiecesByOptions = {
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

// Writes the piece of a pair in the numbered-symbol, full-width or Greek row, or with a 0xFF
// byte, with its space; returns the number of bytes written (at most 3). An unassigned code of
// the numbered-symbol row has an empty text, which is not the same as having none: it gives no
// "?". The text is held by value, not by address: GCC's UBSan cannot fold a table element's
// address compared with null, and this runs only to fill the constant tables below.
constexpr unsigned WriteSpecialPiece(unsigned lead, unsigned trail, PinyinOptions options, char* out) {
  if (lead == 0xA3) {
    unsigned char c = static_cast<unsigned char>(trail - 0x80);
    unsigned length = 0;
    if ((options & poKeepSymbols) || IsAsciiAlnum(c)) out[length++] = static_cast<char>(c);
    out[length++] = ' ';
    return length;
  }
  std::optional<ShortText> text;
  if (lead == 0xA2 && trail >= 0xA1 && trail <= 0xFE) {
    text = NumberedSymbolText(static_cast<unsigned char>(trail));
  } else if (lead == 0xA6 && trail >= 0xA1 && trail <= 0xB8) {
    text = GreekLetterText(trail - 0xA0);
  } else if (lead == 0xA6 && trail >= 0xC1 && trail <= 0xD8) {
    text = GreekLetterText(trail - 0xC0);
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

constexpr RulePieceTable MakeRulePieces(PinyinOptions options) {
  constexpr unsigned char LeadOfRule[RuleCount] = {0, 0xA2, 0xA3, 0xA6, 0xFF};
  RulePieceTable table{};
  for (unsigned rule = NumberedSymbols; rule < RuleCount; ++rule) {
    for (unsigned trail = 0x40; trail <= 0xFF; ++trail) {
      Piece piece{};
      piece.Length = static_cast<unsigned char>(WriteSpecialPiece(LeadOfRule[rule], trail, options, piece.Text));
      table[rule][trail - 0x40] = piece;
    }
  }
  return table;
}

// Indexed by the three option bits.
constexpr std::array<RulePieceTable, 8> RulePiecesByOptions = {
    MakeRulePieces(0), MakeRulePieces(1), MakeRulePieces(2), MakeRulePieces(3),
    MakeRulePieces(4), MakeRulePieces(5), MakeRulePieces(6), MakeRulePieces(7)};

// Single bytes as pieces: the byte itself, of length 1 when it passes into the result.
using SingleTable = std::array<Piece, 256>;
constexpr std::array<SingleTable, 2> SinglePieces = [] {
  std::array<SingleTable, 2> tables{};
  for (unsigned keep = 0; keep < 2; ++keep)
    for (unsigned c = 0; c < 256; ++c) tables[keep][c] = Piece{{static_cast<char>(c)}, KeptSingleBytes[keep][c]};
  return tables;
}();

// Source bytes converted between checks of the output's room and of MaxLength; the fast
// paths below may run up to FastPathBytes - 1 bytes past a block.
constexpr std::size_t BlockBytes = 4096;
constexpr std::size_t FastPathBytes = 32;
// Output room a block may need: a pair gives at most 7 bytes, a single byte 1, and each
// write may spill 8 bytes.
constexpr std::size_t BlockRoom = (BlockBytes + FastPathBytes) / 2 * 7 + 16;

inline char* Put(char* out, const Piece& piece) {
  std::memcpy(out, &piece, sizeof piece);
  return out + piece.Length;
}

#if defined(__SSE2__) || defined(_M_X64)
// One bit per byte of s[0..32), set for the bytes 0x81 or more: those that can lead a pair.
inline std::uint32_t HighBytes(const unsigned char* s) {
  const __m128i floor = _mm_set1_epi8(static_cast<char>(0x81));
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
  const auto mask = [&floor](__m128i bytes) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(bytes, floor), bytes)));
  };
  return mask(low) | mask(high) << 16;
}
constexpr bool HaveFastPaths = true;
#else
inline std::uint32_t HighBytes(const unsigned char*) { return 0; }
constexpr bool HaveFastPaths = false;
#endif

// Writes the pieces of source[pos..) up to block_end (and up to FastPathBytes - 1 bytes past it)
// from out on, and advances pos; returns where the pieces end. A lead byte that ends the source
// stands alone.
[[gnu::always_inline]] inline char* WriteBlock(const unsigned char* source, std::size_t size, std::size_t& pos,
                                               std::size_t block_end, const PairPieces& pair_pieces, const Piece* singles,
                                               char* out) {
  while (pos < block_end) {
    if (HaveFastPaths && pos + FastPathBytes <= size) {
      // In the window, a leading run of bytes that can lead a pair is a run of pairs, and
      // bytes below 0x81 are single bytes: up to the next possible lead byte, each run is
      // written in one go. A run of odd length ends with a byte whose pairing depends on
      // the next one: that byte goes the plain way below.
      const std::uint32_t high = HighBytes(source + pos);
      const unsigned high_run = static_cast<unsigned>(std::countr_zero(~high));
      const unsigned pairs = high_run / 2;
      for (unsigned k = 0; k < pairs; ++k)
        out = Put(out, pair_pieces.Of(source[pos + 2 * k], source[pos + 2 * k + 1]));
      pos += 2 * pairs;
      if (high_run % 2 == 0 && high_run < FastPathBytes) {
        const unsigned low_run = static_cast<unsigned>(std::countr_zero((high | (std::uint64_t(1) << FastPathBytes)) >> high_run));
        for (unsigned k = 0; k < low_run; ++k) out = Put(out, singles[source[pos + k]]);
        pos += low_run;
      }
      if (high_run % 2 == 0) continue;
    }
    const unsigned b = source[pos];
    const unsigned n = pos + 1 < size ? source[pos + 1] : 0;
    if (!GbkPairing::StartsPair(b, n)) {
      out = Put(out, singles[b]);
      ++pos;
    } else {
      out = Put(out, pair_pieces.Of(b, n));
      pos += 2;
    }
  }
  return out;
}

}  // namespace

Pieces::PieceSet Pieces::PiecesFor(PinyinOptions options) {
  return {{PiecesByOptions[options & (poFullSyllable | poQuestionMark)].data(), &RulePiecesByOptions[options & 7]},
          SinglePieces[(options & poKeepSymbols) ? 1 : 0].data()};
}

char* Pieces::WriteGbk(const unsigned char* source, std::size_t size, PinyinOptions options, char* out) {
  const PieceSet pieces = PiecesFor(options);
  std::size_t pos = 0;
  return WriteBlock(source, size, pos, size, pieces.pairs, pieces.singles, out);
}

// On a 64-byte boundary, so that where its loops fall does not depend on what the linker puts
// before it: the same machine code ran 3 to 5% slower 32 bytes off (throughput_bench).
[[gnu::aligned(64)]] std::string HanziToPinyin(std::string_view Source, PinyinOptions Options, int MaxLength) {
  std::string result;
  if (MaxLength <= 0) return result;
  const std::size_t max_length = static_cast<std::size_t>(MaxLength);

  const auto* source = reinterpret_cast<const unsigned char*>(Source.data());
  const std::size_t size = Source.size();
  const Pieces::PieceSet pieces = Pieces::PiecesFor(Options);
  const PairPieces pair_pieces = pieces.pairs;
  const Piece* singles = pieces.singles;

  std::size_t written = 0;
  std::size_t pos = 0;
  bool estimated = false;
  // The result only keeps its first max_length bytes, so the walk may stop once it has them.
  while (pos < size && written < max_length) {
    // A short rest needs less than a block's room: 3.5 bytes per source byte at most.
    const std::size_t room = std::min(BlockRoom, (size - pos) / 2 * 7 + 24);
    if (result.size() < written + room) {
      std::size_t want = std::max(result.size() * 2, written + room);
      if (!estimated && pos > 0) {
        // Room for the rest at the rate of the first block, so that a long text takes one
        // allocation rather than a chain of doublings.
        estimated = true;
        const double rate = double(written) / double(pos);
        const std::size_t guess = written + std::size_t(rate * 1.05 * double(size - pos)) + BlockRoom;
        want = std::max(written + room, std::min(guess, max_length + BlockRoom));
      }
      result.reserve(want);
      result.resize(want);
    }
    const std::size_t block_end = std::min(size, pos + BlockBytes);
    char* out = WriteBlock(source, size, pos, block_end, pair_pieces, singles, result.data() + written);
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
