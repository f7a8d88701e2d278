/*
 * A label that shows a picture, optionally fixes its height to the picture's, and emits Click when
 * a left press and its release both happen on the control.
 */
#include "Image.h"

#include <QMouseEvent>

TImage::TImage(QWidget* parent) : QLabel(parent) {}

void TImage::setAutoSize(bool on) {
  autoSize_ = on;
  FitToPicture();
}

void TImage::setPicture(const QPixmap& picture) {
  setPixmap(picture);
  FitToPicture();
}

void TImage::FitToPicture() {
  if (autoSize_ && !pixmap().isNull()) setFixedHeight(pixmap().height());
}

void TImage::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
  QLabel::mousePressEvent(event);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the control, or without a left press here before it, emits nothing; every
  // left release clears pressed_.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  if (event->button() == Qt::LeftButton) pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  if (click) emit Click();
}
