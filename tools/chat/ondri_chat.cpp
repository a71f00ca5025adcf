// ondri-chat: Ondri's console front end. Runs the same flow as the desktop
// program on the same engine: start-up, the login, the opening line, one
// reply per input line, idle starters, and the shut-down.
//
//   $ printf 'my name is bob\n/quit\n' | ondri-chat --name mary
//   Hello Mary, welcome back.
//   Nice to meet you, Bob!

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chat_session.h"
#include "engine/reply_trace.h"
#include "engine/std_platform.h"
#include "knowledge/data_folder.h"
#include "knowledge/data_folder_choice.h"
#include "knowledge/line_file.h"
#include "tools/chat/idle_timer.h"
#include "tools/chat/options.h"
#include "tools/chat/terminal.h"
#include "tools/chat/why.h"
#include "tools/options/command_line.h"

namespace ondri {
namespace {

constexpr std::string_view kIdleCommand = "/idle";
constexpr std::string_view kQuitCommand = "/quit";

// One line on stderr per brain scan of a reply cycle.
void PrintTrace(const ReplyTrace& trace) {
  std::string out = "trace: ";
  out += FileName(trace.brain);
  if (trace.choice.chosen) {
    out += " line " + std::to_string(trace.choice.line_number);
    out += trace.choice.score == kExact
               ? std::string(", score exact (-1)")
               : ", score " + std::to_string(trace.choice.score);
    out += ", ties " + std::to_string(trace.choice.ties);
    out += ", captures [";
    for (std::size_t i = 0; i < trace.captures.size(); ++i) {
      if (i > 0) out += ", ";
      out += QuotedText(trace.captures[i]);
    }
    out += "]";
  } else {
    out += ": no line chosen, ";
    out += trace.retry ? "retry in BRN.data" : "no retry";
  }
  out += '\n';
  std::fputs(out.c_str(), stderr);
}

// The console's side of a run: lines in, utterances out, on the shared
// session's flow.
class ConsoleChat {
 public:
  ConsoleChat(ChatSession& session, DeadlineTimer& timer, ChatConsole& console)
      : session_(session), timer_(timer), console_(console) {}

  // Sentences and idle starters until /quit, the end of input or a stop
  // signal; then the close.
  void Converse() {
    console_.Say(session_.Open());
    const InputChanged changed = [this](std::string_view text) {
      session_.InputChanged(text);
    };
    std::string line;
    for (;;) {
      const InputEvent event = console_.ReadLine("> ", &timer_, changed, line);
      if (event == InputEvent::kEnd) break;
      if (event == InputEvent::kIdle || line == kIdleCommand) {
        session_.BeginIdle();
        console_.Say(session_.Starter());
      } else if (line == kQuitCommand) {
        break;
      } else {
        session_.BeginSend();
        console_.Say(session_.Reply(line));
      }
      session_.EndOutput();
    }
    // What could not be saved stays unsaved; the run ends all the same.
    static_cast<void>(session_.Close());
  }

 private:
  ChatSession& session_;
  DeadlineTimer& timer_;
  ChatConsole& console_;
};

int Run(const ChatOptions& options) {
  const DataFolderChoice choice =
      ResolveDataFolder(ProcessDataFolderInputs(options.data));
  if (!choice.error.empty()) {
    std::fprintf(stderr, "ondri-chat: %s\n", choice.error.c_str());
    return 2;
  }
  for (const std::string& warning : choice.warnings) {
    std::fprintf(stderr, "ondri-chat: warning: %s\n", warning.c_str());
  }
  const DataFolder& folder = choice.folder;
  if (!folder.Exists()) {
    const std::string_view origin = OriginText(choice.origin);
    std::fprintf(stderr, "ondri-chat: data folder not found: %s (from %.*s)\n",
                 folder.dir().c_str(), static_cast<int>(origin.size()),
                 origin.data());
    return 2;
  }
  for (const DataFile file : folder.MissingFiles()) {
    std::fprintf(stderr,
                 "ondri-chat: warning: missing knowledge file %s (or not a "
                 "regular file), read as empty\n",
                 folder.PathOf(file).c_str());
  }
  for (const DataFile file : folder.OversizedFiles()) {
    std::fprintf(stderr,
                 "ondri-chat: warning: %s is larger than %zu MiB and is not "
                 "read\n",
                 folder.PathOf(file).c_str(), kMaxFileBytes >> 20);
  }

  DeadlineTimer timer;
  LocalClock clock;
  std::unique_ptr<SharedRandom> random =
      options.seed ? std::make_unique<SharedRandom>(*options.seed)
                   : std::make_unique<SharedRandom>();
  ChatProblems problems;
  problems.memory = [](std::string_view why) {
    std::fprintf(stderr,
                 "ondri-chat: warning: what Ondri remembers cannot be saved "
                 "(%.*s); Ondri goes on and tries again at every change\n",
                 static_cast<int>(why.size()), why.data());
  };
  problems.input_cut = [] {
    std::fprintf(stderr,
                 "ondri-chat: warning: the line is longer than %zu KiB; Ondri "
                 "reads only its first %zu KiB\n",
                 kMaxInputBytes >> 10, kMaxInputBytes >> 10);
  };
  problems.log = [](std::string_view why) {
    std::fprintf(stderr,
                 "ondri-chat: warning: the conversation log cannot be "
                 "written (%.*s); Ondri goes on without it\n",
                 static_cast<int>(why.size()), why.data());
  };
  ChatSession session(folder, {timer, clock, *random}, std::move(problems));
  if (options.why) {
    session.set_trace([&folder](const ReplyTrace& trace) {
      std::string brain;
      ReadWholeFile(folder.PathOf(trace.brain), brain);
      const std::string why =
          ExplainReply(trace, brain, 5, SourceMap::Load(folder.dir()));
      std::fputs(why.c_str(), stderr);
    });
  } else if (options.trace) {
    session.set_trace(PrintTrace);
  }
  std::unique_ptr<ChatConsole> console = ChatConsole::Create(*random);

  // SPC.data that cannot be saved now is saved again at every rendering.
  static_cast<void>(session.Start());

  std::string name;
  if (options.name) {
    name = *options.name;
  } else if (console->ReadLine("Name: ", nullptr, {}, name) !=
             InputEvent::kLine) {
    return 0;  // left at the login: the run leaves nothing in the log
  }
  static_cast<void>(session.LogIn(name));

  ConsoleChat chat(session, timer, *console);
  chat.Converse();
  return 0;
}

}  // namespace
}  // namespace ondri

int main(int argc, char** argv) {
  return ondri::RunCommand(
      argc, argv, "ondri-chat", ondri::kChatUsage, ondri::ParseChatOptions,
      [](const ondri::ChatOptions& options) { return ondri::Run(options); });
}
