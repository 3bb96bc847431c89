#pragma once
// Menus: a tree of items under a main menu (the form's menu bar) or a pop-up
// menu. Items can be made, moved and freed at run time; the menu on the
// screen follows.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Types.h"

class QMenu;

namespace vcl {

class TMenu;
class TBitmap;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  // Leaves its parent item and frees its own sub-items.
  ~TMenuItem() override;

  // "-" makes a separator; "&" marks the access key.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Checked() const { return checked_; }
  void SetChecked(bool c);
  bool RadioItem() const { return radioItem_; }
  void SetRadioItem(bool r);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int g);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut s);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& h) { hint_ = h; }
  // The picture beside the caption; none while empty. A Transparent bitmap
  // is shown without its transparent colour.
  TBitmap& Bitmap();

  std::function<void(TObject* Sender)> OnClick;
  // Runs OnClick (under the error box), as choosing the item does.
  void Click();

  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int i) const { return items_.at(static_cast<std::size_t>(i)); }
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  // Takes the item out without freeing it.
  void Delete(int index);
  void Remove(TMenuItem* item);
  // Frees every sub-item.
  void Clear();
  int IndexOf(const TMenuItem* item) const;
  // The sub-item with this caption, access-key marks ignored, or null.
  TMenuItem* Find(const std::string& caption) const;
  // The item of this component name in this subtree, or null.
  TMenuItem* FindByName(const std::string& name) const;
  TMenuItem* Parent() const { return parent_; }
  int MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }

  // The library's side.
  TMenu* Menu() const;
  void Changed();

 private:
  friend class TMenu;
  std::string caption_;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
  bool radioItem_ = false;
  int groupIndex_ = 0;
  TShortCut shortCut_ = 0;
  std::string hint_;
  std::unique_ptr<TBitmap> bitmap_;
  std::vector<TMenuItem*> items_;
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;  // set on the root item only
};

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* owner);
  ~TMenu() override;
  TMenuItem* Items() const { return items_; }

  // The library's side: told when anything in the tree changed.
  std::function<void()> OnChanged;

 private:
  TMenuItem* items_;
};

// Shown as its form's menu bar (TForm::SetMenu).
class TMainMenu : public TMenu {
 public:
  using TMenu::TMenu;
};

class TPopupMenu : public TMenu {
 public:
  using TMenu::TMenu;
  bool AutoPopup() const { return autoPopup_; }
  void SetAutoPopup(bool a) { autoPopup_ = a; }
  // Shows the menu at screen position (x, y) after OnPopup, and runs the
  // chosen item's click. Nothing shows when no item is visible.
  void Popup(int x, int y);
  // Closes the menu if it is open now; no item of it runs.
  void CloseMenu();

  std::function<void(TObject* Sender)> OnPopup;

 private:
  bool autoPopup_ = true;
  QMenu* shown_ = nullptr;  // while Popup shows it
};

// Tests: called in place of showing a pop-up menu; the hook may Click() an item.
void SetPopupHook(std::function<void(TPopupMenu&)> hook);

}  // namespace vcl
