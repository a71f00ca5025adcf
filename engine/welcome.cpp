#include "engine/welcome.h"

#include <string>

#include "engine/renderer.h"
#include "knowledge/text.h"

namespace ondri {
namespace {

// A name as the store keeps it, upper-cased: the login stores the typed
// name as literal text.
std::string NameKey(std::string_view name) {
  return ToUpper(TrimSpaces(AsLiteralText(TrimSpaces(name))));
}

}  // namespace

bool IsReturningUser(std::string_view stored, std::string_view typed) {
  const std::string key = NameKey(typed);
  return !key.empty() && key == NameKey(stored);
}

}  // namespace ondri
