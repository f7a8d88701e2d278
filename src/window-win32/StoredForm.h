// A window's stored definition: a dialog template in the program's resources, read as pixels.
//
// The dialog manager would scale a template's dialog units by the font, so that the window's
// size would follow whichever Chinese face is installed; the main window is designed in pixels
// at 96 dpi instead. StoredForm reads the template itself and creates each control with the
// pixels it gives, in the template's order, which is also the tab order.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace StoredForm {

struct Control {
  DWORD exStyle = 0;
  DWORD style = 0;
  RECT place{};  // pixels inside the parent's client area
  unsigned id = 0;
  std::wstring className;
  std::wstring text;
};

struct Definition {
  DWORD exStyle = 0;
  DWORD style = 0;
  POINT position{};  // of the window on the screen
  SIZE clientSize{};
  std::wstring className;
  std::wstring caption;
  // The font every control takes (DS_SETFONT); pointSize 0 when the template names none.
  int pointSize = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  BYTE charset = DEFAULT_CHARSET;
  std::wstring face;
  std::vector<Control> controls;
};

// The extended dialog template (DIALOGEX) of that number; nothing when it is missing or cut short.
std::optional<Definition> Load(HINSTANCE instance, unsigned id);

// The face itself where it is installed for the character set; else another simplified-Chinese
// face, so that Chinese never shows as boxes; else the face itself, for which the font mapper
// then picks a face of the character set.
std::wstring InstalledFace(const std::wstring& face, BYTE charset);

// The definition's font (null when it names none) at its height in pixels at 96 dpi, as the
// rest of the definition; face receives the face it was made with.
HFONT MakeFont(const Definition& definition, std::wstring& face);

// Creates the definition's controls in parent, in order, and gives each the font (if any).
void CreateControls(HWND parent, const Definition& definition, HFONT font);

}  // namespace StoredForm
