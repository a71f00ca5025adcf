// The idle timer tmrStart on Qt's event loop. It repeats: a tick that the
// chat window ignores leaves it running, so it fires again after its
// interval.
#ifndef ONDRI_UI_QT_IDLE_TIMER_H_
#define ONDRI_UI_QT_IDLE_TIMER_H_

#include <QTimer>

#include "engine/platform.h"

namespace ondri {

class QtIdleTimer : public QTimer, public IdleTimer {
  Q_OBJECT

 public:
  explicit QtIdleTimer(QObject* parent = nullptr);

  // Starts a fresh countdown when off; leaves a running countdown alone.
  void SwitchOn() override;
  void SwitchOff() override;
  // Takes effect at the next SwitchOn when off; restarts a running timer.
  void SetInterval(int milliseconds) override;
};

}  // namespace ondri

#endif  // ONDRI_UI_QT_IDLE_TIMER_H_
