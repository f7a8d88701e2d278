/*
 * Implements the public API on top of the fixed-table pieces and the in-context reader. Convert
 * hands exact GBK text straight to HanziToPinyin when its int limit allows; otherwise an
 * ExactReader (fixed table, whole characters via PieceJoiner) or a Reader (in context) writes into
 * a TextWriter, fed in 64 KiB parts so that work stops once the writer is full. Stream and
 * TokenReader keep their reader and writer in a heap State, check the options once at
 * construction, and do nothing when they fail or after a move.
 */
#include "Pinyin.h"

#include <climits>
#include <cstddef>

#include "IMCode.h"
#include "IMCodePieces.h"
#include "PinyinInternal.h"
#include "Reader.h"
#include "Syllables.h"
#include "Writer.h"

namespace TolviaPinyin {

// Programs built against these headers pass Options by address: its layout must not move.
static_assert(offsetof(Options, max_length) == 8 && offsetof(Options, reserved_words) == 8 + sizeof(std::size_t) &&
              sizeof(Options) == 8 + sizeof(std::size_t) + 16);

namespace {

using Internal::Reader;
using Internal::TextWriter;
using Internal::OptionBits;
using Internal::TokenCollector;

// Text is read in parts of this size, so that a conversion stops soon after its result is full.
constexpr std::size_t PartBytes = 64 * 1024;

// The exact conversion: the fixed table, written as HanziToPinyin writes it.
bool IsExact(const Options& options) { return options.reading == Reading::FixedTable; }

// The exact conversion of a text in pieces, each piece's characters written straight from the
// fixed table's piece tables (HanziToPinyin's own loop for GBK), then cut and trimmed.
class ExactReader {
 public:
  // The joiner holds back the bytes of a character split between pieces, by the rules of the
  // chosen encoding, so Write only ever sees whole characters.
  ExactReader(const Options& options, TextWriter& writer)
      : joiner_(options.encoding == Encoding::Gbk), gbk_(options.encoding == Encoding::Gbk), bits_(OptionBits(options)),
        writer_(writer) {}

  void Feed(std::string_view piece) {
    // The text offset is ignored: the written result needs no positions.
    joiner_.Feed(piece, [this](const unsigned char* s, std::size_t size, std::size_t until, std::uint64_t) {
      return Write(s, size, until);
    });
  }
  void Finish() {
    joiner_.Finish([this](const unsigned char* s, std::size_t size, std::size_t until, std::uint64_t) {
      return Write(s, size, until);
    });
  }
  bool Full() const { return writer_.Full(); }

 private:
  // Writes the characters of s[0..size) that start before `until`; returns where they end.
  std::size_t Write(const unsigned char* s, std::size_t size, std::size_t until) {
    // When `until` equals size, every byte is a whole character. Otherwise characters are stepped
    // over until one reaches `until`, and the last may run past it. For example, with GBK, one
    // held lead byte and four taken bytes, until is 1; if s[0] pairs with s[1], end becomes 2.
    std::size_t end = until;
    if (until < size) {
      for (end = 0; end < until;) {
        end += gbk_ ? (GbkPairing::StartsPair(s[end], end + 1 < size ? s[end + 1] : 0) ? 2 : 1)
                    : Utf8Decode::Next(s, size, end).length;
      }
    }
    // The buffer only grows and is reused across calls, sized at four output bytes per input byte
    // plus 32.
    if (buffer_.size() < 4 * end + 32) buffer_.resize(4 * end + 32);
    char* const out = buffer_.data();
    const char* stop = gbk_ ? IMCode::Pieces::WriteGbk(s, end, bits_, out) : IMCode::Pieces::WriteUtf8(s, end, bits_, out);
    writer_.Write(std::string_view(out, static_cast<std::size_t>(stop - out)));
    return end;
  }

