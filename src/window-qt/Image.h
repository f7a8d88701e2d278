// The banner control: a picture that can be clicked.
#pragma once

#include <QLabel>
#include <QPixmap>

class QMouseEvent;

class TImage : public QLabel {
  Q_OBJECT
  // With AutoSize the control takes the picture's height; its width follows its alignment.
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
  Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)

 public:
  explicit TImage(QWidget* parent = nullptr);

  bool AutoSize() const { return autoSize_; }
  void setAutoSize(bool on);
  QPixmap Picture() const { return pixmap(); }
  void setPicture(const QPixmap& picture);

 signals:
  // A left button pressed and released over the picture.
  void Click();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void FitToPicture();

  bool autoSize_ = false;
  bool pressed_ = false;
};
