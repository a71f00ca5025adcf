#include "ui/skin.h"

#include <QFile>
#include <QFontDatabase>
#include <QPalette>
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

}  // namespace ondri
