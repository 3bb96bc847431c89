#pragma once
// Windowed controls of the dialog pages: page control with sheets, group box,
// check box, radio button, track bar, list boxes (plain, check list, file
// list), edit, memo, button, folder field and the open-file dialog.
//
// Each wraps the Qt widget of its kind inside the control's own widget. Text
// is Windows-1251 bytes. Keys reach the forms that preview keys before the Qt
// widget sees them, as with TComboBox. Events: OnClick and OnChange run for
// the player's actions; where the class library also ran them for changes the
// program makes (edit text, track bar position) that is said at the member.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/Controls.h"

class QWidget;
class QTabBar;
class QAbstractButton;
class QSlider;
class QListWidget;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QKeyEvent;
class QMouseEvent;
class QPoint;

namespace vcl {

// A windowed control around one Qt widget, which fills it.
class TQtControl : public TWinControl {
 public:
  ~TQtControl() override;
  void SetEnabled(bool e) override;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  QWidget* Inner() const { return inner_; }
  bool KeyDown(std::uint16_t& key, TShiftState shift) override;
  bool KeyPress(char& key) override;
  bool KeyUp(std::uint16_t& key, TShiftState shift) override;

 protected:
  explicit TQtControl(TComponent* owner);
  // Makes inner (a child of Widget()) the control's face and focus.
  void Attach(QWidget* inner);
  // Routes the keys and focus of a further Qt widget inside the control.
  void Watch(QWidget* w);
  void BoundsChanged(const TRect& old) override;
  virtual void ApplyLook();
  // A key the subclass handles in place of its Qt widget (true: taken).
  virtual bool TakeKey(QKeyEvent* /*key*/) { return false; }
  // A mouse button event on a watched widget that the subclass delivers
  // itself (true: delivered, the widget must not see it again).
  virtual bool TakeMouse(QWidget* /*watched*/, QMouseEvent* /*e*/) { return false; }
  template <class F>
  void Quietly(F&& f) {
    ++quiet_;
    f();
    --quiet_;
  }
  bool Quiet() const { return quiet_ != 0; }
  void Fire(const TNotifyEvent& e);

 private:
  class Filter;
  QWidget* inner_ = nullptr;
  Filter* filter_ = nullptr;
  std::vector<QWidget*> watched_;
  int quiet_ = 0;
  bool inFocus_ = false;
  int downRan_ = 0;
  int pressRan_ = 0;
  bool keyBlocked_ = false;
};

class TPageControl;

// A page of a page control; its controls lie in the page's own coordinates.
class TTabSheet : public TWinControl {
 public:
  TTabSheet(TComponent* owner, TPageControl* pages, const std::string& caption);
  const std::string& Caption() const { return caption_; }
  int PageIndex() const { return index_; }
  TPageControl* PageControl() const { return pages_; }

 private:
  friend class TPageControl;
  TPageControl* pages_;
  std::string caption_;
  int index_ = 0;
};

class TPageControl : public TQtControl {
 public:
  explicit TPageControl(TComponent* owner);
  int PageCount() const { return static_cast<int>(sheets_.size()); }
  TTabSheet* Pages(int i) const;
  // Makes a new last page.
  TTabSheet* AddPage(const std::string& caption);
  TTabSheet* ActivePage() const { return Pages(active_); }
  int ActivePageIndex() const { return active_; }
  // An index out of range is ignored.
  void SetActivePageIndex(int i);
  void SetActivePage(TTabSheet* sheet);
  // The tab of page i, in this control's coordinates (for clicks).
  TRect TabRect(int i) const;
  // After the player chose another page.
  TNotifyEvent OnChange;

 protected:
  void BoundsChanged(const TRect& old) override;

 private:
  void PlaceSheets();
  QTabBar* bar_;
  std::vector<TTabSheet*> sheets_;
  int active_ = -1;
};

// A framed group with a caption; its controls lie in its own coordinates.
class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* owner);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  void PaintWindow(QPainter& painter, const QRegion& region) override;

 private:
  std::string caption_;
};

// A check box or radio button: a caption and a checked state. Setting the
// state from the program runs no OnClick.
class TButtonControl : public TQtControl {
 public:
  std::string Caption() const;
  void SetCaption(const std::string& c);
  bool Checked() const;
  virtual void SetChecked(bool c);

 protected:
  TButtonControl(TComponent* owner, QAbstractButton* button);
  QAbstractButton* Button() const { return button_; }

 private:
  QAbstractButton* button_;
};

class TCheckBox : public TButtonControl {
 public:
  explicit TCheckBox(TComponent* owner);
};

// Radio buttons with the same parent exclude each other; buttons on other
// parents are the handlers' business.
class TRadioButton : public TButtonControl {
 public:
  explicit TRadioButton(TComponent* owner);
  // Checking one unchecks its siblings.
  void SetChecked(bool c) override;

 private:
  void Select();
};

class TTrackBar : public TQtControl {
 public:
  explicit TTrackBar(TComponent* owner);
  int Min() const;
  int Max() const;
  void SetRange(int min, int max);
  int Position() const;
  // Clamped to the range; OnChange runs when the position changes, whoever
  // changed it.
  void SetPosition(int p);
  TNotifyEvent OnChange;

 protected:
  bool TakeKey(QKeyEvent* key) override;

 private:
  QSlider* slider_;
};

