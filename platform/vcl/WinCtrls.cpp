/*
 * Puts stock Qt widgets behind the control classes, so that program code sees properties and
 * OnClick-style handlers while Qt does the drawing and editing. A constructor makes its Qt widget,
 * passes it to Attach, connects the signals and calls ApplyLook for font and colours. From then on
 * the Filter sees the events of the watched widgets first; it runs the control's handlers, then
 * offers mouse events to TakeMouse and keys to TakeKey before Qt's own handling. Handlers run
 * through Fire, which stays silent inside a Quietly block. The two dialogs ask an installed hook
 * first and open a Qt dialog otherwise.
 */
#include "platform/vcl/WinCtrls.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/rtl/Cp1251.h"
#include "platform/rtl/FileSearch.h"
#include "platform/rtl/Path.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/WidgetSupport.h"

namespace vcl {

namespace {
// The hook sits in a function-local static, so it is built at the first call and is ready even if
// another file's static initialisation sets it.
TFolderDialogHook& FolderHook() {
  static TFolderDialogHook hook;
  return hook;
}
TFileDialogHook& FileHook() {
  static TFileDialogHook hook;
  return hook;
}
}  // namespace

// Installing an empty hook brings the Qt dialogs back, since the callers test the hook before each
// use.
void SetFolderDialogHook(TFolderDialogHook hook) { FolderHook() = std::move(hook); }
void SetFileDialogHook(TFileDialogHook hook) { FileHook() = std::move(hook); }

// ---- TQtControl ----

// Hands the Qt widget's keys to the key handlers first (forms that preview
// keys, then the control's own); the widget sees a key only when they let it
// pass. Focus changes become OnEnter and OnExit.
class TQtControl::Filter : public QObject {
 public:
  // The filter is a child of the control's outer widget, so Qt frees it along with that widget;
  // TQtControl's destructor only unhooks it.
  explicit Filter(TQtControl* owner) : QObject(owner->Widget()), owner_(owner) {}

 protected:
  // Returning true ends the event here; returning false lets the watched widget handle it as
  // usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The pointer is copied to the stack because a handler run below may free the control; the
    // Alive test can then use it without reading this object again.
    TQtControl* owner = owner_;
    if (event->type() == QEvent::FocusIn) {
      // Focus moving inside the control is no entering.
      if (!owner->inFocus_) {
        // The flag is set before the handler runs, so a handler that moves the focus within the
        // control does not cause a second OnEnter.
        owner->inFocus_ = true;
        owner->Fire(owner->OnEnter);
      }
      // The widget still needs its focus events, for the caret and the focus frame for instance,
      // so they are passed on.
      return false;
    }
    if (event->type() == QEvent::FocusOut) {
      // Qt has already recorded the new focus widget when it sends FocusOut. If that widget lies
      // inside the control, this is no exit; if it is null, as when the focus leaves the program,
      // it is one.
      QWidget* now = QApplication::focusWidget();
      if (owner->inFocus_ && !(now && owner->Widget()->isAncestorOf(now))) {
        owner->inFocus_ = false;
        owner->Fire(owner->OnExit);
      }
      return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
      // A press focuses a control that takes the focus by clicks, also when
      // the press is not from the window system.
      auto* w = static_cast<QWidget*>(watched);
      while (w && w != owner->Widget() && !(w->focusPolicy() & Qt::ClickFocus)) w = w->parentWidget();
      // The walk upward stops at the first widget that takes focus by click, for example from a
      // list's viewport to the list. If it reaches the outer widget, as with a speed button's
      // NoFocus, the focus stays where it was.
      if (w && w != owner->Widget() && w->isEnabled() && !w->hasFocus()) w->setFocus(Qt::MouseFocusReason);
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
        event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove) {
      auto* w = static_cast<QWidget*>(watched);
      // TakeMouse answers true when it has dealt with the event itself; accepting it then keeps it
      // from going on to the parent widgets.
      if (!owner->TakeMouse(w, static_cast<QMouseEvent*>(event))) return false;
      event->accept();
      return true;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
      return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // These describe one key event and must start clean. KeyDown, KeyUp and KeyPress count their
    // runs, so a count still at zero after the dispatch shows that the key never got as far as the
    // control.
    owner->downRan_ = owner->pressRan_ = 0;
    owner->keyBlocked_ = false;
    bool covered = false;  // a modal window over the control's form took the key
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers().testFlag(Qt::ControlModifier)) {
      // Ctrl+Enter types a line feed, not the Enter character.
      QKeyEvent lineFeed(key->type(), key->key(), key->modifiers(), QStringLiteral("\n"), key->isAutoRepeat());
      covered = detail::DispatchKeyEvent(owner, &lineFeed);
    } else {
      covered = detail::DispatchKeyEvent(owner, key);
    }
    // A handler may have freed the control. Nothing of it may be read from here on, and the event
    // counts as taken.
    if (!detail::Alive(owner)) return true;
    // The counts matter only where a handler call was due. An arrow key has no text, so a zero
    // pressRan_ does not block it; a release made by auto-repeat is likewise not blocked for a
    // zero downRan_.
    const bool hasKey = detail::VirtualKeyOf(key) != 0 && !(event->type() == QEvent::KeyRelease && key->isAutoRepeat());
    const bool hasChar = event->type() == QEvent::KeyPress && !key->text().isEmpty();
    // A key a handler or a previewing form swallowed, or one the control
    // keeps for itself, never reaches the Qt widget; any key is taken here so
    // that it goes no further up.
    const bool blocked = covered || owner->keyBlocked_ || (hasKey && owner->downRan_ == 0) || (hasChar && owner->pressRan_ == 0);
    // Calling event() directly goes past the event filters. Sending the key through
    // QCoreApplication would bring it back into this filter and run the handlers again.
    if (!blocked && !owner->TakeKey(key)) watched->event(event);
    event->accept();
    return true;
  }

