// What the library knows of a syllable number, at compile time: its spelling and tone, and how
// each style writes it. Every writer of syllables, the fixed table's included, goes through here.
// Not installed.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "Pinyin.h"
#include "SyllableList.h"
#include "Utf8Decode.h"

namespace TolviaPinyin::Syllables {

inline constexpr unsigned Count = SyllableList::Count;

constexpr std::string_view Spelling(Syllable syllable) {
  return syllable == NoSyllable || syllable >= Count ? std::string_view()
                                                     : SyllableList::Spellings[SyllableList::Entries[syllable].spelling];
}

constexpr unsigned Tone(Syllable syllable) { return syllable < Count ? SyllableList::Entries[syllable].tone : 0; }

// The same spelling with another tone, 1 to 5 (the list holds every tone of every spelling).
constexpr Syllable WithTone(Syllable syllable, unsigned tone) {
  if (syllable == NoSyllable || syllable >= Count || tone < 1 || tone > 5) return syllable;
  return static_cast<Syllable>(SyllableList::FirstToned[SyllableList::Entries[syllable].spelling] + tone - 1);
}

// The longest text any style writes for a syllable, without its space: zhuyin's ˙ and three
// letters, 11 bytes of UTF-8.
inline constexpr std::size_t MaxText = 15;

// A syllable as a style writes it: at most MaxText bytes of UTF-8.
struct Text {
  char bytes[MaxText] = {};
  unsigned char length = 0;

