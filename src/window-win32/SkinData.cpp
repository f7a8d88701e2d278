/*
 * Paints the skin with GDI: the form and panel backgrounds are two-colour vertical gradients, and
 * the panel adds a bevel of one-pixel lines. Each call checks Active first and returns false or
 * null when it is off, so the caller falls back to the system's drawing.
 */
#include "SkinData.h"

namespace {

// The colours of res/Skin.qss.
constexpr COLORREF FormTop = RGB(0xee, 0xf3, 0xf9), FormBottom = RGB(0xd6, 0xe2, 0xef);
constexpr COLORREF PanelTop = RGB(0xe3, 0xeb, 0xf5), PanelBottom = RGB(0xcd, 0xdb, 0xea);
constexpr COLORREF PanelLight = RGB(0xff, 0xff, 0xff), PanelShadow = RGB(0x7f, 0x97, 0xb5);
constexpr COLORREF EditText = RGB(0x1b, 0x2a, 0x3a), EditBackground = RGB(0xff, 0xff, 0xff);

void VerticalGradient(HDC dc, const RECT& area, COLORREF top, COLORREF bottom) {
  auto vertex = [](LONG x, LONG y, COLORREF colour) {
    // TRIVERTEX channels are 16-bit, so each 8-bit value moves to the high byte: 0xee becomes
    // 0xee00.
    return TRIVERTEX{x, y, static_cast<COLOR16>(GetRValue(colour) << 8), static_cast<COLOR16>(GetGValue(colour) << 8),
                     static_cast<COLOR16>(GetBValue(colour) << 8), 0};
  };
  TRIVERTEX corners[2] = {vertex(area.left, area.top, top), vertex(area.right, area.bottom, bottom)};
  // Indexes the two corners, upper left and lower right, so one rectangle spans the area.
  GRADIENT_RECT whole{0, 1};
  GradientFill(dc, corners, 2, &whole, 1, GRADIENT_FILL_RECT_V);
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  // The old pen goes back in before the new one is deleted, since a pen still selected into the DC
  // cannot be freed.
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace

TSkinData::TSkinData() : editBackground_(CreateSolidBrush(EditBackground)) {}

TSkinData::~TSkinData() { DeleteObject(editBackground_); }

bool TSkinData::PaintForm(HWND form, HDC dc) const {
  if (!Active) return false;
  RECT client;
  GetClientRect(form, &client);
  VerticalGradient(dc, client, FormTop, FormBottom);
  return true;
}

bool TSkinData::PaintPanel(HWND panel, HDC dc) const {
  if (!Active) return false;
  RECT client;
  GetClientRect(panel, &client);
  VerticalGradient(dc, client, PanelTop, PanelBottom);
  // A one-pixel raised bevel: light above and left, shadow below and right.
  const int right = client.right - 1, bottom = client.bottom - 1;
  Line(dc, 0, bottom, 0, 0, PanelLight);
  Line(dc, 0, 0, right, 0, PanelLight);
  Line(dc, right, 0, right, bottom, PanelShadow);
  // LineTo leaves out its end point, so ending at x -1 covers column 0 too: a 100-pixel panel gets
  // x 99 down to 0.
  Line(dc, right, bottom, -1, bottom, PanelShadow);
  return true;
}

HBRUSH TSkinData::EditColours(HDC dc) const {
  if (!Active) return nullptr;
  SetTextColor(dc, EditText);
  SetBkColor(dc, EditBackground);
  // The brush belongs to this object and dies in its destructor; the caller must not delete it.
  return editBackground_;
}
