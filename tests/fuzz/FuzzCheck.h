// What the fuzz targets share: a failed promise aborts with a message, which libFuzzer (and
// the corpus replay) report as a finding.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace FuzzCheck {

[[noreturn]] inline void Fail(const char* promise, std::string_view detail = {}) {
  std::fprintf(stderr, "promise broken: %s\n", promise);
  if (!detail.empty()) {
    std::fprintf(stderr, "  bytes:");
    const std::size_t shown = detail.size() < 200 ? detail.size() : 200;
    for (std::size_t i = 0; i < shown; ++i) std::fprintf(stderr, " %02X", static_cast<unsigned char>(detail[i]));
    if (shown < detail.size()) std::fprintf(stderr, " ... (%zu bytes)", detail.size());
    std::fprintf(stderr, "\n");
  }
  std::abort();
}

inline void Require(bool kept, const char* promise, std::string_view detail = {}) {
  if (!kept) Fail(promise, detail);
}

// Reads input bytes from the front; past the end it gives zeros.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Little-endian; the reads are sequenced, since the operands of | are not.
  std::uint16_t Word() {
    const unsigned low = Byte();
    return static_cast<std::uint16_t>(low | Byte() << 8);
  }
  std::uint32_t Long() {
    const std::uint32_t low = Word();
    return low | static_cast<std::uint32_t>(Word()) << 16;
  }
  std::string_view Rest() const {
    return at_ < size_ ? std::string_view(reinterpret_cast<const char*>(data_ + at_), size_ - at_) : std::string_view();
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace FuzzCheck
