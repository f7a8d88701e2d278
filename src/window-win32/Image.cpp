/*
 * Registers and runs the banner's window class. On creation it loads the picture resource named by
 * the window text through OLE, and keeps the picture, its bitmap and its size in a State stored in
 * GWLP_USERDATA. Painting copies the bitmap at its own size and fills the rest with the
 * button-face colour. A left press captures the mouse; a release inside the client area sends the
 * parent WM_COMMAND with STN_CLICKED and the control's ID. Register must run before any window of
 * ClassName is created.
 */
#include "Image.h"

#include <ocidl.h>
#include <olectl.h>

#include <cstring>
#include <new>

namespace TImage {
namespace {

// Owned by the window from WM_NCCREATE to WM_NCDESTROY; size stays zero when no picture loaded.
struct State {
  IPicture* picture = nullptr;
  HBITMAP bitmap = nullptr;  // owned by picture
  SIZE size{};
  bool pressed = false;
};

State* StateOf(HWND window) { return reinterpret_cast<State*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

// Decodes the JPEG with the system's own picture loader (OLE), as a bitmap of its pixel size.
IPicture* LoadPicture(HINSTANCE instance, const wchar_t* name) {
  HRSRC found = FindResourceW(instance, name, reinterpret_cast<LPCWSTR>(RT_RCDATA));
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = found ? SizeofResource(instance, found) : 0;
  // A missing or empty resource gives no picture, and the control paints only the background.
  if (!bytes || size == 0) return nullptr;
  // CreateStreamOnHGlobal needs global memory of its own, so the resource bytes are copied into
  // it.
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!copy) return nullptr;
  void* to = GlobalLock(copy);
  if (!to) {
    GlobalFree(copy);
    return nullptr;
  }
  std::memcpy(to, bytes, size);
  GlobalUnlock(copy);
  IStream* stream = nullptr;
  // With TRUE the stream frees copy when it is released; copy is freed here only when no stream
  // was made.
  if (FAILED(CreateStreamOnHGlobal(copy, TRUE, &stream))) {
    GlobalFree(copy);
    return nullptr;
  }
  IPicture* picture = nullptr;
  if (FAILED(OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture, reinterpret_cast<void**>(&picture))))
    picture = nullptr;
  stream->Release();
  return picture;
}

void Paint(HWND window, HDC dc, const State& state) {
  RECT client;
  GetClientRect(window, &client);
  if (state.bitmap) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, state.bitmap);
    // The bitmap is copied from its top-left corner at its own size, never stretched.
    BitBlt(dc, 0, 0, state.size.cx, state.size.cy, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    // Whatever the picture leaves uncovered takes the parent's background.
    if (state.size.cx < client.right) {
      // Example: a 400×60 picture in a 500×80 client fills x 400 to 500 over the full height, then
      // y 60 to 80 across the width.
      RECT rest{state.size.cx, 0, client.right, client.bottom};
      FillRect(dc, &rest, GetSysColorBrush(COLOR_BTNFACE));
    }
    if (state.size.cy < client.bottom) {
      RECT rest{0, state.size.cy, client.right, client.bottom};
      FillRect(dc, &rest, GetSysColorBrush(COLOR_BTNFACE));
    }
  } else {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  State* state = StateOf(window);
  switch (message) {
    case WM_NCCREATE: {
      auto* created = reinterpret_cast<CREATESTRUCTW*>(lparam);
      auto* fresh = new (std::nothrow) State;
      if (!fresh) return FALSE;
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(fresh));
      // Only a name is looked up as a resource; an integer resource ID loads nothing, and such a
      // window paints background only.
      if (created->lpszName && !IS_INTRESOURCE(created->lpszName)) {
        fresh->picture = LoadPicture(created->hInstance, created->lpszName);
        OLE_HANDLE handle = 0;
        BITMAP info;
        // The bitmap handle stays owned by the picture; it is kept only when GetObjectW reads it
        // as a bitmap and gives its size.
        if (fresh->picture && SUCCEEDED(fresh->picture->get_Handle(&handle)) &&
            GetObjectW(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof info, &info)) {
          fresh->bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
          fresh->size = SIZE{info.bmWidth, info.bmHeight};
        }
      }
      break;
    }
    case WM_NCDESTROY:
      if (state) {
        if (state->picture) state->picture->Release();
        delete state;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      }
      break;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_PAINT:
      if (state) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        Paint(window, dc, *state);
        EndPaint(window, &paint);
        return 0;
      }
      break;
    case WM_PRINTCLIENT:
      if (state) {
        Paint(window, reinterpret_cast<HDC>(wparam), *state);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      if (state) {
        state->pressed = true;
        // Capture delivers the release even when the pointer has left the control.
        SetCapture(window);
      }
      return 0;
    case WM_LBUTTONUP:
      if (state && state->pressed) {
        state->pressed = false;
        if (GetCapture() == window) ReleaseCapture();
        RECT client;
        GetClientRect(window, &client);
        // Cast through short because under capture the coordinates can be negative.
        const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        if (PtInRect(&client, at))
          SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), STN_CLICKED),
                       reinterpret_cast<LPARAM>(window));
      }
      return 0;
    // Losing capture cancels the press, so a later release sends no click.
    case WM_CAPTURECHANGED:
      if (state) state->pressed = false;
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

bool Register(HINSTANCE instance) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = WindowProc;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND));
  type.lpszClassName = ClassName;
  return RegisterClassExW(&type) != 0;
}

SIZE PictureSize(HWND image) {
  const State* state = StateOf(image);
  return state ? state->size : SIZE{};
}

}  // namespace TImage
