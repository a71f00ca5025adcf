// Phrase replacement on any table and text. Input: the table's file
// contents, "`", the text. Every call must end, and no result may grow past
// the limit of a pass.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "knowledge/phrase_table.h"

using ondri::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const auto slices = ondri::fuzz::Slices(data, size, 2);
  const std::vector<ondri::PhraseEntry> table =
      ondri::ParsePhraseTable(slices[0]);
  const std::string_view text = slices[1];

  for (const ondri::PhraseEntry& entry : table) {
    const std::string out =
        ondri::ReplacePhrase(entry.phrase, text, entry.replacement);
    // Each step replaces one occurrence, and the steps are bounded by the
    // padded text's length.
    const std::size_t padded = text.size() + 2;
    Check(out.size() <=
              padded + (2 * padded + 64) * (entry.replacement.size() + 2),
          "ReplacePhrase grows by at most one replacement a step");
  }
  // A pass never takes the text past its limit; two passes, past the limit
  // of what the first left.
  const std::string one = ondri::ApplyOnePass(table, text);
  Check(one.size() <= ondri::PassLimit(text), "ApplyOnePass stays bounded");
  const std::string two = ondri::ApplyTwoPasses(table, text);
  Check(two.size() <= 2 * ondri::PassLimit(text) + ondri::kPassHeadroom,
        "ApplyTwoPasses stays bounded");
  return 0;
}