 private:
  TQtControl* owner_;
};

TQtControl::TQtControl(TComponent* owner) : TWinControl(owner) {}

// The order matters: the connected lambdas and the filter use this control, whose derived part is
// already gone here. They are cut off first, so that nothing the widgets emit while being deleted
// can reach it.
TQtControl::~TQtControl() {
  for (QWidget* w : watched_) {
    QObject::disconnect(w, nullptr, nullptr, nullptr);
    w->removeEventFilter(filter_);
  }
  delete inner_;
}

// Called once, from the constructor that made the widget. The filter must exist before Watch
// installs it, and the focus proxy sends focus given to the outer widget on to the inner one.
void TQtControl::Attach(QWidget* inner) {
  inner_ = inner;
  if (inner_->parentWidget() != Widget()) inner_->setParent(Widget());
  filter_ = new Filter(this);
  inner_->setFocusPolicy(Qt::StrongFocus);
  Widget()->setFocusProxy(inner_);
  Watch(inner_);
  inner_->show();
  // A later font change goes to the most derived ApplyLook. During construction the override is
  // not yet in place, which is why the constructors call ApplyLook themselves at their end.
  Font().OnChange = [this] { ApplyLook(); };
}

// Needs the filter made by Attach. A widget listed here is also enabled, disabled and unhooked
// together with the control, so it must live as long as the control does.
void TQtControl::Watch(QWidget* w) {
  watched_.push_back(w);
  w->installEventFilter(filter_);
}

void TQtControl::SetEnabled(bool e) {
  TWinControl::SetEnabled(e);
  // Widgets that are not children of the inner one, such as the browse button of a directory edit,
  // are reached only through this list.
  for (QWidget* w : watched_) w->setEnabled(e);
}

void TQtControl::BoundsChanged(const TRect& old) {
  TWinControl::BoundsChanged(old);
  // The inner widget fills the outer one and is placed in its coordinates, hence the origin at 0,
  // 0. Bounds set before Attach find no inner widget yet.
  if (inner_) inner_->setGeometry(0, 0, Width(), Height());
}

void TQtControl::ApplyLook() {
  if (!inner_) return;
  inner_->setFont(ToQFont(Font()));
  QPalette pal = inner_->palette();
  const QColor text = ToQColor(Font().Color());
  for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
    pal.setColor(QPalette::Active, role, text);
    pal.setColor(QPalette::Inactive, role, text);
    // Disabled text is grey, readable on the button face.
    pal.setColor(QPalette::Disabled, role, ToQColor(clGray));
  }
  inner_->setPalette(pal);
  Invalidate();
}

// An unset handler, or a change made inside Quietly, ends here without a call.
void TQtControl::Fire(const TNotifyEvent& e) {
  if (e && !Quiet()) detail::Guarded([&] { e(this); });
}

// Both the count and the block flag are read by the Filter after the dispatch. The block is sticky
// within one event: once KeyDown refuses the key, a later KeyPress also returns false, even if its
// own handler let the character pass.
bool TQtControl::KeyDown(std::uint16_t& key, TShiftState shift) {
  ++downRan_;
  if (!TWinControl::KeyDown(key, shift)) keyBlocked_ = true;
  return !keyBlocked_;
}

bool TQtControl::KeyPress(char& key) {
  ++pressRan_;
  if (!TWinControl::KeyPress(key)) keyBlocked_ = true;
  return !keyBlocked_;
}

// Shares downRan_ with KeyDown, since one Qt event is either a press or a release.
bool TQtControl::KeyUp(std::uint16_t& key, TShiftState shift) {
  ++downRan_;
  if (!TWinControl::KeyUp(key, shift)) keyBlocked_ = true;
  return !keyBlocked_;
}

// ---- TTabSheet, TPageControl ----

namespace {
constexpr int kTabHeight = 22;
}

TTabSheet::TTabSheet(TComponent* owner, TPageControl* pages, const std::string& caption)
    : TWinControl(owner), pages_(pages), caption_(caption) {}

