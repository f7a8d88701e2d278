// The writing step: tokens in, text out. A style writes each Chinese character's syllable; a
// character that is not Chinese gives what HanziToPinyin gives its GBK form (letters and digits
// as they stand, full-width forms as ASCII, numbered symbols as their numbers, Greek letters as
// Latin ones, other symbols kept or dropped); then the result is cut to its length and trimmed.
// Not installed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "GbkCodeTable.h"
#include "IMCodePieces.h"
#include "Pinyin.h"
#include "Reader.h"

namespace TolviaPinyin::Internal {

// The exact conversion's option bits for the switches of options (whole syllables unless
// Initials), as HanziToPinyin takes them.
IMCode::PinyinOptions OptionBits(const Options& options);

// A syllable of a style with tones, with its space: at most 12 bytes, stored as 16.
struct WidePiece {
  char Text[15];
  unsigned char Length;
};

// The pieces of every syllable number in a style with its space, slot 0 the piece of a
// character without a reading: the toneless styles as narrow pieces, the others as wide ones.
const IMCode::Pieces::Piece* NarrowPieces(Style style, bool question_marks);
// A syllable as a style writes it with its first letter a capital, as names are written.
std::string_view CapitalizedText(Syllable syllable, Style style);
const WidePiece* WidePieces(Style style, bool question_marks);

class TextWriter {
 public:
  explicit TextWriter(const Options& options);

  void Take(const Token* tokens, std::size_t count, const unsigned char* bytes, std::uint64_t bytes_base) {
    if (names_ || every_reading_) {
      TakeOneByOne(tokens, count, bytes, bytes_base);
    } else if (wide_) {
      if (space_letters_) {
        TakeAll<true>(wide_, tokens, count, bytes, bytes_base);
      } else {
        TakeAll<false>(wide_, tokens, count, bytes, bytes_base);
      }
    } else if (space_letters_) {
      TakeAll<true>(narrow_, tokens, count, bytes, bytes_base);
    } else {
      TakeAll<false>(narrow_, tokens, count, bytes, bytes_base);
    }
  }

  // A run of Chinese characters: their syllables' pieces, one after the other.
  void TakeRun(const RunRead& run) {
    if (names_ || every_reading_) {
      run.ForEachToken([this](const Token& token) { TakeOneByOne(&token, 1, nullptr, 0); });
    } else if (wide_) {
      TakeSyllables(wide_, run);
    } else {
      TakeSyllables(narrow_, run);
    }
  }

  bool Full() const { return emitted_ >= max_length_; }

  // Passes what has been written through the cut and the trim into Output().
  void Flush() {
    Emit(std::string_view(scratch_, used_));
    used_ = 0;
  }

  // Bytes written elsewhere, as the pieces of tokens would be.
  void Write(std::string_view untrimmed) {
    Flush();
    Emit(untrimmed);
  }

  // The text has ended: what is held for trimming is dropped, and a new text begins.
  void EndText();

  std::string& Output() { return output_; }

 private:
  static constexpr std::size_t ScratchBytes = 16 * 1024;
  static constexpr std::size_t MaxPiece = sizeof(WidePiece) + 8;

  // SpaceLetters: read in context, a syllable written right after a letter or digit is set
  // apart from it by a space (a syllable's own space already follows it).
  template <bool SpaceLetters, class Piece>
  void TakeAll(const Piece* syllables, const Token* tokens, std::size_t count, const unsigned char* bytes,
               std::uint64_t bytes_base) {
    // Room for every token but runs of letters, checked once: each takes at most MaxPiece.
    if (used_ + count * MaxPiece > ScratchBytes) Flush();
    char* out = scratch_ + used_;
    bool after_letters = after_letters_;
    for (std::size_t k = 0; k < count; ++k) {
      const Token& token = tokens[k];
      if (token.kind == TokenKind::Symbol && token.gbk < 0x80) {
        // An ASCII symbol, kept as it is or dropped.
        const IMCode::Pieces::Piece& piece = pieces_.singles[token.gbk];
        std::memcpy(out, &piece, sizeof piece);
        out += piece.Length;
        if (piece.Length == 0) continue;  // dropped: what was written before still ends the text
      } else if (token.kind == TokenKind::Letters) {
        const char* letters = reinterpret_cast<const char*>(bytes + (token.offset - bytes_base));
        if (static_cast<std::size_t>(out - scratch_) + token.length + (count - k) * MaxPiece > ScratchBytes) {
          used_ = static_cast<std::size_t>(out - scratch_);
          Flush();
          out = scratch_;
        }
        if (token.length + (count - k) * MaxPiece <= ScratchBytes) {
          std::memcpy(out, letters, token.length);
          out += token.length;
        } else {
          Emit(std::string_view(letters, token.length));
        }
      } else if (token.kind == TokenKind::Hanzi) {
        if (SpaceLetters && after_letters && (token.syllable != NoSyllable || question_marks_)) *out++ = ' ';
        out = Put(out, syllables[token.syllable]);
      } else if (token.gbk >= 0x100 && token.gbk != NoGbkCode && !utf8_pairs_need_care_) {
        // A pair of GBK: its piece always ends with a space.
        out = Put(out, pieces_.pairs.Of(token.gbk >> 8, token.gbk & 0xFF));
      } else {
        char* const before = out;
        out = PutOther(token, out);
        if (out == before) continue;
      }
      after_letters = token.kind == TokenKind::Letters;
    }
    after_letters_ = after_letters;
    used_ = static_cast<std::size_t>(out - scratch_);
  }

