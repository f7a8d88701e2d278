// The Windows window (tolvia-pinyin.exe), driven from outside as a user's tools would: each test
// starts the program, finds its window by its caption, and presses and reads its controls with
// window messages. Runs under Wine on a virtual X display (scripts/test --windows).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Form1Common.h"
#include "Unit1Ids.h"

namespace {

std::wstring Widen(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

// A control's text (UTF-8), read with WM_GETTEXT as another program would.
std::string TextOf(HWND control) {
  DWORD_PTR length = 0;
  SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 60000, &length);
  std::wstring text(length + 1, L'\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutW(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 60000,
                      &got);
  text.resize(got);
  return Narrow(text);
}

void SetText(HWND control, const std::wstring& text) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 60000, &ignored);
}

// Presses the button; false when the window did not answer within a minute.
bool Press(HWND button) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 60000, &ignored) != 0;
}

// The place of a control inside its parent's client area: left, top, width, height.
struct Place {
  LONG left, top, width, height;
  bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Place& p) {
  return out << p.left << ", " << p.top << ", " << p.width << " x " << p.height;
}

Place PlaceOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

SIZE ClientSize(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return {r.right, r.bottom};
}

std::filesystem::path OwnFolder() {
  wchar_t own[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, own, MAX_PATH);
  return std::filesystem::path(std::wstring(own, n)).parent_path();
}

// Under Wine: a file of the Wine prefix (WINEPREFIX is the Unix path), as a Windows path.
std::filesystem::path InWinePrefix(const char* name) {
  char prefix[4096];
  const DWORD n = GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix);
  if (n == 0 || n >= sizeof prefix) return {};
  std::string path = std::string("Z:") + prefix + "/" + name;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class Form1Window : public testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = OwnFolder() / TOLVIA_PINYIN_FROM_TESTS;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ASSERT_TRUE(CreateProcessW(program.wstring().c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process_))
        << "cannot start " << program.string();
    WaitForInputIdle(process_.hProcess, 30000);
    const std::wstring caption = Widen(Form1Caption);
    // The window with the caption that the started program made (not another one's).
    for (int i = 0; i < 300 && !form_; ++i) {
      for (HWND w = FindWindowExW(nullptr, nullptr, L"TForm1", caption.c_str()); w && !form_;
           w = FindWindowExW(nullptr, w, L"TForm1", caption.c_str())) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == process_.dwProcessId) form_ = w;
      }
      if (!form_) Sleep(100);
    }
    ASSERT_NE(form_, nullptr) << "no window with the caption '" << Form1Caption << "' within 30 s";
    image1_ = GetDlgItem(form_, IDC_IMAGE1);
    memo2_ = GetDlgItem(form_, IDC_MEMO2);
    panel1_ = GetDlgItem(form_, IDC_PANEL1);
    button1_ = GetDlgItem(panel1_, IDC_BUTTON1);
    memo1_ = GetDlgItem(panel1_, IDC_MEMO1);
    for (HWND control : {image1_, memo2_, panel1_, button1_, memo1_}) ASSERT_NE(control, nullptr);
  }

  void TearDown() override {
    if (!process_.hProcess) return;
    // Closing the window ends the program, with status 0.
    if (form_ && IsWindow(form_)) PostMessageW(form_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, 20000) == WAIT_OBJECT_0) {
      DWORD status = 1;
      GetExitCodeProcess(process_.hProcess, &status);
      EXPECT_EQ(status, 0u);
    } else {
      ADD_FAILURE() << "the program did not end within 20 s of closing its window";
      TerminateProcess(process_.hProcess, 1);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }

  // Sets the input box, presses the button and returns the output box.
  std::string Convert(const std::wstring& input) {
    SetText(memo2_, input);
    EXPECT_TRUE(Press(button1_)) << "the window did not answer the button within a minute";
    return TextOf(memo1_);
  }

  PROCESS_INFORMATION process_{};
  HWND form_ = nullptr;
  HWND image1_ = nullptr, memo2_ = nullptr, panel1_ = nullptr, button1_ = nullptr, memo1_ = nullptr;
};

TEST_F(Form1Window, StartsWithItsStoredTextsAndConvertsThemOnThePress) {
  EXPECT_EQ(TextOf(form_), "Tolvia汉字转拼音   1.0 ");
  EXPECT_EQ(TextOf(memo2_), "汉字转拼音");
  EXPECT_EQ(TextOf(memo1_), "");
  EXPECT_EQ(TextOf(button1_), "翻译成拼音");
  ASSERT_TRUE(Press(button1_));
  EXPECT_EQ(TextOf(memo1_), "han zi zhuan pin yin");
  EXPECT_EQ(TextOf(memo2_), "汉字转拼音");  // the input stays as it was
  ASSERT_TRUE(Press(button1_));
  EXPECT_EQ(TextOf(memo1_), "han zi zhuan pin yin");
}

