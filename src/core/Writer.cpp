#include "Writer.h"

#include <algorithm>
#include <array>

#include "Syllables.h"
#include "Utf8Decode.h"

namespace TolviaPinyin::Internal {
namespace {

using IMCode::Pieces::Piece;
using PieceTable = std::array<Piece, Syllables::Count>;

template <Style style>
constexpr PieceTable MakePieces(bool question_marks) {
  PieceTable table{};
  for (unsigned s = 0; s < Syllables::Count; ++s)
    table[s] = IMCode::Pieces::PieceOf(Syllables::TextsOf<style>[s], question_marks);
  return table;
}

constexpr PieceTable TonelessPieces[2] = {MakePieces<Style::Toneless>(false), MakePieces<Style::Toneless>(true)};
constexpr PieceTable InitialPieces[2] = {MakePieces<Style::Initials>(false), MakePieces<Style::Initials>(true)};

IMCode::PinyinOptions OptionBits(const Options& options) {
  return (options.style == Style::Toneless ? IMCode::poFullSyllable : 0) | (options.question_marks ? IMCode::poQuestionMark : 0) |
         (options.keep_symbols ? IMCode::poKeepSymbols : 0);
}

}  // namespace

const Piece* SyllablePieces(Style style, bool question_marks) {
  return (style == Style::Initials ? InitialPieces : TonelessPieces)[question_marks ? 1 : 0].data();
}

TextWriter::TextWriter(const Options& options)
    : syllables_(SyllablePieces(options.style, options.question_marks)),
      pieces_(IMCode::Pieces::PiecesFor(OptionBits(options))),
      utf8_(options.encoding == Encoding::Utf8),
      max_length_(options.max_length) {}

char* TextWriter::PutOther(const Token& token, char* out) const {
  if (token.gbk == NoGbkCode) {
    // A byte that is no UTF-8 stands for the symbol "?"; a character that GBK cannot hold, or the
    // GBK pair FFFF, is one without a reading.
    const bool stray_byte = token.kind == TokenKind::NotText && token.length == 1;
    return Put(out, stray_byte ? pieces_.singles[static_cast<unsigned char>('?')] : syllables_[NoSyllable]);
  }
  if (token.gbk < 0x100) {
    const Piece& piece = pieces_.singles[token.gbk];
    // A kept symbol comes back in the text's encoding.
    if (utf8_ && token.gbk >= 0x80 && piece.Length != 0) return out + Utf8Decode::Encode(token.character, out);
    return Put(out, piece);
  }
  return Put(out, pieces_.pairs.Of(token.gbk >> 8, token.gbk & 0xFF));
}

void TextWriter::Emit(std::string_view untrimmed) {
  if (untrimmed.size() > max_length_ - emitted_) {
    std::size_t cut = max_length_ - emitted_;
    // A cut never splits a character of UTF-8: it goes back to the character's first byte.
    while (utf8_ && cut > 0 && (static_cast<unsigned char>(untrimmed[cut]) & 0xC0) == 0x80) --cut;
    untrimmed = untrimmed.substr(0, cut);
    emitted_ = max_length_;
  } else {
    emitted_ += untrimmed.size();
  }
  const auto is_space = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  if (!started_) {
    const auto first = std::find_if_not(untrimmed.begin(), untrimmed.end(), is_space);
    untrimmed.remove_prefix(static_cast<std::size_t>(first - untrimmed.begin()));
    if (untrimmed.empty()) return;
    started_ = true;
  }
  const auto last = std::find_if_not(untrimmed.rbegin(), untrimmed.rend(), is_space);
  if (last == untrimmed.rend()) {
    held_.append(untrimmed);
    return;
  }
  const std::size_t body = static_cast<std::size_t>(untrimmed.rend() - last);
  output_.append(held_);
  held_.clear();
  output_.append(untrimmed.substr(0, body));
  held_.assign(untrimmed.substr(body));
}

void TextWriter::EndText() {
  Flush();
  held_.clear();
  emitted_ = 0;
  started_ = false;
}

}  // namespace TolviaPinyin::Internal
