// A small note beside the chat window that tells what Ondri cannot write
// (its memory, its log) and why. It never takes the focus and never covers
// the chat window: it sits below it, or above when the screen ends first.
// Every problem is added to the same note; a click dismisses it.
#ifndef ONDRI_UI_PROBLEM_NOTE_H_
#define ONDRI_UI_PROBLEM_NOTE_H_

#include <QLabel>
#include <QString>

namespace ondri {

class ProblemNote : public QLabel {
  Q_OBJECT

 public:
  // The note is placed by `owner`, the chat window.
  explicit ProblemNote(QWidget& owner);

  // Adds a paragraph and shows the note beside the owner.
  void Add(const QString& text);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void PlaceBesideOwner();

  QWidget& owner_;
};

}  // namespace ondri

#endif  // ONDRI_UI_PROBLEM_NOTE_H_
