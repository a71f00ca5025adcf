// The running program's version, set by the build.
#ifndef ONDRI_ENGINE_VERSION_H_
#define ONDRI_ENGINE_VERSION_H_

#include <string_view>

namespace ondri {

#ifndef ONDRI_VERSION_TEXT
#define ONDRI_VERSION_TEXT "1.2.0"
#endif

// Major, minor and revision joined by ".": "1.2.0".
inline constexpr std::string_view kVersion = ONDRI_VERSION_TEXT;

}  // namespace ondri

#endif  // ONDRI_ENGINE_VERSION_H_
