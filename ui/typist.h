// Types a text into an output box one character per timer tick, at a typing
// pace: 150 to 159 ms after a comma, 60 to 69 ms after any other character
// (the last included), each pause drawn from the shared random source.
//
//   typist.Type(reply, [this] { FinishSend(); });
//
// The event loop runs between characters, so the window stays responsive;
// what the caller does after typing goes in the completion callback.
#ifndef ONDRI_UI_TYPIST_H_
#define ONDRI_UI_TYPIST_H_

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

#include "engine/platform.h"

class QPlainTextEdit;

namespace ondri {

class Typist : public QObject {
  Q_OBJECT

 public:
  Typist(QPlainTextEdit& out, RandomSource& random, QObject* parent = nullptr);

  // Appends the text to `out` character by character and then calls `done`.
  // An empty text types nothing, waits for nothing and calls `done` at once.
  // Typing again while typing drops the unfinished text without its callback.
  void Type(const QString& text, std::function<void()> done);
  // Drops the rest of the text; its callback never runs.
  void Stop();
  // Appends the rest of the text at once and ends as if it had been typed
  // out: the callback runs now. Does nothing when not typing.
  void Finish();
  bool typing() const { return timer_.isActive(); }

  // The real wait is the pause times this factor. Tests set 0 so a reply is
  // typed at once; the drawn pauses are reported by Paused all the same.
  void set_time_scale(double scale) { time_scale_ = scale; }

 signals:
  // The pause drawn after one typed character, in milliseconds.
  void Paused(int milliseconds);

 private:
  void TypeNext();
  void Append(const QString& text);

  QPlainTextEdit& out_;
  RandomSource& random_;
  QTimer timer_;
  std::vector<char32_t> text_;
  std::size_t next_ = 0;
  std::function<void()> done_;
  double time_scale_ = 1.0;
};

}  // namespace ondri

#endif  // ONDRI_UI_TYPIST_H_
