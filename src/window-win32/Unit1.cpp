#include "Unit1.h"

#include <shellapi.h>

#include <new>
#include <string>

#include "Form1Common.h"
#include "Image.h"
#include "Panel.h"
#include "StoredForm.h"
#include "Unit1Ids.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the Windows API's text is UTF-16");

namespace {

constexpr wchar_t FormClass[] = L"TForm1";

}  // namespace

TForm1::TForm1(HINSTANCE instance) {
  TImage::Register(instance);
  TPanel::Register(instance);
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = WindowProc;
  type.hInstance = instance;
  type.hIcon = LoadIconW(instance, L"MAINICON");
  type.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
  type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);  // clBtnFace, where the skin is off
  type.lpszClassName = FormClass;
  RegisterClassExW(&type);

  const auto form = StoredForm::Load(instance, IDD_FORM1);
  if (!form) return;
  // The template's low style bits are the dialog manager's (DS_SETFONT): no window style.
  const DWORD style = form->style & 0xFFFF0000u;
  RECT frame{0, 0, form->clientSize.cx, form->clientSize.cy};
  AdjustWindowRectEx(&frame, style, FALSE, form->exStyle);
  frameSize_ = SIZE{frame.right - frame.left, frame.bottom - frame.top};
  const std::wstring& className = form->className.empty() ? std::wstring(FormClass) : form->className;
  handle_ = CreateWindowExW(form->exStyle, className.c_str(), form->caption.c_str(), style, form->position.x,
                            form->position.y, frameSize_.cx, frameSize_.cy, nullptr, nullptr, instance, this);
  if (!handle_) return;

  font_ = StoredForm::MakeFont(*form, fontFace_);
  StoredForm::CreateControls(handle_, *form, font_);
  Image1 = GetDlgItem(handle_, IDC_IMAGE1);
  Memo2 = GetDlgItem(handle_, IDC_MEMO2);
  Panel1 = GetDlgItem(handle_, IDC_PANEL1);
  Button1 = GetDlgItem(Panel1, IDC_BUTTON1);
  Memo1 = GetDlgItem(Panel1, IDC_MEMO1);
  // A box takes as much text as memory holds (a paste of megabytes included), not 32767 units.
  for (HWND box : {Memo1, Memo2}) SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
  focus_ = Memo2;
}

TForm1::~TForm1() {
  if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
  if (font_) DeleteObject(font_);
}

void TForm1::Button1Click() {
  try {
    const int length = GetWindowTextLengthW(Memo2);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(Memo2, text.data(), length + 1)));
    const std::string pinyin =
        PinyinOfBoxText(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
    // The pinyin is ASCII: each byte is its own UTF-16 unit.
    const std::wstring shown(pinyin.begin(), pinyin.end());
    SetWindowTextW(Memo1, shown.c_str());
  } catch (const std::bad_alloc&) {
    // A text too large to copy leaves the output box as it was.
  }
}

void TForm1::Image1Click() { ShellExecuteA(handle_, "open", HomePageAddress, nullptr, nullptr, SW_SHOW); }

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->handle_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

LRESULT TForm1::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  HWND window = handle_;  // handle_ is cleared on the last message
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wparam) == IDC_BUTTON1 && HIWORD(wparam) == BN_CLICKED) {
        Button1Click();
        return 0;
      }
      if (LOWORD(wparam) == IDC_IMAGE1 && HIWORD(wparam) == STN_CLICKED) {
        Image1Click();
        return 0;
      }
      break;
    case WM_NEXTDLGCTL: {
      // Tab and shift-tab (IsDialogMessage, and a multi-line box in dialog mode, ask for this):
      // the next control in tab order, a box with its text selected, as in a dialog.
      HWND next = LOWORD(lparam) ? reinterpret_cast<HWND>(wparam) : GetNextDlgTabItem(handle_, GetFocus(), wparam != 0);
      if (next) {
        SetFocus(next);
        if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
      }
      return 0;
    }
    case DM_GETDEFID:
      // Enter presses the button while it has the focus; elsewhere it does nothing here (and a
      // box takes it as a line break).
      if (GetFocus() == Button1) return MAKELRESULT(IDC_BUTTON1, DC_HASDEFID);
      return 0;
    case WM_ERASEBKGND:
      if (SkinData1.PaintForm(handle_, reinterpret_cast<HDC>(wparam))) return 1;
      break;
    case WM_SKINPANEL:
      return SkinData1.PaintPanel(reinterpret_cast<HWND>(lparam), reinterpret_cast<HDC>(wparam)) ? 1 : 0;
    case WM_CTLCOLOREDIT:
      if (HBRUSH brush = SkinData1.EditColours(reinterpret_cast<HDC>(wparam))) return reinterpret_cast<LRESULT>(brush);
      break;
    case WM_GETMINMAXINFO: {
      // A fixed frame: no size but its own, maximised or not.
      if (frameSize_.cx == 0) break;
      auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
      limits->ptMaxSize = limits->ptMinTrackSize = limits->ptMaxTrackSize = POINT{frameSize_.cx, frameSize_.cy};
      return 0;
    }
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_MAXIMIZE || (wparam & 0xFFF0) == SC_SIZE) return 0;
      break;
    case WM_ACTIVATE:
      // Keyboard focus comes back to the control that had it (at first the input box).
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(handle_, focus)) focus_ = focus;
      } else if (focus_ && !HIWORD(wparam)) {
        SetFocus(focus_);
        return 0;
      }
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
      handle_ = nullptr;
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}
