#include "platform/vcl/StdCtrls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include "platform/vcl/QtBridge.h"
#include "platform/vcl/WidgetSupport.h"

namespace vcl {

// Hands the field's keys to the key handlers first (forms that preview keys,
// then the control's own); the field sees a key only when they let it pass.
class TComboBox::KeyFilter : public QObject {
 public:
  explicit KeyFilter(TComboBox* owner) : QObject(owner->Combo()), owner_(owner) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
      return QObject::eventFilter(watched, event);
    TComboBox* owner = owner_;
    // A key the focused field passed on reaches the combo box too: it was
    // handled already. (Usually the combo box has the focus and hands the
    // keys to its field itself.)
    QLineEdit* edit = owner->Combo()->lineEdit();
    if (watched == owner->Combo() && edit && QApplication::focusWidget() == edit) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    owner->downRan_ = owner->pressRan_ = 0;
    owner->keyBlocked_ = false;
    const bool covered = detail::DispatchKeyEvent(owner, key);
    if (!detail::Alive(owner)) return true;
    // A handler swallowed the key, or a form before the control did (then
    // the control's handler for that phase never ran), or a modal window
    // over the control's form took it.
    const bool hasKey = detail::VirtualKeyOf(key) != 0 && !(event->type() == QEvent::KeyRelease && key->isAutoRepeat());
    const bool hasChar = event->type() == QEvent::KeyPress && !key->text().isEmpty();
    // Delivered here and marked as taken either way, so that a key the field
    // does not use goes no further (it would reach the control's own widget
    // and its handlers again).
    if (!(covered || owner->keyBlocked_ || (hasKey && owner->downRan_ == 0) || (hasChar && owner->pressRan_ == 0)))
      watched->event(event);
    event->accept();
    return true;
  }

 private:
  TComboBox* owner_;
};

namespace {

// Some styles drop a list that cannot be edited as a menu of every entry;
// the game's lists show DropDownCount entries at a time and scroll.
class ScrollingListStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    if (hint == QStyle::SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
};

QStyle* ScrollingList() {
  static QPointer<ScrollingListStyle> style;
  if (!style) {
    style = new ScrollingListStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

// Enter on the list that drops down while typing: the list closes and the key
// goes on to the field, where the form's key handlers see it as they do
// without the list. (The list's own handling would only close it.)
class CompletionEnter : public QObject {
 public:
  CompletionEnter(QCompleter* completer, QComboBox* combo) : QObject(completer), combo_(combo) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    static_cast<QWidget*>(watched)->hide();
    QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
    if (QLineEdit* edit = combo_->lineEdit()) QApplication::sendEvent(edit, &again);
    return true;
  }

 private:
  QComboBox* combo_;
};

}  // namespace

template <class F>
void TComboBox::Quietly(F&& f) {
  ++quiet_;
  f();
  --quiet_;
}

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner), combo_(new QComboBox(Widget())) {
  combo_->setStyle(ScrollingList());
  combo_->setEditable(true);
  combo_->setInsertPolicy(QComboBox::NoInsert);
  combo_->setCompleter(nullptr);
  combo_->setFocusPolicy(Qt::StrongFocus);
  combo_->show();
  Widget()->setFocusProxy(combo_);
  filter_ = new KeyFilter(this);
  combo_->installEventFilter(filter_);
  combo_->lineEdit()->installEventFilter(filter_);
  QObject::connect(combo_->lineEdit(), &QLineEdit::textChanged, [this](const QString&) {
    if (quiet_ == 0) TextEdited();
  });
  QObject::connect(combo_, QOverload<int>::of(&QComboBox::activated), [this](int i) {
    // Qt reports an entry chosen by Enter twice (the key's shortcut check,
    // then the key); a choice that leaves the entry as it was is no change.
    if (quiet_ != 0 || style_ != csDropDownList || i == itemIndex_) return;
    itemIndex_ = i;
    if (OnChange) detail::Guarded([this] { OnChange(this); });
  });
  SetColor(clWhite);
  Font().OnChange = [this] { ApplyLook(); };
  SetBounds(0, 0, 145, 24);
  ApplyLook();
}

TComboBox::~TComboBox() {
  if (combo_->lineEdit()) QObject::disconnect(combo_->lineEdit(), nullptr, nullptr, nullptr);
  QObject::disconnect(combo_, nullptr, nullptr, nullptr);
  if (combo_->lineEdit()) combo_->lineEdit()->removeEventFilter(filter_);
  combo_->removeEventFilter(filter_);
  delete combo_;
}

void TComboBox::SetStyle(TComboBoxStyle s) {
  if (s == style_) return;
  style_ = s;
  Quietly([&] {
    const std::string text = Text();
    combo_->setEditable(s == csDropDown);
    if (s == csDropDown) {
      combo_->setInsertPolicy(QComboBox::NoInsert);
      combo_->setCompleter(autoDropDown_ ? completer_ : nullptr);
      combo_->lineEdit()->installEventFilter(filter_);
      combo_->lineEdit()->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
      QObject::connect(combo_->lineEdit(), &QLineEdit::textChanged, [this](const QString&) {
        if (quiet_ == 0) TextEdited();
      });
      combo_->setEditText(ToQString(text));
    }
    combo_->setCurrentIndex(itemIndex_);
  });
  ApplyLook();
}

std::string TComboBox::Text() const {
  if (style_ == csDropDown) return FromQString(combo_->currentText());
  return itemIndex_ >= 0 ? Item(itemIndex_) : std::string();
}

