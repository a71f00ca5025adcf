/*
 * Scans the raw arguments for the scale and hands a valid one to Qt through the environment. Each
 * match overwrites the result whole, so "--scale 9 --scale 2" ends as 2 with no error.
 */
#include "ui/scale_option.h"

#include <QByteArray>
#include <QtGlobal>

namespace ondri {

namespace {

constexpr std::string_view kScale = "--scale";

void Take(std::string_view value, ScaleOption& option) {
  option.given = true;
  option.error = !IsKnownScale(value);
  option.value = option.error ? std::string() : std::string(value);
}

}  // namespace

bool IsKnownScale(std::string_view value) {
  return value == "1" || value == "1.5" || value == "2" || value == "2.5" ||
         value == "3";
}

ScaleOption FindScaleOption(int argc, const char* const* argv) {
  ScaleOption option;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    if (argument == "--data") {
      // Steps over the folder, so that one named "--scale" or "--" is not read as an option.
      ++i;
    } else if (argument == kScale) {
      // A missing value is an error like a wrong one.
      Take(i + 1 < argc ? std::string_view(argv[i + 1]) : std::string_view(),
           option);
      ++i;
    } else if (argument.starts_with(kScale) &&
               argument.size() > kScale.size() &&
               argument[kScale.size()] == '=') {
      // "--scale=" leaves an empty value, which is an error; "--scaled" never gets here.
      Take(argument.substr(kScale.size() + 1), option);
    }
  }
  return option;
}

void SetScaleFactor(const ScaleOption& option) {
  // Without a valid option, a QT_SCALE_FACTOR already in the environment stays as it was.
  if (!option.given || option.error) return;
  qputenv("QT_SCALE_FACTOR", QByteArray::fromStdString(option.value));
}

}  // namespace ondri
