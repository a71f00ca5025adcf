// The chat window: sends sentences, types replies and idle starters out,
// and ends the run when it closes.
//
// Busy guards every action: while a reply, a starter, the opening line or
// the About box is under way, a click on OK and an idle tick do nothing.
// Enter meanwhile shows the text being typed whole and sends the sentence.
// Typing runs on the event loop, so each action finishes in the typist's
// callback.
#ifndef ONDRI_UI_FRM_MAIN_H_
#define ONDRI_UI_FRM_MAIN_H_

#include <QPixmap>
#include <QSet>
#include <QString>
#include <memory>
#include <string>
#include <string_view>

#include "ui/enter_key.h"
#include "ui/skin_window.h"

class QLineEdit;
class QMenu;
class QPlainTextEdit;

namespace ondri {

class Beeper;
class ChatSession;
class HotArea;
class ProblemNote;
class QtIdleTimer;
class RandomSource;
class Typist;
class frmAbout;
class frmHistory;

class frmMain : public SkinWindow {
  Q_OBJECT

 public:
  // `tmrStart` is the session's idle timer; `random` the session's random
  // source, which also paces the typing.
  frmMain(ChatSession& session, QtIdleTimer& tmrStart, RandomSource& random,
          Beeper& beeper, frmAbout& about, frmHistory& history);
  ~frmMain() override;

  // Opens the conversation: logs the login and types the opening line.
  void FormStart();

  bool busy() const { return action_running_ || about_shown_ || unloading_; }
  Typist& typist() { return *typist_; }
  QtIdleTimer& tmrStart() { return tmrStart_; }

  void ReloadPictures() override;

 signals:
  // The window closed and the engine has shut down: the program ends.
  void Unloaded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void cmdOK_Click();
  void txtIn_KeyUp(int key);
  void txtIn_Change();
  void tmrStart_Timer();
  void cmdMinimize_Click();
  void mnuAbout_Click();
  void mnuHistory_Click();
  // Ends the typing of a reply, starter or opening line at once, the rest
  // of it shown, as if it had run out.
  void Hurry();
  void Form_Resize();

  // Whether a send is taken now: cmdOK on or off, and the picture that
  // shows it (the busy one greys the OK glyph and the input's frame).
  void ShowTakingInput(bool taking);
  // Tells assistive tools the whole text in txtOut, now that it is typed.
  void AnnounceOutput();
  // The placeholder of a send or an idle tick, with cmdOK off.
  void ShowThinking();
  // Ends an action after its typing: cmdOK on, the session's end of output,
  // Busy off.
  void EndAction();
  // Lets pending events run; false when the window closed meanwhile.
  bool Yield();
  // Types the text into txtOut, then runs `then`.
  void TypeOut(const std::string& text, void (frmMain::*then)());
  void EndOpening();
  // Sends the sentence whose Enter came before the typing began.
  void SendWaiting();
  void EndSend();
  // Tells the user, without holding up the conversation, what cannot be
  // written and why.
  // `name` tells one kind of problem from another: each is said once.
  void ShowProblem(const QString& name, const QString& what,
                   std::string_view why);

  ChatSession& session_;
  QtIdleTimer& tmrStart_;
  RandomSource& random_;
  Beeper& beeper_;
  frmAbout& about_;
  frmHistory& history_;

  HotArea* Title_;
  HotArea* cmdIcon_;
  HotArea* cmdMinimize_;
  HotArea* cmdExit_;
  HotArea* cmdOK_;
  QLineEdit* txtIn_;
  QPlainTextEdit* txtOut_;
  QMenu* mnu_;
  Typist* typist_;
  // Made at the first problem; a window of its own.
  std::unique_ptr<ProblemNote> problem_note_;
  QSet<QString> problems_told_;
  QPixmap normal_picture_;
  QPixmap busy_picture_;

  bool action_running_ = false;
  bool about_shown_ = false;
  bool beep_on_send_ = false;
  bool unloading_ = false;
  // Enter was pressed while a reply was being made, before its typing.
  bool send_waiting_ = false;
  // The last selection was made in txtOut: Ctrl+C copies from there.
  bool copy_from_reply_ = false;
  EnterKey enter_;
};

}  // namespace ondri

#endif  // ONDRI_UI_FRM_MAIN_H_
