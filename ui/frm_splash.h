// The splash window: the program's name on screen for three seconds while
// the engine starts.
#ifndef ONDRI_UI_FRM_SPLASH_H_
#define ONDRI_UI_FRM_SPLASH_H_

#include "ui/skin_window.h"

class QTimer;

namespace ondri {

class frmSplash : public SkinWindow {
  Q_OBJECT

 public:
  frmSplash();

 signals:
  // Three seconds after the window was first painted on screen; it has
  // hidden itself.
  void TimeUp();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // How long after show() the three seconds start if the window has not
  // been painted on screen by then.
  static constexpr int kLongestUnseenMs = 5000;

  void StartTime();

  QTimer* tmrMain_;
  bool started_ = false;
};

}  // namespace ondri

#endif  // ONDRI_UI_FRM_SPLASH_H_
