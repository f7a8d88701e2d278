// Pinyin of UTF-8 text, of texts too long to hold, and in context, on top of HanziToPinyin.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "IMCode.h"
#include "TolviaPinyinExport.h"

namespace IMCode {

namespace Context {
// The longest stretch of a run of Chinese characters read at once; a longer run is read a
// window at a time, and the same way however the text arrives.
inline constexpr std::size_t RunWindow = 256;
}  // namespace Context

// What HanziToPinyin gives for the same text in GBK, where each character keeps its own piece:
// a character that GBK cannot hold counts as one without a reading ("?" with poQuestionMark,
// else nothing, then its space), a byte that starts no valid sequence as the single byte "?".
// Every kept byte beyond ASCII comes back as the character it stood for. MaxLength counts the
// bytes of the GBK result, before that turn. Never throws.
TOLVIA_PINYIN_API std::string HanziToPinyinUtf8(std::string_view Utf8, PinyinOptions Options, int MaxLength);

// The same, but each run of Chinese characters is read in context: split into the words of the
// dictionary along the most probable route, each word read as the dictionary reads it. A
// character read on its own takes its most common reading, and any Chinese character with a
// reading counts, in GBK or not (䶮 yan, 𠮷 ji, 〇 ling). Only the choice of syllable differs
// from HanziToPinyinUtf8. Never throws.
TOLVIA_PINYIN_API std::string HanziToPinyinInContext(std::string_view Utf8, PinyinOptions Options, int MaxLength);
// The same for GBK text: what HanziToPinyin gives, with the syllables read in context.
TOLVIA_PINYIN_API std::string HanziToPinyinInContextGbk(std::string_view Gbk, PinyinOptions Options, int MaxLength);

enum class TextEncoding { Gbk, Utf8 };
enum class Reading { PerCharacter, InContext };

// Converts one text handed over in pieces of any size, splits inside characters included, in
// memory that does not grow with the text: once the text has been fed and Finish called, the
// bytes taken from Output() add up to the one-call conversion of the whole text (HanziToPinyin,
// HanziToPinyinUtf8, HanziToPinyinInContext or HanziToPinyinInContextGbk), with a MaxLength
// as wide as size_t. Kept bytes come out in the text's encoding.
class TOLVIA_PINYIN_API PinyinStream {
 public:
  PinyinStream(TextEncoding encoding, PinyinOptions options, std::size_t max_length,
               Reading reading = Reading::PerCharacter);

  void Feed(std::string_view piece);
  // The text has ended; the stream then starts on a new one.
  void Finish();

  // Result bytes that are final; the caller takes them (and may clear the string) at will.
  std::string& Output() { return output_; }
  // The result has all its bytes: the rest of the text would change nothing.
  bool Full() const { return emitted_ >= max_length_; }

 private:
  void FeedUtf8(std::string_view complete);
  void FeedGbkInContext(std::string_view gbk);
  void AddChinese(std::uint16_t char_number);
  void ReadRun(bool run_ends);
  std::size_t ReadRunAt(bool run_ends, std::size_t end);
  void ConvertOthers(std::string_view gbk, bool at_end);
  void Convert(std::string_view gbk, bool at_end);
  void Emit(std::string_view untrimmed);
  void Commit(std::string_view bytes);

  TextEncoding encoding_;
  PinyinOptions options_;
  std::size_t max_length_;
  bool in_context_;
  std::string utf8_tail_;   // a UTF-8 sequence that the next piece may complete
  std::string lead_byte_;   // a GBK lead byte that the next piece may complete (per character)
  std::string carried_lead_;  // the same, in context
  std::string work_;        // a GBK piece between the two sentinels
  std::string untrimmed_;   // the result of the piece in hand, before the cut and the trim
  std::array<std::uint16_t, Context::RunWindow> run_{};  // Chinese characters not yet read
  std::size_t run_length_ = 0;
  std::size_t emitted_ = 0; // bytes of the whole result before trimming
  bool started_ = false;    // a byte above 0x20 has been output: the front is trimmed
  std::string held_;        // bytes <= 0x20 that end the result so far: trimmed if nothing follows
  std::string output_;
};

}  // namespace IMCode
