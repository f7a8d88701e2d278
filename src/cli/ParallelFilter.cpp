// hanzi2pinyin --jobs N: chunks of whole lines converted on N threads, written in order.
// ParallelFilter.h describes the design and its bounds.
#include "ParallelFilter.h"

#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace ParallelFilter {

namespace {

// Input bytes of whole lines, and then their output.
struct Chunk {
  std::unique_ptr<char[]> input = std::make_unique_for_overwrite<char[]>(ChunkSize);
  std::size_t size = 0;
  bool finish = false;      // the end of its input: the converter is finished after it
  bool separator = false;   // a line break follows: its input ended without one and another comes
  std::string output;
  bool done = false;        // converted: output holds the rest of its result
  std::size_t spilled = 0;  // bytes of its result that its thread wrote
};

// Thrown inside a converting thread when the filter stops before its chunk is written.
struct Stopped {};

class Filter {
 public:
  Filter(unsigned jobs, const Parts& parts) : parts_(parts), slots_(2 * std::size_t{jobs} + 2) {
    threads_.reserve(jobs);
    converters_.reserve(jobs);
    try {
      for (unsigned i = 0; i < jobs; ++i) {
        converters_.push_back(std::make_unique<Converter>());
        Converter& converter = *converters_.back();
        converter.filter = parts_.make_converter(converter.out);
        try {
          threads_.emplace_back(&Filter::Work, this, &converter);
        } catch (const std::system_error&) {
          // The system will not start more threads: those started do the work.
          if (threads_.empty()) throw;
          break;
        }
      }
    } catch (...) {
      Stop();
      throw;
    }
  }

  ~Filter() { Stop(); }

  Filter(const Filter&) = delete;
  Filter& operator=(const Filter&) = delete;

  // Converts one input to its end; `separator`: if its last line has no line break, one follows.
  // Returns false, having said why, when the input could not be read to its end.
  bool ConvertInput(const std::string& file, int fd, bool separator) {
    Chunk* chunk = Acquire();
    std::size_t lines = 0;       // bytes of `chunk` up to its last line break, 0 without one
    bool long_line = false;      // the line that started in `chunk` did not fit: it is converted here
    std::size_t target = TargetSize();
    bool ok = true;
    for (;;) {
      char* const begin = chunk->input.get();
      const std::size_t want = (long_line || chunk->size >= target ? ChunkSize : target) - chunk->size;
      const ssize_t n = ::read(fd, begin + chunk->size, want);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        parts_.cannot_read(file, errno);
        ok = false;
        break;
      }
      if (n == 0) break;
      const std::size_t length = static_cast<std::size_t>(n);
      if (long_line) {
        // The long line goes on to its first break, if this block has one; what follows the
        // break starts the next chunk.
        const char* const newline = static_cast<const char*>(std::memchr(begin, '\n', length));
        const std::size_t taken = newline ? static_cast<std::size_t>(newline - begin) + 1 : length;
        ConvertHere({begin, taken});
        if (!newline) continue;
        long_line = false;
        std::memmove(begin, begin + taken, length - taken);
        chunk->size = length - taken;
        lines = LastBreak(begin, 0, chunk->size);
      } else {
        lines = std::max(lines, LastBreak(begin, chunk->size, chunk->size + length));
        chunk->size += length;
      }
      if (chunk->size >= target && lines > 0) {
        // The lines up to the last break go; the start of the next line begins a new chunk.
        Chunk* next = Acquire();
        next->size = chunk->size - lines;
        std::memcpy(next->input.get(), begin + lines, next->size);
        chunk->size = lines;
        Dispatch(chunk);
        chunk = next;
        lines = 0;
        target = TargetSize();
      } else if (chunk->size == ChunkSize) {
        // A line longer than a chunk: once everything before it is written, it goes through one
        // converter here, piece by piece, and the next chunk starts after its break.
        Drain();
        ConvertHere({begin, chunk->size});
        chunk->size = 0;
        long_line = true;
      }
    }
    if (long_line) {
      if (Here().filter->Finish() && separator) here_->out += '\n';
      WriteHere();
      Release(chunk);
    } else if (chunk->size > 0) {
      chunk->finish = true;
      chunk->separator = separator;
      Dispatch(chunk);
    } else {
      Release(chunk);
    }
    return ok;
  }

  // Writes every chunk still in the queue.
  void Drain() {
    std::unique_lock lock(mutex_);
    for (;;) {
      Check();
      if (order_.empty()) return;
      if (order_.front()->done) {
        WriteFront(lock);
      } else {
        main_wakeup_.wait(lock);
      }
    }
  }

 private:
  struct Converter {
    std::string out;
    std::unique_ptr<LineConverter> filter;
  };

  // The offset just past the last line break in bytes [from, to) of `text`, or 0.
  static std::size_t LastBreak(const char* text, std::size_t from, std::size_t to) {
    while (to > from) {
      if (text[--to] == '\n') return to + 1;
    }
    return 0;
  }

  // How many input bytes the next chunk takes: as many as give about OutputTarget bytes of
  // output at the rate of the chunks written lately, within MinChunkSize and ChunkSize; before
  // any is written, FirstChunkSize.
  std::size_t TargetSize() const {
    if (recent_out_ == 0) return FirstChunkSize;
    const double size = static_cast<double>(OutputTarget) * static_cast<double>(recent_in_) / static_cast<double>(recent_out_);
    return size >= static_cast<double>(ChunkSize) ? ChunkSize : std::max(MinChunkSize, static_cast<std::size_t>(size));
  }

