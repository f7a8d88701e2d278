// Throughput of the converter beside the memory-bandwidth floor (memcpy) and a general-purpose
// peer (ICU's Han-Latin transliterator), on the same deterministic text, in one run.
//
//   build-dir/bench/throughput_bench --benchmark_repetitions=5
//       --benchmark_out=throughput.json --benchmark_out_format=json   (one command line)
//
// Every figure counts the text in GBK bytes (bytes_per_second), so that all rows measure the
// same amount of text; the UTF-8 rows also report their own input rate (utf8_bytes_per_second).
// The rows of the reading in context are there when the library has it (bench/CMakeLists.txt).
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

#include "Corpus.h"
#include "GbkText.h"
#include "IMCode.h"
#include "IMCodeUtf8.h"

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

void HanziToPinyinUtf8(benchmark::State& state) {
  const std::string& source = Utf8();
  for (auto _ : state) {
    std::string pinyin = IMCode::HanziToPinyinUtf8(source, IMCode::poFullSyllable, INT_MAX);
    benchmark::DoNotOptimize(pinyin.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Gbk().size()));
  state.counters["utf8_bytes_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations() * source.size()), benchmark::Counter::kIsRate);
}

// The reading in context on the same UTF-8 text: the whole text in one call, and line by line
// as the command line calls it (a line is the unit of context there).
void HanziToPinyinInContext(benchmark::State& state) {
  const std::string& source = Utf8();
  std::size_t out_size = 0;
  for (auto _ : state) {
    std::string pinyin = IMCode::HanziToPinyinInContext(source, IMCode::poFullSyllable, INT_MAX);
    out_size = pinyin.size();
    benchmark::DoNotOptimize(pinyin.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Gbk().size()));
  state.counters["utf8_bytes_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations() * source.size()), benchmark::Counter::kIsRate);
  state.counters["output_bytes"] = static_cast<double>(out_size);
}

void HanziToPinyinInContextLines(benchmark::State& state) {
  const std::string& source = Utf8();
  std::vector<std::string_view> lines;
  for (std::string_view rest = source; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    const std::size_t length = end == std::string_view::npos ? rest.size() : end + 1;
    lines.push_back(rest.substr(0, length));
    rest.remove_prefix(length);
  }
  for (auto _ : state) {
    for (std::string_view line : lines) {
      std::string pinyin = IMCode::HanziToPinyinInContext(line, IMCode::poFullSyllable, INT_MAX);
      benchmark::DoNotOptimize(pinyin.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Gbk().size()));
  state.counters["lines"] = static_cast<double>(lines.size());
}

// The UTF-8 to GBK step of HanziToPinyinUtf8 alone, to show where its time goes.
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
    const double context = Get("HanziToPinyinInContext");
    if (context > 0 && Get("HanziToPinyinUtf8") > 0) {
      std::printf("\nIn context / HanziToPinyinUtf8 (the fixed table on the same UTF-8 text): %.2f (target >= 0.33: %s)\n",
                  context / Get("HanziToPinyinUtf8"), context >= Get("HanziToPinyinUtf8") / 3 ? "met" : "NOT met");
    }
    const double core = Get("HanziToPinyin"), utf8 = Get("HanziToPinyinUtf8");
    if (core > 0 && floor > 0 && icu > 0 && utf8 > 0) {
      std::printf("\nTargets: core >= 20%% of memcpy: %s (%.1f%%); core >= 1000x ICU: %s (%.0fx); "
                  "UTF-8 entry >= half the core: %s (%.2f)\n",
                  core >= 0.2 * floor ? "met" : "NOT met", 100 * core / floor, core >= 1000 * icu ? "met" : "NOT met",
                  core / icu, utf8 >= 0.5 * core ? "met" : "NOT met", utf8 / core);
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
                                          "HanziToPinyinUtf8",
                                          "HanziToPinyinInContext",
                                          "HanziToPinyinInContext_lines",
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
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Build the texts before any timing starts.
  std::printf("Corpus: %zu bytes of GBK, %zu bytes as UTF-8, %zu lines; ICU slice %zu bytes\n", Gbk().size(),
              Utf8().size(), Lines().size(), IcuSliceGbk().size());
  benchmark::RegisterBenchmark("memcpy", Memcpy)->UseRealTime();
  benchmark::RegisterBenchmark("HanziToPinyin", HanziToPinyin)->UseRealTime();
  benchmark::RegisterBenchmark("HanziToPinyin_lines_255", HanziToPinyinLines255)->UseRealTime();
  benchmark::RegisterBenchmark("HanziToPinyinUtf8", HanziToPinyinUtf8)->UseRealTime();
  benchmark::RegisterBenchmark("HanziToPinyinInContext", HanziToPinyinInContext)->UseRealTime();
  benchmark::RegisterBenchmark("HanziToPinyinInContext_lines", HanziToPinyinInContextLines)->UseRealTime();
  benchmark::RegisterBenchmark("GbkText_FromUtf8", GbkTextFromUtf8)->UseRealTime();
  benchmark::RegisterBenchmark("ICU_Han-Latin", IcuHanLatin)->UseRealTime();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