TPageControl::TPageControl(TComponent* owner) : TQtControl(owner), bar_(new QTabBar(Widget())) {
  bar_->setExpanding(false);
  bar_->setDrawBase(true);
  // Seven captions share the width of a small dialog: no scroll arrows, and
  // a narrow face leaves each caption room between its borders.
  bar_->setUsesScrollButtons(false);
  bar_->setStyleSheet(
      QStringLiteral("QTabBar::tab { padding: 3px 5px; font-family: \"PT Sans Narrow\"; font-size: 8pt; }"));
  Attach(bar_);
  // Reports only a change made by the user: the control's own calls run inside Quietly, and an
  // index that is already active is ignored. The sheet is switched before OnChange, so the handler
  // sees the new page.
  QObject::connect(bar_, &QTabBar::currentChanged, [this](int i) {
    if (Quiet() || i == active_) return;
    SetActivePageIndex(i);
    Fire(OnChange);
  });
  ApplyLook();
}

TTabSheet* TPageControl::Pages(int i) const {
  if (i < 0 || i >= PageCount()) return nullptr;
  return sheets_[static_cast<std::size_t>(i)];
}

TTabSheet* TPageControl::AddPage(const std::string& caption) {
  // The page gets the same owner as the page control, or the page control itself when that has
  // none.
  auto* sheet = new TTabSheet(Owner() ? Owner() : this, this, caption);
  // Taken before the push, so the count is the new page's index: the first page gets 0, the second
  // 1.
  sheet->index_ = PageCount();
  sheets_.push_back(sheet);
  // Qt makes the first tab current by itself and signals it; Quietly keeps that from reaching
  // OnChange.
  Quietly([&] { bar_->addTab(ToQString(caption)); });
  // Hidden before it gets its parent, so a new page does not show over the active one.
  sheet->SetVisible(false);
  sheet->SetParent(this);
  PlaceSheets();
  if (active_ < 0) SetActivePageIndex(0);
  return sheet;
}

// An index out of range changes nothing. No OnChange comes from here; the tab bar's handler fires
// it after a user's choice.
void TPageControl::SetActivePageIndex(int i) {
  if (i < 0 || i >= PageCount()) return;
  active_ = i;
  Quietly([&] { bar_->setCurrentIndex(i); });
  for (TTabSheet* s : sheets_) s->SetVisible(s->index_ == i);
}

void TPageControl::SetActivePage(TTabSheet* sheet) {
  // A sheet of another page control is ignored, because its index would name a different page
  // here.
  if (sheet && sheet->pages_ == this) SetActivePageIndex(sheet->index_);
}

TRect TPageControl::TabRect(int i) const { return FromQRect(bar_->tabRect(i)); }

void TPageControl::BoundsChanged(const TRect& old) {
  // The base class stretches the tab bar over the whole control, so PlaceSheets must run
  // afterwards to shrink it to its strip.
  TQtControl::BoundsChanged(old);
  PlaceSheets();
}

void TPageControl::PlaceSheets() {
  bar_->setGeometry(0, 0, Width(), kTabHeight);
  // Leaves a margin of 2 around the sheet below the tabs: in a 300 by 200 control it is placed at
  // 2, 24 with size 296 by 174. The size stops at 0 in a very small control.
  for (TTabSheet* s : sheets_) s->SetBounds(2, kTabHeight + 2, std::max(Width() - 4, 0), std::max(Height() - kTabHeight - 4, 0));
}

// ---- TGroupBox ----

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 105); }

void TGroupBox::SetCaption(const std::string& c) {
  caption_ = c;
  Invalidate();
}

void TGroupBox::PaintWindow(QPainter& painter, const QRegion& region) {
  painter.fillRect(QRect(0, 0, Width(), Height()), ToQColor(Color()));
  painter.setFont(ToQFont(Font()));
  const QFontMetrics fm(painter.font());
  // The frame starts at half the height of the text, so the caption sits across its top line. With
  // a text height of 14 and a control height of 105, top is 7 and the frame's height 97; drawRect
  // covers one pixel more, so the lowest line is row 104, the last one.
  const int top = fm.height() / 2;
  const QRect frame(0, top, Width() - 1, Height() - top - 1);
  painter.setPen(ToQColor(clBtnShadow));
  painter.drawRect(frame);
  painter.setPen(ToQColor(clBtnHighlight));
  // The light frame, one pixel right and down of the dark one, gives the engraved look.
  painter.drawRect(frame.adjusted(1, 1, 1, 1));
  if (!caption_.empty()) {
    const QString text = ToQString(caption_);
    const QRect tr(8, 0, fm.horizontalAdvance(text), fm.height());
    // Wipes the frame lines behind the caption, so it must come after both frames and before the
    // text.
    painter.fillRect(tr, ToQColor(Color()));
    painter.setPen(ToQColor(Enabled() ? Font().Color() : clGray));
    painter.drawText(tr, Qt::AlignLeft | Qt::AlignTop, text);
  }
  // Child controls come last, or the background fill would cover them.
  PaintControls(painter, region);
}

// ---- TCheckBox, TRadioButton ----

