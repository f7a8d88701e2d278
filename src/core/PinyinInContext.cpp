#include "PinyinInContext.h"

#include <algorithm>
#include <utility>

#include "ContextDictionary.h"
#include "Sandhi.h"

namespace IMCode::Context {
namespace {

constexpr std::uint32_t SingleCharacter = 0;  // no trie node: the character on its own

// One step of a route: the word that starts at a character, and the cost from there to the
// end of the run.
struct Step {
  std::uint32_t total;
  std::uint32_t length;
  std::uint32_t node;  // the word's trie node; SingleCharacter: the character on its own
};

// Calls on_word(length, cost, node) for every dictionary word of two or more characters that
// starts at chars[0], shortest first. A word of two characters is found in the first
// character's table of second characters alone; only longer ones step into the trie.
template <class OnWord>
inline void CandidateWords(const CharInfo& head, const std::uint16_t* chars, std::size_t count, OnWord on_word) {
  if (count < 2) return;
  const SecondSlot* slot = FindSecond(head, chars[1]);
  if (slot == nullptr) return;
  std::uint32_t node = head.FirstChild + slot->Rank;
  if (slot->Cost != 0) on_word(2, slot->Cost, node);
  if (!slot->GoesOn) return;
  for (std::size_t length = 3; length <= count; ++length) {
    // Past the second character a node has one or two children as a rule: a plain scan.
    std::uint32_t child = Nodes[node].FirstChild;
    const std::uint32_t last = Nodes[node + 1].FirstChild;
    while (child != last && Nodes[child].Char < chars[length - 1]) ++child;
    if (child == last || Nodes[child].Char != chars[length - 1]) return;
    node = child;
    if (Nodes[node].Cost != 0) on_word(length, Nodes[node].Cost, node);
  }
}

// The cheapest route from each character to the end of the run, found from the end backwards.
void BestRoute(const std::uint16_t* chars, std::size_t count, Step* route) {
  route[count] = Step{0, 0, SingleCharacter};
  for (std::size_t i = count; i-- > 0;) {
    const CharInfo& head = Chars[chars[i]];
    Step best{head.Cost + route[i + 1].total, 1, SingleCharacter};
    CandidateWords(head, chars + i, count - i, [&](std::size_t length, std::uint32_t cost, std::uint32_t node) {
      const std::uint32_t total = cost + route[i + length].total;
      if (total <= best.total) best = Step{total, static_cast<std::uint32_t>(length), node};
    });
    route[i] = best;
  }
}

}  // namespace

std::size_t ReadRun(const std::uint16_t* chars, std::size_t count, bool run_ends, bool sandhi, std::uint16_t* syllables,
                    bool* word_starts) {
  count = std::min(count, RunWindow);
  Step route[RunWindow + 1];
  BestRoute(chars, count, route);
  const std::size_t final_starts = run_ends ? count : count / 2;
  // Writes the readings of the word that starts at character i; returns its length.
  const auto read_word = [&](std::size_t i) -> std::size_t {
    const Step& step = route[i];
    if (step.node == SingleCharacter) {
      syllables[i] = Chars[chars[i]].Reading;
      word_starts[i] = true;
    } else {
      const std::uint32_t reading = Nodes[step.node].Reading;
      for (std::uint32_t k = 0; k < step.length; ++k) {
        syllables[i + k] = WordReading[reading + k];
        word_starts[i + k] = k == 0;
      }
    }
    return step.length;
  };
  std::size_t i = 0;
  while (i < count && (i < final_starts || i == 0)) i += read_word(i);
  const std::size_t done = i;
  if (sandhi) {
    // The tone changes of reading aloud look at the next syllable: the whole window is read.
    while (i < count) i += read_word(i);
    ChangeTonesForReadingAloud(chars, i, word_starts, syllables);
  }
  return done;
}

std::size_t ReadSurname(const std::uint16_t* chars, std::size_t count, std::uint16_t* syllables) {
  const auto find = [](std::uint16_t first, std::uint16_t second) -> const Surname* {
    const Surname* end = Surnames + SurnameCount;
    const Surname* at = std::lower_bound(Surnames, end, std::pair{first, second}, [](const Surname& s, std::pair<std::uint16_t, std::uint16_t> key) {
      return s.Chars[0] != key.first ? s.Chars[0] < key.first : s.Chars[1] < key.second;
    });
    return at != end && at->Chars[0] == first && at->Chars[1] == second ? at : nullptr;
  };
  if (count >= 2) {
    if (const Surname* compound = find(chars[0], chars[1])) {
      syllables[0] = compound->Readings[0];
      syllables[1] = compound->Readings[1];
      return 2;
    }
  }
  if (count >= 1) {
    if (const Surname* single = find(chars[0], 0)) {
      syllables[0] = single->Readings[0];
      return 1;
    }
  }
  return 0;
}

}  // namespace IMCode::Context