TEST_F(Form1Window, ControlsSitWhereTheDefinitionPutsThem) {
  EXPECT_EQ(ClientSize(form_).cx, 609);
  EXPECT_EQ(ClientSize(form_).cy, 594);
  RECT frame;
  GetWindowRect(form_, &frame);
  EXPECT_EQ(frame.left, 157);
  EXPECT_EQ(frame.top, 6);
  const struct {
    const char* name;
    HWND control;
    HWND parent;
    Place place;
  } controls[] = {
      {"Image1", image1_, form_, {0, 0, 609, 93}},     {"Memo2", memo2_, form_, {0, 93, 609, 153}},
      {"Panel1", panel1_, form_, {0, 246, 609, 348}},  {"Memo1", memo1_, panel1_, {1, 1, 607, 232}},
      {"Button1", button1_, panel1_, {16, 248, 169, 57}},
  };
  for (const auto& c : controls) {
    EXPECT_EQ(GetParent(c.control), c.parent) << c.name;
    EXPECT_EQ(PlaceOf(c.control), c.place) << c.name;
  }
  for (HWND box : {memo1_, memo2_}) {
    const LONG style = GetWindowLongW(box, GWL_STYLE);
    EXPECT_TRUE(style & WS_HSCROLL);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_FALSE(style & ES_READONLY);  // the output box is editable like the input box
  }
}