// OnClick runs once for each gesture of the player that changes the current
// item or the selection: a mouse press and drag, at the release (and a click
// on a row even when it changes nothing), every key that moves the current
// item or changes the selection (arrows, Home, End, page keys, a typed
// letter). Never when the program sets the index or the selection.
// OnDblClick runs on the second press of a double click, after the click of
// the first. The table of every control's events is README.md here.
class TListBox : public TQtControl {
 public:
  explicit TListBox(TComponent* owner);
  int Count() const;
  std::string Item(int i) const;
  std::vector<std::string> Items() const;
  void SetItems(const std::vector<std::string>& items);
  void AddItem(const std::string& s);
  // An index out of range is ignored.
  void SetItem(int i, const std::string& s);
  void Delete(int i);
  void Clear();
  // The first item equal to s (exact), or -1.
  int IndexOf(const std::string& s) const;

  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool m);
  bool Selected(int i) const;
  void SetSelected(int i, bool s);
  int SelCount() const;
  void ClearSelection();
  // The current item (the one with the focus frame), or -1.
  int ItemIndex() const;
  // Also selects it (alone unless multi-select).
  void SetItemIndex(int i);
  // The rectangle of item i in this control's coordinates (for clicks).
  TRect ItemRect(int i) const;

 protected:
  void ApplyLook() override;
  bool TakeKey(QKeyEvent* key) override;
  bool TakeMouse(QWidget* watched, QMouseEvent* e) override;
  QListWidget* List() const { return list_; }
  // Item flags for a new item.
  virtual void PrepareItem(int i);

 private:
  // The current item and the selected items, to tell a change by the player.
  std::pair<int, std::vector<int>> State() const;
  // The point of the row nearest to a point of the list's viewport.
  QPoint NearestRowPoint(const QPoint& at) const;
  QListWidget* list_;
  bool multiSelect_ = false;
  // Of the mouse gesture under way: the state at its press, and whether Qt
  // reported a click during the release.
  std::pair<int, std::vector<int>> pressState_;
  bool pressed_ = false;
  bool inRelease_ = false;
  bool clickedInRelease_ = false;
  bool doubleClicked_ = false;
  bool offRows_ = false;
  bool inPress_ = false;
};

class TCheckListBox : public TListBox {
 public:
  explicit TCheckListBox(TComponent* owner);
  bool Checked(int i) const;
  void SetChecked(int i, bool c);

 protected:
  void PrepareItem(int i) override;
};

// The files of one folder that match a mask list ("*.mid;*.mp3;"), sorted
// by name without regard to case.
class TFileListBox : public TListBox {
 public:
  explicit TFileListBox(TComponent* owner);
  const std::string& Directory() const { return directory_; }
  // A game name or a full path; re-reads the folder.
  void SetDirectory(const std::string& d);
  const std::string& Mask() const { return mask_; }
  void SetMask(const std::string& m);
  // Reads the folder again.
  void Update();

 private:
  std::string directory_;
  std::string mask_ = "*.*";
};

enum class TEditCharCase { ecNormal, ecUpperCase };
using enum TEditCharCase;

class TEdit : public TQtControl {
 public:
  explicit TEdit(TComponent* owner);
  std::string Text() const;
  // Runs OnChange when the text changes, as typing does.
  void SetText(const std::string& t);
  // Upper case turns every letter typed or set into a capital.
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase c);
  bool ReadOnly() const;
  void SetReadOnly(bool r);
  TNotifyEvent OnChange;

 protected:
  void ApplyLook() override;

 private:
  QLineEdit* edit_;
  TEditCharCase charCase_ = ecNormal;
};

class TMemo : public TQtControl {
 public:
  explicit TMemo(TComponent* owner);
  // Lines joined with CR LF.
  std::string Text() const;
  void SetText(const std::string& t);
  void Clear() { SetText({}); }
  // Without it a plain Enter adds no line break (Ctrl+Enter does).
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool w) { wantReturns_ = w; }

 protected:
  void ApplyLook() override;
  bool TakeKey(QKeyEvent* key) override;

 private:
  QPlainTextEdit* memo_;
  bool wantReturns_ = true;
};

class TButton : public TQtControl {
 public:
  explicit TButton(TComponent* owner);
  std::string Caption() const;
  void SetCaption(const std::string& c);

 protected:
  void ApplyLook() override;

 private:
  QPushButton* button_;
};

// A flat button; its picture is a text glyph. It never takes the focus, by
// Tab or by a click, so the focus stays on the control the player was in.
class TSpeedButton : public TButton {
 public:
  explicit TSpeedButton(TComponent* owner);
};

// The dialogs the folder field and the open-file dialog run. Tests replace
// them; the answer is a full path, empty when the player cancelled.
using TFolderDialogHook = std::function<std::string(const std::string& title, const std::string& start)>;
using TFileDialogHook = std::function<std::string(const std::string& start, const std::string& filter)>;
void SetFolderDialogHook(TFolderDialogHook hook);
void SetFileDialogHook(TFileDialogHook hook);

// A folder field: the folder is chosen with the browse button through the
// folder dialog, not typed. OnChange runs when a folder was chosen.
class TDirectoryEdit : public TQtControl {
 public:
  explicit TDirectoryEdit(TComponent* owner);
  const std::string& Text() const { return text_; }
  // No OnChange.
  void SetText(const std::string& t);
  const std::string& DialogTitle() const { return title_; }
  void SetDialogTitle(const std::string& t) { title_ = t; }
  // The browse button's action.
  void Browse();
  TNotifyEvent OnChange;

 protected:
  void ApplyLook() override;
  void BoundsChanged(const TRect& old) override;

 private:
  void ShowText();
  QLineEdit* edit_;
  QToolButton* browse_;
  std::string text_;
  std::string title_;
};

class TOpenDialog : public TComponent {
 public:
  using TComponent::TComponent;
  std::string InitialDir;
  std::string DefaultExt;
  std::string Filter;  // "Description|*.ext"
  std::string FileName;
  // True when a file was chosen; FileName then holds its full name.
  bool Execute();
};

}  // namespace vcl
