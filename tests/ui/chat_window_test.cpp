// The chat window driven through its controls: sends, typing, Busy, the idle
// timer's switches, minimising, the About box and the close path.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <cstdlib>

#include "tests/support/engine_peer.h"
#include "tests/ui/ui_test_support.h"
#include "ui/skin.h"
#include "ui/typist.h"

namespace ondri::testing {

namespace {

// Sends real mouse and key events to a chat window held by a ChatFixture, together with its
// session, engine, idle timer, beeper and data folder. A typical test starts the chat, causes a
// send or an idle tick, waits until the window is idle and then compares the reply box, the log
// lines, the beeps and the timer. Tests of a moment in the middle either slow the typist down and
// wait for typing(), or use a YieldProbe to copy the state during the thinking phase. Engine and
// session state is set directly where talking the chat into it would be a detour.
const QString kClick = QStringLiteral("click");
const QString kEnter = QStringLiteral("enter");

// A value other than kClick means Enter, so a misspelt row would silently test the keyboard way.
void Send(ChatFixture& f, const QString& how) {
  if (how == kClick) {
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
  } else {
    QTest::keyClick(f.txtIn, Qt::Key_Return);
  }
}

// Null when the window has no action of that name; callers use the result at once, so the name
// must match the action's object name.
QAction* Entry(QWidget& window, const char* name) {
  return window.findChild<QAction*>(QString::fromLatin1(name));
}

// Brought to the same pixel format as the grabbed window, because QImage counts images of
// different formats as unequal even when they look alike.
QImage Picture(const char* path) {
  return SkinPicture(QString::fromLatin1(path))
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The areas where the busy look differs: cmdOK, and the two-pixel frame
// around txtIn (its top, bottom, left and right strips).
QList<QRect> BusyAreas(const ChatFixture& f) {
  // QRect's bottom() and right() are the last pixel inside, hence the "- 1" for a two-pixel strip.
  // With txtIn at (10, 20) and 100 by 30, the frame starts at (8, 18) and is 104 by 34; its bottom
  // is 51, so the lower strip covers rows 50 and 51, just below txtIn's last row, 49.
  const QRect frame = f.txtIn->geometry().adjusted(-2, -2, 2, 2);
  return {f.cmdOK->geometry(), QRect(frame.topLeft(), QSize(frame.width(), 2)),
          QRect(frame.left(), frame.bottom() - 1, frame.width(), 2),
          QRect(frame.topLeft(), QSize(2, frame.height())),
          QRect(frame.right() - 1, frame.top(), 2, frame.height())};
}

// Whether the window, as drawn now, shows `picture` in every busy area.
bool Shows(ChatFixture& f, const QImage& picture) {
  const QImage shot =
      f.main->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (const QRect& area : BusyAreas(f)) {
    // The same rectangle cuts the window and the picture, so the skin has to be drawn at the
    // window's origin and unscaled for this to match.
    if (shot.copy(area) != picture.copy(area)) return false;
  }
  return true;
}

}  // namespace

// Each test builds its own fixture, so no conversation, log or timer state passes from one row to
// the next. What the application shares, such as the clipboard, has to be reset by the test that
// reads it.
class ChatWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void sendTypesReplyAndKeepsSentenceSelected_data();
  void sendTypesReplyAndKeepsSentenceSelected();
  void sendShowsThinkingWithSendAreaAndTimerOff();
  void busyIgnoresSendAndIdleTickWhileTyping();
  void enterWhileBusyShowsTheWholeTextAndSends_data();
  void enterWhileBusyShowsTheWholeTextAndSends();
  void pacesAddUpOverReply_data();
  void pacesAddUpOverReply();
  void emptySentenceIsSent();
  void openingLine_data();
  void openingLine();
  void replyFollowUpSwitchesTimer_data();
  void replyFollowUpSwitchesTimer();
  void idleTickTypesStarter_data();
  void idleTickTypesStarter();
  void inputChangeRule_data();
  void inputChangeRule();
  void minimiseAndRestore_data();
  void minimiseAndRestore();
  void busyLookWhileTyping_data();
  void busyLookWhileTyping();
  void hurryShowsTheRestAndEndsAsTyped_data();
  void hurryShowsTheRestAndEndsAsTyped();
  void ctrlCCopiesTheLastSelection_data();
  void ctrlCCopiesTheLastSelection();
  void aboutBoxHoldsBusy();
  void aboutClosedDuringTypingKeepsTypingBusy();
  void enterClosingAboutSendsNothing();
  void closePath_data();
  void closePath();
  void failedSaveIsShownWithoutStoppingTheChat();
  void longPasteIsToldInTheNote();
};

void ChatWindowTest::sendTypesReplyAndKeepsSentenceSelected_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("beeps");
  QTest::newRow("click beeps") << kClick << 1;
  QTest::newRow("enter is silent") << kEnter << 0;
}

