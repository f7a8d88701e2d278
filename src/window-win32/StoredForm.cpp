/*
 * Reads a DIALOGEX resource into a Definition, keeping its coordinates as pixels, and creates
 * windows from it. TemplateReader walks the bytes with bounds checks. A read past the end yields
 * zero and clears ok(), and Load tests ok() only at the end, so a cut-short template gives nothing
 * rather than half a form. MakeFont turns the template's font into an HFONT, with a face probed
 * among those installed. CreateControls then makes one child per Control, in stored order.
 */
#include "StoredForm.h"

#include <cstring>
#include <initializer_list>

namespace StoredForm {
namespace {

// Reads an extended dialog template: a header, then the controls, each aligned to 4 bytes.
class TemplateReader {
 public:
  TemplateReader(const BYTE* data, std::size_t size) : base_(data), at_(data), end_(data + size) {}

  bool ok() const { return ok_; }

  template <typename T>
  T Get() {
    T value{};
    // Bytes are copied rather than cast, so a value at any offset can be read; a short read leaves
    // at_ where it was.
    if (static_cast<std::size_t>(end_ - at_) < sizeof value) {
      ok_ = false;
      return value;
    }
    std::memcpy(&value, at_, sizeof value);
    at_ += sizeof value;
    return value;
  }

  std::wstring String() {
    std::wstring text;
    // Stops at the terminating zero, which is consumed, or at the end of the data.
    for (WORD unit = Get<WORD>(); ok_ && unit != 0; unit = Get<WORD>()) text.push_back(static_cast<wchar_t>(unit));
    return text;
  }

  // A name or a number: 0 for none, 0xFFFF and a number, or a string.
  std::wstring NameOrNumber(WORD& number) {
    number = 0;
    WORD first = 0;
    // Peeks at the first unit without moving; with under two bytes left it stays 0, and the Get
    // below marks the failure.
    if (static_cast<std::size_t>(end_ - at_) >= sizeof first) std::memcpy(&first, at_, sizeof first);
    if (first == 0) {
      Get<WORD>();
      return {};
    }
    if (first == 0xFFFF) {
      Get<WORD>();
      number = Get<WORD>();
      return {};
    }
    return String();
  }

  void Skip(std::size_t bytes) {
    if (static_cast<std::size_t>(end_ - at_) < bytes) {
      ok_ = false;
      return;
    }
    at_ += bytes;
  }

  // Counted from the template's start: at offset 26, (4 - 2) % 4 skips 2 bytes to reach 28; at
  // offset 28 it skips none.
  void AlignToDword() { Skip((4 - static_cast<std::size_t>(at_ - base_) % 4) % 4); }

 private:
  const BYTE* base_;
  const BYTE* at_;
  const BYTE* end_;
  bool ok_ = true;
};

// The classes that a template names by number.
std::wstring PredefinedClass(WORD number) {
  switch (number) {
    case 0x80: return L"Button";
    case 0x81: return L"Edit";
    case 0x82: return L"Static";
    case 0x83: return L"ListBox";
    case 0x84: return L"ScrollBar";
    case 0x85: return L"ComboBox";
    default: return L"Static";
  }
}

// Position and size become edges: (10, 20, 100, 30) gives right 110 and bottom 50.
RECT Place(short x, short y, short cx, short cy) { return RECT{x, y, x + cx, y + cy}; }

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Returning 0 stops the enumeration at the first match.
  return 0;
}

bool FaceInstalled(const std::wstring& face, BYTE charset) {
  LOGFONTW wanted{};
  wanted.lfCharSet = charset;
  face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

std::optional<Definition> Load(HINSTANCE instance, unsigned id) {
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_DIALOG));
  if (!found) return std::nullopt;
  HGLOBAL loaded = LoadResource(instance, found);
  const auto* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  if (!data) return std::nullopt;
  TemplateReader reader(data, SizeofResource(instance, found));

