// tolvia_pinyin._native: the library's reading and writing for Python. The package's Python
// code (python/tolvia_pinyin) builds the public calls on top of it.
//
// Every conversion runs with the GIL released; only making the Python objects of the result
// holds it. Text is handed to the library in parts of bounded size, so memory beyond the input
// and the result stays small whatever the text's length.
#include <pybind11/operators.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LineFilter.h"
#include "Pinyin.h"
#include "StrText.h"

namespace py = pybind11;
namespace Pinyin = TolviaPinyin;

namespace TolviaPython {
namespace {

// Code points of a str converted at a time (at most four times as many UTF-8 bytes).
constexpr std::size_t PartChars = 64 * 1024;
// Bytes of a file read at a time, and of a result gathered before it is written.
constexpr std::size_t FileBlock = 256 * 1024;

// ---------------------------------------------------------------------------------------------
// Styles by name.

struct StyleName {
  const char* name;
  Pinyin::Style style;
};
constexpr StyleName StyleNames[] = {
    {"toneless", Pinyin::Style::Toneless},       {"initials", Pinyin::Style::Initials},
    {"tone_marks", Pinyin::Style::ToneMarks},    {"tone_numbers", Pinyin::Style::ToneNumbers},
    {"zhuyin", Pinyin::Style::Zhuyin},
};

Pinyin::Style StyleOf(const std::string& name) {
  for (const StyleName& s : StyleNames)
    if (name == s.name) return s.style;
  std::string known;
  for (const StyleName& s : StyleNames) known += std::string(known.empty() ? "" : ", ") + "'" + s.name + "'";
  throw py::value_error("style must be one of " + known + ", not '" + name + "'");
}

const char* NameOf(Pinyin::Style style) {
  for (const StyleName& s : StyleNames)
    if (s.style == style) return s.name;
  return "toneless";
}

Pinyin::Syllable SyllableCount() { return Pinyin::SyllableCount(); }

// Every syllable's text in a style, by number ("" for number 0, no reading).
py::tuple SyllableTexts(const std::string& style_name) {
  const Pinyin::Style style = StyleOf(style_name);
  const Pinyin::Syllable count = SyllableCount();
  py::tuple texts(count);
  for (Pinyin::Syllable s = 0; s < count; ++s) {
    const std::string_view text = Pinyin::SyllableText(s, style);
    texts[s] = py::str(text.data(), text.size());
  }
  return texts;
}

py::tuple SyllableTones() {
  const Pinyin::Syllable count = SyllableCount();
  py::tuple tones(count);
  for (Pinyin::Syllable s = 0; s < count; ++s) tones[s] = py::int_(Pinyin::SyllableTone(s));
  return tones;
}

std::vector<Pinyin::Syllable> ReadingsOf(const std::string& character) {
  const py::str text(character);
  if (PyUnicode_GET_LENGTH(text.ptr()) != 1) throw py::value_error("readings() takes one character");
  return Pinyin::Readings(PyUnicode_READ_CHAR(text.ptr(), 0));
}

// ---------------------------------------------------------------------------------------------
// Items: each Chinese character's syllable as a str of a table, and each run of anything else
// (letters, digits, symbols, characters without a reading) as one item, a slice of the text.

enum class Runs { Keep = 0, Drop = 1, Mark = 2 };

struct Item {
  bool reading;
  Pinyin::Syllable syllable;
  char32_t character;
  std::uint64_t start, end;  // a run: its code points in the text
};

// Each reading of a character in the table's writing, the one read in context first, each
// writing once.
PyObject* EveryWriting(PyObject* table, Py_ssize_t table_size, const Item& item) {
  PyObject* list = PyList_New(0);
  if (list == nullptr) throw py::error_already_set();
  py::object owner = py::reinterpret_steal<py::object>(list);
  auto add = [&](Pinyin::Syllable s) {
    if (s == Pinyin::NoSyllable || s >= table_size) return;
    PyObject* text = PyTuple_GET_ITEM(table, s);
    const Py_ssize_t size = PyList_GET_SIZE(list);
    for (Py_ssize_t k = 0; k < size; ++k) {
      const int equal = PyUnicode_Compare(PyList_GET_ITEM(list, k), text);
      if (equal == 0) return;
      if (equal == -1 && PyErr_Occurred()) throw py::error_already_set();
    }
    if (PyList_Append(list, text) != 0) throw py::error_already_set();
  };
  add(item.syllable);
  for (const Pinyin::Syllable s : Pinyin::Readings(item.character)) add(s);
  return owner.release().ptr();
}

PyObject* InList(PyObject* item) {
  if (item == nullptr) return nullptr;
  PyObject* list = PyList_New(1);
  if (list == nullptr) {
    Py_DECREF(item);
    return nullptr;
  }
  PyList_SET_ITEM(list, 0, item);
  return list;
}

// The items of a text. nested: each item a list (of one str, or with every_reading each
// writing of the character); runs: kept, dropped, or kept with their places returned as well,
// for the caller to replace: (items, places).
py::object ReadItems(const py::str& text, const py::tuple& table, int runs_mode, bool sandhi, bool nested, bool every_reading) {
  if (runs_mode < 0 || runs_mode > 2) throw py::value_error("runs must be 0, 1 or 2");
  const Runs runs = static_cast<Runs>(runs_mode);
  PyObject* const s = text.ptr();
  PyObject* const table_ptr = table.ptr();
  const Py_ssize_t table_size = PyTuple_GET_SIZE(table_ptr);
  const StrText source(s);
  const std::size_t length = source.Length();

  Pinyin::Options options;
  options.sandhi = sandhi;
  Pinyin::TokenReader reader(options);
  std::vector<Pinyin::Token> tokens;
  std::vector<Item> items;
  std::string buffer;
  py::list result;
  std::size_t total = 0;
  py::list places;

  std::uint64_t position = 0;  // code points before the next token
  bool run_open = false;
  std::uint64_t run_start = 0;
  std::size_t next = 0;
  bool done = false;
  while (!done) {
    items.clear();
    std::size_t count = 0;  // of the items that are kept
    {
      py::gil_scoped_release release;
      const std::size_t end = std::min(length, next + PartChars);
      reader.Feed(source.Utf8(next, end, Surrogates::Replace, buffer), tokens);
      next = end;
      if (next == length) {
        reader.Finish(tokens);
        done = true;
      }
      for (const Pinyin::Token& t : tokens) {
        if (t.kind == Pinyin::TokenKind::Hanzi && t.syllable != Pinyin::NoSyllable && t.syllable < table_size) {
          if (run_open) items.push_back(Item{false, 0, 0, run_start, position});
          run_open = false;
          items.push_back(Item{true, t.syllable, t.character, 0, 0});
          ++position;
        } else {
          if (!run_open) run_start = position;
          run_open = true;
          // Letters are ASCII, one byte each; any other token is one character (the text
          // handed over is valid UTF-8: a lone surrogate went as U+FFFD).
          position += t.kind == Pinyin::TokenKind::Letters ? t.length : 1;
        }
      }
      tokens.clear();
      if (done && run_open) items.push_back(Item{false, 0, 0, run_start, position});
      for (const Item& item : items) count += item.reading || runs != Runs::Drop;
    }
    // The part's items: a list of the right size, filled in place. The cyclic garbage collector
    // waits meanwhile (it would walk the growing result again and again, and no Python code runs
    // here, so no other thread sees it paused).
    PyObject* const part = PyList_New(static_cast<Py_ssize_t>(count));
    if (part == nullptr) throw py::error_already_set();
    const py::object part_owner = py::reinterpret_steal<py::object>(part);
    const int collecting = PyGC_Disable();
    Py_ssize_t k = 0;
    try {
      for (const Item& item : items) {
        PyObject* out = nullptr;
        if (item.reading) {
          if (every_reading) {
            out = EveryWriting(table_ptr, table_size, item);
          } else {
            out = PyTuple_GET_ITEM(table_ptr, item.syllable);
            Py_INCREF(out);
            if (nested) out = InList(out);
          }
        } else if (runs != Runs::Drop) {
          out = PyUnicode_Substring(s, static_cast<Py_ssize_t>(item.start), static_cast<Py_ssize_t>(item.end));
          if (nested) out = InList(out);
          if (runs == Runs::Mark) places.append(total + static_cast<std::size_t>(k));
        } else {
          continue;
        }
        if (out == nullptr) throw py::error_already_set();
        PyList_SET_ITEM(part, k++, out);
      }
    } catch (...) {
      if (collecting) PyGC_Enable();
      throw;
    }
    if (collecting) PyGC_Enable();
    // Onto the end of the result, which grows in place (a part at a time, never two copies).
    if (total == 0) {
      result = py::reinterpret_borrow<py::list>(part);
    } else if (PyList_SetSlice(result.ptr(), static_cast<Py_ssize_t>(total), static_cast<Py_ssize_t>(total), part) != 0) {
      throw py::error_already_set();
    }
    total += count;
  }
  if (runs == Runs::Mark) return py::make_tuple(result, places);
  return result;
}

// ---------------------------------------------------------------------------------------------
// Converter: the conversion of hanzi2pinyin with fixed options.

// A bytes-like object's bytes, held for as long as this lives.
class Bytes {
 public:
  explicit Bytes(py::handle object) {
    if (PyObject_GetBuffer(object.ptr(), &view_, PyBUF_SIMPLE) != 0) throw py::error_already_set();
  }
  ~Bytes() { PyBuffer_Release(&view_); }
  Bytes(const Bytes&) = delete;
  Bytes& operator=(const Bytes&) = delete;
  std::string_view View() const { return std::string_view(static_cast<const char*>(view_.buf), static_cast<std::size_t>(view_.len)); }