void ChatWindowTest::sendTypesReplyAndKeepsSentenceSelected() {
  QFETCH(QString, how);
  QFETCH(int, beeps);
  ChatFixture f;
  QVERIFY(f.Start());
  QTest::keyClicks(f.txtIn, QStringLiteral("hello"));

  Send(f, how);
  QVERIFY(f.WaitIdle());
  QCOMPARE(f.output(), QStringLiteral("Hi there"));
  QCOMPARE(f.beeper.beeps, beeps);
  // The closing bar makes the match exact: a logged "hello there" would not be counted as "hello".
  QCOMPARE(f.LogCount("QUESTION |hello| "), 1);
  // The spelling is the one the log uses, and the text must match it letter for letter.
  QCOMPARE(f.LogCount("ANSWSER |Hi there| "), 1);
  QCOMPARE(f.txtIn->text(), QStringLiteral("hello"));
  // The sent sentence stays and is selected from its first character, so that typing the next one
  // replaces it.
  QCOMPARE(f.txtIn->selectedText(), QStringLiteral("hello"));
  QCOMPARE(f.txtIn->selectionStart(), 0);
  QVERIFY(f.txtIn->hasFocus());
  QVERIFY(f.cmdOK->isEnabled());

  // Whichever way the last send went, a click beeps again.
  QTest::mouseClick(f.cmdOK, Qt::LeftButton);
  QVERIFY(f.WaitIdle());
  // One more than before: 2 in the click row and 1 in the Enter row, so a silent send does not
  // mute later ones.
  QCOMPARE(f.beeper.beeps, beeps + 1);
}

void ChatWindowTest::sendShowsThinkingWithSendAreaAndTimerOff() {
  ChatFixture f;
  QVERIFY(f.Start());
  f.txtIn->setText(QStringLiteral("hello"));
  QString shown;
  // These start at the opposite of what is expected, so a value that the probe did not copy cannot
  // pass.
  bool send_area_enabled = true;
  bool timer_on = true;
  bool busy = false;
  int beeps = -1;
  // The callback only copies the state. The checks come later in the test body, because a failing
  // QVERIFY inside a lambda returns from the lambda alone and the test would run on.
  YieldProbe probe(*f.cmdOK, QEvent::MouseButtonRelease, [&] {
    shown = f.output();
    send_area_enabled = f.cmdOK->isEnabled();
    timer_on = f.timer.isActive();
    busy = f.main->busy();
    beeps = f.beeper.beeps;
  });

  QTest::mouseClick(f.cmdOK, Qt::LeftButton);
  QVERIFY(probe.fired());
  // The placeholder stands in the reply box before the answer is worked out, while Busy is held
  // and the countdown is stopped.
  QCOMPARE(shown, QStringLiteral("<THINKING>"));
  QVERIFY(!send_area_enabled);
  QVERIFY(!timer_on);
  QVERIFY(busy);
  QCOMPARE(beeps, 1);  // the beep comes before the placeholder
  QVERIFY(f.WaitIdle());
  QCOMPARE(f.output(), QStringLiteral("Hi there"));
}

void ChatWindowTest::busyIgnoresSendAndIdleTickWhileTyping() {
  ChatFixture f;
  QVERIFY(f.Start());
  // "Hi there" takes about 1.5 s: time for several ticks, even on a busy
  // machine.
  f.main->typist().set_time_scale(3.0);
  f.txtIn->setText(QStringLiteral("hello"));
  QTest::mouseClick(f.cmdOK, Qt::LeftButton);
  QVERIFY(f.main->typist().typing());

  // A second send during the typing; the single QUESTION line and the single beep below show that
  // it was dropped and not kept for later.
  QTest::mouseClick(f.cmdOK, Qt::LeftButton);
  // Counts the ticks that really came, since without them the test could pass just because the
  // timer never fired.
  QSignalSpy ticks(&f.timer, &QTimer::timeout);
  f.timer.SetInterval(1);
  // Needed because the send switched the timer off.
  f.timer.SwitchOn();
  QTRY_VERIFY(ticks.count() >= 3);
  QVERIFY(f.main->typist().typing());
  // An ignored tick leaves the timer running.
  QVERIFY(f.timer.isActive());
  // Set back to a minute before Busy is released. With a 1 ms interval, the first tick after the
  // typing would start a starter and overwrite the reply checked below.
  f.timer.SetInterval(60000);

  QVERIFY(f.WaitIdle());
  QCOMPARE(f.output(), QStringLiteral("Hi there"));
  QCOMPARE(f.LogCount("QUESTION |"), 1);
  QCOMPARE(f.LogCount("STARTER |"), 1);  // the opening line only
  QCOMPARE(f.beeper.beeps, 1);
}

// Each row is a different moment at which Enter can arrive. The text under way must reach the log
// whole, although it is cut short on the screen by the next reply.
void ChatWindowTest::enterWhileBusyShowsTheWholeTextAndSends_data() {
  QTest::addColumn<QString>("during");  // what is under way at the Enter
  QTest::addColumn<QString>("logged");  // its line in the log, whole
  QTest::newRow("typing a reply")
      << QStringLiteral("reply") << QStringLiteral("ANSWSER |abcdefghij| ");
  QTest::newRow("typing a starter")
      << QStringLiteral("starter")
      << QStringLiteral("STARTER |How was your day?| ");
  QTest::newRow("typing the opening line")
      << QStringLiteral("opening") << QStringLiteral("STARTER |Hello.| ");
  QTest::newRow("thinking")
      << QStringLiteral("thinking") << QStringLiteral("ANSWSER |abcdefghij| ");
}

