// The About box: the version and a licence notice. Created once and reused;
// closing only hides it.
#ifndef ONDRI_UI_FRM_ABOUT_H_
#define ONDRI_UI_FRM_ABOUT_H_

#include "ui/skin_window.h"

class QLabel;
class QMenu;
class QPlainTextEdit;

namespace ondri {

class HotArea;

// The short licence notice that txtMain shows.
QString LicenceNotice();

class frmAbout : public SkinWindow {
  Q_OBJECT

 public:
  frmAbout();

  // Shows the box application-modal, centred on `owner`.
  void ShowModal(QWidget& owner);
  // Hides the box and reports Closed. Does nothing when it is hidden.
  void Close();

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  HotArea* Title_;
  HotArea* cmdIcon_;
  HotArea* cmdExit_;
  HotArea* cmdOK_;
  QPlainTextEdit* txtMain_;
  QLabel* lblVersion_;
  QMenu* mnu_;
};

}  // namespace ondri

#endif  // ONDRI_UI_FRM_ABOUT_H_
