// The main window, driven as a user would: simulated clicks and keys on the offscreen platform.
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

#include "SkinData.h"
#include "Unit1.h"
#include "UrlOpener.h"

namespace {

// The opener the tests put in the system's place: it records instead of starting a browser.
struct OpenerCall {
  // The widget the window handed to the opener; the banner test expects it to be the form itself.
  QWidget* owner;
  // Built from the opener's const char* argument, so the bytes are copied and stay readable after
  // the call returns.
  QByteArray address;
};

// Joins times copies of text; zero or fewer gives an empty string. The cut tests use it, e.g. 50
// copies of 转 as input and 42 of "zhuan " in the expected output.
QString Repeat(const QString& text, int times) {
  QString out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Renders the widget and converts it to one fixed format, so two pictures taken this way compare
// by their pixels alone.
QImage Picture(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace

// A Qt Test object: every private slot below is a test, except init and cleanup, which the
// framework runs before and after each one.
class Unit1Test : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void startsWithItsStoredTexts();
  // A slot ending in _data fills a table of rows; the slot of the same name runs once for each row
  // and reads its columns with QFETCH.
  void controlsSitWhereTheDefinitionPutsThem_data();
  void controlsSitWhereTheDefinitionPutsThem();
  void windowIsFixedAndMinimisable();
  void fontIsChineseAtTwelvePixels();
  void clickOnButtonConverts();
  void pressingTwiceGivesTheSameOutput();
  void conversionsOfTheInputBox_data();
  void conversionsOfTheInputBox();
  void boxTextBecomesGbkWithCrLf_data();
  void boxTextBecomesGbkWithCrLf();
  void tabMovesFromInputToButtonToOutput();
  void bannerIsDrawnFromItsLeftEdge();
  void bannerClickOpensHomePageOnly();
  void otherMouseButtonsOnBannerOpenNothing();
  void skinMarksEachControlKind();
  void skinCarriesItsSettings();
  void tagNinetyNineKeepsThePlainLook_data();
  void tagNinetyNineKeepsThePlainLook();
  void closingTheWindowEndsTheLoopWithZero();
  void iconHoldsNineImages();
  void resourceScriptCompiles();

 private:
  // A fresh window for every test, made in init and destroyed in cleanup, so no test sees
  // another's text, focus or added buttons.
  std::unique_ptr<TForm1> form_;
  // Every call the replacement opener received during the current test, in order.
  std::vector<OpenerCall> openerCalls_;
};

// The opener is replaced before the window is built, so any address it opens goes into the record.
// The window is shown and waited on so that geometry, focus and grabbed pictures come from an
// exposed window; a failed wait fails the test.
void Unit1Test::init() {
  openerCalls_.clear();
  UrlOpener::Replace([this](QWidget* owner, const char* address) { openerCalls_.push_back({owner, address}); });
  form_ = std::make_unique<TForm1>();
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

// The window goes first, while the recording opener is still installed, and only then is the
// opener's replacement reset with an empty function.
void Unit1Test::cleanup() {
  form_.reset();
  UrlOpener::Replace({});
}

// The input box Memo2 starts with one line of Chinese and the output box Memo1 empty; both stay
// editable, and the skin component is active without being visible.
void Unit1Test::startsWithItsStoredTexts() {
  QCOMPARE(form_->Memo2->toPlainText(), QStringLiteral("汉字转拼音"));
  QCOMPARE(form_->Memo2->blockCount(), 1);
  QCOMPARE(form_->Memo1->toPlainText(), QString());
  QCOMPARE(form_->Button1->text(), QStringLiteral("翻译成拼音"));
  QVERIFY(!form_->Memo1->isReadOnly());
  QVERIFY(!form_->Memo2->isReadOnly());
  QVERIFY(form_->Panel1->findChildren<QLabel*>().isEmpty());  // the panel has no caption
  QVERIFY(!form_->SkinData1->isVisible());
  QVERIFY(form_->SkinData1->Active());
  QCOMPARE(form_->objectName(), QStringLiteral("Form1"));
}

// Rows of object name, parent name and geometry. The layout is stacked: Memo2 starts at y 93,
// below the 93-pixel banner, and Panel1 at 246 = 93 + 153, filling the remaining 348 of the
// 594-pixel height. Memo1 and Button1 are placed relative to Panel1.
void Unit1Test::controlsSitWhereTheDefinitionPutsThem_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QRect>("place");
  QTest::newRow("Image1") << "Image1" << "Form1" << QRect(0, 0, 609, 93);
  QTest::newRow("Memo2") << "Memo2" << "Form1" << QRect(0, 93, 609, 153);
  QTest::newRow("Panel1") << "Panel1" << "Form1" << QRect(0, 246, 609, 348);
  QTest::newRow("Memo1") << "Memo1" << "Panel1" << QRect(1, 1, 607, 232);
  QTest::newRow("Button1") << "Button1" << "Panel1" << QRect(16, 248, 169, 57);
}

void Unit1Test::controlsSitWhereTheDefinitionPutsThem() {
  QFETCH(QString, name);
  QFETCH(QString, parent);
  QFETCH(QRect, place);
  // findChild searches the whole tree, so Memo1 and Button1 are found inside Panel1 and their
  // parent is then checked by name.
  auto* control = form_->findChild<QWidget*>(name);
  QVERIFY(control);
  QCOMPARE(control->parentWidget()->objectName(), parent);
  QCOMPARE(control->geometry(), place);
}

// Minimum and maximum both equal the size, which is why the resize to 800 by 700 leaves it at 609
// by 594.
void Unit1Test::windowIsFixedAndMinimisable() {
  QCOMPARE(form_->windowTitle(), QStringLiteral("Tolvia汉字转拼音   1.0 "));
  QCOMPARE(form_->pos(), QPoint(157, 6));
  QCOMPARE(form_->size(), QSize(609, 594));
  QCOMPARE(form_->minimumSize(), QSize(609, 594));
  QCOMPARE(form_->maximumSize(), QSize(609, 594));
  form_->resize(800, 700);
  QCOMPARE(form_->size(), QSize(609, 594));

  // The frame can be minimised and closed but has no maximise button.
  const Qt::WindowFlags flags = form_->windowFlags();
  QVERIFY(flags.testFlag(Qt::Window));
  QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

  // Both boxes show both scroll bars even when the text fits.
  for (QPlainTextEdit* memo : {form_->Memo1, form_->Memo2}) {
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  }
}

void Unit1Test::fontIsChineseAtTwelvePixels() {
  // The face the window asks for is 宋体; where it is missing, an installed Chinese face stands
  // in, at the same 12 pixels, in every control.
  QCOMPARE(form_->font().family(), QStringLiteral("宋体"));
  // Any face Qt substitutes for 宋体 is accepted, and 宋体 itself; family names are compared without
  // regard to case.
  const QStringList chineseFaces = QFont::substitutes(QStringLiteral("宋体")) << QStringLiteral("宋体");
  for (QWidget* control : std::initializer_list<QWidget*>{form_.get(), form_->Memo2, form_->Memo1, form_->Button1}) {
    const QFontInfo shown(control->font());
    QCOMPARE(shown.pixelSize(), 12);
    QVERIFY2(chineseFaces.contains(shown.family(), Qt::CaseInsensitive), qPrintable(shown.family()));
    // Checks that the face in use really holds a glyph for 汉, not only that its name is a Chinese
    // one.
    QVERIFY(QFontMetrics(control->font()).inFontUcs4(U'汉'));
  }
}

// A left click converts the input box into the output box and leaves the input as it was.
void Unit1Test::clickOnButtonConverts() {
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("han zi zhuan pin yin"));
  QCOMPARE(form_->Memo2->toPlainText(), QStringLiteral("汉字转拼音"));
}

// The output box is filled first with two lines: the conversion replaces its text rather than
// adding to it, and a second click gives the same single line.
void Unit1Test::pressingTwiceGivesTheSameOutput() {
  form_->Memo1->setPlainText(QStringLiteral("old text\nin two lines"));
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  const QString once = form_->Memo1->toPlainText();
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  QCOMPARE(form_->Memo1->toPlainText(), once);
  QCOMPARE(once, QStringLiteral("han zi zhuan pin yin"));
}

void Unit1Test::conversionsOfTheInputBox_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("output");
  QTest::newRow("lines become one line") << "汉字\n转拼音\r\nabc 123" << "han zi zhuan pin yin abc123";
  // U+2028 in the input box is a line break too and reads like the newlines above.
  QTest::newRow("soft line break") << QStringLiteral("拼") + QChar(QChar::LineSeparator) + QStringLiteral("音")
                                   << "pin yin";
  // 42 x "zhuan " is 252 bytes; byte 255 ends inside the 43rd syllable.
  QTest::newRow("cut at 255 bytes") << Repeat(QStringLiteral("转"), 50)
                                    << Repeat(QStringLiteral("zhuan "), 42) + QStringLiteral("zhu");
  // 85 x "zi " is exactly 255 bytes: the cut ends on a space, which is trimmed.
  QTest::newRow("cut then trimmed") << Repeat(QStringLiteral("字"), 90) << Repeat(QStringLiteral("zi "), 85).trimmed();
  // Empty input gives empty output; input of only breaks and white space gives nothing either.
  QTest::newRow("empty") << "" << "";
  QTest::newRow("only line breaks and spaces") << "\n \n\t\n" << "";
  QTest::newRow("emoji") << QStringLiteral("汉😀字") << "han zi";
  // 𠀀 is outside GBK and leaves nothing behind, so a, b and the syllable run together as "abpin".
  QTest::newRow("ideograph outside GBK") << QStringLiteral("a𠀀b拼") << "abpin";
  // A lone surrogate gives no text of its own; the two syllables around it are kept.
  QTest::newRow("lone surrogate") << QStringLiteral("拼") + QChar(0xD800) + QStringLiteral("音") << "pin yin";
  QTest::newRow("full-width and Greek") << QStringLiteral("ＡＢ１αβ") << "A B 1 a b";
}