void ChatWindowTest::enterWhileBusyShowsTheWholeTextAndSends() {
  QFETCH(QString, during);
  QFETCH(QString, logged);
  ChatFixture f;
  // The opening line has to be caught during its typing, so the scale is set first and the window
  // is started by hand.
  if (during == QStringLiteral("opening")) {
    f.main->typist().set_time_scale(1.0);
    f.main->show();
    f.main->FormStart();
  } else {
    QVERIFY(f.Start());
    f.main->typist().set_time_scale(1.0);
    if (during == QStringLiteral("starter")) {
      f.timer.SetInterval(1);
    } else {
      // The answer to "pace" has ten characters, which leaves over half a second at scale 1.0 to
      // type the next sentence.
      f.txtIn->setText(QStringLiteral("pace"));
      if (during == QStringLiteral("thinking")) {
        // Enter comes at the yield after the placeholder, before the reply
        // exists.
        YieldProbe probe(*f.cmdOK, QEvent::MouseButtonRelease, [&f] {
          // Makes sure that the Enter falls into the thinking phase and not into the typing.
          QVERIFY(!f.main->typist().typing());
          f.txtIn->setText(QStringLiteral("hello"));
          QTest::keyClick(f.txtIn, Qt::Key_Return);
        });
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        // The probe lives only in this block, so the test has to know here that it ran.
        QTRY_VERIFY(probe.fired());
      } else {
        QTest::keyClick(f.txtIn, Qt::Key_Return);
      }
    }
  }
  int beeps = f.beeper.beeps;
  if (during != QStringLiteral("thinking")) {
    QTRY_VERIFY(f.main->typist().typing());
    // Read again once typing has begun, because a starter beeps as well and that beep must not be
    // blamed on the Enter.
    beeps = f.beeper.beeps;
    // The user types the next sentence over the selected one and sends it.
    f.txtIn->selectAll();
    QTest::keyClicks(f.txtIn, QStringLiteral("hello"));
    QTest::keyClick(f.txtIn, Qt::Key_Return);
  }
  // Waits twice on purpose: the window may be idle for a moment between the text that was cut
  // short and the send that follows it. The log line shows that the second send has begun, and the
  // wait after it covers its reply.
  QVERIFY(f.WaitIdle());
  QTRY_COMPARE(f.LogCount("QUESTION |hello| "), 1);
  QVERIFY(f.WaitIdle());
  QCOMPARE(f.LogCount(logged.toStdString()), 1);
  QCOMPARE(f.output(), QStringLiteral("Hi there"));
  QCOMPARE(f.txtIn->text(), QStringLiteral("hello"));
  QCOMPARE(f.beeper.beeps, beeps);  // sent by Enter: no beep
}

void ChatWindowTest::pacesAddUpOverReply_data() {
  QTest::addColumn<QString>("sentence");
  QTest::addColumn<int>("total_ms");
  // Ten characters draw the digits 0 to 9 once each: 10 * 60 + 45; a comma
  // instead of a letter adds 90.
  QTest::newRow("no comma") << QStringLiteral("pace") << 645;
  QTest::newRow("one comma") << QStringLiteral("comma") << 735;
}

// Adds up the pauses the typist announces, not measured time, so a slow machine does not change
// the sum.
void ChatWindowTest::pacesAddUpOverReply() {
  QFETCH(QString, sentence);
  QFETCH(int, total_ms);
  ChatFixture f;
  QVERIFY(f.Start());
  // Connected after the start, so the opening line's pauses are left out. Its draws do not matter
  // either: if it used up the digits 0 to 5, the reply draws 6, 7, 8, 9 and then 0 to 5, which is
  // 30 + 15 = 45 again.
  QSignalSpy pauses(&f.main->typist(), &Typist::Paused);
  f.txtIn->setText(sentence);
  QTest::keyClick(f.txtIn, Qt::Key_Return);
  QVERIFY(f.WaitIdle());

  QCOMPARE(pauses.count(), 10);  // the last character waits too
  int total = 0;
  for (const QList<QVariant>& pause : pauses) total += pause.at(0).toInt();
  QCOMPARE(total, total_ms);
}

// Enter in an empty box is a real send: it is logged as an empty question and gets an answer.
void ChatWindowTest::emptySentenceIsSent() {
  ChatFixture f;
  QVERIFY(f.Start());
  QTest::keyClick(f.txtIn, Qt::Key_Return);
  QVERIFY(f.WaitIdle());
  QCOMPARE(f.LogCount("QUESTION || "), 1);
  QCOMPARE(f.output(), QStringLiteral("Sorry?"));
}

void ChatWindowTest::openingLine_data() {
  QTest::addColumn<QString>("start");
  QTest::newRow("greeting") << QStringLiteral("Hello.");
  QTest::newRow("empty START") << QString();
}

// Covers a START text and an empty one. Both must end with the send area enabled and the countdown
// running, and both are logged as a starter, the empty one as "||".
void ChatWindowTest::openingLine() {
  QFETCH(QString, start);
  ChatFixture f(
      {{"SPC.data",
        Lines({"|USER_NAME|>||", "|START|>|" + start.toStdString() + "|"})}});
  f.main->typist().set_time_scale(1.0);
  f.main->show();
  f.main->FormStart();

  // The countdown already runs while the line is being typed, unlike after a send, where it is off
  // until the reply has ended.
  QVERIFY(f.timer.isActive());
  // With an empty START there is no typing to look at, so only the end state is checked.
  if (!start.isEmpty()) {
    // Typed under Busy: a click on OK meanwhile does nothing.
    QVERIFY(f.main->typist().typing());
    QVERIFY(!f.cmdOK->isEnabled());
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
  }
  QVERIFY(f.WaitIdle());
  QCOMPARE(f.output(), start);
  QVERIFY(f.cmdOK->isEnabled());
  QVERIFY(f.timer.isActive());
  QCOMPARE(f.LogCount("'' LOGGED IN "), 1);
  QCOMPARE(f.LogCount("STARTER |" + start.toStdString() + "| "), 1);
  // Shows that the click made during the typing was dropped and not sent afterwards.
  QCOMPARE(f.LogCount("QUESTION |"), 0);
}