TEST_F(Form1Window, CannotBeResizedOrMaximisedButMinimised) {
  const LONG style = GetWindowLongW(form_, GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);

  // The frame offers no edge to drag.
  RECT frame;
  GetWindowRect(form_, &frame);
  DWORD_PTR hit = 0;
  SendMessageTimeoutW(form_, WM_NCHITTEST, 0, MAKELPARAM(frame.right - 1, frame.bottom - 1), SMTO_ABORTIFHUNG, 10000, &hit);
  EXPECT_NE(hit, DWORD_PTR(HTBOTTOMRIGHT));
  EXPECT_NE(hit, DWORD_PTR(HTRIGHT));
  EXPECT_NE(hit, DWORD_PTR(HTBOTTOM));

  // Neither the system menu's commands nor a request to show it maximised change its size.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(form_, WM_SYSCOMMAND, SC_MAXIMIZE, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
  EXPECT_FALSE(IsZoomed(form_));
  ShowWindowAsync(form_, SW_SHOWMAXIMIZED);
  Sleep(500);
  EXPECT_EQ(ClientSize(form_).cx, 609);
  EXPECT_EQ(ClientSize(form_).cy, 594);

  SendMessageTimeoutW(form_, WM_SYSCOMMAND, SC_MINIMIZE, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
  EXPECT_TRUE(IsIconic(form_));
  SendMessageTimeoutW(form_, WM_SYSCOMMAND, SC_RESTORE, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
  EXPECT_FALSE(IsIconic(form_));
  EXPECT_EQ(ClientSize(form_).cx, 609);
  EXPECT_EQ(ClientSize(form_).cy, 594);
}

TEST_F(Form1Window, TabMovesFromInputToButtonToOutput) {
  EXPECT_EQ(GetNextDlgTabItem(form_, memo2_, FALSE), button1_);
  EXPECT_EQ(GetNextDlgTabItem(form_, button1_, FALSE), memo1_);
  EXPECT_EQ(GetNextDlgTabItem(form_, memo1_, FALSE), memo2_);
  const auto focus = [this] {
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(process_.dwThreadId, &gui);
    return gui.hwndFocus;
  };
  // The input box has the focus at start; Tab moves it to the button, and Enter presses it.
  EXPECT_EQ(focus(), memo2_);
  const auto key = [](HWND control, WPARAM code) {
    PostMessageW(control, WM_KEYDOWN, code, 1);
    PostMessageW(control, WM_KEYUP, code, 0xC0000001);
    Sleep(300);
  };
  key(memo2_, VK_TAB);
  EXPECT_EQ(focus(), button1_);
  key(button1_, VK_RETURN);
  EXPECT_EQ(TextOf(memo1_), "han zi zhuan pin yin");
  key(button1_, VK_TAB);
  EXPECT_EQ(focus(), memo1_);
}

TEST_F(Form1Window, ConvertsInputsOfSeveralLinesAndLongOnesAsTheConverterDoes) {
  const struct {
    std::wstring input;
    std::string output;
  } cases[] = {
      // Line breaks are dropped: one output line.
      {L"汉字\r\n转拼音\r\n\r\nabc 中文\r\n", "han zi zhuan pin yin abczhong wen"},
      {L"我爱北京天安门", "wo ai bei jing tian an men"},
      {L"吕女", "lv nv"},
      {L"", ""},
      // Sixty 中: the first 255 bytes of the pinyin, ending inside a syllable.
      {std::wstring(60, L'中'), [] {
         std::string s;
         for (int i = 0; i < 42; ++i) s += "zhong ";
         return s + "zho";
       }()},
      // What GBK cannot hold is "?", and a single "?" is dropped: an emoji, a lone surrogate,
      // a letter GBK lacks (no look-alike: Ā is not A), a private-use character.
      {L"中\xD83D\xDE00\xD800文\x0100\xE000字", "zhong wen zi"},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert(c.input), c.output) << Narrow(c.input);
}

// Puts the text on the clipboard, as a user's copy does.
bool Copy(const std::wstring& text) {
  bool copied = false;
  for (int i = 0; i < 50 && !(copied = OpenClipboard(nullptr)); ++i) Sleep(100);
  if (!copied) return false;
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  void* to = memory ? GlobalLock(memory) : nullptr;
  if (to) {
    std::memcpy(to, text.c_str(), bytes);
    GlobalUnlock(memory);
    copied = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  } else {
    copied = false;
  }
  if (!copied && memory) GlobalFree(memory);
  CloseClipboard();
  return copied;
}

// A paste of megabytes goes into the input box whole and converts in one press, and the window
// answers again afterwards. (Another program's WM_SETTEXT of that size is not delivered by Wine:
// the paste is the user's way in any case.)
TEST_F(Form1Window, ConvertsAPasteOfMegabytes) {
  std::wstring input;
  while (input.size() < (2u << 20)) input += L"汉字转拼音，abc\r\n";  // 4 MiB of UTF-16
  ASSERT_TRUE(Copy(input));
  DWORD_PTR ignored = 0;
  const DWORD started = GetTickCount();
  SetText(memo2_, L"");
  ASSERT_TRUE(SendMessageTimeoutW(memo2_, WM_PASTE, 0, 0, SMTO_ABORTIFHUNG, 60000, &ignored));
  DWORD_PTR length = 0;
  SendMessageTimeoutW(memo2_, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 60000, &length);
  EXPECT_EQ(length, input.size());
  const DWORD pasted = GetTickCount();
  ASSERT_TRUE(Press(button1_)) << "the window did not answer the button within a minute";
  std::printf("4 MiB paste: pasted in %lu ms, converted in %lu ms\n", pasted - started, GetTickCount() - pasted);
  std::string expected;  // the full-width comma has no text: an empty piece and its space
  while (expected.size() < 255) expected += "han zi zhuan pin yin  abc";
  expected.resize(255);
  while (expected.back() == ' ') expected.pop_back();
  EXPECT_EQ(TextOf(memo1_), expected);
  EXPECT_EQ(Convert(L"中文"), "zhong wen");
  Copy(L"");
}

// The banner opens the home page through the shell; under Wine the tests' browser notes the
// address and fails, and nothing in the window changes.
TEST_F(Form1Window, BannerClickOpensTheHomePageOnly) {
  const std::filesystem::path opened = InWinePrefix("opened-urls.txt");
  ASSERT_FALSE(opened.empty()) << "needs Wine's WINEPREFIX";
  std::error_code ignored;
  std::filesystem::remove(opened, ignored);
  RECT before;
  GetWindowRect(form_, &before);

  PostMessageW(image1_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 40));
  PostMessageW(image1_, WM_LBUTTONUP, 0, MAKELPARAM(300, 40));
  std::string addresses;
  for (int i = 0; i < 300 && addresses.empty(); ++i) {
    Sleep(100);
    addresses = ReadAll(opened);
  }
  EXPECT_EQ(addresses, std::string(HomePageAddress) + "\n");

  EXPECT_EQ(TextOf(form_), "Tolvia汉字转拼音   1.0 ");
  EXPECT_EQ(TextOf(memo2_), "汉字转拼音");
  EXPECT_EQ(TextOf(memo1_), "");
  RECT after;
  GetWindowRect(form_, &after);
  EXPECT_TRUE(EqualRect(&before, &after));
  EXPECT_TRUE(IsWindowVisible(form_));

  // Other buttons open nothing.
  std::filesystem::remove(opened, ignored);
  PostMessageW(image1_, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(300, 40));
  PostMessageW(image1_, WM_RBUTTONUP, 0, MAKELPARAM(300, 40));
  Sleep(2000);
  EXPECT_FALSE(std::filesystem::exists(opened));
}

// The program file carries its icon, MAINICON with nine images, and its version record.
TEST(Form1Program, CarriesItsIconAndVersionRecord) {
  const std::wstring program = (OwnFolder() / TOLVIA_PINYIN_FROM_TESTS).wstring();
  HMODULE file = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(file, nullptr);
  HRSRC group = FindResourceW(file, L"MAINICON", reinterpret_cast<LPCWSTR>(RT_GROUP_ICON));
  ASSERT_NE(group, nullptr);
  // A group of icons: reserved, type, count, then one entry per image.
  const auto* header = static_cast<const WORD*>(LockResource(LoadResource(file, group)));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header[1], 1);  // icons
  EXPECT_EQ(header[2], 9);
  FreeLibrary(file);

  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> record(size);
  ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, record.data()));
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", &value, &length));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);  // 1.0
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);           // .0.0
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  ASSERT_TRUE(VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0804);  // Chinese (PRC)
  EXPECT_EQ(static_cast<const WORD*>(value)[1], 936);
  ASSERT_TRUE(VerQueryValueW(record.data(), L"\\StringFileInfo\\080403A4\\CompanyName", &value, &length));
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), L"Tolvia");
}

}  // namespace