// The raw text is taken before the click because plain text would turn characters such as the
// no-break space and U+2028 into ordinary ones; comparing raw text afterwards proves the click did
// not touch the input at all.
void Unit1Test::conversionsOfTheInputBox() {
  QFETCH(QString, input);
  QFETCH(QString, output);
  form_->Memo2->setPlainText(input);
  const QString before = form_->Memo2->document()->toRawText();
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  QCOMPARE(form_->Memo1->toPlainText(), output);
  // Every expected output here is ASCII, so this count of UTF-16 units equals the byte count of
  // the 255-byte cut.
  QVERIFY(form_->Memo1->toPlainText().size() <= 255);
  QCOMPARE(form_->Memo1->blockCount(), 1);
  QCOMPARE(form_->Memo2->document()->toRawText(), before);
}

// Rows of box text and the exact bytes expected: each line feed becomes CR LF, and a character
// with no GBK form becomes a single question mark.
void Unit1Test::boxTextBecomesGbkWithCrLf_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("gbk");
  QTest::newRow("two lines") << QStringLiteral("汉\n字") << QByteArray("\xBA\xBA\r\n\xD7\xD6");
  QTest::newRow("empty last line") << QStringLiteral("a\n") << QByteArray("a\r\n");
  // The emoji is two UTF-16 units but becomes one question mark, not two.
  QTest::newRow("emoji is one ?") << QStringLiteral("x😀y") << QByteArray("x?y");
  QTest::newRow("lone surrogate is one ?") << QStringLiteral("x") + QChar(0xDC00) + QStringLiteral("y")
                                           << QByteArray("x?y");
  // The box's raw text: its plain text would have made the no-break space a space.
  QTest::newRow("no-break space, not in GBK") << QStringLiteral("a") + QChar(0xA0) + QStringLiteral("b")
                                              << QByteArray("a?b");
  QTest::newRow("tab kept") << QStringLiteral("a\tb") << QByteArray("a\tb");
}