 private:
  Py_buffer view_{};
};

bool IsBytesLike(py::handle object) { return PyObject_CheckBuffer(object.ptr()) != 0 && !PyUnicode_Check(object.ptr()); }

std::string TypeName(py::handle object) { return Py_TYPE(object.ptr())->tp_name; }

class Converter {
 public:
  Converter(const std::string& style, bool per_character, bool gbk, bool sandhi, bool names, bool all_readings,
            bool question_marks, bool keep_symbols, const py::object& max_length) {
    Pinyin::Options o;
    o.style = StyleOf(style);
    o.reading = per_character ? Pinyin::Reading::FixedTable : Pinyin::Reading::InContext;
    o.sandhi = sandhi;
    o.names = names;
    o.every_reading = all_readings;
    o.question_marks = question_marks;
    o.keep_symbols = keep_symbols;
    if (!max_length.is_none()) {
      if (!PyLong_Check(max_length.ptr()) || PyBool_Check(max_length.ptr()))
        throw py::type_error("max_length must be an int or None, not " + TypeName(max_length));
      if (PyObject_RichCompareBool(max_length.ptr(), py::int_(0).ptr(), Py_LT) == 1)
        throw py::value_error("max_length must be 0 or more bytes, or None for no limit");
      const unsigned long long value = PyLong_AsUnsignedLongLong(max_length.ptr());
      if (value == static_cast<unsigned long long>(-1) && PyErr_Occurred()) {
        PyErr_Clear();
        o.max_length = Pinyin::NoLimit;  // more bytes than memory can hold: no limit
      } else {
        o.max_length = static_cast<std::size_t>(std::min<unsigned long long>(value, Pinyin::NoLimit));
      }
      max_length_ = o.max_length;
    }
    switch (Pinyin::Check(o)) {
      case Pinyin::Status::Ok: break;
      case Pinyin::Status::NoTonesInFixedTable:
        throw py::value_error("per_character=True reads the fixed table, which has no tones: style='" + style +
                              "' needs the reading in context");
      case Pinyin::Status::FixedTableHasOneReading:
        throw py::value_error(std::string("per_character=True reads the fixed table, with one reading per character: ") +
                              (names ? "names=True" : "all_readings=True") + " needs the reading in context");
      case Pinyin::Status::NamesWithEveryReading:
        throw py::value_error("names=True and all_readings=True: a name is written with one reading per character");
      default: throw py::value_error(Pinyin::Describe(Pinyin::Check(o)));
    }
    text_options_ = o;
    o.encoding = gbk ? Pinyin::Encoding::Gbk : Pinyin::Encoding::Utf8;
    bytes_options_ = o;
  }

