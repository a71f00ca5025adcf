#include "ui/frm_main.h"

#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

#include "engine/chat_session.h"
#include "ui/beeper.h"
#include "ui/frm_about.h"
#include "ui/frm_history.h"
#include "ui/hot_area.h"
#include "ui/problem_note.h"
#include "ui/qt_idle_timer.h"
#include "ui/skin.h"
#include "ui/typist.h"

namespace ondri {

namespace {

const QString kLoading = QStringLiteral("<LOADING>");
const QString kThinking = QStringLiteral("<THINKING>");
const QString kUnloading = QStringLiteral("<UNLOADING>");

}  // namespace

frmMain::frmMain(ChatSession& session, QtIdleTimer& tmrStart,
                 RandomSource& random, Beeper& beeper, frmAbout& about,
                 frmHistory& history)
    : SkinWindow(QStringLiteral("frmMain"), QStringLiteral("Ondri"),
                 QStringLiteral(":/skin/chat.png"),
                 Twips(0, 0, 3405, 2265).size(), Qt::Window),
      session_(session),
      tmrStart_(tmrStart),
      random_(random),
      beeper_(beeper),
      about_(about),
      history_(history),
      normal_picture_(SkinPicture(QStringLiteral(":/skin/chat.png"))),
      busy_picture_(SkinPicture(QStringLiteral(":/skin/chat_busy.png"))) {
  // Later children lie on top: the title strip goes first so the icon and
  // the glyphs over it take their clicks.
  Title_ = new HotArea(QStringLiteral("Title"), Twips(15, 15, 3390, 255), this);
  cmdIcon_ =
      new HotArea(QStringLiteral("cmdIcon"), Twips(60, 45, 195, 195), this);
  cmdMinimize_ = new HotArea(QStringLiteral("cmdMinimize"),
                             Twips(3000, 45, 195, 195), this);
  cmdExit_ =
      new HotArea(QStringLiteral("cmdExit"), Twips(3180, 45, 195, 195), this);

  txtIn_ =
      AddLineBox(*this, QStringLiteral("txtIn"), Twips(135, 330, 2775, 195));

  cmdOK_ =
      new HotArea(QStringLiteral("cmdOK"), Twips(3045, 330, 225, 165), this);

  txtOut_ = AddReadOnlyBox(*this, QStringLiteral("txtOut"),
                           Twips(135, 645, 3135, 1485));
  // Not by a click (the sentence keeps the focus), but by Tab or F6, so a
  // screen reader can read the reply again.
  txtOut_->setFocusPolicy(Qt::TabFocus);

  const AboutExitMenu menu = AddAboutExitMenu(*this);
  mnu_ = menu.menu;
  QAction* mnuAbout = menu.about;
  QAction* mnuExit = menu.exit;
  // "&History" between About and Size; the window carries its shortcut, as
  // it does Exit's.
  auto* mnuHistory = new QAction(QStringLiteral("&History"), mnu_);
  mnuHistory->setObjectName(QStringLiteral("mnuHistory"));
  mnuHistory->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  mnu_->insertAction(menu.size, mnuHistory);
  addAction(mnuHistory);

  typist_ = new Typist(*txtOut_, random_, this);

  // Esc, or a click on the reply box, shows the rest of what is being typed
  // at once.
  auto* hurry = new QAction(QStringLiteral("Show the whole reply"), this);
  hurry->setObjectName(QStringLiteral("actHurry"));
  hurry->setShortcut(QKeySequence(Qt::Key_Escape));
  addAction(hurry);
  connect(hurry, &QAction::triggered, this, &frmMain::Hurry);
  // F6 moves between the sentence and the reply.
  auto* switch_box = new QAction(QStringLiteral("Move to the reply"), this);
  switch_box->setObjectName(QStringLiteral("actSwitchBox"));
  switch_box->setShortcut(QKeySequence(Qt::Key_F6));
  addAction(switch_box);
  connect(switch_box, &QAction::triggered, this, [this] {
    if (txtIn_->hasFocus()) {
      txtOut_->setFocus(Qt::ShortcutFocusReason);
    } else {
      txtIn_->setFocus(Qt::ShortcutFocusReason);
    }
  });
  txtOut_->viewport()->installEventFilter(this);
  // Ctrl+C copies from whichever box had text selected last; the focus
  // stays in txtIn, so txtIn passes the key on when it is txtOut's turn.
  connect(txtOut_, &QPlainTextEdit::selectionChanged, this,
          [this] { copy_from_reply_ = txtOut_->textCursor().hasSelection(); });
  connect(txtIn_, &QLineEdit::selectionChanged, this, [this] {
    if (txtIn_->hasSelectedText()) copy_from_reply_ = false;
  });

  SetUpTitle(*Title_);
  SetUpIconMenu(*cmdIcon_, *mnu_);
  SetUpExit(*cmdExit_);
  cmdMinimize_->setAccessibleName(QStringLiteral("Minimise"));
  cmdOK_->setAccessibleName(QStringLiteral("Send"));
  txtIn_->setAccessibleName(QStringLiteral("Your sentence"));
  txtOut_->setAccessibleName(QStringLiteral("Ondri's reply"));
  connect(cmdOK_, &HotArea::Clicked, this, &frmMain::cmdOK_Click);
  connect(cmdMinimize_, &HotArea::Clicked, this, &frmMain::cmdMinimize_Click);
  connect(cmdExit_, &HotArea::Clicked, this, &QWidget::close);
  connect(mnuExit, &QAction::triggered, this, &QWidget::close);
  connect(mnuAbout, &QAction::triggered, this, &frmMain::mnuAbout_Click);
  connect(mnuHistory, &QAction::triggered, this, &frmMain::mnuHistory_Click);
  connect(txtIn_, &QLineEdit::textChanged, this, &frmMain::txtIn_Change);
  txtIn_->installEventFilter(this);
  connect(&tmrStart_, &QTimer::timeout, this, &frmMain::tmrStart_Timer);
  connect(&about_, &frmAbout::Closed, this, [this] { about_shown_ = false; });
  session_.set_on_memory_problem([this](std::string_view why) {
    ShowProblem(QStringLiteral("msgMemory"),
                QStringLiteral("Ondri cannot save what it remembers. It goes "
                               "on and tries again at every change."),
                why);
  });
  // A paste longer than a reply reads reaches the session, which cuts it
  // and says so (Qt would cut it silently at 32767 characters).
  txtIn_->setMaxLength(static_cast<int>(kMaxInputBytes) + 1);
  session_.set_on_input_cut([this] {
    ShowProblem(QStringLiteral("msgInputCut"),
                QStringLiteral("Your sentence is longer than 64 KiB: Ondri "
                               "reads only its first 64 KiB."),
                {});
  });
  session_.set_on_log_problem([this](std::string_view why) {
    ShowProblem(QStringLiteral("msgLog"),
                QStringLiteral("Ondri cannot write the conversation log. It "
                               "goes on without it."),
                why);
  });

  CenterOnScreen();
}

frmMain::~frmMain() = default;

void frmMain::FormStart() {
  // The opening line is typed under Busy like every other text, so a send
  // or an idle tick cannot mix its output into it.
  action_running_ = true;
  ShowTakingInput(false);
  txtOut_->setPlainText(kLoading);
  if (!Yield()) return;
  beep_on_send_ = true;
  const std::string opening = session_.Open();
  txtOut_->clear();
  if (!Yield()) return;
  TypeOut(opening, &frmMain::EndOpening);
}

void frmMain::EndOpening() {
  ShowTakingInput(true);
  AnnounceOutput();
  action_running_ = false;
  SendWaiting();
}

void frmMain::cmdOK_Click() {
  if (busy()) return;
  action_running_ = true;
  if (beep_on_send_) beeper_.Beep();
  // The sentence as it is now: what is typed over it during the yields is
  // the next one.
  const std::string sentence = txtIn_->text().toStdString();
  // The sentence stays, selected, so the next keystroke replaces it.
  txtIn_->setSelection(0, static_cast<int>(txtIn_->text().size()));
  txtIn_->setFocus();
  ShowThinking();
  session_.BeginSend();
  if (!Yield()) return;

  const std::string reply = session_.Reply(sentence);
  txtOut_->clear();
  if (!Yield()) return;
  TypeOut(reply, &frmMain::EndSend);
}

void frmMain::EndSend() {
  EndAction();
  beep_on_send_ = true;
}

void frmMain::txtIn_KeyUp(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    beep_on_send_ = false;
    if (action_running_ && !about_shown_ && !unloading_) {
      // Enter is never lost: what is being typed is shown whole at once and
      // the sentence goes next; before the typing starts, it waits for it.
      if (typist_->typing()) {
        Hurry();
        beep_on_send_ = false;  // the ended send set it again
      } else {
        send_waiting_ = true;
        return;
      }
    }
    cmdOK_Click();
  }
  beep_on_send_ = true;
}

