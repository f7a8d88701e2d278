// The main window: the input box, the convert button, the output box and the banner link.
#pragma once

#include <QWidget>
#include <string>

#include "Form1Common.h"
#include "Image.h"
#include "SkinData.h"

class QFrame;
class QPaintEvent;
class QPlainTextEdit;
class QPushButton;

// The whole text of a text box, its lines separated by CR LF.
std::u16string BoxText(const QPlainTextEdit& box);

// That text as GBK bytes (see Form1Common.h).
std::string BoxTextAsGbk(const QPlainTextEdit& box);

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Builds the window from its stored definition: controls, banner picture, skin.
  explicit TForm1(QWidget* parent = nullptr);

  // The controls, made by the stored definition and owned by the window.
  QPushButton* Button1 = nullptr;
  TSkinData* SkinData1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  QFrame* Panel1 = nullptr;
  TImage* Image1 = nullptr;

 public slots:
  // Replaces the output box with the pinyin of the whole input box.
  void Button1Click();
  // Opens the home page; nothing in the window changes.
  void Image1Click();

 protected:
  // Lets the skin's rules draw the window's own background.
  void paintEvent(QPaintEvent* event) override;

 private:
  void ApplyStoredFrame();
};
