// TSkinData: the skin of the main window (SkinData1).
//
// It takes from the Qt window's skin (res/Skin.qss, "steel blue") what the Windows API gives
// cheaply: the window's and the panel's background gradients, the panel's bevel colours and the
// text colour of the boxes. The frame, the button and the scroll bars keep the system's look:
// skinning those would mean drawing every state of them ourselves.
#pragma once

#include <windows.h>

// Sent by a TPanel to its parent to have its background drawn into the DC (wparam); the parent
// returns non-zero when it has drawn it.
inline constexpr UINT WM_SKINPANEL = WM_APP + 0x100;

class TSkinData {
 public:
  TSkinData();
  ~TSkinData();
  TSkinData(const TSkinData&) = delete;
  TSkinData& operator=(const TSkinData&) = delete;

  // On from the moment the window is created; off, everything keeps the system's look.
  bool Active = true;

  // Each returns false when the skin leaves the job to the system.
  bool PaintForm(HWND form, HDC dc) const;
  bool PaintPanel(HWND panel, HDC dc) const;
  // WM_CTLCOLOREDIT: sets the DC's colours and returns the box's background brush, or null.
  HBRUSH EditColours(HDC dc) const;

 private:
  HBRUSH editBackground_;
};
