// Tolvia 汉字转拼音: Chinese text to Hanyu Pinyin. One reading, many writings: a reader chooses
// each character's syllable, and a style writes the syllables.
//
//   #include <tolvia-pinyin/Pinyin.h>
//   TolviaPinyin::Convert("汉字转拼音");                                   // "han zi zhuan pin yin"
//   TolviaPinyin::Convert("汉字", {.style = TolviaPinyin::Style::Initials});  // "h z"
//   for (const TolviaPinyin::Token& t : TolviaPinyin::Read("银行行长"))
//     ...  // t.offset, t.length, t.kind, t.word_start, t.syllable
//
// Nothing here throws or allocates beyond the results it returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TolviaPinyinExport.h"
#include "TolviaPinyinVersion.h"

namespace TolviaPinyin {

// The version of the library that runs, "MAJOR.MINOR.PATCH"; TOLVIA_PINYIN_VERSION is the one
// the program was compiled against.
TOLVIA_PINYIN_API const char* Version();

// How syllables are written. The toneless styles are ASCII; the others need the reading in
// context, since the fixed table has no tones.
enum class Style : std::uint8_t {
  Toneless,     // han zi: lower-case ASCII, u-umlaut as v (lv, nv)
  Initials,     // h z: the first letter of each syllable
  ToneMarks,    // hàn zì, lǜ: Unicode NFC; the neutral tone unmarked (le)
  ToneNumbers,  // han4 zi4, lv4: ASCII, u-umlaut as v, the neutral tone 5 (le5)
  Zhuyin,       // ㄏㄢˋ ㄗˋ: the first tone unmarked, the neutral tone ˙ in front (˙ㄌㄜ)
};

// How each character's syllable is chosen.
enum class Reading : std::uint8_t {
  InContext,   // the words of the dictionary decide (银行 yin hang, 行走 xing zou)
  FixedTable,  // each GBK character its one reading of the fixed table, as HanziToPinyin reads it
};

enum class Encoding : std::uint8_t { Utf8, Gbk };

inline constexpr std::size_t NoLimit = static_cast<std::size_t>(-1);

// Settings of a conversion. Each field is named, so that a call reads
//   Convert(text, {.reading = Reading::FixedTable, .question_marks = true})
// The layout is part of the library's ABI: later settings take the place of the reserved words,
// whose zeros mean "as before".
struct Options {
  Style style = Style::Toneless;
  Reading reading = Reading::InContext;
  Encoding encoding = Encoding::Utf8;     // of the text; kept symbols come back in it
  bool question_marks = false;            // "?" for a character without a reading; else nothing
  bool keep_symbols = false;              // keep punctuation, spaces and other symbols (full-width
                                          // ones as ASCII); else only letters and digits pass
  bool sandhi = false;                    // the tone changes of reading aloud: 一个 yí gè, 不对 bú duì,
                                          // 你好 ní hǎo; else each character keeps its own tone
  bool every_reading = false;             // each character's every reading, most common first,
                                          // joined by "/" (行 xing/hang/heng), for search keys
  bool names = false;                     // the text is a person's name: the surname read as one
                                          // (单 Shan, 尉迟 Yuchi), written Surname Givenname
  std::size_t max_length = NoLimit;       // of the result, in bytes; a cut never splits a character
  std::uint32_t reserved_words[4] = {};   // zero
};

enum class Status : std::uint8_t {
  Ok,
  UnknownStyle,     // a Style, Reading or Encoding value that this version does not know
  UnknownReading,
  UnknownEncoding,
  ReservedNotZero,  // a reserved field is set: the caller was built for a later version
  NoTonesInFixedTable,  // a style with tones and Reading::FixedTable
  FixedTableHasOneReading,  // every_reading or names with Reading::FixedTable
  NamesWithEveryReading,    // names and every_reading together
};

// Whether the options are ones this version knows. Convert, Read, Stream and TokenReader give an
// empty result for options that are not.
TOLVIA_PINYIN_API Status Check(const Options& options);
// A sentence that says what is wrong, for an error message ("" for Ok).
TOLVIA_PINYIN_API const char* Describe(Status status);

// Converts a whole text: each Chinese character gives its syllable in the chosen style and one
// space; ASCII letters and digits pass through as they stand; symbols are kept or dropped; the
// result is cut to max_length bytes, then bytes <= 0x20 are trimmed from both ends. Read in
// context, a run of letters or digits next to a syllable is set apart from it by a space
// (iPhone da, 2024 nian). With Reading::FixedTable and GBK text this is exactly HanziToPinyin
// (IMCode.h). A style with tones writes UTF-8 (GBK text: its kept symbols are turned into UTF-8
// too). Never throws.
TOLVIA_PINYIN_API std::string Convert(std::string_view text, const Options& options = {});

// ---------------------------------------------------------------------------------------------
// The reading itself, for callers that write it their own way.

// A syllable of the library's list, with its tone; NoSyllable: a character without a reading.
using Syllable = std::uint16_t;
inline constexpr Syllable NoSyllable = 0;

// Syllables are numbered from 1 up to, not including, SyllableCount(): a caller may keep a table
// of their texts by number.
TOLVIA_PINYIN_API Syllable SyllableCount();

// The syllable as a style writes it, without the space: "zhong", "z", "zhōng", "zhong1", "ㄓㄨㄥ";
// "" for NoSyllable.
TOLVIA_PINYIN_API std::string_view SyllableText(Syllable syllable, Style style = Style::Toneless);
// Its tone: 1 to 4, 5 for the neutral tone, 0 where it is not known (the fixed table has none).
TOLVIA_PINYIN_API unsigned SyllableTone(Syllable syllable);

enum class TokenKind : std::uint8_t {
  Hanzi,    // a Chinese character; syllable is its reading (NoSyllable: none is known)
  Letters,  // a run of ASCII letters and digits, which passes through as it stands
  Symbol,   // any other character: punctuation, a space, a control, a full-width form, another script
  NotText,  // a byte that starts no character of the encoding
};

inline constexpr char32_t NoCharacter = 0xFFFFFFFF;
inline constexpr std::uint16_t NoGbkCode = 0xFFFF;

// One character of the text, or one run of letters and digits.
struct Token {
  std::uint64_t offset = 0;      // of its first byte, from the start of the text
  std::uint32_t length = 0;      // in bytes
  TokenKind kind = TokenKind::Symbol;
  bool word_start = false;       // Hanzi: the first character of a word of the reading
  Syllable syllable = NoSyllable;
  char32_t character = NoCharacter;  // Hanzi and Symbol: the code point (NoCharacter: a GBK
                                     // code that Unicode lacks); Letters and NotText: NoCharacter
  std::uint16_t gbk = NoGbkCode;     // Hanzi and Symbol: the GBK code, a byte or lead << 8 | trail;
                                     // NoGbkCode when GBK cannot hold the character
};

// Every reading of a Chinese character, most common first (行: xíng, háng, héng, ...); empty for
// a character the library has no reading for.
TOLVIA_PINYIN_API std::vector<Syllable> Readings(char32_t character);

// The tokens of a whole text, in order; they cover every byte of it once. Of the options, the
// reading, the encoding and sandhi matter here.
TOLVIA_PINYIN_API std::vector<Token> Read(std::string_view text, const Options& options = {});

// Reads a text handed over in pieces of any size, split inside characters included, in memory
// that does not grow with the text; the tokens of all pieces are those Read gives for the whole.
// A run of letters that spans pieces comes as one token per piece; a run of Chinese characters
// is read only once it has ended (or once it is too long to wait for), since a later character
// may change the words.
class TOLVIA_PINYIN_API TokenReader {
 public:
  explicit TokenReader(const Options& options = {});
  ~TokenReader();
  TokenReader(TokenReader&&) noexcept;
  TokenReader& operator=(TokenReader&&) noexcept;

  // Appends to tokens those that are final.
  void Feed(std::string_view piece, std::vector<Token>& tokens);
  // The text has ended: appends the rest. The reader then starts on a new text at offset 0.
  void Finish(std::vector<Token>& tokens);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// ---------------------------------------------------------------------------------------------
// Converting a text that arrives in pieces.

// Once the text has been fed and Finish called, the bytes taken from Output() add up to
// Convert of the whole text. Memory does not grow with the text.
class TOLVIA_PINYIN_API Stream {
 public:
  explicit Stream(const Options& options = {});
  ~Stream();
  Stream(Stream&&) noexcept;
  Stream& operator=(Stream&&) noexcept;

  void Feed(std::string_view piece);
  // The text has ended; the stream then starts on a new one.
  void Finish();

  // Result bytes that are final; the caller takes them (and may clear the string) at will.
  std::string& Output();
  // The result has all its bytes: the rest of the text would change nothing.
  bool Full() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace TolviaPinyin
