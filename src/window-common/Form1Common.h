// What the two main windows (Qt 6 on Linux, the Windows API on Windows) share, kept here once so
// that they cannot drift apart: the caption, the home page, and what Button1 makes of the input
// box. The macros are read by the Windows resource script as well (RC_INVOKED).
#pragma once

#define TOLVIA_FORM1_CAPTION "Tolvia汉字转拼音   1.0 "
#define TOLVIA_HOME_PAGE_ADDRESS "http://www.tolvia.example/"

#ifndef RC_INVOKED

#include <string>
#include <string_view>

#include "IMCode.h"

// The window's caption, UTF-8: three spaces before the version and one after it.
inline constexpr char Form1Caption[] = TOLVIA_FORM1_CAPTION;

// The maker's home page, opened by a click on the banner.
inline constexpr char HomePageAddress[] = TOLVIA_HOME_PAGE_ADDRESS;

// What Button1Click passes to HanziToPinyin besides the text.
inline constexpr IMCode::PinyinOptions Button1Options = IMCode::poFullSyllable;
inline constexpr int Button1MaxLength = 255;

// A box's whole text (UTF-16, its lines separated by CR LF) as GBK bytes, code page 936. A
// character GBK cannot hold, or a lone surrogate, becomes "?"; everything else is kept in order.
std::string BoxTextAsGbk(std::u16string_view text);

// What the output box shows for that text: its pinyin, ASCII only, at most 255 bytes, trimmed.
std::string PinyinOfBoxText(std::u16string_view text);

#endif
