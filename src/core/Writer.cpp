/*
 * Builds per-style tables of syllable pieces at compile time and implements the TextWriter's
 * slower paths: tokens one at a time for names and every reading, non-Chinese tokens through the
 * GBK pieces, and the cut-and-trim step. Written bytes gather in scratch_ and reach output_ only
 * through Flush and Emit. Emit counts emitted_ against max_length_ before trimming, drops leading
 * bytes up to 0x20, and keeps trailing ones in held_ until a later byte above 0x20 arrives.
 * EndText resets that state between texts, while output_ keeps growing.
 */
#include "Writer.h"

#include <algorithm>
#include <array>

#include "Syllables.h"
#include "Utf8Decode.h"

namespace TolviaPinyin::Internal {
namespace {

using IMCode::Pieces::Piece;

// One piece per syllable number: the syllable's bytes followed by a space, so "zhong" becomes Text
// "zhong " with Length 6. A slot with empty text becomes "? " (Length 2) with question marks, or "
// " (Length 1) without.
template <class PieceType, Style style>
constexpr std::array<PieceType, Syllables::Count> MakePieces(bool question_marks) {
  std::array<PieceType, Syllables::Count> table{};
  for (unsigned s = 0; s < Syllables::Count; ++s) {
    const Syllables::Text& text = Syllables::TextsOf<style>[s];
    PieceType piece{};
    if (text.length == 0) {
      piece = question_marks ? PieceType{{'?', ' '}, 2} : PieceType{{' '}, 1};
    } else {
      // This runs only in constant evaluation, so reaching the throw fails the build instead of
      // truncating a syllable.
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
// Index 0 is the table without question marks and index 1 the table with them; NarrowPieces and
// WidePieces pick the index from the question_marks option.
constexpr NarrowTable TonelessPieces[2] = {MakePieces<Piece, Style::Toneless>(false), MakePieces<Piece, Style::Toneless>(true)};
constexpr NarrowTable InitialPieces[2] = {MakePieces<Piece, Style::Initials>(false), MakePieces<Piece, Style::Initials>(true)};
constexpr WideTable ToneMarkPieces[2] = {MakePieces<WidePiece, Style::ToneMarks>(false),
                                         MakePieces<WidePiece, Style::ToneMarks>(true)};
constexpr WideTable ToneNumberPieces[2] = {MakePieces<WidePiece, Style::ToneNumbers>(false),
                                           MakePieces<WidePiece, Style::ToneNumbers>(true)};
constexpr WideTable ZhuyinPieces[2] = {MakePieces<WidePiece, Style::Zhuyin>(false), MakePieces<WidePiece, Style::Zhuyin>(true)};

bool IsToneless(Style style) { return style == Style::Toneless || style == Style::Initials; }

}  // namespace

IMCode::PinyinOptions OptionBits(const Options& options) {
  // Initials is the only style that leaves out poFullSyllable, so its non-Chinese pieces follow
  // the same initials-only rule as its syllables.
  return (options.style != Style::Initials ? IMCode::poFullSyllable : 0) | (options.question_marks ? IMCode::poQuestionMark : 0) |
         (options.keep_symbols ? IMCode::poKeepSymbols : 0);
}

// A syllable number past the table gives an empty view, so a name writes nothing for it.
std::string_view CapitalizedText(Syllable syllable, Style style) {
  if (syllable >= Syllables::Count) return {};
  switch (style) {
    case Style::Toneless: return Syllables::CapitalizedTextsOf<Style::Toneless>[syllable].view();
    case Style::Initials: return Syllables::CapitalizedTextsOf<Style::Initials>[syllable].view();
    case Style::ToneMarks: return Syllables::CapitalizedTextsOf<Style::ToneMarks>[syllable].view();
    case Style::ToneNumbers: return Syllables::CapitalizedTextsOf<Style::ToneNumbers>[syllable].view();
    case Style::Zhuyin: return Syllables::TextsOf<Style::Zhuyin>[syllable].view();
  }
  return {};
}

// For each of the five styles in WidePieces' switch, exactly one of NarrowPieces and WidePieces
// returns a table and the other returns null. Take and TakeRun branch on which pointer is set.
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

// utf8_ is set for UTF-8 text and for every toned style. utf8_pairs_need_care_ is set only when
// GBK text is written in a toned style, and it makes TakeAll send GBK pairs through PutOther.
TextWriter::TextWriter(const Options& options)
    : narrow_(NarrowPieces(options.style, options.question_marks)),
      wide_(WidePieces(options.style, options.question_marks)),
      pieces_(IMCode::Pieces::PiecesFor(OptionBits(options))),
      style_(options.style),
      question_marks_(options.question_marks),
      space_letters_(options.reading == Reading::InContext),
      names_(options.names),
      every_reading_(options.every_reading),
      utf8_(options.encoding == Encoding::Utf8 || !IsToneless(options.style)),
      utf8_pairs_need_care_(options.encoding == Encoding::Gbk && !IsToneless(options.style)),
      max_length_(options.max_length) {}

// Picks the piece by the token's GBK code: no code, a single byte below 0x100, or a lead-and-trail
// pair. When the piece is dropped, the returned pointer equals out, and callers test for that.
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
    // ASCII, a dropped piece, and non-UTF-8 output all use the piece as stored. A kept high byte
    // would not be valid UTF-8, so the character is encoded again instead.
    if (token.gbk < 0x80 || piece.Length == 0 || !utf8_) return Put(out, piece);
    // A kept symbol comes back as the character it was; a byte of GBK that is none, as "?".
    if (token.character == NoCharacter) return Put(out, pieces_.singles[static_cast<unsigned char>('?')]);
    return out + Utf8Decode::Encode(token.character, out);
  }
  const Piece& piece = pieces_.pairs.Of(token.gbk >> 8, token.gbk & 0xFF);
  // The full-width row keeps a pair like A340 as the byte 0xC0: no character of UTF-8. Written
  // as UTF-8, that byte is what it is alone in GBK: none, "?".
  if (utf8_ && piece.Length == 2 && static_cast<unsigned char>(piece.Text[0]) >= 0x80) {
    out[0] = '?';
    out[1] = ' ';
    return out + 2;
  }
  return Put(out, piece);
}

// Letters are passed to Emit right after a Flush so their order against the pieces already written
// is kept. after_letters_ and in_name_word_ carry over between calls, so a name or a letter run
// can span two batches.
void TextWriter::TakeOneByOne(const Token* tokens, std::size_t count, const unsigned char* bytes, std::uint64_t bytes_base) {
  // Every reading of a character takes at most a few hundred bytes.
  constexpr std::size_t Room = 2048;
  char* out = scratch_ + used_;
  for (std::size_t k = 0; k < count; ++k) {
    const Token& token = tokens[k];
    // Room is checked before each token, so PutEveryReading's slash-joined readings always fit
    // without a check inside it.
    if (out + Room > scratch_ + ScratchBytes) {
      used_ = static_cast<std::size_t>(out - scratch_);
      Flush();
      out = scratch_;
    }
    if (token.kind == TokenKind::Hanzi) {
      // Without question marks, a character with no reading writes a single space, so no extra
      // space is needed in front of it.
      if (after_letters_ && (token.syllable != NoSyllable || question_marks_)) *out++ = ' ';
      after_letters_ = false;
      out = every_reading_ ? PutEveryReading(token, out) : PutNameSyllable(token, out);
      continue;
    }
    // Name syllables carry no trailing space, so the token that ends a name word supplies the
    // separating space.
    if (in_name_word_) *out++ = ' ';
    in_name_word_ = false;
    if (token.kind == TokenKind::Letters) {
      used_ = static_cast<std::size_t>(out - scratch_);
      Flush();
      // token.offset is an absolute position and bytes starts at bytes_base, so the difference
      // indexes into this buffer.
      Emit(std::string_view(reinterpret_cast<const char*>(bytes + (token.offset - bytes_base)), token.length));
      out = scratch_;
      after_letters_ = true;
    } else {
      char* const before = out;
      out = PutOther(token, out);
      // A dropped symbol leaves after_letters_ unchanged: in "ab", dropped symbol, syllable, the
      // syllable still gets its space.
      if (out != before) after_letters_ = false;
    }
  }
  used_ = static_cast<std::size_t>(out - scratch_);
}

// A syllable of a name: each word of the name (the surname, the given name) written as one word
// with a capital, Ouyang Xiu; zhuyin has no capitals and keeps its syllables apart.
char* TextWriter::PutNameSyllable(const Token& token, char* out) {
  // A syllable that continues a name word is appended in lower case with no space, and the word's
  // first syllable is capitalized: ou and yang give "Ouyang". A new word, and every zhuyin
  // syllable, starts after a space.
  const bool joined = in_name_word_ && !token.word_start && style_ != Style::Zhuyin;
  if (in_name_word_ && !joined) *out++ = ' ';
  if (token.syllable == NoSyllable) {
    in_name_word_ = false;
    return wide_ ? Put(out, wide_[NoSyllable]) : Put(out, narrow_[NoSyllable]);
  }
  const std::string_view text = joined ? SyllableText(token.syllable, style_) : CapitalizedText(token.syllable, style_);
  std::memcpy(out, text.data(), text.size());
  in_name_word_ = true;
  return out + text.size();
}

// Each reading of the character once as the style writes it, most common first, joined by "/".
char* TextWriter::PutEveryReading(const Token& token, char* out) const {
  // With no readings, the character writes the same piece as one without a syllable.
  const std::vector<Syllable> readings = Readings(token.character);
  if (readings.empty()) return wide_ ? Put(out, wide_[NoSyllable]) : Put(out, narrow_[NoSyllable]);
  char* const start = out;
  for (const Syllable syllable : readings) {
    const std::string_view text = SyllableText(syllable, style_);
    // A text that an earlier reading already gave (xing2 and xing4 are both xing) is given once.
    bool seen = false;
    // Scans the slash-separated texts written since start. With xing2 then xing4 in Toneless, the
    // second "xing" is found and skipped, giving "xing ".
    for (const char* at = start; at < out && !seen;) {
      const char* end = std::find(at, static_cast<const char*>(out), '/');
      seen = std::string_view(at, static_cast<std::size_t>(end - at)) == text;
      at = end + 1;
    }
    if (seen) continue;
    if (out != start) *out++ = '/';
    std::memcpy(out, text.data(), text.size());
    out += text.size();
  }
  *out++ = ' ';
  return out;
}

void TextWriter::Emit(std::string_view untrimmed) {
  // emitted_ never exceeds max_length_, so the subtraction cannot wrap. With max 10, emitted 8 and
  // "abcd", cut is 2, "ab" is kept, and emitted_ becomes 10, so Full() turns true.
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
  // Until a byte above 0x20 has been seen, leading space is dropped, and an all-space piece
  // vanishes entirely.
  if (!started_) {
    const auto first = std::find_if_not(untrimmed.begin(), untrimmed.end(), is_space);
    untrimmed.remove_prefix(static_cast<std::size_t>(first - untrimmed.begin()));
    if (untrimmed.empty()) return;
    started_ = true;
  }
  const auto last = std::find_if_not(untrimmed.rbegin(), untrimmed.rend(), is_space);
  // An all-space piece joins held_ and is written only if a later piece has a byte above 0x20.
  if (last == untrimmed.rend()) {
    held_.append(untrimmed);
    return;
  }
  // body runs up to and including the last byte above 0x20. For "ab  ", body is 2: held_ and "ab"
  // go to output_, and "  " becomes the new held_.
  const std::size_t body = static_cast<std::size_t>(untrimmed.rend() - last);
  output_.append(held_);
  held_.clear();
  output_.append(untrimmed.substr(0, body));
  held_.assign(untrimmed.substr(body));
}

// Flushing first and then clearing held_ trims the text's trailing space. Resetting emitted_ gives
// the next text its full max_length_.
void TextWriter::EndText() {
  Flush();
  held_.clear();
  emitted_ = 0;
  started_ = false;
  after_letters_ = false;
  in_name_word_ = false;
}

}  // namespace TolviaPinyin::Internal
