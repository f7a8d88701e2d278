// Throughput of the converter beside the memory-bandwidth floor (memcpy) and a general-purpose
// peer (ICU's Han-Latin transliterator), on the same deterministic text, in one run.
//
//   build-dir/bench/throughput_bench --benchmark_repetitions=5
//       --benchmark_out=throughput.json --benchmark_out_format=json   (one command line)
//
// Every figure counts the text in GBK bytes (bytes_per_second), so that all rows measure the
// same amount of text; the UTF-8 rows also report their own input rate (utf8_bytes_per_second).
// Rows: HanziToPinyin (the exact conversion, GBK), Convert per character and in context on the
// same text as UTF-8 and GBK, Stream fed in pieces, and Read (the tokens alone).
#include <benchmark/benchmark.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "Corpus.h"
#include "GbkText.h"
#include "IMCode.h"
#include "Pinyin.h"

namespace {

// ICU runs at well under 1 MB/s, so it gets a slice; the slice ends at a line break.
constexpr std::size_t IcuSliceBytes = 256 * 1024;

const std::string& Gbk() { return Corpus::Gbk(); }

const std::string& Utf8() {
  static const std::string text = GbkText::ToUtf8(Gbk());
  return text;
}

const std::vector<std::string_view>& Lines() {
  static const std::vector<std::string_view> lines = [] {
    std::vector<std::string_view> result;
    std::string_view rest = Gbk();
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      const std::size_t length = end == std::string_view::npos ? rest.size() : end + 1;
      result.push_back(rest.substr(0, length));
      rest.remove_prefix(length);
    }
    return result;
  }();
  return lines;
}

std::string_view IcuSliceGbk() {
  const std::string_view head = std::string_view(Gbk()).substr(0, IcuSliceBytes);
  return head.substr(0, head.rfind('\n') + 1);
}

