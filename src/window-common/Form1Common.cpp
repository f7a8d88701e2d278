/*
 * Turns a box's UTF-16 text into GBK bytes, then into pinyin with Button1's fixed options and
 * length limit.
 */
#include "Form1Common.h"

#include "GbkText.h"

std::string BoxTextAsGbk(std::u16string_view text) { return GbkText::FromUtf16(text); }

std::string PinyinOfBoxText(std::u16string_view text) {
  return IMCode::HanziToPinyin(BoxTextAsGbk(text), Button1Options, Button1MaxLength);
}
