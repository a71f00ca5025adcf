/*
 * Builds a submenu for picking how large the windows are drawn: one automatic entry and one for
 * each offered scale. A pick is saved for the current screen size, then the skinned windows are
 * redrawn at once. The check marks are read back from the saved choice whenever the submenu opens.
 */
#include "ui/size_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <optional>

#include "ui/screen_scale.h"
#include "ui/skin_window.h"

namespace ondri {

namespace {

constexpr double kOffered[] = {1, 1.5, 2, 3};

void Choose(std::optional<double> scale) {
  const QSize screen = ScreenPixels();
  SaveSizeChoice(screen, scale);
  RescaleWindows(scale.value_or(AutomaticScale(screen)));
}

}  // namespace

QMenu* AddSizeMenu(QMenu& menu, QAction* before) {
  auto* sizes = new QMenu(QStringLiteral("&Size"), &menu);
  auto* group = new QActionGroup(sizes);
  QAction* automatic = sizes->addAction(QString());
  automatic->setObjectName(QStringLiteral("mnuSizeAutomatic"));
  automatic->setCheckable(true);
  group->addAction(automatic);
  // The triggered signal comes from a pick, not from setChecked, so marking the entries below
  // rescales nothing.
  QObject::connect(automatic, &QAction::triggered, sizes,
                   [] { Choose(std::nullopt); });
  for (double scale : kOffered) {
    // The key of each entry is its last figure: 1, 5, 2 and 3.
    QString name = ScaleName(scale);
    // "1.5×" has four characters, so the mark goes in at 2 and gives "1.&5×".
    name.insert(name.size() - 2, u'&');
    QAction* entry = sizes->addAction(name);
    entry->setObjectName(QStringLiteral("mnuSize") + QString::number(scale));
    entry->setCheckable(true);
    entry->setData(scale);
    group->addAction(entry);
    QObject::connect(entry, &QAction::triggered, sizes,
                     [scale] { Choose(scale); });
  }
  // Marked afresh each time: another window's menu may have changed it.
  QObject::connect(sizes, &QMenu::aboutToShow, sizes, [sizes, automatic] {
    const QSize screen = ScreenPixels();
    automatic->setText(QStringLiteral("&Automatic (%1)")
                           .arg(ScaleName(AutomaticScale(screen))));
    const std::optional<double> saved = SavedSizeChoice(screen);
    automatic->setChecked(!saved);
    // With nothing saved, checking the automatic entry has already cleared the others through the
    // exclusive group. A saved 2.5 leaves no entry marked.
    for (QAction* entry : sizes->actions()) {
      if (entry != automatic && saved) {
        entry->setChecked(entry->data().toDouble() == *saved);
      }
    }
  });
  menu.insertMenu(before, sizes);
  return sizes;
}

}  // namespace ondri
