/*
 * Builds a chat window on a temporary DATA folder so that tests can drive it and read its text and
 * log. ChatFixture's constructor writes the files, joins session, engine and window and starts the
 * session; Start() then shows the window and waits until the opening is over. YieldProbe stands
 * apart: it lets a test run code in the middle of a handler that yields to the event loop.
 */
#include "tests/ui/ui_test_support.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTest>

#include "tests/support/engine_peer.h"
#include "ui/typist.h"

namespace ondri::testing {

namespace {

const std::map<std::string, std::string>& DefaultFiles() {
  static const auto* files = new std::map<std::string, std::string>{
      {"BRN.data", Lines({
                       "|HELLO|>|Hi there|",
                       "|PACE|>|abcdefghij|",
                       "|COMMA|>|abcd,fghij|",
                       "|ASK|>|Why?|>|WHY|",
                       "|CONT|>|Go on.|>|WHY,*:CONT|",
                   })},
      {"JNT.data", ""},
      {"CNV.data", ""},
      {"CAS.data", ""},
      {"PN1.data", ""},
      {"PN2.data", ""},
      {"PNF.data", ""},
      {"SPC.data", Lines({
                       "|USER_NAME|>||",
                       "|VERSION|>|0.0.0|",
                       "|START|>|Hello.|",
                       "|ERR|>|Sorry?|",
                   })},
      {"STR.data", Lines({"|How was your day?|>||"})},
  };
  return *files;
}

}  // namespace

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

DataFixture::DataFixture(const std::map<std::string, std::string>& files) {
  for (const auto& [name, lines] : DefaultFiles()) {
    const auto given = files.find(name);
    // The loop walks the defaults, so a name in `files` that is not among them is never written.
    Write(name, given == files.end() ? lines : given->second);
  }
}

YieldProbe::YieldProbe(QObject& target, QEvent::Type type,
                       std::function<void()> probe)
    : type_(type), probe_(std::move(probe)) {
  target.installEventFilter(this);
}

bool YieldProbe::eventFilter(QObject*, QEvent* event) {
  if (armed_ && event->type() == type_) {
    // Disarmed before posting, so later events of the same type post no second probe.
    armed_ = false;
    // Queued because a direct call would run the probe here, before the target has handled the
    // event.
    QMetaObject::invokeMethod(
        this,
        [this] {
          fired_ = true;
          probe_();
        },
        Qt::QueuedConnection);
  }
  // False passes the event on to the target, whose handler must still run.
  return false;
}

ChatFixture::ChatFixture(const std::map<std::string, std::string>& files)
    : data(files),
      session(data.folder(), {timer, clock, random}),
      engine(ChatSessionTestPeer::EngineOf(session)),
      history(session),
      main(std::make_unique<frmMain>(session, timer, random, beeper, about,
                                     history)) {
  main->typist().set_time_scale(0);
  initialised = session.Start();
  txtIn = main->findChild<QLineEdit*>(QStringLiteral("txtIn"));
  txtOut = main->findChild<QPlainTextEdit*>(QStringLiteral("txtOut"));
  cmdOK = main->findChild<QWidget*>(QStringLiteral("cmdOK"));
}

ChatFixture::~ChatFixture() = default;

bool ChatFixture::Start() {
  if (!initialised) return false;
  main->show();
  main->activateWindow();
  if (!QTest::qWaitForWindowActive(main.get())) return false;
  main->FormStart();
  return WaitIdle();
}

bool ChatFixture::WaitIdle(int timeout_ms) {
  // qWaitFor keeps processing events while it waits, so timers and queued calls can still run and
  // bring the window to rest.
  return QTest::qWaitFor([this] { return !main->busy(); }, timeout_ms);
}

QString ChatFixture::output() const { return txtOut->toPlainText(); }

int ChatFixture::LogCount(const std::string& prefix) const {
  return data.CountLines("LOG.data", prefix);
}

}  // namespace ondri::testing
