// Takes the picture of the Windows window for docs/: starts tolvia-pinyin.exe (beside this
// program), presses Button1, and writes the window, frame and caption included, as seen on the
// screen, to the PNG file named by the first argument (encoded by the system's own WIC).
// Run by tools/window_shot_windows.sh under Wine on a virtual X display.
#include <windows.h>
#include <wincodec.h>

#include <cstdio>
#include <string>

#include "Form1Common.h"
#include "Unit1Ids.h"

namespace {

// Asks first for the needed length (with -1 the count includes the terminating null), converts
// into a buffer of that size, then drops the null, so "ab" gives n = 3 and a string of length 2.
std::wstring Widen(const char* utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), n);
  wide.resize(static_cast<std::size_t>(n - 1));
  return wide;
}

bool SavePng(HBITMAP picture, const wchar_t* file) {
  IWICImagingFactory* factory = nullptr;
  IWICBitmap* bitmap = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapEncoder* encoder = nullptr;
  IWICBitmapFrameEncode* frame = nullptr;
  // Each && stops at the first failed step, so pointers after it stay null and ok stays false.
  bool ok = SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                       reinterpret_cast<void**>(&factory))) &&
            SUCCEEDED(factory->CreateBitmapFromHBITMAP(picture, nullptr, WICBitmapIgnoreAlpha, &bitmap)) &&
            SUCCEEDED(factory->CreateStream(&stream)) && SUCCEEDED(stream->InitializeFromFilename(file, GENERIC_WRITE)) &&
            SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
            SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
            SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr));
  UINT width = 0, height = 0;
  // Requests 24-bit BGR; SetPixelFormat may replace it with the nearest format the PNG encoder
  // supports, and WriteSource converts the pixels to match.
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  // Runs only if every setup step succeeded; the result is true only when both the frame and the
  // encoder commit.
  ok = ok && SUCCEEDED(bitmap->GetSize(&width, &height)) && SUCCEEDED(frame->SetSize(width, height)) &&
       SUCCEEDED(frame->SetPixelFormat(&format)) && SUCCEEDED(frame->WriteSource(bitmap, nullptr)) &&
       SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
  // Releases in reverse order of creation and skips null pointers, which come from steps that
  // never ran.
  for (IUnknown* object : {static_cast<IUnknown*>(frame), static_cast<IUnknown*>(encoder),
                           static_cast<IUnknown*>(stream), static_cast<IUnknown*>(bitmap),
                           static_cast<IUnknown*>(factory)})
    if (object) object->Release();
  return ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: window_shot_win32 OUTPUT.png\n", stderr);
    return 2;
  }
  // COM must be set up on this thread before SavePng calls CoCreateInstance.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  wchar_t own[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
  std::wstring program(own, length);
  // Keeps the directory and its trailing separator; with no separator, npos + 1 wraps to 0 and
  // only the bare file name remains.
  program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"tolvia-pinyin.exe";

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "window_shot_win32: cannot start %ls\n", program.c_str());
    return 1;
  }
  // Waits up to 20 s for the child to become idle, then polls by class and caption up to 200 times
  // at 100 ms intervals, about 20 s more.
  WaitForInputIdle(process.hProcess, 20000);
  const std::wstring caption = Widen(Form1Caption);
  HWND form = nullptr;
  for (int i = 0; i < 200 && !form; ++i) {
    form = FindWindowW(L"TForm1", caption.c_str());
    if (!form) Sleep(100);
  }
  int status = 1;
  if (form) {
    // The button is a child of the panel, not of the form, so the panel is looked up first.
    HWND button = GetDlgItem(GetDlgItem(form, IDC_PANEL1), IDC_BUTTON1);
    SendMessageW(button, BM_CLICK, 0, 0);
    // Brings the window to the front so the screen copy below is not covered by another window.
    SetForegroundWindow(form);
    Sleep(1500);  // let every control paint
    RECT place;
    GetWindowRect(form, &place);
    const int width = place.right - place.left, height = place.bottom - place.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, picture);
    // Copies from the whole screen at the window rectangle, so the frame and caption are included.
    BitBlt(memory, 0, 0, width, height, screen, place.left, place.top, SRCCOPY);
    // Deselects the bitmap from the memory DC before it is saved and deleted.
    SelectObject(memory, old);
    if (SavePng(picture, argv[1])) status = 0;
    else std::fprintf(stderr, "window_shot_win32: cannot write %ls\n", argv[1]);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    PostMessageW(form, WM_CLOSE, 0, 0);
  } else {
    std::fputs("window_shot_win32: the window did not appear\n", stderr);
  }
  // Waits 10 s for the posted WM_CLOSE to end the child, otherwise kills it; status stays 1 unless
  // the save succeeded.
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CoUninitialize();
  return status;
}
