#include "ui/program.h"

#include "ui/beeper.h"

namespace ondri {

Program::Program(DataFolder folder, Parts parts)
    : session_(std::move(folder), {tmrStart_, parts.clock, parts.random}),
      history_(session_),
      main_(session_, tmrStart_, parts.random, parts.beeper, about_, history_),
      login_(session_, main_, about_) {
  connect(&login_, &frmLogin::ExitRequested, this, &Program::Finished);
  connect(&main_, &frmMain::Unloaded, this, &Program::Finished);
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
    splash->deleteLater();
  });
  splash->show();
}

}  // namespace ondri