  // A free chunk; writes the chunks that are converted, in order, while it waits.
  Chunk* Acquire() {
    std::unique_lock lock(mutex_);
    for (;;) {
      Check();
      if (!order_.empty() && order_.front()->done) {
        WriteFront(lock);
      } else if (!free_.empty()) {
        Chunk* chunk = free_.back();
        free_.pop_back();
        return chunk;
      } else if (slots_ > 0) {
        --slots_;
        chunks_.push_back(std::make_unique<Chunk>());
        return chunks_.back().get();
      } else {
        main_wakeup_.wait(lock);
      }
    }
  }

  void Release(Chunk* chunk) {
    chunk->size = 0;
    std::lock_guard lock(mutex_);
    free_.push_back(chunk);
  }

  void Dispatch(Chunk* chunk) {
    {
      std::lock_guard lock(mutex_);
      chunk->done = false;
      order_.push_back(chunk);
      queue_.push_back(chunk);
    }
    work_.notify_one();
  }

  // Writes the first chunk in order, which is converted; the lock is let go while writing.
  void WriteFront(std::unique_lock<std::mutex>& lock) {
    Chunk* chunk = order_.front();
    lock.unlock();
    parts_.write(chunk->output);
    // The rate of output to input, weighted to the latest chunks.
    recent_in_ += chunk->size - recent_in_ / 8;
    recent_out_ += chunk->spilled + chunk->output.size() - recent_out_ / 8;
    chunk->output.clear();
    chunk->size = chunk->spilled = 0;
    chunk->finish = chunk->separator = false;
    lock.lock();
    order_.pop_front();
    free_.push_back(chunk);
    front_changed_.notify_all();
  }

  // Rethrows what failed in a converting thread.
  void Check() {
    if (failure_) std::rethrow_exception(failure_);
  }

  // The main thread's own converter, for lines longer than a chunk.
  Converter& Here() {
    if (!here_) {
      here_ = std::make_unique<Converter>();
      here_->filter = parts_.make_converter(here_->out);
    }
    return *here_;
  }

  void ConvertHere(std::string_view bytes) {
    Converter& here = Here();
    while (!bytes.empty()) {
      const std::size_t piece = std::min(bytes.size(), PieceSize);
      here.filter->Feed(bytes.substr(0, piece));
      bytes.remove_prefix(piece);
      WriteHere();
    }
  }

  void WriteHere() {
    parts_.write(here_->out);
    here_->out.clear();
  }

  void Work(Converter* converter) {
    try {
      for (;;) {
        Chunk* chunk;
        {
          std::unique_lock lock(mutex_);
          work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
          if (stop_) return;
          chunk = queue_.front();
          queue_.pop_front();
        }
        Convert(*converter, *chunk);
        {
          std::lock_guard lock(mutex_);
          chunk->done = true;
        }
        main_wakeup_.notify_one();
      }
    } catch (const Stopped&) {
    } catch (...) {
      {
        std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
        stop_ = true;
      }
      work_.notify_all();
      front_changed_.notify_all();
      main_wakeup_.notify_one();
    }
  }

  void Convert(Converter& converter, Chunk& chunk) {
    std::string_view bytes(chunk.input.get(), chunk.size);
    while (!bytes.empty()) {
      const std::size_t piece = std::min(bytes.size(), PieceSize);
      converter.filter->Feed(bytes.substr(0, piece));
      bytes.remove_prefix(piece);
      if (converter.out.size() >= SpillSize) Spill(converter, chunk);
    }
    if (chunk.finish && converter.filter->Finish() && chunk.separator) converter.out += '\n';
    chunk.output.swap(converter.out);
    converter.out.clear();
  }

  // Writes the output so far of a chunk once it is the first in order: every chunk before it
  // is written, and the main thread writes none after it until it is done.
  void Spill(Converter& converter, Chunk& chunk) {
    {
      std::unique_lock lock(mutex_);
      front_changed_.wait(lock, [&] { return stop_ || order_.front() == &chunk; });
      if (stop_) throw Stopped{};
    }
    parts_.write(converter.out);
    chunk.spilled += converter.out.size();
    converter.out.clear();
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    work_.notify_all();
    front_changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

  const Parts& parts_;
  std::vector<std::unique_ptr<Converter>> converters_;
  std::unique_ptr<Converter> here_;
  std::vector<std::thread> threads_;

  std::mutex mutex_;
  std::condition_variable work_;           // a chunk is queued, or the filter stops
  std::condition_variable main_wakeup_;    // a chunk is done, or a thread failed
  std::condition_variable front_changed_;  // the first chunk in order was written
  std::size_t slots_;                      // chunks that may still be made
  std::uint64_t recent_in_ = 0;            // input and output bytes of the chunks written,
  std::uint64_t recent_out_ = 0;           // each earlier chunk weighing 7/8 of the next
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<Chunk*> free_;
  std::deque<Chunk*> order_;               // handed out and not yet written, in input order
  std::deque<Chunk*> queue_;               // handed out and not yet taken by a thread
  bool stop_ = false;
  std::exception_ptr failure_;
};

}  // namespace

int Run(const std::vector<std::string>& files, unsigned jobs, const Parts& parts) {
  Filter filter(jobs, parts);
  bool all_read = true;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    const int fd = parts.open(file);
    if (fd < 0) {
      all_read = false;
      continue;
    }
    // Lines of two inputs never run together: an input that ends without a line break and is
    // followed by another gets one.
    if (!filter.ConvertInput(file, fd, i + 1 < files.size())) all_read = false;
    if (file != "-") ::close(fd);
  }
  filter.Drain();
  return all_read ? 0 : 1;
}

}  // namespace ParallelFilter
