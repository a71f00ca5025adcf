#include "ui/typist.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <cmath>
#include <utility>

#include "engine/pace.h"

namespace ondri {

Typist::Typist(QPlainTextEdit& out, RandomSource& random, QObject* parent)
    : QObject(parent), out_(out), random_(random) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &Typist::TypeNext);
}

void Typist::Type(const QString& text, std::function<void()> done) {
  Stop();
  const QList<uint> code_points = text.toUcs4();
  text_.assign(code_points.begin(), code_points.end());
  next_ = 0;
  if (text_.empty()) {
    if (done) done();
    return;
  }
  done_ = std::move(done);
  TypeNext();
}

void Typist::Stop() {
  timer_.stop();
  text_.clear();
  next_ = 0;
  done_ = nullptr;
}

void Typist::Finish() {
  if (!typing()) return;
  timer_.stop();
  if (next_ < text_.size()) {
    const auto rest = static_cast<qsizetype>(text_.size() - next_);
    Append(QString::fromUcs4(text_.data() + next_, rest));
    next_ = text_.size();
  }
  TypeNext();
}

void Typist::Append(const QString& text) {
  // Appending at the end keeps the newest text in view; the box holds the
  // same text as if it were replaced whole.
  QTextCursor cursor(out_.document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
  QScrollBar* bar = out_.verticalScrollBar();
  bar->setValue(bar->maximum());
}

void Typist::TypeNext() {
  if (next_ == text_.size()) {
    // The pause after the last character is over.
    text_.clear();
    next_ = 0;
    auto done = std::exchange(done_, nullptr);
    if (done) done();
    return;
  }
  const char32_t character = text_[next_++];
  Append(QString::fromUcs4(&character, 1));

  // Only the comma has a pace of its own.
  const int pause = TypingPause(character == U',' ? ',' : 'x', random_);
  emit Paused(pause);
  timer_.start(static_cast<int>(std::lround(pause * time_scale_)));
}

}  // namespace ondri
