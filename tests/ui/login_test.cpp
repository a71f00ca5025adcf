// Start-up and login: the DATA check, the splash giving way to the login,
// confirming a name, leaving from the login, and the About box opened there.
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <map>
#include <string>

#include "engine/version.h"
#include "tests/ui/ui_test_support.h"
#include "ui/data_check.h"
#include "ui/frm_login.h"
#include "ui/frm_splash.h"
#include "ui/program.h"
#include "ui/typist.h"

namespace ondri::testing {

namespace {

// Opens the login over a ChatFixture built from `files`, a map from file name to contents, and
// waits for the window to turn active so that keys sent to txtIn reach a form ready for input.
struct LoginFixture {
  explicit LoginFixture(const std::map<std::string, std::string>& files = {})
      : chat(files), login(chat.session, *chat.main, chat.about) {
    txtIn = login.findChild<QLineEdit*>(QStringLiteral("txtIn"));
    login.show();
    login.activateWindow();
    // The result of the wait is dropped: a window that does not turn active in time does not stop
    // the fixture, and the test's own checks decide.
    static_cast<void>(QTest::qWaitForWindowActive(&login));
  }

  // Finds a widget by object name. The result is null when the login has no such child, so the
  // names passed here must match those the form sets.
  QWidget* Control(const char* name) {
    return login.findChild<QWidget*>(QString::fromLatin1(name));
  }
  // Menu entries are actions, not widgets, so they need their own lookup. Triggering one runs it
  // without opening the menu.
  QAction* Entry(const char* name) {
    return login.findChild<QAction*>(QString::fromLatin1(name));
  }

  // Must stay declared before `login`, whose constructor takes parts of it. Members are destroyed
  // in reverse order, so the login goes while the chat it was given still exists.
  ChatFixture chat;
  frmLogin login;
  QLineEdit* txtIn = nullptr;
};

// A slow window manager: holds the first expose of `window` back by
// `delay_ms`, then starts `clock` as the window goes on screen.
class SlowExpose : public QObject {
 public:
  // Watches the QWindow, not the widget, because expose events go to the native window; that
  // window must therefore exist already. `clock` is kept by reference and has to outlive this
  // object.
  SlowExpose(QWindow& window, int delay_ms, QElapsedTimer& clock)
      : delay_ms_(delay_ms), clock_(clock) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The clock is invalid until started, so only the first expose that really shows the window is
    // held back. An expose event also comes when a window is hidden, and isExposed() is false
    // then.
    if (event->type() == QEvent::Expose && !clock_.isValid() &&
        static_cast<QWindow*>(watched)->isExposed()) {
      // Sleeping blocks the event loop while real time runs on, so a countdown begun at show()
      // loses `delay_ms_` before the clock starts.
      QThread::msleep(static_cast<unsigned long>(delay_ms_));
      clock_.start();
    }
    // False passes the event on; the window has to get its expose, or it would not paint.
    return false;
  }

 private:
  int delay_ms_;
  QElapsedTimer& clock_;
};

}  // namespace

// Qt Test runs the private slots as tests, each once per row of the `_data` slot of the same name
// if it has one. The tests build their fixtures as locals, so none depends on what another left
// behind.
class LoginTest : public QObject {
  Q_OBJECT

 private slots:
  void dataCheck_data();
  void dataCheck();
  void confirmStoresTitledName_data();
  void confirmStoresTitledName();
  void blankNameIsRefused_data();
  void blankNameIsRefused();
  void exitLeavesFilesAsStartLeftThem_data();
  void exitLeavesFilesAsStartLeftThem();
  void offersTheLastName_data();
  void offersTheLastName();
  void otherKeysDoNothing();
  void aboutFromLoginIsModal_data();
  void aboutFromLoginIsModal();
  void splashStaysThreeSecondsOnScreen();
  void programRunsSplashLoginChat_data();
  void programRunsSplashLoginChat();
  void programKeysWorkFromEveryWindow_data();
  void programKeysWorkFromEveryWindow();
};

