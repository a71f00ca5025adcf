#include "ui/hot_area.h"

#include <QMouseEvent>

namespace ondri {

HotArea::HotArea(const QString& name, const QRect& rect, QWidget* parent)
    : QLabel(parent) {
  setObjectName(name);
  setGeometry(rect);
  setAutoFillBackground(false);
  setAttribute(Qt::WA_TranslucentBackground);
}

void HotArea::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton) left_down_ = true;
  emit Pressed(event->button(), event->globalPosition().toPoint());
}

void HotArea::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  const bool click = event->button() == Qt::LeftButton && left_down_ &&
                     rect().contains(event->position().toPoint());
  if (event->button() == Qt::LeftButton) left_down_ = false;
  emit Released(event->button(), event->globalPosition().toPoint());
  if (click) emit Clicked();
}

void HotArea::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  emit Moved(event->buttons(), event->globalPosition().toPoint());
}

}  // namespace ondri
