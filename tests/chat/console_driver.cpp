// Reads lines through the console until the end of input, says "ok" after
// each, and writes down every event to the file named by its argument, one
// record each:
//   changed <length>:<text>   the edit line's text as the console reported it
//   line <length>:<text>      a line that was entered
//   end
//
//   $ console_driver events.txt   (on a terminal, from the tests)
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "engine/std_platform.h"
#include "tools/chat/terminal.h"

namespace {

void Record(std::FILE* out, std::string_view kind, std::string_view text) {
  std::fprintf(out, "%.*s %zu:", static_cast<int>(kind.size()), kind.data(),
               text.size());
  std::fwrite(text.data(), 1, text.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 2;
  ondri::SharedRandom random(1);
  std::unique_ptr<ondri::ChatConsole> console =
      ondri::ChatConsole::Create(random);
  const ondri::InputChanged changed = [out](std::string_view text) {
    Record(out, "changed", text);
  };
  std::string line;
  while (console->ReadLine("> ", nullptr, changed, line) ==
         ondri::InputEvent::kLine) {
    Record(out, "line", line);
    console->Say("ok");
  }
  std::fputs("end\n", out);
  std::fclose(out);
  return 0;
}
