#pragma once
// Standard windowed controls. TComboBox: a name field with a list of
// choices, on a QComboBox inside the control's own widget.
//
// Text and items are Windows-1251 bytes. OnChange runs when the player
// changes the text (typing, or choosing from the list), never when the
// program sets Text, ItemIndex or the items. Keys reach the forms that
// preview keys before the field sees them, as with every other control.

#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

class QComboBox;
class QCompleter;
class QObject;
class QEvent;

namespace vcl {

enum class TComboBoxStyle { csDropDown, csDropDownList };
using enum TComboBoxStyle;

class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* owner);
  ~TComboBox() override;

  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle s);
  // The edited text (csDropDown) or the chosen item's text.
  std::string Text() const;
  void SetText(const std::string& text);
  // At most this many characters can be typed (0: no limit).
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n);
  // Entries shown at once when the list is dropped.
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int n);
  // While typing, the list drops down with the entries that begin with the
  // typed text, the text itself unchanged.
  bool AutoDropDown() const { return autoDropDown_; }
  void SetAutoDropDown(bool on);

  int ItemCount() const { return static_cast<int>(items_.size()); }
  // An index past the end reads as the empty text.
  std::string Item(int i) const;
  const std::vector<std::string>& Items() const { return items_; }
  void AddItem(const std::string& s);
  void SetItems(const std::vector<std::string>& items);
  void ClearItems();
  // The first entry equal to s (exact), or -1.
  int IndexOf(const std::string& s) const;

  // The selected entry, or -1. The selection follows the text the player
  // types: the first entry equal to it, or none. Setting an index shows that
  // entry's text; setting -1 removes the selection and keeps the text.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int i);

  bool DroppedDown() const;
  void SetDroppedDown(bool on);
  // The list shown while typing is on the screen.
  bool AutoListShowing() const;

  void SetEnabled(bool e) override;
  void SetColor(TColor c) override;

  TNotifyEvent OnChange;

  // The library's side.
  QComboBox* Combo() const { return combo_; }
  bool KeyDown(std::uint16_t& key, TShiftState shift) override;
  bool KeyPress(char& key) override;
  bool KeyUp(std::uint16_t& key, TShiftState shift) override;

 protected:
  void BoundsChanged(const TRect& old) override;

 private:
  class KeyFilter;
  void ApplyLook();
  void TextEdited();
  // Runs a change made by the program without OnChange.
  template <class F>
  void Quietly(F&& f);

  QComboBox* combo_;
  QCompleter* completer_ = nullptr;
  KeyFilter* filter_;
  std::vector<std::string> items_;
  TComboBoxStyle style_ = csDropDown;
  int maxLength_ = 0;
  int dropDownCount_ = 8;
  bool autoDropDown_ = false;
  int itemIndex_ = -1;
  int quiet_ = 0;
  // Of one key event: how many of the control's own key handlers ran (key
  // down or up, character), and whether one of them swallowed the key.
  int downRan_ = 0;
  int pressRan_ = 0;
  bool keyBlocked_ = false;
};

}  // namespace vcl
