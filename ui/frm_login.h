// The login window: asks for the user's name, stores it and hands over to
// the chat window. Leaving from here ends the program without shutting the
// engine down.
#ifndef ONDRI_UI_FRM_LOGIN_H_
#define ONDRI_UI_FRM_LOGIN_H_

#include "ui/enter_key.h"
#include "ui/skin_window.h"

class QLineEdit;
class QMenu;

namespace ondri {

class ChatSession;
class HotArea;
class frmAbout;
class frmMain;

class frmLogin : public SkinWindow {
  Q_OBJECT

 public:
  frmLogin(ChatSession& session, frmMain& main, frmAbout& about);

  // Computed from this window's outer height when it is created; every
  // window is clipped with it.
  int skin_top() const { return skin_top_; }

 signals:
  // The user left from the login: the program ends at once.
  void ExitRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void cmdOK_Click();
  void cmdExit_Click();
  void mnuAbout_Click();

  ChatSession& session_;
  frmMain& main_;
  frmAbout& about_;
  int skin_top_ = 0;
  bool handed_over_ = false;
  bool name_offered_ = false;

  HotArea* Title_;
  HotArea* cmdIcon_;
  HotArea* cmdExit_;
  HotArea* cmdOK_;
  QLineEdit* txtIn_;
  QMenu* mnu_;
  EnterKey enter_;
};

}  // namespace ondri

#endif  // ONDRI_UI_FRM_LOGIN_H_
