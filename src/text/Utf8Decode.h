// UTF-8 read one character at a time (and written), for the text layer and the converters
// alike. Not installed.
#pragma once

#include <cstddef>

namespace Utf8Decode {

// Stands for a byte that starts no valid sequence (a cut sequence, an overlong form, a
// surrogate, a code point past U+10FFFF): each such byte is one Invalid.
inline constexpr char32_t Invalid = 0xFFFFFFFF;

// Decodes the sequence that starts at s[i] (a byte 0x80 or more) and advances i past it.
[[gnu::noinline]] inline char32_t DecodeAt(const unsigned char* s, std::size_t size, std::size_t& i) {
  const unsigned b = s[i];
  const unsigned length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  char32_t cp = length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
  bool valid = length > 0 && i + length <= size;
  for (unsigned k = 1; valid && k < length; ++k) {
    valid = (s[i + k] & 0xC0) == 0x80;
    cp = (cp << 6) | (s[i + k] & 0x3F);
  }
  if (valid && ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                (cp >= 0xD800 && cp <= 0xDFFF)))
    valid = false;
  if (!valid) {
    ++i;
    return Invalid;
  }
  i += length;
  return cp;
}

// The code point at s[i] and the number of bytes it takes; returned by value so that the
// caller's position can stay in a register.
struct Decoded {
  char32_t cp;
  std::size_t length;
};

inline Decoded Next(const unsigned char* s, std::size_t size, std::size_t i) {
  const unsigned b = s[i];
  if (b < 0x80) return {b, 1};
  // Three-byte sequences (all of the BMP's Chinese) decoded in line; the rest in general.
  if ((b & 0xF0) == 0xE0 && i + 3 <= size) {
    const unsigned c1 = s[i + 1], c2 = s[i + 2];
    const char32_t cp = (b & 0x0F) << 12 | (c1 & 0x3F) << 6 | (c2 & 0x3F);
    if ((c1 & 0xC0) == 0x80 && (c2 & 0xC0) == 0x80 && cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) return {cp, 3};
  }
  std::size_t next = i;
  const char32_t cp = DecodeAt(s, size, next);
  return {cp, next - i};
}

// Writes the UTF-8 form of a code point below 0x110000 to out; returns its length.
constexpr std::size_t Encode(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | cp >> 6);
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | cp >> 12);
    out[1] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | cp >> 18);
  out[1] = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
  out[2] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

}  // namespace Utf8Decode