// Uses a free-standing box so the conversion is tested apart from the window; the QByteArray is
// built from pointer and size so every byte is compared, embedded or not.
void Unit1Test::boxTextBecomesGbkWithCrLf() {
  QFETCH(QString, text);
  QFETCH(QByteArray, gbk);
  QPlainTextEdit box;
  box.setPlainText(text);
  const std::string bytes = BoxTextAsGbk(box);
  QCOMPARE(QByteArray(bytes.data(), qsizetype(bytes.size())), gbk);
}

// The window must be active before focus can be followed. Starting at Memo2, three Tabs move
// through Button1 and Memo1 and wrap back to Memo2.
void Unit1Test::tabMovesFromInputToButtonToOutput() {
  QApplication::setActiveWindow(form_.get());
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  QCOMPARE(QApplication::focusWidget(), form_->Memo2);  // the first in the tab order starts with focus
  const std::vector<QWidget*> order = {form_->Button1, form_->Memo1, form_->Memo2};
  for (QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
  }
  // The input is unchanged, so Tab moved focus rather than being inserted into the box as a tab
  // character.
  QCOMPARE(form_->Memo2->toPlainText(), QStringLiteral("汉字转拼音"));  // Tab moved focus, typed nothing
}

// The picture is 619 pixels wide and the banner 609: with left and top alignment the shown part
// must equal the source's left 609 columns, so the extra 10 are cut off at the right rather than
// the picture being scaled.
void Unit1Test::bannerIsDrawnFromItsLeftEdge() {
  const QPixmap banner = form_->Image1->Picture();
  QCOMPARE(banner.size(), QSize(619, 93));
  QCOMPARE(form_->Image1->cursor().shape(), Qt::PointingHandCursor);
  QCOMPARE(form_->Image1->alignment(), Qt::AlignLeft | Qt::AlignTop);
  const QImage shown = Picture(form_->Image1);
  const QImage source = banner.toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shown.size(), QSize(609, 93));
  QCOMPARE(shown, source.copy(0, 0, 609, 93));
}