// A reply that awaits an answer stops the countdown so that no starter cuts in, unless its
// follow-up holds *:CONT; then the answer is awaited and the timer runs all the same.
void ChatWindowTest::replyFollowUpSwitchesTimer_data() {
  QTest::addColumn<QString>("sentence");
  QTest::addColumn<bool>("awaiting");
  QTest::addColumn<bool>("timer_on");
  QTest::addColumn<bool>("idle_allowed");
  QTest::newRow("no follow-up")
      << QStringLiteral("hello") << false << true << true;
  QTest::newRow("follow-up") << QStringLiteral("ask") << true << false << false;
  QTest::newRow("follow-up with *:CONT")
      << QStringLiteral("cont") << true << true << true;
}

// The flag is first set to the opposite of the expected value, so the row passes only if the reply
// itself sets it. In the "ask" row it starts as true and must end as false.
void ChatWindowTest::replyFollowUpSwitchesTimer() {
  QFETCH(QString, sentence);
  QFETCH(bool, awaiting);
  QFETCH(bool, timer_on);
  QFETCH(bool, idle_allowed);
  ChatFixture f;
  QVERIFY(f.Start());
  f.txtIn->setText(sentence);
  // The session sets idle_allowed by what the reply leaves.
  ChatSessionTestPeer::IdleAllowed(f.session) = !idle_allowed;
  QTest::keyClick(f.txtIn, Qt::Key_Return);
  QVERIFY(f.WaitIdle());
  QCOMPARE(f.engine.state().awaiting_follow_up, awaiting);
  QCOMPARE(f.timer.isActive(), timer_on);
  QCOMPARE(f.session.idle_allowed(), idle_allowed);
}

void ChatWindowTest::idleTickTypesStarter_data() {
  QTest::addColumn<QString>("follow_up");
  QTest::addColumn<bool>("awaiting");
  QTest::addColumn<bool>("timer_on");
  QTest::newRow("no follow-up") << QStringLiteral("||") << false << true;
  QTest::newRow("follow-up") << QStringLiteral("|DAY|") << true << false;
  QTest::newRow("follow-up with *:CONT")
      << QStringLiteral("|DAY,*:CONT|") << true << true;
}

void ChatWindowTest::idleTickTypesStarter() {
  QFETCH(QString, follow_up);
  QFETCH(bool, awaiting);
  QFETCH(bool, timer_on);
  // The row's text completes the line of STR.data: "|DAY|" gives "|How was your day?|>|DAY|", a
  // starter that awaits an answer on DAY.
  ChatFixture f({{"STR.data",
                  Lines({"|How was your day?|>" + follow_up.toStdString()})}});
  QVERIFY(f.Start());
  QString shown;
  bool send_area_enabled = true;
  bool timer_on_at_start = true;
  int interval = 0;
  int beeps_at_start = -1;
  // Looks at the chat during the timer event, between the placeholder and the typed starter.
  YieldProbe probe(f.timer, QEvent::Timer, [&] {
    shown = f.output();
    send_area_enabled = f.cmdOK->isEnabled();
    timer_on_at_start = f.timer.isActive();
    interval = f.timer.interval();
    beeps_at_start = f.beeper.beeps;
  });

  f.timer.SetInterval(1);
  QTRY_VERIFY(probe.fired());
  QVERIFY(f.WaitIdle());
  QCOMPARE(shown, QStringLiteral("<THINKING>"));
  QVERIFY(!send_area_enabled);
  QVERIFY(!timer_on_at_start);
  // The test had set 1 ms, so a value in this range shows that the tick chose a new interval
  // itself, in whole seconds from 10 to 20.
  QVERIFY(interval >= 10000 && interval <= 20000);
  QCOMPARE(interval % 1000, 0);
  // A starter is silent while the placeholder is shown and has beeped by the time it is typed out,
  // whereas a clicked send beeps before the placeholder.
  QCOMPARE(beeps_at_start, 0);

  QCOMPARE(f.output(), QStringLiteral("How was your day?"));
  QCOMPARE(f.beeper.beeps, 1);  // every starter beeps
  QCOMPARE(f.LogCount("STARTER |How was your day?| "), 1);
  QCOMPARE(f.engine.state().awaiting_follow_up, awaiting);
  QCOMPARE(f.timer.isActive(), timer_on);
  QVERIFY(f.cmdOK->isEnabled());
}

// Only an input that is empty or all spaces starts a new countdown, and only while idle starters
// are allowed. In the other rows the timer must end up off, not just go on counting.
void ChatWindowTest::inputChangeRule_data() {
  QTest::addColumn<bool>("idle_allowed");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("restarted");
  QTest::newRow("emptied, allowed") << true << QString() << true;
  QTest::newRow("spaces only, allowed")
      << true << QStringLiteral("   ") << true;
  QTest::newRow("typed, allowed") << true << QStringLiteral(" a ") << false;
  QTest::newRow("emptied, not allowed") << false << QString() << false;
}

