#include "Sandhi.h"

#include <array>

#include "ContextDictionary.h"
#include "Syllables.h"

namespace IMCode::Context {
namespace {

using TolviaPinyin::Syllables::Tone;
using TolviaPinyin::Syllables::WithTone;

constexpr std::size_t MaxRun = 256;

// The digits of written numbers, next to which 一 is read as the digit it is.
bool IsDigit(std::uint16_t number) {
  for (char32_t digit : {U'〇', U'零', U'一', U'二', U'三', U'四', U'五', U'六', U'七', U'八', U'九', U'十'})
    if (number == CharNumber(digit)) return true;
  return false;
}

// Whether the two characters make a word of the dictionary (统一, 唯一, 万一).
bool IsWord(std::uint16_t first, std::uint16_t second) {
  const std::uint32_t node = SecondNode(Chars[first], second);
  return node != 0 && Nodes[node].Cost != 0;
}

}  // namespace

void ChangeTonesForReadingAloud(const std::uint16_t* chars, std::size_t count, const bool* word_starts,
                                std::uint16_t* syllables) {
  if (count > MaxRun) count = MaxRun;
  std::array<unsigned, MaxRun> written{};
  for (std::size_t i = 0; i < count; ++i) written[i] = Tone(syllables[i]);
  const std::uint16_t yi = CharNumber(U'一'), bu = CharNumber(U'不'), ordinal = CharNumber(U'第');

  for (std::size_t i = 0; i + 1 < count; ++i) {
    const bool same_word = !word_starts[i + 1];
    const unsigned next = written[i + 1];
    const bool repeated = i > 0 && chars[i - 1] == chars[i + 1];
    if (chars[i] == yi) {
      // 一 that ends a word, even one inside a longer word (统一战线), is the number.
      const bool ends_word = (!same_word && !word_starts[i]) || (i > 0 && IsWord(chars[i - 1], chars[i]));
      const bool number = (i > 0 && (IsDigit(chars[i - 1]) || chars[i - 1] == ordinal)) || IsDigit(chars[i + 1]);
      if (ends_word || number) continue;
      syllables[i] = WithTone(syllables[i], repeated ? 5 : next == 4 ? 2 : 4);
    } else if (chars[i] == bu) {
      if (repeated) {
        syllables[i] = WithTone(syllables[i], 5);
      } else if (next == 4) {
        syllables[i] = WithTone(syllables[i], 2);
      }
    } else if (written[i] == 3 && next == 3 && same_word) {
      syllables[i] = WithTone(syllables[i], 2);
    }
  }
}

}  // namespace IMCode::Context