void Unit1Test::bannerClickOpensHomePageOnly() {
  const QString input = form_->Memo2->toPlainText();
  const QRect place = form_->geometry();
  // (300, 40) lies inside the 609 by 93 banner.
  QTest::mouseClick(form_->Image1, Qt::LeftButton, {}, QPoint(300, 40));
  // Exactly one call: a click must not open the page twice.
  QCOMPARE(openerCalls_.size(), std::size_t(1));
  QCOMPARE(openerCalls_[0].owner, form_.get());
  QCOMPARE(openerCalls_[0].address, QByteArray(HomePageAddress));
  // Whatever HomePageAddress holds must be an http or https address.
  QVERIFY(openerCalls_[0].address.startsWith("http://") || openerCalls_[0].address.startsWith("https://"));
  // Apart from opening the page, the click changes nothing: input, output, geometry and title stay
  // as they were.
  QCOMPARE(form_->Memo2->toPlainText(), input);
  QCOMPARE(form_->Memo1->toPlainText(), QString());
  QCOMPARE(form_->geometry(), place);
  QCOMPARE(form_->windowTitle(), QStringLiteral("Tolvia汉字转拼音   1.0 "));
}

// Right and middle clicks must open nothing.
void Unit1Test::otherMouseButtonsOnBannerOpenNothing() {
  QTest::mouseClick(form_->Image1, Qt::RightButton, {}, QPoint(300, 40));
  QTest::mouseClick(form_->Image1, Qt::MiddleButton, {}, QPoint(300, 40));
  // Pressed on the banner, released outside it: no click.
  QTest::mousePress(form_->Image1, Qt::LeftButton, {}, QPoint(300, 40));
  // y 200 lies below the 93-pixel banner, so this release falls outside it.
  QTest::mouseRelease(form_->Image1, Qt::LeftButton, {}, QPoint(300, 200));
  QCOMPARE(openerCalls_.size(), std::size_t(0));
}

