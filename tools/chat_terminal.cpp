#include "tools/chat_terminal.h"

#include <editline/readline.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "engine/pace.h"

namespace ondri {
namespace {

volatile sig_atomic_t g_stop = 0;

void OnStopSignal(int) { g_stop = 1; }

// No SA_RESTART: a blocked read or poll returns, and the run closes.
void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void DropCarriageReturn(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

void WriteAndFlush(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void SleepMilliseconds(int milliseconds) {
  timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  // An interrupted pause is cut short: the stop flag ends the run soon after.
  nanosleep(&pause, nullptr);
}

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray
// continuation byte, so broken text still moves on).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

class StreamConsole : public ChatConsole {
 public:
  InputEvent ReadLine(std::string_view, DeadlineTimer*, const InputChanged&,
                      std::string& line) override {
    if (g_stop || !std::getline(std::cin, line) || g_stop) {
      return InputEvent::kEnd;
    }
    DropCarriageReturn(line);
    return InputEvent::kLine;
  }

  void Say(std::string_view text) override {
    std::string out(text);
    out += '\n';
    WriteAndFlush(out);
  }
};

// libedit hands a finished line to a plain function.
struct EnteredLine {
  bool done = false;
  bool end = false;  // Ctrl-D on an empty line
  std::string text;
};
EnteredLine g_entered;

void OnLineEntered(char* text) {
  g_entered.done = true;
  g_entered.end = text == nullptr;
  if (text != nullptr) {
    g_entered.text = text;
    std::free(text);
  }
}

class TerminalConsole : public ChatConsole {
 public:
  explicit TerminalConsole(RandomSource& random)
      : random_(random), type_out_(isatty(STDOUT_FILENO) == 1) {
    rl_bind_key('\t', rl_insert);  // a sentence has no file names to complete
  }

  InputEvent ReadLine(std::string_view prompt, DeadlineTimer* timer,
                      const InputChanged& changed, std::string& line) override {
    prompt_ = std::string(prompt);
    g_entered = EnteredLine{};
    rl_callback_handler_install(prompt_.c_str(), OnLineEntered);
    // libedit's rl_line_buffer may dangle once its line grows, so changes
    // are followed by the line's length: the idle rule only asks whether
    // the line is empty.
    int length = 0;
    for (;;) {
      if (g_stop) {
        rl_callback_handler_remove();
        WriteAndFlush("\n");
        return InputEvent::kEnd;
      }
      if (timer != nullptr && timer->Expired()) {
        rl_callback_handler_remove();
        WriteAndFlush("\r\x1b[K");  // the starter takes the prompt's place
        return InputEvent::kIdle;
      }
      pollfd input{STDIN_FILENO, POLLIN, 0};
      const int ready =
          poll(&input, 1, timer != nullptr ? timer->MillisecondsLeft() : -1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0 || (ready > 0 && !(input.revents & POLLIN))) {
        rl_callback_handler_remove();
        return InputEvent::kEnd;  // the terminal went away
      }
      if (ready == 0) continue;
      // libedit skips updating rl_end when a keystroke leaves the line
      // empty, so a sentinel that survives the call means "empty".
      rl_end = -1;
      rl_callback_read_char();
      if (g_entered.done) {
        rl_callback_handler_remove();
        if (g_entered.end) {
          WriteAndFlush("\n");
          return InputEvent::kEnd;
        }
        line = std::move(g_entered.text);
        DropCarriageReturn(line);
        if (!line.empty()) add_history(line.c_str());
        return InputEvent::kLine;
      }
      const int now = rl_end < 0 ? 0 : rl_end;
      rl_end = now;
      if (now != length) {
        length = now;
        if (changed) changed(length == 0);
      }
    }
  }

  // Types the text out at the chat window's pace: one character (a whole
  // UTF-8 sequence) at a time, with a pause after each.
  void Say(std::string_view text) override {
    if (!type_out_) {
      WriteAndFlush(std::string(text) + "\n");
      return;
    }
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t length =
          std::min(SequenceLength(text[at]), text.size() - at);
      WriteAndFlush(text.substr(at, length));
      if (!g_stop) SleepMilliseconds(TypingPause(text[at], random_));
      at += length;
    }
    WriteAndFlush("\n");
  }

 private:
  RandomSource& random_;
  bool type_out_;
  std::string prompt_;
};

}  // namespace

std::unique_ptr<ChatConsole> ChatConsole::Create(RandomSource& random) {
  InstallStopHandlers();
  if (isatty(STDIN_FILENO) == 1) {
    return std::make_unique<TerminalConsole>(random);
  }
  return std::make_unique<StreamConsole>();
}

}  // namespace ondri
