// Ondri, the desktop program: finds DATA beside the executable, then runs
// the splash, the login and the chat window.
#include <QApplication>

#include "engine/std_platform.h"
#include "knowledge/data_folder.h"
#include "ui/beeper.h"
#include "ui/data_check.h"
#include "ui/program.h"
#include "ui/skin.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ondri"));
  // The chat window's close path, or the login's exit, ends the run.
  QApplication::setQuitOnLastWindowClosed(false);
  ondri::LoadSkinFont();
  // Menus and message boxes in the skin's font too.
  QApplication::setFont(ondri::SkinFont());
  QApplication::setWindowIcon(ondri::SkinIcon());

  const ondri::DataFolder folder = ondri::DefaultDataFolder();
  if (!ondri::ConfirmDataFolder(folder)) return 1;

  ondri::LocalClock clock;
  ondri::SharedRandom random;
  ondri::SystemBeeper beeper;
  ondri::Program program(folder, {clock, random, beeper});
  QObject::connect(&program, &ondri::Program::Finished, &app,
                   &QCoreApplication::quit);
  program.Start();
  return app.exec();
}
