// The whole program: the engine, its chat session and its idle timer, and the
// four windows in the order the run goes through them (splash, login, chat),
// plus the About box and the history. Lives as long as the application.
#ifndef ONDRI_UI_PROGRAM_H_
#define ONDRI_UI_PROGRAM_H_

#include <QObject>
#include <QPointer>

#include "engine/chat_session.h"
#include "engine/engine.h"
#include "ui/frm_about.h"
#include "ui/frm_history.h"
#include "ui/frm_login.h"
#include "ui/frm_main.h"
#include "ui/frm_splash.h"
#include "ui/qt_idle_timer.h"

namespace ondri {

class Beeper;

class Program : public QObject {
  Q_OBJECT

 public:
  struct Parts {
    Clock& clock;
    RandomSource& random;
    Beeper& beeper;
  };

  Program(DataFolder folder, Parts parts);

  // Starts the engine, clips every window and shows the splash; the login
  // follows when the splash's time is up.
  void Start();

  ChatSession& session() { return session_; }
  frmSplash* splash() { return splash_; }
  frmLogin& login() { return login_; }
  frmMain& main_window() { return main_; }
  frmAbout& about() { return about_; }
  frmHistory& history() { return history_; }

 signals:
  // The run is over (left from the login, or the chat window closed).
  void Finished();

 private:
  // Ctrl+Q and Ctrl+H on a window that has no menu of its own for them.
  void AddProgramKeys(QWidget& window);

  QtIdleTimer tmrStart_;
  ChatSession session_;
  frmAbout about_;
  frmHistory history_;
  frmMain main_;
  frmLogin login_;
  QPointer<frmSplash> splash_;
};

}  // namespace ondri

#endif  // ONDRI_UI_PROGRAM_H_
