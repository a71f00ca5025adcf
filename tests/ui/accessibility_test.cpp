// What assistive tools see through Qt's accessibility interfaces: a name for
// every control, the hot areas as buttons that can be pressed, and the reply
// box telling its whole text once it is typed.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <vector>

#include "tests/ui/ui_test_support.h"
#include "ui/frm_history.h"
#include "ui/frm_login.h"
#include "ui/typist.h"

namespace ondri::testing {

namespace {

// Listens to Qt's accessibility events through Hear, which files them in the list Heard returns,
// while the tests read names, roles and actions through Interface. Windows builds the four windows
// for the table-driven tests, which pick one by its object name; tests that need a conversation
// use a ChatFixture alone. The typing tests clear the list, start a text, wait for the end of
// typing and then count what Told finds for the reply box. initTestCase has to run first, because
// it switches accessibility on and installs the handler.
struct Windows {
  Windows() : login(chat.session, *chat.main, chat.about) {}

  // Falls through to the history window for every name not matched above, so a misspelt name in a
  // data row tests that window instead of failing.
  QWidget* Named(const QString& name) {
    if (name == QStringLiteral("frmMain")) return chat.main.get();
    if (name == QStringLiteral("frmLogin")) return &login;
    if (name == QStringLiteral("frmAbout")) return &chat.about;
    return &chat.history;
  }

  // Declared before login because members are built in this order and login's constructor takes
  // the session, chat window and About box from it. Destruction runs the other way, so login goes
  // first.
  ChatFixture chat;
  frmLogin login;
};

// Null when Qt has no accessible interface for the object, or when no object is given. Qt keeps
// ownership, so callers must not delete the result.
QAccessibleInterface* Interface(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

// A text change that reached assistive tools.
struct TextEvent {
  // Only its address is compared, so an entry may stay in the list after the object is gone.
  QObject* object;
  QAccessible::Event type;
  QString inserted;
};

std::vector<TextEvent>& Heard() {
  // Made with new and not deleted, so the list still exists if an event arrives while the program
  // is shutting down.
  static auto* heard = new std::vector<TextEvent>;
  return *heard;
}

void Hear(QAccessibleEvent* event) {
  QString inserted;
  // The cast depends on the type: only these two kinds of event are read for inserted text. Other
  // kinds are recorded with an empty string.
  if (event->type() == QAccessible::TextUpdated) {
    inserted = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
  } else if (event->type() == QAccessible::TextInserted) {
    inserted = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
  }
  Heard().push_back({event->object(), event->type(), inserted});
}

// The whole texts told for `box` in one go.
QStringList Told(QObject* box) {
  QStringList told;
  for (const TextEvent& event : Heard()) {
    // Counts TextUpdated alone, so characters reported one at a time as TextInserted do not appear
    // here.
    if (event.object == box && event.type == QAccessible::TextUpdated) {
      told << event.inserted;
    }
  }
  return told;
}

}  // namespace

// Qt Test runs initTestCase once before the tests, and a slot ending in _data supplies the rows
// for the slot of the same name. A renamed pair must therefore keep matching names.
class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void everyControlHasAName_data();
  void everyControlHasAName();
  void hotAreas_data();
  void hotAreas();
  void windowsAreFramesOrDialogs_data();
  void windowsAreFramesOrDialogs();
  void pressingCmdOKSends();
  void replyIsToldWhenTyped_data();
  void replyIsToldWhenTyped();
};

void AccessibilityTest::initTestCase() {
  // As if a screen reader were listening: events are sent, and they go to
  // this handler instead of a platform bridge.
  QPlatformAccessibility* platform =
      QGuiApplicationPrivate::platformIntegration()->accessibility();
  // A skip here, in initTestCase, skips the whole test class and not just one row.
  if (platform == nullptr) QSKIP("this platform has no accessibility");
  platform->setActive(true);
  QAccessible::installUpdateHandler(&Hear);
}

void AccessibilityTest::everyControlHasAName_data() {
  QTest::addColumn<QString>("window");
  QTest::newRow("chat") << QStringLiteral("frmMain");
  QTest::newRow("login") << QStringLiteral("frmLogin");
  QTest::newRow("about") << QStringLiteral("frmAbout");
  QTest::newRow("history") << QStringLiteral("frmHistory");
}

void AccessibilityTest::everyControlHasAName() {
  QFETCH(QString, window);
  Windows windows;
  QWidget* w = windows.Named(window);
  QVERIFY(!Interface(w)->text(QAccessible::Name).isEmpty());
  int controls = 0;
  // Direct children only: the inner parts of a control, such as a text box's viewport, need no
  // name of their own.
  for (QWidget* control :
       w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (auto* menu = qobject_cast<QMenu*>(control)) {
      // Each menu entry is named by its text.
      QAccessibleInterface* entries = Interface(menu);
      // Without this check an empty menu would pass, as the loop below would have nothing to look
      // at.
      QVERIFY(entries->childCount() > 0);
      for (int i = 0; i < entries->childCount(); ++i) {
        QVERIFY(!entries->child(i)->text(QAccessible::Name).isEmpty());
      }
      continue;
    }
    ++controls;
    QVERIFY2(!Interface(control)->text(QAccessible::Name).isEmpty(),
             qPrintable(control->objectName()));
  }
  // Guards against a window whose children were not found: the loop would then check nothing and
  // still pass. Menus are not counted.
  QVERIFY(controls >= 4);
}

void AccessibilityTest::hotAreas_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("role");
  QTest::addColumn<bool>("pressable");
  QTest::newRow("chat, OK")
      << QStringLiteral("frmMain") << QStringLiteral("cmdOK")
      << QStringLiteral("Send") << int(QAccessible::Button) << true;
  QTest::newRow("chat, minimise")
      << QStringLiteral("frmMain") << QStringLiteral("cmdMinimize")
      << QStringLiteral("Minimise") << int(QAccessible::Button) << true;
  QTest::newRow("chat, icon")
      << QStringLiteral("frmMain") << QStringLiteral("cmdIcon")
      << QStringLiteral("Menu") << int(QAccessible::ButtonMenu) << true;
  QTest::newRow("chat, title")
      << QStringLiteral("frmMain") << QStringLiteral("Title")
      << QStringLiteral("Title bar") << int(QAccessible::TitleBar) << false;
  QTest::newRow("login, close")
      << QStringLiteral("frmLogin") << QStringLiteral("cmdExit")
      << QStringLiteral("Close") << int(QAccessible::Button) << true;
  QTest::newRow("history, close")
      << QStringLiteral("frmHistory") << QStringLiteral("cmdExit")
      << QStringLiteral("Close") << int(QAccessible::Button) << true;
}

