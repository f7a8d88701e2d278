// Measures the window with a very large input: 10 MiB of Chinese (as GBK) pasted into Memo2,
// then a click on Button1. Prints how long each step holds the window's event loop, and the
// result. Run by hand: build-dir/bench/window_paste [MiB] (offscreen unless a display is set).
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GbkText.h"
#include "Unit1.h"

namespace {

// Deterministic text: level-1 ideographs (GBK B0A1..D7F9) with a full-width comma every 12
// characters and a line break every 40, as GBK bytes.
std::string ChineseGbk(std::size_t bytes) {
  std::string gbk;
  gbk.reserve(bytes + 4);
  unsigned state = 20261211;
  for (std::size_t n = 1; gbk.size() < bytes; ++n) {
    if (n % 40 == 0) {
      gbk += "\r\n";
      continue;
    }
    if (n % 12 == 0) {
      gbk += "\xA3\xAC";
      continue;
    }
    state = state * 1103515245 + 12345;
    const unsigned k = (state >> 8) % (0xD8 - 0xB0);
    const unsigned trail = 0xA1 + (state >> 20) % (0xFF - 0xA1);
    const unsigned lead = 0xB0 + k;
    if (lead == 0xD7 && trail > 0xF9) continue;  // row D7 ends at F9
    gbk += static_cast<char>(lead);
    gbk += static_cast<char>(trail);
  }
  return gbk;
}

double Milliseconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

// Runs the event loop until nothing is pending: what the user waits for before the window
// answers again (layout and painting of the boxes).
double Settle() {
  QElapsedTimer timer;
  timer.start();
  QApplication::processEvents();
  QApplication::sendPostedEvents();
  QApplication::processEvents();
  return Milliseconds(timer);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const double mebibytes = argc > 1 ? std::atof(argv[1]) : 10.0;
  const std::string gbk = ChineseGbk(static_cast<std::size_t>(mebibytes * 1024 * 1024));
  const QString text = QString::fromStdString(GbkText::ToUtf8(gbk));
  std::printf("input: %zu GBK bytes, %lld characters\n", gbk.size(), static_cast<long long>(text.size()));

  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) {
    std::fprintf(stderr, "window_paste: the window was never shown\n");
    return 1;
  }
  for (int round = 1; round <= 3; ++round) {
    form.Memo2->clear();
    form.Memo1->clear();
    Settle();
    QApplication::clipboard()->setText(text);
    form.Memo2->setFocus();

    QElapsedTimer timer;
    timer.start();
    form.Memo2->paste();
    const double paste = Milliseconds(timer);
    const double paste_settle = Settle();
    // A line break is one character in the box; the text has one every 40 characters.
    if (form.Memo2->document()->characterCount() < text.size() * 9 / 10) {
      std::fprintf(stderr, "window_paste: the paste did not arrive (%d of %lld characters)\n",
                   form.Memo2->document()->characterCount(), static_cast<long long>(text.size()));
      return 1;
    }

    timer.restart();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    const double click = Milliseconds(timer);
    const double click_settle = Settle();

    const QByteArray result = form.Memo1->toPlainText().toUtf8();
    std::printf("round %d: paste %.0f ms + %.0f ms to settle; Button1 %.0f ms + %.0f ms to settle; result %lld bytes\n",
                round, paste, paste_settle, click, click_settle, static_cast<long long>(result.size()));
    if (round == 1) std::printf("result: %s\n", result.constData());
  }
  return 0;
}
