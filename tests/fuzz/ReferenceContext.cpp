/*
 * Computes the expected pinyin conversion slowly, one character at a time, so the fuzz tests can
 * hold the real conversion to it. The input, UTF-8 or GBK, is first split into Units: characters
 * that have a dictionary number, or else their own GBK piece. Uncut gathers neighbouring numbered
 * characters into runs. It reads each run through the dictionary trie along the cheapest route, a
 * window at a time, optionally as a name and with tone changes. Every other unit goes through
 * ReferencePinyin::ConvertUncut. Convert then cuts and trims the result, and ThroughStream feeds
 * the real Stream in pieces so its output can be compared with this.
 */
#include "ReferenceContext.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ContextDictionary.h"
#include "GbkText.h"
#include "IMCode.h"
#include "PinyinInContext.h"
#include "ReferencePinyin.h"

namespace ReferenceContext {
namespace {

using namespace IMCode;

// Marks a byte that starts no valid UTF-8 sequence; it lies above 0x10FFFF, so it never equals a
// decoded code point.
constexpr char32_t NotUtf8 = 0xFFFFFFFF;

// One character of the text: Chinese with a reading (number != 0), or its GBK unit; and whether
// it is an ideograph.
struct Unit {
  // Stays 0 when the text is not read in context or the character has no reading; gbk is filled
  // only when number is 0.
  std::uint16_t number = 0;
  std::string gbk;
  bool ideograph = false;
};

// U+3007 and the CJK ideograph blocks, including the extension and compatibility ranges up to
// U+323FF.
bool IsIdeograph(char32_t cp) {
  return cp == 0x3007 || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0x20000 && cp <= 0x323FF);
}

// ASCII letters and digits only, tested on the last output byte before a run.
bool IsLetter(char32_t cp) { return (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'); }


// Strict decoding: each bad byte becomes one NotUtf8 and decoding resumes at the next byte. For
// example, "\xC3(" gives NotUtf8 (0x28 is no continuation byte) and then 0x28.
std::vector<char32_t> Decode(std::string_view utf8) {
  std::vector<char32_t> out;
  const auto byte = [&utf8](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned b = byte(i);
    // C0, C1, F5..FF and bare continuation bytes get length 0, which makes valid false below.
    const std::size_t length = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    char32_t cp = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
    bool valid = length > 0 && i + length <= utf8.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (byte(i + k) & 0xC0) == 0x80;
      cp = cp << 6 | (byte(i + k) & 0x3F);
    }
    // The smallest code point per length rejects overlong forms, e.g. E0 80 80 decodes to 0 <
    // 0x800; indexes 0 and 1 let ASCII through.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && cp >= least[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    out.push_back(valid ? cp : NotUtf8);
    // On failure only one byte is skipped, so the following bytes are read on their own.
    i += valid ? length : 1;
  }
  return out;
}

// GbkText::FromUtf8 answers "?" for a character GBK cannot hold; a real '?' keeps "?", any other
// refusal becomes the pair A1A1.
std::string GbkUnitOf(char32_t cp) {
  if (cp == NotUtf8) return "?";
  const std::string form = GbkText::FromUtf8(Utf8Of(cp));
  return form == "?" && cp != U'?' ? "\xA1\xA1" : form;
}

// With in_context false, every number is 0, so each character keeps its GBK piece.
std::vector<Unit> UnitsOfUtf8(std::string_view utf8, bool in_context) {
  std::vector<Unit> units;
  for (char32_t cp : Decode(utf8)) {
    const std::uint16_t number = in_context && cp != NotUtf8 ? Context::CharNumber(cp) : 0;
    units.push_back(Unit{number, number ? std::string() : GbkUnitOf(cp), cp != NotUtf8 && IsIdeograph(cp)});
  }
  return units;
}

// Uses the same pair test as ConvertUncut (lead >= 0x81, next >= 0x40), so units split where that
// conversion does; a lead byte at the very end stays a single byte.
std::vector<Unit> UnitsOfGbk(std::string_view gbk, bool in_context) {
  std::vector<Unit> units;
  for (std::size_t i = 0; i < gbk.size();) {
    const auto b = static_cast<unsigned char>(gbk[i]);
    const bool pair = b >= 0x81 && i + 1 < gbk.size() && static_cast<unsigned char>(gbk[i + 1]) >= 0x40;
    const std::string unit(gbk.substr(i, pair ? 2 : 1));
    i += unit.size();
    std::uint16_t number = 0;
    bool ideograph = false;
    if (pair) {
      // The pair goes back through UTF-8 to find its code point; a "?" or more than one code point
      // means it has none, and it keeps number 0.
      const std::vector<char32_t> read = Decode(GbkText::ToUtf8(unit));
      if (read.size() == 1 && read[0] != U'?' && read[0] != NotUtf8) {
        if (in_context) number = Context::CharNumber(read[0]);
        ideograph = IsIdeograph(read[0]);
      }
    }
    units.push_back(Unit{number, number ? std::string() : unit, ideograph});
  }
  return units;
}

// The words that start at run[0], as (length, trie node), found child by child.
std::vector<std::pair<std::size_t, std::uint32_t>> WordsAt(const std::vector<std::uint16_t>& run, std::size_t from,
                                                           std::size_t end) {
  // The trie root for a character is its own number, and a node's children run from its FirstChild
  // up to the next node's FirstChild. Lengths come out ascending, each a word of at least two
  // characters.
  std::vector<std::pair<std::size_t, std::uint32_t>> words;
  std::uint32_t node = run[from];
  // Single characters are priced separately from Context::Chars, so the walk starts at length 2.
  for (std::size_t length = 2; from + length <= end; ++length) {
    std::uint32_t found = 0;
    for (std::uint32_t child = Context::Nodes[node].FirstChild; child < Context::Nodes[node + 1].FirstChild; ++child)
      if (Context::Nodes[child].Char == run[from + length - 1]) found = child;
    // A missing child means no longer word can follow this prefix.
    if (found == 0) break;
    node = found;
    // Only nodes with a nonzero Cost end a word; the others are prefixes.
    if (Context::Nodes[node].Cost != 0) words.emplace_back(length, node);
  }
  return words;
}

// A character's reading and whether a word starts at it.
struct Reading {
  // A syllable number as TolviaPinyin::SyllableText takes it.
  std::uint16_t syllable;
  // True on the first character of each word on the route, single characters included.
  bool word_start;
};

// Whether first and second make a word of the dictionary, found child by child.
bool IsWord(std::uint16_t first, std::uint16_t second) {
  // The same child walk as WordsAt, one step deep.
  for (std::uint32_t child = Context::Nodes[first].FirstChild; child < Context::Nodes[first + 1].FirstChild; ++child)
    if (Context::Nodes[child].Char == second) return Context::Nodes[child].Cost != 0;
  return false;
}

// The same spelling with another tone, from every syllable's spelling and tone, gathered once.
std::uint16_t WithTone(std::uint16_t syllable, unsigned tone) {
  // Built once, on first call; emplace keeps the first syllable on a repeated (spelling, tone)
  // key. A missing pair returns the syllable unchanged.
  static const std::map<std::pair<std::string, unsigned>, std::uint16_t> by_spelling = [] {
    std::map<std::pair<std::string, unsigned>, std::uint16_t> map;
    for (std::uint16_t s = 1; s < TolviaPinyin::SyllableCount(); ++s)
      map.emplace(std::pair(std::string(TolviaPinyin::SyllableText(s)), TolviaPinyin::SyllableTone(s)), s);
    return map;
  }();
  const auto found = by_spelling.find({std::string(TolviaPinyin::SyllableText(syllable)), tone});
  return found == by_spelling.end() ? syllable : found->second;
}

// The tone changes of reading aloud, read the plain way: every change from the tones as
// written, each looking at its neighbours.
void ChangeTones(const std::vector<std::uint16_t>& chars, std::vector<Reading>& reads) {
  // chars and reads cover the same window, one entry per character.
  const auto number = [](char32_t c) { return Context::CharNumber(c); };
  const auto is_digit = [&](std::uint16_t c) {
    for (char32_t d : std::u32string_view(U"〇零一二三四五六七八九十"))
      if (number(d) == c) return true;
    return false;
  };
  // Every test reads the tones as written, not earlier changes; so in a word of three third tones,
  // the first two each see a written 3 after them and both become 2.
  const std::vector<Reading> written = reads;
  for (std::size_t i = 0; i + 1 < reads.size(); ++i) {
    // The next character continues the current word.
    const bool same_word = !written[i + 1].word_start;
    const unsigned next = TolviaPinyin::SyllableTone(written[i + 1].syllable);
    // The pattern X一X or X不X: the characters on both sides are equal.
    const bool repeated = i > 0 && chars[i - 1] == chars[i + 1];
    if (chars[i] == number(U'一')) {
      // 一 that ends a word, either because the next character starts a new one or because the
      // previous character and 一 form a dictionary word, keeps its written tone.
      const bool at_word_end = (!same_word && !written[i].word_start) || (i > 0 && IsWord(chars[i - 1], chars[i]));
      const bool as_number = (i > 0 && (is_digit(chars[i - 1]) || chars[i - 1] == number(U'第'))) || is_digit(chars[i + 1]);
      // Between repeats tone 5, before a fourth tone 2, otherwise 4.
      if (!at_word_end && !as_number) reads[i].syllable = WithTone(written[i].syllable, repeated ? 5 : next == 4 ? 2 : 4);
    } else if (chars[i] == number(U'不')) {
      // Between repeats tone 5, before a fourth tone 2; otherwise 不 keeps its tone.
      if (repeated || next == 4) reads[i].syllable = WithTone(written[i].syllable, repeated ? 5 : 2);
    } else if (TolviaPinyin::SyllableTone(written[i].syllable) == 3 && next == 3 && same_word) {
      reads[i].syllable = WithTone(written[i].syllable, 2);
    }
  }
}

// Readings of run[begin..end) along the cheapest route; only the words that start before
// commit_before are kept. The tone changes of reading aloud look at the whole window. Returns
// where the kept words end.
std::size_t ReadWindow(const std::vector<std::uint16_t>& run, std::size_t begin, std::size_t end,
                       std::size_t commit_before, bool sandhi, std::vector<Reading>& reads) {
  // Dynamic programming from the right: best[i] is the cheapest cost of reading positions i..n.
  // Example: single costs of 10 each and a word AB costing 15 give best[2]=10, best[1]=20,
  // best[0]=min(30, 15+10)=25 with length 2.
  const std::size_t n = end - begin;
  std::vector<std::uint32_t> best(n + 1, 0);
  std::vector<std::size_t> length(n + 1, 1);
  // Node 0 means the character is read alone from Context::Chars.
  std::vector<std::uint32_t> node(n + 1, 0);
  for (std::size_t i = n; i-- > 0;) {
    best[i] = Context::Chars[run[begin + i]].Cost + best[i + 1];
    for (const auto& [word_length, word_node] : WordsAt(run, begin + i, end)) {
      const std::uint32_t total = Context::Nodes[word_node].Cost + best[i + word_length];
      // Equal totals favour the longer word.
      if (total < best[i] || (total == best[i] && word_length > length[i])) {
        best[i] = total;
        length[i] = word_length;
        node[i] = word_node;
      }
    }
  }
  std::vector<Reading> window;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n;) {
    // The first word is always kept, so each call moves forward even when that word passes
    // commit_before.
    const bool final_word = begin + i < commit_before || i == 0;
    // Without tone changes, words past the kept part are not needed; with them, the whole window
    // is read so the changes see right-hand neighbours.
    if (!sandhi && !final_word) break;
    if (final_word) kept = i + length[i];
    for (std::size_t k = 0; k < length[i]; ++k)
      window.push_back({node[i] ? Context::WordReading[Context::Nodes[node[i]].Reading + k] : Context::Chars[run[begin + i]].Reading,
                        k == 0});
    i += length[i];
  }
  if (sandhi) ChangeTones(std::vector<std::uint16_t>(run.begin() + begin, run.begin() + begin + window.size()), window);
  // Readings past the kept words are dropped, to be read again by the next window.
  reads.insert(reads.end(), window.begin(), window.begin() + kept);
  return begin + kept;
}

// While more than RunWindow remain, a window is read and its words starting in the first half are
// kept; the next window starts where they end. The last call keeps everything.
std::vector<Reading> ReadRunPlain(const std::vector<std::uint16_t>& run, bool sandhi) {
  std::vector<Reading> reads;
  std::size_t at = 0;
  while (run.size() - at > Context::RunWindow)
    at = ReadWindow(run, at, at + Context::RunWindow, at + Context::RunWindow / 2, sandhi, reads);
  ReadWindow(run, at, run.size(), run.size(), sandhi, reads);
  return reads;
}

// A name's first run: its surname (a compound one first), found by looking through the whole
// list, read as a surname; the given name read on its own as one word. The run's first window
// is the name; the rest reads as a run of its own.
std::vector<Reading> ReadNamePlain(const std::vector<std::uint16_t>& run, bool sandhi) {
  // A compound surname is tried before a single one; the first match in list order wins, and
  // Chars[1] == 0 marks a single-character entry.
  const std::size_t window = std::min(run.size(), Context::RunWindow);
  std::size_t surname = 0;
  std::vector<Reading> reads;
  for (std::size_t want : {std::size_t(2), std::size_t(1)}) {
    if (surname != 0 || window < want) continue;
    for (std::uint32_t k = 0; k < Context::SurnameCount && surname == 0; ++k) {
      const Context::Surname& s = Context::Surnames[k];
      // run[1] exists here, because want 2 is tried only when window >= 2.
      if (s.Chars[0] == run[0] && (want == 1 ? s.Chars[1] == 0 : s.Chars[1] == run[1])) {
        surname = want;
        for (std::size_t c = 0; c < want; ++c) reads.push_back({s.Readings[c], c == 0});
      }
    }
  }
  const std::vector<std::uint16_t> given(run.begin() + static_cast<std::ptrdiff_t>(surname), run.begin() + static_cast<std::ptrdiff_t>(window));
  // The given name is read without tone changes.
  std::vector<Reading> rest = given.empty() ? std::vector<Reading>() : ReadRunPlain(given, false);
  for (std::size_t c = 0; c < rest.size(); ++c) {
    // With a surname, the given name becomes one word; without one, it keeps the route's word
    // starts.
    if (surname != 0) rest[c].word_start = c == 0;
    reads.push_back(rest[c]);
  }
  if (run.size() > window) {
    const std::vector<Reading> after =
        ReadRunPlain(std::vector<std::uint16_t>(run.begin() + static_cast<std::ptrdiff_t>(window), run.end()), sandhi);
    reads.insert(reads.end(), after.begin(), after.end());
  }
  return reads;
}

// A word of a name begins with a capital: its first letter, or its first marked vowel, m or n.
std::string Capitalized(std::string text) {
  // An ASCII lowercase first byte is raised; otherwise only a leading marked vowel, m or n from
  // the table changes.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
  }
  const std::pair<std::string_view, std::string_view> capitals[] = {
      {"ā", "Ā"}, {"á", "Á"}, {"ǎ", "Ǎ"}, {"à", "À"}, {"ē", "Ē"}, {"é", "É"}, {"ě", "Ě"}, {"è", "È"},
      {"ō", "Ō"}, {"ó", "Ó"}, {"ǒ", "Ǒ"}, {"ò", "Ò"}, {"ḿ", "Ḿ"}, {"ń", "Ń"}, {"ň", "Ň"}, {"ǹ", "Ǹ"}};
  for (const auto& [lower, upper] : capitals)
    if (text.starts_with(lower)) return std::string(upper) + text.substr(lower.size());
  return text;
}

