// hanzi2pinyin: a filter that writes the pinyin of each input line as one output line.
#include <fcntl.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "LineFilter.h"
#include "ParallelFilter.h"
#include "Pinyin.h"

namespace {

namespace Pinyin = TolviaPinyin;

constexpr const char* Program = "hanzi2pinyin";

// Files are read as bytes: on Windows without CR LF translation, and on either system not
// inherited by programs that this one might start.
#ifdef _WIN32
constexpr int ReadFlags = O_RDONLY | O_BINARY | O_NOINHERIT;
#else
constexpr int ReadFlags = O_RDONLY | O_CLOEXEC;
#endif

constexpr const char* HelpText =
    "Usage: hanzi2pinyin [OPTION]... [FILE]...\n"
    "Writes the pinyin of each line of the FILEs to standard output, one output line\n"
    "per input line. With no FILE, or when FILE is -, reads standard input. Each line is read\n"
    "in context: its words decide the readings (银行 yin hang, 行走 xing zou).\n"
    "\n"
    "  --tones marks       write tone marks: ni hao as nǐ hǎo (UTF-8)\n"
    "  --tones numbers     write tone numbers: ni3 hao3, the neutral tone 5 (le5)\n"
    "  --zhuyin            write zhuyin (bopomofo): ㄋㄧˇ ㄏㄠˇ (UTF-8)\n"
    "  --initials          write the first letter of each syllable only\n"
    "  --sandhi            change the tones as reading aloud does: yi ge as yí gè, ni hao\n"
    "                      as ní hǎo (default: each character its own tone)\n"
    "  --all-readings      write every reading of each character, most common first,\n"
    "                      joined by \"/\": 行 as xing/hang/heng\n"
    "  --names             each line is a person's name: the surname reads as a surname\n"
    "                      (单 Shan, 尉迟 Yuchi); written Ouyang Xiu\n"
    "  --per-character     give each character its one fixed reading, without context or\n"
    "                      tones\n"
    "  --gbk               the input is GBK bytes (default: UTF-8)\n"
    "  --question-marks    write \"?\" for a character without a reading\n"
    "  --keep-symbols      keep punctuation, spaces and other one-byte symbols (full-width\n"
    "                      ones as ASCII)\n"
    "  --max-length N      cut each output line to N bytes (default: no limit)\n"
    "  --jobs N            convert on N threads, 1 to 256 (default 1): the same output,\n"
    "                      sooner for large inputs\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "A character without a reading gives \"?\" with --question-marks, else nothing, and a space;\n"
    "so does a character that GBK cannot hold, unless it is Chinese and read in context. A byte\n"
    "that is not UTF-8 counts as the symbol \"?\".\n"
    "Exit status: 0 on success, 1 when a file could not be read or the output not written,\n"
    "2 on a usage error.\n";

// The parsed command line: options for the converter, the inputs in order, the option text that
// set the style (empty until one does), and the thread count.
struct Settings {
  Pinyin::Options options;
  std::vector<std::string> files;
  std::string style_option;  // the option that chose the style, if one did
  unsigned jobs = 1;         // threads that convert
};

// Thrown anywhere in parsing and caught in main, which prints the message with a pointer to --help
// and exits with status 2.
struct UsageError {
  std::string message;
};

// Accepts only decimal digits that fill the whole text: "12" gives 12 and "0" gives 0, while "",
// "12x", "-1", "+1" and a value too large for size_t give nullopt.
std::optional<std::size_t> ParseLength(std::string_view text) {
  std::size_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// One option chooses how syllables are written.
void ChooseStyle(Settings& settings, Pinyin::Style style, std::string_view option) {
  // The first style option never conflicts, and repeating the same style is allowed; a different
  // one throws naming both, e.g. "--tones marks and --zhuyin choose two ways of writing: give
  // one".
  if (!settings.style_option.empty() && settings.options.style != style)
    throw UsageError{settings.style_option + " and " + std::string(option) + " choose two ways of writing: give one"};
  settings.options.style = style;
  // Kept as a std::string, because the later Check errors in ParseCommandLine name it after argv
  // has been walked.
  settings.style_option = option;
}

// The value of an option that takes one, given as "--name=VALUE" or as the next argument
// (which it then takes); nullopt when arg is not that option.
std::optional<std::string_view> OptionValue(std::string_view arg, std::string_view name, int argc, char** argv, int& i,
                                            const char* missing) {
  // The separate form takes argv[i + 1] and advances the caller's i, so the main loop skips the
  // value; with no argument left it throws the given message.
  if (arg == name) {
    if (i + 1 >= argc) throw UsageError{missing};
    return std::string_view(argv[++i]);
  }
  // The '=' test keeps "--tonesx" from matching "--tones"; "--tones=" yields an empty value, which
  // the caller then rejects.
  if (arg.starts_with(name) && arg.substr(name.size()).starts_with("=")) return arg.substr(name.size() + 1);
  return std::nullopt;
}

// Settings, or the exit status when the command line asks for no conversion.
std::variant<Settings, int> ParseCommandLine(int argc, char** argv) {
  Settings settings;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // After "--" every argument is a file, even one starting with "-"; a lone "-" is standard
    // input.
    if (options_done || arg == "-" || !arg.starts_with("-")) {
      settings.files.emplace_back(arg);
    } else if (arg == "--") {
      options_done = true;
    } else if (arg == "--help" || arg == "-h") {
      // Help and version return a status instead of Settings, so nothing is converted; a usage
      // error in an earlier argument has already been thrown.
      std::fputs(HelpText, stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("%s %s\n", Program, TOLVIA_VERSION);
      return 0;
    } else if (arg == "--per-character") {
      settings.options.reading = Pinyin::Reading::FixedTable;
    } else if (arg == "--gbk") {
      settings.options.encoding = Pinyin::Encoding::Gbk;
    } else if (arg == "--initials") {
      ChooseStyle(settings, Pinyin::Style::Initials, arg);
    } else if (arg == "--zhuyin") {
      ChooseStyle(settings, Pinyin::Style::Zhuyin, arg);
    } else if (const auto tones = OptionValue(arg, "--tones", argc, argv, i, "--tones needs 'marks' or 'numbers'")) {
      if (*tones == "marks") {
        ChooseStyle(settings, Pinyin::Style::ToneMarks, "--tones marks");
      } else if (*tones == "numbers") {
        ChooseStyle(settings, Pinyin::Style::ToneNumbers, "--tones numbers");
      } else {
        throw UsageError{"--tones needs 'marks' or 'numbers', not '" + std::string(*tones) + "'"};
      }
    } else if (arg == "--sandhi") {
      settings.options.sandhi = true;
    } else if (arg == "--all-readings") {
      settings.options.every_reading = true;
    } else if (arg == "--names") {
      settings.options.names = true;
    } else if (arg == "--question-marks") {
      settings.options.question_marks = true;
    } else if (arg == "--keep-symbols") {
      settings.options.keep_symbols = true;
    } else if (const auto max_length = OptionValue(arg, "--max-length", argc, argv, i, "--max-length needs a number")) {
      const std::optional<std::size_t> length = ParseLength(*max_length);
      if (!length)
        throw UsageError{"--max-length needs a whole number of bytes, 0 or more, not '" + std::string(*max_length) + "'"};
      settings.options.max_length = *length;
    } else if (const auto value = OptionValue(arg, "--jobs", argc, argv, i, "--jobs needs a number of threads")) {
      const std::optional<std::size_t> jobs = ParseLength(*value);
      // ParseLength gives a size_t, so the range 1 to MaxJobs is checked before the narrowing
      // cast.
      if (!jobs || *jobs < 1 || *jobs > ParallelFilter::MaxJobs)
        throw UsageError{"--jobs needs a number of threads from 1 to " + std::to_string(ParallelFilter::MaxJobs) +
                         ", not '" + std::string(*value) + "'"};
      settings.jobs = static_cast<unsigned>(*jobs);
    } else {
      throw UsageError{"unknown option '" + std::string(arg) + "'"};
    }
  }
  // With no file named, standard input is read once, as if "-" were given.
  if (settings.files.empty()) settings.files.emplace_back("-");
  // Checked after every argument is read, so a conflict is reported the same way whatever order
  // its options came in.
  switch (Pinyin::Check(settings.options)) {
    case Pinyin::Status::NoTonesInFixedTable:
      throw UsageError{"--per-character reads the fixed table, which has no tones: " + settings.style_option +
                       " needs the reading in context"};
    case Pinyin::Status::FixedTableHasOneReading:
      // Only --names or --all-readings can lead here, so the message names --names when it is set,
      // else --all-readings.
      throw UsageError{std::string("--per-character reads the fixed table, with one reading per character: ") +
                       (settings.options.names ? "--names" : "--all-readings") + " needs the reading in context"};
    case Pinyin::Status::NamesWithEveryReading:
      throw UsageError{"--names and --all-readings: a name is written with one reading per character"};
    default:
      break;
  }
  return settings;
}

// Standard output, written in large blocks; a failed write ends the program.
class Output {
 public:
  // Flushing here also sends what was buffered when an exception unwinds out of Run.
  ~Output() { Flush(); }

  // Order is kept: the buffer is emptied before a large piece goes out. With 60 KiB buffered, a 10
  // KiB write flushes the 60 then buffers the 10; a 100 KiB write flushes and then goes straight
  // to the descriptor.
  void Write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > Capacity) Flush();
    if (bytes.size() >= Capacity) {
      WriteAll(bytes);
    } else {
      buffer_.append(bytes);
    }
  }

