#include "ui/skin_window.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QWindow>

#include "ui/hot_area.h"
#include "ui/screen_scale.h"
#include "ui/skin.h"
#include "ui/skin_region.h"

namespace ondri {

namespace {

// To assistive tools a skinned window is a frame, or a dialog for the
// About box, rather than a plain widget area ("filler").
class SkinWindowAccessible : public QAccessibleWidget {
 public:
  explicit SkinWindowAccessible(QWidget* window)
      : QAccessibleWidget(window, window->windowType() == Qt::Dialog
                                      ? QAccessible::Dialog
                                      : QAccessible::Window) {}
};

QAccessibleInterface* SkinWindowInterface(const QString& class_name,
                                          QObject* object) {
  if (class_name != QLatin1String(SkinWindow::staticMetaObject.className()) ||
      object == nullptr || !object->isWidgetType()) {
    return nullptr;
  }
  return new SkinWindowAccessible(static_cast<QWidget*>(object));
}

}  // namespace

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
      picture_path_(picture),
      picture_(SkinPicture(picture)) {
  static const bool installed = [] {
    QAccessible::installFactory(&SkinWindowInterface);
    return true;
  }();
  static_cast<void>(installed);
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

void SkinWindow::ReloadPictures() { set_picture(SkinPicture(picture_path_)); }

void SkinWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kPanelColour);
  // A picture of another ratio than the screen's is resampled smoothly.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!picture_.isNull()) painter.drawPixmap(0, 0, picture_);
}

void SkinWindow::SetUpTitle(HotArea& title) {
  title.setAccessibleName(QStringLiteral("Title bar"));
  title.setAccessibleDescription(QStringLiteral("Drag to move the window"));
  title.set_accessible_role(QAccessible::TitleBar);
  connect(&title, &HotArea::Pressed, this,
          [this](Qt::MouseButton button, QPoint global) {
            StartDrag(button, global);
          });
  connect(&title, &HotArea::Moved, this, &SkinWindow::DragTo);
  connect(&title, &HotArea::Released, this,
          [this](Qt::MouseButton button, QPoint) {
            if (button == drag_button_) EndDrag();
          });
}

void SkinWindow::SetUpIconMenu(HotArea& icon, QMenu& menu) {
  icon.setAccessibleName(QStringLiteral("Menu"));
  icon.set_accessible_role(QAccessible::ButtonMenu);
  connect(&icon, &HotArea::Released, this,
          [&menu](Qt::MouseButton button, QPoint global) {
            if (button == Qt::LeftButton) menu.popup(global);
          });
  // From the keyboard: F10, Shift+F10 or the menu key open it under the
  // icon, its first entry selected.
  auto* open = new QAction(QStringLiteral("Menu"), this);
  open->setObjectName(QStringLiteral("actMenu"));
  open->setShortcuts({QKeySequence(Qt::Key_F10),
                      QKeySequence(Qt::SHIFT | Qt::Key_F10),
                      QKeySequence(Qt::Key_Menu)});
  addAction(open);
  connect(open, &QAction::triggered, this, [&icon, &menu] {
    menu.popup(icon.mapToGlobal(icon.rect().bottomLeft()));
    if (!menu.actions().isEmpty()) menu.setActiveAction(menu.actions().first());
  });
}

void SkinWindow::SetUpExit(HotArea& exit) {
  exit.setCursor(SkinPointer());
  exit.setAccessibleName(QStringLiteral("Close"));
}

void SkinWindow::StartDrag(Qt::MouseButton button, QPoint global_position) {
  // A press always starts afresh from where the pointer is now.
  dragging_ = true;
  drag_button_ = button;
  drag_start_global_ = global_position;
  drag_start_window_ = pos();
  setCursor(Qt::SizeAllCursor);
}

void SkinWindow::DragTo(Qt::MouseButtons buttons, QPoint global_position) {
  if (!dragging_) return;
  if (!(buttons & drag_button_)) {
    // Its release went elsewhere.
    EndDrag();
    return;
  }
  // The window follows the pointer here, for every button, rather than in
  // the window manager's move loop: that loop is always a left-button move
  // that waits for a left release, and one started by a tap (a press and
  // release with no movement) would begin after the release and keep the
  // window on the pointer with no button held.
  move(drag_start_window_ + (global_position - drag_start_global_));
}

void SkinWindow::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  drag_button_ = Qt::NoButton;
  setCursor(SkinPointer());
}

void ShapeWindows(std::initializer_list<SkinWindow*> windows, int skin_top) {
  for (SkinWindow* window : windows) {
    if (window != nullptr) window->ApplySkinRegion(skin_top);
  }
}

}  // namespace ondri

namespace ondri {

void RescaleWindows(double scale) {
  ApplyScale(scale);
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<SkinWindow*>(widget);
    if (window == nullptr) continue;
    window->ReloadPictures();
    if (window->windowHandle() == nullptr) continue;
    // A native window keeps the size it was made with: make it anew.
    const bool shown = window->isVisible();
    window->hide();
    window->windowHandle()->destroy();
    window->CenterOnScreen();
    if (shown) window->show();
  }
}

}  // namespace ondri
