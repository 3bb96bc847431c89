/*
 * Keeps trees of menu items and turns their visible part into Qt menus. A change to an item climbs
 * to the root of its tree and reaches the owning menu's OnChanged, whose listener can rebuild the
 * Qt side with ClearQtMenu and FillQtMenu. In the other direction a chosen QAction calls Click,
 * which runs OnClick. Actions can outlive the items they stand for, so the item constructor, the
 * destructor and the action handlers share one set of living items.
 */
#include "platform/vcl/Menus.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <unordered_set>

#include "platform/rtl/Cp1251.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/MenuSupport.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/WidgetSupport.h"

namespace vcl {

namespace {

// The static sits inside the function so that it exists at the first call, whatever order static
// objects are built in.
std::function<void(TPopupMenu&)>& PopupHook() {
  static std::function<void(TPopupMenu&)> hook;
  return hook;
}

// Drops each mark and keeps the character after it: "&Open" gives "Open" and "A&&B" gives "A&B". A
// lone "&" at the very end marks nothing and stays.
std::string WithoutAccel(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

}  // namespace

int QtKeyOf(std::uint16_t vk) {
  // Digits and capital letters have the same codes in both sets, so they pass through unchanged.
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
  switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    default: return 0;
  }
}

// The low byte is the virtual key and the higher bits hold the modifiers. A key QtKeyOf does not
// know gives an empty sequence even when modifiers are set.
QKeySequence ShortCutToQt(TShortCut s) {
  const int key = QtKeyOf(static_cast<std::uint16_t>(s & 0xFF));
  if (key == 0) return {};
  int mods = 0;
  if (s & scShift) mods |= Qt::SHIFT;
  if (s & scCtrl) mods |= Qt::CTRL;
  if (s & scAlt) mods |= Qt::ALT;
  return QKeySequence(key | mods);
}

// Walks the sub-items in order and calls itself for nested menus. The widget must be a QMenuBar or
// a QMenu, as one of the two casts has to succeed. Separators are left out of a bar.
void FillQtMenu(QWidget* menu, TMenuItem* root) {
  auto* bar = qobject_cast<QMenuBar*>(menu);
  auto* qmenu = qobject_cast<QMenu*>(menu);
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* item = root->Items(i);
    if (!item->Visible()) continue;
    if (item->Caption() == "-") {
      if (qmenu) qmenu->addSeparator();
      continue;
    }
    const QString text = ToQString(item->Caption());
    // An item with sub-items only opens its menu: its OnClick is not connected here, and its
    // shortcut counts only directly on the bar.
    if (item->Count() > 0) {
      QMenu* sub = bar ? bar->addMenu(text) : qmenu->addMenu(text);
      sub->setEnabled(item->Enabled());
      FillQtMenu(sub, item);
      if (bar && item->ShortCut() != 0) {
        // The key of a menu of the bar opens that menu, as its access key
        // does; a disabled menu's key does nothing.
        QAction* opener = sub->menuAction();
        opener->setShortcut(ShortCutToQt(item->ShortCut()));
        opener->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(opener, &QAction::triggered, bar, [bar, opener] { bar->setActiveAction(opener); });
      }
      continue;
    }
    QAction* action = bar ? bar->addAction(text) : qmenu->addAction(text);
    action->setEnabled(item->Enabled());
    if (!item->Bitmap().Empty()) action->setIcon(QIcon(QPixmap::fromImage(item->Bitmap().DrawnImage())));
    // A radio item is made checkable even while unticked.
    if (item->Checked() || item->RadioItem()) {
      action->setCheckable(true);
      action->setChecked(item->Checked());
    }
    if (item->ShortCut() != 0) action->setShortcut(ShortCutToQt(item->ShortCut()));
    action->setShortcutContext(Qt::WindowShortcut);
    // The item may be freed before the action goes; look it up again by
    // identity. Choosing an item does not tick or untick it: Qt's own toggle
    // of a checkable action is undone before the handler runs (it sets the
    // tick it wants), so a radio item chosen again stays ticked.
    QObject::connect(action, &QAction::triggered, [item, action] {
      if (!MenuItemAlive(item)) return;
      if (action->isCheckable()) action->setChecked(item->Checked());
      // The handler may have the menu rebuilt, which frees this action, so both action and item
      // are tested again before the tick is copied.
      const QPointer<QAction> still(action);
      item->Click();
      if (still && MenuItemAlive(item) && still->isCheckable()) still->setChecked(item->Checked());
    });
  }
}

void ClearQtMenu(QWidget* menu) {
  // This list is a copy, so taking actions out of the menu does not disturb the loop.
  const auto actions = menu->actions();
  for (QAction* a : actions) {
    if (QMenu* sub = a->menu()) {
      // A pop-up open now shows what is no longer the game's menu, and
      // nothing would close it until it is freed.
      CloseOpenMenus(sub);
      detail::DeleteWhenIdle(sub);
    }
    menu->removeAction(a);
    detail::DeleteWhenIdle(a);
  }
}

void CloseOpenMenus(QMenu* menu) {
  const auto inner = menu->findChildren<QMenu*>();
  for (QMenu* m : inner)
    if (m->isVisible()) m->close();
  if (menu->isVisible()) menu->close();
}

namespace {
// Holds the address of each item from its constructor to its destructor. Testing an address here
// never reads through the pointer, so it works for an item already freed.
std::unordered_set<const TMenuItem*>& AliveItems() {
  static std::unordered_set<const TMenuItem*> set;
  return set;
}
}  // namespace

bool MenuItemAlive(const TMenuItem* item) { return AliveItems().count(item) != 0; }

