#include "ui/frm_login.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>

#include "engine/chat_session.h"
#include "ui/frm_about.h"
#include "ui/frm_main.h"
#include "ui/hot_area.h"
#include "ui/skin.h"
#include "ui/skin_region.h"

namespace ondri {

frmLogin::frmLogin(ChatSession& session, frmMain& main, frmAbout& about)
    : SkinWindow(QStringLiteral("frmLogin"), QStringLiteral("Ondri - Login"),
                 QStringLiteral(":/skin/login.png"),
                 Twips(0, 0, 2610, 630).size(), Qt::Window),
      session_(session),
      main_(main),
      about_(about) {
  skin_top_ = SkinTop(VirtualOuterSize(size()).height() * kTwipsPerPixel);

  // Later children lie on top: the title strip goes first so the icon and
  // the close glyph over it take their clicks.
  Title_ = new HotArea(QStringLiteral("Title"), Twips(0, 0, 2565, 255), this);
  cmdIcon_ =
      new HotArea(QStringLiteral("cmdIcon"), Twips(45, 30, 195, 195), this);
  cmdExit_ =
      new HotArea(QStringLiteral("cmdExit"), Twips(2385, 45, 195, 195), this);

  txtIn_ =
      AddLineBox(*this, QStringLiteral("txtIn"), Twips(615, 315, 1500, 195));
  txtIn_->installEventFilter(this);

  cmdOK_ =
      new HotArea(QStringLiteral("cmdOK"), Twips(2265, 330, 225, 165), this);

  const AboutExitMenu menu = AddAboutExitMenu(*this);
  mnu_ = menu.menu;
  QAction* mnuAbout = menu.about;
  QAction* mnuExit = menu.exit;

  SetUpTitle(*Title_);
  SetUpIconMenu(*cmdIcon_, *mnu_);
  SetUpExit(*cmdExit_);
  cmdOK_->setAccessibleName(QStringLiteral("OK"));
  txtIn_->setAccessibleName(QStringLiteral("Your name"));
  connect(cmdOK_, &HotArea::Clicked, this, &frmLogin::cmdOK_Click);
  connect(cmdExit_, &HotArea::Clicked, this, &frmLogin::cmdExit_Click);
  connect(mnuExit, &QAction::triggered, this, &frmLogin::cmdExit_Click);
  connect(mnuAbout, &QAction::triggered, this, &frmLogin::mnuAbout_Click);

  CenterOnScreen();
}

void frmLogin::cmdOK_Click() {
  // No greeting without a name: a blank box is not taken.
  const QString name = txtIn_->text().trimmed();
  if (handed_over_ || name.isEmpty()) return;
  handed_over_ = true;
  // The store title-cases the name. A name that cannot be saved is still
  // used for this run.
  static_cast<void>(session_.LogIn(name.toStdString()));
  main_.show();
  main_.raise();
  main_.activateWindow();
  hide();
  main_.FormStart();
}

void frmLogin::cmdExit_Click() {
  if (handed_over_) return;
  handed_over_ = true;
  hide();
  emit ExitRequested();
}

void frmLogin::mnuAbout_Click() { about_.ShowModal(*this); }

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtIn_ && enter_.Released(*event)) cmdOK_Click();
  return SkinWindow::eventFilter(watched, event);
}

void frmLogin::showEvent(QShowEvent* event) {
  SkinWindow::showEvent(event);
  // The name of the last run, selected: Enter keeps it, typing replaces it.
  if (name_offered_) return;
  name_offered_ = true;
  txtIn_->setText(QString::fromStdString(session_.RememberedName()));
  txtIn_->selectAll();
}

void frmLogin::closeEvent(QCloseEvent* event) {
  // Closed by the window manager: leave as the close glyph does.
  event->accept();
  cmdExit_Click();
}

}  // namespace ondri
