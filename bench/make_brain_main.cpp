// ondri_make_brain: writes a generated brain to stdout, for the peer
// comparison (bench/peers), which gives every engine the same lines.
//
//   ondri_make_brain LINES > BRN.data
#include <cstdio>
#include <iostream>
#include <string>

#include "bench/sample_knowledge.h"

int main(int argc, char** argv) {
  std::size_t lines = 0;
  try {
    if (argc == 2) lines = std::stoul(argv[1]);
  } catch (const std::exception&) {
    lines = 0;
  }
  if (lines == 0) {
    std::cerr << "usage: ondri_make_brain LINES\n";
    return 2;
  }
  const std::string brain =
      ondri::bench::MakeBrain(lines, ondri::bench::BrainMix::kConversation);
  return std::fwrite(brain.data(), 1, brain.size(), stdout) == brain.size() ? 0
                                                                            : 1;
}
