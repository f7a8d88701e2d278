/*
 * Computes the expected results of GbkText one code point or one GBK unit at a time through iconv
 * with CP936. Each direction uses one static Iconv opened on first use and reset before each call.
 * DecodeAt reads strict UTF-8 for FromUtf8 and IsValidUtf8, and both FromUtf conversions map each
 * code point through GbkOf, so any refusal there becomes "?".
 */
#include "ReferenceGbk.h"

#include <iconv.h>

#include <cstdint>
#include <vector>

namespace ReferenceGbk {
namespace {

constexpr char32_t NoCharacter = 0xFFFFFFFF;

// One conversion descriptor for the whole run; every call starts from the initial state.
class Iconv {
 public:
  // A failed iconv_open leaves cd_ as (iconv_t)-1; Convert then refuses every input, so every
  // character becomes "?".
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // The whole of input converted, or false when any of it is refused.
  bool Convert(std::string_view input, std::string& output) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    // Null arguments reset the shift state, so nothing carries over from an earlier call.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // iconv takes a non-const input pointer, so the input is copied.
    std::string copy(input);
    // Inputs are one code point or one GBK pair; output that does not fit makes iconv fail and
    // Convert return false.
    char buffer[64];
    char* in = copy.data();
    std::size_t in_left = copy.size();
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    // in_left != 0 also refuses input that stops partway through a character.
    if (iconv(cd_, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1) || in_left != 0) return false;
    output.assign(buffer, static_cast<std::size_t>(out - buffer));
    return true;
  }

 private:
  iconv_t cd_;
};

// GBK bytes of one code point, or "?".
std::string GbkOf(char32_t cp) {
  static Iconv to_gbk("CP936", "UTF-32LE");
  if (cp == NoCharacter || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return "?";
  // UTF-32LE bytes, lowest first, to match the descriptor's source encoding.
  const char unit[4] = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8 & 0xFF),
                        static_cast<char>(cp >> 16 & 0xFF), static_cast<char>(cp >> 24)};
  std::string gbk;
  // An empty output counts as a refusal.
  if (!to_gbk.Convert(std::string_view(unit, 4), gbk) || gbk.empty()) return "?";
  return gbk;
}

// The code point that starts at text[i], and its length; NoCharacter and 1 when no valid
// sequence starts there.
char32_t DecodeAt(std::string_view text, std::size_t i, std::size_t& length) {
  const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned b = byte(i);
  length = 1;
  if (b < 0x80) return b;
  std::size_t n;
  char32_t cp;
  char32_t smallest;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2, cp = b & 0x1F, smallest = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3, cp = b & 0x0F, smallest = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4, cp = b & 0x07, smallest = 0x10000;
  } else {
    return NoCharacter;
  }
  // A sequence cut off by the end of the text.
  if (i + n > text.size()) return NoCharacter;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return NoCharacter;
    cp = cp << 6 | (byte(i + k) & 0x3F);
  }
  // Rejects overlong forms, values past U+10FFFF and surrogates.
  if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return NoCharacter;
  length = n;
  return cp;
}

}  // namespace

std::string FromUtf8(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length;
    out += GbkOf(DecodeAt(text, i, length));
    i += length;
  }
  return out;
}

std::string FromUtf16(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Example: D840 DC00 gives 0x10000 + (0x40 << 10) + 0 = 0x20000.
      out += GbkOf(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      out += GbkOf(unit);  // a lone surrogate gives "?" there
    }
  }
  return out;
}

std::string ToUtf8(std::string_view gbk) {
  static Iconv from_gbk("UTF-8", "CP936");
  std::string out;
  std::string utf8;
  for (std::size_t i = 0; i < gbk.size();) {
    const unsigned char b = static_cast<unsigned char>(gbk[i]);
    // At the end, 0 fails the pair test, so a last lead byte is tried alone.
    const unsigned char n = i + 1 < gbk.size() ? static_cast<unsigned char>(gbk[i + 1]) : 0;
    if (b >= 0x81 && b <= 0xFE && n >= 0x40 && n <= 0xFE && n != 0x7F) {  // a pair, mapped or not
      out += from_gbk.Convert(gbk.substr(i, 2), utf8) && !utf8.empty() ? utf8 : "?";
      i += 2;
    } else if (from_gbk.Convert(gbk.substr(i, 1), utf8) && !utf8.empty()) {
      out += utf8;
      i += 1;
    } else {
      out += '?';
      i += 1;
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length;
    if (DecodeAt(text, i, length) == NoCharacter) return false;
    i += length;
  }
  return true;
}

}  // namespace ReferenceGbk
