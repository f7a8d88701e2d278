// A text converted line by line, as hanzi2pinyin converts a file: each line on its own, its line
// break (LF, or CR LF) copied as it stands and never converted; a line can be of any length and
// the text can arrive in blocks split anywhere. Over the public Stream alone, for the command
// line and the Python module. Not installed.
#pragma once

#include <string>
#include <string_view>

#include "Pinyin.h"

namespace TolviaPinyin {

// Sink: anything with Write(std::string_view), which takes the converted bytes in order.
template <class Sink>
class LineFilter {
 public:
  LineFilter(const Options& options, Sink& output) : stream_(options), output_(output) {}

  void Feed(std::string_view block) {
    if (block.empty()) return;
    if (pending_cr_) {
      pending_cr_ = false;
      if (block.front() == '\n') {
        EndLine("\r\n");
        block.remove_prefix(1);
      } else {
        FeedLine("\r");
      }
    }
    for (;;) {
      const std::size_t newline = block.find('\n');
      if (newline == std::string_view::npos) break;
      std::string_view line = block.substr(0, newline);
      const bool crlf = line.ends_with('\r');
      if (crlf) line.remove_suffix(1);
      FeedLine(line);
      EndLine(crlf ? "\r\n" : "\n");
      block.remove_prefix(newline + 1);
    }
    if (block.ends_with('\r')) {
      pending_cr_ = true;
      block.remove_suffix(1);
    }
    FeedLine(block);
  }

  // The text has ended: writes the rest of its last line. Returns whether that line had no
  // line break.
  bool Finish() {
    if (pending_cr_) {
      pending_cr_ = false;
      FeedLine("\r");
    }
    const bool unterminated = line_open_;
    if (line_open_) EndLine("");
    return unterminated;
  }

 private:
  void FeedLine(std::string_view bytes) {
    if (bytes.empty()) return;
    line_open_ = true;
    stream_.Feed(bytes);
    Drain();
  }

  void EndLine(std::string_view line_break) {
    stream_.Finish();
    Drain();
    output_.Write(line_break);
    line_open_ = false;
  }

  void Drain() {
    std::string& converted = stream_.Output();
    output_.Write(converted);
    converted.clear();
  }

  Stream stream_;
  Sink& output_;
  bool pending_cr_ = false;
  bool line_open_ = false;
};

// A sink that appends to a string.
struct StringSink {
  std::string& out;
  void Write(std::string_view bytes) { out.append(bytes); }
};

}  // namespace TolviaPinyin
