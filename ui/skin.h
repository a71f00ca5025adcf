// The skin's shared pieces: pictures, pointer, icon, colours and the text-box
// font, all loaded defensively (a missing picture gives a grey panel, a
// missing pointer the system arrow).
#ifndef ONDRI_UI_SKIN_H_
#define ONDRI_UI_SKIN_H_

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QString>

#include "ui/skin_region.h"

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QWidget;

namespace ondri {

inline const QColor kPanelColour(216, 216, 216);
inline const QColor kFieldColour(0, 186, 255);
inline const QColor kSelectionColour(0, 0, 128);

// A rectangle given in twips, in pixels.
constexpr QRect Twips(int x, int y, int width, int height) {
  return QRect(x / kTwipsPerPixel, y / kTwipsPerPixel, width / kTwipsPerPixel,
               height / kTwipsPerPixel);
}

// The path of the picture drawn at twice the size: ":/skin/chat@2x.png".
QString DoubleSizePath(const QString& path);

// A skin picture from the resource (":/skin/chat.png"); null when missing.
// On a screen of device pixel ratio 1.5 or more it is made from the @2x
// file, resampled to that ratio (as is at 2), so it keeps its logical size
// and is painted pixel for pixel; the 1x file when there is no @2x one.
QPixmap SkinPicture(const QString& path);
// The same for an explicit device pixel ratio.
QPixmap SkinPicture(const QString& path, qreal device_pixel_ratio);
// The custom mouse pointer, hot spot at its top-left corner.
QCursor SkinPointer();
QIcon SkinIcon();

// Loads Wine's Tahoma into the application when it is installed; returns
// whether it did. Call once after the QApplication exists.
bool LoadSkinFont();
// Tahoma 8.25 pt, or DejaVu Sans at the same size when Tahoma is missing.
QFont SkinFont();

// Borderless, blue, black text, white on navy when selected, the skin font:
// the look of every text box.
void StyleTextBox(QWidget& box);

// A one-line text box in the skin's look, named and placed (in pixels).
QLineEdit* AddLineBox(QWidget& parent, const QString& name, QRect geometry);
// A read-only multi-line text box with a vertical scroll bar, in the skin's
// look.
QPlainTextEdit* AddReadOnlyBox(QWidget& parent, const QString& name,
                               QRect geometry);

// The popup menu "mnu" of the chat and login windows: "&About", "&Size"
// and "E&xit" (Ctrl+Q). The exit entry is also added to the window, which
// carries its shortcut since the menu is only ever a popup.
struct AboutExitMenu {
  QMenu* menu;
  QAction* about;
  QAction* size;  // the entry that opens the Size submenu
  QAction* exit;
};
AboutExitMenu AddAboutExitMenu(QWidget& window);

// The popup menu "mnu" of the About and history windows: one entry,
// "Close" ("mnuExit"), which closes the window.
struct CloseMenu {
  QMenu* menu;
  QAction* close;
};
CloseMenu AddCloseMenu(QWidget& window);

}  // namespace ondri

#endif  // ONDRI_UI_SKIN_H_
