// Shared pieces of the window tests, on top of tests/support: a fake
// beeper, a DATA folder with small default knowledge, and a chat window on
// them.
#ifndef ONDRI_TESTS_UI_UI_TEST_SUPPORT_H_
#define ONDRI_TESTS_UI_UI_TEST_SUPPORT_H_

#include <QEvent>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/chat_session.h"
#include "engine/engine.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_data_folder.h"
#include "ui/beeper.h"
#include "ui/frm_about.h"
#include "ui/frm_history.h"
#include "ui/frm_main.h"
#include "ui/qt_idle_timer.h"

class QLineEdit;
class QPlainTextEdit;

namespace ondri::testing {

class CountingBeeper : public Beeper {
 public:
  void Beep() override { ++beeps; }
  int beeps = 0;
};

// A temporary DATA folder whose nine knowledge files hold small defaults,
// written with CR LF line ends; LOG.data only once the program writes it.
class DataFixture : public TempDataFolder {
 public:
  // Files not named in `files` get the defaults.
  explicit DataFixture(const std::map<std::string, std::string>& files = {});

  // dir() as Qt takes it.
  QString path() const { return QString::fromStdString(dir().string()); }
};

// Lines joined with CR LF, each one ended.
std::string Lines(std::initializer_list<std::string> lines);

// Runs `probe` at the first yield to the event loop after `target` next
// receives an event of `type`: the event is seen before its handler runs,
// and the probe is posted so it runs once the handler lets events through.
class YieldProbe : public QObject {
 public:
  YieldProbe(QObject& target, QEvent::Type type, std::function<void()> probe);
  bool fired() const { return fired_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QEvent::Type type_;
  std::function<void()> probe_;
  bool armed_ = true;
  bool fired_ = false;
};

// A started engine and a chat window on a DATA fixture, typing at once.
struct ChatFixture {
  explicit ChatFixture(const std::map<std::string, std::string>& files = {});
  ~ChatFixture();

  // Shows the window, makes it active and runs FormStart to its end.
  [[nodiscard]] bool Start();
  // Waits until no action is under way.
  bool WaitIdle(int timeout_ms = 5000);
  QString output() const;
  // The number of log lines that begin with `prefix`.
  int LogCount(const std::string& prefix) const;

  DataFixture data;
  FixedClock clock;
  CyclingRandom random;
  CountingBeeper beeper;
  QtIdleTimer timer;
  ChatSession session;
  Engine& engine;            // the session's
  bool initialised = false;  // the session's start-up saved SPC.data
  frmAbout about;
  frmHistory history;
  std::unique_ptr<frmMain> main;

  QLineEdit* txtIn = nullptr;
  QPlainTextEdit* txtOut = nullptr;
  QWidget* cmdOK = nullptr;
};

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_UI_UI_TEST_SUPPORT_H_
