// The reading step: text in, tokens out. Splits the text into characters (UTF-8 or GBK, pieces
// split anywhere), runs of letters and digits, and runs of Chinese characters, and gives each
// Chinese character its syllable, per character from the fixed table or in context from the
// dictionary. Writers of text (Writer.h) and of tokens take what it reads through a sink:
//
//   sink.Take(tokens, count, bytes, base)   tokens in order; a run of letters lies in bytes, from
//                                          its offset less base
//   sink.TakeRun(run)                       a run of Chinese characters as read (RunRead), in its
//                                          place among the tokens
//   sink.Full()                             true when no more tokens are wanted
//
// The sink is a template parameter, so that a writer's work on each token is compiled into the
// reading loop. Not installed.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "ContextDictionary.h"
#include "GbkCodeTable.h"
#include "GbkPairing.h"
#include "IMCodePieces.h"
#include "IMCodeTables.h"
#include "PieceJoiner.h"
#include "Pinyin.h"
#include "PinyinInContext.h"
#include "SyllableList.h"
#include "Utf8Decode.h"

namespace TolviaPinyin::Internal {

constexpr bool IsAsciiAlnum(unsigned c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Ideographs of the unified and compatibility blocks, and 〇, the ideographic zero: the
// characters that count as Chinese whether or not a reading is known.
constexpr bool IsIdeograph(char32_t cp) {
  return cp == 0x3007 || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x20000 && cp < 0x32400);
}

// The fixed table's syllable of a GBK pair, as HanziToPinyin reads it: the rows of numbered
// symbols, full-width forms and Greek letters, and pairs with a 0xFF byte, have none.
inline Syllable FixedTableSyllable(unsigned lead, unsigned trail) {
  if (IMCode::Pieces::RuleOfLead[lead] != IMCode::Pieces::Rules::ByIndex || trail == 0xFF) return NoSyllable;
  return SyllableList::FixedTableSyllable[IMCode::GbkSyllableIndex[IMCode::GbkIndexCell(
      static_cast<unsigned char>(lead), static_cast<unsigned char>(trail))]];
}

// The code point of GBK's single byte 0x80, as the system's converter reads it (the euro sign).
inline char32_t CodePointOfSingle(unsigned byte) {
  if (byte < 0x80) return byte;
  return byte == 0x80 && GbkCodeTable::GbkForm(0x20AC) == 0x80 ? 0x20AC : NoCharacter;
}

// A run of Chinese characters as read: each one's syllable, whether a word starts at it and its
// code point; the run lies in the text from offset on, each character two bytes of GBK or three
// or four of UTF-8. Its tokens, where a sink wants them, are Tokens(k).
struct RunRead {
  const std::uint16_t* syllables;
  const bool* word_starts;
  const char32_t* characters;
  std::size_t count;
  std::uint64_t offset;
  bool gbk;

  // The bytes a Chinese character takes in the text.
  static std::uint32_t BytesOf(char32_t character, bool gbk) { return gbk ? 2 : character >= 0x10000 ? 4 : 3; }

  template <class OnToken>
  void ForEachToken(OnToken on_token) const {
    std::uint64_t at = offset;
    for (std::size_t k = 0; k < count; ++k) {
      const std::uint32_t length = BytesOf(characters[k], gbk);
      on_token(Token{at, length, TokenKind::Hanzi, word_starts[k], syllables[k], characters[k], NoGbkCode});
      at += length;
    }
  }
};

template <class Sink>
class Reader {
 public:
  Reader(const Options& options, Sink& sink)
      : sink_(sink),
        gbk_(options.encoding == Encoding::Gbk),
        in_context_(options.reading == Reading::InContext),
        sandhi_(options.sandhi),
        names_(options.names),
        joiner_(gbk_) {}

  void Feed(std::string_view piece) {
    if (sink_.Full()) return;
    joiner_.Feed(piece, [this](const unsigned char* s, std::size_t size, std::size_t until, std::uint64_t base) {
      return Read(s, size, until, base, false);
    });
  }

  // The text has ended: the bytes held back stand alone, the run of Chinese ends.
  void Finish() {
    joiner_.Finish([this](const unsigned char* s, std::size_t size, std::size_t until, std::uint64_t base) {
      return Read(s, size, until, base, true);
    });
    run_length_ = 0;
    name_read_ = false;
  }

 private:
  // The state of a reading loop, in locals that the compiler can keep in registers: the tokens
  // on their way to the sink, and the Chinese characters waiting to be read in context.
  struct Cursor {
    std::size_t count;
    std::size_t run_length;
  };
  struct Progress {
    std::size_t count;
    std::size_t run_length;
  };
  static constexpr std::size_t BatchSize = 256;

