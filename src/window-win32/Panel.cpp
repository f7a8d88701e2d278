/*
 * Implements the TPanel class. On creation the panel builds its children from the template
 * numbered like itself, with no font. The font arrives later as WM_SETFONT, which it stores and
 * passes on. Notifications go up to the parent unchanged, and the parent's skin gets the first
 * chance to draw the background.
 */
#include "Panel.h"

#include "SkinData.h"
#include "StoredForm.h"

namespace TPanel {
namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: {
      const auto* created = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      // For a child window hMenu carries its control number, so panel 103 reads template 103; a
      // missing template leaves the panel empty.
      const unsigned id = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(created->hMenu));
      if (const auto definition = StoredForm::Load(created->hInstance, id))
        StoredForm::CreateControls(window, *definition, nullptr);
      return 0;
    }
    case WM_SETFONT:
      // The font is kept as a property: the panel has no other state.
      SetPropW(window, L"TPanel.Font", reinterpret_cast<HANDLE>(wparam));
      // Only children that already exist get the font, which is why WM_CREATE builds them before
      // any WM_SETFONT arrives.
      for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, wparam, lparam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(GetPropW(window, L"TPanel.Font"));
    case WM_NCDESTROY:
      RemovePropW(window, L"TPanel.Font");
      break;
    case WM_COMMAND:
    case WM_NEXTDLGCTL:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_DRAWITEM:
      // The parent sees these as if its own children sent them: the button's BN_CLICKED reaches
      // the form.
      return SendMessageW(GetParent(window), message, wparam, lparam);
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wparam);
      // A non-zero answer means the skin painted, so the face fill and bevel are skipped.
      if (SendMessageW(GetParent(window), WM_SKINPANEL, wparam, reinterpret_cast<LPARAM>(window))) return 1;
      RECT client;
      GetClientRect(window, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
      return 1;
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

bool Register(HINSTANCE instance) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = WindowProc;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  type.lpszClassName = ClassName;
  return RegisterClassExW(&type) != 0;
}

}  // namespace TPanel
