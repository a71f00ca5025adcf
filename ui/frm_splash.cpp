#include "ui/frm_splash.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWindow>

#include "ui/skin.h"

namespace ondri {

frmSplash::frmSplash()
    : SkinWindow(QStringLiteral("frmSplash"), QStringLiteral("Ondri"),
                 QStringLiteral(":/skin/splash.png"),
                 Twips(0, 0, 4875, 2475).size(), Qt::SplashScreen) {
  tmrMain_ = new QTimer(this);
  tmrMain_->setObjectName(QStringLiteral("tmrMain"));
  tmrMain_->setSingleShot(true);
  tmrMain_->setInterval(3000);
  // A coarse timer may fire early by up to a twentieth of its interval.
  tmrMain_->setTimerType(Qt::PreciseTimer);
  connect(tmrMain_, &QTimer::timeout, this, [this] {
    hide();
    emit TimeUp();
  });
  CenterOnScreen();
}

void frmSplash::showEvent(QShowEvent* event) {
  SkinWindow::showEvent(event);
  // A window that is never painted (covered, or on a display that shows
  // nothing) must not hold the program up for good.
  if (!event->spontaneous()) {
    QTimer::singleShot(kLongestUnseenMs, this, &frmSplash::StartTime);
  }
}

void frmSplash::paintEvent(QPaintEvent* event) {
  SkinWindow::paintEvent(event);
  // Counted from the first paint on screen, not from show(): the window
  // manager may take a while to map the window, and that time is not seen.
  if (windowHandle() != nullptr && windowHandle()->isExposed()) StartTime();
}

void frmSplash::StartTime() {
  if (started_) return;
  started_ = true;
  tmrMain_->start();
}

void frmSplash::closeEvent(QCloseEvent* event) {
  // No way to close it: it goes when its time is up.
  event->ignore();
}

}  // namespace ondri
