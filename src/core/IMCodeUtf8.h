// Pinyin of UTF-8 text, and of texts too long to hold, on top of HanziToPinyin.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "IMCode.h"
#include "TolviaPinyinExport.h"

namespace IMCode {

// What HanziToPinyin gives for the same text converted to GBK by GbkText::FromUtf8 (a
// character GBK cannot hold and a byte that starts no valid sequence are each one "?"), with
// every kept byte beyond ASCII turned back into UTF-8 (one that is no GBK character on its own
// becomes "?"). MaxLength counts the bytes of the GBK result, before that turn. Never throws.
TOLVIA_PINYIN_API std::string HanziToPinyinUtf8(std::string_view Utf8, PinyinOptions Options, int MaxLength);

enum class TextEncoding { Gbk, Utf8 };

// Converts one text handed over in pieces of any size, splits inside characters included, in
// memory that does not grow with the text: once the text has been fed and Finish called, the
// bytes taken from Output() add up to HanziToPinyin (Gbk) or HanziToPinyinUtf8 (Utf8) of the
// whole text, with a MaxLength as wide as size_t. Kept bytes come out in the text's encoding.
class TOLVIA_PINYIN_API PinyinStream {
 public:
  PinyinStream(TextEncoding encoding, PinyinOptions options, std::size_t max_length);

  void Feed(std::string_view piece);
  // The text has ended; the stream then starts on a new one.
  void Finish();

  // Result bytes that are final; the caller takes them (and may clear the string) at will.
  std::string& Output() { return output_; }
  // The result has all its bytes: the rest of the text would change nothing.
  bool Full() const { return emitted_ >= max_length_; }

 private:
  void Convert(std::string_view gbk, bool at_end);
  void Emit(std::string_view untrimmed);
  void Commit(std::string_view bytes);

  TextEncoding encoding_;
  PinyinOptions options_;
  std::size_t max_length_;
  std::string utf8_tail_;   // a UTF-8 sequence that the next piece may complete
  std::string lead_byte_;   // a GBK lead byte that the next piece may complete
  std::string work_;        // a GBK piece between the two sentinels
  std::string direct_;      // a UTF-8 piece's result, when it did not need GBK
  std::size_t emitted_ = 0; // bytes of the whole result before trimming
  bool started_ = false;    // a byte above 0x20 has been output: the front is trimmed
  std::string held_;        // bytes <= 0x20 that end the result so far: trimmed if nothing follows
  std::string output_;
};

}  // namespace IMCode