  Definition form;
  const WORD version = reader.Get<WORD>();
  const WORD signature = reader.Get<WORD>();
  // A plain DIALOG template, which starts with its style, is refused.
  if (version != 1 || signature != 0xFFFF) return std::nullopt;  // only DIALOGEX templates
  reader.Get<DWORD>();  // help context
  form.exStyle = reader.Get<DWORD>();
  form.style = reader.Get<DWORD>();
  const WORD count = reader.Get<WORD>();
  const short x = reader.Get<short>(), y = reader.Get<short>(), cx = reader.Get<short>(), cy = reader.Get<short>();
  form.position = POINT{x, y};
  form.clientSize = SIZE{cx, cy};
  WORD number = 0;
  reader.NameOrNumber(number);  // menu: none in this program
  // The number is reused here; a class given by number leaves className empty.
  form.className = reader.NameOrNumber(number);
  form.caption = reader.String();
  // The font block exists only when the style asks for it; without it pointSize stays 0.
  if (form.style & (DS_SETFONT | DS_SHELLFONT)) {
    form.pointSize = reader.Get<WORD>();
    form.weight = reader.Get<WORD>();
    form.italic = reader.Get<BYTE>() != 0;
    form.charset = reader.Get<BYTE>();
    form.face = reader.String();
  }
  // A failed read also ends the loop, and the whole load is then refused below.
  for (WORD i = 0; i < count && reader.ok(); ++i) {
    reader.AlignToDword();
    Control control;
    reader.Get<DWORD>();  // help context
    control.exStyle = reader.Get<DWORD>();
    control.style = reader.Get<DWORD>();
    const short cx0 = reader.Get<short>(), cy0 = reader.Get<short>(), cx1 = reader.Get<short>(), cy1 = reader.Get<short>();
    control.place = Place(cx0, cy0, cx1, cy1);
    control.id = reader.Get<DWORD>();
    control.className = reader.NameOrNumber(number);
    // A class stored as a number, for example 0x80, becomes its name, here Button.
    if (control.className.empty()) control.className = PredefinedClass(number);
    control.text = reader.NameOrNumber(number);
    // The WORD read first is the byte count to skip.
    reader.Skip(reader.Get<WORD>());  // creation data: none in this program
    form.controls.push_back(std::move(control));
  }
  if (!reader.ok()) return std::nullopt;
  return form;
}

std::wstring InstalledFace(const std::wstring& face, BYTE charset) {
  if (FaceInstalled(face, charset)) return face;
  for (const wchar_t* standIn : {L"SimSun", L"NSimSun", L"Microsoft YaHei", L"SimHei", L"WenQuanYi Zen Hei",
                                 L"Noto Sans CJK SC", L"Droid Sans Fallback"})
    if (FaceInstalled(standIn, charset)) return standIn;
  return face;
}

HFONT MakeFont(const Definition& definition, std::wstring& face) {
  if (definition.pointSize == 0) return nullptr;
  face = InstalledFace(definition.face, definition.charset);
  // A negative height asks for the character height in pixels at 96 dpi: 9 points give -12, and 10
  // points round to -13. The caller owns the returned font.
  return CreateFontW(-MulDiv(definition.pointSize, 96, 72), 0, 0, 0, definition.weight, definition.italic, FALSE, FALSE,
                     definition.charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

void CreateControls(HWND parent, const Definition& definition, HFONT font) {
  // The parent's instance is used so that classes registered for it, such as TPanel and TImage,
  // are found.
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
  for (const Control& c : definition.controls) {
    HWND control = CreateWindowExW(c.exStyle, c.className.c_str(), c.text.c_str(), c.style | WS_CHILD,
                                   c.place.left, c.place.top, c.place.right - c.place.left,
                                   c.place.bottom - c.place.top, parent,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(c.id)), instance, nullptr);
    // A control that fails to be created is skipped and the rest are still made; FALSE asks for no
    // repaint.
    if (control && font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
}

}  // namespace StoredForm
