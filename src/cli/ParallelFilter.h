// hanzi2pinyin --jobs N: the filter on N threads, with the output of one.
//
// The main thread reads each input into chunks of whole lines, cut after a line break, and
// hands them to N converting threads in turn; it writes their results in the order of the
// chunks. A line is the unit of context, so a chunk of whole lines converts on its own to exactly
// the bytes one thread would write for it.
//
// A chunk takes as many input bytes as give about OutputTarget bytes of output at the rate of
// the chunks written lately (at most ChunkSize, at least MinChunkSize, FirstChunkSize before
// any is written): text whose output is many times its size (--all-readings --zhuyin) comes in
// smaller chunks, so that no thread holds much output.
//
// Memory is bounded whatever the input:
//   - at most 2N + 2 chunks exist at once (read, queued, converting or waiting to be written),
//     each of ChunkSize input bytes;
//   - a thread whose chunk has produced SpillSize bytes of output writes them itself if its
//     chunk is the next to be written, else waits until it is; chunks are fed in pieces of
//     PieceSize bytes, so no chunk holds much more than SpillSize bytes of output;
//   - a line longer than a chunk is not held whole: once a chunk fills without a line break,
//     the chunks before it are written, and the main thread converts that line alone, in
//     pieces, through one converter, in order, while the other threads wait; the bytes after
//     the line's break start the next chunk.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ParallelFilter {

// The largest --jobs: more threads than this only cost memory.
inline constexpr unsigned MaxJobs = 256;

inline constexpr std::size_t ChunkSize = 256 * 1024;
inline constexpr std::size_t MinChunkSize = 16 * 1024;
inline constexpr std::size_t FirstChunkSize = 64 * 1024;
inline constexpr std::size_t OutputTarget = 512 * 1024;
inline constexpr std::size_t PieceSize = 16 * 1024;
inline constexpr std::size_t SpillSize = 2 * 1024 * 1024;

// The program's line filter for one input at a time, writing to the string it was made for.
class LineConverter {
 public:
  virtual ~LineConverter() = default;
  // The next bytes of the input, split anywhere.
  virtual void Feed(std::string_view bytes) = 0;
  // The input has ended. Returns whether its last line had no line break. The converter then
  // starts on a new input.
  virtual bool Finish() = 0;
};

// What the filter takes from the program.
struct Parts {
  // A converter that appends its output to `out`; each thread makes one.
  std::function<std::unique_ptr<LineConverter>(std::string& out)> make_converter;
  // Opens an input ("-": standard input); -1, having said why, when it cannot be opened.
  std::function<int(const std::string& file)> open;
  // Says that a file could not be read to its end (errno `error`).
  std::function<void(const std::string& file, int error)> cannot_read;
  // Writes to standard output (called by one thread at a time).
  std::function<void(std::string_view bytes)> write;
};

// Converts the files in turn on `jobs` threads (2 to MaxJobs), as the one-thread filter does:
// a last line without a break gets none, and the lines of two inputs never run together.
// Returns 0, or 1 when a file could not be read (the others are still converted).
int Run(const std::vector<std::string>& files, unsigned jobs, const Parts& parts);

}  // namespace ParallelFilter
