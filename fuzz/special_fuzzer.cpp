// Reading and writing special-variable records. Input: a line of SPC.data,
// "`", a name, "`", a value.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "knowledge/special_store.h"
#include "knowledge/text.h"

namespace {

using ondri::SpecialVar;
using ondri::fuzz::Check;

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// A record the store could hold: its name as loading leaves names (upper
// case, no bar, no ">"), its value without ">" and without a line break.
bool Writable(const SpecialVar& record) {
  return record.name == ondri::ToUpper(record.name) &&
         record.name.find_first_of("|>") == std::string::npos &&
         !HasLineBreak(record.name) &&
         record.value.find('>') == std::string::npos &&
         !HasLineBreak(record.value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const auto slices = ondri::fuzz::Slices(data, size, 3);

  // Whatever a line holds, a record read from it is written and read back
  // as itself when its value allows.
  if (const std::optional<SpecialVar> read =
          ondri::ParseSpecialLine(slices[0])) {
    Check(read->name == ondri::ToUpper(read->name), "names are upper case");
    if (Writable(*read)) {
      const std::optional<SpecialVar> back =
          ondri::ParseSpecialLine(ondri::FormatSpecialLine(*read));
      Check(back.has_value() && *back == *read,
            "a record read from a line survives being written again");
    }
  }

  const SpecialVar made{std::string(slices[1]), std::string(slices[2])};
  if (Writable(made)) {
    const std::optional<SpecialVar> back =
        ondri::ParseSpecialLine(ondri::FormatSpecialLine(made));
    Check(back.has_value() && *back == made,
          "a written record reads back as itself");
  }
  return 0;
}