void Memcpy(benchmark::State& state) {
  const std::string& source = Gbk();
  std::vector<char> target(source.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}

void HanziToPinyin(benchmark::State& state) {
  const std::string& source = Gbk();
  std::size_t out_size = 0;
  for (auto _ : state) {
    std::string pinyin = IMCode::HanziToPinyin(source, IMCode::poFullSyllable, INT_MAX);
    out_size = pinyin.size();
    benchmark::DoNotOptimize(pinyin.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
  state.counters["output_bytes"] = static_cast<double>(out_size);
}

// The window's call, one per line: MaxLength 255 cuts the longer lines, and the walk stops
// there. (One call on the whole text would stop after its first few hundred bytes.)
void HanziToPinyinLines255(benchmark::State& state) {
  const std::vector<std::string_view>& lines = Lines();
  for (auto _ : state) {
    for (std::string_view line : lines) {
      std::string pinyin = IMCode::HanziToPinyin(line, IMCode::poFullSyllable, 255);
      benchmark::DoNotOptimize(pinyin.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Gbk().size()));
  state.counters["lines"] = static_cast<double>(lines.size());
}

TolviaPinyin::Options Options(TolviaPinyin::Reading reading, TolviaPinyin::Encoding encoding) {
  TolviaPinyin::Options options;
  options.reading = reading;
  options.encoding = encoding;
  return options;
}

// Convert of the whole text in one call.
void ConvertWhole(benchmark::State& state, const std::string& source, const TolviaPinyin::Options& options) {
  std::size_t out_size = 0;
  for (auto _ : state) {
    std::string pinyin = TolviaPinyin::Convert(source, options);
    out_size = pinyin.size();
    benchmark::DoNotOptimize(pinyin.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Gbk().size()));
  state.counters["input_bytes_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations() * source.size()), benchmark::Counter::kIsRate);
  state.counters["output_bytes"] = static_cast<double>(out_size);
}

void ConvertFixedTableUtf8(benchmark::State& state) {
  ConvertWhole(state, Utf8(), Options(TolviaPinyin::Reading::FixedTable, TolviaPinyin::Encoding::Utf8));
}

// The reading in context on the same text: the whole text in one call, and line by line as the
// command line reads it (a line is the unit of context there).
void ConvertInContext(benchmark::State& state) {
  ConvertWhole(state, Utf8(), Options(TolviaPinyin::Reading::InContext, TolviaPinyin::Encoding::Utf8));
}

// The same reading written in each style with tones, to set beside the toneless row.
void ConvertInContextStyle(benchmark::State& state, TolviaPinyin::Style style) {
  TolviaPinyin::Options options;
  options.style = style;
  ConvertWhole(state, Utf8(), options);
}
void ConvertToneMarks(benchmark::State& state) { ConvertInContextStyle(state, TolviaPinyin::Style::ToneMarks); }
void ConvertToneNumbers(benchmark::State& state) { ConvertInContextStyle(state, TolviaPinyin::Style::ToneNumbers); }
void ConvertZhuyin(benchmark::State& state) { ConvertInContextStyle(state, TolviaPinyin::Style::Zhuyin); }
void ConvertSandhi(benchmark::State& state) {
  TolviaPinyin::Options options;
  options.style = TolviaPinyin::Style::ToneMarks;
  options.sandhi = true;
  ConvertWhole(state, Utf8(), options);
}

void ConvertInContextGbk(benchmark::State& state) {
  ConvertWhole(state, Gbk(), Options(TolviaPinyin::Reading::InContext, TolviaPinyin::Encoding::Gbk));
}

void ConvertInContextLines(benchmark::State& state) {
  const std::string& source = Utf8();
  std::vector<std::string_view> lines;
  for (std::string_view rest = source; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    const std::size_t length = end == std::string_view::npos ? rest.size() : end + 1;
    lines.push_back(rest.substr(0, length));
    rest.remove_prefix(length);
  }
  const TolviaPinyin::Options options;
  for (auto _ : state) {
    for (std::string_view line : lines) {
      std::string pinyin = TolviaPinyin::Convert(line, options);
      benchmark::DoNotOptimize(pinyin.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Gbk().size()));
  state.counters["lines"] = static_cast<double>(lines.size());
}

// A Stream fed 4 KiB at a time, as a program reading a file feeds it.
void StreamPieces(benchmark::State& state, const std::string& source, const TolviaPinyin::Options& options) {
  for (auto _ : state) {
    TolviaPinyin::Stream stream(options);
    std::size_t taken = 0;
    for (std::size_t at = 0; at < source.size(); at += 4096) {
      stream.Feed(std::string_view(source).substr(at, 4096));
      taken += stream.Output().size();
      stream.Output().clear();
    }
    stream.Finish();
    benchmark::DoNotOptimize(taken + stream.Output().size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Gbk().size()));
}

void StreamFixedTableGbk(benchmark::State& state) {
  StreamPieces(state, Gbk(), Options(TolviaPinyin::Reading::FixedTable, TolviaPinyin::Encoding::Gbk));
}

void StreamInContext(benchmark::State& state) {
  StreamPieces(state, Utf8(), Options(TolviaPinyin::Reading::InContext, TolviaPinyin::Encoding::Utf8));
}

// The reading alone: the tokens of the whole text, no text written.
void ReadTokens(benchmark::State& state) {
  const std::string& source = Utf8();
  for (auto _ : state) {
    std::vector<TolviaPinyin::Token> tokens = TolviaPinyin::Read(source);
    benchmark::DoNotOptimize(tokens.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Gbk().size()));
}

// The UTF-8 to GBK step alone, which the fixed table on UTF-8 takes one character at a time.
void GbkTextFromUtf8(benchmark::State& state) {
  const std::string& source = Utf8();
  for (auto _ : state) {
    std::string gbk = GbkText::FromUtf8(source);
    benchmark::DoNotOptimize(gbk.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Gbk().size()));
}

void IcuHanLatin(benchmark::State& state) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> transliterator(
      icu::Transliterator::createInstance("Han-Latin", UTRANS_FORWARD, status));
  if (U_FAILURE(status) || !transliterator) {
    state.SkipWithError("ICU has no Han-Latin transliterator");
    return;
  }
  const std::string_view slice = IcuSliceGbk();
  const std::string utf8 = GbkText::ToUtf8(slice);
  const icu::UnicodeString source = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  for (auto _ : state) {
    icu::UnicodeString text(source);
    transliterator->transliterate(text);
    benchmark::DoNotOptimize(text.getBuffer());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * slice.size()));
}

// Keeps each benchmark's bytes per second: the median when repeated, else its one run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && run.run_type != Run::RT_Iteration) continue;
      if (run.error_occurred) continue;
      const auto rate = run.counters.find("bytes_per_second");
      if (rate == run.counters.end()) continue;
      Rate& kept = rates_[run.run_name.function_name];
      if (median || !kept.median) kept = {rate->second.value, median};
    }
  }

  void PrintRatios() const {
    const double floor = Get("memcpy"), icu = Get("ICU_Han-Latin");
    std::printf("\nText rate in MB/s (10^6 bytes of GBK text per second)%s:\n",
                Any(&Rate::median) ? ", medians of the repetitions" : "");
    std::printf("%-30s %12s %12s %14s\n", "", "MB/s", "/ memcpy", "/ ICU");
    for (const char* name : Order) {
      const double rate = Get(name);
      if (rate <= 0) continue;
      std::printf("%-30s %12.2f %11.2f%% %13.0fx\n", name, rate / 1e6, floor > 0 ? 100 * rate / floor : 0.0,
                  icu > 0 ? rate / icu : 0.0);
    }
    const double context = Get("Convert_in_context"), fixed_utf8 = Get("Convert_fixed_table_utf8");
    if (context > 0 && fixed_utf8 > 0)
      std::printf("\nIn context / the fixed table on the same UTF-8 text: %.2f (target >= 0.33: %s)\n", context / fixed_utf8,
                  context >= fixed_utf8 / 3 ? "met" : "NOT met");
    if (context > 0) {
      std::printf("\nEach style / toneless, read in context (target >= 0.90):");
      for (const char* style : {"Convert_tone_marks", "Convert_tone_numbers", "Convert_zhuyin", "Convert_tone_marks_sandhi"})
        if (Get(style) > 0) std::printf(" %s %.2f", style + 8, Get(style) / context);
      std::printf("\n");
    }
    const double core = Get("HanziToPinyin");
    if (core > 0 && floor > 0 && icu > 0 && fixed_utf8 > 0) {
      std::printf("\nTargets: core >= 20%% of memcpy: %s (%.1f%%); core >= 1000x ICU: %s (%.0fx); "
                  "UTF-8 entry >= half the core: %s (%.2f)\n",
                  core >= 0.2 * floor ? "met" : "NOT met", 100 * core / floor, core >= 1000 * icu ? "met" : "NOT met",
                  core / icu, fixed_utf8 >= 0.5 * core ? "met" : "NOT met", fixed_utf8 / core);
    }
  }

 private:
  struct Rate {
    double value = 0;
    bool median = false;
  };
  static constexpr const char* Order[] = {"memcpy",
                                          "HanziToPinyin",
                                          "HanziToPinyin_lines_255",
                                          "Stream_fixed_table_gbk",
                                          "Convert_fixed_table_utf8",
                                          "Convert_in_context",
                                          "Convert_in_context_gbk",
                                          "Convert_in_context_lines",
                                          "Convert_tone_marks",
                                          "Convert_tone_numbers",
                                          "Convert_zhuyin",
                                          "Convert_tone_marks_sandhi",
                                          "Stream_in_context",
                                          "Read_tokens",
                                          "GbkText_FromUtf8",
                                          "ICU_Han-Latin"};

  double Get(const std::string& name) const {
    const auto found = rates_.find(name);
    return found == rates_.end() ? 0 : found->second.value;
  }
  bool Any(bool Rate::*field) const {
    for (const auto& [name, rate] : rates_)
      if (rate.*field) return true;
    return false;
  }

  std::map<std::string, Rate> rates_;
};

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // glibc maps a block of more than 32 MiB afresh on every call and gives it back after: a row
  // whose result passes that size (tone marks and zhuyin on this corpus, not toneless) would
  // time the kernel's clearing of new pages instead of the conversion. Every row reuses its
  // memory instead.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Build the texts before any timing starts.
  std::printf("Corpus: %zu bytes of GBK, %zu bytes as UTF-8, %zu lines; ICU slice %zu bytes\n", Gbk().size(),
              Utf8().size(), Lines().size(), IcuSliceGbk().size());
  benchmark::RegisterBenchmark("memcpy", Memcpy)->UseRealTime();
  benchmark::RegisterBenchmark("HanziToPinyin", HanziToPinyin)->UseRealTime();
  benchmark::RegisterBenchmark("HanziToPinyin_lines_255", HanziToPinyinLines255)->UseRealTime();
  benchmark::RegisterBenchmark("Stream_fixed_table_gbk", StreamFixedTableGbk)->UseRealTime();
  benchmark::RegisterBenchmark("Convert_fixed_table_utf8", ConvertFixedTableUtf8)->UseRealTime();
  benchmark::RegisterBenchmark("Convert_in_context", ConvertInContext)->UseRealTime();
  benchmark::RegisterBenchmark("Convert_in_context_gbk", ConvertInContextGbk)->UseRealTime();
  benchmark::RegisterBenchmark("Convert_in_context_lines", ConvertInContextLines)->UseRealTime();
  benchmark::RegisterBenchmark("Convert_tone_marks", ConvertToneMarks)->UseRealTime();
  benchmark::RegisterBenchmark("Convert_tone_numbers", ConvertToneNumbers)->UseRealTime();
  benchmark::RegisterBenchmark("Convert_zhuyin", ConvertZhuyin)->UseRealTime();
  benchmark::RegisterBenchmark("Convert_tone_marks_sandhi", ConvertSandhi)->UseRealTime();
  benchmark::RegisterBenchmark("Stream_in_context", StreamInContext)->UseRealTime();
  benchmark::RegisterBenchmark("Read_tokens", ReadTokens)->UseRealTime();
  benchmark::RegisterBenchmark("GbkText_FromUtf8", GbkTextFromUtf8)->UseRealTime();
  benchmark::RegisterBenchmark("ICU_Han-Latin", IcuHanLatin)->UseRealTime();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
