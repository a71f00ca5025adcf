#include "ui/frm_splash.h"

#include <QCloseEvent>
#include <QTimer>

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
  connect(tmrMain_, &QTimer::timeout, this, [this] {
    hide();
    emit TimeUp();
  });
  CenterOnScreen();
}

void frmSplash::showEvent(QShowEvent* event) {
  SkinWindow::showEvent(event);
  // Counted from the first show, so the splash is never seen for less.
  if (!event->spontaneous() && !tmrMain_->isActive()) tmrMain_->start();
}

void frmSplash::closeEvent(QCloseEvent* event) {
  // No way to close it: it goes when its time is up.
  event->ignore();
}

}  // namespace ondri
