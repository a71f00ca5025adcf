// What a pattern's wildcards stood for in the sentence it matched.
#ifndef ONDRI_ENGINE_CAPTURES_H_
#define ONDRI_ENGINE_CAPTURES_H_

#include <string>
#include <vector>

namespace ondri {

// Entry 0 holds every wildcard's text joined; entry i the text of the i-th
// wildcard position, in the user's letter case.
using Captures = std::vector<std::string>;

}  // namespace ondri

#endif  // ONDRI_ENGINE_CAPTURES_H_