// `removed` lists the files to delete, with "." standing for the whole folder, and `named` the
// files the message has to mention. The problem travels as an int, which QCOMPARE can print.
void LoginTest::dataCheck_data() {
  QTest::addColumn<QStringList>("removed");
  QTest::addColumn<int>("problem");
  QTest::addColumn<QStringList>("named");
  QTest::newRow("complete")
      << QStringList() << int(DataProblem::kNone) << QStringList();
  QTest::newRow("two files missing")
      << QStringList{"BRN.data", "STR.data"} << int(DataProblem::kMissingFiles)
      << QStringList{"BRN.data", "STR.data"};
  // Nothing is expected in `named` here: with the folder gone, the message has to give its path
  // and need not list files.
  QTest::newRow("no folder")
      << QStringList{"."} << int(DataProblem::kMissingFolder) << QStringList();
}

// Damages a complete data folder as the row asks, then checks both the kind of problem and the
// text shown for it.
void LoginTest::dataCheck() {
  QFETCH(QStringList, removed);
  QFETCH(int, problem);
  QFETCH(QStringList, named);
  DataFixture data;
  for (const QString& name : removed) {
    if (name == QStringLiteral(".")) {
      QDir(data.path()).removeRecursively();
    } else {
      QFile::remove(data.path() + QLatin1Char('/') + name);
    }
  }

  const DataCheck check = CheckDataFolder(data.folder());
  QCOMPARE(int(check.problem), problem);
  // With nothing wrong the message is empty, so the checks below, which look for the path in it,
  // must not run.
  if (check.problem == DataProblem::kNone) {
    QVERIFY(check.message.isEmpty());
    return;
  }
  // What is missing, and where the program looked.
  QVERIFY(check.message.contains(data.path()));
  for (const QString& name : named) QVERIFY(check.message.contains(name));
  // No row deletes JNT.data by itself, so a message naming it would list a file that is present,
  // or list single files when the whole folder is gone.
  QVERIFY(!check.message.contains(QStringLiteral("JNT.data")));
}

// A stored name has each word capitalised and the other letters lowered, and loses the spaces
// around it: "mARY ann" becomes "Mary Ann" and "  bob  " becomes "Bob".
void LoginTest::confirmStoresTitledName_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");
  QTest::newRow("click") << QStringLiteral("click")
                         << QStringLiteral("mARY ann")
                         << QStringLiteral("Mary Ann");
  QTest::newRow("enter") << QStringLiteral("enter") << QStringLiteral("bob")
                         << QStringLiteral("Bob");
  QTest::newRow("spaces around")
      << QStringLiteral("enter") << QStringLiteral("  bob  ")
      << QStringLiteral("Bob");
}

// Spaces alone count as no name at all. Both ways of confirming are tried, since a check made for
// only one of them would let the other through.
void LoginTest::blankNameIsRefused_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("typed");
  QTest::newRow("empty, enter") << QStringLiteral("enter") << QString();
  QTest::newRow("empty, click") << QStringLiteral("click") << QString();
  QTest::newRow("spaces, enter")
      << QStringLiteral("enter") << QStringLiteral("   ");
  QTest::newRow("spaces, click")
      << QStringLiteral("click") << QStringLiteral(" ");
}

void LoginTest::blankNameIsRefused() {
  QFETCH(QString, how);
  QFETCH(QString, typed);
  LoginFixture f;
  // Read once the fixture is up, so that anything written during start-up belongs to the baseline
  // and only the refused attempt can make a difference.
  const std::string before = f.chat.data.Read("SPC.data");
  QTest::keyClicks(f.txtIn, typed);
  if (how == QStringLiteral("click")) {
    QTest::mouseClick(f.Control("cmdOK"), Qt::LeftButton);
  } else {
    QTest::keyClick(f.txtIn, Qt::Key_Return);
  }
  QVERIFY(f.login.isVisible());
  QVERIFY(!f.chat.main->isVisible());
  QCOMPARE(f.chat.data.Read("SPC.data"), before);
  // A login line quotes the name, as in 'Ann' LOGGED IN, so a log without a single quote mark
  // holds no login.
  QCOMPARE(f.chat.LogCount("'"), 0);

  // A name typed then is taken.
  QTest::keyClicks(f.txtIn, QStringLiteral("ann"));
  // In the rows with spaces this works whether or not the field still holds them, because spaces
  // before a name are dropped.
  QTest::keyClick(f.txtIn, Qt::Key_Return);
  QVERIFY(!f.login.isVisible());
  QVERIFY(f.chat.WaitIdle());
  QCOMPARE(f.chat.LogCount("'Ann' LOGGED IN "), 1);
}

