/*
 * Picks the scale the windows start with and applies it to the running application. A choice saved
 * for the screen's exact pixel size comes first; otherwise the step nearest to the screen's share
 * of an 800x600 one is taken. ApplyScale uses Qt's private scaling interface and mutes one warning
 * meanwhile.
 */
#include "ui/screen_scale.h"

#include <QtGui/private/qhighdpiscaling_p.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <cmath>

namespace ondri {

namespace {

constexpr int kSkinScreenWidth = 800;
constexpr int kSkinScreenHeight = 600;

// Each screen size keeps its own choice, under a key such as "size/1920x1080".
QString Key(QSize screen) {
  return QStringLiteral("size/%1x%2").arg(screen.width()).arg(screen.height());
}

QSettings Settings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope,
                   QStringLiteral("Ondri"), QStringLiteral("ondri"));
}

bool IsStep(double scale) {
  for (double step : kScaleSteps) {
    if (step == scale) return true;
  }
  return false;
}

}  // namespace

double AutomaticScale(QSize screen) {
  // Also takes the invalid size that ScreenPixels returns when there is no screen.
  if (screen.isEmpty()) return 1;
  // The tighter direction decides: 1920x1080 gives min(2.4, 1.8) = 1.8.
  const double share =
      std::min(static_cast<double>(screen.width()) / kSkinScreenWidth,
               static_cast<double>(screen.height()) / kSkinScreenHeight);
  double best = kScaleSteps.front();
  for (double step : kScaleSteps) {
    // On a tie the step that comes first in kScaleSteps stays.
    if (std::abs(step - share) < std::abs(best - share)) best = step;
  }
  return best;
}

std::optional<double> SavedSizeChoice(QSize screen) {
  bool number = false;
  const double scale = Settings().value(Key(screen)).toDouble(&number);
  // A missing key fails the conversion, and an edited value that is not a step counts as no
  // choice.
  if (!number || !IsStep(scale)) return std::nullopt;
  return scale;
}

void SaveSizeChoice(QSize screen, std::optional<double> scale) {
  QSettings settings = Settings();
  if (scale) {
    settings.setValue(Key(screen), *scale);
  } else {
    settings.remove(Key(screen));
  }
}

double StartScale(QSize screen) {
  return SavedSizeChoice(screen).value_or(AutomaticScale(screen));
}

QString ScaleName(double scale) {
  return QString::number(scale) + QChar(0x00D7);
}

QSize ScreenPixels() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  // size() is in device-independent pixels: 1280x720 at a ratio of 1.5 gives 1920x1080.
  return (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
}

namespace {

QtMessageHandler previous_handler = nullptr;

// Qt warns when the factor changes with windows made; RescaleWindows makes
// them anew, so the warning says nothing.
void DropFactorWarning(QtMsgType type, const QMessageLogContext& context,
                       const QString& message) {
  if (message.startsWith(QLatin1String("QHighDpiScaling::setFactor"))) return;
  if (previous_handler != nullptr) previous_handler(type, context, message);
}

}  // namespace

void ApplyScale(double scale) {
  // The filter stays in place only for the call below; other messages meanwhile go on to the
  // previous handler.
  previous_handler = qInstallMessageHandler(&DropFactorWarning);
  QHighDpiScaling::setGlobalFactor(scale);
  qInstallMessageHandler(previous_handler);
}

}  // namespace ondri