// The skin marks each widget with a kind name; its scroll bars are marked too, while the banner
// carries no mark.
void Unit1Test::skinMarksEachControlKind() {
  const auto kind = [](QWidget* w) { return w->property(TSkinData::KindProperty).toString(); };
  QCOMPARE(kind(form_.get()), QStringLiteral("form"));
  QCOMPARE(kind(form_->Memo1), QStringLiteral("edit"));
  QCOMPARE(kind(form_->Memo2), QStringLiteral("edit"));
  QCOMPARE(kind(form_->Button1), QStringLiteral("button"));
  QCOMPARE(kind(form_->Panel1), QStringLiteral("panel"));
  QCOMPARE(kind(form_->Memo2->verticalScrollBar()), QStringLiteral("scrollbar"));
  QCOMPARE(kind(form_->Memo1->horizontalScrollBar()), QStringLiteral("scrollbar"));
  QCOMPARE(kind(form_->Image1), QString());
  QVERIFY(!form_->SkinData1->StyleSheet().isEmpty());
  // The skin's style sheet comes last in the form's sheet, so its rules follow any earlier ones.
  QVERIFY(form_->styleSheet().endsWith(form_->SkinData1->StyleSheet()));
}

void Unit1Test::skinCarriesItsSettings() {
  const TSkinData& skin = *form_->SkinData1;
  QCOMPARE(skin.SkinFormtype(), TSkinData::sfMainform);
  QCOMPARE(skin.Options(), TSkinData::xoPreview | TSkinData::xoToolbarBK);
  QCOMPARE(skin.DisableTag(), 99);
  QCOMPARE(skin.MenuUpdate(), true);
  QCOMPARE(skin.MenuMerge(), false);
  // Every control flag combined; the skin's set must equal exactly this, neither more nor fewer.
  const TSkinData::TSkinControls all =
      TSkinData::xcMainMenu | TSkinData::xcPopupMenu | TSkinData::xcToolbar | TSkinData::xcControlbar |
      TSkinData::xcCombo | TSkinData::xcCheckBox | TSkinData::xcRadioButton | TSkinData::xcProgress |
      TSkinData::xcScrollbar | TSkinData::xcEdit | TSkinData::xcButton | TSkinData::xcBitBtn |
      TSkinData::xcSpeedButton | TSkinData::xcSpin | TSkinData::xcPanel | TSkinData::xcGroupBox |
      TSkinData::xcStatusBar | TSkinData::xcTab | TSkinData::xcTrackBar | TSkinData::xcSystemMenu;
  QCOMPARE(skin.SkinControls(), all);
  // No control of this window carries the disabling tag.
  for (QWidget* w : form_->findChildren<QWidget*>())
    QVERIFY(w->property(TSkinData::TagProperty).toInt() != 99);
}

// Two rows: tagging the window's own button after it is shown, and creating a new button that is
// tagged from the start.
void Unit1Test::tagNinetyNineKeepsThePlainLook_data() {
  QTest::addColumn<bool>("tagTheWindowsButton");
  QTest::newRow("Button1 given tag 99 while shown") << true;
  QTest::newRow("new button with tag 99") << false;
}

