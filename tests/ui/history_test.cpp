// The history window: opened from the chat window's icon menu or with
// Ctrl+H, it lists the run's conversation as it goes, lets it be selected
// and copied, and holds nothing up.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "tests/ui/ui_test_support.h"
#include "ui/frm_history.h"

namespace ondri::testing {

namespace {

// Searches the window's whole object tree by object name. Callers use the result at once, so the
// name must match an action that exists in that window.
QAction* Entry(QWidget& window, const char* name) {
  return window.findChild<QAction*>(QString::fromLatin1(name));
}

QPlainTextEdit* Lines(frmHistory& history) {
  return history.findChild<QPlainTextEdit*>(QStringLiteral("txtHistory"));
}

// Sends `sentence` from the chat window and waits for the reply's end.
bool Send(ChatFixture& f, const QString& sentence) {
  // Replaces whatever the input line held, so nothing left from an earlier sentence is sent along.
  f.txtIn->setText(sentence);
  QTest::keyClick(f.txtIn, Qt::Key_Return);
  return f.WaitIdle();
}

// An idle tick, through to the starter's end.
bool Idle(ChatFixture& f) {
  // Counted before the timer is shortened; taken later, the count could already include the new
  // starter and the wait would never see it rise.
  const int starters = f.LogCount("STARTER |");
  f.timer.SetInterval(1);
  // Both conditions are needed: the log line shows that a starter began, and busy() turning false
  // shows that it has ended.
  const bool typed = QTest::qWaitFor(
      [&] { return f.LogCount("STARTER |") > starters && !f.main->busy(); });
  // Put back even when the wait timed out, so that further starters don't mix into the
  // conversation the test goes on to compare.
  f.timer.SetInterval(60000);
  return typed;
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name with _data
// exists. Every test builds its own ChatFixture, so no conversation carries over from one row to
// the next.
class HistoryTest : public QObject {
  Q_OBJECT

 private slots:
  void entrySitsBetweenAboutAndExit();
  void opens_data();
  void opens();
  void placedBesideTheChatWindow_data();
  void placedBesideTheChatWindow();
  void listsTheConversationInOrderAsItGoes();
  void copies_data();
  void copies();
  void scrollsToNewLinesOnlyFromTheEnd();
  void closes_data();
  void closes();
  void selectionShowsAndIsDroppedWhenHidden();
};

void HistoryTest::entrySitsBetweenAboutAndExit() {
  ChatFixture f;
  auto* menu = f.main->findChild<QMenu*>(QStringLiteral("mnu"));
  QStringList names;
  for (const QAction* action : menu->actions()) names << action->objectName();
  // Compares order as well as content. A separator would also count, since QMenu::actions()
  // returns it as an action, here with its own object name.
  QCOMPARE(names,
           (QStringList{"mnuAbout", "mnuHistory", "mnuSize", "mnuExit"}));
  QAction* history = Entry(*f.main, "mnuHistory");
  QCOMPARE(history->text(), QStringLiteral("&History"));
  QCOMPARE(history->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
}

void HistoryTest::opens_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("menu entry") << QStringLiteral("entry");
  QTest::newRow("menu key") << QStringLiteral("key");
  QTest::newRow("ctrl+h") << QStringLiteral("ctrl+h");
}

void HistoryTest::opens() {
  QFETCH(QString, how);
  ChatFixture f;
  QVERIFY(f.Start());
  if (how == QStringLiteral("entry")) {
    Entry(*f.main, "mnuHistory")->trigger();
  } else if (how == QStringLiteral("key")) {
    auto* menu = f.main->findChild<QMenu*>(QStringLiteral("mnu"));
    auto* icon = f.main->findChild<QWidget*>(QStringLiteral("cmdIcon"));
    QTest::mouseClick(icon, Qt::LeftButton);
    // The key can only reach the menu once it is on screen. H is then sent without a modifier, as
    // the mnemonic from "&History" is enough in an open menu.
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::keyClick(menu, Qt::Key_H);
  } else {
    QTest::keyClick(f.txtIn, Qt::Key_H, Qt::ControlModifier);
  }
  QTRY_VERIFY(f.history.isVisible());
  QCOMPARE(f.history.objectName(), QStringLiteral("frmHistory"));
  QCOMPARE(f.history.windowTitle(), QStringLiteral("Ondri - History"));
  // A modal history window would block input to the chat window.
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
  QVERIFY(!f.main->busy());
}

void HistoryTest::placedBesideTheChatWindow_data() {
  QTest::addColumn<int>("chat_x");
  QTest::addColumn<bool>("right");
  // The offscreen screen is 800 pixels wide.
  QTest::newRow("room on the right") << 20 << true;
  // Comes to x = 553, which leaves 247 pixels from the chat window's left edge to the screen's
  // right edge.
  QTest::newRow("room on the left only") << 800 - 227 - 20 << false;
}

void HistoryTest::placedBesideTheChatWindow() {
  QFETCH(int, chat_x);
  QFETCH(bool, right);
  ChatFixture f;
  QVERIFY(f.Start());
  f.main->move(chat_x, 100);
  Entry(*f.main, "mnuHistory")->trigger();
  const QRect chat = f.main->frameGeometry();
  const QRect history = f.history.frameGeometry();
  QCOMPARE(history.top(), chat.top());
  if (right) {
    // QRect::right() is the last pixel inside the rectangle, so 9 means a gap of 8. With
    // chat.right() at 246, the history starts at 255 and pixels 247 to 254 stay free. The left
    // side mirrors this.
    QCOMPARE(history.left(), chat.right() + 9);
  } else {
    QCOMPARE(history.right(), chat.left() - 9);
  }
}

void HistoryTest::listsTheConversationInOrderAsItGoes() {
  ChatFixture f;
  QVERIFY(f.Start());
  QVERIFY(Send(f, QStringLiteral("hello")));
  Entry(*f.main, "mnuHistory")->trigger();
  QVERIFY(f.history.isVisible());
  // The window was opened after these lines were spoken, so they must have been kept while it was
  // hidden.
  QCOMPARE(Lines(f.history)->toPlainText(),
           QStringLiteral("Ondri: Hello.\nYou: hello\nOndri: Hi there"));

  // The chat goes on while it is open, and the history follows.
  QVERIFY(!f.main->busy());
  // Adds a line from Ondri with no "You:" line before it, which shows that starters are listed
  // too.
  QVERIFY(Idle(f));
  QVERIFY(Send(f, QStringLiteral("ask")));
  QCOMPARE(Lines(f.history)->toPlainText(),
           QStringLiteral("Ondri: Hello.\nYou: hello\nOndri: Hi there\n"
                          "Ondri: How was your day?\nYou: ask\nOndri: Why?"));
  QCOMPARE(f.LogCount("QUESTION |"), 2);
  // The chat window shows just the latest reply, while the history keeps the earlier ones.
  QCOMPARE(f.output(), QStringLiteral("Why?"));
}

void HistoryTest::copies_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("copied");
  QTest::newRow("everything, Ctrl+A")
      << QStringLiteral("all")
      << QStringLiteral("Ondri: Hello.\nYou: hello\nOndri: Hi there");
  QTest::newRow("a word, double-click")
      << QStringLiteral("word") << QStringLiteral("Ondri");
}

void HistoryTest::copies() {
  QFETCH(QString, how);
  QFETCH(QString, copied);
  ChatFixture f;
  QVERIFY(f.Start());
  QVERIFY(Send(f, QStringLiteral("hello")));
  Entry(*f.main, "mnuHistory")->trigger();
  QVERIFY(QTest::qWaitForWindowActive(&f.history));
  QPlainTextEdit* lines = Lines(f.history);
  QTRY_VERIFY(lines->hasFocus());
  // The clipboard outlives a row, so text copied by an earlier one could otherwise satisfy the
  // comparison.
  QGuiApplication::clipboard()->clear();

  if (how == QStringLiteral("all")) {
    QTest::keyClick(lines, Qt::Key_A, Qt::ControlModifier);
  } else {
    // The point is in viewport coordinates and falls on the first word of the first line. A
    // double-click selects up to the word boundary, so the colon is left out.
    QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, QPoint(12, 6));
  }
  QTest::keyClick(lines, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void HistoryTest::scrollsToNewLinesOnlyFromTheEnd() {
  ChatFixture f;
  QVERIFY(f.Start());
  Entry(*f.main, "mnuHistory")->trigger();
  QScrollBar* bar = Lines(f.history)->verticalScrollBar();
  // Each round adds a "You:" line and a reply, enough to overflow the view.
  for (int i = 0; i < 12; ++i) QVERIFY(Send(f, QStringLiteral("hello")));
  // Without overflow, value and maximum would both be 0 and the next check would pass without any
  // scrolling.
  QVERIFY(bar->maximum() > 0);
  QCOMPARE(bar->value(), bar->maximum());

  // Scrolled up to read, the view stays where it is.
  bar->setValue(0);
  QVERIFY(Send(f, QStringLiteral("hello")));
  QCOMPARE(bar->value(), 0);
}

void HistoryTest::closes_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("cmdExit") << QStringLiteral("cmdExit");
  QTest::newRow("Close entry") << QStringLiteral("mnuExit");
  QTest::newRow("window manager") << QStringLiteral("close");
  QTest::newRow("chat window closed") << QStringLiteral("chat");
  QTest::newRow("Esc") << QStringLiteral("esc");
}

void HistoryTest::closes() {
  QFETCH(QString, how);
  ChatFixture f;
  QVERIFY(f.Start());
  Entry(*f.main, "mnuHistory")->trigger();
  QVERIFY(f.history.isVisible());
  if (how == QStringLiteral("cmdExit")) {
    // In this row the value of how is also the button's object name.
    QTest::mouseClick(f.history.findChild<QWidget*>(how), Qt::LeftButton);
  } else if (how == QStringLiteral("mnuExit")) {
    Entry(f.history, "mnuExit")->trigger();
  } else if (how == QStringLiteral("close")) {
    f.history.close();
  } else if (how == QStringLiteral("esc")) {
    // Key events need the active window, which may come some time after the window is shown.
    QTRY_VERIFY(f.history.isActiveWindow());
    QTest::keyClick(Lines(f.history), Qt::Key_Escape);
  } else {
    f.main->close();
  }
  QVERIFY(!f.history.isVisible());
  // With the chat window closed there is nothing left to reopen the history from.
  if (how == QStringLiteral("chat")) return;
  // Reopened, it still holds the whole conversation.
  QVERIFY(f.main->isVisible());
  // Sent while the history is hidden, so the reopened window must also show what was said in
  // between.
  QVERIFY(Send(f, QStringLiteral("hello")));
  Entry(*f.main, "mnuHistory")->trigger();
  QCOMPARE(Lines(f.history)->toPlainText(),
           QStringLiteral("Ondri: Hello.\nYou: hello\nOndri: Hi there"));
}

void HistoryTest::selectionShowsAndIsDroppedWhenHidden() {
  ChatFixture f;
  QVERIFY(f.Start());
  Entry(*f.main, "mnuHistory")->trigger();
  QPlainTextEdit* lines = Lines(f.history);
  lines->selectAll();
  // Selected text stands out from the blue box, whether it has the focus
  // or not.
  const QImage before = lines->viewport()->grab().toImage();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    const QPalette& palette = lines->palette();
    // qGray weighs the channels into 0 to 255, so this compares brightness, not hue. Pure blue
    // gives 39 and white 255, for example, a difference of 216.
    QVERIFY(qAbs(qGray(palette.color(group, QPalette::Highlight).rgb()) -
                 qGray(palette.color(group, QPalette::Base).rgb())) > 60);
  }
  Entry(f.history, "mnuExit")->trigger();
  Entry(*f.main, "mnuHistory")->trigger();
  QVERIFY(!lines->textCursor().hasSelection());
  // The cursor check covers the state, this one the drawing: the view must no longer look as it
  // did with everything selected.
  QVERIFY(lines->viewport()->grab().toImage() != before);
}

}  // namespace ondri::testing

// Supplies main() with a QApplication, which the widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ondri::testing::HistoryTest)
#include "history_test.moc"