// Follows one name from the field to the three places where it matters: the window change, the
// USER_NAME record in SPC.data and the line in the log.
void LoginTest::confirmStoresTitledName() {
  QFETCH(QString, how);
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  LoginFixture f;
  QTest::keyClicks(f.txtIn, typed);
  if (how == QStringLiteral("click")) {
    QTest::mouseClick(f.Control("cmdOK"), Qt::LeftButton);
  } else {
    QTest::keyClick(f.txtIn, Qt::Key_Return);
  }

  QVERIFY(!f.login.isVisible());
  QVERIFY(f.chat.main->isVisible());
  // The chat goes on working after the login closes, so the greeting is compared only once it is
  // idle.
  QVERIFY(f.chat.WaitIdle());
  const std::string name = stored.toStdString();
  // The record is matched whole, from its key to the closing bar and line end, so a name kept with
  // the wrong case or with trailing spaces is not found.
  QVERIFY(f.chat.data.Read("SPC.data").find("|USER_NAME|>|" + name + "|\r\n") !=
          std::string::npos);
  QCOMPARE(f.chat.LogCount("'" + name + "' LOGGED IN "), 1);
  QCOMPARE(f.chat.output(), QStringLiteral("Hello."));
}

// An empty `typed` means that Enter is pressed at once, which accepts the name already in the
// field.
void LoginTest::offersTheLastName_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");
  QTest::newRow("kept") << QString() << QStringLiteral("Marta Lopez");
  QTest::newRow("replaced") << QStringLiteral("bob") << QStringLiteral("Bob");
}

void LoginTest::offersTheLastName() {
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  // The START text refers to USER_NAME, so the greeting itself shows which name the chat holds:
  // "Hello, Marta Lopez." when it is kept, "Hello, Bob." when it is replaced.
  const std::map<std::string, std::string> files = {
      {"SPC.data",
       "|USER_NAME|>|Marta Lopez|\r\n|VERSION|>|0|\r\n"
       "|START|>|Hello, |SPC:USER_NAME|.|\r\n"}};
  LoginFixture f(files);
  QCOMPARE(f.txtIn->text(), QStringLiteral("Marta Lopez"));
  // The whole name has to be selected, so that the first key typed replaces it. Without the
  // selection "bob" would be added to the old name.
  QCOMPARE(f.txtIn->selectedText(), QStringLiteral("Marta Lopez"));

  QTest::keyClicks(f.txtIn, typed);
  QTest::keyClick(f.txtIn, Qt::Key_Return);
  QVERIFY(f.chat.WaitIdle());
  QCOMPARE(f.chat.output(), QStringLiteral("Hello, ") + stored + '.');
  QCOMPARE(f.chat.LogCount("'" + stored.toStdString() + "' LOGGED IN "), 1);
}

void LoginTest::exitLeavesFilesAsStartLeftThem_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("cmdExit") << QStringLiteral("cmdExit");
  QTest::newRow("mnuExit") << QStringLiteral("mnuExit");
  QTest::newRow("window manager") << QStringLiteral("close");
}

