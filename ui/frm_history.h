// The history window: this run's conversation, the user's sentences and
// Ondri's lines in order, fed by the chat session as it goes. Created once
// and reused; closing only hides it. It holds nothing up: the chat goes on
// while it is open, and it follows along.
#ifndef ONDRI_UI_FRM_HISTORY_H_
#define ONDRI_UI_FRM_HISTORY_H_

#include <cstddef>

#include "ui/skin_window.h"

class QMenu;
class QPlainTextEdit;

namespace ondri {

class ChatSession;
class HotArea;

class frmHistory : public SkinWindow {
  Q_OBJECT

 public:
  explicit frmHistory(ChatSession& session);
  ~frmHistory() override;

  // Shows the window and makes it active; the first time beside `owner`.
  void ShowBeside(const QWidget& owner);
  // Adds a line of the program's own (a problem it met), in italics, after
  // what was said so far.
  void AddNote(const QString& text);
  // Hides the window (Esc, the close glyph, the Close entry) and drops its
  // selection. Does nothing when it is hidden.
  void Close();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Appends what the session said since the last call.
  void Refresh();

  ChatSession& session_;
  std::size_t shown_ = 0;
  bool placed_ = false;

  HotArea* Title_;
  HotArea* cmdIcon_;
  HotArea* cmdExit_;
  QPlainTextEdit* txtHistory_;
  QMenu* mnu_;
};

}  // namespace ondri

#endif  // ONDRI_UI_FRM_HISTORY_H_
