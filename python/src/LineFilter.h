// A text converted line by line, as hanzi2pinyin converts a file: each line on its own, its line
// break (LF, or CR LF) copied as it stands and never converted; a line can be of any length and
// the text can arrive in blocks split anywhere.
#pragma once

#include <string>
#include <string_view>

#include "Pinyin.h"

namespace TolviaPython {

class LineFilter {
 public:
  explicit LineFilter(const TolviaPinyin::Options& options) : stream_(options) {}

  // Converts a block of the text; appends what is final to out.
  void Feed(std::string_view block, std::string& out) {
    if (block.empty()) return;
    if (pending_cr_) {
      pending_cr_ = false;
      if (block.front() == '\n') {
        EndLine("\r\n", out);
        block.remove_prefix(1);
      } else {
        FeedLine("\r", out);
      }
    }
    for (;;) {
      const std::size_t newline = block.find('\n');
      if (newline == std::string_view::npos) break;
      std::string_view line = block.substr(0, newline);
      const bool crlf = !line.empty() && line.back() == '\r';
      if (crlf) line.remove_suffix(1);
      FeedLine(line, out);
      EndLine(crlf ? "\r\n" : "\n", out);
      block.remove_prefix(newline + 1);
    }
    if (!block.empty() && block.back() == '\r') {
      pending_cr_ = true;
      block.remove_suffix(1);
    }
    FeedLine(block, out);
  }

  // The text has ended: appends the rest of its last line.
  void Finish(std::string& out) {
    if (pending_cr_) {
      pending_cr_ = false;
      FeedLine("\r", out);
    }
    if (line_open_) EndLine("", out);
  }

 private:
  void FeedLine(std::string_view bytes, std::string& out) {
    if (bytes.empty()) return;
    line_open_ = true;
    stream_.Feed(bytes);
    Drain(out);
  }

  void EndLine(std::string_view line_break, std::string& out) {
    stream_.Finish();
    Drain(out);
    out.append(line_break);
    line_open_ = false;
  }

  void Drain(std::string& out) {
    std::string& converted = stream_.Output();
    out.append(converted);
    converted.clear();
  }

  TolviaPinyin::Stream stream_;
  bool pending_cr_ = false;
  bool line_open_ = false;
};

}  // namespace TolviaPython
