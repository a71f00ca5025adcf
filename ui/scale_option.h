// The --scale option of the desktop program, read from the raw command line
// before the QApplication exists, since Qt takes its scale factor then.
//
//   ScaleOption option = FindScaleOption(argc, argv);  // "--scale 2"
//   if (option.error) ...; else if (option.given) SetScaleFactor(option);
#ifndef ONDRI_UI_SCALE_OPTION_H_
#define ONDRI_UI_SCALE_OPTION_H_

#include <string>
#include <string_view>

namespace ondri {

struct ScaleOption {
  bool given = false;
  // The value is not one of the scales taken (1, 1.5, 2, 2.5, 3).
  bool error = false;
  // The value as given ("1.5"), when it is valid.
  std::string value;
};

// Whether `value` names a scale the windows are drawn for: 1, 1.5, 2, 2.5 or 3.
bool IsKnownScale(std::string_view value);

// Finds "--scale N" or "--scale=N" in `argv` (the last one wins), skipping
// the value of --data and stopping at "--".
ScaleOption FindScaleOption(int argc, const char* const* argv);

// Sets QT_SCALE_FACTOR to the option's value. Call before the QApplication
// is created.
void SetScaleFactor(const ScaleOption& option);

}  // namespace ondri

#endif  // ONDRI_UI_SCALE_OPTION_H_
