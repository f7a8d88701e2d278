#include "IMCodeUtf8.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>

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

// The untrimmed conversion of one GBK character.
std::string PieceOf(std::string_view gbk, PinyinOptions options) {
  const std::string converted = HanziToPinyin(Sentinel + std::string(gbk) + Sentinel, options, INT_MAX);
  return converted.substr(1, converted.size() - 2);
}

// What each BMP code point gives in the result, found by asking GbkText and HanziToPinyin
// themselves, so that converting UTF-8 through this table gives exactly what converting its
// GBK form would. A code point whose GBK form is not one pair or one byte below 0x81 (where
// the pairing of the bytes after it could change) is marked Unfit and sent the long way.
struct DirectPiece {
  char Text[7];
  unsigned char Length;
};
constexpr unsigned char Unfit = 0xFF;
using DirectTable = std::array<DirectPiece, 0x10000>;

std::unique_ptr<DirectTable> BuildDirectTable(PinyinOptions options) {
  auto table = std::make_unique<DirectTable>();
  // Every BMP character followed by LF, in one call; GBK has no 0x0A in its pairs.
  std::string utf8;
  for (char32_t cp = 0; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xE000;
    if (cp < 0x80) {
      utf8 += static_cast<char>(cp);
    } else if (cp < 0x800) {
      utf8 += static_cast<char>(0xC0 | cp >> 6);
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | cp >> 12);
      utf8 += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    }
    utf8 += '\n';
  }
  const std::string gbk = GbkText::FromUtf8(utf8);
  for (auto& piece : *table) piece = DirectPiece{{}, Unfit};
  std::size_t at = 0;
  for (char32_t cp = 0; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xE000;
    const std::size_t end = gbk.find('\n', cp == '\n' ? at + 1 : at);
    if (end == std::string::npos) break;  // cannot happen: every character was followed by LF
    const std::string_view form = std::string_view(gbk).substr(at, end - at);
    at = end + 1;
    const auto byte = [&form](std::size_t k) { return static_cast<unsigned char>(form[k]); };
    const bool pair = form.size() == 2 && byte(0) >= 0x81 && byte(1) >= 0x40;
    const bool single = form.size() == 1 && byte(0) < 0x81;
    if (!pair && !single) continue;
    const std::string text = PieceOf(form, options);
    if (text.size() > sizeof(DirectPiece::Text)) continue;
    DirectPiece& piece = (*table)[cp];
    std::memcpy(piece.Text, text.data(), text.size());
    piece.Length = static_cast<unsigned char>(text.size());
  }
  // Had the forms not lined up with their characters, none of them could be trusted.
  if (at != gbk.size())
    for (auto& piece : *table) piece = DirectPiece{{}, Unfit};
  return table;
}

template <PinyinOptions Options>
const DirectPiece* DirectTableFor() {
  static const std::unique_ptr<DirectTable> table = BuildDirectTable(Options);
  return table->data();
}

const DirectPiece* DirectPieces(PinyinOptions options) {
  switch (options & 7) {
    case 0: return DirectTableFor<0>();
    case 1: return DirectTableFor<1>();
    case 2: return DirectTableFor<2>();
    case 3: return DirectTableFor<3>();
    case 4: return DirectTableFor<4>();
    case 5: return DirectTableFor<5>();
    case 6: return DirectTableFor<6>();
    default: return DirectTableFor<7>();
  }
}

// The untrimmed result of complete UTF-8 text through the table, appended to out; false
// (out then unusable) when the text holds a character that must go the long way.
bool ConvertDirect(std::string_view utf8, const DirectPiece* table, std::string& out) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  // A piece takes at most 7 bytes for a character of at least 2 bytes, or 1 for one byte,
  // and each write may spill 8 bytes.
  out.resize(size * 4 + 16);
  char* dest = out.data();
  const auto put = [&dest](const DirectPiece& piece) {
    std::memcpy(dest, &piece, sizeof piece);
    dest += piece.Length;
  };
  for (std::size_t i = 0; i < size;) {
    const unsigned b = s[i];
    if (b < 0x80) {
      put(table[b]);
      ++i;
      continue;
    }
    char32_t cp;
    unsigned length;
    if ((b & 0xE0) == 0xC0 && b >= 0xC2 && i + 2 <= size && (s[i + 1] & 0xC0) == 0x80) {
      cp = (b & 0x1F) << 6 | (s[i + 1] & 0x3F);
      length = 2;
    } else if ((b & 0xF0) == 0xE0 && i + 3 <= size && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80) {
      cp = (b & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F);
      length = 3;
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    } else {
      return false;  // four-byte sequences and bytes that are not UTF-8
    }
    const DirectPiece& piece = table[cp];
    if (piece.Length == Unfit) return false;
    put(piece);
    i += length;
  }
  out.resize(static_cast<std::size_t>(dest - out.data()));
  return true;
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
    const std::string_view text = part.substr(0, complete);
    // Straight from UTF-8 to the result where that is sure to give the same, else by GBK.
    if (!(lead_byte_.empty() && ConvertDirect(text, DirectPieces(options_), direct_))) {
      Convert(GbkText::FromUtf8(text), false);
    } else {
      Emit(direct_);
    }
    utf8_tail_.assign(part.substr(complete));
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
  const auto max_length = static_cast<std::size_t>(MaxLength);
  PinyinStream stream(TextEncoding::Utf8, Options, max_length);
  const std::string_view first = Utf8.substr(0, PieceBytes);
  stream.Feed(first);
  if (first.size() < Utf8.size() && !stream.Full()) {
    // Room for the rest at the first piece's rate, so that a long text takes one allocation
    // rather than a chain of doublings. A kept byte may come back as three bytes of UTF-8.
    std::string& output = stream.Output();
    const double rate = double(output.size()) / double(first.size());
    const std::size_t guess = output.size() + std::size_t(rate * 1.05 * double(Utf8.size() - first.size())) + 64;
    output.reserve(std::min(guess, max_length / 2 * 3 + 64));
    stream.Feed(Utf8.substr(first.size()));
  }
  stream.Finish();
  return std::move(stream.Output());
}

}  // namespace IMCode