void AccessibilityTest::hotAreas() {
  QFETCH(QString, window);
  QFETCH(QString, control);
  QFETCH(QString, name);
  QFETCH(int, role);
  QFETCH(bool, pressable);
  Windows windows;
  QAccessibleInterface* area =
      Interface(windows.Named(window)->findChild<QWidget*>(control));
  QCOMPARE(area->text(QAccessible::Name), name);
  QCOMPARE(int(area->role()), role);
  QAccessibleActionInterface* actions = area->actionInterface();
  QVERIFY(actions != nullptr);
  // The title bar has an action interface too, but it must not offer a press; the other rows must.
  QCOMPARE(actions->actionNames().contains(
               QAccessibleActionInterface::pressAction()),
           pressable);
}

void AccessibilityTest::windowsAreFramesOrDialogs_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<int>("role");
  QTest::newRow("chat") << QStringLiteral("frmMain")
                        << int(QAccessible::Window);
  QTest::newRow("login") << QStringLiteral("frmLogin")
                         << int(QAccessible::Window);
  QTest::newRow("about") << QStringLiteral("frmAbout")
                         << int(QAccessible::Dialog);
  QTest::newRow("history") << QStringLiteral("frmHistory")
                           << int(QAccessible::Window);
}

void AccessibilityTest::windowsAreFramesOrDialogs() {
  QFETCH(QString, window);
  QFETCH(int, role);
  Windows windows;
  QCOMPARE(int(Interface(windows.Named(window))->role()), role);
}