  // Reads the characters of s[0..size) that start before `until` (and, at the end of the text,
  // the run of Chinese that is left); returns where the last character ends.
  std::size_t Read(const unsigned char* s, std::size_t size, std::size_t until, std::uint64_t base, bool text_ends) {
    bytes_ = s;
    bytes_base_ = base;
    Cursor cursor{0, run_length_};
    std::size_t end = 0;
    if (gbk_) {
      end = in_context_ ? ReadLoop<true, true>(s, size, until, base, cursor) : ReadLoop<true, false>(s, size, until, base, cursor);
    } else {
      end = in_context_ ? ReadLoop<false, true>(s, size, until, base, cursor) : ReadLoop<false, false>(s, size, until, base, cursor);
    }
    if (text_ends && cursor.run_length != 0) Set(cursor, ReadRun(true, cursor.count, cursor.run_length));
    run_length_ = cursor.run_length;
    if (cursor.count != 0) Deliver(cursor.count);
    return end;
  }

  template <bool Gbk, bool InContext>
  std::size_t ReadLoop(const unsigned char* s, std::size_t size, std::size_t until, std::uint64_t base, Cursor& outer) {
    Cursor cursor = outer;
    std::size_t i = 0;
    while (i < until) i += ReadOne<Gbk, InContext>(s, size, i, base, cursor);
    outer = cursor;
    return i;
  }

  // Reads the character at s[i], or the run of letters and digits there; returns its length.
  template <bool Gbk, bool InContext>
  [[gnu::always_inline]] std::size_t ReadOne(const unsigned char* s, std::size_t size, std::size_t i, std::uint64_t base,
                                             Cursor& c) {
    const unsigned b = s[i];
    if (b < 0x80) {
      EndRun(c);
      if (IsAsciiAlnum(b)) {
        std::size_t j = i + 1;
        while (j < size && IsAsciiAlnum(s[j])) ++j;
        Push(c, Token{base + i, static_cast<std::uint32_t>(j - i), TokenKind::Letters, false, NoSyllable, NoCharacter, NoGbkCode});
        return j - i;
      }
      Push(c, Token{base + i, 1, TokenKind::Symbol, false, NoSyllable, b, static_cast<std::uint16_t>(b)});
      return 1;
    }
    if constexpr (Gbk) {
      const unsigned next = i + 1 < size ? s[i + 1] : 0;
      if (!GbkPairing::StartsPair(b, next)) {
        EndRun(c);
        const char32_t cp = CodePointOfSingle(b);
        Push(c, Token{base + i, 1, cp == NoCharacter ? TokenKind::NotText : TokenKind::Symbol, false, NoSyllable, cp,
                      static_cast<std::uint16_t>(b)});
        return 1;
      }
      const std::uint16_t code = GbkPairing::IsCodePagePair(b, next)
                                     ? GbkCodeTable::CodePointOfPair(static_cast<unsigned char>(b), static_cast<unsigned char>(next))
                                     : GbkCodeTable::None;
      const char32_t cp = code == GbkCodeTable::None ? NoCharacter : code;
      if constexpr (InContext) {
        if (cp != NoCharacter) {
          if (const std::uint16_t number = IMCode::Context::CharNumber(cp)) {
            AddToRun(c, number, cp, base + i);
            return 2;
          }
        }
      }
      EndRun(c);
      Push(c, Other<InContext>(base + i, 2, cp, static_cast<std::uint16_t>(b << 8 | next)));
      return 2;
    } else {
      const Utf8Decode::Decoded next = Utf8Decode::Next(s, size, i);
      const auto length = static_cast<std::uint32_t>(next.length);
      if (next.cp == Utf8Decode::Invalid) {
        EndRun(c);
        Push(c, Token{base + i, 1, TokenKind::NotText, false, NoSyllable, NoCharacter, NoGbkCode});
        return 1;
      }
      if constexpr (InContext) {
        if (next.cp >= 0x3000) {
          if (const std::uint16_t number = IMCode::Context::CharNumber(next.cp)) {
            AddToRun(c, number, next.cp, base + i);
            return length;
          }
        }
      }
      EndRun(c);
      const std::uint16_t form = GbkCodeTable::GbkForm(next.cp);
      Push(c, Other<InContext>(base + i, length, next.cp, form == GbkCodeTable::None ? NoGbkCode : form));
      return length;
    }
  }

  // A character that the dictionary does not read (in context), or any character but a letter
  // or digit (per character): Chinese or not, and its reading in the fixed table.
  template <bool InContext>
  [[gnu::always_inline]] static Token Other(std::uint64_t offset, std::uint32_t length, char32_t cp, std::uint16_t gbk) {
    Syllable syllable = NoSyllable;
    if (!InContext && gbk != NoGbkCode && gbk > 0xFF) syllable = FixedTableSyllable(gbk >> 8, gbk & 0xFF);
    if (syllable != NoSyllable || (cp != NoCharacter && IsIdeograph(cp)))
      return Token{offset, length, TokenKind::Hanzi, true, syllable, cp, gbk};
    return Token{offset, length, cp == NoCharacter ? TokenKind::NotText : TokenKind::Symbol, false, NoSyllable, cp, gbk};
  }