TButtonControl::TButtonControl(TComponent* owner, QAbstractButton* button) : TQtControl(owner), button_(button) {
  // The button arrives without a parent, because the outer widget does not exist yet while the
  // derived constructor prepares its arguments. Attach gives it one.
  Attach(button_);
  ApplyLook();
}

std::string TButtonControl::Caption() const { return FromQString(button_->text()); }
void TButtonControl::SetCaption(const std::string& c) { button_->setText(ToQString(c)); }
bool TButtonControl::Checked() const { return button_->isChecked(); }
void TButtonControl::SetChecked(bool c) {
  // OnClick comes from Qt's clicked signal, which setChecked does not send, so ticking from the
  // program raises no OnClick.
  Quietly([&] { button_->setChecked(c); });
}

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner, new QCheckBox(nullptr)) {
  QObject::connect(Button(), &QAbstractButton::clicked, [this](bool) { Fire(OnClick); });
  SetBounds(0, 0, 97, 17);
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner, new QRadioButton(nullptr)) {
  // Qt's own exclusion works among buttons with the same parent widget, but here each button sits
  // in an outer widget of its own. Select does the work instead.
  Button()->setAutoExclusive(false);
  QObject::connect(Button(), &QAbstractButton::clicked, [this](bool) {
    // A click on a selected button keeps it selected.
    Select();
    Fire(OnClick);
  });
  SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetChecked(bool c) {
  if (c) {
    Select();
  } else {
    TButtonControl::SetChecked(false);
  }
}

// Clears the other radio buttons directly under the same parent, so buttons in different group
// boxes do not affect each other. The others get SetChecked(false), which never comes back to
// Select, so there is no recursion. Without a parent only this button changes.
void TRadioButton::Select() {
  TButtonControl::SetChecked(true);
  if (!Parent()) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
    if (other && other != this) other->SetChecked(false);
  }
}

// ---- TTrackBar ----

TTrackBar::TTrackBar(TComponent* owner) : TQtControl(owner), slider_(new QSlider(Qt::Horizontal, Widget())) {
  slider_->setRange(0, 10);
  slider_->setTickPosition(QSlider::TicksBelow);
  Attach(slider_);
  // Unlike the check boxes and lists, a position set by the program fires OnChange too, provided
  // the value really changes.
  QObject::connect(slider_, &QSlider::valueChanged, [this](int) { Fire(OnChange); });
  SetBounds(0, 0, 150, 45);
  ApplyLook();
}

bool TTrackBar::TakeKey(QKeyEvent* key) {
  // Up and Page Up move toward the minimum, Down and Page Down toward the
  // maximum, as Left and Right do; Qt's slider runs its up keys the other way.
  int step = 0;
  switch (key->key()) {
    case Qt::Key_Up: step = -slider_->singleStep(); break;
    case Qt::Key_Down: step = slider_->singleStep(); break;
    case Qt::Key_PageUp: step = -slider_->pageStep(); break;
    case Qt::Key_PageDown: step = slider_->pageStep(); break;
    default: return false;
  }
  // The slider keeps the value within its range: with a page step of 2, Page Up from 1 ends at 0.
  // The release is taken as well but moves nothing.
  if (key->type() == QEvent::KeyPress) slider_->setValue(slider_->value() + step);
  return true;
}

int TTrackBar::Min() const { return slider_->minimum(); }
int TTrackBar::Max() const { return slider_->maximum(); }
// About ten tick intervals and five page steps cover the range: 0 to 100 gives ticks every 10 and
// a page of 20. For 0 to 4 both divisions give 0, so the lower limit of 1 applies.
void TTrackBar::SetRange(int min, int max) {
  slider_->setRange(min, max);
  slider_->setTickInterval(std::max(1, (max - min) / 10));
  slider_->setPageStep(std::max(1, (max - min) / 5));
}
int TTrackBar::Position() const { return slider_->value(); }
void TTrackBar::SetPosition(int p) { slider_->setValue(p); }

// ---- TListBox, TCheckListBox, TFileListBox ----

TListBox::TListBox(TComponent* owner) : TQtControl(owner), list_(new QListWidget(Widget())) {
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  Attach(list_);
  // Qt delivers the mouse to the viewport and the keys to the list itself, so both are watched.
  Watch(list_->viewport());
  QObject::connect(list_, &QListWidget::clicked, [this](const QModelIndex&) {
    // The release decides, once it is delivered (TakeMouse).
    if (inRelease_) {
      clickedInRelease_ = true;
      return;
    }
    Fire(OnClick);
  });
  QObject::connect(list_, &QListWidget::doubleClicked, [this](const QModelIndex&) { Fire(OnDblClick); });
  SetColor(clWhite);
  SetBounds(0, 0, 121, 97);
  ApplyLook();
}

int TListBox::Count() const { return list_->count(); }

std::string TListBox::Item(int i) const {
  if (i < 0 || i >= Count()) return {};
  return FromQString(list_->item(i)->text());
}

std::vector<std::string> TListBox::Items() const {
  std::vector<std::string> out;
  for (int i = 0; i < Count(); ++i) out.push_back(Item(i));
  return out;
}

