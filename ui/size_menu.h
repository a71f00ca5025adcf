// The "&Size" submenu of the icon menus: the automatic size, 1x, 1.5x, 2x
// and 3x. A choice is kept for this screen's size and applied at once.
#ifndef ONDRI_UI_SIZE_MENU_H_
#define ONDRI_UI_SIZE_MENU_H_

class QAction;
class QMenu;

namespace ondri {

// Inserts the submenu into `menu` before `before`.
QMenu* AddSizeMenu(QMenu& menu, QAction* before);

}  // namespace ondri

#endif  // ONDRI_UI_SIZE_MENU_H_
