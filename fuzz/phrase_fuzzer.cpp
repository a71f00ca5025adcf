// Phrase replacement on any table and text. Input: the table's file
// contents, "`", the text. Every call must end, no result may grow past the
// limit of a pass, and on small inputs every result must equal the plain
// reference's (which restarts its search after every step), and the
// indexed passes must give what the plain passes give.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "knowledge/phrase_table.h"
#include "tests/knowledge/phrase_reference.h"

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
  // The reference is quadratic: small inputs only.
  if (text.size() <= 256 && table.size() <= 8) {
    for (const ondri::PhraseEntry& entry : table) {
      Check(ondri::ReplacePhrase(entry.phrase, text, entry.replacement) ==
                ondri::reference::ReplacePhrase(entry.phrase, text,
                                                entry.replacement),
            "ReplacePhrase agrees with the reference");
    }
    Check(ondri::ApplyOnePass(table, text) ==
              ondri::reference::ApplyOnePass(table, text),
          "ApplyOnePass agrees with the reference");
    Check(ondri::ApplyTwoPasses(table, text) ==
              ondri::reference::ApplyTwoPasses(table, text),
          "ApplyTwoPasses agrees with the reference");
  }
  // The indexed passes, which skip entries whose first word the text lacks,
  // give what the plain ones give.
  const std::string one = ondri::ApplyOnePass(table, text);
  Check(ondri::IndexedPass(ondri::PrepareOnePass(table)).Run(text) == one,
        "the indexed pass agrees with the plain one");
  {
    ondri::PreparedSwapTable swap = ondri::PrepareTwoPasses(table);
    const ondri::IndexedPass wrap(std::move(swap.wrap));
    const ondri::IndexedPass unwrap(std::move(swap.unwrap));
    Check(unwrap.Run(wrap.Run(text)) == ondri::ApplyTwoPasses(table, text),
          "the indexed passes agree with the plain ones");
  }
  // A pass never takes the text past its limit; two passes, past the limit
  // of what the first left.
  Check(one.size() <= ondri::PassLimit(text), "ApplyOnePass stays bounded");
  const std::string two = ondri::ApplyTwoPasses(table, text);
  Check(two.size() <= 2 * ondri::PassLimit(text) + ondri::kPassHeadroom,
        "ApplyTwoPasses stays bounded");
  return 0;
}
