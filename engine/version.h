// The running program's version, from project(... VERSION ...) in the root
// CMakeLists.txt (the ondri_version target sets ONDRI_VERSION_TEXT).
#ifndef ONDRI_ENGINE_VERSION_H_
#define ONDRI_ENGINE_VERSION_H_

#include <string_view>

#ifndef ONDRI_VERSION_TEXT
#error "ONDRI_VERSION_TEXT is not set: link the ondri_version CMake target"
#endif

namespace ondri {

// Major, minor and revision joined by ".".
inline constexpr std::string_view kVersion = ONDRI_VERSION_TEXT;

}  // namespace ondri

#endif  // ONDRI_ENGINE_VERSION_H_
