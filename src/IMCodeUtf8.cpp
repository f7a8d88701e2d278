#include "IMCodeUtf8.h"

#include <algorithm>
#include <array>
#include <climits>

#include "GbkText.h"

namespace IMCode {
namespace {

// Source bytes converted per call of HanziToPinyin: big enough that the call's fixed costs
// vanish, small enough to stay in cache.
constexpr std::size_t PieceBytes = 64 * 1024;

// A letter always passes into the result as itself and gets no space, so a text put between
// two of them gives exactly the untrimmed conversion of the text between two letters.
constexpr char Sentinel = 'a';

// UTF-8 for each byte 0x80..0xFF on its own, as GbkText reads it.
const std::array<std::string, 128>& HighByteTexts() {
  static const std::array<std::string, 128> texts = [] {
    std::array<std::string, 128> t;
    for (unsigned b = 0x80; b < 0x100; ++b) t[b - 0x80] = GbkText::ToUtf8(std::string(1, static_cast<char>(b)));
    return t;
  }();
  return texts;
}

constexpr bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Where a UTF-8 piece may be cut so that decoding both parts gives what decoding it whole
// gives: before the last byte that is not a continuation byte, when a sequence that starts
// there could still be completed; no valid sequence runs across such a byte.
std::size_t Utf8CompleteLength(std::string_view s) {
  const std::size_t size = s.size();
  if (size == 0 || static_cast<unsigned char>(s[size - 1]) < 0x80) return size;
  for (std::size_t back = 1; back <= 4 && back <= size; ++back) {
    if (!IsContinuation(static_cast<unsigned char>(s[size - back]))) return size - back;
  }
  return size;  // four continuation bytes: no sequence can run past the end
}

// True when the last byte of GBK text s starts a character that the next byte would finish:
// a byte 0x81 or more that is not the trail of a pair. Bytes 0x81 or more pair up from the
// first one after a byte below 0x81 (which ends a character, alone or as a trail).
bool EndsWithLeadByte(std::string_view s) {
  std::size_t run = 0;
  while (run < s.size() && static_cast<unsigned char>(s[s.size() - 1 - run]) >= 0x81) ++run;
  return run % 2 == 1;
}

}  // namespace

PinyinStream::PinyinStream(TextEncoding encoding, PinyinOptions options, std::size_t max_length)
    : encoding_(encoding), options_(options), max_length_(max_length) {}

void PinyinStream::Feed(std::string_view piece) {
  while (!piece.empty() && !Full()) {
    std::string_view part = piece.substr(0, PieceBytes);
    piece.remove_prefix(part.size());
    if (encoding_ == TextEncoding::Gbk) {
      Convert(part, false);
      continue;
    }
    std::string utf8;
    if (!utf8_tail_.empty()) {
      utf8 = utf8_tail_;
      utf8.append(part);
      part = utf8;
    }
    const std::size_t complete = Utf8CompleteLength(part);
    const std::string gbk = GbkText::FromUtf8(part.substr(0, complete));
    utf8_tail_.assign(part.substr(complete));
    Convert(gbk, false);
  }
}

void PinyinStream::Finish() {
  if (!Full()) Convert(encoding_ == TextEncoding::Utf8 ? GbkText::FromUtf8(utf8_tail_) : std::string(), true);
  utf8_tail_.clear();
  lead_byte_.clear();
  emitted_ = 0;
  started_ = false;
  held_.clear();
}

void PinyinStream::Convert(std::string_view gbk, bool at_end) {
  work_.assign(1, Sentinel);
  work_ += lead_byte_;
  work_.append(gbk);
  lead_byte_.clear();
  std::string lone_byte;  // a lead byte that ends the text stands alone
  if (EndsWithLeadByte(work_)) {
    (at_end ? lone_byte : lead_byte_).assign(1, work_.back());
    work_.pop_back();
  }
  work_.push_back(Sentinel);
  if (work_.size() > 2) {
    const std::string converted = HanziToPinyin(work_, options_, INT_MAX);
    Emit(std::string_view(converted).substr(1, converted.size() - 2));
  }
  if (!lone_byte.empty()) {
    const std::string converted = HanziToPinyin(Sentinel + lone_byte, options_, INT_MAX);
    Emit(std::string_view(converted).substr(1));
  }
}

void PinyinStream::Emit(std::string_view untrimmed) {
  untrimmed = untrimmed.substr(0, max_length_ - emitted_);
  emitted_ += untrimmed.size();
  const auto is_space = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  if (!started_) {
    const auto first = std::find_if_not(untrimmed.begin(), untrimmed.end(), is_space);
    untrimmed.remove_prefix(static_cast<std::size_t>(first - untrimmed.begin()));
    if (untrimmed.empty()) return;
    started_ = true;
  }
  const auto last = std::find_if_not(untrimmed.rbegin(), untrimmed.rend(), is_space);
  if (last == untrimmed.rend()) {
    held_.append(untrimmed);
    return;
  }
  const std::size_t body = static_cast<std::size_t>(untrimmed.rend() - last);
  Commit(held_);
  held_.clear();
  Commit(untrimmed.substr(0, body));
  held_.assign(untrimmed.substr(body));
}

void PinyinStream::Commit(std::string_view bytes) {
  // Without poKeepSymbols the result is ASCII whatever the source held.
  if (encoding_ == TextEncoding::Gbk || !(options_ & poKeepSymbols)) {
    output_.append(bytes);
    return;
  }
  const auto& high = HighByteTexts();
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      output_.push_back(c);
    } else {
      output_ += high[b - 0x80];
    }
  }
}

std::string HanziToPinyinUtf8(std::string_view Utf8, PinyinOptions Options, int MaxLength) {
  if (MaxLength <= 0) return {};
  PinyinStream stream(TextEncoding::Utf8, Options, static_cast<std::size_t>(MaxLength));
  stream.Feed(Utf8);
  stream.Finish();
  return std::move(stream.Output());
}

}  // namespace IMCode