void ChatWindowTest::inputChangeRule() {
  QFETCH(bool, idle_allowed);
  QFETCH(QString, text);
  QFETCH(bool, restarted);
  ChatFixture f;
  QVERIFY(f.Start());
  // The box needs some text first: setting an empty box to empty is no change, and the rule would
  // not run.
  f.txtIn->setText(QStringLiteral("x"));
  QVERIFY(!f.timer.isActive());  // typing stops the countdown
  ChatSessionTestPeer::IdleAllowed(f.session) = idle_allowed;
  f.timer.SetInterval(10000);
  f.timer.SwitchOn();
  // Lets 150 of the 10000 ms pass, so about 9850 are left. A fresh countdown is back above 9900,
  // which tells a restart from a timer that simply ran on.
  QTest::qWait(150);
  QVERIFY(f.timer.remainingTime() < 9900);

  f.txtIn->setText(text);
  QCOMPARE(f.timer.isActive(), restarted);
  if (restarted) QVERIFY(f.timer.remainingTime() > 9900);
}

void ChatWindowTest::minimiseAndRestore_data() {
  QTest::addColumn<bool>("awaiting");
  QTest::addColumn<bool>("idle_allowed");
  QTest::addColumn<bool>("on_after_restore");
  // Restoring looks at the awaited follow-up only, not at idle_allowed.
  QTest::newRow("nothing awaited") << false << false << true;
  QTest::newRow("follow-up awaited") << true << true << false;
}

// The first row disallows idle starters and still expects the timer on, the second allows them and
// expects it off, so a rule that followed idle_allowed would fail both.
void ChatWindowTest::minimiseAndRestore() {
  QFETCH(bool, awaiting);
  QFETCH(bool, idle_allowed);
  QFETCH(bool, on_after_restore);
  ChatFixture f;
  QVERIFY(f.Start());
  EngineTestPeer::State(f.engine).awaiting_follow_up = awaiting;
  ChatSessionTestPeer::IdleAllowed(f.session) = idle_allowed;
  // Switched on by hand so that minimising, and not the state set above, is what turns it off.
  f.timer.SwitchOn();

  QTest::mouseClick(f.main->findChild<QWidget*>(QStringLiteral("cmdMinimize")),
                    Qt::LeftButton);
  QVERIFY(f.main->isMinimized());
  QVERIFY(!f.timer.isActive());
  f.main->showNormal();
  // The window system may report the new state a little later, so this is retried instead of
  // checked once.
  QTRY_VERIFY(!f.main->isMinimized());
  QCOMPARE(f.timer.isActive(), on_after_restore);
}

void ChatWindowTest::busyLookWhileTyping_data() {
  QTest::addColumn<QString>("what");  // "open", "idle" or a sentence
  QTest::newRow("opening line") << QStringLiteral("open");
  QTest::newRow("reply") << QStringLiteral("pace");
  QTest::newRow("starter") << QStringLiteral("idle");
}

// Compares the window with the normal and the busy skin picture before, during and after typing,
// for each of the three ways a text can start.
void ChatWindowTest::busyLookWhileTyping() {
  QFETCH(QString, what);
  if (!QFile::exists(QStringLiteral(":/skin/chat_busy.png"))) {
    QSKIP("the skin pictures are not built in");
  }
  const QImage normal = Picture(":/skin/chat.png");
  const QImage busy = Picture(":/skin/chat_busy.png");
  ChatFixture f;
  for (const QRect& area : BusyAreas(f)) {
    // If the two pictures were alike in an area, that area would match both looks and the checks
    // below would prove nothing there.
    QVERIFY(normal.copy(area) != busy.copy(area));
  }
  f.main->show();
  f.main->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
  if (what != QStringLiteral("open")) {
    f.main->FormStart();
    QVERIFY(f.WaitIdle());
    // Cannot be checked in the "open" row, where typing begins with the start itself.
    QVERIFY(Shows(f, normal));
  }
  f.main->typist().set_time_scale(1.0);
  if (what == QStringLiteral("open")) {
    f.main->FormStart();
  } else if (what == QStringLiteral("idle")) {
    f.timer.SetInterval(1);
  } else {
    f.txtIn->setText(what);
    QTest::keyClick(f.txtIn, Qt::Key_Return);
  }
  QTRY_VERIFY(f.main->typist().typing());
  QVERIFY(Shows(f, busy));
  QVERIFY(f.WaitIdle());
  QVERIFY(Shows(f, normal));
}

// Cutting the typing short must leave the timer as a full typing would: off for "ask", which
// awaits an answer, and on in the other rows.
void ChatWindowTest::hurryShowsTheRestAndEndsAsTyped_data() {
  QTest::addColumn<QString>("what");  // "open", "idle" or a sentence
  QTest::addColumn<QString>("how");   // "esc" or "click"
  QTest::addColumn<QString>("shown");
  QTest::addColumn<bool>("timer_on");
  QTest::newRow("reply, Esc") << QStringLiteral("pace") << QStringLiteral("esc")
                              << QStringLiteral("abcdefghij") << true;
  QTest::newRow("reply, click")
      << QStringLiteral("comma") << QStringLiteral("click")
      << QStringLiteral("abcd,fghij") << true;
  QTest::newRow("reply awaiting an answer, Esc")
      << QStringLiteral("ask") << QStringLiteral("esc")
      << QStringLiteral("Why?") << false;
  QTest::newRow("starter, click")
      << QStringLiteral("idle") << QStringLiteral("click")
      << QStringLiteral("How was your day?") << true;
  QTest::newRow("starter, Esc")
      << QStringLiteral("idle") << QStringLiteral("esc")
      << QStringLiteral("How was your day?") << true;
  QTest::newRow("opening line, Esc")
      << QStringLiteral("open") << QStringLiteral("esc")
      << QStringLiteral("Hello.") << true;
}

