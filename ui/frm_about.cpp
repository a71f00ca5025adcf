/*
 * Builds the About box's widgets in the constructor and wires every way of dismissing it to Close.
 * The OK and exit areas, the menu entry, the shortcuts and a close request from the window manager
 * all end there. ShowModal returns as soon as the box is up, so a caller learns that it was
 * dismissed from the Closed signal.
 */
#include "ui/frm_about.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QWindow>

#include "engine/version.h"
#include "ui/hot_area.h"
#include "ui/skin.h"

namespace ondri {

QString LicenceNotice() {
  return QStringLiteral(
      "Ondri, a chat companion for one user.\n"
      "\n"
      "Copyright the Ondri developers. You may use, copy, change and share "
      "this program freely. It comes with no warranty of any kind.\n"
      "\n"
      "Everything Ondri knows lives in plain text files in the DATA folder "
      "beside it: yours to read and edit.\n"
      "\n"
      "Where Wine's Tahoma font is installed, Ondri uses it; it is "
      "distributed by the Wine project under the GNU LGPL.");
}

frmAbout::frmAbout()
    : SkinWindow(QStringLiteral("frmAbout"), QStringLiteral("Ondri - About"),
                 QStringLiteral(":/skin/about.png"),
                 Twips(0, 0, 2610, 2925).size(), Qt::Dialog) {
  // Qt applies a window's modality when it is shown, so it is set here, ahead of the show() in
  // ShowModal.
  setWindowModality(Qt::ApplicationModal);

  // Later children lie on top: the title strip goes first so the icon and
  // the buttons over it take their clicks.
  Title_ = new HotArea(QStringLiteral("Title"), Twips(15, 15, 2565, 255), this);
  cmdIcon_ =
      new HotArea(QStringLiteral("cmdIcon"), Twips(75, 60, 195, 195), this);
  cmdExit_ =
      new HotArea(QStringLiteral("cmdExit"), Twips(2385, 45, 195, 195), this);
  cmdOK_ =
      new HotArea(QStringLiteral("cmdOK"), Twips(1185, 2610, 225, 165), this);

  txtMain_ = AddReadOnlyBox(*this, QStringLiteral("txtMain"),
                            Twips(375, 1425, 1830, 1080));
  txtMain_->setPlainText(LicenceNotice());

  lblVersion_ = new QLabel(QStringLiteral("Version"), this);
  lblVersion_->setObjectName(QStringLiteral("lblVersion"));
  lblVersion_->setGeometry(Twips(870, 1155, 1425, 195));
  lblVersion_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblVersion_->setFont(SkinFont());
  lblVersion_->setAttribute(Qt::WA_TranslucentBackground);
  lblVersion_->setText(
      QStringLiteral("Version ") +
      QString::fromUtf8(kVersion.data(),
                        static_cast<qsizetype>(kVersion.size())));

  const CloseMenu menu = AddCloseMenu(*this);
  mnu_ = menu.menu;
  QAction* close_entry = menu.close;

  SetUpTitle(*Title_);
  SetUpIconMenu(*cmdIcon_, *mnu_);
  SetUpExit(*cmdExit_);
  cmdOK_->setAccessibleName(QStringLiteral("OK"));
  txtMain_->setAccessibleName(QStringLiteral("Licence"));
  // Reads the label's text back, so it has to come after the setText above.
  lblVersion_->setAccessibleName(lblVersion_->text());
  connect(cmdOK_, &HotArea::Clicked, this, &frmAbout::Close);
  connect(cmdExit_, &HotArea::Clicked, this, &frmAbout::Close);
  connect(close_entry, &QAction::triggered, this, &frmAbout::Close);

  // Enter and Esc close the box, as its OK button does.
  auto* dismiss = new QAction(QStringLiteral("OK"), this);
  dismiss->setObjectName(QStringLiteral("actDismiss"));
  dismiss->setShortcuts({QKeySequence(Qt::Key_Return),
                         QKeySequence(Qt::Key_Enter),
                         QKeySequence(Qt::Key_Escape)});
  // Having this window as parent is not enough: the shortcuts work only once the action is added
  // to a widget.
  addAction(dismiss);
  connect(dismiss, &QAction::triggered, this, &frmAbout::Close);
}

void frmAbout::ShowModal(QWidget& owner) {
  CenterOn(owner);
  // The window manager keeps the box above its owner.
  winId();
  // winId() creates the native window; before the first show, windowHandle() would otherwise be
  // null and the owner could not be set.
  if (windowHandle() != nullptr && owner.windowHandle() != nullptr) {
    windowHandle()->setTransientParent(owner.windowHandle());
  }
  show();
  raise();
  activateWindow();
}

void frmAbout::Close() {
  // Keeps Closed to one signal for each showing, even when Close is called on a box already
  // hidden.
  if (!isVisible()) return;
  // Hidden before the signal, so receivers find the box gone and a nested Close returns at once.
  hide();
  emit Closed();
}

void frmAbout::closeEvent(QCloseEvent* event) {
  // Closed by the window manager: hide like the close button, stay loaded.
  event->ignore();
  // The ignored event leaves the box visible, so Close gets past its check and Closed is still
  // sent.
  Close();
}

}  // namespace ondri