// ---- TMenuItem ----

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) { AliveItems().insert(this); }

TMenuItem::~TMenuItem() {
  // Leaves the set first, so an action triggered from here on finds the item gone. Each sub-item
  // deleted next takes itself out of items_ through its own destructor, which is what ends that
  // loop.
  AliveItems().erase(this);
  while (!items_.empty()) delete items_.back();
  if (parent_) parent_->Remove(this);
}

TBitmap& TMenuItem::Bitmap() {
  if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();
  return *bitmap_;
}

// Only a root made by a TMenu has menu_ set, so an item in a detached tree gets null and its
// changes are told to nobody.
TMenu* TMenuItem::Menu() const {
  const TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  return root->menu_;
}

void TMenuItem::Changed() {
  if (TMenu* m = Menu()) {
    if (m->OnChanged) m->OnChanged();
  }
}

// A setter that leaves the item as it was changes nothing on the screen: a
// rebuilt menu bar closes the pop-up the player has open.
void TMenuItem::SetCaption(const std::string& c) {
  if (caption_ == c) return;
  caption_ = c;
  Changed();
}
void TMenuItem::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  Changed();
}
void TMenuItem::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  Changed();
}
void TMenuItem::SetChecked(bool c) {
  bool changed = checked_ != c;
  checked_ = c;
  // A checked radio item unchecks the others of its group.
  if (c && radioItem_ && parent_) {
    // Siblings are written directly, not through SetChecked, so moving the tick from one item to
    // another causes one Changed call instead of two.
    for (TMenuItem* sibling : parent_->items_) {
      if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_ && sibling->checked_) {
        sibling->checked_ = false;
        changed = true;
      }
    }
  }
  if (changed) Changed();
}
void TMenuItem::SetRadioItem(bool r) {
  if (radioItem_ == r) return;
  radioItem_ = r;
  Changed();
}
void TMenuItem::SetGroupIndex(int g) {
  if (groupIndex_ == g) return;
  groupIndex_ = g;
  Changed();
}
void TMenuItem::SetShortCut(TShortCut s) {
  if (shortCut_ == s) return;
  shortCut_ = s;
  Changed();
}

// A disabled item ignores the call, also when code rather than the user makes it.
void TMenuItem::Click() {
  if (!enabled_) return;
  if (OnClick) detail::Guarded([this] { OnClick(this); });
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item || item == this) return;
  // An item has one parent at a time, so it leaves the old one first. The index is clamped after
  // that because the count may have dropped: moving an item to index 3 within a parent of three
  // leaves two, and it goes in at 2, the end.
  if (item->parent_) item->parent_->Remove(item);
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  Changed();
}

void TMenuItem::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  TMenuItem* item = items_[static_cast<std::size_t>(index)];
  items_.erase(items_.begin() + index);
  // The link is cut before Changed, so a listener sees the item fully detached. Freeing it is now
  // up to the caller.
  item->parent_ = nullptr;
  Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
  const int i = IndexOf(item);
  if (i >= 0) Delete(i);
}

// Each deleted sub-item removes itself and reports a change, and one more report follows at the
// end, even when the list was empty.
void TMenuItem::Clear() {
  while (!items_.empty()) delete items_.back();
  Changed();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// Looks at direct sub-items only and returns the first match.
TMenuItem* TMenuItem::Find(const std::string& caption) const {
  const std::string wanted = WithoutAccel(caption);
  for (TMenuItem* item : items_) {
    if (rtl::AnsiSameText(WithoutAccel(item->caption_), wanted)) return item;
  }
  return nullptr;
}

// Searches depth first, each item before its own sub-items, so the first match in menu order wins.
// The item the search starts from is not tested.
TMenuItem* TMenuItem::FindByName(const std::string& name) const {
  for (TMenuItem* item : items_) {
    if (rtl::AnsiSameText(item->Name(), name)) return item;
    if (TMenuItem* deeper = item->FindByName(name)) return deeper;
  }
  return nullptr;
}

// ---- TMenu ----

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(nullptr)) { items_->menu_ = this; }

TMenu::~TMenu() {
  // Both links are cut before the tree is freed. Otherwise every item leaving its parent would
  // call OnChanged on a menu that is being destroyed.
  OnChanged = nullptr;
  items_->menu_ = nullptr;
  delete items_;
}

void TPopupMenu::Popup(int x, int y) {
  // Runs before the visibility test because the handler may add, show or hide items.
  if (OnPopup) OnPopup(this);
  bool any = false;
  for (int i = 0; i < Items()->Count(); ++i) any = any || Items()->Items(i)->Visible();
  if (!any) return;
  // The hook replaces only the Qt menu: OnPopup has already run, and a menu with nothing visible
  // does not reach the hook.
  if (PopupHook()) {
    PopupHook()(*this);
    return;
  }
  QMenu menu;
  FillQtMenu(&menu, Items());
  shown_ = &menu;
  // Resets shown_ however Popup is left, also by an exception, so CloseMenu never gets a pointer
  // to the local QMenu after it is gone.
  struct Shown {
    QMenu*& menu;
    ~Shown() { menu = nullptr; }
  } shown{shown_};
  // Blocks until the menu closes; CloseMenu can be called meanwhile from the events this loop
  // handles.
  menu.exec(QPoint(x, y));
}

void TPopupMenu::CloseMenu() {
  if (shown_) CloseOpenMenus(shown_);
}

// An empty function brings the real pop-up menus back.
void SetPopupHook(std::function<void(TPopupMenu&)> hook) { PopupHook() = std::move(hook); }

}  // namespace vcl
