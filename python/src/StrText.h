// A Python str read as UTF-8 without holding the GIL: a str never changes, so while the caller
// holds a reference its code points can be read from any thread.
#pragma once

#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Utf8Decode.h"

namespace TolviaPython {

// What a lone surrogate (which UTF-8 cannot hold) becomes.
enum class Surrogates {
  Replace,  // U+FFFD: a symbol in its place, one character long
  Escape,   // U+DC80..U+DCFF, Python's surrogateescape form of a byte that is not UTF-8, the byte
            // itself; any other lone surrogate the byte 0xFF, which is not UTF-8 either
};

class StrText {
 public:
  // The caller holds the GIL here, and a reference to text for as long as this is used.
  explicit StrText(PyObject* text)
      : kind_(PyUnicode_KIND(text)),
        data_(PyUnicode_DATA(text)),
        length_(static_cast<std::size_t>(PyUnicode_GET_LENGTH(text))),
        ascii_(PyUnicode_IS_ASCII(text) != 0) {}

  std::size_t Length() const { return length_; }  // in code points

  // The UTF-8 of the code points [start, end): the str's own bytes when it is ASCII, else
  // written into buffer.
  std::string_view Utf8(std::size_t start, std::size_t end, Surrogates surrogates, std::string& buffer) const {
    if (ascii_) return std::string_view(static_cast<const char*>(data_) + start, end - start);
    buffer.resize(4 * (end - start));
    char* out = buffer.data();
    switch (kind_) {
      case PyUnicode_1BYTE_KIND: out = Write(static_cast<const Py_UCS1*>(data_), start, end, surrogates, out); break;
      case PyUnicode_2BYTE_KIND: out = Write(static_cast<const Py_UCS2*>(data_), start, end, surrogates, out); break;
      default: out = Write(static_cast<const Py_UCS4*>(data_), start, end, surrogates, out); break;
    }
    buffer.resize(static_cast<std::size_t>(out - buffer.data()));
    return buffer;
  }

 private:
  template <class Unit>
  static char* Write(const Unit* units, std::size_t start, std::size_t end, Surrogates surrogates, char* out) {
    for (std::size_t i = start; i < end; ++i) {
      const std::uint32_t cp = units[i];
      if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
      } else if (cp >= 0xD800 && cp <= 0xDFFF) {
        if (surrogates == Surrogates::Escape) {
          *out++ = static_cast<char>(cp >= 0xDC80 && cp <= 0xDCFF ? cp - 0xDC00 : 0xFF);
        } else {
          out += Utf8Decode::Encode(0xFFFD, out);
        }
      } else {
        out += Utf8Decode::Encode(cp, out);
      }
    }
    return out;
  }

  int kind_;
  const void* data_;
  std::size_t length_;
  bool ascii_;
};

}  // namespace TolviaPython
