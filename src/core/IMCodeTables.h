// The fixed table that HanziToPinyin reads: the syllable list, the index from GBK code to
// syllable, and the texts of the numbered symbols and Greek letters. The library's own: not
// installed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "IMCode.h"

namespace IMCode {

// A syllable: Length characters of Text, lower-case ASCII, v for u-umlaut.
struct PinyinSyllable {
  // Count of letters of Text that belong to the syllable, 0 to 6; readers go by this count rather
  // than by a terminating zero, because a six-letter syllable such as {6, chuang} fills Text with
  // no zero after it. Entry number 394 has Length 0, an empty text.
  unsigned char Length;
  // A literal shorter than six letters is padded with zero bytes, as in {5, "chang"}, which leaves
  // one zero. The six-letter syllables are written as brace lists of characters, since a
  // six-letter string literal needs seven bytes with its terminating zero and would not fit.
  char Text[6];
};

// A text of at most two characters.
struct ShortText {
  // Number of characters of Text in use, 0 to 2. The empty initialiser {} gives Length 0, and the
  // numbered-symbol table uses it for its unassigned trail bytes.
  unsigned char Length;
  // No terminating zero when both characters are used: {2, {'1', '0'}} holds exactly "10" and {2,
  // {'t', 'h'}} exactly "th".
  char Text[2];
};

// Size of PinyinSyllables. Syllable(n) reads entry n - 1, so its argument is in 1..405.
// Syllable(1) is {1, "a"} at entry 0, and Syllable(405) is {2, "nv"} at entry 404. The value 0 in
// the GBK index has no entry here.
inline constexpr unsigned SyllableCount = 405;

// Syllable numbers run 1..405; number 0 means "no reading" and has no entry, so the list is
// stored from number 1 and read through Syllable().
inline constexpr PinyinSyllable PinyinSyllables[SyllableCount] = {
    /*   1 */ {1, "a"}, {2, "ai"}, {2, "an"}, {3, "ang"}, {2, "ao"},
    /*   6 */ {2, "ba"}, {3, "bai"}, {3, "ban"}, {4, "bang"}, {3, "bao"},
    /*  11 */ {3, "bei"}, {3, "ben"}, {4, "beng"}, {2, "bi"}, {4, "bian"},
    /*  16 */ {4, "biao"}, {3, "bie"}, {3, "bin"}, {4, "bing"}, {2, "bo"},
    /*  21 */ {2, "bu"}, {2, "ca"}, {3, "cai"}, {3, "can"}, {4, "cang"},
    /*  26 */ {3, "cao"}, {2, "ce"}, {4, "ceng"}, {3, "cha"}, {4, "chai"},
    /*  31 */ {4, "chan"}, {5, "chang"}, {4, "chao"}, {3, "che"}, {4, "chen"},
    /*  36 */ {5, "cheng"}, {3, "chi"}, {5, "chong"}, {4, "chou"}, {3, "chu"},
    /*  41 */ {5, "chuai"}, {5, "chuan"}, {6, {'c', 'h', 'u', 'a', 'n', 'g'}}, {4, "chui"}, {4, "chun"},
    /*  46 */ {4, "chuo"}, {2, "ci"}, {4, "cong"}, {3, "cou"}, {2, "cu"},
    /*  51 */ {4, "cuan"}, {3, "cui"}, {3, "cun"}, {3, "cuo"}, {2, "da"},
    /*  56 */ {3, "dai"}, {3, "dan"}, {4, "dang"}, {3, "dao"}, {2, "de"},
    /*  61 */ {4, "deng"}, {2, "di"}, {4, "dian"}, {4, "diao"}, {3, "die"},
    /*  66 */ {4, "ding"}, {3, "diu"}, {4, "dong"}, {3, "dou"}, {2, "du"},
    /*  71 */ {4, "duan"}, {3, "dui"}, {3, "dun"}, {3, "duo"}, {1, "e"},
    /*  76 */ {2, "en"}, {2, "er"}, {2, "fa"}, {3, "fan"}, {4, "fang"},
    /*  81 */ {3, "fei"}, {3, "fen"}, {4, "feng"}, {2, "fu"}, {3, "fou"},
    /*  86 */ {2, "ga"}, {3, "gai"}, {3, "gan"}, {4, "gang"}, {3, "gao"},
    /*  91 */ {2, "ge"}, {2, "ji"}, {3, "gen"}, {4, "geng"}, {4, "gong"},
    /*  96 */ {3, "gou"}, {2, "gu"}, {3, "gua"}, {4, "guai"}, {4, "guan"},
    /* 101 */ {5, "guang"}, {3, "gui"}, {3, "gun"}, {3, "guo"}, {2, "ha"},
    /* 106 */ {3, "hai"}, {3, "han"}, {4, "hang"}, {3, "hao"}, {2, "he"},
    /* 111 */ {3, "hei"}, {3, "hen"}, {4, "heng"}, {4, "hong"}, {3, "hou"},
    /* 116 */ {2, "hu"}, {3, "hua"}, {4, "huai"}, {4, "huan"}, {5, "huang"},
    /* 121 */ {3, "hui"}, {3, "hun"}, {3, "huo"}, {3, "jia"}, {4, "jian"},
    /* 126 */ {5, "jiang"}, {4, "qiao"}, {4, "jiao"}, {3, "jie"}, {3, "jin"},
    /* 131 */ {4, "jing"}, {5, "jiong"}, {3, "jiu"}, {2, "ju"}, {4, "juan"},
    /* 136 */ {3, "jue"}, {3, "jun"}, {2, "ka"}, {3, "kai"}, {3, "kan"},
    /* 141 */ {4, "kang"}, {3, "kao"}, {2, "ke"}, {3, "ken"}, {4, "keng"},
    /* 146 */ {4, "kong"}, {3, "kou"}, {2, "ku"}, {3, "kua"}, {4, "kuai"},
    /* 151 */ {4, "kuan"}, {5, "kuang"}, {3, "kui"}, {3, "kun"}, {3, "kuo"},
    /* 156 */ {2, "la"}, {3, "lai"}, {3, "lan"}, {4, "lang"}, {3, "lao"},
    /* 161 */ {2, "le"}, {3, "lei"}, {4, "leng"}, {2, "li"}, {3, "lia"},
    /* 166 */ {4, "lian"}, {5, "liang"}, {4, "liao"}, {3, "lie"}, {3, "lin"},
    /* 171 */ {4, "ling"}, {3, "liu"}, {4, "long"}, {3, "lou"}, {2, "lu"},
    /* 176 */ {4, "luan"}, {3, "lue"}, {3, "lun"}, {3, "luo"}, {2, "ma"},
    /* 181 */ {3, "mai"}, {3, "man"}, {4, "mang"}, {3, "mao"}, {2, "me"},
    /* 186 */ {3, "mei"}, {3, "men"}, {4, "meng"}, {2, "mi"}, {4, "mian"},
    /* 191 */ {4, "miao"}, {3, "mie"}, {3, "min"}, {4, "ming"}, {3, "miu"},
    /* 196 */ {2, "mo"}, {3, "mou"}, {2, "mu"}, {2, "na"}, {3, "nai"},
    /* 201 */ {3, "nan"}, {4, "nang"}, {3, "nao"}, {2, "ne"}, {3, "nei"},
    /* 206 */ {3, "nen"}, {4, "neng"}, {2, "ni"}, {4, "nian"}, {5, "niang"},
    /* 211 */ {4, "niao"}, {3, "nie"}, {3, "nin"}, {4, "ning"}, {3, "niu"},
    /* 216 */ {4, "nong"}, {2, "nu"}, {4, "nuan"}, {3, "nue"}, {3, "yao"},
    /* 221 */ {3, "nuo"}, {1, "o"}, {2, "ou"}, {2, "pa"}, {3, "pai"},
    /* 226 */ {3, "pan"}, {4, "pang"}, {3, "pao"}, {3, "pei"}, {3, "pen"},
    /* 231 */ {4, "peng"}, {2, "pi"}, {4, "pian"}, {4, "piao"}, {3, "pie"},
    /* 236 */ {3, "pin"}, {4, "ping"}, {2, "po"}, {3, "pou"}, {2, "pu"},
    /* 241 */ {2, "qi"}, {3, "qia"}, {4, "qian"}, {5, "qiang"}, {3, "qie"},
    /* 246 */ {3, "qin"}, {4, "qing"}, {5, "qiong"}, {3, "qiu"}, {2, "qu"},
    /* 251 */ {4, "quan"}, {3, "que"}, {3, "qun"}, {3, "ran"}, {4, "rang"},
    /* 256 */ {3, "rao"}, {2, "re"}, {3, "ren"}, {4, "reng"}, {2, "ri"},
    /* 261 */ {4, "rong"}, {3, "rou"}, {2, "ru"}, {4, "ruan"}, {3, "rui"},
    /* 266 */ {3, "run"}, {3, "ruo"}, {2, "sa"}, {3, "sai"}, {3, "san"},
    /* 271 */ {4, "sang"}, {3, "sao"}, {2, "se"}, {3, "sen"}, {4, "seng"},
    /* 276 */ {3, "sha"}, {4, "shai"}, {4, "shan"}, {5, "shang"}, {4, "shao"},
    /* 281 */ {3, "she"}, {4, "shen"}, {5, "sheng"}, {3, "shi"}, {4, "shou"},
    /* 286 */ {3, "shu"}, {4, "shua"}, {5, "shuai"}, {5, "shuan"}, {6, {'s', 'h', 'u', 'a', 'n', 'g'}},
    /* 291 */ {4, "shui"}, {4, "shun"}, {4, "shuo"}, {2, "si"}, {4, "song"},
    /* 296 */ {3, "sou"}, {2, "su"}, {4, "suan"}, {3, "sui"}, {3, "sun"},
    /* 301 */ {3, "suo"}, {2, "ta"}, {3, "tai"}, {3, "tan"}, {4, "tang"},
    /* 306 */ {3, "tao"}, {2, "te"}, {4, "teng"}, {2, "ti"}, {4, "tian"},
    /* 311 */ {4, "tiao"}, {3, "tie"}, {4, "ting"}, {4, "tong"}, {3, "tou"},
    /* 316 */ {2, "tu"}, {4, "tuan"}, {3, "tui"}, {3, "tun"}, {3, "tuo"},
    /* 321 */ {2, "wa"}, {3, "wai"}, {3, "wan"}, {4, "wang"}, {3, "wei"},
    /* 326 */ {3, "wen"}, {4, "weng"}, {2, "wo"}, {2, "wu"}, {2, "xi"},
    /* 331 */ {3, "xia"}, {4, "xian"}, {5, "xiang"}, {4, "xiao"}, {3, "xie"},
    /* 336 */ {3, "xin"}, {4, "xing"}, {5, "xiong"}, {3, "xiu"}, {2, "xu"},
    /* 341 */ {4, "xuan"}, {3, "xue"}, {3, "xun"}, {2, "ya"}, {3, "yan"},
    /* 346 */ {4, "yang"}, {2, "ye"}, {2, "yi"}, {3, "yin"}, {4, "ying"},
    /* 351 */ {2, "yo"}, {4, "yong"}, {3, "you"}, {2, "yu"}, {4, "yuan"},
    /* 356 */ {3, "yue"}, {3, "yun"}, {2, "za"}, {3, "zai"}, {3, "zan"},
    /* 361 */ {4, "zang"}, {3, "zao"}, {2, "ze"}, {3, "zei"}, {3, "zen"},
    /* 366 */ {4, "zeng"}, {3, "zha"}, {4, "zhai"}, {4, "zhan"}, {5, "zhang"},
    /* 371 */ {4, "zhao"}, {3, "zhe"}, {4, "zhen"}, {5, "zheng"}, {3, "zhi"},
    /* 376 */ {5, "zhong"}, {4, "zhou"}, {3, "zhu"}, {4, "zhua"}, {5, "zhuai"},
    /* 381 */ {5, "zhuan"}, {6, {'z', 'h', 'u', 'a', 'n', 'g'}}, {4, "zhui"}, {4, "zhun"}, {4, "zhuo"},
    /* 386 */ {2, "zi"}, {4, "zong"}, {3, "zou"}, {2, "zu"}, {4, "zuan"},
    /* 391 */ {3, "zui"}, {3, "zun"}, {3, "zuo"}, {0, ""}, {2, "ei"},
    /* 396 */ {1, "m"}, {1, "n"}, {3, "dia"}, {3, "cen"}, {3, "nou"},
    /* 401 */ {2, "jv"}, {2, "qv"}, {2, "xv"}, {2, "lv"}, {2, "nv"},
};

// The entry of syllable number 1..405.
constexpr const PinyinSyllable& Syllable(unsigned number) { return PinyinSyllables[number - 1]; }

// GBK lead bytes 0x81..0xFE by trail bytes 0x40..0xFE (0x7F included), row after row.
inline constexpr unsigned GbkIndexRows = 126;
// Trail bytes 0x40..0xFE inclusive: 0xFE - 0x40 + 1 = 191 columns, with 0x7F kept so that a cell
// is plain arithmetic. Lead bytes 0x81..0xFE give 0xFE - 0x81 + 1 = 126 rows. Trail 0xFF and lead
// 0xFF have no cells; PairPieces::Of maps both to the NoReading rule before it reads the index.
inline constexpr unsigned GbkIndexColumns = 191;
// 126 * 191 = 24066 entries, row after row, each a syllable number for one lead and trail pair, or
// 0 for a pair without a reading. PairPieces::Of uses each entry as a subscript into its array of
// pieces by syllable number, so every entry lies in 0..405.
extern const std::uint16_t GbkSyllableIndex[GbkIndexRows * GbkIndexColumns];

// Row-major position of a pair, valid for lead 0x81..0xFE and trail 0x40..0xFE; outside that range
// the cell lies outside the table. Example: lead 0xB0, trail 0xA1 gives (0xB0 - 0x81) * 191 +
// (0xA1 - 0x40) = 47 * 191 + 97 = 9074. The first pair, 0x81 0x40, gives 0, and the last, 0xFE
// 0xFE, gives 125 * 191 + 190 = 24065, the final entry.
constexpr std::size_t GbkIndexCell(unsigned char lead, unsigned char trail) {
  // The bytes are promoted to int for the subtractions, and the row difference is widened to
  // size_t before the multiplication. For leads in range both differences are non-negative.
  return std::size_t(lead - 0x81) * GbkIndexColumns + (trail - 0x40);
}

// Texts of row 0xA2 (numbered symbols), one per trail byte 0xA1..0xFE.
inline constexpr ShortText NumberedSymbolTexts[94] = {
    // A1..AA small Roman numerals i..x
    {1, {'1'}}, {1, {'2'}}, {1, {'3'}}, {1, {'4'}}, {1, {'5'}},
    {1, {'6'}}, {1, {'7'}}, {1, {'8'}}, {1, {'9'}}, {2, {'1', '0'}},
    // AB..B0 unassigned
    {}, {}, {}, {}, {}, {},
    // B1..C4 numbers with full stop 1.-20.
    {1, {'1'}}, {1, {'2'}}, {1, {'3'}}, {1, {'4'}}, {1, {'5'}},
    {1, {'6'}}, {1, {'7'}}, {1, {'8'}}, {1, {'9'}}, {2, {'1', '0'}},
    {2, {'1', '1'}}, {2, {'1', '2'}}, {2, {'1', '3'}}, {2, {'1', '4'}}, {2, {'1', '5'}},
    {2, {'1', '6'}}, {2, {'1', '7'}}, {2, {'1', '8'}}, {2, {'1', '9'}}, {2, {'2', '0'}},
    // C5..D8 parenthesised numbers (1)-(20)
    {1, {'1'}}, {1, {'2'}}, {1, {'3'}}, {1, {'4'}}, {1, {'5'}},
    {1, {'6'}}, {1, {'7'}}, {1, {'8'}}, {1, {'9'}}, {2, {'1', '0'}},
    {2, {'1', '1'}}, {2, {'1', '2'}}, {2, {'1', '3'}}, {2, {'1', '4'}}, {2, {'1', '5'}},
    {2, {'1', '6'}}, {2, {'1', '7'}}, {2, {'1', '8'}}, {2, {'1', '9'}}, {2, {'2', '0'}},
    // D9..E2 circled numbers 1-10
    {1, {'1'}}, {1, {'2'}}, {1, {'3'}}, {1, {'4'}}, {1, {'5'}},
    {1, {'6'}}, {1, {'7'}}, {1, {'8'}}, {1, {'9'}}, {2, {'1', '0'}},
    // E3, E4 unassigned
    {}, {},
    // E5..EE parenthesised ideographs one..ten
    {1, {'1'}}, {1, {'2'}}, {1, {'3'}}, {1, {'4'}}, {1, {'5'}},
    {1, {'6'}}, {1, {'7'}}, {1, {'8'}}, {1, {'9'}}, {2, {'1', '0'}},
    // EF, F0 unassigned
    {}, {},
    // F1..FC Roman numerals I..XII
    {1, {'1'}}, {1, {'2'}}, {1, {'3'}}, {1, {'4'}}, {1, {'5'}}, {1, {'6'}},
    {1, {'7'}}, {1, {'8'}}, {1, {'9'}}, {2, {'1', '0'}}, {2, {'1', '1'}}, {2, {'1', '2'}},
    // FD, FE unassigned
    {}, {},
};

// Greek letters 1..24 in alphabetical order, for both cases of row 0xA6.
inline constexpr ShortText GreekLetterTexts[24] = {
    {1, {'a'}}, {1, {'b'}}, {1, {'g'}}, {1, {'d'}}, {1, {'e'}}, {1, {'z'}},
    {1, {'e'}}, {2, {'t', 'h'}}, {1, {'i'}}, {1, {'k'}}, {1, {'l'}}, {1, {'m'}},
    {1, {'n'}}, {1, {'x'}}, {1, {'o'}}, {1, {'p'}}, {1, {'r'}}, {1, {'s'}},
    {1, {'t'}}, {1, {'u'}}, {2, {'p', 'h'}}, {2, {'k', 'h'}}, {2, {'p', 's'}}, {1, {'o'}},
};

// The text of a numbered symbol A2xx, trail 0xA1..0xFE.
constexpr const ShortText& NumberedSymbolText(unsigned char trail) { return NumberedSymbolTexts[trail - 0xA1]; }

// The text of Greek letter number 1..24.
constexpr const ShortText& GreekLetterText(unsigned number) { return GreekLetterTexts[number - 1]; }

}  // namespace IMCode