  [[gnu::always_inline]] void Push(Cursor& c, const Token& token) {
    batch_.tokens[c.count++] = token;
    if (c.count == BatchSize) {
      Deliver(BatchSize);
      c.count = 0;
    }
  }

  [[gnu::noinline]] void Deliver(std::size_t count) { sink_.Take(batch_.tokens, count, bytes_, bytes_base_); }

  [[gnu::always_inline]] void AddToRun(Cursor& c, std::uint16_t number, char32_t cp, std::uint64_t offset) {
    if (c.run_length == IMCode::Context::RunWindow) Set(c, ReadRun(false, c.count, c.run_length));
    if (c.run_length == 0) run_start_ = offset;
    run_chars_[c.run_length] = number;
    run_cps_[c.run_length] = cp;
    ++c.run_length;
  }

  [[gnu::always_inline]] void EndRun(Cursor& c) {
    if (c.run_length != 0) Set(c, ReadRun(true, c.count, c.run_length));
  }

  static void Set(Cursor& c, Progress p) {
    c.count = p.count;
    c.run_length = p.run_length;
  }

  // Reads the run so far and gives its tokens out; unless it has ended, keeps the characters
  // that are not yet final.
  [[gnu::noinline]] Progress ReadRun(bool run_ends, std::size_t count, std::size_t run_length) {
    std::array<std::uint16_t, IMCode::Context::RunWindow> syllables;
    std::array<bool, IMCode::Context::RunWindow> word_starts;
    const std::size_t done = names_ && !name_read_ ? ReadName(run_length, syllables.data(), word_starts.data())
                                                   : IMCode::Context::ReadRun(run_chars_.data(), run_length, run_ends, sandhi_,
                                                                              syllables.data(), word_starts.data());
    // The tokens before the run go first.
    if (count != 0) Deliver(count);
    sink_.TakeRun(RunRead{syllables.data(), word_starts.data(), run_cps_.data(), done, run_start_, gbk_});
    if (done < run_length) {  // the rest of the run starts after the characters read
      std::uint64_t length = 0;
      for (std::size_t k = 0; k < done; ++k) length += RunRead::BytesOf(run_cps_[k], gbk_);
      run_start_ += length;
    }
    std::copy(run_chars_.begin() + static_cast<std::ptrdiff_t>(done), run_chars_.begin() + static_cast<std::ptrdiff_t>(run_length),
              run_chars_.begin());
    std::copy(run_cps_.begin() + static_cast<std::ptrdiff_t>(done), run_cps_.begin() + static_cast<std::ptrdiff_t>(run_length),
              run_cps_.begin());
    return {0, run_length - done};
  }

  // The first run of Chinese of a text that is a person's name: its surname, read as a
  // surname, and the given name after it, read on its own and written as one word. A run that
  // starts with no known surname reads as it would elsewhere.
  std::size_t ReadName(std::size_t run_length, std::uint16_t* syllables, bool* word_starts) {
    name_read_ = true;
    const std::size_t surname = IMCode::Context::ReadSurname(run_chars_.data(), run_length, syllables);
    if (surname == 0) return IMCode::Context::ReadRun(run_chars_.data(), run_length, true, false, syllables, word_starts);
    for (std::size_t k = 0; k < surname; ++k) word_starts[k] = k == 0;
    if (surname < run_length) {
      IMCode::Context::ReadRun(run_chars_.data() + surname, run_length - surname, true, false, syllables + surname,
                               word_starts + surname);
      for (std::size_t k = surname; k < run_length; ++k) word_starts[k] = k == surname;
    }
    return run_length;
  }

  Sink& sink_;
  bool gbk_;
  bool in_context_;
  bool sandhi_;
  bool names_;
  bool name_read_ = false;  // the text's first run of Chinese, its name, has been read
  PieceJoiner joiner_;
  const unsigned char* bytes_ = nullptr;  // the bytes being read, which runs of letters lie in
  std::uint64_t bytes_base_ = 0;   // the offset of bytes_[0] in the text
  // Chinese characters waiting to be read in context: their numbers and code points; they lie
  // next to each other in the text, from run_start_ on.
  std::size_t run_length_ = 0;
  std::uint64_t run_start_ = 0;
  // Left uninitialised: each is written before it is read, and a reader made for one short text
  // should not pay for clearing them.
  std::array<std::uint16_t, IMCode::Context::RunWindow> run_chars_;
  std::array<char32_t, IMCode::Context::RunWindow> run_cps_;
  union Batch {
    Batch() {}
    Token tokens[BatchSize];
  } batch_;
};

}  // namespace TolviaPinyin::Internal
