/*
 * A press sets one flag and a release clears it, so a release without an earlier press reports
 * false.
 */
#include "ui/enter_key.h"

#include <QKeyEvent>

namespace ondri {

bool EnterKey::Released(const QEvent& event) {
  if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) {
    return false;
  }
  const auto& key = static_cast<const QKeyEvent&>(event);
  if (key.isAutoRepeat() ||
      (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)) {
    return false;
  }
  if (event.type() == QEvent::KeyPress) {
    pressed_ = true;
    return false;
  }
  // Read before it is cleared: one press answers for one release.
  const bool pressed_here = pressed_;
  pressed_ = false;
  return pressed_here;
}

}  // namespace ondri