void Unit1Test::tagNinetyNineKeepsThePlainLook() {
  QFETCH(bool, tagTheWindowsButton);
  const QString caption = QStringLiteral("翻译成拼音");
  // The same button outside any skin: what "plain" looks like here.
  QWidget unskinned;
  auto* reference = new QPushButton(caption, &unskinned);
  reference->setFont(form_->Button1->font());
  reference->setGeometry(0, 0, 169, 57);
  unskinned.resize(169, 57);
  const QImage plain = Picture(reference);
  // Without this check, matching the plain picture later would prove nothing, since the skin might
  // not change a button at all.
  QVERIFY(Picture(form_->Button1) != plain);  // the skin does change the button

  QPushButton* tagged = form_->Button1;
  if (!tagTheWindowsButton) {
    // The new buttons sit in Panel1 beside Button1, which ends at x 185: the tagged one at 200, an
    // untagged one at 380.
    tagged = new QPushButton(caption, form_->Panel1);
    tagged->setProperty(TSkinData::TagProperty, 99);
    tagged->setGeometry(200, 248, 169, 57);
    tagged->show();
    auto* untagged = new QPushButton(caption, form_->Panel1);
    untagged->setGeometry(380, 248, 169, 57);
    untagged->show();
    // The untagged new button is drawn like Button1 and marked as a button, so controls added
    // after start-up are skinned too.
    QCOMPARE(Picture(untagged), Picture(form_->Button1));  // a new control is skinned as well
    QCOMPARE(untagged->property(TSkinData::KindProperty).toString(), QStringLiteral("button"));
  } else {
    tagged->setProperty(TSkinData::TagProperty, 99);
  }
  // Once tagged, a button loses its kind mark and is drawn exactly like the unskinned reference.
  QVERIFY(!tagged->property(TSkinData::KindProperty).isValid());
  QCOMPARE(Picture(tagged), plain);
  // Its untagged neighbours keep the skin.
  QCOMPARE(form_->Memo1->property(TSkinData::KindProperty).toString(), QStringLiteral("edit"));
}

// The zero-delay timer runs close only once the event loop below has started.
void Unit1Test::closingTheWindowEndsTheLoopWithZero() {
  // As the program's start-up does: the window, then the loop; closing the window ends it.
  QTimer::singleShot(0, form_.get(), &QWidget::close);
  // Should closing not end the loop, this ends it with a failure instead of hanging the test.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
  guard.start(10000);
  // QApplication::exec returns 0 when closing the last window ends the loop.
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(!form_->isVisible());
}

// Reads the ICO file by hand: a 6-byte header of reserved 0, type 1 and image count, then one
// 16-byte entry per image holding width, bit depth, data length and data offset.
void Unit1Test::iconHoldsNineImages() {
  QFile file(QStringLiteral(TOLVIA_RES_DIR "/MAINICON.ico"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray ico = file.readAll();
  // ICO fields are little-endian, so the low byte comes first.
  const auto u16 = [&](int at) { return int(uchar(ico[at])) | int(uchar(ico[at + 1])) << 8; };
  const auto u32 = [&](int at) { return unsigned(u16(at)) | unsigned(u16(at + 2)) << 16; };
  // 6 + 9 × 16 = 150 bytes must be present before the nine entries are read.
  QVERIFY(ico.size() > 6 + 9 * 16);
  QCOMPARE(u16(0), 0);
  QCOMPARE(u16(2), 1);  // an icon, not a cursor
  QCOMPARE(u16(4), 9);
  QStringList found;
  for (int i = 0; i < 9; ++i) {
    const int entry = 6 + 16 * i;
    const int size = uchar(ico[entry]);
    const int bits = u16(entry + 6);
    const unsigned length = u32(entry + 8), offset = u32(entry + 12);
    // The image data must lie wholly inside the file before its header is read.
    QVERIFY(offset + length <= unsigned(ico.size()));
    // The image's own header agrees with its entry.
    QCOMPARE(u32(int(offset)), 40u);
    QCOMPARE(int(u32(int(offset) + 4)), size);
    QCOMPARE(u16(int(offset) + 14), bits);
    found << QStringLiteral("%1x%2").arg(size).arg(bits);
  }
  // Both lists are sorted so the images may come in any order; the nine wanted are three sizes
  // times three depths.
  found.sort();
  QStringList wanted;
  for (int size : {16, 32, 48})
    for (int bits : {4, 8, 32}) wanted << QStringLiteral("%1x%2").arg(size).arg(bits);
  wanted.sort();
  QCOMPARE(found, wanted);

  // Each of the three sizes must also reach the window icon.
  const QList<QSize> sizes = form_->windowIcon().availableSizes();
  for (QSize s : {QSize(16, 16), QSize(32, 32), QSize(48, 48)}) QVERIFY(sizes.contains(s));

  // The system's icon tool reads the same nine images.
  const QString icotool = QStandardPaths::findExecutable(QStringLiteral("icotool"));
  // Without the tool the rest is skipped rather than failed.
  if (icotool.isEmpty()) QSKIP("icotool (icoutils) is not installed");
  QProcess list;
  list.start(icotool, {QStringLiteral("-l"), file.fileName()});
  QVERIFY(list.waitForFinished(10000));
  QCOMPARE(list.exitCode(), 0);
  const QList<QByteArray> lines = list.readAllStandardOutput().trimmed().split('\n');
  QCOMPARE(lines.size(), 9);
  for (int size : {16, 32, 48})
    for (int bits : {4, 8, 32}) {
      // The trailing space keeps a depth from matching only the start of a longer number.
      const QByteArray want = QStringLiteral("--width=%1 --height=%1 --bit-depth=%2 ").arg(size).arg(bits).toLatin1();
      QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QByteArray& l) { return l.contains(want); }),
               want.constData());
    }
}