  // On an empty buffer WriteAll's loop does not run, so nothing is written.
  void Flush() {
    WriteAll(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t Capacity = 64 * 1024;

  static void WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
      // A short write leaves the rest for the next turn; EINTR retries; a zero-byte write is
      // reported as EIO. _Exit ends at once without destructors, so ~Output never retries the
      // failed write.
      const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        std::fprintf(stderr, "%s: cannot write the output: %s\n", Program, std::strerror(n < 0 ? errno : EIO));
        std::_Exit(1);
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  std::string buffer_;
};

// "-" reads as "standard input", any other name is quoted: "a.txt" gives "'a.txt'".
std::string Describe(const std::string& file) { return file == "-" ? "standard input" : "'" + file + "'"; }

void CannotRead(const std::string& file, int error) {
  std::fprintf(stderr, "%s: cannot read %s: %s\n", Program, Describe(file).c_str(), std::strerror(error));
}

// Opens an input: standard input for "-". Returns -1, having said why, when it cannot.
int OpenInput(const std::string& file) {
  // errno is read right after open fails, before anything else can change it; "-" is never opened,
  // only reused.
  const int fd = file == "-" ? STDIN_FILENO : ::open(file.c_str(), ReadFlags);
  if (fd < 0) CannotRead(file, errno);
  return fd;
}

// A line filter that appends to a string: the converter of one thread of --jobs.
class LinesToString final : public ParallelFilter::LineConverter {
 public:
  // sink_ is declared before filter_, so it is built first and filter_ can hold it; swapping the
  // two members would hand filter_ an unbuilt sink.
  LinesToString(const Settings& settings, std::string& out) : sink_{out}, filter_(settings.options, sink_) {}
  void Feed(std::string_view bytes) override { filter_.Feed(bytes); }
  bool Finish() override { return filter_.Finish(); }

 private:
  Pinyin::StringSink sink_;
  Pinyin::LineFilter<Pinyin::StringSink> filter_;
};

// Converts one file, or standard input for "-". Returns false, having said why, when it cannot
// be read to its end.
bool ConvertFile(const std::string& file, const Settings& settings, Output& output, bool& unterminated) {
  const bool is_stdin = file == "-";
  const int fd = OpenInput(file);
  if (fd < 0) return false;
  // The filter writes straight into the shared Output, which buffers it.
  Pinyin::LineFilter filter(settings.options, output);
  std::vector<char> block(256 * 1024);
  bool ok = true;
  for (;;) {
    // Blocks of 256 KiB are fed as read; Feed accepts bytes split anywhere, so a line or character
    // may span two blocks.
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      CannotRead(file, errno);
      ok = false;
      break;
    }
    if (n == 0) break;
    filter.Feed(std::string_view(block.data(), static_cast<std::size_t>(n)));
  }
  // Finish runs even after a read error, so the lines already fed still reach the output.
  unterminated = filter.Finish();
  // Standard input stays open, so a later "-" reads from it again and finds only what is left.
  if (!is_stdin) ::close(fd);
  return ok;
}

int Run(const Settings& settings) {
  Output output;
  if (settings.jobs > 1) {
    // Each thread gets its own LinesToString over its own string; ParallelFilter calls the write
    // lambda from one thread at a time, so the single Output buffer needs no lock.
    const ParallelFilter::Parts parts{
        [&settings](std::string& out) { return std::make_unique<LinesToString>(settings, out); }, OpenInput, CannotRead,
        [&output](std::string_view bytes) { output.Write(bytes); }};
    const int status = ParallelFilter::Run(settings.files, settings.jobs, parts);
    // Flushed before returning, as the destructor would, so every byte is out before main returns.
    output.Flush();
    return status;
  }
  bool all_read = true;
  bool unterminated = false;
  for (const std::string& file : settings.files) {
    // Lines of two inputs never run together.
    if (unterminated) output.Write("\n");
    // Reset before the call because ConvertFile returns early on a failed open without setting it.
    // With "a" (no final break), a missing file and "b", the newline is written before the missing
    // file and none before "b": exactly one.
    unterminated = false;
    if (!ConvertFile(file, settings, output, unterminated)) all_read = false;
  }
  output.Flush();
  // A file that fails does not stop the others; any failure makes the status 1.
  return all_read ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // Standard input, output and error carry bytes as they are, line breaks included, as on
  // other systems.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  try {
    const std::variant<Settings, int> parsed = ParseCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    // Run's status becomes the exit status: 0, or 1 when a file could not be read.
    return Run(std::get<Settings>(parsed));
  } catch (const UsageError& error) {
    std::fprintf(stderr, "%s: %s (see %s --help)\n", Program, error.message.c_str(), Program);
    return 2;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: out of memory\n", Program);
    return 1;
  } catch (const std::system_error& error) {  // --jobs: no thread could be started
    std::fprintf(stderr, "%s: %s\n", Program, error.what());
    return 1;
  }
}