  // str in, str out; bytes in, bytes out.
  py::object Convert(const py::object& text) const {
    if (PyUnicode_Check(text.ptr())) {
      const std::string out = ConvertStr(text.ptr());
      PyObject* result = PyUnicode_DecodeUTF8(out.data(), static_cast<Py_ssize_t>(out.size()), "surrogateescape");
      if (result == nullptr) throw py::error_already_set();
      return py::reinterpret_steal<py::object>(result);
    }
    if (IsBytesLike(text)) {
      std::string out;
      {
        const Bytes bytes(text);
        py::gil_scoped_release release;
        Pinyin::StringSink sink{out};
        Pinyin::LineFilter filter(bytes_options_, sink);
        const std::string_view view = bytes.View();
        for (std::size_t at = 0; at < view.size(); at += FileBlock) {
          filter.Feed(view.substr(at, FileBlock));
          if (at == 0) Reserve(out, FileBlock, view.size());
        }
        filter.Finish();
      }
      return py::bytes(out.data(), out.size());
    }
    throw py::type_error("convert() takes a str, or bytes of UTF-8 (GBK with gbk=True), not " + TypeName(text));
  }

  // Streams src (a path, or a file open for reading bytes) into dst (a path, or a file open for
  // writing bytes), line by line, in memory that does not grow with the file.
  void ConvertFile(const py::object& src, const py::object& dst) const {
    const py::object open = py::module_::import("io").attr("open");
    const bool own_src = !py::hasattr(src, "read");
    const bool own_dst = !py::hasattr(dst, "write");
    if (own_src && !IsPath(src)) throw py::type_error("convert_file() reads a path or a binary file, not " + TypeName(src));
    if (own_dst && !IsPath(dst)) throw py::type_error("convert_file() writes to a path or a binary file, not " + TypeName(dst));
    py::object in = own_src ? open(src, "rb") : src;
    py::object out;
    try {
      out = own_dst ? open(dst, "wb") : dst;
      Stream(in, out);
    } catch (...) {
      CloseQuietly(own_dst ? out : py::object());
      CloseQuietly(own_src ? in : py::object());
      throw;
    }
    if (own_dst) out.attr("close")();
    if (own_src) in.attr("close")();
  }