  constexpr std::string_view view() const { return {bytes, length}; }
  constexpr void Add(char c) { bytes[length++] = c; }
  constexpr void Add(std::string_view s) {
    for (char c : s) Add(c);
  }
  constexpr void AddCodePoint(char32_t cp) { length += static_cast<unsigned char>(Utf8Decode::Encode(cp, bytes + length)); }
};

namespace Detail {

constexpr bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The spelling's u-umlaut: v (lv, nv), and the u of lue and nue.
constexpr bool IsUmlaut(std::string_view spelling, std::size_t i) {
  if (spelling[i] == 'v') return true;
  return spelling[i] == 'u' && i == 1 && (spelling[0] == 'l' || spelling[0] == 'n') && spelling.substr(1) == "ue";
}

// The letter that carries the tone mark: a or e; the o of ou; else the last vowel; in a syllable
// without one (m, n, ng, hm, hng), its m or n.
constexpr std::size_t MarkedLetter(std::string_view spelling) {
  if (const std::size_t a = spelling.find('a'); a != std::string_view::npos) return a;
  if (const std::size_t e = spelling.find('e'); e != std::string_view::npos) return e;
  if (const std::size_t ou = spelling.find("ou"); ou != std::string_view::npos) return ou;
  if (const std::size_t vowel = spelling.find_last_of("iouv"); vowel != std::string_view::npos) return vowel;
  return spelling.find_first_of("mn");
}

// Tones 1 to 4 of a, e, i, o, u, u-umlaut, n, each one precomposed character; m takes a
// combining mark but for its second tone.
constexpr char32_t MarkedVowels[6][4] = {
    {0x0101, 0x00E1, 0x01CE, 0x00E0}, {0x0113, 0x00E9, 0x011B, 0x00E8}, {0x012B, 0x00ED, 0x01D0, 0x00EC},
    {0x014D, 0x00F3, 0x01D2, 0x00F2}, {0x016B, 0x00FA, 0x01D4, 0x00F9}, {0x01D6, 0x01D8, 0x01DA, 0x01DC},
};
constexpr char32_t MarkedN[4] = {0, 0x0144, 0x0148, 0x01F9};
constexpr char32_t CombiningMarks[4] = {0x0304, 0x0301, 0x030C, 0x0300};

constexpr Text ToneMarks(std::string_view spelling, unsigned tone) {
  Text text;
  const bool marked = tone >= 1 && tone <= 4;
  const std::size_t at = marked ? MarkedLetter(spelling) : std::string_view::npos;
  for (std::size_t i = 0; i < spelling.size(); ++i) {
    const char c = spelling[i];
    const bool umlaut = IsUmlaut(spelling, i);
    if (i != at) {
      if (umlaut) {
        text.AddCodePoint(0x00FC);
      } else {
        text.Add(c);
      }
      continue;
    }
    const std::string_view vowels = "aeiou";
    if (umlaut) {
      text.AddCodePoint(MarkedVowels[5][tone - 1]);
    } else if (const std::size_t v = vowels.find(c); v != std::string_view::npos) {
      text.AddCodePoint(MarkedVowels[v][tone - 1]);
    } else if (c == 'n' && MarkedN[tone - 1] != 0) {
      text.AddCodePoint(MarkedN[tone - 1]);
    } else if (c == 'm' && tone == 2) {
      text.AddCodePoint(0x1E3F);
    } else {
      text.Add(c);
      text.AddCodePoint(CombiningMarks[tone - 1]);
    }
  }
  return text;
}

constexpr Text ToneNumbers(std::string_view spelling, unsigned tone) {
  Text text;
  text.Add(spelling);
  if (tone >= 1 && tone <= 5) text.Add(static_cast<char>('0' + tone));
  return text;
}

struct ZhuyinPart {
  std::string_view pinyin;
  std::string_view zhuyin;
};

inline constexpr ZhuyinPart ZhuyinInitials[] = {
    {"zh", "ㄓ"}, {"ch", "ㄔ"}, {"sh", "ㄕ"}, {"b", "ㄅ"}, {"p", "ㄆ"}, {"m", "ㄇ"}, {"f", "ㄈ"},
    {"d", "ㄉ"},  {"t", "ㄊ"},  {"n", "ㄋ"},  {"l", "ㄌ"}, {"g", "ㄍ"}, {"k", "ㄎ"}, {"h", "ㄏ"},
    {"j", "ㄐ"},  {"q", "ㄑ"},  {"x", "ㄒ"},  {"r", "ㄖ"}, {"z", "ㄗ"}, {"c", "ㄘ"}, {"s", "ㄙ"},
};

// Finals as written after an initial, u-umlaut as v; y and w are read into them beforehand.
inline constexpr ZhuyinPart ZhuyinFinals[] = {
    {"a", "ㄚ"},     {"o", "ㄛ"},      {"e", "ㄜ"},      {"ai", "ㄞ"},     {"ei", "ㄟ"},     {"ao", "ㄠ"},
    {"ou", "ㄡ"},    {"an", "ㄢ"},     {"en", "ㄣ"},     {"ang", "ㄤ"},    {"eng", "ㄥ"},    {"ong", "ㄨㄥ"},
    {"er", "ㄦ"},    {"i", "ㄧ"},      {"ia", "ㄧㄚ"},   {"io", "ㄧㄛ"},   {"ie", "ㄧㄝ"},   {"iao", "ㄧㄠ"},
    {"iu", "ㄧㄡ"},  {"iou", "ㄧㄡ"},  {"ian", "ㄧㄢ"},  {"in", "ㄧㄣ"},   {"iang", "ㄧㄤ"}, {"ing", "ㄧㄥ"},
    {"iong", "ㄩㄥ"}, {"u", "ㄨ"},      {"ua", "ㄨㄚ"},   {"uo", "ㄨㄛ"},   {"uai", "ㄨㄞ"},  {"ui", "ㄨㄟ"},
    {"uei", "ㄨㄟ"}, {"uan", "ㄨㄢ"},  {"un", "ㄨㄣ"},   {"uen", "ㄨㄣ"},  {"uang", "ㄨㄤ"}, {"ueng", "ㄨㄥ"},
    {"uong", "ㄨㄥ"}, {"v", "ㄩ"},      {"ve", "ㄩㄝ"},   {"van", "ㄩㄢ"},  {"vn", "ㄩㄣ"},
};

// Syllables whose letters are not an initial and a final: the syllabic m, n and ng, and the
// initials that stand alone (zhi, chi, shi, ri, zi, ci, si are the initial with an empty final).
inline constexpr ZhuyinPart ZhuyinWhole[] = {
    {"zhi", "ㄓ"}, {"chi", "ㄔ"}, {"shi", "ㄕ"}, {"ri", "ㄖ"}, {"zi", "ㄗ"},    {"ci", "ㄘ"},    {"si", "ㄙ"},
    {"m", "ㄇ"},   {"n", "ㄋ"},   {"ng", "ㄫ"},  {"r", "ㄦ"},  {"hm", "ㄏㄇ"}, {"hng", "ㄏㄫ"},
};

// The final of a spelling without its initial, y and w read as the vowels they stand for.
constexpr std::string_view FinalOf(std::string_view rest, std::string_view initial, char* buffer) {
  std::size_t n = 0;
  const auto put = [&](std::string_view s) {
    for (char c : s) buffer[n++] = c;
  };
  if (initial.empty() && !rest.empty() && (rest[0] == 'y' || rest[0] == 'w')) {
    const bool y = rest[0] == 'y';
    const std::string_view after = rest.substr(1);
    if (y && after.starts_with("u")) {  // yu, yue, yuan, yun: u-umlaut
      put("v");
      put(after.substr(1));
    } else if (y && (after.starts_with("i") || after == "ong")) {  // yi, yin, ying; yong
      put(after == "ong" ? "iong" : after);
    } else if (!y && after.starts_with("u")) {  // wu
      put(after);
    } else {
      put(y ? "i" : "u");
      put(after);
    }
    return {buffer, n};
  }
  // After j, q and x, u is u-umlaut; after l and n, ue is.
  const bool umlaut_u = initial == "j" || initial == "q" || initial == "x" || ((initial == "l" || initial == "n") && rest == "ue");
  if (umlaut_u && rest.starts_with("u")) {
    put("v");
    put(rest.substr(1));
    return {buffer, n};
  }
  return rest;
}

// The letters of a spelling in zhuyin, without a tone.
constexpr Text ZhuyinLetters(std::string_view spelling) {
  Text letters;
  for (const ZhuyinPart& whole : ZhuyinWhole)
    if (whole.pinyin == spelling) {
      letters.Add(whole.zhuyin);
      return letters;
    }
  std::string_view initial;
  for (const ZhuyinPart& part : ZhuyinInitials)
    if (StartsWith(spelling, part.pinyin) && spelling.size() > part.pinyin.size()) {
      initial = part.pinyin;
      letters.Add(part.zhuyin);
      break;
    }
  char buffer[8] = {};
  const std::string_view final_part = FinalOf(spelling.substr(initial.size()), initial, buffer);
  for (const ZhuyinPart& part : ZhuyinFinals)
    if (part.pinyin == final_part) {
      letters.Add(part.zhuyin);
      return letters;
    }
  return {};  // a spelling zhuyin cannot write: the tests hold every one of the list to it
}

// Once per spelling rather than once per syllable: the tone only adds a mark.
inline constexpr std::array<Text, SyllableList::SpellingCount> ZhuyinOfSpelling = [] {
  std::array<Text, SyllableList::SpellingCount> letters{};
  for (unsigned i = 0; i < SyllableList::SpellingCount; ++i) letters[i] = ZhuyinLetters(SyllableList::Spellings[i]);
  return letters;
}();

constexpr Text Zhuyin(unsigned spelling, unsigned tone) {
  const Text& letters = ZhuyinOfSpelling[spelling];
  Text text;
  if (letters.length == 0) return text;
  if (tone == 5) text.Add("˙");
  text.Add(letters.view());
  if (tone == 2) text.Add("ˊ");
  if (tone == 3) text.Add("ˇ");
  if (tone == 4) text.Add("ˋ");
  return text;
}

}  // namespace Detail

constexpr Text Write(Syllable syllable, Style style) {
  const std::string_view spelling = Spelling(syllable);
  Text text;
  if (spelling.empty()) return text;
  switch (style) {
    case Style::Toneless:
      text.Add(spelling);
      return text;
    case Style::Initials:
      text.Add(spelling[0]);
      return text;
    case Style::ToneMarks: return Detail::ToneMarks(spelling, Tone(syllable));
    case Style::ToneNumbers: return Detail::ToneNumbers(spelling, Tone(syllable));
    case Style::Zhuyin: return Detail::Zhuyin(SyllableList::Entries[syllable].spelling, Tone(syllable));
  }
  return text;
}

// The text with its first letter a capital, as a name is written (Ōuyáng); zhuyin has none.
constexpr Text Capitalized(Text text) {
  if (text.length == 0) return text;
  const auto byte = [&text](unsigned i) { return static_cast<unsigned char>(text.bytes[i]); };
  if (byte(0) >= 'a' && byte(0) <= 'z') {
    text.bytes[0] = static_cast<char>(byte(0) - 'a' + 'A');
    return text;
  }
  // The marked letters a syllable can start with (a, e, o, m, n), as two or three bytes of UTF-8.
  constexpr char32_t Lower[] = {0x0101, 0x00E1, 0x01CE, 0x00E0, 0x0113, 0x00E9, 0x011B, 0x00E8,
                                0x014D, 0x00F3, 0x01D2, 0x00F2, 0x1E3F, 0x0144, 0x0148, 0x01F9};
  constexpr char32_t Upper[] = {0x0100, 0x00C1, 0x01CD, 0x00C0, 0x0112, 0x00C9, 0x011A, 0x00C8,
                                0x014C, 0x00D3, 0x01D1, 0x00D2, 0x1E3E, 0x0143, 0x0147, 0x01F8};
  const unsigned length = byte(0) >= 0xE0 ? 3 : 2;
  char32_t cp = length == 3 ? byte(0) & 0x0F : byte(0) & 0x1F;
  for (unsigned i = 1; i < length; ++i) cp = cp << 6 | (byte(i) & 0x3F);
  for (unsigned i = 0; i < std::size(Lower); ++i) {
    if (Lower[i] != cp) continue;
    Text capital;
    capital.AddCodePoint(Upper[i]);
    if (capital.length != length) return text;  // the same length in every case above
    for (unsigned k = 0; k < length; ++k) text.bytes[k] = capital.bytes[k];
  }
  return text;
}

// Every syllable's text in one style, by number.
template <Style style>
inline constexpr std::array<Text, Count> TextsOf = [] {
  std::array<Text, Count> texts{};
  for (unsigned s = 0; s < Count; ++s) texts[s] = Write(static_cast<Syllable>(s), style);
  return texts;
}();

// The same, first letters capitals.
template <Style style>
inline constexpr std::array<Text, Count> CapitalizedTextsOf = [] {
  std::array<Text, Count> texts{};
  for (unsigned s = 0; s < Count; ++s) texts[s] = Capitalized(TextsOf<style>[s]);
  return texts;
}();

}  // namespace TolviaPinyin::Syllables
