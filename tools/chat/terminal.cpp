#include "tools/chat/terminal.h"

#include <histedit.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <limits>

#include "engine/chat_session.h"
#include "engine/pace.h"
#include "tools/chat/edit_line.h"

namespace ondri {
namespace {

volatile sig_atomic_t g_stop = 0;

// A stop signal ends the run within a second whatever it is doing: the
// run closes as usual when it can, and the alarm ends the process when it
// is still busy (a long scan, a save waiting for another run's lock). Every
// file it writes is replaced whole or appended a line at a time, so an end
// at any moment loses nothing that was saved.
void OnStopSignal(int signal) {
  if (g_stop == 0) {
    g_stop = signal;
    alarm(1);
  }
}

void OnStopAlarm(int) { _exit(128 + g_stop); }

// No SA_RESTART: a blocked read or poll returns, and the run closes.
void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  action.sa_handler = OnStopAlarm;
  sigaction(SIGALRM, &action, nullptr);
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
    if (g_stop || !NextLine(line) || g_stop) return InputEvent::kEnd;
    DropCarriageReturn(line);
    return InputEvent::kLine;
  }

  void Say(std::string_view text) override {
    std::string out(text);
    out += '\n';
    WriteAndFlush(out);
  }

 private:
  // The next line of standard input, without its LF; the last one may lack
  // it. Read in blocks: a paste of megabytes would take a call a byte
  // through std::cin.
  bool NextLine(std::string& line) {
    for (;;) {
      const std::size_t end = pending_.find('\n', scanned_);
      if (end != std::string::npos) {
        line.assign(pending_, start_, end - start_);
        start_ = scanned_ = end + 1;
        return true;
      }
      scanned_ = pending_.size();
      if (at_end_) {
        if (start_ == pending_.size()) return false;
        line.assign(pending_, start_);
        start_ = scanned_ = pending_.size();
        return true;
      }
      // What was handed out goes before more is read.
      pending_.erase(0, start_);
      scanned_ -= start_;
      start_ = 0;
      char block[1 << 16];
      const ssize_t got = ::read(STDIN_FILENO, block, sizeof block);
      if (got < 0) {
        if (errno == EINTR && !g_stop) continue;
        return false;
      }
      if (got == 0) at_end_ = true;
      std::string_view more(block, static_cast<std::size_t>(got > 0 ? got : 0));
      if (discarding_) {
        // The rest of a line too long to answer is read and dropped.
        const std::size_t end = more.find('\n');
        if (end == std::string_view::npos) continue;
        more.remove_prefix(end);
        discarding_ = false;
      }
      pending_.append(more);
      // A line longer than a reply reads is kept only so far that the
      // session sees it is too long: memory stays bounded.
      if (pending_.find('\n', scanned_) == std::string::npos &&
          pending_.size() > kMaxInputBytes + 1) {
        pending_.resize(kMaxInputBytes + 1);
        discarding_ = true;
      }
    }
  }

  bool discarding_ = false;  // inside the unread rest of a long line
  std::string pending_;      // read, from start_ on not yet handed out
  std::size_t start_ = 0;
  std::size_t scanned_ = 0;  // no LF in pending_[start_, scanned_)
  bool at_end_ = false;
};

// Where the edit line stands: its text and the cursor's place in it, in
// characters.
struct EditState {
  std::string text;
  std::ptrdiff_t cursor = 0;
  std::ptrdiff_t length = 0;  // in characters
};

