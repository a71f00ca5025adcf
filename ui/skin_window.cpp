#include "ui/skin_window.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QWindow>

#include "ui/hot_area.h"
#include "ui/skin.h"
#include "ui/skin_region.h"

namespace ondri {

QSize VirtualOuterSize(QSize client) {
  return client + QSize(kFrameLeft + kFrameRight, kFrameTop + kFrameBottom);
}

QRegion SkinMask(QSize client, int skin_top) {
  const QSize outer = VirtualOuterSize(client);
  QPolygon polygon;
  for (const SkinPoint& point :
       SkinPolygon(outer.width() * kTwipsPerPixel,
                   outer.height() * kTwipsPerPixel, skin_top)) {
    polygon << QPoint(point.x - kFrameLeft, point.y - kFrameTop);
  }
  return QRegion(polygon, Qt::OddEvenFill)
      .intersected(QRect(QPoint(0, 0), client));
}

SkinWindow::SkinWindow(const QString& name, const QString& caption,
                       const QString& picture, QSize client,
                       Qt::WindowFlags flags)
    : QWidget(nullptr, flags | Qt::FramelessWindowHint),
      picture_(SkinPicture(picture)) {
  setObjectName(name);
  setWindowTitle(caption);
  setFixedSize(client);
  setCursor(SkinPointer());
  setWindowIcon(SkinIcon());
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SkinWindow::ApplySkinRegion(int skin_top) {
  setMask(SkinMask(size(), skin_top));
}

void SkinWindow::CenterOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  move(area.center() - QPoint(width() / 2, height() / 2));
}

void SkinWindow::CenterOn(const QWidget& owner) {
  const QRect frame = owner.frameGeometry();
  move(frame.center() - QPoint(width() / 2, height() / 2));
}

void SkinWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kPanelColour);
  if (!picture_.isNull()) painter.drawPixmap(0, 0, picture_);
}

void SkinWindow::SetUpTitle(HotArea& title) {
  connect(&title, &HotArea::Pressed, this,
          [this](Qt::MouseButton, QPoint global) { StartDrag(global); });
  connect(&title, &HotArea::Moved, this,
          [this](Qt::MouseButtons buttons, QPoint global) {
            if (buttons == Qt::NoButton) {
              EndDrag();
            } else {
              DragTo(global);
            }
          });
  connect(&title, &HotArea::Released, this,
          [this](Qt::MouseButton, QPoint) { EndDrag(); });
}

void SkinWindow::SetUpIconMenu(HotArea& icon, QMenu& menu) {
  connect(&icon, &HotArea::Released, this,
          [&menu](Qt::MouseButton button, QPoint global) {
            if (button == Qt::LeftButton) menu.popup(global);
          });
}

void SkinWindow::SetUpExit(HotArea& exit) { exit.setCursor(SkinPointer()); }

void SkinWindow::StartDrag(QPoint global_position) {
  dragging_ = true;
  setCursor(Qt::SizeAllCursor);
  // The window manager's own move loop when there is one; otherwise follow
  // the pointer until the button comes up.
  QWindow* handle = windowHandle();
  manual_drag_ = handle == nullptr || !handle->startSystemMove();
  if (!manual_drag_) {
    // The system loop takes the pointer; the title gets no release.
    EndDrag();
    return;
  }
  drag_start_global_ = global_position;
  drag_start_window_ = pos();
}

void SkinWindow::DragTo(QPoint global_position) {
  if (!dragging_ || !manual_drag_) return;
  move(drag_start_window_ + (global_position - drag_start_global_));
}

void SkinWindow::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  manual_drag_ = false;
  setCursor(SkinPointer());
}

void ShapeWindows(std::initializer_list<SkinWindow*> windows, int skin_top) {
  for (SkinWindow* window : windows) {
    if (window != nullptr) window->ApplySkinRegion(skin_top);
  }
}

}  // namespace ondri