  py::dict Settings() const {
    py::dict d;
    d["style"] = NameOf(text_options_.style);
    d["per_character"] = text_options_.reading == Pinyin::Reading::FixedTable;
    d["gbk"] = bytes_options_.encoding == Pinyin::Encoding::Gbk;
    d["sandhi"] = text_options_.sandhi;
    d["names"] = text_options_.names;
    d["all_readings"] = text_options_.every_reading;
    d["question_marks"] = text_options_.question_marks;
    d["keep_symbols"] = text_options_.keep_symbols;
    d["max_length"] = max_length_ ? py::object(py::int_(*max_length_)) : py::object(py::none());
    return d;
  }

  static Converter FromSettings(const py::dict& d) {
    return Converter(d["style"].cast<std::string>(), d["per_character"].cast<bool>(), d["gbk"].cast<bool>(),
                     d["sandhi"].cast<bool>(), d["names"].cast<bool>(), d["all_readings"].cast<bool>(),
                     d["question_marks"].cast<bool>(), d["keep_symbols"].cast<bool>(), d["max_length"]);
  }

  std::string Repr() const {
    const py::dict d = Settings();
    const py::dict defaults = Converter("toneless", false, false, false, false, false, false, false, py::none()).Settings();
    std::string text = "Converter(";
    bool first = true;
    for (const auto& [key, value] : d) {
      if (value.equal(defaults[key])) continue;
      text += std::string(first ? "" : ", ") + py::str(key).cast<std::string>() + "=" + py::repr(value).cast<std::string>();
      first = false;
    }
    return text + ")";
  }

