// The opening line of a run: "START", or for a user who logs in again
// under the name already remembered, "START_AGAIN" when the knowledge has
// such a record.
#ifndef ONDRI_ENGINE_WELCOME_H_
#define ONDRI_ENGINE_WELCOME_H_

#include <string_view>

namespace ondri {

inline constexpr std::string_view kStartSpecial = "START";
inline constexpr std::string_view kStartAgainSpecial = "START_AGAIN";

// True when the name typed at the login is the one stored from an earlier
// login (USER_NAME's value), letter case and spaces at the ends aside, and
// is not empty.
//   IsReturningUser("Mary Ann", " mary ANN ") == true
//   IsReturningUser("", "") == false
bool IsReturningUser(std::string_view stored, std::string_view typed);

}  // namespace ondri

#endif  // ONDRI_ENGINE_WELCOME_H_
