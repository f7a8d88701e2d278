// TImage: a control that shows a JPEG picture of the program's resources at its own size, from
// its top left corner (what does not fit is cut off), with the hand cursor. A click (left
// button pressed and released on it) sends WM_COMMAND with STN_CLICKED to its parent, as a
// static control with SS_NOTIFY does.
#pragma once

#include <windows.h>

namespace TImage {

inline constexpr wchar_t ClassName[] = L"TImage";

// Registers the class. A control of the class takes its window text as the name of an RCDATA
// resource holding its picture.
bool Register(HINSTANCE instance);

// The size of the picture it shows, in pixels; {0, 0} when it has none.
SIZE PictureSize(HWND image);

}  // namespace TImage
