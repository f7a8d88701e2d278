// The skin: draws a window and its controls with one look, kept in a Qt style sheet.
#pragma once

#include <QString>
#include <QWidget>

class TSkinData : public QWidget {
  Q_OBJECT

 public:
  enum TSkinFormType { sfMainform, sfDialog, sfOnlyThisForm };
  Q_ENUM(TSkinFormType)

  enum TSkinControl {
    xcMainMenu = 1 << 0,
    xcPopupMenu = 1 << 1,
    xcToolbar = 1 << 2,
    xcControlbar = 1 << 3,
    xcCombo = 1 << 4,
    xcCheckBox = 1 << 5,
    xcRadioButton = 1 << 6,
    xcProgress = 1 << 7,
    xcScrollbar = 1 << 8,
    xcEdit = 1 << 9,
    xcButton = 1 << 10,
    xcBitBtn = 1 << 11,
    xcSpeedButton = 1 << 12,
    xcSpin = 1 << 13,
    xcPanel = 1 << 14,
    xcGroupBox = 1 << 15,
    xcStatusBar = 1 << 16,
    xcTab = 1 << 17,
    xcTrackBar = 1 << 18,
    xcSystemMenu = 1 << 19,
  };
  Q_DECLARE_FLAGS(TSkinControls, TSkinControl)
  Q_FLAG(TSkinControls)

  enum TSkinOption {
    xoPreview = 1 << 0,
    xoToolbarBK = 1 << 1,
  };
  Q_DECLARE_FLAGS(TSkinOptions, TSkinOption)
  Q_FLAG(TSkinOptions)

 private:
  Q_PROPERTY(QString SkinFile READ SkinFile WRITE setSkinFile)
  Q_PROPERTY(TSkinFormType SkinFormtype READ SkinFormtype WRITE setSkinFormtype)
  Q_PROPERTY(TSkinControls SkinControls READ SkinControls WRITE setSkinControls)
  Q_PROPERTY(TSkinOptions Options READ Options WRITE setOptions)
  Q_PROPERTY(int DisableTag READ DisableTag WRITE setDisableTag)
  Q_PROPERTY(bool MenuUpdate READ MenuUpdate WRITE setMenuUpdate)
  Q_PROPERTY(bool MenuMerge READ MenuMerge WRITE setMenuMerge)
  Q_PROPERTY(bool Active READ Active WRITE setActive)

 public:
  // The name of the dynamic property that holds a control's tag.
  static constexpr char TagProperty[] = "Tag";
  // The name of the dynamic property by which the skin's rules pick the controls they draw.
  static constexpr char KindProperty[] = "skin";

  // The skin belongs to the window it is created in; it is never shown itself.
  explicit TSkinData(QWidget* form);

  QString SkinFile() const { return skinFile_; }
  void setSkinFile(const QString& file);
  TSkinFormType SkinFormtype() const { return formType_; }
  void setSkinFormtype(TSkinFormType type) { formType_ = type; }
  TSkinControls SkinControls() const { return controls_; }
  void setSkinControls(TSkinControls controls);
  TSkinOptions Options() const { return options_; }
  void setOptions(TSkinOptions options) { options_ = options; }
  int DisableTag() const { return disableTag_; }
  void setDisableTag(int tag);
  bool MenuUpdate() const { return menuUpdate_; }
  void setMenuUpdate(bool on) { menuUpdate_ = on; }
  bool MenuMerge() const { return menuMerge_; }
  void setMenuMerge(bool on) { menuMerge_ = on; }
  bool Active() const { return active_; }
  void setActive(bool on);

  // The rules read from SkinFile; empty when it cannot be read.
  QString StyleSheet() const { return styleSheet_; }

  // The skin kind the control is drawn as ("form", "edit", "button", "panel", "scrollbar"),
  // or "" for a control the skin leaves plain.
  QString KindOf(const QWidget* control) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* Form() const { return parentWidget(); }
  bool Disabled(const QWidget* control) const;
  void Watch(QWidget* control);
  void Mark(QWidget* control);
  void Apply();

  QString skinFile_;
  QString styleSheet_;
  TSkinFormType formType_ = sfMainform;
  TSkinControls controls_;
  TSkinOptions options_;
  int disableTag_ = 99;
  bool menuUpdate_ = true;
  bool menuMerge_ = false;
  bool active_ = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TSkinData::TSkinControls)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSkinData::TSkinOptions)
