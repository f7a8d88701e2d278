// Start-up: the one window, made from its stored definition, and the message loop. Closing
// the window ends the loop and the program.
#include <windows.h>
#include <objbase.h>

#include "Unit1.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  // The banner's picture loader and the shell's open call both want COM on this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  int status = 1;
  {
    TForm1 Form1(instance);
    if (Form1.Handle()) {
      ShowWindow(Form1.Handle(), show);
      UpdateWindow(Form1.Handle());
      SetFocus(Form1.Memo2);
      MSG message;
      BOOL got;
      int failures = 0;
      while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        // A message that could not be received (under Wine: another program's WM_SETTEXT of
        // megabytes) is lost, not the window; only a loop that receives nothing at all ends.
        if (got == -1) {
          if (++failures == 1000) break;
          continue;
        }
        failures = 0;
        // Tab, shift-tab and Enter on the button move and press as in a dialog.
        if (!IsDialogMessageW(Form1.Handle(), &message)) {
          TranslateMessage(&message);
          DispatchMessageW(&message);
        }
      }
      status = got == 0 ? static_cast<int>(message.wParam) : 1;
    }
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return status;
}