// Every reading of a character once as the style writes it, joined by "/".
std::string EveryReadingOf(std::uint16_t number, TolviaPinyin::Style style) {
  // Readings of a character lie in EveryReading[ReadingsStart[number] .. ReadingsStart[number +
  // 1]). Repeats are removed after styling, so two readings differing only in tone give one
  // spelling in a toneless style.
  std::vector<std::string> seen;
  std::string joined;
  for (std::uint32_t at = Context::ReadingsStart[number]; at < Context::ReadingsStart[number + 1]; ++at) {
    const std::string one(TolviaPinyin::SyllableText(Context::EveryReading[at], style));
    if (std::find(seen.begin(), seen.end(), one) != seen.end()) continue;
    seen.push_back(one);
    joined += (joined.empty() ? "" : "/") + one;
  }
  return joined;
}

// Toned styles write marks, so their result is UTF-8 even for GBK input.
bool HasTones(TolviaPinyin::Style style) {
  return style != TolviaPinyin::Style::Toneless && style != TolviaPinyin::Style::Initials;
}

std::string Uncut(const std::vector<Unit>& units, const TolviaPinyin::Options& options) {
  // The options turned back into ConvertUncut's bits; Initials drops poFullSyllable.
  const PinyinOptions bits = (options.style != TolviaPinyin::Style::Initials ? poFullSyllable : 0) |
                             (options.question_marks ? poQuestionMark : 0) | (options.keep_symbols ? poKeepSymbols : 0);
  const bool utf8 = options.encoding == TolviaPinyin::Encoding::Utf8 || HasTones(options.style);
  const bool in_context = options.reading == TolviaPinyin::Reading::InContext;
  std::string uncut;
  std::vector<std::uint16_t> run;
  // Only the first run of the text is read as a name. in_word records that a syllable was just
  // written with no space after it.
  bool name_read = false, in_word = false;
  const auto write_run = [&] {
    if (run.empty()) return;
    const std::vector<Reading> reads =
        options.names && !name_read ? ReadNamePlain(run, options.sandhi) : ReadRunPlain(run, options.sandhi);
    name_read = true;
    for (std::size_t k = 0; k < reads.size(); ++k) {
      const std::string text(TolviaPinyin::SyllableText(reads[k].syllable, options.style));
      if (options.every_reading) {
        // reads has one entry per run character, so run[k] is its character.
        uncut += EveryReadingOf(run[k], options.style) + " ";
      } else if (options.names) {
        // A syllable that continues a word is joined without a space or capital; in Zhuyin every
        // syllable stands apart.
        const bool joined = in_word && !reads[k].word_start && options.style != TolviaPinyin::Style::Zhuyin;
        if (in_word && !joined) uncut += ' ';
        uncut += joined ? text : Capitalized(text);
        in_word = true;
      } else {
        uncut += text + " ";
      }
    }
    run.clear();
  };
  for (const Unit& unit : units) {
    // Read in context, a syllable written right after a letter or digit is set apart from it.
    if (in_context && run.empty() && (unit.number || (unit.ideograph && options.question_marks)) && !uncut.empty() &&
        IsLetter(static_cast<unsigned char>(uncut.back())))
      uncut += ' ';
    if (unit.number) {
      run.push_back(unit.number);
      continue;
    }
    // Any unit without a number ends the run, which is written first so the order of the text is
    // kept.
    write_run();
    if (in_word) uncut += ' ';
    in_word = false;
    // For UTF-8 output, each byte of 0x80 or more is converted on its own through GbkText::ToUtf8;
    // ASCII is copied.
    for (char c : ReferencePinyin::ConvertUncut(unit.gbk, bits))
      uncut += !utf8 || static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : GbkText::ToUtf8(std::string(1, c));
  }
  // Writes a run that reaches the end of the text.
  write_run();
  return uncut;
}

}  // namespace

