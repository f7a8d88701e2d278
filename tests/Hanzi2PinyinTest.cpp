// The hanzi2pinyin program, run as users run it: arguments, standard input, files.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GbkText.h"
#include "IMCode.h"
#include "ParallelFilter.h"
#include "Pinyin.h"

namespace {

// status stays at -1 unless the program was started, waited for and ended with an exit code, so a
// test that expects 0, 1 or 2 fails in every other case; out and err hold the whole bytes the
// program wrote to standard output and standard error.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

#ifdef _WIN32
// The program sits in the build folder beside the tests' own, wherever that folder is.
std::string ProgramPath() {
  // GetModuleFileNameA gives the test executable's own path, and n is the count of characters it
  // wrote, so the string is built from exactly those bytes; the program's name
  // HANZI2PINYIN_FROM_TESTS is then joined to that folder.
  char own[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, own, MAX_PATH);
  return (std::filesystem::path(std::string(own, n)).parent_path() / HANZI2PINYIN_FROM_TESTS).string();
}

// One command-line argument as the C runtime of the started program splits it again.
std::string Quote(const std::string& arg) {
  // An argument with no space, tab or quote goes through unchanged; an empty one is still quoted,
  // since an unquoted empty argument would disappear from the command line.
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes only matter before a quote: there each is doubled and one more escapes the
    // quote, elsewhere they stay as they are. Example: a\"b gives a, then 1*2+1 = 3 backslashes
    // and the quote, then b, which reads back as a\"b.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}
#else
// On other systems the program's path is given at build time as HANZI2PINYIN.
std::string ProgramPath() { return HANZI2PINYIN; }
#endif

class Hanzi2Pinyin : public testing::Test {
 protected:
  // Each test gets a directory of its own that no earlier run or other process made.
  void SetUp() override {
#ifdef _WIN32
    std::filesystem::path dir;
    // The loop ends only when a directory is created; each attempt adds the process id and a
    // counter to the name.
    for (unsigned attempt = 0;; ++attempt) {
      dir = std::filesystem::path(testing::TempDir()) /
            ("hanzi2pinyin-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt));
      if (CreateDirectoryA(dir.string().c_str(), nullptr)) break;
      // A name that already exists moves on to the next attempt; any other error fails the
      // assertion, which also ends SetUp.
      ASSERT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    }
    dir_ = dir.string();
#else
    std::string pattern = testing::TempDir() + "hanzi2pinyin-XXXXXX";
    // mkdtemp replaces the six X's in place, so after it succeeds pattern holds the name of the
    // created directory.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
#endif
  }
  void TearDown() override {
    std::error_code ignored;
    // Passing an error_code keeps TearDown from throwing when removal fails or the directory was
    // never made.
    std::filesystem::remove_all(dir_, ignored);
  }

  // Binary mode writes CR LF and bytes that are not UTF-8 unchanged. A file of the same name is
  // overwritten, and the temporary stream is closed at the end of the statement, before the path
  // is returned.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Reads the whole file in binary, so the comparisons see every CR and every invalid byte exactly
  // as the program wrote it.
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // Runs the program with these arguments and this standard input.
  Outcome Run(const std::vector<std::string>& args, const std::string& input = "") {
    // Standard input, output and error all go through files in the test's directory. Each Run
    // rewrites them, so every Outcome holds only that run's output.
    const std::string in = WriteFile("stdin", input), out = dir_ + "/stdout", err = dir_ + "/stderr";
    std::string program = ProgramPath();
#ifdef _WIN32
    // The program path is quoted as well, because the started program's runtime splits the whole
    // command line again.
    std::string command_line = Quote(program);
    for (const std::string& a : args) {
      command_line += ' ';
      command_line += Quote(a);
    }
    // The handles are made inheritable, and CreateProcessA is called with handle inheritance on,
    // so the child receives these three files as its standard handles.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = CreateFileA(in.c_str(), GENERIC_READ, share, &inherited, OPEN_EXISTING, 0, nullptr);
    // CREATE_ALWAYS truncates the output file, so bytes left from an earlier run cannot remain
    // after a shorter output.
    startup.hStdOutput = CreateFileA(out.c_str(), GENERIC_WRITE, share, &inherited, CREATE_ALWAYS, 0, nullptr);
    startup.hStdError = CreateFileA(err.c_str(), GENERIC_WRITE, share, &inherited, CREATE_ALWAYS, 0, nullptr);
    Outcome outcome;
    PROCESS_INFORMATION process{};
    // The command line is passed as a writable buffer, since CreateProcessA may change the string
    // it is given.
    if (CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process)) {
      DWORD code = 0;
      // The exit code is only taken after the wait succeeds; a failed start or a failed wait
      // leaves status at -1.
      if (WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(process.hProcess, &code))
        outcome.status = static_cast<int>(code);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
    // The parent's copies of the handles are closed after the child has ended, which releases the
    // files so they can be read and later removed.
    for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
#else
    // execv needs a null-terminated array of non-const char pointers, so the arguments are copied
    // into strings that stay alive until execv runs.
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> copies(args);
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    // In the child, a failed redirection exits with 125 and an execv that returns exits with 126.
    // _exit keeps the child from running the test process's exit handlers or flushing its stdio
    // buffers a second time.
    if (pid == 0) {
      if (!freopen(in.c_str(), "rb", stdin) || !freopen(out.c_str(), "wb", stdout) || !freopen(err.c_str(), "wb", stderr))
        _exit(125);
      execv(argv[0], argv.data());
      _exit(126);
    }
    Outcome outcome;
    int wstatus = 0;
    // A failed fork, a failed wait or a child ended by a signal leaves status at -1.
    if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) outcome.status = WEXITSTATUS(wstatus);
#endif
    // The files are read only after the child has ended, so they hold everything it wrote.
    outcome.out = ReadFile(out);
    outcome.err = ReadFile(err);
    return outcome;
  }

  std::string dir_;
};

// One run of the program: its arguments, the bytes given on standard input, and the exact standard
// output expected.
struct FilterCase {
  std::vector<std::string> args;
  std::string input;
  std::string expected;
};

TEST_F(Hanzi2Pinyin, ConvertsEachLineOfStandardInput) {
  const FilterCase cases[] = {
      {{}, "汉字转拼音\n我爱北京天安门\n", "han zi zhuan pin yin\nwo ai bei jing tian an men\n"},
      {{}, "中\r\n文\r\n", "zhong\r\nwen\r\n"},  // line breaks stay as they were
      {{}, "\n\n中\n\n", "\n\nzhong\n\n"},
      {{}, "中文", "zhong wen"},                 // a last line without a break keeps none
      {{}, "", ""},
      {{}, "中\r文\n", "zhong wen\n"},           // a lone CR is inside the line: dropped
      {{"-"}, "abc 中文, def!\n", "abc zhong wen def\n"},  // a syllable is set apart from a letter
      {{"--initials"}, "汉字转拼音\n", "h z z p y\n"},
      {{"--question-marks", "--per-character"}, "中佛文\n", "zhong ? wen\n"},
      {{"--per-character"}, "中佛文\n", "zhong  wen\n"},
      {{"--keep-symbols"}, "abc 中文, def!\n", "abc zhong wen , def!\n"},
      {{"--keep-symbols"}, "价格10€，完\n", "jia ge 10€, wan\n"},  // kept characters come back as UTF-8
      {{"--initials", "--question-marks", "--keep-symbols", "--per-character"}, "中佛，\n", "z ? ,\n"},
      {{"--max-length", "6"}, "中文\n中文\n", "zhong\nzhong\n"},   // the limit is per line
      {{"--max-length=2"}, "中文\n", "zh\n"},
      {{"--max-length", "0"}, "中文\n中\n", "\n\n"},
      {{"--max-length", std::to_string(std::numeric_limits<std::size_t>::max())}, "中文\n", "zhong wen\n"},
      {{}, "中\xFF文\n", "zhong wen\n"},                        // not UTF-8: "?", dropped
      {{"--keep-symbols"}, "中\xFF文\xE4\xB8\n", "zhong ?wen ??\n"},  // kept as "?"
      {{"--keep-symbols"}, "中😀한\n", "zhong\n"},             // not in GBK: no reading
      {{"--question-marks"}, "中😀한文\n", "zhong ? ? wen\n"},
      {{"--", "-"}, "中\n", "zhong\n"},
  };
  // Each case is a separate process run; the input is added to every failure message, so the
  // failing case can be found.
  for (const FilterCase& c : cases) {
    const Outcome outcome = Run(c.args, c.input);
    EXPECT_EQ(outcome.status, 0) << c.input;
    EXPECT_EQ(outcome.out, c.expected) << c.input;
    EXPECT_EQ(outcome.err, "") << c.input;
  }
}

TEST_F(Hanzi2Pinyin, ReadsInContextUnlessAskedForTheFixedReadings) {
  const FilterCase cases[] = {
      {{}, "重庆银行的行长给我音乐长大了\n", "chong qing yin hang de hang zhang gei wo yin yue zhang da le\n"},
      {{"--per-character"}, "重庆银行的行长给我音乐长大了\n", "zhong qing yin hang de hang zhang  wo yin le zhang da le\n"},
      {{}, "长度 调用命令行粘贴 重新\n", "chang du diao yong ming ling hang zhan tie chong xin\n"},
      {{"--initials"}, "银行行长\n", "y h h z\n"},
      {{}, "䶮㐀 二〇二六年\n", "yan qiu er ling er liu nian\n"},  // beyond GBK, and the ideographic zero
      {{"--per-character", "--question-marks"}, "䶮㐀\n", "? ?\n"},
      {{"--keep-symbols"}, "行长: 张三!\n", "hang zhang : zhang san !\n"},
      {{}, "我用iPhone打电话，2024年\n", "wo yong iPhone da dian hua  2024 nian\n"},
      {{"--per-character"}, "我用iPhone打电话，2024年\n", "wo yong iPhoneda dian hua  2024nian\n"},
  };
  // Only status and output are checked here, not standard error.
  for (const FilterCase& c : cases) {
    const Outcome outcome = Run(c.args, c.input);
    EXPECT_EQ(outcome.status, 0) << c.input;
    EXPECT_EQ(outcome.out, c.expected) << c.input;
  }
}

TEST_F(Hanzi2Pinyin, WritesTonesAndZhuyin) {
  const FilterCase cases[] = {
      {{"--tones", "marks"}, "你好，世界\n绿女\n", "nǐ hǎo  shì jiè\nlǜ nǚ\n"},
      {{"--tones=numbers"}, "你好了\n", "ni3 hao3 le5\n"},
      {{"--zhuyin"}, "你好了\n", "ㄋㄧˇ ㄏㄠˇ ˙ㄌㄜ\n"},
      {{"--tones", "numbers", "--question-marks"}, "中𠮷文\n", "zhong1 ? wen2\n"},
      {{"--tones", "marks", "--max-length", "3"}, "你\n", "nǐ\n"},
      {{"--tones", "marks", "--max-length", "2"}, "你\n", "n\n"},  // never half a character
      {{"--gbk", "--tones", "marks"}, GbkText::FromUtf8("你好\n"), "nǐ hǎo\n"},
      {{"--sandhi", "--tones", "marks"}, "你好\n一个\n", "ní hǎo\nyí gè\n"},
      {{"--all-readings"}, "行\n", "xing/hang/heng\n"},
      {{"--names"}, "欧阳修\n单田芳\n\n，\n尉迟\n", "Ouyang Xiu\nShan Tianfang\n\n\nYuchi\n"},
      {{"--names", "--tones", "marks"}, "欧阳修\n", "Ōuyáng Xiū\n"},
  };
  for (const FilterCase& c : cases) {
    const Outcome outcome = Run(c.args, c.input);
    // Each case here has at least one argument, because args[0] labels a failure.
    EXPECT_EQ(outcome.status, 0) << c.args[0];
    EXPECT_EQ(outcome.out, c.expected) << c.args[0];
  }
}

TEST_F(Hanzi2Pinyin, ReadsGbkBytesAsTheyStand) {
  // "\xD6" "1" is split into two literals so that the digit is not read as part of the hex escape.
  // The input ends with a stray lead byte before '1' and a 0xFF byte, after GBK text that ends in
  // CR LF.
  const std::string gbk = GbkText::FromUtf8("汉字转拼音，中文\r\n") + "\xD6" "1\xFF\n";
  const FilterCase cases[] = {
      {{"--gbk"}, gbk, "han zi zhuan pin yin  zhong wen\r\n1\n"},
      {{"--gbk", "--keep-symbols"}, gbk, "han zi zhuan pin yin , zhong wen\r\n\xD6" "1\xFF\n"},  // kept bytes stay GBK
      {{"--gbk", "--question-marks", "--per-character"}, "\xB7\xF0\xFF\x40\n", "? ?\n"},
      {{"--gbk", "--question-marks"}, "\xB7\xF0\xFF\x40\n", "fo ?\n"},
      {{"--gbk"}, GbkText::FromUtf8("银行行长\n"), "yin hang hang zhang\n"},
  };
  for (const FilterCase& c : cases) {
    const Outcome outcome = Run(c.args, c.input);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, c.expected);
  }
}

TEST_F(Hanzi2Pinyin, ConvertsTheNamedFilesInOrder) {
  const std::string a = WriteFile("a.txt", "中\n"), b = WriteFile("b.txt", "文"), c = WriteFile("c.txt", "汉\n");
  // The inputs are given in the order a, standard input, b, c; b has no final break, yet its line
  // must not join c's line.
  const Outcome outcome = Run({a, "-", b, c}, "字\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "zhong\nzi\nwen\nhan\n");  // lines of two files never run together
}

TEST_F(Hanzi2Pinyin, AFileThatCannotBeReadIsNamedAndTheOthersAreConverted) {
  const std::string good = WriteFile("good.txt", "中文\n"), missing = dir_ + "/missing.txt";
  // The same readable file comes both before and after a missing file and a directory, so the
  // output shows that conversion goes on past each failure.
  const Outcome outcome = Run({good, missing, dir_, good});
  // Status 1 marks an input that could not be read, even though the other inputs were converted.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "zhong wen\nzhong wen\n");
  EXPECT_NE(outcome.err.find("missing.txt"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("No such file"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("'" + dir_ + "'"), std::string::npos) << outcome.err;  // a directory cannot be read
}

// Each usage error must exit with 2, write nothing to standard output, and write exactly one line
// on standard error that starts with the program's name.
TEST_F(Hanzi2Pinyin, UsageErrorsGiveOneLineAndStatusTwo) {
  const std::vector<std::vector<std::string>> usages = {
      {"--bogus"}, {"-x"}, {"--max-length"}, {"--max-length", "abc"}, {"--max-length", "-3"},
      {"--max-length=", "x"}, {"--max-length", "99999999999999999999999"}, {"--max-length", "5k"},
      {"--tones"}, {"--tones", "pretty"}, {"--per-character", "--tones", "marks"}, {"--zhuyin", "--per-character"},
      {"--initials", "--zhuyin"}, {"--tones", "marks", "--tones", "numbers"}, {"--names", "--per-character"},
      {"--all-readings", "--per-character"}, {"--names", "--all-readings"}, {"--jobs"}, {"--jobs", "0"},
      {"--jobs=0"}, {"--jobs", "-2"}, {"--jobs", "two"}, {"--jobs", "2x"}, {"--jobs="}, {"--jobs", "257"},
      {"--jobs", "99999999999999999999999"}};
  for (const auto& args : usages) {
    const Outcome outcome = Run(args, "中\n");
    EXPECT_EQ(outcome.status, 2) << args[0];
    EXPECT_EQ(outcome.out, "") << args[0];
    ASSERT_FALSE(outcome.err.empty()) << args[0];
    // The first newline must be the last byte: the message is exactly one line, and that line ends
    // with a break.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    // rfind with a start position of 0 only matches at the start, so this checks for a prefix.
    EXPECT_EQ(outcome.err.rfind("hanzi2pinyin: ", 0), 0u) << outcome.err;
  }
}

TEST_F(Hanzi2Pinyin, HelpAndVersion) {
  const Outcome help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  // The help text must name every option that the other tests use.
  for (const char* option : {"--per-character", "--gbk", "--tones", "--zhuyin", "--initials", "--sandhi", "--all-readings",
                             "--names", "--question-marks", "--keep-symbols", "--max-length", "--jobs"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  const Outcome version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  // The version line must match TOLVIA_TEST_VERSION exactly, including the final break.
  EXPECT_EQ(version.out, std::string("hanzi2pinyin ") + TOLVIA_TEST_VERSION + "\n");
}

// A line of several megabytes goes through in pieces; the result is that of the whole line.
TEST_F(Hanzi2Pinyin, ConvertsAMultiMegabyteLine) {
  std::string line;
  while (line.size() < (5u << 20)) line += "中佛文，ab 1\r€😀\xFF\xE4\xB8";
  // Leading spaces and a short line after the long one check where the long line starts and ends,
  // and that the next line is converted on its own.
  const std::string input = "  " + line + "\n中\n";
  struct Way {
    std::vector<std::string> args;
    TolviaPinyin::Options options;
  };
  TolviaPinyin::Options kept;
  kept.question_marks = kept.keep_symbols = true;
  TolviaPinyin::Options per_character;
  per_character.reading = TolviaPinyin::Reading::FixedTable;
  per_character.question_marks = true;
  // Each way pairs command-line arguments with the library Options that mean the same; no
  // arguments pair with default Options.
  const Way ways[] = {{{}, {}}, {{"--keep-symbols", "--question-marks"}, kept}, {{"--per-character", "--question-marks"}, per_character}};
  for (const Way& way : ways) {
    const Outcome outcome = Run(way.args, input);
    EXPECT_EQ(outcome.status, 0);
    // The expected text is the library's conversion of the whole line in a single call, so the
    // pieces the program works in must join to that same result.
    const std::string expected = TolviaPinyin::Convert("  " + line, way.options) + "\nzhong\n";
    // This confirms that the expected output is itself over 2 MiB, so the comparison covers a
    // large output.
    ASSERT_GT(expected.size(), 2u << 20);
    // The comparison is made with == so that a failure reports sizes instead of printing megabytes
    // of text.
    EXPECT_TRUE(outcome.out == expected) << "output of " << outcome.out.size() << " bytes differs";
  }
  const std::string gbk = GbkText::FromUtf8(line);
  for (const bool per_character : {false, true}) {
    std::vector<std::string> args = {"--gbk", "--keep-symbols", "--max-length", "3000000"};
    if (per_character) args.push_back("--per-character");
    const Outcome outcome = Run(args, gbk + "\n");
    EXPECT_EQ(outcome.status, 0);
    TolviaPinyin::Options options;
    options.encoding = TolviaPinyin::Encoding::Gbk;
    options.keep_symbols = true;
    options.max_length = 3000000;
    // The per-character run is checked against IMCode::HanziToPinyin with option value 5 and the
    // same length limit; the other run is checked against TolviaPinyin::Convert with GBK encoding.
    const std::string expected = per_character ? IMCode::HanziToPinyin(gbk, 5, 3000000) : TolviaPinyin::Convert(gbk, options);
    EXPECT_TRUE(outcome.out == expected + "\n") << "GBK output differs";
  }
}

// Text for --jobs: lines of every kind (CR LF, lone CR, empty, invalid bytes, characters beyond
// GBK), from a fixed seed, in UTF-8 or GBK.
class TrickyText {
 public:
  explicit TrickyText(bool gbk) : gbk_(gbk) {}

  // Lines of up to a few hundred bytes, about `size` bytes in all, each with its line break.
  std::string Lines(std::size_t size) {
    std::string text;
    while (text.size() < size) {
      const unsigned kind = Next(20);
      if (kind == 0) {
        text += "\n";
      } else {
        text += Line(Next(300));
        text += kind < 5 ? "\r\n" : "\n";
      }
    }
    return text;
  }

  // One line without its break, of exactly `size` bytes.
  std::string Line(std::size_t size) {
    std::string line;
    while (line.size() < size) line += Fragment();
    line.resize(size);  // perhaps inside a character
    return line;
  }

 private:
  // Gives a value from 0 to bound - 1; bound must not be zero.
  unsigned Next(unsigned bound) { return static_cast<unsigned>(random_() % bound); }

  std::string Fragment() {
    static const char* const common[] = {"银行", "行长", "重庆", "一个", "不对", "你好", "和", "了", "的", "长大", "欧阳修",
                                         "单田芳", "汉字转拼音", "abc", "iPhone", "2024", " ", "，", "。", "!", "（", "ＡＢ１"};
    static const char* const utf8_only[] = {"€", "😀", "한", "䶮", "〇", "\xFF", "\xE4\xB8", "\xC0\x80"};
    static const char* const gbk_only[] = {"\x81", "\xD6", "\xFF", "\x80", "\xB7\xF0", "\xFE\x40"};
    // Pick 0 of 40 gives a lone CR, picks 1 to 5 give a fragment that is odd in the current
    // encoding, and the rest give common text, converted to GBK when gbk_ is set.
    const unsigned pick = Next(40);
    if (pick == 0) return "\r";  // a lone CR stays inside its line
    if (pick < 6) return gbk_ ? gbk_only[Next(std::size(gbk_only))] : utf8_only[Next(std::size(utf8_only))];
    const std::string fragment = common[Next(std::size(common))];
    return gbk_ ? GbkText::FromUtf8(fragment) : fragment;
  }

  bool gbk_;
  // A fixed seed gives the same text on every run, so any failure repeats.
  std::mt19937 random_{20261212};
};

std::size_t CountOf(const std::string& text, char c) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), c)); }

class Hanzi2PinyinJobs : public Hanzi2Pinyin {
 protected:
  // With --jobs the output is the one --jobs 1 writes, byte for byte, whatever the options and
  // input: several files and standard input, lines that end at, inside and beyond the edges of
  // the chunks the threads take (a CR LF split between two, lines of a megabyte), output big
  // enough to be written by the thread that makes it, and last lines without a break.
  void ExpectTheOutputOfOneThread(bool gbk) {
    // The inputs are sized in chunks and parts of chunks, so that line breaks land at, inside and
    // past the edges of the pieces the threads take.
    constexpr std::size_t Chunk = ParallelFilter::ChunkSize;
    TrickyText text(gbk);
    // Lines of a character with seven readings, which --all-readings --zhuyin writes in 24 times
    // as many bytes: a thread writes the output of such a chunk as it goes.
    std::string dense;
    // The dense lines are built only for UTF-8, until they pass two and a third chunks; each line
    // holds 200 copies of the character.
    while (!gbk && dense.size() < 2 * Chunk + Chunk / 3) {
      for (int i = 0; i < 200; ++i) dense += "和";
      dense += "\n";
    }
    // Standard input has half a chunk of lines, then one line of a chunk and a half, which crosses
    // the edge of a chunk.
    const std::string standard_input = text.Lines(Chunk / 2) + text.Line(Chunk + Chunk / 2) + "\n";
    const std::pair<std::string, std::string> inputs[] = {
        {"mixed", text.Lines(2 * Chunk) + text.Line(2 * Chunk + 7) + "\r\n" + text.Lines(Chunk) + dense +
                      text.Line(1000)},                               // no break at the end
        {"exact", text.Line(Chunk - 1) + "\n" + text.Lines(1000)},    // fills a chunk to its break
        {"split", text.Line(Chunk - 1) + "\r\n" + text.Lines(1000)},  // CR at a chunk's end, LF after it
        {"longer", text.Line(Chunk + 1) + "\n" + text.Lines(1000) + "\r"},
        {"-", standard_input},
        {"long-last", text.Lines(1000) + text.Line(3 * Chunk / 2)},
        {"empty", ""},
        {"one", gbk ? "\xD6" : "\xE4\xB8"},
    };
    std::vector<std::string> files;
    std::size_t lines = 0;  // each input line gives one; an unterminated input followed by another, a break
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
      const auto& [name, bytes] = inputs[i];
      // "-" stands for standard input: that input is not written to a file, and its bytes are
      // given as standard input on every run.
      files.push_back(name == "-" ? name : WriteFile(name, bytes));
      // The program writes a break between an input without a final break and the next input. For
      // example "long-last" and "longer" (ending in a lone CR) each add one, "one" is last and
      // adds none, and "empty" adds nothing.
      lines += CountOf(bytes, '\n') + (!bytes.empty() && !bytes.ends_with('\n') && i + 1 < std::size(inputs));
    }
    std::vector<std::vector<std::string>> option_sets;
    if (gbk) {
      option_sets = {{"--gbk"},
                     {"--gbk", "--per-character", "--keep-symbols", "--question-marks", "--max-length", "50"},
                     {"--gbk", "--tones", "marks", "--keep-symbols"}};
    } else {
      option_sets = {{},
                     {"--per-character", "--question-marks", "--keep-symbols"},
                     {"--tones", "marks", "--sandhi", "--keep-symbols"},
                     {"--all-readings", "--zhuyin", "--question-marks"},
                     {"--names", "--initials", "--max-length", "40"}};
    }
    for (const std::vector<std::string>& options : option_sets) {
      std::vector<std::string> args = options;
      args.insert(args.end(), files.begin(), files.end());
      std::vector<std::string> one_thread = args;
      // The reference run has --jobs 1 put before all other arguments; the runs with threads use
      // the --jobs=N form, so both forms are used.
      one_thread.insert(one_thread.begin(), {"--jobs", "1"});
      const Outcome expected = Run(one_thread, standard_input);
      ASSERT_EQ(expected.status, 0) << expected.err;
      // Checking the reference's line count makes sure the reference itself has the expected shape
      // before the thread runs are compared with it.
      ASSERT_EQ(CountOf(expected.out, '\n'), lines);
      for (const char* jobs : {"2", "3", "7"}) {
        std::vector<std::string> threads = args;
        threads.insert(threads.begin(), std::string("--jobs=") + jobs);
        const Outcome outcome = Run(threads, standard_input);
        EXPECT_EQ(outcome.status, 0) << jobs;
        EXPECT_EQ(outcome.err, "") << jobs;
        EXPECT_TRUE(outcome.out == expected.out)
            << "--jobs " << jobs << ", " << (options.empty() ? "no options" : options[0]) << ": " << outcome.out.size()
            << " bytes, not " << expected.out.size();
      }
    }
  }
};

TEST_F(Hanzi2PinyinJobs, WriteWhatOneThreadWritesFromUtf8) { ExpectTheOutputOfOneThread(false); }
TEST_F(Hanzi2PinyinJobs, WriteWhatOneThreadWritesFromGbk) { ExpectTheOutputOfOneThread(true); }

TEST_F(Hanzi2PinyinJobs, KeepTheOrderOfTheInputsAndNameThoseThatCannotBeRead) {
  std::string lines, pinyin;  // more than two chunks
  // The big file passes two chunks by 1000 bytes and ends in a line without a break, so its last
  // line falls in a chunk of its own.
  while (lines.size() < 2 * ParallelFilter::ChunkSize + 1000) {
    lines += "重庆银行的行长\r\n汉字转拼音\n\n";
    pinyin += "chong qing yin hang de hang zhang\r\nhan zi zhuan pin yin\n\n";
  }
  const std::string a = WriteFile("a.txt", "中\n"), b = WriteFile("b.txt", "文"), c = WriteFile("c.txt", "汉\r"),
                    big = WriteFile("big.txt", lines + "行长"), missing = dir_ + "/missing.txt";
  // The big file's last line gains a break because another input follows it; c's lone CR is
  // dropped and, as the last input, it gets no break.
  const std::string expected = "zhong\n" + pinyin + "hang zhang\nzi\nwen\n" + pinyin + "hang zhang\nhan";
  const Outcome one = Run({"--jobs", "1", a, big, missing, "-", b, dir_, big, c}, "字\n");
  EXPECT_EQ(one.status, 1);
  EXPECT_TRUE(one.out == expected);
  for (const char* jobs : {"2", "3", "7"}) {
    const Outcome outcome = Run({"--jobs", jobs, a, big, missing, "-", b, dir_, big, c}, "字\n");
    EXPECT_EQ(outcome.status, 1) << jobs;
    EXPECT_TRUE(outcome.out == expected) << jobs << ": " << outcome.out.size() << " bytes, not " << expected.size();
    // The error text with threads must equal the one-thread error text, so the messages come out
    // in input order whatever the thread count.
    EXPECT_EQ(outcome.err, one.err) << jobs;
    EXPECT_NE(outcome.err.find("missing.txt"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("'" + dir_ + "'"), std::string::npos) << outcome.err;
  }
}

}  // namespace
