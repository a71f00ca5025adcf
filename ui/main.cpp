// Ondri, the desktop program: chooses its data folder (--data DIR,
// ONDRI_DATA, DATA beside the executable, or the user's own folder made from
// the installed knowledge), then runs the splash, the login and the chat
// window. The windows are drawn at the size that suits the screen, or
// --scale N times as large.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/std_platform.h"
#include "engine/version.h"
#include "knowledge/data_folder.h"
#include "knowledge/data_folder_choice.h"
#include "ui/beeper.h"
#include "ui/data_check.h"
#include "ui/program.h"
#include "ui/scale_option.h"
#include "ui/screen_scale.h"
#include "ui/skin.h"

namespace {

// The library's messages begin in lower case; a box shows a sentence.
QString Sentence(const std::string& text) {
  QString sentence = QString::fromStdString(text);
  if (!sentence.isEmpty()) sentence[0] = sentence[0].toUpper();
  return sentence;
}

}  // namespace

// Whether there is a display to open windows on, or a platform named for
// Qt to use instead.
bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

bool AsksForHelpOrVersion(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h" || argument == "--version" ||
        argument == "-v" || argument == "--help-all") {
      return true;
    }
  }
  return false;
}

int main(int argc, char* argv[]) {
  if (!HasDisplay()) {
    if (!AsksForHelpOrVersion(argc, argv)) {
      std::fputs(
          "ondri: no display to open a window on (DISPLAY is not set); "
          "ondri-chat talks with Ondri in this terminal\n",
          stderr);
      return 1;
    }
    // --help and --version open no window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Qt takes its scale factor when the application is created.
  const ondri::ScaleOption scale = ondri::FindScaleOption(argc, argv);
  if (scale.error) {
    std::fputs("ondri: --scale takes 1, 1.5, 2, 2.5 or 3\n", stderr);
    return 2;
  }
  ondri::SetScaleFactor(scale);
  // 1.5 stays 1.5 rather than rounding to a whole factor.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication app(argc, argv);
  // A screen that reports no density gets the size that suits it (or the
  // one the user chose for it), unless the run names one itself.
  if (!scale.given && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR") &&
      QGuiApplication::primaryScreen() != nullptr &&
      QGuiApplication::primaryScreen()->devicePixelRatio() == 1.0) {
    ondri::ApplyScale(ondri::StartScale(ondri::ScreenPixels()));
  }
  QApplication::setApplicationName(QStringLiteral("Ondri"));
  QApplication::setApplicationVersion(QString::fromLatin1(
      ondri::kVersion.data(), static_cast<qsizetype>(ondri::kVersion.size())));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "A small chat companion that types its answers back.\n"
      "The knowledge folder is the DIR of --data, else $ONDRI_DATA, else "
      "DATA beside the program, else $XDG_DATA_HOME/ondri "
      "(~/.local/share/ondri unless XDG_DATA_HOME is set)."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption data_option(
      QStringList{QStringLiteral("data")},
      QStringLiteral("Use DIR as the knowledge folder."),
      QStringLiteral("DIR"));
  parser.addOption(data_option);
  // Read before the application exists (above); declared for --help.
  const QCommandLineOption scale_option(
      QStringList{QStringLiteral("scale")},
      QStringLiteral("Draw the windows N times as large (1, 1.5, 2, 2.5 or "
                     "3) instead of the size that suits the screen. Sets "
                     "QT_SCALE_FACTOR."),
      QStringLiteral("N"));
  parser.addOption(scale_option);
  parser.process(app);  // --help, --version and bad options end the run here
  std::optional<std::filesystem::path> data;
  if (parser.isSet(data_option)) {
    const QString dir = parser.value(data_option);
    if (dir.isEmpty()) {
      std::fputs("ondri: --data needs a folder\n", stderr);
      return 2;
    }
    data = std::filesystem::path(QFile::encodeName(dir).toStdString());
  }

  // The chat window's close path, or the login's exit, ends the run.
  QApplication::setQuitOnLastWindowClosed(false);
  ondri::LoadSkinFont();
  // Menus and message boxes in the skin's font too.
  QApplication::setFont(ondri::SkinFont());
  QApplication::setWindowIcon(ondri::SkinIcon());

  const ondri::DataFolderChoice choice =
      ondri::ResolveDataFolder(ondri::ProcessDataFolderInputs(data));
  if (!choice.error.empty()) {
    QMessageBox::critical(nullptr, QStringLiteral("Ondri"),
                          QStringLiteral("Ondri cannot start.\n\n%1")
                              .arg(Sentence(choice.error)));
    return 1;
  }
  for (const std::string& warning : choice.warnings) {
    QMessageBox::warning(nullptr, QStringLiteral("Ondri"), Sentence(warning));
  }
  const ondri::DataFolder& folder = choice.folder;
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
