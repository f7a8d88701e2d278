#include "GbkText.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "GbkCodeTable.h"
#include "GbkPairing.h"
#include "Utf8Decode.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace GbkText {
namespace {

constexpr char32_t Invalid = Utf8Decode::Invalid;  // stands for "no character here": gives "?"

// Code points in source order; Invalid for each unusable unit or byte.
std::u32string DecodeUtf16(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out.push_back(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      out.push_back(Invalid);
    } else {
      out.push_back(unit);
    }
  }
  return out;
}

#ifdef _WIN32

// Windows' code page 936 also gives the private use area (U+E000..U+F8FF) to GBK's user-defined
// rows and to the byte 0xFF; GBK as iconv reads it, and as the reading tables do, has no such
// characters. Both directions leave them out, so that a text converts alike on either system.
bool PrivateUse(char32_t cp) { return cp >= 0xE000 && cp <= 0xF8FF; }

// Code page 936, asked for by number: the system's ANSI code page may be another.
constexpr UINT Gbk = 936;

std::string Encode(const std::u32string& code_points) {
  std::wstring wide;
  wide.reserve(code_points.size());
  std::string out;
  auto flush = [&] {
    if (wide.empty()) return;
    // No best fit: a character without a GBK form is "?", never a look-alike (À is not A).
    int n = WideCharToMultiByte(Gbk, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), nullptr, 0, "?", nullptr);
    std::size_t at = out.size();
    out.resize(at + n);
    WideCharToMultiByte(Gbk, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), out.data() + at, n, "?", nullptr);
    wide.clear();
  };
  for (char32_t cp : code_points) {
    // GBK holds nothing past the BMP: one "?" for the code point, not one for each of its two
    // UTF-16 units.
    if (cp == Invalid || cp >= 0x10000 || PrivateUse(cp)) {
      flush();
      out.push_back('?');
    } else {
      wide.push_back(wchar_t(cp));
    }
  }
  flush();
  return out;
}

#else