// Leaves by a button, a menu entry or a plain close, and expects the same outcome from all three:
// one request to exit and both files untouched.
void LoginTest::exitLeavesFilesAsStartLeftThem() {
  QFETCH(QString, how);
  LoginFixture f;
  const std::string specials = f.chat.data.Read("SPC.data");
  const std::string log = f.chat.data.Read("LOG.data");
  QSignalSpy exits(&f.login, &frmLogin::ExitRequested);
  // Typed but not confirmed: the name has to be dropped on leaving, not saved.
  QTest::keyClicks(f.txtIn, QStringLiteral("bob"));

  if (how == QStringLiteral("cmdExit")) {
    QTest::mouseClick(f.Control("cmdExit"), Qt::LeftButton);
  } else if (how == QStringLiteral("mnuExit")) {
    f.Entry("mnuExit")->trigger();
  } else {
    f.login.close();
  }

  // Exactly one signal: a button that asked to exit and then closed the window, with the close
  // asking again, would give two.
  QCOMPARE(exits.count(), 1);
  QVERIFY(!f.login.isVisible());
  QVERIFY(!f.chat.main->isVisible());
  QCOMPARE(f.chat.data.Read("SPC.data"), specials);
  QCOMPARE(f.chat.data.Read("LOG.data"), log);
}

// Only Enter confirms from the field. Esc, which does close the About box, leaves the login open.
void LoginTest::otherKeysDoNothing() {
  LoginFixture f;
  for (Qt::Key key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Escape}) {
    QTest::keyClick(f.txtIn, key);
  }
  QVERIFY(f.login.isVisible());
  QVERIFY(!f.chat.main->isVisible());
}

// cmdOK, cmdExit and mnuExit are object names looked up inside the box; "close", "enter" and "esc"
// are ways that have no widget to find.
void LoginTest::aboutFromLoginIsModal_data() {
  QTest::addColumn<QString>("close_by");
  QTest::newRow("cmdOK") << QStringLiteral("cmdOK");
  QTest::newRow("cmdExit") << QStringLiteral("cmdExit");
  QTest::newRow("Close entry") << QStringLiteral("mnuExit");
  QTest::newRow("window manager") << QStringLiteral("close");
  QTest::newRow("Enter") << QStringLiteral("enter");
  QTest::newRow("Esc") << QStringLiteral("esc");
}

void LoginTest::aboutFromLoginIsModal() {
  QFETCH(QString, close_by);
  LoginFixture f;
  frmAbout& about = f.chat.about;
  // The box has to open without a nested event loop, since trigger() must return while it is still
  // up; otherwise the test would wait here until somebody closed it.
  f.Entry("mnuAbout")->trigger();
  QVERIFY(QTest::qWaitForWindowExposed(&about));
  QCOMPARE(QApplication::activeModalWidget(), &about);
  QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
           QStringLiteral("Version ") +
               QString::fromUtf8(kVersion.data(),
                                 static_cast<qsizetype>(kVersion.size())));
  auto* notice = about.findChild<QPlainTextEdit*>(QStringLiteral("txtMain"));
  QVERIFY(notice->isReadOnly());
  QVERIFY(!notice->toPlainText().isEmpty());

  // A click that goes through the window system is held off by the box.
  f.txtIn->setText(QStringLiteral("ann"));
  // The button's centre in its parent's coordinates, used below as a point in the window; this
  // fits a button placed directly on the login.
  const QPoint ok = f.Control("cmdOK")->geometry().center();
  // Sent to the window handle on purpose: a click given to the widget itself would be delivered
  // straight to it, past the check for a modal window.
  QTest::mouseClick(f.login.windowHandle(), Qt::LeftButton, {}, ok);
  QVERIFY(f.login.isVisible());

  if (close_by == QStringLiteral("mnuExit")) {
    about.findChild<QAction*>(close_by)->trigger();
  } else if (close_by == QStringLiteral("close")) {
    about.close();
  } else if (close_by == QStringLiteral("enter")) {
    // The box goes at the press; the key is let go over the login.
    QTest::keyPress(&about, Qt::Key_Return);
    // The field holds "ann", so a login that confirmed on the release of Return would take the
    // name here and fail the visibility check below.
    QTest::keyRelease(f.txtIn, Qt::Key_Return);
  } else if (close_by == QStringLiteral("esc")) {
    QTest::keyClick(&about, Qt::Key_Escape);
  } else {
    QTest::mouseClick(about.findChild<QWidget*>(close_by), Qt::LeftButton);
  }
  QVERIFY(!about.isVisible());
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
  QVERIFY(f.login.isVisible());

  // The same click that had no effect before now logs in, which shows that it was the box that
  // held it off and not a wrong position.
  QTest::mouseClick(f.login.windowHandle(), Qt::LeftButton, {}, ok);
  QTRY_VERIFY(f.chat.main->isVisible());
}

