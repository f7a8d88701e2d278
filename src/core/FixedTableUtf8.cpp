// The exact conversion of UTF-8 text: each character gives the piece HanziToPinyin gives its GBK
// form, straight from the fixed table's piece tables.
#include "GbkCodeTable.h"
#include "IMCodePieces.h"
#include "Utf8Decode.h"

#include <cstring>

namespace IMCode {

char* Pieces::WriteUtf8(const unsigned char* source, std::size_t size, PinyinOptions options, char* out) {
  const PieceSet pieces = PiecesFor(options);
  // A character that GBK cannot hold reads as one without a reading: the ideographic space A1A1,
  // which has none, stands in for it. A byte that starts no character is the symbol "?".
  const Piece& no_reading = pieces.pairs.Of(0xA1, 0xA1);
  const Piece& stray_byte = pieces.singles[static_cast<unsigned char>('?')];
  const auto put = [&out](const Piece& piece) {
    std::memcpy(out, &piece, sizeof piece);
    out += piece.Length;
  };
  for (std::size_t i = 0; i < size;) {
    const Utf8Decode::Decoded next = Utf8Decode::Next(source, size, i);
    i += next.length;
    if (next.cp == Utf8Decode::Invalid) {
      put(stray_byte);
      continue;
    }
    const std::uint16_t form = GbkCodeTable::GbkForm(next.cp);
    if (form < 0x100) {
      const Piece& piece = pieces.singles[form];
      if (form >= 0x80 && piece.Length != 0) {
        out += Utf8Decode::Encode(next.cp, out);  // a kept symbol comes back as it was
      } else {
        put(piece);
      }
    } else {
      put(form == GbkCodeTable::None ? no_reading : pieces.pairs.Of(form >> 8, form & 0xFF));
    }
  }
  return out;
}

}  // namespace IMCode
