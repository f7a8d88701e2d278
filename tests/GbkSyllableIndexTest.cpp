// The constant tables: the syllable list, the symbol texts and the whole GBK index.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ContextDictionary.h"
#include "GbkCodeTable.h"
#include "IMCodeTables.h"
#include "Pinyin.h"
#include "SyllableList.h"

using namespace IMCode;

namespace {

std::string Text(const PinyinSyllable& s) { return std::string(s.Text, s.Length); }
std::string Text(const ShortText& s) { return std::string(s.Text, s.Length); }
unsigned Cell(unsigned code) { return GbkSyllableIndex[GbkIndexCell(code >> 8, code & 0xFF)]; }

TEST(PinyinSyllables, KeepTheirNumbering) {
  static_assert(sizeof(PinyinSyllable) == 7);
  static_assert(sizeof(GbkSyllableIndex) == 48132);
  EXPECT_EQ(Text(Syllable(1)), "a");
  EXPECT_EQ(Text(Syllable(84)), "fu");
  EXPECT_EQ(Text(Syllable(85)), "fou");
  EXPECT_EQ(Text(Syllable(92)), "ji");
  EXPECT_EQ(Text(Syllable(127)), "qiao");
  EXPECT_EQ(Text(Syllable(165)), "lia");
  EXPECT_EQ(Text(Syllable(220)), "yao");
  EXPECT_EQ(Text(Syllable(382)), "zhuang");
  EXPECT_EQ(Text(Syllable(393)), "zuo");
  EXPECT_EQ(Text(Syllable(394)), "");
  EXPECT_EQ(Text(Syllable(401)), "jv");
  EXPECT_EQ(Text(Syllable(405)), "nv");
}

TEST(PinyinSyllables, AreLowerCaseUniqueAndSortedButForTheKnownFour) {
  std::set<std::string> seen;
  for (unsigned n = 1; n <= SyllableCount; ++n) {
    const std::string text = Text(Syllable(n));
    EXPECT_LE(text.size(), 6u);
    for (char c : text) EXPECT_TRUE(c >= 'a' && c <= 'z') << n;
    if (n != 394) {
      EXPECT_TRUE(seen.insert(text).second) << "duplicate " << text;
    }
    // 1..393 is alphabetical except fu before fou, and ji, qiao, yao out of place.
    if (n >= 2 && n <= 393 && n != 85 && n != 92 && n != 93 && n != 127 && n != 128 && n != 220 && n != 221) {
      EXPECT_LT(Text(Syllable(n - 1)), text) << n;
    }
  }
  EXPECT_FALSE(seen.count("fo"));
  EXPECT_FALSE(seen.count("gei"));
}

TEST(SymbolTexts, GiveNumbersAndLatinLetters) {
  EXPECT_EQ(Text(NumberedSymbolText(0xAB)), "");
  EXPECT_EQ(Text(NumberedSymbolText(0xFC)), "12");
  EXPECT_EQ(Text(NumberedSymbolText(0xC4)), "20");
  EXPECT_EQ(Text(NumberedSymbolText(0xD8)), "20");
  EXPECT_EQ(Text(NumberedSymbolText(0xE2)), "10");
  EXPECT_EQ(Text(NumberedSymbolText(0xEE)), "10");
  for (unsigned trail : {0xABu, 0xB0u, 0xE3u, 0xE4u, 0xEFu, 0xF0u, 0xFDu, 0xFEu})
    EXPECT_EQ(Text(NumberedSymbolText(trail)), "") << std::hex << trail;
  EXPECT_EQ(Text(GreekLetterText(24)), "o");
  EXPECT_EQ(Text(GreekLetterText(8)), "th");
  EXPECT_EQ(Text(GreekLetterText(21)), "ph");
}

TEST(GbkSyllableIndex, HoldsTheTellingCells) {
  const struct {
    unsigned code;
    unsigned number;
  } cells[] = {
      {0x8140, 354}, {0xB0A1, 1},   {0xBABA, 107}, {0xD7D6, 386}, {0xD7AA, 381}, {0xC6B4, 236}, {0xD2F4, 349},
      {0xD6D0, 376}, {0xCEC4, 326}, {0xCED2, 328}, {0xB0AE, 2},   {0xB1B1, 11},  {0xBEA9, 131}, {0xCCEC, 310},
      {0xB0B2, 3},   {0xC3C5, 187}, {0xB9FA, 104}, {0xBBFA, 92},  {0xC7C5, 127}, {0xD0D0, 108}, {0xB3A4, 370},
      {0xC1CB, 161}, {0xC2C0, 404}, {0xC5AE, 405}, {0xDAC0, 395}, {0x8760, 396}, {0x8648, 397}, {0xE0C7, 398},
      {0xE1AF, 399}, {0xF1F1, 400}, {0xB7F0, 0},   {0xB8F8, 0},   {0xFD9B, 356}, {0xF7D4, 0},   {0xC1A9, 167},
  };
  for (const auto& cell : cells) EXPECT_EQ(Cell(cell.code), cell.number) << std::hex << cell.code;
}

TEST(GbkSyllableIndex, NamesOnlyUsableSyllablesAndLeavesNonIdeographsZero) {
  unsigned gb2312_read = 0;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      const unsigned number = Cell(lead << 8 | trail);
      EXPECT_LE(number, SyllableCount);
      for (unsigned never : {165u, 394u, 401u, 402u, 403u}) EXPECT_NE(number, never);
      const bool symbol_row = lead >= 0xA1 && lead <= 0xA9;
      const bool user_defined = (lead >= 0xAA && lead <= 0xAF && trail >= 0xA1) || (lead >= 0xF8 && trail >= 0xA1);
      if (symbol_row || user_defined || trail == 0x7F || lead == 0xFE) {
        EXPECT_EQ(number, 0u) << std::hex << lead << trail;
      }
      if (lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && number != 0) ++gb2312_read;
    }
  }
  EXPECT_EQ(gb2312_read, 6760u);
  // GB2312's last row ends at F7FE; D7FA..D7FE are unassigned.
  for (unsigned code = 0xD7FA; code <= 0xD7FE; ++code) EXPECT_EQ(Cell(code), 0u) << std::hex << code;
}