// The splash's time ran from show(), before the window was on screen, so it
// was seen for less than three seconds.
void LoginTest::splashStaysThreeSecondsOnScreen() {
  frmSplash splash;
  splash.winId();  // the window exists, so its expose can be watched
  QElapsedTimer on_screen;
  // With a countdown begun at show(), 400 of the 3000 ms would be gone before the clock starts,
  // and it would read about 2600.
  SlowExpose window_manager(*splash.windowHandle(), 400, on_screen);
  qint64 shown_ms = -1;
  connect(&splash, &frmSplash::TimeUp, this, [&] {
    // The time is taken only if the splash is already hidden when TimeUp comes. If it were still
    // visible, shown_ms would stay at -1 and the wait below would run out.
    if (!splash.isVisible()) shown_ms = on_screen.elapsed();
  });

  splash.show();
  // 6000 ms leaves ample room for the 400 ms delay and the three seconds on screen.
  QTRY_VERIFY_WITH_TIMEOUT(shown_ms >= 0, 6000);
  QVERIFY2(shown_ms >= 3000, qPrintable(QString::number(shown_ms)));
}

void LoginTest::programRunsSplashLoginChat_data() {
  QTest::addColumn<bool>("log_in");
  QTest::newRow("log in, chat, close") << true;
  QTest::newRow("leave from the login") << false;
}

