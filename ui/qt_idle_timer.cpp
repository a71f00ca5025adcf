#include "ui/qt_idle_timer.h"

namespace ondri {

QtIdleTimer::QtIdleTimer(QObject* parent) : QTimer(parent) {
  setObjectName(QStringLiteral("tmrStart"));
  setSingleShot(false);
  // A full countdown means the full interval, not one rounded by 5%.
  setTimerType(Qt::PreciseTimer);
  // Off until the conversation starts; the engine draws the real interval.
  setInterval(10000);
}

void QtIdleTimer::SwitchOn() {
  if (!isActive()) start();
}

void QtIdleTimer::SwitchOff() { stop(); }

void QtIdleTimer::SetInterval(int milliseconds) { setInterval(milliseconds); }

}  // namespace ondri
