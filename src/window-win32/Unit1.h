// The main window on the Windows API: the input box, the convert button, the output box and
// the banner link. Its layout and settings are the stored definition IDD_FORM1 (res/Unit1.rc).
#pragma once

#include <windows.h>

#include <string>

#include "SkinData.h"

class TForm1 {
 public:
  // Builds the window from its stored definition: controls, banner picture, font, skin. The
  // window is not shown yet; Handle() is null when it could not be made.
  explicit TForm1(HINSTANCE instance);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Handle() const { return handle_; }

  // The controls, made by the stored definition and owned by the window.
  HWND Button1 = nullptr;
  TSkinData SkinData1;
  HWND Memo1 = nullptr;
  HWND Memo2 = nullptr;
  HWND Panel1 = nullptr;
  HWND Image1 = nullptr;

  // Replaces the output box with the pinyin of the whole input box.
  void Button1Click();
  // Opens the home page; nothing in the window changes, whatever the shell answers.
  void Image1Click();

  // The face the window's font was made with: 宋体, or the stand-in where it is missing.
  const std::wstring& FontFace() const { return fontFace_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

  HWND handle_ = nullptr;
  HFONT font_ = nullptr;
  std::wstring fontFace_;
  SIZE frameSize_{};  // the whole window's, which never changes
  HWND focus_ = nullptr;
};