// Compiles the resource script with the 32-bit MinGW windres, handing it the C preprocessor
// explicitly; skipped if either tool is missing.
void Unit1Test::resourceScriptCompiles() {
  const QString windres = QStandardPaths::findExecutable(QStringLiteral("i686-w64-mingw32-windres"));
  const QString cpp = QStandardPaths::findExecutable(QStringLiteral("cpp"));
  if (windres.isEmpty() || cpp.isEmpty()) QSKIP("windres (binutils-mingw-w64-i686) or cpp is not installed");
  QTemporaryDir out;
  QVERIFY(out.isValid());
  const QString compiled = out.filePath(QStringLiteral("tolvia-pinyin.res"));
  QProcess compile;
  // Run in the resource folder so the names in the script, such as the icon, are found relative to
  // it.
  compile.setWorkingDirectory(QStringLiteral(TOLVIA_RES_DIR));
  compile.start(windres, {QStringLiteral("--preprocessor=") + cpp, QStringLiteral("tolvia-pinyin.rc"),
                          QStringLiteral("-O"), QStringLiteral("res"), QStringLiteral("-o"), compiled});
  QVERIFY(compile.waitForFinished(30000));
  QVERIFY2(compile.exitCode() == 0, compile.readAllStandardError().constData());

  // Read the compiled resources back as a script and look at what they hold.
  QProcess decompile;
  // Converts the compiled file back to script text, so its contents can be checked as plain lines.
  decompile.start(windres, {QStringLiteral("-i"), compiled, QStringLiteral("-O"), QStringLiteral("rc")});
  QVERIFY(decompile.waitForFinished(30000));
  QCOMPARE(decompile.exitCode(), 0);
  const QByteArray script = decompile.readAllStandardOutput();
  // Version numbers, company name and translation must appear as written; FileDescription and
  // ProductName are present but empty.
  const QByteArrayList wanted = {
      "MAINICON",
      "FILEVERSION 1, 0, 0, 0",
      "PRODUCTVERSION 1, 0, 0, 0",
      "BLOCK \"080403A4\"",
      "VALUE \"CompanyName\", \"Tolvia\"",
      "VALUE \"FileVersion\", \"1.0.0.0\"",
      "VALUE \"ProductVersion\", \"1.0.0.0\"",
      "VALUE \"FileDescription\", \"\"",
      "VALUE \"ProductName\", \"\"",
      "VALUE \"Translation\", 0x804, 936",
  };
  for (const QByteArray& line : wanted) QVERIFY2(script.contains(line), line.constData());
  // Nine icon images in the compiled resources, one for each image found in the ICO file above.
  QCOMPARE(script.count("/* RT_ICON */"), 9);
}

// QTEST_MAIN creates the QApplication whose event loop the closing test runs.
QTEST_MAIN(Unit1Test)
#include "Unit1Test.moc"
