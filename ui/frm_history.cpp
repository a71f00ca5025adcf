#include "ui/frm_history.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <algorithm>
#include <vector>

#include "engine/chat_session.h"
#include "ui/hot_area.h"
#include "ui/skin.h"

namespace ondri {

namespace {

// The gap between the chat window and the history beside it, in pixels.
constexpr int kGap = 8;

}  // namespace

frmHistory::frmHistory(ChatSession& session)
    : SkinWindow(QStringLiteral("frmHistory"),
                 QStringLiteral("Ondri - History"),
                 QStringLiteral(":/skin/history.png"),
                 Twips(0, 0, 4875, 3900).size(), Qt::Window),
      session_(session) {
  // Later children lie on top: the title strip goes first so the icon and
  // the close glyph over it take their clicks.
  Title_ = new HotArea(QStringLiteral("Title"), Twips(15, 15, 4860, 255), this);
  cmdIcon_ =
      new HotArea(QStringLiteral("cmdIcon"), Twips(60, 45, 195, 195), this);
  cmdExit_ =
      new HotArea(QStringLiteral("cmdExit"), Twips(4650, 45, 195, 195), this);

  txtHistory_ = AddReadOnlyBox(*this, QStringLiteral("txtHistory"),
                               Twips(135, 330, 4605, 3435));
  // Selected with the mouse or the keyboard, and copied with Ctrl+C.
  txtHistory_->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                       Qt::TextSelectableByKeyboard);
  txtHistory_->setFocusPolicy(Qt::StrongFocus);

  const CloseMenu menu = AddCloseMenu(*this);
  mnu_ = menu.menu;
  QAction* close_entry = menu.close;

  SetUpTitle(*Title_);
  SetUpIconMenu(*cmdIcon_, *mnu_);
  SetUpExit(*cmdExit_);
  txtHistory_->setAccessibleName(QStringLiteral("Conversation"));
  connect(cmdExit_, &HotArea::Clicked, this, &frmHistory::Close);
  connect(close_entry, &QAction::triggered, this, &frmHistory::Close);
  close_entry->setShortcut(QKeySequence(Qt::Key_Escape));
  addAction(close_entry);

  session_.set_on_history_changed([this] { Refresh(); });
  Refresh();
}

frmHistory::~frmHistory() { session_.set_on_history_changed(nullptr); }

void frmHistory::ShowBeside(const QWidget& owner) {
  if (!placed_) {
    placed_ = true;
    // To the right of the chat window, or to its left when the screen
    // ends first; kept on the screen.
    const QRect frame = owner.frameGeometry();
    QPoint at(frame.right() + 1 + kGap, frame.top());
    if (const QScreen* screen = owner.screen()) {
      const QRect area = screen->availableGeometry();
      if (at.x() + width() > area.right() + 1) {
        at.setX(frame.left() - kGap - width());
      }
      at.setX(std::clamp(at.x(), area.left(),
                         std::max(area.left(), area.right() + 1 - width())));
      at.setY(std::clamp(at.y(), area.top(),
                         std::max(area.top(), area.bottom() + 1 - height())));
    }
    move(at);
  }
  show();
  raise();
  activateWindow();
  txtHistory_->setFocus();
}

void frmHistory::Close() {
  if (isVisible()) hide();
}

void frmHistory::hideEvent(QHideEvent* event) {
  SkinWindow::hideEvent(event);
  // A selection kept while hidden would make a screen reader read the whole
  // conversation again at each new line.
  QTextCursor cursor = txtHistory_->textCursor();
  cursor.clearSelection();
  txtHistory_->setTextCursor(cursor);
}

void frmHistory::closeEvent(QCloseEvent* event) {
  // Closed by the window manager: hide like the close glyph, stay loaded.
  event->ignore();
  Close();
}

void frmHistory::AddNote(const QString& text) {
  QScrollBar* bar = txtHistory_->verticalScrollBar();
  const bool at_end = bar->value() == bar->maximum();
  QTextCharFormat note;
  note.setFontItalic(true);
  QTextCursor cursor(txtHistory_->document());
  cursor.movePosition(QTextCursor::End);
  if (!txtHistory_->document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(text, note);
  cursor.setCharFormat(QTextCharFormat());
  if (at_end) bar->setValue(bar->maximum());
}

void frmHistory::Refresh() {
  const std::vector<Utterance>& history = session_.history();
  if (shown_ >= history.size()) return;
  // New lines keep the view at the end only when it was there, so reading
  // further up is not disturbed.
  QScrollBar* bar = txtHistory_->verticalScrollBar();
  const bool at_end = bar->value() == bar->maximum();

  QTextCharFormat name;
  name.setFontWeight(QFont::Bold);
  const QTextCharFormat plain;
  QTextCursor cursor(txtHistory_->document());
  cursor.movePosition(QTextCursor::End);
  for (; shown_ < history.size(); ++shown_) {
    const Utterance& line = history[shown_];
    if (!txtHistory_->document()->isEmpty()) cursor.insertBlock();
    cursor.insertText(line.who == Utterance::Who::kUser
                          ? QStringLiteral("You: ")
                          : QStringLiteral("Ondri: "),
                      name);
    cursor.insertText(QString::fromStdString(line.text), plain);
  }
  if (at_end) bar->setValue(bar->maximum());
}

}  // namespace ondri