void AccessibilityTest::pressingCmdOKSends() {
  ChatFixture f;
  QVERIFY(f.Start());
  f.txtIn->setText(QStringLiteral("hello"));
  QAccessibleInterface* ok = Interface(f.cmdOK);
  // Takes the route of an assistive tool, with no mouse or key event, and must end in the same
  // reply and log line as a send by hand.
  ok->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QVERIFY(f.WaitIdle());
  QCOMPARE(f.output(), QStringLiteral("Hi there"));
  QCOMPARE(f.LogCount("QUESTION |hello| "), 1);

  // The icon's press pops its menu up.
  auto* menu = f.main->findChild<QMenu*>(QStringLiteral("mnu"));
  Interface(f.main->findChild<QWidget*>(QStringLiteral("cmdIcon")))
      ->actionInterface()
      ->doAction(QAccessibleActionInterface::pressAction());
  // Checked as soon as doAction returns, so the menu has to open without blocking the caller until
  // it is closed.
  QVERIFY(menu->isVisible());
  menu->hide();
}

void AccessibilityTest::replyIsToldWhenTyped_data() {
  QTest::addColumn<QString>("what");  // "open", "idle" or a sentence
  QTest::addColumn<bool>("hurried");
  QTest::addColumn<QString>("told");
  QTest::newRow("opening line")
      << QStringLiteral("open") << false << QStringLiteral("Hello.");
  QTest::newRow("reply") << QStringLiteral("hello") << false
                         << QStringLiteral("Hi there");
  QTest::newRow("starter") << QStringLiteral("idle") << false
                           << QStringLiteral("How was your day?");
  QTest::newRow("hurried reply")
      << QStringLiteral("pace") << true << QStringLiteral("abcdefghij");
}

void AccessibilityTest::replyIsToldWhenTyped() {
  QFETCH(QString, what);
  QFETCH(bool, hurried);
  QFETCH(QString, told);
  ChatFixture f;
  // The window must be active before the start, since the focus checks at the end depend on it.
  f.main->show();
  f.main->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
  if (what != QStringLiteral("open")) {
    f.main->FormStart();
    QVERIFY(f.WaitIdle());
  }
  // Slows typing enough to be caught under way: "Hi there" has eight characters at 60 to 69 ms
  // each, about half a second.
  f.main->typist().set_time_scale(1.0);
  // Drops what the opening line and earlier rows left behind. A new box may even get the address
  // of an old one, and its texts would then be counted here.
  Heard().clear();
  if (what == QStringLiteral("open")) {
    f.main->FormStart();
  } else if (what == QStringLiteral("idle")) {
    // The idle timer is already running after the opening line, so the short interval brings its
    // tick almost at once.
    f.timer.SetInterval(1);
  } else {
    f.txtIn->setText(what);
    QTest::keyClick(f.txtIn, Qt::Key_Return);
  }
  QTRY_VERIFY(f.main->typist().typing());
  QVERIFY(Told(f.txtOut).isEmpty());  // not while it is being typed
  if (hurried) QTest::keyClick(f.txtIn, Qt::Key_Escape);
  QVERIFY(f.WaitIdle());
  // Comparing with a list of one text demands exactly one telling, whether the typing ran to its
  // end or was cut short by Esc.
  QCOMPARE(Told(f.txtOut), QStringList{told});
  // Where the user is, the focused sentence box tells it as well.
  QCOMPARE(Interface(f.txtIn)->text(QAccessible::Description), told);
  bool described = false;
  for (const TextEvent& event : Heard()) {
    described |= event.object == f.txtIn &&
                 event.type == QAccessible::DescriptionChanged;
  }
  QVERIFY(described);

  // F6 moves to the reply box and back.
  QVERIFY(f.txtIn->hasFocus());
  QTest::keyClick(f.txtIn, Qt::Key_F6);
  QVERIFY(f.txtOut->hasFocus());
  QTest::keyClick(f.txtOut, Qt::Key_F6);
  QVERIFY(f.txtIn->hasFocus());
}

}  // namespace ondri::testing

// Supplies main, which creates the application object and runs the private slots. The moc output
// is included below because the class with Q_OBJECT is defined in a .cpp.
QTEST_MAIN(ondri::testing::AccessibilityTest)
#include "accessibility_test.moc"