void TComboBox::SetText(const std::string& text) {
  if (style_ == csDropDownList) {
    SetItemIndex(IndexOf(text));
    return;
  }
  Quietly([&] { combo_->setEditText(ToQString(text)); });
  itemIndex_ = IndexOf(text);
}

void TComboBox::SetMaxLength(int n) {
  maxLength_ = n < 0 ? 0 : n;
  if (combo_->lineEdit()) combo_->lineEdit()->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

void TComboBox::SetDropDownCount(int n) {
  dropDownCount_ = n < 1 ? 1 : n;
  combo_->setMaxVisibleItems(dropDownCount_);
  if (completer_) completer_->setMaxVisibleItems(dropDownCount_);
}

void TComboBox::SetAutoDropDown(bool on) {
  autoDropDown_ = on;
  if (on && !completer_) {
    completer_ = new QCompleter(combo_->model(), combo_);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    completer_->setMaxVisibleItems(dropDownCount_);
    completer_->popup()->installEventFilter(new CompletionEnter(completer_, combo_));
    ApplyLook();
  }
  if (style_ == csDropDown) combo_->setCompleter(on ? completer_ : nullptr);
}

std::string TComboBox::Item(int i) const {
  if (i < 0 || i >= ItemCount()) return {};
  return items_[static_cast<std::size_t>(i)];
}

void TComboBox::AddItem(const std::string& s) {
  Quietly([&] {
    const QString text = combo_->currentText();
    items_.push_back(s);
    combo_->addItem(ToQString(s));
    // The field keeps its text and the selection stays as it was.
    combo_->setCurrentIndex(itemIndex_);
    if (style_ == csDropDown) combo_->setEditText(text);
  });
  if (style_ == csDropDown && itemIndex_ < 0) itemIndex_ = IndexOf(Text());
}

void TComboBox::SetItems(const std::vector<std::string>& items) {
  const std::string text = Text();
  Quietly([&] {
    items_ = items;
    combo_->clear();
    for (const std::string& s : items_) combo_->addItem(ToQString(s));
    itemIndex_ = style_ == csDropDown ? IndexOf(text) : -1;
    combo_->setCurrentIndex(itemIndex_);
    if (style_ == csDropDown) combo_->setEditText(ToQString(text));
  });
}

void TComboBox::ClearItems() {
  // As with the system's combo box, emptying the list empties the field too.
  Quietly([&] {
    items_.clear();
    combo_->clear();
    if (style_ == csDropDown) combo_->setEditText(QString());
  });
  itemIndex_ = -1;
}

int TComboBox::IndexOf(const std::string& s) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == s) return static_cast<int>(i);
  return -1;
}

void TComboBox::SetItemIndex(int i) {
  if (i < -1 || i >= ItemCount()) i = -1;
  itemIndex_ = i;
  Quietly([&] {
    const QString text = combo_->currentText();
    combo_->setCurrentIndex(i);
    if (style_ == csDropDown) combo_->setEditText(i >= 0 ? ToQString(items_[static_cast<std::size_t>(i)]) : text);
  });
}

bool TComboBox::DroppedDown() const { return combo_->view() && combo_->view()->isVisible(); }

void TComboBox::SetDroppedDown(bool on) {
  if (on) {
    combo_->showPopup();
  } else {
    combo_->hidePopup();
  }
}

bool TComboBox::AutoListShowing() const { return completer_ && completer_->popup() && completer_->popup()->isVisible(); }

void TComboBox::SetEnabled(bool e) {
  TWinControl::SetEnabled(e);
  combo_->setEnabled(e);
}

void TComboBox::SetColor(TColor c) {
  TWinControl::SetColor(c);
  ApplyLook();
}

bool TComboBox::KeyDown(std::uint16_t& key, TShiftState shift) {
  ++downRan_;
  if (!TWinControl::KeyDown(key, shift)) keyBlocked_ = true;
  return !keyBlocked_;
}

bool TComboBox::KeyPress(char& key) {
  ++pressRan_;
  if (!TWinControl::KeyPress(key)) keyBlocked_ = true;
  return !keyBlocked_;
}

bool TComboBox::KeyUp(std::uint16_t& key, TShiftState shift) {
  ++downRan_;
  if (!TWinControl::KeyUp(key, shift)) keyBlocked_ = true;
  return !keyBlocked_;
}

void TComboBox::BoundsChanged(const TRect& old) {
  TWinControl::BoundsChanged(old);
  combo_->setGeometry(0, 0, Width(), Height());
}

void TComboBox::ApplyLook() {
  combo_->setFont(ToQFont(Font()));
  QPalette pal = combo_->palette();
  const QColor face = ToQColor(Color());
  const QColor text = ToQColor(Font().Color());
  for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window}) pal.setColor(role, face);
  for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
    pal.setColor(QPalette::Active, role, text);
    pal.setColor(QPalette::Inactive, role, text);
  }
  combo_->setPalette(pal);
  if (combo_->lineEdit()) combo_->lineEdit()->setPalette(pal);
  // The list that drops down while typing is a window of its own; it looks
  // like the list the arrow opens.
  if (completer_) {
    completer_->popup()->setFont(combo_->font());
    completer_->popup()->setPalette(pal);
  }
  Invalidate();
}

void TComboBox::TextEdited() {
  itemIndex_ = IndexOf(Text());
  if (!OnChange) return;
  detail::Guarded([this] {
    try {
      OnChange(this);
    } catch (...) {
      // The box that reports the error must get the keys, and an open list
      // takes them all and stays drawn over everything: it closes first.
      if (completer_ && completer_->popup()) completer_->popup()->hide();
      combo_->hidePopup();
      throw;
    }
  });
}

}  // namespace vcl