  template <class Piece>
  void TakeSyllables(const Piece* syllables, const RunRead& run) {
    // A run is at most a window of characters: room for all of it is made once.
    if (used_ + (run.count + 1) * MaxPiece > ScratchBytes) Flush();
    char* out = scratch_ + used_;
    if (space_letters_ && after_letters_ && run.count != 0) *out++ = ' ';  // a syllable always has a text
    after_letters_ = false;
    for (std::size_t k = 0; k < run.count; ++k) out = Put(out, syllables[run.syllables[k]]);
    used_ = static_cast<std::size_t>(out - scratch_);
  }

  template <class Piece>
  static char* Put(char* out, const Piece& piece) {
    std::memcpy(out, &piece, sizeof piece);
    return out + piece.Length;
  }

  char* PutOther(const Token& token, char* out) const;
  void Emit(std::string_view untrimmed);

  // Names and every reading, where a syllable's text depends on more than its number.
  void TakeOneByOne(const Token* tokens, std::size_t count, const unsigned char* bytes, std::uint64_t bytes_base);
  char* PutNameSyllable(const Token& token, char* out);
  char* PutEveryReading(const Token& token, char* out) const;

  const IMCode::Pieces::Piece* narrow_ = nullptr;
  const WidePiece* wide_ = nullptr;
  IMCode::Pieces::PieceSet pieces_;
  Style style_;
  bool question_marks_;
  bool space_letters_;
  bool names_;
  bool every_reading_;
  bool in_name_word_ = false;  // names: a word of the name is being written, without spaces
  bool utf8_;                // the result is UTF-8: a cut never splits a character
  bool utf8_pairs_need_care_;  // GBK written as UTF-8: a kept pair of the full-width row may be a high byte
  bool after_letters_ = false;
  std::size_t max_length_;
  std::size_t used_ = 0;
  std::size_t emitted_ = 0;  // bytes of the whole result before trimming
  bool started_ = false;     // a byte above 0x20 has been written: the front is trimmed
  std::string held_;         // bytes <= 0x20 that end the result so far: trimmed if nothing follows
  std::string output_;
  char scratch_[ScratchBytes];
};

// A sink that keeps the tokens, for Read and TokenReader.
class TokenCollector {
 public:
  explicit TokenCollector(std::vector<Token>* tokens = nullptr) : tokens_(tokens) {}
  void SetTokens(std::vector<Token>* tokens) { tokens_ = tokens; }

  void Take(const Token* tokens, std::size_t count, const unsigned char*, std::uint64_t) {
    for (std::size_t k = 0; k < count; ++k) Keep(tokens[k]);
  }

  void TakeRun(const RunRead& run) {
    run.ForEachToken([this](const Token& token) { Keep(token); });
  }
  bool Full() const { return false; }

 private:
  void Keep(Token token) {
    // The reader leaves a character it reads in context without its GBK code: the writers do
    // not need it.
    if (token.gbk == NoGbkCode && token.character != NoCharacter) {
      const std::uint16_t form = GbkCodeTable::GbkForm(token.character);
      if (form != GbkCodeTable::None) token.gbk = form;
    }
    tokens_->push_back(token);
  }

  std::vector<Token>* tokens_;
};

}  // namespace TolviaPinyin::Internal