// piece must be at least 1, or at never moves. Output is cleared after each take so nothing is
// taken twice, and Finish flushes what the stream held back.
std::string ThroughStream(std::string_view text, const TolviaPinyin::Options& options, std::size_t piece) {
  TolviaPinyin::Stream stream(options);
  std::string taken;
  for (std::size_t at = 0; at < text.size(); at += piece) {
    stream.Feed(text.substr(at, piece));
    taken += stream.Output();
    stream.Output().clear();
  }
  stream.Finish();
  return taken + stream.Output();
}

// Encodes by range without checks. Example: U+4E00 gives E4 B8 80 (0x4E00 >> 12 = 4, (0x4E00 >> 6)
// & 0x3F = 0x38, low bits 0).
std::string Utf8Of(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | cp >> 6);
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | cp >> 12);
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | cp >> 18);
    s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

TolviaPinyin::Options OptionsOf(unsigned bits, TolviaPinyin::Reading reading, TolviaPinyin::Encoding encoding,
                                std::size_t max_length) {
  TolviaPinyin::Options options;
  // Without poFullSyllable, only initials; the other fields keep Options' defaults.
  options.style = (bits & poFullSyllable) ? TolviaPinyin::Style::Toneless : TolviaPinyin::Style::Initials;
  options.question_marks = bits & poQuestionMark;
  options.keep_symbols = bits & poKeepSymbols;
  options.reading = reading;
  options.encoding = encoding;
  options.max_length = max_length;
  return options;
}

std::string Convert(std::string_view text, const TolviaPinyin::Options& options) {
  const bool utf8_text = options.encoding == TolviaPinyin::Encoding::Utf8;
  const bool utf8 = utf8_text || HasTones(options.style);  // of the result
  const bool in_context = options.reading == TolviaPinyin::Reading::InContext;
  std::string result = Uncut(utf8_text ? UnitsOfUtf8(text, in_context) : UnitsOfGbk(text, in_context), options);
  // For UTF-8 output the cut backs up off continuation bytes. Example: "a 中" (61 20 E4 B8 AD) with
  // max_length 3: byte 3 is B8, so the cut moves to 2, giving "a ", which is trimmed to "a".
  if (result.size() > options.max_length) {
    std::size_t cut = options.max_length;
    while (utf8 && cut > 0 && (static_cast<unsigned char>(result[cut]) & 0xC0) == 0x80) --cut;
    result.resize(cut);
  }
  while (!result.empty() && static_cast<unsigned char>(result.back()) <= 0x20) result.pop_back();
  std::size_t begin = 0;
  while (begin < result.size() && static_cast<unsigned char>(result[begin]) <= 0x20) ++begin;
  return result.substr(begin);
}

}  // namespace ReferenceContext