// Lines are edited with libedit's own interface. EL_UNBUFFERED makes el_wgets
// return after every keystroke, so the wait for input stays a poll() against
// the idle deadline, and the line is read with el_wline() after each one.
class TerminalConsole : public ChatConsole {
 public:
  TerminalConsole(EditLine* editor, RandomSource& random)
      : random_(random),
        type_out_(isatty(STDOUT_FILENO) == 1),
        editor_(editor),
        history_(history_init()) {
    HistEvent event;
    history(history_, &event, H_SETSIZE, std::numeric_limits<int>::max());
    el_set(editor_, EL_EDITOR, "emacs");
    // While a line is edited, libedit owns the stop signals: it puts the
    // terminal back in cooked mode before passing them on to our handlers,
    // and back in raw mode after a suspended run is continued.
    el_set(editor_, EL_SIGNAL, 1);
    el_set(editor_, EL_CLIENTDATA, this);
    el_set(editor_, EL_PROMPT, &TerminalConsole::Prompt);
    el_set(editor_, EL_HIST, history, history_);
    // A sentence has no file names to complete.
    el_set(editor_, EL_BIND, "^I", "ed-insert", nullptr);
    // The keys a readline user expects: incremental search, Home, End,
    // Delete, Insert, and moving by words with Ctrl and the arrows.
    el_set(editor_, EL_BIND, "^R", "em-inc-search-prev", nullptr);
    for (const char* home : {"\\e[1~", "\\e[7~", "\\e[H"}) {
      el_set(editor_, EL_BIND, home, "ed-move-to-beg", nullptr);
    }
    for (const char* end : {"\\e[4~", "\\e[8~", "\\e[F"}) {
      el_set(editor_, EL_BIND, end, "ed-move-to-end", nullptr);
    }
    el_set(editor_, EL_BIND, "\\e[3~", "ed-delete-next-char", nullptr);
    el_set(editor_, EL_BIND, "\\e[2~", "ed-quoted-insert", nullptr);
    for (const char* right : {"\\e[1;5C", "\\e[5C", "\\e\\e[C"}) {
      el_set(editor_, EL_BIND, right, "em-next-word", nullptr);
    }
    for (const char* left : {"\\e[1;5D", "\\e[5D", "\\e\\e[D"}) {
      el_set(editor_, EL_BIND, left, "ed-prev-word", nullptr);
    }
    el_source(editor_, nullptr);  // the user's ~/.editrc, if any
  }

  ~TerminalConsole() override {
    el_end(editor_);  // restores the terminal's settings from the start
    history_end(history_);
  }

