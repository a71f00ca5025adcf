#include "ui/program.h"

#include <QAction>

#include "ui/beeper.h"

namespace ondri {

Program::Program(DataFolder folder, Parts parts)
    : session_(std::move(folder), {tmrStart_, parts.clock, parts.random}),
      history_(session_),
      main_(session_, tmrStart_, parts.random, parts.beeper, about_, history_),
      login_(session_, main_, about_) {
  connect(&login_, &frmLogin::ExitRequested, this, &Program::Finished);
  connect(&main_, &frmMain::Unloaded, this, &Program::Finished);
  AddProgramKeys(about_);
  AddProgramKeys(history_);
}

void Program::AddProgramKeys(QWidget& window) {
  // Ctrl+Q and Ctrl+H do here what they do in the chat (or login) window.
  auto* quit = new QAction(QStringLiteral("E&xit"), &window);
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  window.addAction(quit);
  connect(quit, &QAction::triggered, this, [this] {
    if (main_.isVisible()) {
      main_.close();
    } else {
      login_.close();
    }
  });
  auto* history = new QAction(QStringLiteral("&History"), &window);
  history->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  window.addAction(history);
  connect(history, &QAction::triggered, this, [this] {
    if (history_.isVisible()) {
      // Pressed again, it goes back to the chat.
      history_.Close();
      main_.activateWindow();
    } else if (main_.isVisible()) {
      about_.Close();
      history_.ShowBeside(main_);
    }
  });
}

void Program::Start() {
  auto* splash = new frmSplash;
  splash_ = splash;
  // SPC.data that cannot be saved now is saved again at every rendering.
  static_cast<void>(session_.Start());
  ShapeWindows({&main_, &about_, &history_, &login_, splash},
               login_.skin_top());
  connect(splash, &frmSplash::TimeUp, this, [this, splash] {
    login_.show();
    login_.raise();
    login_.activateWindow();
    // Deferred because the splash is still emitting TimeUp; splash_ becomes null once it is
    // deleted.
    splash->deleteLater();
  });
  splash->show();
}

}  // namespace ondri
