/*
 * Turns mouse events over a transparent label into signals with global positions, and offers the
 * same click to assistive tools through an accessibility interface. The first area built registers
 * the factory that makes those interfaces. A mouse click and Press both send Released before
 * Clicked, so listeners meet one order.
 */
#include "ui/hot_area.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

namespace ondri {

namespace {

class HotAreaAccessible : public QAccessibleWidget {
 public:
  explicit HotAreaAccessible(HotArea* area)
      : QAccessibleWidget(area, area->accessible_role()) {}

  // Asked each time: the interface may exist before the role is set.
  QAccessible::Role role() const override { return area()->accessible_role(); }

  QStringList actionNames() const override {
    if (!pressable()) return {};
    return {pressAction()};
  }
  void doAction(const QString& name) override {
    // Checked again here, since the area may have been disabled after its action names were read.
    if (name == pressAction() && pressable()) area()->Press();
  }

 private:
  HotArea* area() const { return static_cast<HotArea*>(widget()); }
  bool pressable() const {
    return area()->accessible_role() != QAccessible::TitleBar &&
           area()->isEnabled();
  }
};

QAccessibleInterface* HotAreaInterface(const QString& class_name,
                                       QObject* object) {
  // Null for any other class name lets Qt look further for an interface; the match is what makes
  // the cast below valid.
  if (class_name != QLatin1String(HotArea::staticMetaObject.className()) ||
      object == nullptr) {
    return nullptr;
  }
  return new HotAreaAccessible(static_cast<HotArea*>(object));
}

}  // namespace

HotArea::HotArea(const QString& name, const QRect& rect, QWidget* parent)
    : QLabel(parent) {
  // A local static is initialised once, so further areas do not register the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(&HotAreaInterface);
    return true;
  }();
  static_cast<void>(installed);
  setObjectName(name);
  setGeometry(rect);
  setAutoFillBackground(false);
  setAttribute(Qt::WA_TranslucentBackground);
}

void HotArea::Press() {
  const QPoint centre = mapToGlobal(rect().center());
  emit Released(Qt::LeftButton, centre);
  emit Clicked();
}

void HotArea::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton) left_down_ = true;
  emit Pressed(event->button(), event->globalPosition().toPoint());
}

void HotArea::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // Worked out before left_down_ is cleared. A left press dragged off the area and let go outside
  // gives Released without Clicked.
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
