// Start-up: the application, its one window, the message loop. Closing the window ends it.
#include <QApplication>

#include "Unit1.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TForm1 Form1;
  Form1.show();
  return application.exec();
}
