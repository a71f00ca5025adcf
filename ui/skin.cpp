/*
 * Loads the skin's pictures, pointer, icon and font, and builds the text boxes and popup menus
 * that share its look. Pictures, pointer and icon go through SkinPicture, which picks a file by
 * device pixel ratio and returns a null pixmap when none loads. Text boxes get their colours and
 * font from StyleTextBox. For the Tahoma file to be used, LoadSkinFont has to run before SkinFont,
 * which only asks the font database what is there.
 */
#include "ui/skin.h"

#include <QAction>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>

#include "ui/size_menu.h"

namespace ondri {

namespace {

constexpr char kTahomaFile[] = "/usr/share/wine/fonts/tahoma.ttf";

}  // namespace

QString DoubleSizePath(const QString& path) {
  const qsizetype dot = path.lastIndexOf(u'.');
  const qsizetype slash = path.lastIndexOf(u'/');
  QString doubled = path;
  // A dot before the last slash belongs to a directory, so "a.b/chat" becomes "a.b/chat@2x". With
  // neither dot nor slash both are -1, and the suffix is appended too.
  if (dot > slash) {
    doubled.insert(dot, QStringLiteral("@2x"));
  } else {
    doubled.append(QStringLiteral("@2x"));
  }
  return doubled;
}

QPixmap SkinPicture(const QString& path) {
  // The screen's ratio, not the application's: that one is kept from its
  // first reading, before the size was chosen.
  const QScreen* screen = QGuiApplication::primaryScreen();
  return SkinPicture(path,
                     screen != nullptr ? screen->devicePixelRatio() : 1.0);
}

QPixmap SkinPicture(const QString& path, qreal device_pixel_ratio) {
  QPixmap picture;
  if (device_pixel_ratio >= 1.5) {
    const QString doubled = DoubleSizePath(path);
    // A missing or unreadable doubled file falls through to the plain one below, which is loaded
    // without setting a ratio.
    if (QFile::exists(doubled) && picture.load(doubled)) {
      if (device_pixel_ratio == 2) {
        picture.setDevicePixelRatio(2);
        return picture;
      }
      // Resampled once here, with an area filter when shrinking, so the
      // window paints it pixel for pixel instead of stretching it.
      const QSize size =
          (QSizeF(picture.size()) / 2 * device_pixel_ratio).toSize();
      // At ratio 1.5 a 600 x 400 doubled file becomes 450 x 300 pixels; with its ratio set to 1.5
      // that is 300 x 200 logical, the same as at ratio 2.
      QPixmap resized =
          picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      resized.setDevicePixelRatio(device_pixel_ratio);
      return resized;
    }
  }
  if (QFile::exists(path)) picture.load(path);
  return picture;
}

QCursor SkinPointer() {
  const QPixmap pointer = SkinPicture(QStringLiteral(":/skin/pointer.png"));
  if (pointer.isNull()) return QCursor(Qt::ArrowCursor);
  // Without the explicit 0, 0 Qt would put the hot spot at the pixmap's centre.
  return QCursor(pointer, 0, 0);
}

QIcon SkinIcon() {
  // Both sizes, so the icon is sharp on every screen.
  QIcon icon;
  // When the doubled file is missing, the second pass gets the plain picture again.
  for (qreal ratio : {1.0, 2.0}) {
    const QPixmap picture =
        SkinPicture(QStringLiteral(":/skin/icon.png"), ratio);
    if (!picture.isNull()) icon.addPixmap(picture);
  }
  return icon;
}

bool LoadSkinFont() {
  if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) return true;
  if (!QFile::exists(QString::fromLatin1(kTahomaFile))) return false;
  return QFontDatabase::addApplicationFont(QString::fromLatin1(kTahomaFile)) >=
         0;
}

QFont SkinFont() {
  const bool tahoma = QFontDatabase::hasFamily(QStringLiteral("Tahoma"));
  QFont font(tahoma ? QStringLiteral("Tahoma") : QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(8.25);
  return font;
}

void StyleTextBox(QWidget& box) {
  QPalette palette = box.palette();
  // All three groups are set, so a box keeps its colours when it is disabled or its window is
  // inactive.
  for (QPalette::ColorGroup group :
       {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, kFieldColour);
    palette.setColor(group, QPalette::Text, Qt::black);
    // A selection must stand out from the blue, focused or not.
    palette.setColor(group, QPalette::Highlight, kSelectionColour);
    palette.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  box.setPalette(palette);
  box.setFont(SkinFont());
  box.setAutoFillBackground(true);
}

QLineEdit* AddLineBox(QWidget& parent, const QString& name, QRect geometry) {
  auto* box = new QLineEdit(&parent);
  box->setObjectName(name);
  box->setGeometry(geometry);
  box->setFrame(false);
  box->setTextMargins(0, 0, 0, 0);
  StyleTextBox(*box);
  return box;
}

QPlainTextEdit* AddReadOnlyBox(QWidget& parent, const QString& name,
                               QRect geometry) {
  auto* box = new QPlainTextEdit(&parent);
  box->setObjectName(name);
  box->setGeometry(geometry);
  box->setReadOnly(true);
  box->setFrameShape(QFrame::NoFrame);
  // A bar that is always there keeps the text width constant, so lines don't wrap anew once the
  // box fills up.
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  StyleTextBox(*box);
  return box;
}

AboutExitMenu AddAboutExitMenu(QWidget& window) {
  auto* menu = new QMenu(QStringLiteral("Menu"), &window);
  menu->setObjectName(QStringLiteral("mnu"));
  QAction* about = menu->addAction(QStringLiteral("&About"));
  about->setObjectName(QStringLiteral("mnuAbout"));
  QAction* exit = menu->addAction(QStringLiteral("E&xit"));
  exit->setObjectName(QStringLiteral("mnuExit"));
  exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  window.addAction(exit);
  // The exit entry must be in the menu already, as Size is inserted before it; the order becomes
  // About, Size, Exit.
  QAction* size = AddSizeMenu(*menu, exit)->menuAction();
  size->setObjectName(QStringLiteral("mnuSize"));
  return {menu, about, size, exit};
}

CloseMenu AddCloseMenu(QWidget& window) {
  auto* menu = new QMenu(QStringLiteral("Menu"), &window);
  menu->setObjectName(QStringLiteral("mnu"));
  QAction* close = menu->addAction(QStringLiteral("Close"));
  close->setObjectName(QStringLiteral("mnuExit"));
  // As in AddAboutExitMenu, the window owns the menu and the menu its entry; the struct only
  // carries pointers.
  return {menu, close};
}

}  // namespace ondri