void frmMain::SendWaiting() {
  if (!send_waiting_) return;
  send_waiting_ = false;
  // After the action has ended, as if Enter came now: no beep.
  QTimer::singleShot(0, this, [this] {
    beep_on_send_ = false;
    cmdOK_Click();
    beep_on_send_ = true;
  });
}

void frmMain::txtIn_Change() {
  if (unloading_) return;
  session_.InputChanged(txtIn_->text().toStdString());
}

void frmMain::tmrStart_Timer() {
  if (busy()) return;
  action_running_ = true;
  ShowThinking();
  session_.BeginIdle();
  if (!Yield()) return;
  beeper_.Beep();

  const std::string starter = session_.Starter();
  txtOut_->clear();
  if (!Yield()) return;
  TypeOut(starter, &frmMain::EndAction);
}

void frmMain::ReloadPictures() {
  normal_picture_ = SkinPicture(QStringLiteral(":/skin/chat.png"));
  busy_picture_ = SkinPicture(QStringLiteral(":/skin/chat_busy.png"));
  ShowTakingInput(cmdOK_->isEnabled());
}

void frmMain::ShowTakingInput(bool taking) {
  cmdOK_->setEnabled(taking);
  // A missing busy picture leaves the usual one.
  set_picture(taking || busy_picture_.isNull() ? normal_picture_
                                               : busy_picture_);
}

