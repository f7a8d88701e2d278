// Takes docs/window.png: shows the real window on the X display (Xvfb), presses its button,
// then reads the window's pixels back from the screen. Usage: window_shot OUT.png
// (run by tools/window_shot.sh)
#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>

#include "Unit1.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_shot OUT.png\n");
    return 2;
  }
  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) {
    std::fprintf(stderr, "window_shot: the window was not shown\n");
    return 1;
  }
  QTest::qWait(300);
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QTest::qWait(300);
  const QRect frame = form.frameGeometry();
  const QPixmap shot = form.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "window_shot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