// Runs the whole program in one test, from Start() to Finished, with a fixed clock, random source
// and beeper. These are declared before the program and so outlive it.
void LoginTest::programRunsSplashLoginChat() {
  QFETCH(bool, log_in);
  DataFixture data;
  FixedClock clock;
  CyclingRandom random;
  CountingBeeper beeper;
  Program program(data.folder(), {clock, random, beeper});
  // A time scale of 0 takes the waits out of the typing, so the test does not have to sit through
  // the greeting.
  program.main_window().typist().set_time_scale(0);
  QSignalSpy finished(&program, &Program::Finished);

  program.Start();
  // The program deletes the splash by itself. A QPointer turns null at that moment, which a plain
  // pointer would not show.
  QPointer<frmSplash> splash = program.splash();
  QVERIFY(splash->isVisible());
  QVERIFY(!program.login().isVisible());
  QVERIFY(!program.login().mask().isEmpty());  // every window is clipped
  std::string version_record = "|VERSION|>|";
  version_record.append(kVersion).append("|");
  // The version is on file as soon as the program has started, before anybody logs in.
  QVERIFY(data.Read("SPC.data").find(version_record) != std::string::npos);
  auto* tmrMain = splash->findChild<QTimer*>(QStringLiteral("tmrMain"));
  QCOMPARE(tmrMain->interval(), 3000);
  QVERIFY(tmrMain->isSingleShot());
  QTRY_VERIFY(tmrMain->isActive());  // from its first paint

  // Changing the interval of a running QTimer restarts it with the new value, so the three seconds
  // shrink to 1 ms. Waiting for isActive() first proves that the splash started it unaided.
  tmrMain->setInterval(1);
  QTRY_VERIFY(program.login().isVisible());
  QTRY_VERIFY(splash.isNull());

  auto* name = program.login().findChild<QLineEdit*>(QStringLiteral("txtIn"));
  QTest::keyClicks(name, QStringLiteral("ann"));
  if (!log_in) {
    QTest::mouseClick(
        program.login().findChild<QWidget*>(QStringLiteral("cmdExit")),
        Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    // Nobody was logged in, so leaving from here must not write a logout either.
    QCOMPARE(data.CountLines("LOG.data", "LOGGED OUT"), 0);
    return;
  }
  QTest::keyClick(name, Qt::Key_Return);
  QVERIFY(program.main_window().isVisible());
  QTRY_VERIFY(!program.main_window().busy());
  // Giving way to the chat hides the login but does not end the program; only closing the chat
  // does.
  QCOMPARE(finished.count(), 0);
  program.main_window().close();
  QCOMPARE(finished.count(), 1);
  QCOMPARE(data.CountLines("LOG.data", "'Ann' LOGGED IN"), 1);
  QCOMPARE(data.CountLines("LOG.data", "LOGGED OUT"), 1);
}

void LoginTest::programKeysWorkFromEveryWindow_data() {
  QTest::addColumn<QString>("window");  // the active one
  QTest::addColumn<QString>("key");
  QTest::newRow("about from login, ctrl+q") << "about-login"
                                            << "ctrl+q";
  QTest::newRow("about from chat, ctrl+q") << "about-chat"
                                           << "ctrl+q";
  QTest::newRow("history, ctrl+q") << "history"
                                   << "ctrl+q";
  QTest::newRow("about from chat, ctrl+h") << "about-chat"
                                           << "ctrl+h";
  QTest::newRow("history, ctrl+h") << "history"
                                   << "ctrl+h";
}

// Brings one window to the front, sends it a program-wide key and checks the result: Ctrl+Q ends
// the run, Ctrl+H moves on to another window.
void LoginTest::programKeysWorkFromEveryWindow() {
  QFETCH(QString, window);
  QFETCH(QString, key);
  DataFixture data;
  FixedClock clock;
  CyclingRandom random;
  CountingBeeper beeper;
  Program program(data.folder(), {clock, random, beeper});
  program.main_window().typist().set_time_scale(0);
  QSignalSpy finished(&program, &Program::Finished);
  program.Start();
  // Works whether or not the timer runs yet: QTimer keeps a new interval for a later start() and
  // restarts a running countdown.
  program.splash()
      ->findChild<QTimer*>(QStringLiteral("tmrMain"))
      ->setInterval(1);
  QTRY_VERIFY(program.login().isVisible());
  // The About box is the target in both "about" cases; only "history" changes this further down.
  QWidget* active = &program.about();
  if (window == QStringLiteral("about-login")) {
    program.login().findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
  } else {
    auto* name = program.login().findChild<QLineEdit*>(QStringLiteral("txtIn"));
    QTest::keyClicks(name, QStringLiteral("ann"));
    QTest::keyClick(name, Qt::Key_Return);
    // The greeting has to be over before a menu entry is used, so that the key meets a chat at
    // rest.
    QTRY_VERIFY(!program.main_window().busy());
    const char* entry =
        window == QStringLiteral("history") ? "mnuHistory" : "mnuAbout";
    program.main_window().findChild<QAction*>(entry)->trigger();
    if (window == QStringLiteral("history")) active = &program.history();
  }
  QVERIFY(active->isVisible());
  // Qt matches shortcuts against the active window, so being visible is not enough before the key
  // is sent.
  QTRY_VERIFY(active->isActiveWindow());
  if (key == QStringLiteral("ctrl+q")) {
    QTest::keyClick(active, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(finished.count(), 1);
    return;
  }
  QTest::keyClick(active, Qt::Key_H, Qt::ControlModifier);
  QCOMPARE(finished.count(), 0);
  QVERIFY(!active->isVisible());
  // From the About box the history opens; from the history, the chat.
  QCOMPARE(program.history().isVisible(), active == &program.about());
  QVERIFY(program.main_window().isVisible());
}

}  // namespace ondri::testing

QTEST_MAIN(ondri::testing::LoginTest)
#include "login_test.moc"
