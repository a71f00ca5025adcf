// How large the windows are drawn. The skin was drawn for an 800 x 600
// screen; on a larger one that reports no density, the windows are scaled
// so they take about the same share of it. The user may pick a size of
// their own from the icon menu; it is kept per screen size in the user's
// settings (QSettings: ~/.config/Ondri/ondri.ini), not in the data folder.
//
//   ApplyScale(StartScale(screen_size));   // once, before any window shows
//   SaveSizeChoice(screen_size, 1.5);      // or std::nullopt: automatic
#ifndef ONDRI_UI_SCREEN_SCALE_H_
#define ONDRI_UI_SCREEN_SCALE_H_

#include <QSize>
#include <QString>
#include <array>
#include <optional>

namespace ondri {

// The sizes the windows can be drawn at.
inline constexpr std::array<double, 5> kScaleSteps = {1, 1.5, 2, 2.5, 3};

// The step nearest to the share of `screen` an 800 x 600 screen gives
// (the smaller of the two ratios), from 1 up to 3.
double AutomaticScale(QSize screen);

// The user's choice for a screen of this size; empty for automatic.
std::optional<double> SavedSizeChoice(QSize screen);
void SaveSizeChoice(QSize screen, std::optional<double> scale);

// The scale to start with on a screen of this size: the saved choice, else
// the automatic one.
double StartScale(QSize screen);

// "1.5×".
QString ScaleName(double scale);

// The primary screen's size in device pixels; empty without a screen.
QSize ScreenPixels();

// Draws every window `scale` times as large from now on. Windows created
// before keep their native size until they are shown again.
void ApplyScale(double scale);

}  // namespace ondri

#endif  // ONDRI_UI_SCREEN_SCALE_H_
