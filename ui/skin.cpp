#include "ui/skin.h"

#include <QAction>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QWidget>

namespace ondri {

namespace {

constexpr char kTahomaFile[] = "/usr/share/wine/fonts/tahoma.ttf";

}  // namespace

QPixmap SkinPicture(const QString& path) {
  QPixmap picture;
  if (QFile::exists(path)) picture.load(path);
  return picture;
}

QCursor SkinPointer() {
  const QPixmap pointer = SkinPicture(QStringLiteral(":/skin/pointer.png"));
  if (pointer.isNull()) return QCursor(Qt::ArrowCursor);
  return QCursor(pointer, 0, 0);
}

QIcon SkinIcon() {
  const QPixmap icon = SkinPicture(QStringLiteral(":/skin/icon.png"));
  return icon.isNull() ? QIcon() : QIcon(icon);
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
  for (QPalette::ColorGroup group :
       {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, kFieldColour);
    palette.setColor(group, QPalette::Text, Qt::black);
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
  return {menu, about, exit};
}

}  // namespace ondri