// One conversion descriptor per call: iconv keeps state, and a call is one text.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Converts code points to CP936; one "?" for each that it cannot hold. One code point per
// call of iconv, so that one which the converter drops without a word (glibc does so with the
// tag characters U+E0000..U+E007F) still leaves its "?" and no character is lost.
std::string Encode(const std::u32string& code_points) {
  Converter converter("CP936", std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE");
  if (!converter.ok()) return std::string(code_points.size(), '?');
  std::string out;
  out.reserve(code_points.size() * 2);
  for (char32_t cp : code_points) {
    // iconv takes a non-const pointer but only reads the input.
    char* in = reinterpret_cast<char*>(&cp);
    std::size_t in_left = sizeof cp;
    char bytes[16];
    char* dest = bytes;
    std::size_t out_left = sizeof bytes;
    const std::size_t r = iconv(converter.get(), &in, &in_left, &dest, &out_left);
    if (r == static_cast<std::size_t>(-1) || dest == bytes) {  // EILSEQ (also for Invalid), or dropped
      out.push_back('?');
    } else {
      out.append(bytes, static_cast<std::size_t>(dest - bytes));
    }
  }
  return out;
}

#endif

// GBK form of each BMP code point: a value below 0x100 is one byte, a larger one a lead and a
// trail byte. Unmapped becomes "?"; a code point whose answer the table cannot hold (none, or
// more than two bytes) is Asked again each time.
constexpr std::uint16_t Unmapped = 0xFFFF;
constexpr std::uint16_t Asked = 0xFFFE;

#ifdef _WIN32

// Asked of the system's code page 936 once, at first use.
std::vector<std::uint16_t> BuildBmpTable() {
  std::vector<std::uint16_t> table(0x10000, Unmapped);
  for (char32_t cp = 0; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;  // never looked up: not characters
    const std::string gbk = Encode(std::u32string(1, cp));
    const auto byte = [&gbk](std::size_t k) { return static_cast<unsigned char>(gbk[k]); };
    if (gbk.size() == 1 && (byte(0) != '?' || cp == U'?')) {  // Encode also answers "?" when it cannot
      table[cp] = byte(0);
    } else if (gbk.size() == 2 && byte(0) != 0) {
      table[cp] = static_cast<std::uint16_t>(byte(0) << 8 | byte(1));
    } else if (gbk != "?") {
      table[cp] = Asked;
    }
  }
  return table;
}

struct BmpCodes {
  const std::uint16_t* table;
  std::uint16_t operator[](char32_t cp) const { return table[cp]; }
};

BmpCodes BmpTable() {
  static const std::vector<std::uint16_t> table = BuildBmpTable();
  return {table.data()};
}

#else

// glibc's answers, compiled in (GbkCodeTable.cpp, whose "none" is Unmapped): nothing is asked
// of the converter at start.
static_assert(GbkCodeTable::None == Unmapped);

struct BmpCodes {
  std::uint16_t operator[](char32_t cp) const { return GbkCodeTable::GbkForm(cp); }
};

BmpCodes BmpTable() { return {}; }

#endif

// Whether the converter keeps every ASCII character as it is, so that runs of ASCII may be
// copied whole.
bool KeepsAscii() {
  static const bool keeps = [] {
    const BmpCodes table = BmpTable();
    for (char32_t cp = 0; cp < 0x80; ++cp)
      if (table[cp] != cp) return false;
    return true;
  }();
  return keeps;
}

// True when none of s[0..16) has its high bit set.
inline bool Ascii16(const unsigned char* s) {
  std::uint64_t a, b;
  std::memcpy(&a, s, 8);
  std::memcpy(&b, s + 8, 8);
  return ((a | b) & 0x8080808080808080u) == 0;
}

// Writes code points through the table into a buffer that the caller sizes for what is still
// to come (a code point the table answers takes at most as many bytes in GBK as in UTF-8, and
// at most two bytes per UTF-16 unit); the others (past the BMP, where GBK holds nothing but the converter still
// decides) go to the converter in runs.
class Encoder {
 public:
  Encoder(std::string& out, std::size_t room) : out_(out), table_(BmpTable()) {
    out_.resize(room + 16);
    dest_ = out_.data();
  }

  void Add(char32_t cp, std::size_t room_left) {
    const std::uint16_t code = cp < 0x10000 ? table_[cp] : cp == Invalid ? Unmapped : Asked;
    if (code == Asked) {
      asked_.push_back(cp);
      return;
    }
    if (!asked_.empty()) Flush(room_left);
    if (code < 0x100) {
      *dest_++ = static_cast<char>(code);
    } else if (code == Unmapped) {
      *dest_++ = '?';
    } else {
      dest_[0] = static_cast<char>(code >> 8);
      dest_[1] = static_cast<char>(code & 0xFF);
      dest_ += 2;
    }
  }

  // Bytes that stand for themselves (see KeepsAscii), at most one per unit still to come.
  void Copy(const unsigned char* bytes, std::size_t n, std::size_t room_left) {
    if (!asked_.empty()) Flush(room_left + n);
    std::memcpy(dest_, bytes, n);
    dest_ += n;
  }

  void Flush(std::size_t room_left) {
    if (asked_.empty()) return;
    const std::string gbk = Encode(asked_);
    asked_.clear();
    std::size_t written = static_cast<std::size_t>(dest_ - out_.data());
    if (written + gbk.size() + room_left + 16 > out_.size()) out_.resize(written + gbk.size() + room_left + 16);
    dest_ = out_.data() + written;
    for (char c : gbk) *dest_++ = c;
  }

  void Finish() {
    Flush(0);
    out_.resize(static_cast<std::size_t>(dest_ - out_.data()));
  }

 private:
  std::string& out_;
  const BmpCodes table_;
  char* dest_;
  std::u32string asked_;
};

using Utf8Decode::Decoded;
constexpr auto NextCodePoint = Utf8Decode::Next;

inline std::uint16_t CodeOf(const BmpCodes& table, char32_t cp) {
  return cp < 0x10000 ? table[cp] : cp == Invalid ? Unmapped : Asked;
}

}  // namespace

std::string FromUtf16(std::u16string_view text) {
  std::string out;
  Encoder encoder(out, text.size() * 2);
  std::size_t units_left = text.size();
  for (char32_t cp : DecodeUtf16(text)) {
    units_left -= (cp != Invalid && cp >= 0x10000) ? 2 : 1;
    encoder.Add(cp, units_left * 2);
  }
  encoder.Finish();
  return out;
}

