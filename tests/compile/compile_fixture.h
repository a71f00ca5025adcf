// Compiling a small source of one or more files, for the compiler's tests.
#ifndef ONDRI_TESTS_COMPILE_COMPILE_FIXTURE_H_
#define ONDRI_TESTS_COMPILE_COMPILE_FIXTURE_H_

#include <string>
#include <vector>

#include "tools/compile/knowledge_compiler.h"

namespace ondri::testing {

// One file "a.ondri" holding text.
inline CompileResult CompileOne(const std::string& text,
                                const CompileOptions& options = {}) {
  return CompileKnowledge({{"a.ondri", text}}, options);
}

inline std::vector<std::string> Lines(const CompileResult& result,
                                      const std::string& file) {
  return result.files.at(file).lines;
}

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_COMPILE_COMPILE_FIXTURE_H_
