#pragma once
// The Qt side of menus: filling a menu bar or a menu from an item tree.

#include <QKeySequence>

#include "platform/vcl/Menus.h"

class QMenu;
class QWidget;

namespace vcl {

// The Qt key of a virtual-key code (0 when none).
int QtKeyOf(std::uint16_t vk);
QKeySequence ShortCutToQt(TShortCut s);
// Adds the visible sub-items of root to a QMenuBar or QMenu.
void FillQtMenu(QWidget* menu, TMenuItem* root);
// Takes every action out of a menu bar or menu; they and their menus are
// freed once no event is being delivered (one of them may be running).
void ClearQtMenu(QWidget* menu);
// Closes the menu and every sub-menu of it that is open.
void CloseOpenMenus(QMenu* menu);
bool MenuItemAlive(const TMenuItem* item);

}  // namespace vcl