// Replaces the whole content, so the selection and any ticks are lost. Going through AddItem gives
// PrepareItem its turn for each row.
void TListBox::SetItems(const std::vector<std::string>& items) {
  Clear();
  for (const std::string& s : items) AddItem(s);
}

void TListBox::AddItem(const std::string& s) {
  Quietly([&] { list_->addItem(ToQString(s)); });
  PrepareItem(Count() - 1);
}

void TListBox::SetItem(int i, const std::string& s) {
  if (i < 0 || i >= Count()) return;
  Quietly([&] { list_->item(i)->setText(ToQString(s)); });
}

// A plain list has nothing to prepare; the check list uses this step to give a new row its box.
void TListBox::PrepareItem(int) {}

void TListBox::Delete(int i) {
  if (i < 0 || i >= Count()) return;
  // takeItem hands the item over to the caller, so it has to be deleted here.
  Quietly([&] { delete list_->takeItem(i); });
}

void TListBox::Clear() {
  Quietly([&] { list_->clear(); });
}

// Exact comparison, with case; the first of several equal rows wins, and -1 means none.
int TListBox::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (Item(i) == s) return i;
  return -1;
}

void TListBox::SetMultiSelect(bool m) {
  multiSelect_ = m;
  list_->setSelectionMode(m ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool TListBox::Selected(int i) const { return i >= 0 && i < Count() && list_->item(i)->isSelected(); }

void TListBox::SetSelected(int i, bool s) {
  if (i < 0 || i >= Count()) return;
  Quietly([&] {
    // With single selection the old choice is cleared first, so that at most one row stays
    // selected.
    if (s && !multiSelect_) list_->clearSelection();
    list_->item(i)->setSelected(s);
  });
}

int TListBox::SelCount() const {
  int n = 0;
  for (int i = 0; i < Count(); ++i) n += Selected(i) ? 1 : 0;
  return n;
}

void TListBox::ClearSelection() {
  Quietly([&] { list_->clearSelection(); });
}

int TListBox::ItemIndex() const { return list_->currentRow(); }

// An index out of range, such as -1, removes both the current row and the selection. With multiple
// selection the row is added: if row 1 is selected, index 3 leaves 1 and 3 selected and 3 current.
// With single selection only 3 remains.
void TListBox::SetItemIndex(int i) {
  Quietly([&] {
    if (i < 0 || i >= Count()) {
      list_->setCurrentRow(-1);
      list_->clearSelection();
      return;
    }
    list_->setCurrentRow(i, multiSelect_ ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
  });
}

// The current row and the selected rows in ascending order. Comparing two of these shows whether
// the user's input changed the choice.
std::pair<int, std::vector<int>> TListBox::State() const {
  std::vector<int> selected;
  for (int i = 0; i < Count(); ++i)
    if (Selected(i)) selected.push_back(i);
  return {ItemIndex(), selected};
}

bool TListBox::TakeKey(QKeyEvent* key) {
  if (key->type() != QEvent::KeyPress) return false;
  // The list reports the player's choice by key as it reports a click: the
  // handlers read the current item (a word's comment, the buttons it enables).
  const auto before = State();
  // Delivered directly, past the filter, so that the state can be compared afterwards. A key that
  // changes nothing, such as Down on the last row, fires no OnClick.
  static_cast<QObject*>(list_)->event(key);
  if (State() != before) Fire(OnClick);
  return true;
}

// Works in viewport coordinates. With three rows 16 pixels high in a taller viewport, a point at y
// 80 is below the last row's bottom at 47 and moves to that row's centre at 39. An empty list, or
// a point that still meets no row, gives the original point back.
QPoint TListBox::NearestRowPoint(const QPoint& at) const {
  if (Count() == 0) return at;
  const QRect inside = list_->viewport()->rect();
  QPoint p(std::clamp(at.x(), inside.left(), inside.right()), std::clamp(at.y(), inside.top(), inside.bottom()));
  if (list_->indexAt(p).isValid()) return p;
  const QRect first = list_->visualItemRect(list_->item(0));
  const QRect last = list_->visualItemRect(list_->item(Count() - 1));
  if (p.y() < first.top()) p.setY(first.center().y());
  if (p.y() > last.bottom()) p.setY(last.center().y());
  return list_->indexAt(p).isValid() ? p : at;
}

// Presses and releases are sent to the viewport a second time from in here, so that code can run
// after the list has handled them. That sending passes the filter and enters this method again;
// inPress_ and inRelease_ mark the inner pass, which returns false and lets the list have the
// event. pressed_, pressState_, offRows_ and doubleClicked_ carry the gesture from press to
// release.
bool TListBox::TakeMouse(QWidget* watched, QMouseEvent* e) {
  if (watched != list_->viewport()) return false;
  // A press on no row (below the last one) chooses nothing and starts no
  // sweep: it, the moves with the button held and its release are dropped.
  if (e->type() == QEvent::MouseMove && offRows_) return (e->buttons() & Qt::LeftButton) != 0;
  if ((e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease) && pressed_ && !inRelease_ &&
      !inPress_) {
    // Dragged off the rows, the gesture holds to the nearest row, as the
    // class library's list does: the highlight never goes off them all.
    const QPoint at = e->position().toPoint();
    // A point already on a row comes back unchanged, so the moved event below does not enter this
    // branch again.
    const QPoint near = NearestRowPoint(at);
    if (near != at) {
      QMouseEvent moved(e->type(), QPointF(near), e->globalPosition() + QPointF(near - at), e->button(), e->buttons(),
                        e->modifiers());
      // A moved release is completed by the inner call, which returns true. A moved mouse move
      // gets false there and is sent to the list instead; the comma expression then yields true,
      // so the original event is dropped.
      return TakeMouse(watched, &moved) || (QCoreApplication::sendEvent(watched, &moved), true);
    }
  }
  if (e->type() == QEvent::MouseMove) return false;
  // Other buttons go to the list untouched.
  if (e->button() != Qt::LeftButton) return false;
  if (e->type() != QEvent::MouseButtonRelease && !pressed_ && !list_->indexAt(e->position().toPoint()).isValid()) {
    offRows_ = true;
    return true;
  }
  if (e->type() == QEvent::MouseButtonRelease && offRows_) {
    offRows_ = false;
    return true;
  }
  if (e->type() != QEvent::MouseButtonRelease) {
    // A press (the second of a double click too) starts a gesture.
    if (inPress_) return false;  // on its way to the list
    // Remembered before the list sees the press, because the press itself may already change the
    // choice that the release compares.
    if (!pressed_) pressState_ = State();
    pressed_ = true;
    doubleClicked_ = e->type() == QEvent::MouseButtonDblClick;
    const int row = list_->indexAt(e->position().toPoint()).row();
    inPress_ = true;
    // A handler may free the control during the delivery, for instance from OnDblClick. The
    // viewport goes with it and this pointer becomes null; members must not be touched then.
    const QPointer<QWidget> alive(watched);
    QCoreApplication::sendEvent(watched, e);
    if (!alive) return true;
    inPress_ = false;
    // A press on a check box ticks it and chooses its row too.
    if (row >= 0 && row != list_->currentRow() && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
      list_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    return true;
  }
  // A row chosen by a press and a drag to another row, or off the rows, is
  // the player's choice as much as a click: one click at the release, with
  // the row he sees chosen current (the word page's comment belongs to it).
  if (inRelease_) return false;  // the release on its way to the list
  // A release with no press before it can still report Qt's click, but is not judged by the change
  // of state.
  const bool wasPressed = pressed_;
  pressed_ = false;
  inRelease_ = true;
  clickedInRelease_ = false;
  const QPointer<QWidget> alive(watched);
  // Through the viewport's own filters, where the list takes its mouse.
  QCoreApplication::sendEvent(watched, e);
  if (!alive) return true;
  inRelease_ = false;
  // The release of a double click is no second click: the double click
  // itself was reported.
  const bool clicked = clickedInRelease_ && !doubleClicked_;
  doubleClicked_ = false;
  // One OnClick at most per release. Pressing on row 2 and releasing on row 5 gives no Qt click,
  // but the state differs from the one before the press, so it fires; a normal click fires by the
  // first condition.
  if (clicked || (wasPressed && State() != pressState_)) Fire(OnClick);
  return true;
}

TRect TListBox::ItemRect(int i) const {
  if (i < 0 || i >= Count()) return {};
  const QRect r = list_->visualItemRect(list_->item(i));
  // Qt gives the row's place within the viewport; mapping it to the outer widget takes in the
  // list's frame. The size needs no change.
  const QPoint p = list_->viewport()->mapTo(Widget(), r.topLeft());
  return Bounds(p.x(), p.y(), r.width(), r.height());
}

void TListBox::ApplyLook() {
  // The base class goes first, as it sets the text colours, including grey for disabled text, that
  // are replaced below.
  TQtControl::ApplyLook();
  QPalette pal = list_->palette();
  pal.setColor(QPalette::Base, ToQColor(Color()));
  const QColor text = ToQColor(Font().Color());
  // A disabled list keeps the text colour the program chose.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) pal.setColor(group, QPalette::Text, text);
  list_->setPalette(pal);
}

TCheckListBox::TCheckListBox(TComponent* owner) : TListBox(owner) {}

bool TCheckListBox::Checked(int i) const {
  // An index out of range counts as not ticked.
  return i >= 0 && i < Count() && List()->item(i)->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int i, bool c) {
  if (i < 0 || i >= Count()) return;
  Quietly([&] { List()->item(i)->setCheckState(c ? Qt::Checked : Qt::Unchecked); });
}

void TCheckListBox::PrepareItem(int i) {
  QListWidgetItem* item = List()->item(i);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  // Qt draws the box only for an item that has a check state, so the flag alone would show none.
  item->setCheckState(Qt::Unchecked);
}

TFileListBox::TFileListBox(TComponent* owner) : TListBox(owner) {}

void TFileListBox::SetDirectory(const std::string& d) {
  directory_ = d;
  Update();
}

void TFileListBox::SetMask(const std::string& m) {
  mask_ = m;
  Update();
}

// Reads the directory again and replaces the rows, so the selection is lost. An empty directory
// name or an empty mask gives an empty list.
void TFileListBox::Update() {
  std::vector<std::string> names;
  if (!directory_.empty()) {
    std::string::size_type start = 0;
    while (start <= mask_.size()) {
      // The last pattern has no semicolon after it, so its end is the end of the mask. For
      // "*.a;*.b" the parts are "*.a" and "*.b"; start then passes the size and the loop ends.
      // Empty parts are skipped.
      const std::string::size_type end = std::min(mask_.find(';', start), mask_.size());
      const std::string part = mask_.substr(start, end - start);
      if (!part.empty()) {
        // A file that matches several patterns is listed once.
        for (const rtl::TSearchRec& r : rtl::FindFiles(rtl::IncludeTrailingBackslash(directory_) + part, 0))
          if (std::find(names.begin(), names.end(), r.Name) == names.end()) names.push_back(r.Name);
      }
      start = end + 1;
    }
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return rtl::AnsiCompareText(a, b) < 0; });
  SetItems(names);
}

// ---- TEdit, TMemo ----

TEdit::TEdit(TComponent* owner) : TQtControl(owner), edit_(new QLineEdit(Widget())) {
  Attach(edit_);
  QObject::connect(edit_, &QLineEdit::textChanged, [this](const QString& text) {
    if (charCase_ == ecUpperCase) {
      const QString upper = ToQString(rtl::AnsiUpperCase(FromQString(text)));
      if (upper != text) {
        // The change of case is the change the handlers see.
        const int pos = edit_->cursorPosition();
        // This sends textChanged again, now with text that is already upper case, so the nested
        // call fires OnChange. The outer call returns without firing, which leaves one OnChange
        // per edit.
        edit_->setText(upper);
        // setText moves the cursor to the end; without this, typing in the middle of a word would
        // jump there.
        edit_->setCursorPosition(pos);
        return;
      }
    }
    Fire(OnChange);
  });
  SetColor(clWhite);
  SetBounds(0, 0, 121, 21);
  ApplyLook();
}

std::string TEdit::Text() const { return FromQString(edit_->text()); }
// Not wrapped in Quietly: text set by the program also fires OnChange when it differs.
void TEdit::SetText(const std::string& t) { edit_->setText(ToQString(t)); }
void TEdit::SetCharCase(TEditCharCase c) {
  charCase_ = c;
  // Text already in the field is converted at once; later changes are handled by the textChanged
  // handler.
  if (c == ecUpperCase) SetText(rtl::AnsiUpperCase(Text()));
}
bool TEdit::ReadOnly() const { return edit_->isReadOnly(); }
void TEdit::SetReadOnly(bool r) { edit_->setReadOnly(r); }

void TEdit::ApplyLook() {
  TQtControl::ApplyLook();
  QPalette pal = edit_->palette();
  pal.setColor(QPalette::Base, ToQColor(Color()));
  edit_->setPalette(pal);
}

TMemo::TMemo(TComponent* owner) : TQtControl(owner), memo_(new QPlainTextEdit(Widget())) {
  // Tab and Shift+Tab move to the next and previous control, as in every
  // other field; a tab character has no place in the game's one-line texts.
  memo_->setTabChangesFocus(true);
  Attach(memo_);
  Watch(memo_->viewport());
  SetColor(clWhite);
  SetBounds(0, 0, 185, 89);
  ApplyLook();
}

// Qt separates lines with a line feed alone, while callers get carriage return and line feed:
// "a\nb" comes out as "a\r\nb".
std::string TMemo::Text() const {
  std::string out;
  for (char c : FromQString(memo_->toPlainText())) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The reverse of Text: a pair becomes one line feed, and so does a lone carriage return.
// "a\r\nb\rc" is stored as "a\nb\nc", and Text then returns it with full pairs.
void TMemo::SetText(const std::string& t) {
  std::string plain;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') continue;
    plain += t[i] == '\r' ? '\n' : t[i];
  }
  memo_->setPlainText(ToQString(plain));
}

// Enter never reaches Qt's editor. It breaks the line if wantReturns_ is set or Ctrl is held, and
// otherwise does nothing here; its release is swallowed too.
bool TMemo::TakeKey(QKeyEvent* key) {
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  if (key->type() == QEvent::KeyPress && (wantReturns_ || key->modifiers().testFlag(Qt::ControlModifier)))
    memo_->insertPlainText(QStringLiteral("\n"));
  return true;
}

void TMemo::ApplyLook() {
  TQtControl::ApplyLook();
  QPalette pal = memo_->palette();
  pal.setColor(QPalette::Base, ToQColor(Color()));
  memo_->setPalette(pal);
}

// ---- TButton ----

TButton::TButton(TComponent* owner) : TQtControl(owner), button_(new QPushButton(Widget())) {
  // Without this Qt may treat the button as a dialog's default button and press it on Enter.
  button_->setAutoDefault(false);
  Attach(button_);
  QObject::connect(button_, &QPushButton::clicked, [this](bool) { Fire(OnClick); });
  SetBounds(0, 0, 75, 25);
  ApplyLook();
}

std::string TButton::Caption() const { return FromQString(button_->text()); }
void TButton::SetCaption(const std::string& c) { button_->setText(ToQString(c)); }
void TButton::ApplyLook() { TQtControl::ApplyLook(); }

// Has to follow the base constructor, where Attach sets a strong focus policy. A click then leaves
// the focus with the control that had it.
TSpeedButton::TSpeedButton(TComponent* owner) : TButton(owner) { Inner()->setFocusPolicy(Qt::NoFocus); }

// ---- TDirectoryEdit ----

TDirectoryEdit::TDirectoryEdit(TComponent* owner)
    : TQtControl(owner), edit_(new QLineEdit(Widget())), browse_(new QToolButton(Widget())) {
  // The user changes the path through Browse and cannot type into the field.
  edit_->setReadOnly(true);
  browse_->setText(QStringLiteral("..."));
  browse_->show();
  Attach(edit_);
  // The edit is the inner widget; watching the button as well makes it follow SetEnabled and
  // brings its events to the same handlers.
  Watch(browse_);
  QObject::connect(browse_, &QToolButton::clicked, [this](bool) { detail::Guarded([this] { Browse(); }); });
  SetColor(clWhite);
  SetBounds(0, 0, 121, 21);
  ApplyLook();
}

void TDirectoryEdit::SetText(const std::string& t) {
  text_ = t;
  ShowText();
}

// Upper case is for display only; text_ keeps the spelling it was given, and that goes to the
// dialog.
void TDirectoryEdit::ShowText() { edit_->setText(ToQString(rtl::AnsiUpperCase(text_))); }

void TDirectoryEdit::Browse() {
  std::string chosen;
  if (FolderHook()) {
    // The hook is given the text as it stands and its answer is not converted, whereas the Qt
    // dialog needs a disk path and its result is turned back into a game name.
    chosen = FolderHook()(title_, text_);
  } else {
    const QString dir = QFileDialog::getExistingDirectory(Widget(), ToQString(title_),
                                                          QString::fromStdString(rtl::ResolveName(text_)));
    if (!dir.isEmpty()) chosen = rtl::DiskToGameName(dir.toStdString());
  }
  // An empty result means the dialog was cancelled: the text stays and no OnChange fires.
  if (chosen.empty()) return;
  // Stored before OnChange, so the handler reads the new directory.
  text_ = rtl::ExcludeTrailingBackslash(chosen);
  ShowText();
  Fire(OnChange);
}

void TDirectoryEdit::BoundsChanged(const TRect& old) {
  TQtControl::BoundsChanged(old);
  // The base class has just stretched the edit over the full width; ApplyLook also does the layout
  // and makes room for the button again.
  ApplyLook();
}

void TDirectoryEdit::ApplyLook() {
  TQtControl::ApplyLook();
  QPalette pal = edit_->palette();
  pal.setColor(QPalette::Base, ToQColor(Color()));
  edit_->setPalette(pal);
  // The button is square up to a height of 24. At 121 by 21 it is 21 wide and starts at x 100,
  // which leaves the edit 100 wide; in a control narrower than the button the edit shrinks to 0.
  const int b = std::min(Height(), 24);
  edit_->setGeometry(0, 0, std::max(Width() - b, 0), Height());
  browse_->setGeometry(std::max(Width() - b, 0), 0, b, Height());
}

// ---- TOpenDialog ----

namespace {

// "Description|*.ext|Other|*.a;*.b" becomes Qt's "Description (*.ext);;Other
// (*.a *.b)"; the dialog shows each description as it is written, without
// the patterns Qt would add (a description often names them itself).
QString QtFilter(const std::string& filter) {
  const QStringList parts = ToQString(filter).split('|');
  QStringList filters;
  // Takes the parts in pairs; a last description without patterns is dropped, so "A|*.a|B" gives
  // "A (*.a)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    filters << parts[i] + " (" + patterns.replace(';', ' ') + ")";
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace

// True means FileName holds the new choice. On cancel, or an empty answer from the hook, it
// returns false and leaves FileName as it was.
bool TOpenDialog::Execute() {
  std::string chosen;
  if (FileHook()) {
    chosen = FileHook()(InitialDir, Filter);
  } else {
    QFileDialog dialog(QApplication::activeWindow(), QString(), QString::fromStdString(rtl::ResolveName(InitialDir)),
                       QtFilter(Filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // QtFilter has to put the patterns in brackets for Qt to find them; this option hides them
    // from the list the user sees.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = rtl::DiskToGameName(dialog.selectedFiles().first().toStdString());
  }
  if (chosen.empty()) return false;
  FileName = chosen;
  return true;
}

}  // namespace vcl
