#include "SkinData.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QFile>
#include <QFont>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTextEdit>

TSkinData::TSkinData(QWidget* form) : QWidget(form) {
  // A component, not a control: it takes no room and is never drawn.
  setVisible(false);
  setGeometry(0, 0, 0, 0);
}

void TSkinData::setSkinFile(const QString& file) {
  skinFile_ = file;
  QFile source(file);
  styleSheet_ = source.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(source.readAll()) : QString();
  if (active_) Apply();
}

void TSkinData::setSkinControls(TSkinControls controls) {
  controls_ = controls;
  if (active_) Apply();
}

void TSkinData::setDisableTag(int tag) {
  disableTag_ = tag;
  if (active_) Apply();
}

void TSkinData::setActive(bool on) {
  if (on == active_) return;
  active_ = on;
  Apply();
}

bool TSkinData::Disabled(const QWidget* control) const {
  // A disabled control keeps its plain look, and so do the parts it is made of (its scroll bars).
  for (const QWidget* w = control; w && w != Form(); w = w->parentWidget()) {
    bool isInt = false;
    const int tag = w->property(TagProperty).toInt(&isInt);
    if (isInt && tag == disableTag_) return true;
  }
  return false;
}

QString TSkinData::KindOf(const QWidget* control) const {
  if (!active_ || !control || control == this || Disabled(control)) return {};
  if (control == Form()) return QStringLiteral("form");
  if (controls_.testFlag(xcEdit) &&
      (qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control) ||
       qobject_cast<const QLineEdit*>(control)))
    return QStringLiteral("edit");
  if (controls_.testFlag(xcButton) && qobject_cast<const QPushButton*>(control)) return QStringLiteral("button");
  if (controls_.testFlag(xcScrollbar) && qobject_cast<const QScrollBar*>(control))
    return QStringLiteral("scrollbar");
  // Only a plain frame is a panel: labels, text boxes and the like are frames too.
  if (controls_.testFlag(xcPanel) && control->metaObject() == &QFrame::staticMetaObject)
    return QStringLiteral("panel");
  return {};
}

void TSkinData::Mark(QWidget* control) {
  const QString kind = KindOf(control);
  if (control->property(KindProperty).toString() == kind) return;
  control->setProperty(KindProperty, kind.isEmpty() ? QVariant() : QVariant(kind));
  if (control->testAttribute(Qt::WA_WState_Polished)) {
    control->style()->unpolish(control);
    control->style()->polish(control);
    control->update();
  }
}

void TSkinData::Watch(QWidget* control) {
  control->installEventFilter(this);
  Mark(control);
  for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child != this) Watch(child);
}

namespace {

// Under a style sheet a control no longer takes its parent's font, so the sheet passes the
// window's font on to every control, skinned or plain.
QString FontRule(const QFont& font) {
  QStringList families;
  for (const QString& family : font.families()) families << u'"' + QString(family).remove(u'"') + u'"';
  if (families.isEmpty()) return {};
  const QString size = font.pixelSize() > 0 ? QStringLiteral("%1px").arg(font.pixelSize())
                                            : QStringLiteral("%1pt").arg(font.pointSizeF());
  return QStringLiteral("* { font-family: %1; font-size: %2; }\n").arg(families.join(u", "), size);
}

}  // namespace

void TSkinData::Apply() {
  QWidget* form = Form();
  if (!form) return;
  // Controls made after the skin are marked when they are first polished, which is before
  // they are first drawn.
  Watch(form);
  form->setStyleSheet(active_ ? FontRule(form->font()) + styleSheet_ : QString());
}

bool TSkinData::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ChildAdded) {
    // The child is still being constructed: only watch it now, mark it when it is polished.
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (child->isWidgetType() && child != this) child->installEventFilter(this);
  } else if (event->type() == QEvent::Polish && watched->isWidgetType()) {
    Mark(static_cast<QWidget*>(watched));
  } else if (event->type() == QEvent::DynamicPropertyChange && watched->isWidgetType() &&
             static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == TagProperty) {
    QWidget* control = static_cast<QWidget*>(watched);
    Mark(control);
    for (QWidget* part : control->findChildren<QWidget*>()) Mark(part);
  }
  return QWidget::eventFilter(watched, event);
}
