/*
 * Keeps the problem texts in one label and moves it next to the owner window at each addition. The
 * text is set before the placing, which measures the height that the wrapped lines need at the
 * owner's width. A click only hides the label, so the next Add shows the earlier paragraphs again
 * above the new one.
 */
#include "ui/problem_note.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>

#include "ui/skin.h"

namespace ondri {

namespace {

// The gap between the chat window and the note, in pixels.
constexpr int kGap = 4;

}  // namespace

ProblemNote::ProblemNote(QWidget& owner)
    : QLabel(nullptr,
             Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      owner_(owner) {
  setObjectName(QStringLiteral("msgProblem"));
  setWindowTitle(QStringLiteral("Ondri - Problem"));
  setAccessibleName(QStringLiteral("Problem"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setWordWrap(true);
  setTextFormat(Qt::PlainText);
  setFont(SkinFont());
  setMargin(4);
  setStyleSheet(
      QStringLiteral("QLabel { background: #ffffe1; color: black;"
                     " border: 1px solid black; }"));
  setToolTip(QStringLiteral("Click to close"));
}

void ProblemNote::Add(const QString& text) {
  setText(this->text().isEmpty()
              ? text
              : this->text() + QStringLiteral("\n\n") + text);
  PlaceBesideOwner();
  show();
}

void ProblemNote::PlaceBesideOwner() {
  const QRect frame = owner_.frameGeometry();
  setFixedWidth(frame.width());
  setFixedHeight(heightForWidth(frame.width()));
  // bottom() is the last row inside the frame, hence the 1: a frame at y 100, 300 high, ends at
  // 399 and the note starts at 404.
  QPoint at(frame.left(), frame.bottom() + 1 + kGap);
  if (const QScreen* screen = owner_.screen()) {
    const QRect area = screen->availableGeometry();
    if (at.y() + height() > area.bottom() + 1) {
      at.setY(frame.top() - kGap - height());
    }
    // Keeps the note's first lines on screen when the space above is too short as well.
    at.setY(std::max(at.y(), area.top()));
  }
  move(at);
}

void ProblemNote::mousePressEvent(QMouseEvent* event) {
  event->accept();
  hide();
}

}  // namespace ondri
