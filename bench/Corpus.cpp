/*
 * Builds, once, about 16 MiB of deterministic GBK text for the benchmarks. One splitmix64
 * generator with a fixed seed drives every choice. Block lists the two-byte codes of a lead/trail
 * range, Shuffle gives the Chinese tables a fixed rank order, and Build appends lines of random
 * tokens until the target size is reached.
 */
#include "Corpus.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Corpus {
namespace {

// 16 << 20 is 16,777,216 bytes. The loop stops only after the line that crosses it, so the text
// ends slightly past this. A line is at most 87 tokens of 10 bytes plus LF, which the extra 1024
// bytes reserved cover.
constexpr std::size_t TargetBytes = std::size_t(16) << 20;

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n).
  unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t state_;
};

using Code = std::pair<unsigned char, unsigned char>;

// The codes of lead bytes [lead_from, lead_to] by trail bytes [trail_from, trail_to], 0x7F left out.
std::vector<Code> Block(unsigned lead_from, unsigned lead_to, unsigned trail_from, unsigned trail_to) {
  std::vector<Code> codes;
  for (unsigned lead = lead_from; lead <= lead_to; ++lead)
    for (unsigned trail = trail_from; trail <= trail_to; ++trail)
      if (trail != 0x7F) codes.emplace_back(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
  return codes;
}

void Shuffle(std::vector<Code>& codes, Random& random) {
  // Fisher–Yates: position i-1 swaps with a draw from [0, i), so each code ends up at a seed-fixed
  // place.
  for (std::size_t i = codes.size(); i > 1; --i) std::swap(codes[i - 1], codes[random.Below(static_cast<unsigned>(i))]);
}

std::string Build() {
  Random random(20261211);
  // GB2312 level 1 is B0A1..D7F9 (D7FA..D7FE are unassigned), level 2 D8A1..F7FE.
  std::vector<Code> level1 = Block(0xB0, 0xD7, 0xA1, 0xFE);
  // Each lead has 94 trails in order, so the last five codes are D7FA..D7FE.
  level1.resize(level1.size() - 5);
  std::vector<Code> level2 = Block(0xD8, 0xF7, 0xA1, 0xFE);
  std::vector<Code> gbk34 = Block(0x81, 0xA0, 0x40, 0xFE);
  const std::vector<Code> gbk4 = Block(0xAA, 0xFD, 0x40, 0xA0);
  gbk34.insert(gbk34.end(), gbk4.begin(), gbk4.end());
  // Ranks are a fixed random order, so that frequent characters are spread over the table.
  Shuffle(level1, random);
  // The shuffles consume the random stream before Build's draws; reordering any call changes the
  // whole corpus.
  Shuffle(level2, random);

  // Repeated entries weight the draw: a comma is three of the 17 entries, a full stop two.
  const std::vector<Code> punctuation = {
      {0xA3, 0xAC}, {0xA3, 0xAC}, {0xA3, 0xAC}, {0xA1, 0xA3}, {0xA1, 0xA3}, {0xA1, 0xA2},  // ，。、
      {0xA1, 0xB0}, {0xA1, 0xB1}, {0xA1, 0xB6}, {0xA1, 0xB7}, {0xA3, 0xBA}, {0xA3, 0xA1},  // “”《》：！
      {0xA3, 0xBF}, {0xA3, 0xBB}, {0xA1, 0xA4}, {0xA3, 0xA8}, {0xA3, 0xA9}};              // ？；·（）

  std::string text;
  text.reserve(TargetBytes + 1024);
  const auto put = [&text](Code code) {
    text += static_cast<char>(code.first);
    text += static_cast<char>(code.second);
  };
  while (text.size() < TargetBytes) {
    const unsigned tokens = 8 + random.Below(80);
    for (unsigned t = 0; t < tokens; ++t) {
      // Out of 1000: 780 level 1, 40 level 2, 10 GBK/3–4, 90 punctuation, 40 ASCII words, 25
      // numbers, 15 full-width.
      const unsigned kind = random.Below(1000);
      if (kind < 780) {  // GB2312 level 1, steep rank-frequency curve
        // Cubing a uniform draw skews it toward low ranks. A draw of 0.5 gives 0.125, so half of
        // all picks fall in the first eighth of the table.
        put(level1[static_cast<std::size_t>(level1.size() * std::pow(random.Unit(), 3.0))]);
      } else if (kind < 820) {
        put(level2[static_cast<std::size_t>(level2.size() * std::pow(random.Unit(), 2.0))]);
      } else if (kind < 830) {
        put(gbk34[random.Below(static_cast<unsigned>(gbk34.size()))]);
      } else if (kind < 920) {
        put(punctuation[random.Below(static_cast<unsigned>(punctuation.size()))]);
      } else if (kind < 960) {  // an ASCII word between spaces
        text += ' ';
        for (unsigned n = 2 + random.Below(7); n > 0; --n) text += static_cast<char>('a' + random.Below(26));
        text += ' ';
      } else if (kind < 985) {  // a number
        for (unsigned n = 1 + random.Below(4); n > 0; --n) text += static_cast<char>('0' + random.Below(10));
      } else {  // full-width letters and digits
        const unsigned c = random.Below(36);
        // c 0..9 gives A3B0..A3B9 (digits); c 12 gives A3C1 + 2 = A3C3.
        put({0xA3, static_cast<unsigned char>(c < 10 ? 0xB0 + c : 0xC1 + (c - 10))});
      }
    }
    text += '\n';
  }
  return text;
}

}  // namespace

const std::string& Gbk() {
  // A function-local static: the text is built on the first call, and later calls return the same
  // string.
  static const std::string text = Build();
  return text;
}

}  // namespace Corpus