// Catches a text in mid-typing, ends it with Esc or a click on the reply box, and checks the end
// state at once, without waiting for the window to become idle.
void ChatWindowTest::hurryShowsTheRestAndEndsAsTyped() {
  QFETCH(QString, what);
  QFETCH(QString, how);
  QFETCH(QString, shown);
  QFETCH(bool, timer_on);
  ChatFixture f;
  if (what == QStringLiteral("open")) {
    f.main->show();
    f.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    f.main->typist().set_time_scale(1.0);
    f.main->FormStart();
  } else {
    QVERIFY(f.Start());
    f.main->typist().set_time_scale(1.0);
    if (what == QStringLiteral("idle")) {
      f.timer.SetInterval(1);
    } else {
      f.txtIn->setText(what);
      QTest::keyClick(f.txtIn, Qt::Key_Return);
    }
  }
  QSignalSpy pauses(&f.main->typist(), &Typist::Paused);
  QTRY_VERIFY(f.main->typist().typing());
  QVERIFY(f.main->busy());

  if (how == QStringLiteral("esc")) {
    QTest::keyClick(f.txtIn, Qt::Key_Escape);
  } else {
    // The viewport is the part of a text box that receives the mouse, so the click is sent there.
    QTest::mouseClick(f.txtOut->viewport(), Qt::LeftButton);
  }
  // At once: the whole text, the typing over and Busy released.
  QCOMPARE(f.output(), shown);
  // A text typed to its end pauses once per character, 10 times for "abcdefghij"; fewer pauses
  // mean that the rest was skipped.
  QVERIFY(pauses.count() < shown.size());
  QVERIFY(!f.main->typist().typing());
  QVERIFY(!f.main->busy());
  QVERIFY(f.cmdOK->isEnabled());
  QCOMPARE(f.timer.isActive(), timer_on);
  QTest::qWait(100);
  QCOMPARE(f.output(), shown);  // nothing more is typed

  // Once it has ended, Esc and clicks change nothing.
  QTest::keyClick(f.txtIn, Qt::Key_Escape);
  QTest::mouseClick(f.txtOut->viewport(), Qt::LeftButton);
  QCOMPARE(f.output(), shown);
  QVERIFY(!f.main->busy());
  // Only the sentence rows sent anything, so neither Esc nor the clicks may have added a question.
  QCOMPARE(
      f.LogCount("QUESTION |"),
      what == QStringLiteral("open") || what == QStringLiteral("idle") ? 0 : 1);
}

void ChatWindowTest::ctrlCCopiesTheLastSelection_data() {
  QTest::addColumn<bool>("select_reply");
  QTest::addColumn<bool>("select_input_after");
  QTest::addColumn<QString>("copied");
  // After a send the sentence is selected in txtIn.
  QTest::newRow("nothing selected in the reply")
      << false << false << QStringLiteral("hello");
  QTest::newRow("a word of the reply")
      << true << false << QStringLiteral("there");
  QTest::newRow("the input selected again after it")
      << true << true << QStringLiteral("hel");
}

