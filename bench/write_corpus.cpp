// Writes the throughput benchmark's text (Corpus.cpp) as UTF-8, so that whole programs can be
// timed on the same bytes: bench/compare.py feeds it to hanzi2pinyin and to a peer.
//
//   build-dir/bench/write_corpus FILE
#include <cstdio>
#include <string>

#include "Corpus.h"
#include "GbkText.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_corpus FILE\n");
    return 2;
  }
  const std::string text = GbkText::ToUtf8(Corpus::Gbk());
  std::FILE* file = std::fopen(argv[1], "wb");
  if (!file) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
