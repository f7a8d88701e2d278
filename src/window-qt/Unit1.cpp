#include "Unit1.h"

#include <QFont>
#include <QFrame>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QStyleOption>

#include "GbkText.h"
#include "UrlOpener.h"
#include "ui_Unit1.h"

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global init function.
static void LoadWindowResources() { Q_INIT_RESOURCE(Unit1); }

namespace {

// 宋体 is the window's face (GB2312_CHARSET); where it is missing, a simplified-Chinese face
// of the same size stands in, so that Chinese never shows as boxes.
void SubstituteChineseFace() {
  static const bool done = [] {
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                                QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                                QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
                                QStringLiteral("Droid Sans Fallback")});
    return true;
  }();
  (void)done;
}

}  // namespace

std::u16string BoxText(const QPlainTextEdit& box) {
  // The raw text keeps what the plain text would change (no-break spaces); the box separates
  // paragraphs with U+2029 and soft line breaks with U+2028: both are a line break.
  QString text = box.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
}

std::string BoxTextAsGbk(const QPlainTextEdit& box) { return BoxTextAsGbk(BoxText(box)); }

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  LoadWindowResources();
  SubstituteChineseFace();
  Ui::TForm1 definition;
  definition.setupUi(this);
  Button1 = definition.Button1;
  SkinData1 = definition.SkinData1;
  Memo1 = definition.Memo1;
  Memo2 = definition.Memo2;
  Panel1 = definition.Panel1;
  Image1 = definition.Image1;
  ApplyStoredFrame();
}

void TForm1::ApplyStoredFrame() {
  // The definition keeps the designed place and the frame; uic applies neither to a window.
  // The caption is the one both windows share.
  move(property("Left").toInt(), property("Top").toInt());
  setWindowTitle(QString::fromUtf8(Form1Caption));

  const QStringList icons = property("BorderIcons").toString().split(u',', Qt::SkipEmptyParts);
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (icons.contains(QStringLiteral("biSystemMenu"))) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (icons.contains(QStringLiteral("biMinimize"))) flags |= Qt::WindowMinimizeButtonHint;
  if (icons.contains(QStringLiteral("biMaximize"))) flags |= Qt::WindowMaximizeButtonHint;

  if (property("BorderStyle").toString() == QStringLiteral("bsSingle")) {
    flags |= Qt::MSWindowsFixedSizeDialogHint;
    setFixedSize(size());
  }
  setWindowFlags(flags);
}

void TForm1::Button1Click() {
  Memo1->setPlainText(QString::fromStdString(GbkText::ToUtf8(PinyinOfBoxText(BoxText(*Memo2)))));
}

void TForm1::Image1Click() { UrlOpener::Open(this, HomePageAddress); }

void TForm1::paintEvent(QPaintEvent*) {
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
