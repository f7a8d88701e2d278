// What the library knows of a syllable number, at compile time: its spelling and tone, and how
// each style writes it. Every writer of syllables, the fixed table's included, goes through here.
// Not installed.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "Pinyin.h"
#include "SyllableList.h"

namespace TolviaPinyin::Syllables {

inline constexpr unsigned Count = SyllableList::Count;

constexpr std::string_view Spelling(Syllable syllable) {
  return syllable == NoSyllable || syllable >= Count ? std::string_view()
                                                     : SyllableList::Spellings[SyllableList::Entries[syllable].spelling];
}

constexpr unsigned Tone(Syllable syllable) { return syllable < Count ? SyllableList::Entries[syllable].tone : 0; }

// The longest text any style writes for a syllable, without its space.
inline constexpr std::size_t MaxText = 6;

// A syllable as a style writes it: at most MaxText bytes.
struct Text {
  char bytes[MaxText] = {};
  unsigned char length = 0;

  constexpr std::string_view view() const { return {bytes, length}; }
};

constexpr Text Write(Syllable syllable, Style style) {
  const std::string_view spelling = Spelling(syllable);
  Text text;
  if (style == Style::Initials) {
    if (!spelling.empty()) text.bytes[text.length++] = spelling[0];
    return text;
  }
  for (char c : spelling) text.bytes[text.length++] = c;
  return text;
}

// Every syllable's text in one style, by number.
template <Style style>
inline constexpr std::array<Text, Count> TextsOf = [] {
  std::array<Text, Count> texts{};
  for (unsigned s = 0; s < Count; ++s) texts[s] = Write(static_cast<Syllable>(s), style);
  return texts;
}();

}  // namespace TolviaPinyin::Syllables