void frmMain::AnnounceOutput() {
  // Typed out one character at a time, the text reaches assistive tools in
  // pieces; once it is whole it is told again in one go, for a reader in
  // the reply box.
  const QString whole_text = txtOut_->toPlainText();
  QAccessibleTextUpdateEvent whole(txtOut_, 0, QString(), whole_text);
  QAccessible::updateAccessibility(&whole);
  // A screen reader speaks what changes in the focused control only, and
  // the user is mostly in txtIn: its description becomes the reply, which
  // the reader speaks when it changes (and with the box's name when the
  // box gets the focus). Cleared first, so a reply said twice is told
  // twice.
  txtIn_->setAccessibleDescription(QString());
  txtIn_->setAccessibleDescription(whole_text);
}

void frmMain::ShowThinking() {
  txtOut_->setPlainText(kThinking);
  ShowTakingInput(false);
}

void frmMain::EndAction() {
  ShowTakingInput(true);
  AnnounceOutput();
  session_.EndOutput();
  action_running_ = false;
  SendWaiting();
}

void frmMain::ShowProblem(const QString& name, const QString& what,
                          std::string_view why) {
  // Said once, beside the chat window and in the history, never over the
  // input and never taking the focus: the conversation goes on.
  if (problems_told_.contains(name)) return;
  problems_told_.insert(name);
  // The library's reasons begin in lower case; here they are a sentence.
  QString reason =
      QString::fromUtf8(why.data(), static_cast<qsizetype>(why.size()));
  if (!reason.isEmpty()) reason[0] = reason[0].toUpper();
  const QString told =
      reason.isEmpty() ? what : what + QLatin1Char(' ') + reason;
  if (!problem_note_) problem_note_ = std::make_unique<ProblemNote>(*this);
  problem_note_->Add(told);
  history_.AddNote(told);
}

void frmMain::cmdMinimize_Click() {
  showMinimized();
  session_.Minimised();
}

void frmMain::mnuAbout_Click() {
  // Busy until the box closes; a reply being typed meanwhile keeps its own
  // hold, so closing the box cannot release it early.
  about_shown_ = true;
  about_.ShowModal(*this);
}

void frmMain::mnuHistory_Click() {
  // Not under Busy: the history only shows what was said, and the chat goes
  // on beside it.
  history_.ShowBeside(*this);
}

void frmMain::Hurry() {
  // The typing's own end follows at once, as after its last character.
  typist_->Finish();
}

void frmMain::Form_Resize() {
  if (unloading_) return;
  session_.Restored();
}

bool frmMain::Yield() {
  QCoreApplication::processEvents();
  return !unloading_;
}

void frmMain::TypeOut(const std::string& text, void (frmMain::*then)()) {
  typist_->Type(QString::fromStdString(text),
                [this, then] { (this->*then)(); });
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtIn_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) &&
      copy_from_reply_ && txtOut_->textCursor().hasSelection()) {
    txtOut_->copy();
    return true;
  }
  if (watched == txtIn_) {
    const bool enter_released = enter_.Released(*event);
    if (event->type() == QEvent::KeyRelease) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool enter =
          key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
      if (!key->isAutoRepeat() && (!enter || enter_released)) {
        txtIn_KeyUp(key->key());
      }
    }
  }
  if (watched == txtOut_->viewport() &&
      event->type() == QEvent::MouseButtonPress) {
    Hurry();
  }
  return SkinWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event) {
  event->accept();
  if (unloading_) return;
  unloading_ = true;
  typist_->Stop();
  about_.Close();
  history_.Close();
  if (problem_note_) problem_note_->hide();
  txtOut_->setPlainText(kUnloading);
  QCoreApplication::processEvents();
  // What could not be saved stays unsaved; the program ends all the same.
  static_cast<void>(session_.Close());
  emit Unloaded();
}

void frmMain::showEvent(QShowEvent* event) {
  SkinWindow::showEvent(event);
  Form_Resize();
}

void frmMain::resizeEvent(QResizeEvent* event) {
  SkinWindow::resizeEvent(event);
  Form_Resize();
}

void frmMain::changeEvent(QEvent* event) {
  SkinWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

}  // namespace ondri