  Internal::PieceJoiner joiner_;
  bool gbk_;
  IMCode::PinyinOptions bits_;
  TextWriter& writer_;
  std::string buffer_;
};

template <class Source>
void FeedInParts(Source& source, TextWriter& writer, std::string_view text) {
  // Full is checked before each part, so a long text stops within one part of the limit; Flush
  // after each part passes the finished bytes on to the writer's output.
  while (!text.empty() && !writer.Full()) {
    const std::string_view part = text.substr(0, PartBytes);
    source.Feed(part);
    text.remove_prefix(part.size());
    writer.Flush();
  }
}

// Converts a whole text with the given reader: the first part, then room for the rest at the
// first part's rate, so that a long text takes one allocation rather than a chain of doublings.
template <class Source>
std::string ConvertWhole(Source& source, TextWriter& writer, std::string_view text, std::size_t max_length) {
  const std::string_view first = text.substr(0, PartBytes);
  FeedInParts(source, writer, first);
  if (first.size() < text.size() && !writer.Full()) {
    std::string& output = writer.Output();
    // Example: if the first 65536 bytes gave 131072 result bytes, the rate is 2; with 1,000,000
    // bytes left, the guess is 131072 + 2,100,000 + 64. The reservation is capped at half of
    // max_length plus 64, which cannot overflow even for NoLimit.
    const double rate = double(output.size()) / double(first.size());
    const std::size_t guess = output.size() + std::size_t(rate * 1.05 * double(text.size() - first.size())) + 64;
    output.reserve(std::min(guess, max_length / 2 + 64));
    FeedInParts(source, writer, text.substr(first.size()));
  }
  // Finish reads the held partial bytes, and EndText settles the held trailing whitespace, before
  // the output is moved out.
  source.Finish();
  writer.EndText();
  return std::move(writer.Output());
}

}  // namespace

const char* Version() { return TOLVIA_PINYIN_VERSION; }

Status Check(const Options& options) {
  // Unknown values are tested first, so a value from a later version reports as unknown rather
  // than as a bad combination. The comparison relies on Zhuyin being the last enumerator.
  if (options.style > Style::Zhuyin) return Status::UnknownStyle;
  if (options.reading != Reading::InContext && options.reading != Reading::FixedTable) return Status::UnknownReading;
  if (options.encoding != Encoding::Utf8 && options.encoding != Encoding::Gbk) return Status::UnknownEncoding;
  for (const auto word : options.reserved_words)
    if (word != 0) return Status::ReservedNotZero;
  // The fixed table allows only the two toneless styles.
  if (options.reading == Reading::FixedTable && options.style != Style::Toneless && options.style != Style::Initials)
    return Status::NoTonesInFixedTable;
  if (options.reading == Reading::FixedTable && (options.every_reading || options.names)) return Status::FixedTableHasOneReading;
  if (options.every_reading && options.names) return Status::NamesWithEveryReading;
  return Status::Ok;
}

const char* Describe(Status status) {
  switch (status) {
    case Status::Ok: return "";
    case Status::UnknownStyle: return "the style is not one this version of the library knows";
    case Status::UnknownReading: return "the reading is not one this version of the library knows";
    case Status::UnknownEncoding: return "the encoding is not one this version of the library knows";
    case Status::ReservedNotZero: return "a reserved field of the options is set: the caller expects a later version of the library";
    case Status::NoTonesInFixedTable: return "the fixed table has no tones: a style with tones needs the reading in context";
    case Status::FixedTableHasOneReading:
      return "the fixed table has one reading per character: every reading and names need the reading in context";
    case Status::NamesWithEveryReading: return "a name is written with one reading per character, not every reading";
  }
  return "unknown status";
}

std::string Convert(std::string_view text, const Options& options) {
  // A zero limit returns empty before anything is read.
  if (Check(options) != Status::Ok || options.max_length == 0) return {};
  // HanziToPinyin takes an int limit, clamped here to INT_MAX. The direct call is used when
  // max_length fits in an int or the text is under INT_MAX/4 bytes; other cases go through
  // TextWriter, which counts in size_t.
  if (IsExact(options) && options.encoding == Encoding::Gbk &&
      (options.max_length <= static_cast<std::size_t>(INT_MAX) || text.size() < static_cast<std::size_t>(INT_MAX) / 4)) {
    return IMCode::HanziToPinyin(text, OptionBits(options), static_cast<int>(std::min<std::size_t>(options.max_length, INT_MAX)));
  }
  TextWriter writer(options);
  if (IsExact(options)) {
    ExactReader reader(options, writer);
    return ConvertWhole(reader, writer, text, options.max_length);
  }
  Reader<TextWriter> reader(options, writer);
  return ConvertWhole(reader, writer, text, options.max_length);
}

// Unlike Convert, this always goes through Reader, even for the fixed table.
std::string Internal::ConvertThroughTokens(std::string_view text, const Options& options) {
  if (Check(options) != Status::Ok || options.max_length == 0) return {};
  TextWriter writer(options);
  Reader<TextWriter> reader(options, writer);
  return ConvertWhole(reader, writer, text, options.max_length);
}

std::string_view SyllableText(Syllable syllable, Style style) {
  // A number at or past Count gives an empty view instead of indexing past the tables.
  if (syllable >= Syllables::Count) return {};
  switch (style) {
    case Style::Toneless: return Syllables::TextsOf<Style::Toneless>[syllable].view();
    case Style::Initials: return Syllables::TextsOf<Style::Initials>[syllable].view();
    case Style::ToneMarks: return Syllables::TextsOf<Style::ToneMarks>[syllable].view();
    case Style::ToneNumbers: return Syllables::TextsOf<Style::ToneNumbers>[syllable].view();
    case Style::Zhuyin: return Syllables::TextsOf<Style::Zhuyin>[syllable].view();
  }
  return {};
}

unsigned SyllableTone(Syllable syllable) { return Syllables::Tone(syllable); }

Syllable SyllableCount() { return static_cast<Syllable>(Syllables::Count); }

std::vector<Syllable> Readings(char32_t character) {
  // CharNumber 0 marks a character without readings. Otherwise ReadingsStart[number] to
  // ReadingsStart[number + 1] bounds its slice of EveryReading.
  const std::uint16_t number = IMCode::Context::CharNumber(character);
  if (number == 0) return {};
  return std::vector<Syllable>(IMCode::Context::EveryReading + IMCode::Context::ReadingsStart[number],
                               IMCode::Context::EveryReading + IMCode::Context::ReadingsStart[number + 1]);
}

std::vector<Token> Read(std::string_view text, const Options& options) {
  std::vector<Token> tokens;
  // Read ignores max_length; options that fail Check give an empty vector.
  if (Check(options) != Status::Ok) return tokens;
  TokenCollector collector(&tokens);
  Reader<TokenCollector> reader(options, collector);
  reader.Feed(text);
  reader.Finish();
  return tokens;
}

// ---------------------------------------------------------------------------------------------

struct TokenReader::State {
  explicit State(const Options& options)
      : valid(Check(options) == Status::Ok), reader(options, collector) {}
  bool valid;
  TokenCollector collector;
  Reader<TokenCollector> reader;
};

TokenReader::TokenReader(const Options& options) : state_(std::make_unique<State>(options)) {}
TokenReader::~TokenReader() = default;
TokenReader::TokenReader(TokenReader&&) noexcept = default;
TokenReader& TokenReader::operator=(TokenReader&&) noexcept = default;

void TokenReader::Feed(std::string_view piece, std::vector<Token>& tokens) {
  if (!state_ || !state_->valid) return;
  // The collector keeps a pointer, so each call points it at the caller's vector before reading.
  state_->collector.SetTokens(&tokens);
  state_->reader.Feed(piece);
}

void TokenReader::Finish(std::vector<Token>& tokens) {
  if (!state_ || !state_->valid) return;
  state_->collector.SetTokens(&tokens);
  state_->reader.Finish();
}

// ---------------------------------------------------------------------------------------------

struct Stream::State {
  // Both readers are built whatever the reading, and exact picks the one that is used. The writer
  // must be declared before the readers, since they are constructed with a reference to it.
  explicit State(const Options& options)
      : valid(Check(options) == Status::Ok && options.max_length != 0),
        exact(IsExact(options)),
        writer(options),
        reader(options, writer),
        exact_reader(options, writer) {}
  bool valid;
  bool exact;
  TextWriter writer;
  Reader<TextWriter> reader;
  ExactReader exact_reader;
};

Stream::Stream(const Options& options) : state_(std::make_unique<State>(options)) {}
Stream::~Stream() = default;
Stream::Stream(Stream&&) noexcept = default;
Stream& Stream::operator=(Stream&&) noexcept = default;

void Stream::Feed(std::string_view piece) {
  // A moved-from Stream has no state; both that and invalid options make Feed a no-op.
  if (!state_ || !state_->valid) return;
  if (state_->exact) {
    FeedInParts(state_->exact_reader, state_->writer, piece);
  } else {
    FeedInParts(state_->reader, state_->writer, piece);
  }
}

void Stream::Finish() {
  if (!state_ || !state_->valid) return;
  if (state_->exact) {
    state_->exact_reader.Finish();
  } else {
    state_->reader.Finish();
  }
  state_->writer.EndText();
}

std::string& Stream::Output() {
  // Without state there is no writer, so a per-thread string is returned and the reference stays
  // valid for the caller.
  static thread_local std::string moved_from;
  return state_ ? state_->writer.Output() : moved_from;
}

// Invalid or moved-from streams report full, so a caller feeding until Full stops at once.
bool Stream::Full() const { return !state_ || !state_->valid || state_->writer.Full(); }

}  // namespace TolviaPinyin
