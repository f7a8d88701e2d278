// Text that arrives in pieces split anywhere, read as whole characters: the bytes at the end of
// a piece that the next piece could complete are held back and read with it, so that reading
// the pieces gives what reading the whole text gives. Not installed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "GbkPairing.h"

namespace TolviaPinyin::Internal {

class PieceJoiner {
 public:
  explicit PieceJoiner(bool gbk) : gbk_(gbk) {}

  // read(s, size, until, base) reads the characters of s[0..size) that start before `until`,
  // s[0] being at offset base of the text, and returns where the last of them ends.
  template <class Read>
  void Feed(std::string_view piece, Read&& read) {
    const auto* s = reinterpret_cast<const unsigned char*>(piece.data());
    std::size_t size = piece.size();
    if (size == 0) return;
    std::uint64_t base = offset_;
    offset_ += size;
    if (held_ != 0) {
      // The characters that start in the held bytes end within the next four: read them from a
      // copy, then the piece from where they end.
      unsigned char joined[8];
      const std::size_t held = held_;
      std::memcpy(joined, held_bytes_, held);
      const std::size_t taken = std::min<std::size_t>(size, 4);
      std::memcpy(joined + held, s, taken);
      held_ = 0;
      if (taken == size) {
        ReadWhole(joined, held + taken, base - held, read);
        return;
      }
      const std::size_t end = read(joined, held + taken, held, base - held) - held;
      s += end;
      size -= end;
      base += end;
    }
    ReadWhole(s, size, base, read);
  }

  // The text has ended: reads the held bytes, each standing alone; then starts on a new text.
  template <class Read>
  void Finish(Read&& read) {
    unsigned char bytes[4];
    const std::size_t held = held_;
    std::memcpy(bytes, held_bytes_, held);
    const std::uint64_t base = offset_ - held;
    held_ = 0;
    offset_ = 0;
    read(bytes, held, held, base);
  }

  // Where s[0..size) may be cut so that reading both parts gives what reading it whole gives:
  // before a sequence at the end that the next piece could still complete.
  static std::size_t Utf8CompleteLength(const unsigned char* s, std::size_t size) {
    if (size == 0 || s[size - 1] < 0x80) return size;
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
      const unsigned b = s[size - back];
      if ((b & 0xC0) == 0x80) continue;  // a continuation byte
      const std::size_t wanted = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
      return wanted > back ? size - back : size;
    }
    return size;  // three continuation bytes: no sequence that the next piece completes ends here
  }

  // Before a last byte that could lead a pair with the first byte of the next piece: bytes that
  // can lead pair up from the first one after a byte that cannot.
  static std::size_t GbkCompleteLength(const unsigned char* s, std::size_t size) {
    std::size_t run = 0;
    while (run < size && GbkPairing::CanLead(s[size - 1 - run])) ++run;
    return run % 2 == 1 ? size - 1 : size;
  }

 private:
  template <class Read>
  void ReadWhole(const unsigned char* s, std::size_t size, std::uint64_t base, Read& read) {
    const std::size_t complete = gbk_ ? GbkCompleteLength(s, size) : Utf8CompleteLength(s, size);
    read(s, complete, complete, base);
    held_ = static_cast<unsigned char>(size - complete);
    std::memcpy(held_bytes_, s + complete, held_);
  }

  bool gbk_;
  std::uint64_t offset_ = 0;  // of the next piece, from the start of the text
  unsigned char held_bytes_[4] = {};
  unsigned char held_ = 0;
};

}  // namespace TolviaPinyin::Internal
