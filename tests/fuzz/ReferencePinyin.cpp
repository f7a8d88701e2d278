/*
 * Computes the expected output of HanziToPinyin byte by byte. ConvertUncut splits the GBK input
 * into pairs and single bytes and gets each pair's text from PieceText. PieceText uses fixed rules
 * for the rows led by 0xA2, 0xA3 and 0xA6, and GbkSyllableIndex for the rest. CutAndTrim then
 * applies the length limit and trims.
 */
#include "ReferencePinyin.h"

namespace ReferencePinyin {
namespace {

using namespace IMCode;

bool IsAsciiLetterOrDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string TextOf(const ShortText& text) { return std::string(text.Text, text.Length); }

// A missing reading gives "?" only with poQuestionMark; ConvertUncut adds the space either way.
std::string NoText(PinyinOptions options) { return (options & poQuestionMark) ? "?" : ""; }

// The piece text of the double-byte character (lead, trail); trail is 0x40 or more.
std::string PieceText(unsigned char lead, unsigned char trail, PinyinOptions options) {
  if (lead == 0xA2) {
    if (trail >= 0xA1 && trail <= 0xFE) return TextOf(NumberedSymbolText(trail));
    return NoText(options);
  }
  if (lead == 0xA3) {
    // The row maps back to one byte, e.g. trail 0xC1 gives 0x41 'A'.
    const unsigned char c = static_cast<unsigned char>((trail - 0x80) % 256);
    // Without poKeepSymbols, only ASCII letters and digits are kept.
    if (!(options & poKeepSymbols) && !IsAsciiLetterOrDigit(c)) return "";
    return std::string(1, static_cast<char>(c));
  }
  if (lead == 0xA6) {
    // Both ranges give indexes 1..24, so trails 0xA1 and 0xC1 give the same text.
    if (trail >= 0xA1 && trail <= 0xB8) return TextOf(GreekLetterText(trail - 0xA0));
    if (trail >= 0xC1 && trail <= 0xD8) return TextOf(GreekLetterText(trail - 0xC0));
    return NoText(options);
  }
  // A byte 0xFF lies outside the index: such a pair has no reading.
  if (lead == 0xFF || trail == 0xFF) return NoText(options);
  const unsigned number = GbkSyllableIndex[GbkIndexCell(lead, trail)];
  // Index 0 means the pair has no reading.
  if (number == 0) return NoText(options);
  const PinyinSyllable& syllable = Syllable(number);
  const std::string whole(syllable.Text, syllable.Length);
  if (options & poFullSyllable) return whole;
  // Without poFullSyllable only the first byte, the initial, is kept.
  return whole.substr(0, 1);
}

}  // namespace

std::string ConvertUncut(std::string_view Source, PinyinOptions Options) {
  std::string result;
  std::size_t position = 0;
  while (position < Source.size()) {
    const unsigned char b = static_cast<unsigned char>(Source[position]);
    const unsigned char n = position + 1 < Source.size() ? static_cast<unsigned char>(Source[position + 1]) : 0;
    // The lead has no upper bound here; PieceText handles bytes of 0xFF.
    if (b >= 0x81 && n >= 0x40) {
      result += PieceText(b, n, Options);
      // Every pair gets its space, even when its text is empty.
      result += ' ';
      position += 2;
    } else {
      if ((Options & poKeepSymbols) || IsAsciiLetterOrDigit(b)) result += static_cast<char>(b);
      position += 1;
    }
  }
  return result;
}

std::string CutAndTrim(const std::string& uncut, int MaxLength) {
  // A limit of zero or less gives the empty string; otherwise the cut counts raw bytes and may
  // split a pair.
  if (MaxLength <= 0) return "";
  std::string result = uncut.substr(0, static_cast<std::size_t>(MaxLength));
  while (!result.empty() && static_cast<unsigned char>(result.back()) <= 0x20) result.pop_back();
  std::size_t begin = 0;
  while (begin < result.size() && static_cast<unsigned char>(result[begin]) <= 0x20) ++begin;
  return result.substr(begin);
}

}  // namespace ReferencePinyin