// Characters with several readings carry their everyday one, including some whose first Unihan
// reading is a rarer one (地 de, 著 zhe, 拓 ta, 咳 hai), and some where GB2312's pinyin order
// would place them under a rarer one (着 zhuo, 还 huan, 什 shi, 曾 zeng).
TEST(GbkSyllableIndex, ReadsCommonCharactersTheEverydayWay) {
  const struct {
    unsigned code;
    const char* syllable;
  } cells[] = {
      {0xB5D8, "di"},  {0xD6F8, "zhu"}, {0xCDD8, "tuo"},  {0xBFC8, "ke"},   {0xB5C4, "de"},
      {0xD7C5, "zhe"}, {0xBBB9, "hai"}, {0xCAB2, "shen"}, {0xD4F8, "ceng"},
  };
  for (const auto& cell : cells) {
    const unsigned number = Cell(cell.code);
    ASSERT_NE(number, 0u) << std::hex << cell.code;
    EXPECT_EQ(Text(Syllable(number)), cell.syllable) << std::hex << cell.code;
  }
}

// GB2312's first level (B0A1..D7F9) is sorted by pinyin (u-umlaut as u, after it on a tie), so
// all but a few dozen of its cells form one non-decreasing run of syllables.
TEST(GbkSyllableIndex, FollowsTheFirstLevelPinyinOrderButForAFewDozen) {
  using Key = std::pair<std::string, std::string>;  // (u-umlaut as u, as written)
  std::vector<Key> keys;
  for (unsigned code = 0xB0A1; code <= 0xD7F9; ++code) {
    if ((code & 0xFF) < 0xA1 || (code & 0xFF) == 0xFF) continue;
    const unsigned number = Cell(code);
    if (number == 0) continue;
    std::string text = Text(Syllable(number));
    std::string key = text;
    std::replace(key.begin(), key.end(), 'v', 'u');
    keys.emplace_back(key, text);
  }
  std::vector<Key> tails;  // tails[i]: least last key of an in-order run of i + 1 cells
  for (const Key& key : keys) {
    auto at = std::upper_bound(tails.begin(), tails.end(), key);
    if (at == tails.end()) tails.push_back(key);
    else *at = key;
  }
  EXPECT_EQ(keys.size(), 3753u);  // the level's 3755 characters but 佛 and 给
  EXPECT_LE(keys.size() - tails.size(), 60u);
}

// The fixed table's pieces are written from the library's one syllable list, through the map
// from the table's numbers to it: each number a cell uses spells the same there, without a tone.
TEST(GbkSyllableIndex, EveryNumberACellUsesMapsToItsSpellingInTheSyllableList) {
  std::set<unsigned> used;
  for (std::uint16_t number : GbkSyllableIndex) used.insert(number);
  used.erase(0);
  for (unsigned number : used) {
    const TolviaPinyin::Syllable syllable = TolviaPinyin::SyllableList::FixedTableSyllable[number];
    EXPECT_EQ(TolviaPinyin::SyllableText(syllable), Text(Syllable(number))) << number;
    EXPECT_EQ(TolviaPinyin::SyllableTone(syllable), 0u) << number;
  }
  EXPECT_EQ(TolviaPinyin::SyllableList::FixedTableSyllable[0], TolviaPinyin::NoSyllable);
}

// Read in context, a character the dictionary lacks has no reading; the fixed table must then
// have none either, or the two readings would disagree on it.
TEST(GbkSyllableIndex, EveryCharacterItReadsIsInTheDictionary) {
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (GbkSyllableIndex[GbkIndexCell(lead, trail)] == 0) continue;
      const std::uint16_t cp = GbkCodeTable::CodePointOfPair(lead, trail);
      ASSERT_NE(cp, GbkCodeTable::None) << std::hex << lead << trail;
      EXPECT_NE(Context::CharNumber(cp), 0) << std::hex << lead << trail;
    }
}

}  // namespace
