#include "ReferenceContext.h"

#include <cstdint>
#include <vector>

#include "ContextDictionary.h"
#include "GbkText.h"
#include "IMCode.h"
#include "PinyinInContext.h"
#include "ReferencePinyin.h"

namespace ReferenceContext {
namespace {

using namespace IMCode;

constexpr char32_t NotUtf8 = 0xFFFFFFFF;

// One character of the text: Chinese with a reading (number != 0), or its GBK unit; and whether
// it is an ideograph.
struct Unit {
  std::uint16_t number = 0;
  std::string gbk;
  bool ideograph = false;
};

bool IsIdeograph(char32_t cp) {
  return cp == 0x3007 || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0x20000 && cp <= 0x323FF);
}

bool IsLetter(char32_t cp) { return (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'); }


std::vector<char32_t> Decode(std::string_view utf8) {
  std::vector<char32_t> out;
  const auto byte = [&utf8](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned b = byte(i);
    const std::size_t length = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    char32_t cp = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
    bool valid = length > 0 && i + length <= utf8.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (byte(i + k) & 0xC0) == 0x80;
      cp = cp << 6 | (byte(i + k) & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && cp >= least[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    out.push_back(valid ? cp : NotUtf8);
    i += valid ? length : 1;
  }
  return out;
}

std::string GbkUnitOf(char32_t cp) {
  if (cp == NotUtf8) return "?";
  const std::string form = GbkText::FromUtf8(Utf8Of(cp));
  return form == "?" && cp != U'?' ? "\xA1\xA1" : form;
}

std::vector<Unit> UnitsOfUtf8(std::string_view utf8, bool in_context) {
  std::vector<Unit> units;
  for (char32_t cp : Decode(utf8)) {
    const std::uint16_t number = in_context && cp != NotUtf8 ? Context::CharNumber(cp) : 0;
    units.push_back(Unit{number, number ? std::string() : GbkUnitOf(cp), cp != NotUtf8 && IsIdeograph(cp)});
  }
  return units;
}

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
  std::vector<std::pair<std::size_t, std::uint32_t>> words;
  std::uint32_t node = run[from];
  for (std::size_t length = 2; from + length <= end; ++length) {
    std::uint32_t found = 0;
    for (std::uint32_t child = Context::Nodes[node].FirstChild; child < Context::Nodes[node + 1].FirstChild; ++child)
      if (Context::Nodes[child].Char == run[from + length - 1]) found = child;
    if (found == 0) break;
    node = found;
    if (Context::Nodes[node].Cost != 0) words.emplace_back(length, node);
  }
  return words;
}

// Syllables of run[begin..end) along the cheapest route; only the words that start before
// commit_before are kept. Returns where the kept words end.
std::size_t ReadWindow(const std::vector<std::uint16_t>& run, std::size_t begin, std::size_t end,
                       std::size_t commit_before, std::vector<std::uint16_t>& syllables) {
  const std::size_t n = end - begin;
  std::vector<std::uint32_t> best(n + 1, 0);
  std::vector<std::size_t> length(n + 1, 1);
  std::vector<std::uint32_t> node(n + 1, 0);
  for (std::size_t i = n; i-- > 0;) {
    best[i] = Context::Chars[run[begin + i]].Cost + best[i + 1];
    for (const auto& [word_length, word_node] : WordsAt(run, begin + i, end)) {
      const std::uint32_t total = Context::Nodes[word_node].Cost + best[i + word_length];
      if (total < best[i] || (total == best[i] && word_length > length[i])) {
        best[i] = total;
        length[i] = word_length;
        node[i] = word_node;
      }
    }
  }
  std::size_t i = 0;
  while (i < n && (begin + i < commit_before || i == 0)) {
    for (std::size_t k = 0; k < length[i]; ++k)
      syllables.push_back(node[i] ? Context::WordReading[Context::Nodes[node[i]].Reading + k] : Context::Chars[run[begin + i]].Reading);
    i += length[i];
  }
  return begin + i;
}

std::string RunPieces(const std::vector<std::uint16_t>& run, TolviaPinyin::Style style) {
  std::vector<std::uint16_t> syllables;
  std::size_t at = 0;
  while (run.size() - at > Context::RunWindow)
    at = ReadWindow(run, at, at + Context::RunWindow, at + Context::RunWindow / 2, syllables);
  ReadWindow(run, at, run.size(), run.size(), syllables);
  std::string pieces;
  for (std::uint16_t s : syllables) {
    pieces += TolviaPinyin::SyllableText(s, style);
    pieces += ' ';
  }
  return pieces;
}

bool HasTones(TolviaPinyin::Style style) {
  return style != TolviaPinyin::Style::Toneless && style != TolviaPinyin::Style::Initials;
}

std::string Uncut(const std::vector<Unit>& units, const TolviaPinyin::Options& options) {
  const PinyinOptions bits = (options.style != TolviaPinyin::Style::Initials ? poFullSyllable : 0) |
                             (options.question_marks ? poQuestionMark : 0) | (options.keep_symbols ? poKeepSymbols : 0);
  const bool utf8 = options.encoding == TolviaPinyin::Encoding::Utf8 || HasTones(options.style);
  const bool in_context = options.reading == TolviaPinyin::Reading::InContext;
  std::string uncut;
  std::vector<std::uint16_t> run;
  for (const Unit& unit : units) {
    // Read in context, a syllable written right after a letter or digit is set apart from it.
    if (in_context && run.empty() && (unit.number || (unit.ideograph && options.question_marks)) && !uncut.empty() &&
        IsLetter(static_cast<unsigned char>(uncut.back())))
      uncut += ' ';
    if (unit.number) {
      run.push_back(unit.number);
      continue;
    }
    if (!run.empty()) uncut += RunPieces(run, options.style);
    run.clear();
    for (char c : ReferencePinyin::ConvertUncut(unit.gbk, bits))
      uncut += !utf8 || static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : GbkText::ToUtf8(std::string(1, c));
  }
  if (!run.empty()) uncut += RunPieces(run, options.style);
  return uncut;
}

}  // namespace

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
