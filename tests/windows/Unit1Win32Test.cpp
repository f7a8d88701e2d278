// TForm1 made in the test's own process, for what another program cannot read of the window:
// its font, its cursors and the banner's pixels.
#include <gtest/gtest.h>
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Image.h"
#include "StoredForm.h"
#include "Unit1.h"

namespace {

// The pixels of a bitmap, 32 bits each, top row first.
std::vector<std::uint32_t> Pixels(HDC dc, HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
  return pixels;
}

// The banner JPEG of the resources, decoded here on its own, drawn at its size.
std::vector<std::uint32_t> BannerPixels(HDC dc, SIZE& size) {
  HRSRC found = FindResourceW(nullptr, L"BANNER", reinterpret_cast<LPCWSTR>(RT_RCDATA));
  const DWORD bytes = found ? SizeofResource(nullptr, found) : 0;
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!found || !copy) return {};
  std::memcpy(GlobalLock(copy), LockResource(LoadResource(nullptr, found)), bytes);
  GlobalUnlock(copy);
  IStream* stream = nullptr;
  IPicture* picture = nullptr;
  if (FAILED(CreateStreamOnHGlobal(copy, TRUE, &stream))) return {};
  const HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(bytes), FALSE, IID_IPicture,
                                        reinterpret_cast<void**>(&picture));
  stream->Release();
  if (FAILED(loaded)) return {};
  OLE_HANDLE handle = 0;
  picture->get_Handle(&handle);
  const auto bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  size = SIZE{info.bmWidth, info.bmHeight};
  std::vector<std::uint32_t> pixels = Pixels(dc, bitmap, info.bmWidth, info.bmHeight);
  picture->Release();
  return pixels;
}

class Unit1Win32 : public testing::Test {
 protected:
  static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  static void TearDownTestSuite() { CoUninitialize(); }

  void SetUp() override {
    form_ = std::make_unique<TForm1>(GetModuleHandleW(nullptr));
    ASSERT_NE(form_->Handle(), nullptr);
  }

  std::unique_ptr<TForm1> form_;
};

TEST_F(Unit1Win32, EveryControlHasTheSongTiFaceAtTwelvePixelsThatHoldsChinese) {
  // The tests' Wine prefix has 宋体 (as a replacement); Windows in Chinese has it too.
  EXPECT_EQ(form_->FontFace(), L"宋体");
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(form_->Memo2, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  for (HWND control : {form_->Memo1, form_->Button1, form_->Panel1})
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), font);
  LOGFONTW described{};
  ASSERT_TRUE(GetObjectW(font, sizeof described, &described));
  EXPECT_EQ(described.lfHeight, -12);
  EXPECT_EQ(described.lfCharSet, GB2312_CHARSET);
  EXPECT_EQ(described.lfWeight, FW_NORMAL);
  EXPECT_FALSE(described.lfItalic);

  HDC dc = GetDC(form_->Memo2);
  HGDIOBJ old = SelectObject(dc, font);
  WORD glyphs[5];
  ASSERT_EQ(GetGlyphIndicesW(dc, L"汉字转拼音", 5, glyphs, GGI_MARK_NONEXISTING_GLYPHS), 5u);
  for (WORD glyph : glyphs) EXPECT_NE(glyph, 0xFFFF);  // no box for a missing character
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // A character height of 12 pixels, give or take the face's own rounding (WenQuanYi: 13).
  EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, 12, 1);
  SelectObject(dc, old);
  ReleaseDC(form_->Memo2, dc);
}

TEST_F(Unit1Win32, AFaceThatIsMissingGivesWayToAnInstalledChineseFace) {
  EXPECT_EQ(StoredForm::InstalledFace(L"宋体", GB2312_CHARSET), L"宋体");
  const std::wstring standIn = StoredForm::InstalledFace(L"No Such Face Here", GB2312_CHARSET);
  EXPECT_NE(standIn, L"No Such Face Here");
  EXPECT_EQ(StoredForm::InstalledFace(standIn, GB2312_CHARSET), standIn);
}

TEST_F(Unit1Win32, BannerShowsTheHandAndTheRestTheArrow) {
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(form_->Image1, GCLP_HCURSOR)),
            LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(form_->Handle(), GCLP_HCURSOR)),
            LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
}

// The banner is the 619 x 93 JPEG, drawn from its left edge: the window shows its first 609
// columns, pixel for pixel.
TEST_F(Unit1Win32, BannerIsDrawnFromItsLeftEdge) {
  const SIZE shown = TImage::PictureSize(form_->Image1);
  EXPECT_EQ(shown.cx, 619);
  EXPECT_EQ(shown.cy, 93);

  HDC screen = GetDC(nullptr);
  SIZE size{};
  const std::vector<std::uint32_t> banner = BannerPixels(screen, size);
  ASSERT_EQ(size.cx, 619);
  ASSERT_EQ(size.cy, 93);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, 609, -93, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP drawn = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, drawn);
  SendMessageW(form_->Image1, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  SelectObject(memory, old);
  const std::vector<std::uint32_t> pixels = Pixels(memory, drawn, 609, 93);
  int different = 0;
  for (int y = 0; y < 93; ++y)
    for (int x = 0; x < 609; ++x)
      if ((pixels[y * 609 + x] & 0xFFFFFF) != (banner[y * 619 + x] & 0xFFFFFF)) ++different;
  EXPECT_EQ(different, 0);
  DeleteObject(drawn);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// Button1Click called directly: the output box holds the pinyin of the input box, on one line.
TEST_F(Unit1Win32, Button1ClickReplacesTheOutputBox) {
  SetWindowTextW(form_->Memo1, L"old text");
  SetWindowTextW(form_->Memo2, L"中\r\n文");
  form_->Button1Click();
  wchar_t text[64];
  GetWindowTextW(form_->Memo1, text, 64);
  EXPECT_STREQ(text, L"zhong wen");
  GetWindowTextW(form_->Memo2, text, 64);
  EXPECT_STREQ(text, L"中\r\n文");
}

}  // namespace
