#include "Writer.h"

#include <algorithm>
#include <array>

#include "Syllables.h"
#include "Utf8Decode.h"

namespace TolviaPinyin::Internal {
namespace {

using IMCode::Pieces::Piece;

template <class PieceType, Style style>
constexpr std::array<PieceType, Syllables::Count> MakePieces(bool question_marks) {
  std::array<PieceType, Syllables::Count> table{};
  for (unsigned s = 0; s < Syllables::Count; ++s) {
    const Syllables::Text& text = Syllables::TextsOf<style>[s];
    PieceType piece{};
    if (text.length == 0) {
      piece = question_marks ? PieceType{{'?', ' '}, 2} : PieceType{{' '}, 1};
    } else {
      if (std::size_t(text.length) + 1 > sizeof piece.Text) throw "a syllable's text does not fit its piece";
      for (unsigned i = 0; i < text.length; ++i) piece.Text[i] = text.bytes[i];
      piece.Text[text.length] = ' ';
      piece.Length = static_cast<unsigned char>(text.length + 1);
    }
    table[s] = piece;
  }
  return table;
}

using NarrowTable = std::array<Piece, Syllables::Count>;
using WideTable = std::array<WidePiece, Syllables::Count>;
constexpr NarrowTable TonelessPieces[2] = {MakePieces<Piece, Style::Toneless>(false), MakePieces<Piece, Style::Toneless>(true)};
constexpr NarrowTable InitialPieces[2] = {MakePieces<Piece, Style::Initials>(false), MakePieces<Piece, Style::Initials>(true)};
constexpr WideTable ToneMarkPieces[2] = {MakePieces<WidePiece, Style::ToneMarks>(false),
                                         MakePieces<WidePiece, Style::ToneMarks>(true)};
constexpr WideTable ToneNumberPieces[2] = {MakePieces<WidePiece, Style::ToneNumbers>(false),
                                           MakePieces<WidePiece, Style::ToneNumbers>(true)};
constexpr WideTable ZhuyinPieces[2] = {MakePieces<WidePiece, Style::Zhuyin>(false), MakePieces<WidePiece, Style::Zhuyin>(true)};

bool IsToneless(Style style) { return style == Style::Toneless || style == Style::Initials; }

IMCode::PinyinOptions OptionBits(const Options& options) {
  return (options.style != Style::Initials ? IMCode::poFullSyllable : 0) | (options.question_marks ? IMCode::poQuestionMark : 0) |
         (options.keep_symbols ? IMCode::poKeepSymbols : 0);
}

}  // namespace

const Piece* NarrowPieces(Style style, bool question_marks) {
  if (!IsToneless(style)) return nullptr;
  return (style == Style::Initials ? InitialPieces : TonelessPieces)[question_marks ? 1 : 0].data();
}

const WidePiece* WidePieces(Style style, bool question_marks) {
  const unsigned q = question_marks ? 1 : 0;
  switch (style) {
    case Style::ToneMarks: return ToneMarkPieces[q].data();
    case Style::ToneNumbers: return ToneNumberPieces[q].data();
    case Style::Zhuyin: return ZhuyinPieces[q].data();
    default: return nullptr;
  }
}

TextWriter::TextWriter(const Options& options)
    : narrow_(NarrowPieces(options.style, options.question_marks)),
      wide_(WidePieces(options.style, options.question_marks)),
      pieces_(IMCode::Pieces::PiecesFor(OptionBits(options))),
      question_marks_(options.question_marks),
      space_letters_(options.reading == Reading::InContext),
      utf8_(options.encoding == Encoding::Utf8 || !IsToneless(options.style)),
      max_length_(options.max_length) {}

char* TextWriter::PutOther(const Token& token, char* out) const {
  if (token.gbk == NoGbkCode) {
    // A byte that is no UTF-8 stands for the symbol "?"; a character that GBK cannot hold, or the
    // GBK pair FFFF, is one without a reading.
    const bool stray_byte = token.kind == TokenKind::NotText && token.length == 1;
    if (stray_byte) return Put(out, pieces_.singles[static_cast<unsigned char>('?')]);
    return narrow_ ? Put(out, narrow_[NoSyllable]) : Put(out, wide_[NoSyllable]);
  }
  if (token.gbk < 0x100) {
    const Piece& piece = pieces_.singles[token.gbk];
    if (token.gbk < 0x80 || piece.Length == 0 || !utf8_) return Put(out, piece);
    // A kept symbol comes back as the character it was; a byte of GBK that is none, as "?".
    if (token.character == NoCharacter) return Put(out, pieces_.singles[static_cast<unsigned char>('?')]);
    return out + Utf8Decode::Encode(token.character, out);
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