  InputEvent ReadLine(std::string_view prompt, DeadlineTimer* timer,
                      const InputChanged& changed, std::string& line) override {
    prompt_ = std::string(prompt);
    // Raw mode, an empty line and the prompt.
    el_set(editor_, EL_UNBUFFERED, 1);
    EditState shown;
    for (;;) {
      if (g_stop) {
        StopEditing();
        WriteAndFlush("\n");
        return InputEvent::kEnd;
      }
      if (timer != nullptr && timer->Expired()) {
        StopEditing();
        WriteAndFlush("\r\x1b[K");  // the starter takes the prompt's place
        return InputEvent::kIdle;
      }
      pollfd input{STDIN_FILENO, POLLIN, 0};
      const int ready =
          poll(&input, 1, timer != nullptr ? timer->MillisecondsLeft() : -1);
      if (ready < 0 && errno == EINTR) continue;
      // A hung-up terminal still polls readable; reading it only fails.
      const bool gone = (input.revents & (POLLHUP | POLLERR | POLLNVAL)) ||
                        !(input.revents & POLLIN);
      if (ready < 0 || (ready > 0 && gone)) {
        StopEditing();
        return InputEvent::kEnd;  // the terminal went away
      }
      if (ready == 0) continue;
      int count = 0;
      el_wgets(editor_, &count);
      if (LineLength() > kMaxInputBytes) {
        // A paste far longer than a sentence: the rest of its line is read
        // and dropped here, at the speed it comes, rather than key by key
        // through the editor, which redraws and reports the whole line at
        // every key. The session cuts the line and says so.
        line = Current().text;
        DropRestOfLine();
        el_reset(editor_);  // an empty edit line for the next read
        StopEditing();
        WriteAndFlush("\n");
        return g_stop ? InputEvent::kEnd : InputEvent::kLine;
      }
      if (Appended(shown)) {
        if (changed) changed(shown.text);
        continue;
      }
      const EditState now = Current();
      // Ctrl-D on an empty line: libedit has shown "^D" and, editing
      // unbuffered, left the EOF character as the line.
      if (shown.text.empty() && now.text == "\x04") {
        StopEditing();
        WriteAndFlush("\n");
        return InputEvent::kEnd;
      }
      if (IsEntered(shown, now)) {
        StopEditing();
        line = std::move(shown.text);
        DropCarriageReturn(line);
        if (!line.empty()) {
          HistEvent event;
          history(history_, &event, H_ENTER, line.c_str());
        }
        return InputEvent::kLine;
      }
      if (now.text != shown.text && changed) changed(now.text);
      shown = now;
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
  static char* Prompt(EditLine* editor) {
    void* console = nullptr;
    el_get(editor, EL_CLIENTDATA, &console);
    return static_cast<TerminalConsole*>(console)->prompt_.data();
  }

  // libedit's newline command adds a line feed at the end of the line and
  // leaves the cursor where it was (and moves the terminal's cursor below
  // the line). Every other way of putting a line feed in the line moves the
  // cursor past it.
  static bool IsEntered(const EditState& before, const EditState& after) {
    return after.cursor == before.cursor &&
           after.text.size() == before.text.size() + 1 &&
           after.text.back() == '\n' && after.text.starts_with(before.text);
  }

  // In characters.
  std::size_t LineLength() const {
    const LineInfoW* edit = el_wline(editor_);
    return static_cast<std::size_t>(edit->lastchar - edit->buffer);
  }

  // Reads standard input up to the end of the line (Enter in raw mode is a
  // CR), the end of the input or a stop signal. A byte at a time, as the
  // editor reads, so that what follows the line stays unread for it.
  static void DropRestOfLine() {
    for (;;) {
      char byte = 0;
      const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
      if (got < 0 && errno == EINTR && !g_stop) continue;
      if (got <= 0 || g_stop || byte == '\r' || byte == '\n') return;
    }
  }

  EditState Current() const {
    const LineInfoW* edit = el_wline(editor_);
    return EditState{EditLineText(std::wstring_view(
                         edit->buffer, edit->lastchar - edit->buffer)),
                     edit->cursor - edit->buffer,
                     edit->lastchar - edit->buffer};
  }

  // When the key added one printable character at the end of the line, as
  // typing or a paste does, adds it to `shown` and returns true: the line is
  // not encoded whole again, so a long paste costs no more a key than a
  // short one.
  bool Appended(EditState& shown) const {
    const LineInfoW* edit = el_wline(editor_);
    const std::ptrdiff_t length = edit->lastchar - edit->buffer;
    if (shown.cursor != shown.length || length != shown.length + 1 ||
        edit->cursor != edit->lastchar) {
      return false;
    }
    const wchar_t added = edit->lastchar[-1];
    if (added < 0x20 || added == 0x7f) return false;
    shown.text += EditLineText(std::wstring_view(&added, 1));
    shown.cursor = shown.length = length;
    return true;
  }

  // Back to cooked mode between lines, so that what Say types out and what
  // the user types meanwhile are shown as the terminal normally does.
  void StopEditing() { el_set(editor_, EL_UNBUFFERED, 0); }

  RandomSource& random_;
  bool type_out_;
  EditLine* editor_;
  History* history_;
  std::string prompt_;
};

}  // namespace

std::unique_ptr<ChatConsole> ChatConsole::Create(RandomSource& random) {
  InstallStopHandlers();
  if (isatty(STDIN_FILENO) == 1) {
    // libedit decodes the keyboard by the locale, and Ondri's text is UTF-8
    // whatever the environment says.
    setlocale(LC_CTYPE, "C.UTF-8");
    if (EditLine* editor = el_init("ondri-chat", stdin, stdout, stderr)) {
      return std::make_unique<TerminalConsole>(editor, random);
    }
  }
  return std::make_unique<StreamConsole>();
}

}  // namespace ondri