// Written with local state only: the output position stays in a register.
std::string FromUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  const BmpCodes table = BmpTable();
  const bool keeps_ascii = KeepsAscii();
  // No code point that the table answers takes more bytes in GBK than in UTF-8.
  std::string out(size + 16, '\0');
  char* dest = out.data();
  for (std::size_t i = 0; i < size;) {
    // Runs of three-byte sequences that GBK holds as pairs: the bulk of Chinese text.
    while (i + 3 <= size && (s[i] & 0xF0) == 0xE0) {
      const unsigned c1 = s[i + 1], c2 = s[i + 2];
      const char32_t cp = (s[i] & 0x0F) << 12 | (c1 & 0x3F) << 6 | (c2 & 0x3F);
      if (((c1 & 0xC0) ^ 0x80) | ((c2 & 0xC0) ^ 0x80) || cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) break;
      const std::uint16_t code = table[cp];
      if (code < 0x100 || code >= Asked) break;
      dest[0] = static_cast<char>(code >> 8);
      dest[1] = static_cast<char>(code & 0xFF);
      dest += 2;
      i += 3;
    }
    if (i >= size) break;
    if (keeps_ascii && i + 16 <= size && Ascii16(s + i)) {
      std::memcpy(dest, s + i, 16);
      dest += 16;
      i += 16;
      continue;
    }
    const auto [cp, length] = NextCodePoint(s, size, i);
    i += length;
    const std::uint16_t code = CodeOf(table, cp);
    if (code < 0x100) {
      *dest++ = static_cast<char>(code);
    } else if (code < Asked) {
      dest[0] = static_cast<char>(code >> 8);
      dest[1] = static_cast<char>(code & 0xFF);
      dest += 2;
    } else if (code == Unmapped) {
      *dest++ = '?';
    } else {
      // The converter answers a run of such code points at once.
      std::u32string run(1, cp);
      while (i < size) {
        const Decoded following = NextCodePoint(s, size, i);
        if (CodeOf(table, following.cp) != Asked) break;
        run.push_back(following.cp);
        i += following.length;
      }
      const std::string gbk = Encode(run);
      const std::size_t written = static_cast<std::size_t>(dest - out.data());
      if (written + gbk.size() + (size - i) + 16 > out.size()) out.resize(written + gbk.size() + (size - i) + 16);
      dest = out.data() + written;
      std::memcpy(dest, gbk.data(), gbk.size());
      dest += gbk.size();
    }
  }
  out.resize(static_cast<std::size_t>(dest - out.data()));
  return out;
}

namespace {

// A lead byte and a trail byte are one character, mapped or not: the trail byte of an unmapped
// pair must not come back as a character of its own (FE50 is one "?", not "?P").
bool IsPair(unsigned char lead, unsigned char trail) { return GbkPairing::IsCodePagePair(lead, trail); }

}  // namespace

std::string ToUtf8(std::string_view gbk) {
  std::string out;
#ifdef _WIN32
  // Each byte or pair separately, so that a bad one becomes "?" and the rest is kept.
  for (std::size_t i = 0; i < gbk.size();) {
    unsigned char b = static_cast<unsigned char>(gbk[i]);
    const bool pair = i + 1 < gbk.size() && IsPair(b, static_cast<unsigned char>(gbk[i + 1]));
    const std::size_t length = pair ? 2 : 1;
    wchar_t wide[2];
    int n = MultiByteToWideChar(Gbk, MB_ERR_INVALID_CHARS, gbk.data() + i, int(length), wide, 2);
    if (n <= 0 || (n == 1 && PrivateUse(wide[0]))) {
      out.push_back('?');
    } else {
      char utf8[8];
      int m = WideCharToMultiByte(CP_UTF8, 0, wide, n, utf8, sizeof utf8, nullptr, nullptr);
      out.append(utf8, m);
    }
    i += length;
  }
#else
  Converter converter("UTF-8", "CP936");
  if (!converter.ok()) return std::string(gbk.size(), '?');
  out.resize(gbk.size() * 3 + 16);
  std::string source(gbk);
  char* in = source.data();
  std::size_t in_left = source.size();
  std::size_t written = 0;
  while (in_left > 0) {
    char* dest = out.data() + written;
    std::size_t out_left = out.size() - written;
    std::size_t r = iconv(converter.get(), &in, &in_left, &dest, &out_left);
    written = out.size() - out_left;
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
    } else {  // EILSEQ, or a lead byte cut off at the end (EINVAL): one "?" per pair or byte
      if (written == out.size()) out.resize(out.size() * 2);
      out[written++] = '?';
      const std::size_t skipped =
          in_left >= 2 && IsPair(static_cast<unsigned char>(in[0]), static_cast<unsigned char>(in[1])) ? 2 : 1;
      in += skipped;
      in_left -= skipped;
    }
  }
  out.resize(written);
#endif
  return out;
}

}  // namespace GbkText