// The key goes to txtIn in every row, and the text last selected in either box decides what is
// copied.
void ChatWindowTest::ctrlCCopiesTheLastSelection() {
  QFETCH(bool, select_reply);
  QFETCH(bool, select_input_after);
  QFETCH(QString, copied);
  ChatFixture f;
  QVERIFY(f.Start());
  f.txtIn->setText(QStringLiteral("hello"));
  QTest::keyClick(f.txtIn, Qt::Key_Return);
  QVERIFY(f.WaitIdle());
  QCOMPARE(f.output(), QStringLiteral("Hi there"));
  // Emptied so that a text left by an earlier row cannot pass for a copy made here.
  QGuiApplication::clipboard()->clear();

  if (select_reply) {
    // A double-click on "there"; the focus stays in txtIn.
    QTextCursor in_word(f.txtOut->document());
    // In "Hi there" the word starts at position 3, so 5 lies between its "h" and its "e", well
    // inside it for the double-click.
    in_word.setPosition(5);
    QTest::mouseDClick(f.txtOut->viewport(), Qt::LeftButton, {},
                       f.txtOut->cursorRect(in_word).center());
    QCOMPARE(f.txtOut->textCursor().selectedText(), QStringLiteral("there"));
    QVERIFY(f.txtIn->hasFocus());
  }
  // Selects "hel" after the reply's word was selected, so the newer selection has to win.
  if (select_input_after) f.txtIn->setSelection(0, 3);
  QTest::keyClick(f.txtIn, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void ChatWindowTest::aboutBoxHoldsBusy() {
  ChatFixture f;
  QVERIFY(f.Start());
  Entry(*f.main, "mnuAbout")->trigger();
  // Checked right after the trigger, which therefore has to return while the box is still open.
  QVERIFY(f.about.isVisible());
  QCOMPARE(QApplication::activeModalWidget(), &f.about);
  const QPoint offset =
      f.about.geometry().center() - f.main->geometry().center();
  // One pixel is allowed because a centre is rounded to whole pixels when a width or height is
  // even.
  QVERIFY(std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1);
  QVERIFY(f.main->busy());

  f.txtIn->setText(QStringLiteral("hello"));
  // Dropped because the open box holds Busy; the same sentence is sent by the same key once the
  // box is closed.
  QTest::keyClick(f.txtIn, Qt::Key_Return);
  QSignalSpy ticks(&f.timer, &QTimer::timeout);
  f.timer.SetInterval(1);
  f.timer.SwitchOn();
  QTRY_VERIFY(ticks.count() >= 3);
  // Out of the way before the box closes, or the next tick would type a starter as soon as Busy is
  // released.
  f.timer.SetInterval(60000);
  QCOMPARE(f.LogCount("QUESTION |"), 0);
  QCOMPARE(f.LogCount("STARTER |"), 1);

  QTest::mouseClick(f.about.findChild<QWidget*>(QStringLiteral("cmdOK")),
                    Qt::LeftButton);
  QVERIFY(!f.about.isVisible());
  QVERIFY(!f.main->busy());
  QTest::keyClick(f.txtIn, Qt::Key_Return);
  QVERIFY(f.WaitIdle());
  QCOMPARE(f.LogCount("QUESTION |hello| "), 1);
  QCOMPARE(f.output(), QStringLiteral("Hi there"));
}

// Typing and the box both need Busy here. Closing the box ends only its own share: the typing goes
// on and a click on OK is still dropped.
void ChatWindowTest::aboutClosedDuringTypingKeepsTypingBusy() {
  ChatFixture f;
  QVERIFY(f.Start());
  f.main->typist().set_time_scale(1.0);
  f.txtIn->setText(QStringLiteral("hello"));
  QTest::keyClick(f.txtIn, Qt::Key_Return);
  Entry(*f.main, "mnuAbout")->trigger();
  f.about.Close();
  QVERIFY(f.main->typist().typing());
  QVERIFY(f.main->busy());
  QTest::mouseClick(f.cmdOK, Qt::LeftButton);
  QVERIFY(f.WaitIdle());
  QCOMPARE(f.LogCount("QUESTION |"), 1);
  QCOMPARE(f.output(), QStringLiteral("Hi there"));
}

// Splits one key stroke over two windows: the press closes the box, and the release lands in the
// chat's input, where it must not count as a send.
void ChatWindowTest::enterClosingAboutSendsNothing() {
  ChatFixture f;
  QVERIFY(f.Start());
  f.txtIn->setText(QStringLiteral("hello"));
  Entry(*f.main, "mnuAbout")->trigger();
  QVERIFY(QTest::qWaitForWindowExposed(&f.about));
  // The box goes at the press; the key is let go over the chat's input.
  QTest::keyPress(&f.about, Qt::Key_Return);
  QVERIFY(!f.about.isVisible());
  QTest::keyRelease(f.txtIn, Qt::Key_Return);
  // Gives a send that was merely queued the time to run before the log is counted.
  QTest::qWait(50);
  QCOMPARE(f.LogCount("QUESTION |"), 0);

  // A full press and release in the input does send, and the count of 1 shows that the earlier
  // stroke left nothing behind.
  QTest::keyClick(f.txtIn, Qt::Key_Return);
  QVERIFY(f.WaitIdle());
  QCOMPARE(f.LogCount("QUESTION |hello| "), 1);
}

void ChatWindowTest::closePath_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("cmdExit") << QStringLiteral("cmdExit");
  QTest::newRow("mnuExit") << QStringLiteral("mnuExit");
  QTest::newRow("ctrl+q") << QStringLiteral("ctrl+q");
  QTest::newRow("window manager") << QStringLiteral("close");
  QTest::newRow("while typing") << QStringLiteral("typing");
}

// Whichever way the window is closed, the same things must happen once: the closing text is shown,
// the logout is logged, the data is saved and Unloaded is emitted.
void ChatWindowTest::closePath() {
  QFETCH(QString, how);
  ChatFixture f;
  QVERIFY(f.Start());
  QSignalSpy unloaded(f.main.get(), &frmMain::Unloaded);
  const bool typing = how == QStringLiteral("typing");
  if (typing) {
    f.main->typist().set_time_scale(1.0);
    f.txtIn->setText(QStringLiteral("hello"));
    QTest::keyClick(f.txtIn, Qt::Key_Return);
    QVERIFY(f.main->typist().typing());
  }
  // A hand edit made during the run is kept by the close path's save.
  const std::string edited = Lines({"|USER_NAME|>||", "|ERR|>|Edited.|"});
  // Written behind the running program's back: it drops the START line and adds ERR. The final
  // comparison is byte for byte, so a save from the older contents in memory would be noticed.
  f.data.Write("SPC.data", edited);

  if (how == QStringLiteral("cmdExit")) {
    // For cmdExit the row's text is also the object name of the control to click.
    QTest::mouseClick(f.main->findChild<QWidget*>(how), Qt::LeftButton);
  } else if (how == QStringLiteral("mnuExit")) {
    Entry(*f.main, "mnuExit")->trigger();
  } else if (how == QStringLiteral("ctrl+q")) {
    QTest::keyClick(f.main.get(), Qt::Key_Q, Qt::ControlModifier);
  } else if (how == QStringLiteral("close")) {
    f.main->close();
  } else {
    f.main->close();
    // Typing has to be over as soon as close() returns; otherwise a late character could overwrite
    // the closing text.
    QVERIFY(!f.main->typist().typing());
    QTest::qWait(150);  // nothing more is typed
  }

  // Exactly one signal, so a close that triggers a second close must not unload twice.
  QCOMPARE(unloaded.count(), 1);
  QVERIFY(!f.main->isVisible());
  QCOMPARE(f.output(), QStringLiteral("<UNLOADING>"));
  QCOMPARE(f.LogCount("LOGGED OUT "), 1);
  const std::string log = f.data.Read("LOG.data");
  const std::string ending = "LOGGED OUT 12:00:00 2026-12-22\r\n\r\n";
  // The length is compared first because the subtraction is unsigned and would wrap round for a
  // log shorter than the ending.
  QVERIFY(log.size() > ending.size() &&
          log.compare(log.size() - ending.size(), ending.size(), ending) == 0);
  QCOMPARE(f.data.Read("SPC.data"), edited);
}

// A save that fails (the disk is full) is shown once in a box of its own that
// takes no focus: typing goes on into txtIn, and the value is still known.
void ChatWindowTest::failedSaveIsShownWithoutStoppingTheChat() {
  ChatFixture f({{"BRN.data",
                  Lines({"|CALL ME |*|>|Hi |SET_1:USER_NAME||SPC:USER_NAME|.|",
                         "|HELLO|>|Hi there|"})}});
  QVERIFY(f.Start());
  EngineTestPeer::Store(f.engine).set_commit_hook(
      [](RewriteStep step, const std::filesystem::path&) {
        // Answers false at the write step only; the other steps go ahead.
        return step != RewriteStep::kWrite;
      });
  // The log cannot be written either: a folder stands in its place.
  const std::filesystem::path log = f.data.dir() / "LOG.data";
  // The start has already written the log, so the file must go before a folder can take its name.
  // A folder cannot be opened for writing, so the next log line fails.
  std::filesystem::remove(log);
  std::filesystem::create_directory(log);
  f.txtIn->setText(QStringLiteral("call me ann"));
  QTest::keyClick(f.txtIn, Qt::Key_Return);
  QVERIFY(f.WaitIdle());
  QCOMPARE(f.output(), QStringLiteral("Hi ann."));

  // Both problems in one note, beside the chat window, not over it.
  QList<QWidget*> notes;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // The note is a window of its own and not a child of the chat window, so it is looked up by
    // object name among the top-level widgets.
    if (w->objectName() == QStringLiteral("msgProblem")) notes << w;
  }
  QCOMPARE(notes.size(), 1);
  auto* note = qobject_cast<QLabel*>(notes[0]);
  QVERIFY(note->isVisible());
  QVERIFY(!note->frameGeometry().intersects(f.main->frameGeometry()));
  QVERIFY(note->text().contains(QStringLiteral("cannot save")));
  QVERIFY(note->text().contains(f.data.path()));
  // The system's wording for EIO, so the note passes on the cause of the failure as well as the
  // path.
  QVERIFY(note->text().contains(QStringLiteral("Input/output error")));
  QVERIFY(note->text().contains(QStringLiteral("conversation log")));
  // No modal window may be open, as it would keep the user from typing on.
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  const QString history =
      f.history.findChild<QPlainTextEdit*>(QStringLiteral("txtHistory"))
          ->toPlainText();
  // The history window holds both problems too, so they can still be read there apart from the
  // note.
  QVERIFY(history.contains(QStringLiteral("cannot save")));
  QVERIFY(history.contains(QStringLiteral("conversation log")));

  QTest::keyClicks(f.txtIn, QStringLiteral("hello"));
  // Exactly "hello": the keys reached txtIn and replaced the sentence that was left selected.
  QCOMPARE(f.txtIn->text(), QStringLiteral("hello"));
  QTest::keyClick(f.txtIn, Qt::Key_Return);
  QVERIFY(f.WaitIdle());
  QCOMPARE(f.output(), QStringLiteral("Hi there"));
  // Once a run: the second failed save adds nothing.
  QCOMPARE(note->text().count(QStringLiteral("cannot save")), 1);
  // The second exchange had to be logged as well and failed in the same way, but the note must not
  // grow with it.
  QCOMPARE(note->text().count(QStringLiteral("conversation log")), 1);
}

void ChatWindowTest::longPasteIsToldInTheNote() {
  ChatFixture f;
  QVERIFY(f.Start());
  // Each "a" is one byte in UTF-8, so this is 70000 bytes, 4464 more than the 65536 of 64 KiB.
  f.txtIn->setText(QString(70000, u'a'));
  QTest::keyClick(f.txtIn, Qt::Key_Return);
  QVERIFY(f.WaitIdle());
  QLabel* note = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QStringLiteral("msgProblem")) {
      note = qobject_cast<QLabel*>(w);
    }
  }
  // The null check comes first, so a note that was not shown fails the test here instead of
  // crashing it.
  QVERIFY(note != nullptr && note->isVisible());
  QVERIFY(note->text().contains(QStringLiteral("longer than 64 KiB")));
  QVERIFY(!note->frameGeometry().intersects(f.main->frameGeometry()));
}

}  // namespace ondri::testing

QTEST_MAIN(ondri::testing::ChatWindowTest)
#include "chat_window_test.moc"
