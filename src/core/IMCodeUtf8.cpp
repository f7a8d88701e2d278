#include "IMCodeUtf8.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "ContextDictionary.h"
#include "GbkCodeTable.h"
#include "GbkText.h"
#include "IMCodePieces.h"
#include "PinyinInContext.h"
#include "Utf8Decode.h"

namespace IMCode {
namespace {

// Source bytes converted per step: big enough that a step's fixed costs vanish, small enough to
// stay in cache.
constexpr std::size_t PieceBytes = 64 * 1024;

// A letter always passes into the result as itself and gets no space, so a text put between
// two of them gives exactly the untrimmed conversion of the text between two letters.
constexpr char Sentinel = 'a';

// A character that GBK cannot hold reads as one without a reading: the ideographic space A1A1,
// which has none, stands in for it.
constexpr unsigned char StandIn[2] = {0xA1, 0xA1};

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

constexpr char32_t NotUtf8 = Utf8Decode::Invalid;

}  // namespace

PinyinStream::PinyinStream(TextEncoding encoding, PinyinOptions options, std::size_t max_length, Reading reading)
    : encoding_(encoding), options_(options), max_length_(max_length), in_context_(reading == Reading::InContext) {}

void PinyinStream::Feed(std::string_view piece) {
  while (!piece.empty() && !Full()) {
    std::string_view part = piece.substr(0, PieceBytes);
    piece.remove_prefix(part.size());
    if (encoding_ == TextEncoding::Gbk) {
      if (in_context_) {
        FeedGbkInContext(part);
      } else {
        Convert(part, false);
      }
    } else {
      std::string joined;
      if (!utf8_tail_.empty()) {
        joined = utf8_tail_;
        joined.append(part);
        part = joined;
      }
      const std::size_t complete = Utf8CompleteLength(part);
      FeedUtf8(part.substr(0, complete));
      utf8_tail_.assign(part.substr(complete));
    }
    Emit(untrimmed_);
    untrimmed_.clear();
  }
}

// Whole characters of UTF-8: each Chinese one into the run (in context), each other one gives
// the piece that HanziToPinyin gives its GBK form.
void PinyinStream::FeedUtf8(std::string_view complete) {
  const Pieces::PieceSet pieces = Pieces::PiecesFor(options_);
  const auto* s = reinterpret_cast<const unsigned char*>(complete.data());
  const std::size_t size = complete.size();
  std::size_t end = untrimmed_.size();
  // A character of one byte gives at most one byte, a longer one at most seven; every copy
  // may spill eight.
  const auto make_room = [&](std::size_t from) {
    const std::size_t room = end + (size - from) * 4 + 24;
    if (untrimmed_.size() < room) untrimmed_.resize(room);
  };
  make_room(0);
  for (std::size_t i = 0; i < size;) {
    const Utf8Decode::Decoded next = Utf8Decode::Next(s, size, i);
    i += next.length;
    if (in_context_ && next.cp >= 0x3000 && next.cp != NotUtf8) {
      if (const std::uint16_t number = Context::CharNumber(next.cp)) {
        if (run_length_ == run_.size()) {
          end = ReadRunAt(false, end);
          make_room(i);
        }
        run_[run_length_++] = number;
        continue;
      }
    }
    if (run_length_ != 0) {
      end = ReadRunAt(true, end);
      make_room(i);
    }
    const std::uint16_t form = next.cp == NotUtf8 ? std::uint16_t('?') : GbkCodeTable::GbkForm(next.cp);
    const Pieces::Piece& piece = form < 0x100             ? pieces.singles[form]
                                 : form == GbkCodeTable::None ? pieces.pairs.Of(StandIn[0], StandIn[1])
                                                              : pieces.pairs.Of(form >> 8, form & 0xFF);
    std::memcpy(untrimmed_.data() + end, &piece, sizeof piece);
    end += piece.Length;
  }
  untrimmed_.resize(end);
}

// GBK split as HanziToPinyin pairs it: each pair that stands for a Chinese character into the
// run, the rest read one character at a time.
void PinyinStream::FeedGbkInContext(std::string_view gbk) {
  std::string joined;
  if (!carried_lead_.empty()) {
    joined = carried_lead_;
    joined.append(gbk);
    gbk = joined;
    carried_lead_.clear();
  }
  const auto* s = reinterpret_cast<const unsigned char*>(gbk.data());
  std::size_t size = gbk.size();
  std::size_t others = 0;
  for (std::size_t i = 0; i < size;) {
    if (s[i] < 0x81) {
      ++i;
    } else if (i + 1 == size) {  // a lead byte that the next piece may complete
      carried_lead_.assign(1, gbk[i]);
      size = i;
    } else if (s[i + 1] < 0x40) {  // a lead byte that stands alone, and the byte after it
      i += 2;
    } else {
      const std::uint16_t cp = s[i] < 0xFF && s[i + 1] < 0xFF ? GbkCodeTable::CodePointOfPair(s[i], s[i + 1]) : GbkCodeTable::None;
      const std::uint16_t number = cp != GbkCodeTable::None ? Context::CharNumber(cp) : 0;
      if (number != 0) {
        if (i != others) ConvertOthers(gbk.substr(others, i - others), false);
        others = i + 2;
        AddChinese(number);
      }
      i += 2;
    }
  }
  if (size != others) ConvertOthers(gbk.substr(others, size - others), false);
}

void PinyinStream::AddChinese(std::uint16_t char_number) {
  if (run_length_ == run_.size()) ReadRun(false);
  run_[run_length_++] = char_number;
}

// Reads the run so far, its pieces written from untrimmed_[end] on; unless it has ended, keeps
// the characters that are not yet final. Returns where the pieces end; untrimmed_ may be longer.
std::size_t PinyinStream::ReadRunAt(bool run_ends, std::size_t end) {
  if (run_length_ == 0) return end;
  std::array<std::uint16_t, Context::RunWindow> syllables;
  const std::size_t done = Context::ReadRun(run_.data(), run_length_, run_ends, syllables.data());
  if (untrimmed_.size() < end + done * 8 + 8) untrimmed_.resize(end + done * 8 + 8);
  char* out = untrimmed_.data() + end;
  Context::AppendSyllables(syllables.data(), done, options_ & poFullSyllable, out);
  std::copy(run_.begin() + static_cast<std::ptrdiff_t>(done), run_.begin() + static_cast<std::ptrdiff_t>(run_length_), run_.begin());
  run_length_ -= done;
  return static_cast<std::size_t>(out - untrimmed_.data());
}

void PinyinStream::ReadRun(bool run_ends) { untrimmed_.resize(ReadRunAt(run_ends, untrimmed_.size())); }

// Characters that are not Chinese (or read without context), one by one; first the run that
// came before them.
void PinyinStream::ConvertOthers(std::string_view gbk, bool at_end) {
  ReadRun(true);
  Convert(gbk, at_end);
}

void PinyinStream::Finish() {
  if (encoding_ == TextEncoding::Utf8 && !utf8_tail_.empty() && !Full()) {
    // The cut sequence at the very end: each of its bytes is no UTF-8.
    const std::string tail = std::move(utf8_tail_);
    FeedUtf8(tail);
  }
  // The text's last lead byte stands alone.
  if (!Full()) ConvertOthers(carried_lead_, true);
  Emit(untrimmed_);
  untrimmed_.clear();
  utf8_tail_.clear();
  lead_byte_.clear();
  carried_lead_.clear();
  run_length_ = 0;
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
    untrimmed_.append(std::string_view(converted).substr(1, converted.size() - 2));
  }
  if (!lone_byte.empty()) {
    const std::string converted = HanziToPinyin(Sentinel + lone_byte, options_, INT_MAX);
    untrimmed_.append(std::string_view(converted).substr(1));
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

namespace {

std::string ConvertWhole(std::string_view text, TextEncoding encoding, Reading reading, PinyinOptions options,
                         int max_length) {
  if (max_length <= 0) return {};
  PinyinStream stream(encoding, options, static_cast<std::size_t>(max_length), reading);
  const std::string_view first = text.substr(0, PieceBytes);
  stream.Feed(first);
  if (first.size() < text.size() && !stream.Full()) {
    // Room for the rest at the first piece's rate, so that a long text takes one allocation
    // rather than a chain of doublings. A kept byte may come back as three bytes of UTF-8.
    std::string& output = stream.Output();
    const double rate = double(output.size()) / double(first.size());
    const std::size_t guess = output.size() + std::size_t(rate * 1.05 * double(text.size() - first.size())) + 64;
    output.reserve(std::min(guess, static_cast<std::size_t>(max_length) / 2 * 3 + 64));
    stream.Feed(text.substr(first.size()));
  }
  stream.Finish();
  return std::move(stream.Output());
}

}  // namespace

std::string HanziToPinyinUtf8(std::string_view Utf8, PinyinOptions Options, int MaxLength) {
  return ConvertWhole(Utf8, TextEncoding::Utf8, Reading::PerCharacter, Options, MaxLength);
}

std::string HanziToPinyinInContext(std::string_view Utf8, PinyinOptions Options, int MaxLength) {
  return ConvertWhole(Utf8, TextEncoding::Utf8, Reading::InContext, Options, MaxLength);
}

std::string HanziToPinyinInContextGbk(std::string_view Gbk, PinyinOptions Options, int MaxLength) {
  return ConvertWhole(Gbk, TextEncoding::Gbk, Reading::InContext, Options, MaxLength);
}

}  // namespace IMCode