  bool operator==(const Converter& other) const {
    return Settings().equal(other.Settings());
  }

 private:
  // Room for the whole result at the rate of its first part, so that a long text takes one
  // allocation rather than a chain of doublings, each a copy.
  static void Reserve(std::string& out, std::size_t first, std::size_t whole) {
    if (whole <= first) return;
    const double rate = double(out.size()) / double(first);
    out.reserve(out.size() + static_cast<std::size_t>(rate * 1.05 * double(whole - first)) + 64);
  }

  static bool IsPath(const py::handle& object) {
    return PyUnicode_Check(object.ptr()) || PyBytes_Check(object.ptr()) || py::hasattr(object, "__fspath__");
  }

  static void CloseQuietly(const py::object& file) {
    if (!file || file.is_none()) return;
    PyObject *type, *value, *trace;
    PyErr_Fetch(&type, &value, &trace);
    PyObject* result = PyObject_CallMethod(file.ptr(), "close", nullptr);
    Py_XDECREF(result);
    PyErr_Clear();
    PyErr_Restore(type, value, trace);
  }

  std::string ConvertStr(PyObject* s) const {
    const StrText source(s);
    std::string out;
    py::gil_scoped_release release;
    Pinyin::StringSink sink{out};
    Pinyin::LineFilter filter(text_options_, sink);
    std::string buffer;
    const std::size_t length = source.Length();
    for (std::size_t at = 0; at < length; at += PartChars) {
      filter.Feed(source.Utf8(at, std::min(length, at + PartChars), Surrogates::Escape, buffer));
      if (at == 0) Reserve(out, PartChars, length);
    }
    filter.Finish();
    return out;
  }

  void Stream(const py::object& in, const py::object& out) const {
    std::string converted;
    Pinyin::StringSink sink{converted};
    Pinyin::LineFilter filter(bytes_options_, sink);
    const py::object read = in.attr("read");
    const py::object write = out.attr("write");
    auto flush = [&] {
      if (converted.empty()) return;
      write(py::memoryview::from_memory(converted.data(), static_cast<py::ssize_t>(converted.size()), true));
      converted.clear();
    };
    for (;;) {
      const py::object block = read(FileBlock);
      if (block.is_none()) throw py::type_error("convert_file(): the source gave None: a non-blocking file is not supported");
      if (!IsBytesLike(block))
        throw py::type_error("convert_file() reads bytes: open the source in binary mode ('rb'), not as " + TypeName(block));
      const Bytes bytes(block);
      if (bytes.View().empty()) break;
      {
        py::gil_scoped_release release;
        filter.Feed(bytes.View());
      }
      if (converted.size() >= FileBlock) flush();
    }
    filter.Finish();
    flush();
  }

  Pinyin::Options text_options_;   // for a str: read as UTF-8
  Pinyin::Options bytes_options_;  // for bytes: UTF-8 or GBK
  std::optional<std::size_t> max_length_;
};

}  // namespace
}  // namespace TolviaPython

