// TPanel: a control that holds controls of its own, made from the stored definition whose
// number is the panel's control number. It passes their notifications (WM_COMMAND, colours,
// the request for the next control in tab order) on to its own parent, gives them its font, and
// lets the parent's skin draw its background (WM_SKINPANEL), else draws a one-pixel raised bevel
// on the face colour.
#pragma once

#include <windows.h>

namespace TPanel {

inline constexpr wchar_t ClassName[] = L"TPanel";

bool Register(HINSTANCE instance);

}  // namespace TPanel