PYBIND11_MODULE(_native, m) {
  using TolviaPython::Converter;
  m.doc() = "The Tolvia pinyin library, compiled: tolvia_pinyin's Python code builds on it.";

  m.def("version", &Pinyin::Version, "The version of the library, 'MAJOR.MINOR.PATCH'.");
  m.def("syllable_count", &TolviaPython::SyllableCount, "The number of syllables of the library's list.");
  m.def("syllable_texts", &TolviaPython::SyllableTexts, py::arg("style"),
        "Every syllable of the list written in a style, by number ('' for 0, no reading).");
  m.def("syllable_tones", &TolviaPython::SyllableTones,
        "Every syllable's tone, by number: 1 to 4, 5 the neutral tone, 0 not known.");
  m.def("readings", &TolviaPython::ReadingsOf, py::arg("character"),
        "The syllable numbers of every reading of a character, most common first.");
  m.def("read_items", &TolviaPython::ReadItems, py::arg("text"), py::arg("table"), py::arg("runs") = 0,
        py::arg("sandhi") = false, py::arg("nested") = false, py::arg("every_reading") = false,
        "Each Chinese character's syllable as the str of table at its number, and each run of anything\n"
        "else as one item. runs: 0 keep, 1 drop, 2 keep and return (items, places of the runs).");

  py::class_<Converter>(m, "Converter", R"doc(
Converts text as hanzi2pinyin does, with options fixed once: line by line, each line read in
context (or by the fixed table with per_character=True), its line break kept.

>>> from tolvia_pinyin import Converter
>>> Converter(style='tone_marks').convert('银行行长')
'yín háng háng zhǎng'

A Converter holds no state between calls: one may serve many threads at once, and it pickles
(to worker processes, for one).
)doc")
      .def(py::init<const std::string&, bool, bool, bool, bool, bool, bool, bool, const py::object&>(), py::kw_only(),
           py::arg("style") = "toneless", py::arg("per_character") = false, py::arg("gbk") = false, py::arg("sandhi") = false,
           py::arg("names") = false, py::arg("all_readings") = false, py::arg("question_marks") = false,
           py::arg("keep_symbols") = false, py::arg("max_length") = py::none(), R"doc(
style: 'toneless' (han zi, u-umlaut as v), 'initials' (h z), 'tone_marks' (hàn zì),
  'tone_numbers' (han4 zi4, the neutral tone 5) or 'zhuyin' (ㄏㄢˋ ㄗˋ).
per_character: each character its one reading of the fixed table (no tones), not read in context.
gbk: bytes given to convert() and files are GBK, not UTF-8 (a str is Unicode either way).
sandhi: the tone changes of reading aloud (一个 yí gè, 你好 ní hǎo).
names: each line is a person's name (单 Shan, 尉迟 Yuchi), written Surname Givenname.
all_readings: every reading of each character, most common first, joined by '/'.
question_marks: '?' for a character without a reading (else nothing).
keep_symbols: keep punctuation, spaces and other symbols (full-width ones as ASCII).
max_length: cut each output line to this many bytes; None: no limit.
Raises ValueError for options that do not go together (tones with per_character, ...).)doc")
      .def("convert", &Converter::Convert, py::arg("text"), R"doc(
Converts a text line by line, as hanzi2pinyin converts a file; the same options give the same
result. A str gives a str; bytes (UTF-8, or GBK with gbk=True) give the bytes hanzi2pinyin writes.

>>> Converter().convert('汉字转拼音\n重庆银行')
'han zi zhuan pin yin\nchong qing yin hang'

A lone surrogate U+DC80..U+DCFF (what errors='surrogateescape' makes of a byte that is not UTF-8)
counts as that byte, any other lone surrogate as a byte that is not UTF-8: each is the symbol '?'
(kept with keep_symbols=True). Raises TypeError for anything but str or bytes-like.)doc")
      .def("__call__", &Converter::Convert, py::arg("text"), "The same as convert(text).")
      .def("convert_file", &Converter::ConvertFile, py::arg("src"), py::arg("dst"), R"doc(
Converts the file src into dst line by line, exactly as `hanzi2pinyin [options] src > dst`, in
memory that does not grow with the file (a block of 256 KiB at a time). src and dst are paths or
files open in binary mode.

>>> Converter(style='tone_numbers').convert_file('in.txt', 'out.txt')  # doctest: +SKIP)doc")
      .def_property_readonly("settings", &Converter::Settings, "The options, as a dict of the keyword arguments.")
      .def("__repr__", &Converter::Repr)
      .def(py::self == py::self)
      .def("__hash__", [](const Converter& c) { return py::hash(py::tuple(c.Settings().attr("items")())); })
      .def(py::pickle([](const Converter& c) { return py::make_tuple(1, c.Settings()); },
                      [](const py::tuple& state) {
                        if (state.size() != 2 || state[0].cast<int>() != 1)
                          throw std::runtime_error("a Converter pickled by another version of tolvia_pinyin");
                        return Converter::FromSettings(state[1].cast<py::dict>());
                      }));
}
