// The controls' contract (platform/vcl/README.md), one table per control
// class: each row a gesture of the player by real Qt input through the real
// widgets, or a call of the program, and the events it fires in order, each
// with what its handler sees at that moment.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Path.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/WinCtrls.h"
#include "tests/common/ControlWalk.h"
#include "vcl_env.h"

using namespace vcl;

namespace {

namespace fs = std::filesystem;

// A wheel turn over the widget at a point of the form, as the window system sends it.
void Wheel(TForm& form, int x, int y, int steps) {
  QWidget* window = form.Widget()->window();
  const QPoint inWindow = form.Widget()->mapTo(window, QPoint(x, y));
  // sendEvent does no hit test of its own, so the innermost widget under the point is looked up
  // here and the position is converted to its coordinates.
  QWidget* target = window->childAt(inWindow);
  ASSERT_NE(target, nullptr);
  const QPoint global = form.Widget()->mapToGlobal(QPoint(x, y));
  // Qt counts one notch of a usual wheel as 120, so steps = -1 sends -120, a turn towards the
  // player.
  QWheelEvent e(QPointF(target->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &e);
}

// The text of a control's handler view, in UTF-8.
std::string U(const std::string& cp1251) { return rtl::Cp1251ToUtf8(cp1251); }

// ---- lists ----

const fs::path& SongFolder() {
  // Built at the first call and shared by the file lists of all rows; the static's destructor
  // removes it when the program ends. The process id in the name keeps test programs that run side
  // by side out of each other's folder.
  struct Folder {
    Folder() : path(fs::temp_directory_path() / ("lexaro-contract-" + std::to_string(::getpid()))) {
      fs::create_directories(path);
      // The files are made out of alphabetical order, while the Letter row expects d.mid at row 3,
      // so the list has to sort them. Each temporary stream closes at the end of its statement,
      // before a list reads the folder.
      for (const char* n : {"c.mid", "a.mid", "e.mid", "b.mid", "d.mid"}) std::ofstream(path / n) << "x";
    }
    ~Folder() {
      std::error_code ec;
      // The error_code form reports a failure instead of throwing out of a destructor.
      fs::remove_all(path, ec);
    }
    fs::path path;
  };
  static const Folder folder;
  return folder.path;
}

// The first two are the same class, TListBox, with multi-select off and on; the file list is run
// as multi-select and the check list as single.
enum class Kind { kList, kMultiList, kCheckList, kFileList };

// The result becomes part of a test's name, so it has to be made of letters, digits or
// underscores. The return after the switch is there for a value outside the enum.
const char* KindName(Kind k) {
  switch (k) {
    case Kind::kList: return "List";
    case Kind::kMultiList: return "MultiSelect";
    case Kind::kCheckList: return "CheckList";
    case Kind::kFileList: return "FileList";
  }
  return "";
}

// Five rows in a list taller than them, on a window of its own. Every event
// logs the current row and the selected rows its handler finds.
struct ListWindow {
  // The handlers capture this, so the object must stay where it was built.
  explicit ListWindow(Kind kind) : form(std::make_unique<TForm>(Application)) {
    form->SetBounds(60, 40, 300, 240);
    field = new TEdit(form.get());  // before the list in the Tab order
    field->SetParent(form.get());
    field->SetBounds(170, 10, 100, 21);
    switch (kind) {
      case Kind::kFileList: {
        auto* files = new TFileListBox(form.get());
        // The mask ends in a semicolon, so an empty last pattern must not disturb the match: the
        // test asserts five rows.
        files->SetMask("*.mid;");
        files->SetDirectory(rtl::DiskToGameName(SongFolder().string()));
        list = files;
        break;
      }
      case Kind::kCheckList: list = new TCheckListBox(form.get()); break;
      default: list = new TListBox(form.get()); break;
    }
    // A file list fills itself from its folder. Both sources give five rows, so the row numbers in
    // the table hold for each kind.
    if (kind != Kind::kFileList)
      for (const char* w : {"КОТ", "ПЕС", "ДОМ", "ЛЕС", "МЯЧ"}) list->AddItem(rtl::Ansi(w));
    list->SetMultiSelect(kind == Kind::kMultiList || kind == Kind::kFileList);
    list->SetParent(form.get());
    list->SetBounds(10, 10, 150, 200);
    // The handlers are in place before the window is shown and focused, so an event fired by
    // either would stay in the log and fail the row.
    list->OnClick = [this](TObject*) { log += "click " + View() + " "; };
    list->OnDblClick = [this](TObject*) { log += "dbl " + View() + " "; };
    form->Show();
    list->SetFocus();
    Application->ProcessMessages();
  }
  // Writes the current row and then the selected ones in braces: 3{123} means row 3 is current and
  // rows 1, 2 and 3 are selected. The digits are not separated, which is clear only while there
  // are at most ten rows.
  std::string View() const {
    std::string s = std::to_string(list->ItemIndex()) + "{";
    for (int i = 0; i < list->Count(); ++i)
      if (list->Selected(i)) s += std::to_string(i);
    return s + "}";
  }
  // The middle of row i (row 5: below the last row), in form coordinates.
  int X() const { return list->Left() + 40; }
  // ItemRect counts from the list's own top, so the list's position is added. Past the last row
  // the point is 12 above the lower edge, here 10 + 200 - 12 = 198.
  int Y(int row) const {
    if (row >= list->Count()) return list->Top() + list->Height() - 12;
    const TRect r = list->ItemRect(row);
    return list->Top() + r.Top + r.Height() / 2;
  }
  std::unique_ptr<TForm> form;
  TEdit* field = nullptr;
  TListBox* list = nullptr;
  std::string log;
};

// An empty string demands that the gesture fires nothing, while a null skips the row for that sort
// of list.
struct ListRow {
  const char* name;
  int from;  // the current row the program sets first
  std::function<void(ListWindow&)> act;
  const char* single;  // the events and views of a single-select list
  const char* multi;   // of a multi-select list (null: the row is for single lists only)
};

// Presses on the first row, moves over the others one event at a time and releases on the last.
// The moves carry ssLeft because the button is held, and at least one row has to be given.
void Drag(ListWindow& w, std::initializer_list<int> rows, TShiftState shift = {}) {
  const int* r = rows.begin();
  test::MouseDown(*w.form, w.X(), w.Y(*r), mbLeft, shift);
  for (++r; r != rows.end(); ++r) test::MouseMove(*w.form, w.X(), w.Y(*r), TShiftState(ssLeft) | shift);
  test::MouseUp(*w.form, w.X(), w.Y(*(rows.end() - 1)), mbLeft, shift);
}

// A drag counts as one click, logged once with the final state however many rows it crosses. In a
// multi-select list it selects from the row pressed to the row reached, so {4, 3, 2} gives 2{234}.
// A press below the rows starts nothing, even if the mouse then moves onto them.
const ListRow kListRows[] = {
    {"ClickARow", 0, [](ListWindow& w) { test::Click(*w.form, w.X(), w.Y(2)); }, "click 2{2} ", "click 2{2} "},
    {"ClickTheCurrentRow", 2, [](ListWindow& w) { test::Click(*w.form, w.X(), w.Y(2)); }, "click 2{2} ",
     "click 2{2} "},
    {"DragDownToAnotherRow", 0, [](ListWindow& w) { Drag(w, {1, 2, 3}); }, "click 3{3} ", "click 3{123} "},
    {"DragUpToAnotherRow", 0, [](ListWindow& w) { Drag(w, {4, 3, 2}); }, "click 2{2} ", "click 2{234} "},
    {"DragOffTheRows", 0, [](ListWindow& w) { Drag(w, {2, 3, 4, 5}); }, "click 4{4} ", "click 4{234} "},
    {"PressOnTheCurrentRowDragOff", 4, [](ListWindow& w) { Drag(w, {4, 5}); }, "click 4{4} ", "click 4{4} "},
    {"PressOffTheRowsDragOnThem", 1, [](ListWindow& w) { Drag(w, {5, 3, 0}); }, "", ""},
    {"DoubleClick", 0, [](ListWindow& w) { test::DblClick(*w.form, w.X(), w.Y(3)); }, "click 3{3} dbl 3{3} ",
     "click 3{3} dbl 3{3} "},
    {"Wheel", 1, [](ListWindow& w) { Wheel(*w.form, w.X(), w.Y(2), -1); }, "", ""},
    {"RightClick", 1, [](ListWindow& w) { test::Click(*w.form, w.X(), w.Y(3), mbRight); }, "", ""},
    {"ShiftClick", 1,
     [](ListWindow& w) {
       // The row set by the program is the fixed end: from row 1, Shift and a click on row 3
       // select 1 to 3. A single-select list ignores the key.
       test::MouseDown(*w.form, w.X(), w.Y(3), mbLeft, ssShift);
       test::MouseUp(*w.form, w.X(), w.Y(3), mbLeft, ssShift);
     },
     "click 3{3} ", "click 3{123} "},
    {"CtrlClick", 1,
     [](ListWindow& w) {
       // Ctrl adds row 3 to the selected row 1 and makes it current, hence 3{13}; a single-select
       // list just moves to it.
       test::MouseDown(*w.form, w.X(), w.Y(3), mbLeft, ssCtrl);
       test::MouseUp(*w.form, w.X(), w.Y(3), mbLeft, ssCtrl);
     },
     "click 3{3} ", "click 3{13} "},
    {"KeyDown", 1, [](ListWindow&) { test::TypeKey(VK_DOWN); }, "click 2{2} ", "click 2{2} "},
    {"KeyUp", 1, [](ListWindow&) { test::TypeKey(VK_UP); }, "click 0{0} ", "click 0{0} "},
    {"KeyHome", 3, [](ListWindow&) { test::TypeKey(VK_HOME); }, "click 0{0} ", "click 0{0} "},
    {"KeyEnd", 1, [](ListWindow&) { test::TypeKey(VK_END); }, "click 4{4} ", "click 4{4} "},
    {"KeyPageDown", 0, [](ListWindow&) { test::TypeKey(VK_NEXT); }, "click 4{4} ", "click 4{4} "},
    {"KeyPageUp", 4, [](ListWindow&) { test::TypeKey(VK_PRIOR); }, "click 0{0} ", "click 0{0} "},
    {"ShiftDown", 1, [](ListWindow&) { test::TypeKey(VK_DOWN, ssShift); }, "click 2{2} ", "click 2{12} "},
    {"DownAtTheEnd", 4, [](ListWindow&) { test::TypeKey(VK_DOWN); }, "", ""},
    {"UpAtTheTop", 0, [](ListWindow&) { test::TypeKey(VK_UP); }, "", ""},
    // The first letter of a row's text: Л (ЛЕС), or d for d.mid.
    {"Letter", 0,
     [](ListWindow& w) { test::KeyPress(*w.form, w.list->Item(0) == "a.mid" ? 'd' : rtl::Ansi("Л")[0]); },
     "click 3{3} ", "click 3{3} "},
    // Tab into the list shows its current row without choosing it.
    {"TabIntoTheList", 2,
     [](ListWindow& w) {
       // The list has the focus at first, so it goes to the edit and the messages are handled
       // before Tab is pressed; otherwise Tab would leave the list instead of entering it.
       w.field->SetFocus();
       Application->ProcessMessages();
       test::TypeKey(VK_TAB);
       Application->ProcessMessages();
       EXPECT_TRUE(w.list->Focused());
     },
     "", ""},
    {"ProgramSetsRowsAndItems", 1,
     [](ListWindow& w) {
       // These calls change the current row, the selection and the items, and none may fire
       // OnClick. They end on row 2 with five rows again, so the later comparison with Qt's
       // current row still means something.
       w.list->SetItemIndex(3);
       w.list->SetSelected(0, true);
       w.list->AddItem("X");
       w.list->Delete(w.list->Count() - 1);
       w.list->SetItemIndex(2);
     },
     "", ""},
};

// The second parameter is an index into kListRows, so the test and the name generator look up the
// same row.
class ListContract : public ::testing::TestWithParam<std::tuple<Kind, int>> {};

TEST_P(ListContract, EachGestureFiresItsEventsWithTheRowThePlayerSeesChosen) {
  const auto [kind, which] = GetParam();
  const ListRow& row = kListRows[which];
  const bool multi = kind == Kind::kMultiList || kind == Kind::kFileList;
  if (multi && !row.multi) GTEST_SKIP() << "a single-select list's row";
  if (!multi && !row.single) GTEST_SKIP() << "a multi-select list's row";
  ListWindow w(kind);
  ASSERT_EQ(w.list->Count(), 5);
  // A change by the program logs nothing, as ProgramSetsRowsAndItems checks, so the log is still
  // empty when the gesture starts.
  w.list->SetItemIndex(row.from);
  Application->ProcessMessages();
  ASSERT_TRUE(w.list->Focused());
  row.act(w);
  Application->ProcessMessages();
  // The whole log is compared, so an extra event or a wrong order fails just as a missing event
  // does.
  EXPECT_EQ(w.log, multi ? row.multi : row.single);
  // What Qt highlights is what the layer reports.
  auto* qt = w.list->Inner()->findChild<QListWidget*>();
  // findChild looks at descendants only, so the case where the inner widget is itself the list
  // needs this second try.
  if (!qt) qt = qobject_cast<QListWidget*>(w.list->Inner());
  ASSERT_NE(qt, nullptr);
  EXPECT_EQ(qt->currentRow(), w.list->ItemIndex());
}

// Each kind is combined with each row; the count comes from the table, so a row added there is run
// without a change here.
INSTANTIATE_TEST_SUITE_P(Rows, ListContract,
                         ::testing::Combine(::testing::Values(Kind::kList, Kind::kMultiList, Kind::kCheckList,
                                                              Kind::kFileList),
                                            ::testing::Range(0, static_cast<int>(std::size(kListRows)))),
                         [](const auto& c) {
                           // Gives names such as MultiSelect_ShiftClick. GoogleTest wants them
                           // unique and free of spaces and punctuation, which binds the names in
                           // the table too.
                           return std::string(KindName(std::get<0>(c.param))) + "_" +
                                  kListRows[std::get<1>(c.param)].name;
                         });

// A check list's tick: a click on the box or Space toggles the tick that Qt
// draws; a click on the box also chooses its row. The program's tick fires nothing.
TEST(CheckListContract, TheBoxClickedOrSpaceTogglesTheTickTheListShows) {
  ListWindow w(Kind::kCheckList);
  auto* check = static_cast<TCheckListBox*>(w.list);
  auto* qt = qobject_cast<QListWidget*>(w.list->Inner());
  ASSERT_NE(qt, nullptr);
  w.list->SetItemIndex(0);
  // The program ticks row 1 while row 0 is current, so a tick put on the current row by mistake
  // would be noticed.
  check->SetChecked(1, true);
  Application->ProcessMessages();
  EXPECT_EQ(w.log, "");
  EXPECT_EQ(qt->item(1)->checkState(), Qt::Checked);
  // The box lies at the row's left edge.
  QStyleOptionButton opt;
  // Aims at the middle of the box plus three pixels for its margin: with an indicator 16 wide that
  // is 8 + 3 = 11 from the row's left edge.
  const int boxX = w.list->Left() + w.list->ItemRect(2).Left + qt->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 3;
  test::Click(*w.form, boxX, w.Y(2));
  Application->ProcessMessages();
  EXPECT_EQ(w.log, "click 2{2} ");
  EXPECT_TRUE(check->Checked(2));
  EXPECT_EQ(qt->item(2)->checkState(), Qt::Checked);
  w.log.clear();
  // Space acts on the current row, which is 2 since the click on its box. The log stays empty
  // because a tick changed by the key is no click.
  test::TypeKey(VK_SPACE);
  Application->ProcessMessages();
  EXPECT_EQ(w.log, "");
  EXPECT_FALSE(check->Checked(2));
  EXPECT_EQ(qt->item(2)->checkState(), Qt::Unchecked);
}

// ---- combo boxes ----

struct ComboWindow {
  // The first entry is chosen before OnChange is set, so the log starts with the player's first
  // gesture.
  explicit ComboWindow(TComboBoxStyle style) : form(std::make_unique<TForm>(Application)) {
    form->SetBounds(60, 40, 300, 200);
    combo = new TComboBox(form.get());
    combo->SetParent(form.get());
    combo->SetBounds(10, 10, 150, 24);
    combo->SetStyle(style);
    for (const char* m : {"ВАСЯ", "ПЕТЯ", "ГЕНА"}) combo->AddItem(rtl::Ansi(m));
    combo->SetItemIndex(0);
    // Logs the text the layer gives, its index, and the text Qt shows, as in change ПЕТЯ/1/ПЕТЯ. A
    // handler called before one side was updated would show two different names. The index is -1
    // when the text was typed.
    combo->OnChange = [this](TObject*) {
      log += "change " + U(combo->Text()) + "/" + std::to_string(combo->ItemIndex()) + "/" +
             U(FromQt(combo->Combo()->currentText())) + " ";
    };
    form->Show();
    combo->SetFocus();
    Application->ProcessMessages();
  }
  // Qt's text goes through the code page and back, so it is compared in the same form as the
  // layer's own text.
  static std::string FromQt(const QString& s) { return rtl::Utf8ToCp1251(s.toStdString()); }
  std::unique_ptr<TForm> form;
  TComboBox* combo = nullptr;
  std::string log;
};

struct ComboRow {
  const char* name;
  std::function<void(ComboWindow&)> act;
  const char* list;   // csDropDownList
  const char* field;  // csDropDown (the name field)
};

// The two styles part where a key or the wheel belongs to the text field: End picks the last entry
// of a closed list but moves the caret in the name field. Typing fires nothing in the closed list,
// since no entry starts with Ы.
const ComboRow kComboRows[] = {
    {"ChooseByMouse", [](ComboWindow& w) { ASSERT_TRUE(testcommon::ChooseComboEntry(*w.form, *w.combo, 2)); }, "change ГЕНА/2/ГЕНА ", "change ГЕНА/2/ГЕНА "},
    {"DropAndEscape",
     [](ComboWindow& w) {
       // Eight pixels from the right edge is the arrow that drops the list. Down then only moves
       // the highlight, and Escape gives it up, so no change is logged.
       test::Click(*w.form, w.combo->Left() + w.combo->Width() - 8, w.combo->Top() + 12);
       Application->ProcessMessages();
       test::TypeKey(VK_DOWN);
       test::TypeKey(VK_ESCAPE);
     },
     "", ""},
    {"DropDownArrowEnter",
     [](ComboWindow& w) {
       // Down moves the highlight in the open list and Enter takes it: one change for the choice,
       // none for opening the list.
       w.combo->SetDroppedDown(true);
       Application->ProcessMessages();
       test::TypeKey(VK_DOWN);
       test::TypeKey(VK_RETURN);
     },
     "change ПЕТЯ/1/ПЕТЯ ", "change ПЕТЯ/1/ПЕТЯ "},
    {"KeyDown", [](ComboWindow&) { test::TypeKey(VK_DOWN); }, "change ПЕТЯ/1/ПЕТЯ ", "change ПЕТЯ/1/ПЕТЯ "},
    {"KeyUpAtTheTop", [](ComboWindow&) { test::TypeKey(VK_UP); }, "", ""},
    {"KeyEnd", [](ComboWindow&) { test::TypeKey(VK_END); }, "change ГЕНА/2/ГЕНА ", ""},
    // The wheel turns a closed list's choice, never a typed name.
    {"Wheel", [](ComboWindow& w) { Wheel(*w.form, w.combo->Left() + 30, w.combo->Top() + 12, -1); },
     "change ПЕТЯ/1/ПЕТЯ ", ""},
    // Entered by the keys, the field's text is selected whole, and typing replaces it.
    {"TypeOverTheText", [](ComboWindow& w) { test::KeyPress(*w.form, rtl::Ansi("Ы")[0]); }, "", "change Ы/-1/Ы "},
    {"TypeAtTheEnd",
     [](ComboWindow& w) {
       // A drop-down list has no line edit, so the pointer may be null. end(false) moves the caret
       // without selecting, which drops the selection of the whole text, so the letter is appended
       // and not put in its place.
       if (QLineEdit* e = w.combo->Combo()->lineEdit()) e->end(false);
       test::KeyPress(*w.form, rtl::Ansi("Ы")[0]);
     },
     "", "change ВАСЯЫ/-1/ВАСЯЫ "},
    {"BackspaceAtTheEnd",
     [](ComboWindow& w) {
       // With the caret behind the text Backspace takes one letter, ВАСЯ to ВАС; with the whole
       // text selected it would clear the field.
       if (QLineEdit* e = w.combo->Combo()->lineEdit()) e->end(false);
       test::TypeKey(VK_BACK);
     },
     "", "change ВАС/-1/ВАС "},
    {"ProgramSetsTextIndexItems",
     [](ComboWindow& w) {
       // Sets the index, the text and the items in turn, also replacing the whole list. None of it
       // may look like a choice of the player.
       w.combo->SetItemIndex(2);
       w.combo->SetText(rtl::Ansi("ПЕТЯ"));
       w.combo->AddItem(rtl::Ansi("ЗОЯ"));
       w.combo->SetItems({rtl::Ansi("ПЕТЯ"), rtl::Ansi("ЗОЯ")});
     },
     "", ""},
};

class ComboContract : public ::testing::TestWithParam<std::tuple<TComboBoxStyle, int>> {};

TEST_P(ComboContract, EachGestureFiresOnChangeWithTheTextThePlayerSees) {
  const auto [style, which] = GetParam();
  const ComboRow& row = kComboRows[which];
  ComboWindow w(style);
  row.act(w);
  Application->ProcessMessages();
  // Some gestures may leave a list open. It is closed before the window goes away and before the
  // log is compared, so closing it must not fire a change either.
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  Application->ProcessMessages();
  EXPECT_EQ(w.log, style == csDropDownList ? row.list : row.field);
}

INSTANTIATE_TEST_SUITE_P(Rows, ComboContract,
                         ::testing::Combine(::testing::Values(csDropDownList, csDropDown),
                                            ::testing::Range(0, static_cast<int>(std::size(kComboRows)))),
                         [](const auto& c) {
                           return std::string(std::get<0>(c.param) == csDropDownList ? "List" : "NameField") + "_" +
                                  kComboRows[std::get<1>(c.param)].name;
                         });

// ---- edit, memo, check box, radio button, track bar ----

// A window with one of each; every event logs the control and its view.
struct FieldsWindow {
  FieldsWindow() : form(std::make_unique<TForm>(Application)) {
    form->SetBounds(60, 40, 360, 300);
    // The parameter is auto so that each call returns the control with its own type, ready for its
    // member.
    auto put = [this](auto* c, int top, int w, int h) {
      c->SetParent(form.get());
      c->SetBounds(10, top, w, h);
      return c;
    };
    edit = put(new TEdit(form.get()), 10, 150, 21);
    edit->SetText(rtl::Ansi("ДО"));
    memo = put(new TMemo(form.get()), 40, 150, 60);
    check = put(new TCheckBox(form.get()), 110, 150, 17);
    check->SetCaption(rtl::Ansi("Музыка"));
    radio1 = put(new TRadioButton(form.get()), 135, 150, 17);
    radio2 = put(new TRadioButton(form.get()), 155, 150, 17);
    radio1->SetChecked(true);
    track = put(new TTrackBar(form.get()), 185, 200, 36);
    track->SetRange(0, 10);
    track->SetPosition(5);
    edit->OnChange = [this](TObject*) { log += "edit " + U(edit->Text()) + " "; };
    check->OnClick = [this](TObject*) {
      // The mark !qt is added if Qt's button and the layer disagree while the handler runs; no
      // expected text contains it, so a late update fails the row.
      log += std::string("check ") + (check->Checked() ? "1" : "0") +
             (Qt(check)->isChecked() == check->Checked() ? "" : "!qt") + " ";
    };
    for (TRadioButton* r : {radio1, radio2})
      r->OnClick = [this, r](TObject*) {
        // Logs the button that fired and then both states: radio2 01 means the second was clicked
        // and the first is already off when its handler runs.
        log += std::string("radio") + (r == radio1 ? "1 " : "2 ") + (radio1->Checked() ? "1" : "0") +
               (radio2->Checked() ? "1" : "0") + " ";
      };
    track->OnChange = [this](TObject*) { log += "track " + std::to_string(track->Position()) + " "; };
    form->Show();
    Application->ProcessMessages();
    // What the set-up or the first showing fired is thrown away, so each row starts with an empty
    // log.
    log.clear();
  }
  static QAbstractButton* Qt(TQtControl* c) { return qobject_cast<QAbstractButton*>(c->Inner()); }
  // Eight pixels from the left edge is where a check box or radio button draws its mark.
  void ClickOn(TControl* c, int dx = 8) { test::Click(*form, c->Left() + dx, c->Top() + c->Height() / 2); }
  // The track bar's handle, in form coordinates.
  QPoint Handle() const {
    // QSlider keeps its own filling of the style option protected, so the option is rebuilt from
    // the public getters. The style then tells where it draws the handle, and the centre is mapped
    // from the slider to the form.
    auto* slider = qobject_cast<QSlider*>(track->Inner());
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.orientation = slider->orientation();
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = opt.sliderValue = slider->value();
    opt.tickPosition = slider->tickPosition();
    opt.subControls = QStyle::SC_SliderHandle;
    const QRect r = slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
    return slider->mapTo(form->Widget(), r.center());
  }
  std::unique_ptr<TForm> form;
  TEdit* edit = nullptr;
  TMemo* memo = nullptr;
  TCheckBox* check = nullptr;
  TRadioButton *radio1 = nullptr, *radio2 = nullptr;
  TTrackBar* track = nullptr;
  std::string log;
};

// The function after may be left empty, in which case the row checks the log alone.
struct FieldRow {
  const char* name;
  std::function<void(FieldsWindow&)> act;
  const char* expected;
  std::function<bool(FieldsWindow&)> after;  // what the screen shows afterwards
};

// The classes differ when the program sets a value: the edit and the track bar fire OnChange, the
// check box and the radio button stay silent. Keep that difference when a row is added. All rows
// start with ДО in the edit, radio1 chosen and the track bar at 5.
const FieldRow kFieldRows[] = {
    {"EditTyping",
     [](FieldsWindow& w) {
       // End puts the caret behind ДО, so the letter makes ДОМ and Backspace brings ДО back, with
       // one event for each change.
       w.edit->SetFocus();
       test::TypeKey(VK_END);
       test::KeyPress(*w.form, rtl::Ansi("М")[0]);
       test::TypeKey(VK_BACK);
     },
     "edit ДОМ edit ДО ", {}},
    {"EditSetByTheProgram", [](FieldsWindow& w) { w.edit->SetText(rtl::Ansi("ЛЕС")); }, "edit ЛЕС ", {}},
    {"MemoTypingFiresNothing",
     [](FieldsWindow& w) {
       // The memo has no handler in this window, so the row shows through its text that the keys
       // arrived; Enter is stored as the pair \r\n.
       w.memo->SetFocus();
       test::KeyPress(*w.form, 'a');
       test::TypeKey(VK_RETURN);
     },
     "", [](FieldsWindow& w) { return w.memo->Text() == "a\r\n"; }},
    {"CheckBoxClick", [](FieldsWindow& w) { w.ClickOn(w.check); }, "check 1 ", {}},
    {"CheckBoxSpace",
     [](FieldsWindow& w) {
       w.check->SetFocus();
       test::TypeKey(VK_SPACE);
       test::TypeKey(VK_SPACE);
     },
     "check 1 check 0 ", {}},
    {"CheckBoxSetByTheProgram", [](FieldsWindow& w) { w.check->SetChecked(true); }, "",
     [](FieldsWindow& w) { return FieldsWindow::Qt(w.check)->isChecked(); }},
    {"RadioClickAnother", [](FieldsWindow& w) { w.ClickOn(w.radio2); }, "radio2 01 ", {}},
    {"RadioClickTheCheckedOne", [](FieldsWindow& w) { w.ClickOn(w.radio1); }, "radio1 10 ",
     [](FieldsWindow& w) { return FieldsWindow::Qt(w.radio1)->isChecked(); }},
    {"RadioSpace",
     [](FieldsWindow& w) {
       // Focus alone does not choose the button; the one event comes from Space.
       w.radio2->SetFocus();
       test::TypeKey(VK_SPACE);
     },
     "radio2 01 ", {}},
    {"RadioArrowMovesNoChoice",
     [](FieldsWindow& w) {
       w.radio1->SetFocus();
       test::TypeKey(VK_DOWN);
       Application->ProcessMessages();
       // No event tells where the focus went, so the row writes it into the log itself. The arrow
       // moves the focus to radio2 while radio1 stays chosen.
       w.log += w.radio2->Focused() ? "focus2 " : w.radio1->Focused() ? "focus1 " : "focus? ";
     },
     "focus2 ", [](FieldsWindow& w) { return w.radio1->Checked() && !w.radio2->Checked(); }},
    {"EnterAndExitByTab",
     [](FieldsWindow& w) {
       // The handlers are set while the edit already has the focus, so the first event is its exit
       // when the memo takes over. Shift+Tab then goes back into it and Tab leaves it again.
       w.edit->OnEnter = [&w](TObject*) { w.log += "enter "; };
       w.edit->OnExit = [&w](TObject*) { w.log += "exit "; };
       w.memo->SetFocus();
       Application->ProcessMessages();
       test::TypeKey(VK_TAB, ssShift);
       Application->ProcessMessages();
       test::TypeKey(VK_TAB);
       Application->ProcessMessages();
     },
     "exit enter exit ", {}},  // the edit had the focus first
    {"TrackClickBesideTheHandle",
     [](FieldsWindow& w) {
       // A click on the groove right of the handle, 6 from the bar's end, moves one page of 2,
       // from 5 to 7, and does not jump to the point clicked.
       const QPoint h = w.Handle();
       test::Click(*w.form, w.track->Left() + w.track->Width() - 6, h.y());
     },
     "track 7 ", {}},
    {"RadioSetByTheProgram", [](FieldsWindow& w) { w.radio2->SetChecked(true); }, "",
     [](FieldsWindow& w) { return FieldsWindow::Qt(w.radio2)->isChecked() && !FieldsWindow::Qt(w.radio1)->isChecked(); }},
    {"TrackKeys",
     [](FieldsWindow& w) {
       w.track->SetFocus();
       // From 5 the arrows move by 1 and the page keys by 2. Down and Page Down raise the value
       // and Up and Page Up lower it: 6, 5, 6, 5, 4, 6, 4, then 0 and 10 by Home and End.
       for (std::uint16_t k : {VK_RIGHT, VK_LEFT, VK_DOWN, VK_UP, VK_UP, VK_NEXT, VK_PRIOR, VK_HOME, VK_END})
         test::TypeKey(k);
     },
     "track 6 track 5 track 6 track 5 track 4 track 6 track 4 track 0 track 10 ", {}},
    {"TrackDrag",
     [](FieldsWindow& w) {
       const QPoint h = w.Handle();
       test::MouseDown(*w.form, h.x(), h.y());
       // The whole bar is 200 wide, so 200 to the right of the handle lies past its end and the
       // value stops at the maximum of 10. One move gives one change, and the release adds none.
       test::MouseMove(*w.form, h.x() + 200, h.y(), ssLeft);
       test::MouseUp(*w.form, h.x() + 200, h.y());
     },
     "track 10 ", {}},
    {"TrackWheel", [](FieldsWindow& w) { Wheel(*w.form, w.track->Left() + 20, w.track->Top() + 10, 1); }, "track 7 ",
     {}},
    {"TrackSetByTheProgram", [](FieldsWindow& w) { w.track->SetPosition(2); }, "track 2 ", {}},
};

class FieldContract : public ::testing::TestWithParam<int> {};

TEST_P(FieldContract, EachGestureFiresItsEventWithTheStateQtShows) {
  const FieldRow& row = kFieldRows[GetParam()];
  FieldsWindow w;
  row.act(w);
  Application->ProcessMessages();
  EXPECT_EQ(w.log, row.expected);
  if (row.after) {
    EXPECT_TRUE(row.after(w));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, FieldContract, ::testing::Range(0, static_cast<int>(std::size(kFieldRows))),
                         [](const auto& c) { return std::string(kFieldRows[c.param].name); });

// ---- menu items ----

// The main window's menu "Интеллект": three radio items whose handler ticks
// the chosen one, as the strength menu does, and a plain item with a tick.
struct StrengthMenu {
  // Hangs the menu on the main form, which outlives the test, so the destructor has to take it off
  // again. The third radio item and the plain item start ticked.
  StrengthMenu() {
    menu = new TMainMenu(vcltest::MainForm);
    top = new TMenuItem(vcltest::MainForm);
    top->SetCaption(rtl::Ansi("Интеллект"));
    menu->Items()->Add(top);
    for (int i = 0; i < 3; ++i) {
      auto* item = new TMenuItem(vcltest::MainForm);
      item->SetCaption(rtl::Ansi(i == 0 ? "Невысокий" : i == 1 ? "Средний" : "Достойный"));
      item->SetRadioItem(true);
      item->SetGroupIndex(1);
      item->OnClick = [this, i](TObject*) {
        log += "click " + std::to_string(i) + " ";
        // The handler sets all three ticks itself, so the pop-up must show exactly what it left.
        for (int k = 0; k < 3; ++k) strength[k]->SetChecked(k == i);
      };
      strength[i] = item;
      top->Add(item);
    }
    plain = new TMenuItem(vcltest::MainForm);
    plain->SetCaption(rtl::Ansi("Подсказки"));
    // Ticked and without a group, so the rows can show that choosing a radio item leaves it alone.
    plain->SetChecked(true);
    plain->OnClick = [this](TObject*) { log += "plain "; };
    top->Add(plain);
    strength[2]->SetChecked(true);
    vcltest::MainForm->SetMenu(menu);
    Application->ProcessMessages();
  }
  ~StrengthMenu() {
    // The order matters: an open pop-up is closed first, then the form lets go of the menu, and
    // only then is it deleted. Messages still waiting are handled last, so they don't reach the
    // next test.
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
    vcltest::MainForm->SetMenu(nullptr);
    delete menu;
    Application->ProcessMessages();
  }
  // Opens the menu with a click on the bar: the pop-up as Qt shows it.
  QMenu* Open() {
    QMenuBar* bar = vcltest::MainForm->MenuBar();
    // The menu has a single item on the bar, so the first action is the one to open.
    QAction* opener = bar->actions().at(0);
    testcommon::ClickWidget(bar, bar->actionGeometry(opener).center());
    Application->ProcessMessages();
    return opener->menu();
  }
  // The ticks the open pop-up shows, one character per item.
  static std::string Ticks(QMenu* m) {
    // For example ..xx stands for the third radio item and the plain item ticked.
    std::string s;
    for (QAction* a : m->actions())
      if (!a->isSeparator()) s += a->isChecked() ? 'x' : '.';
    return s;
  }
  static void ClickItem(QMenu* m, int i) {
    // The index counts the actions of the pop-up, separators included, while Ticks leaves
    // separators out. The two agree here because the menu has none.
    testcommon::ClickWidget(m, m->actionGeometry(m->actions().at(i)).center());
    Application->ProcessMessages();
  }
  TMainMenu* menu;
  TMenuItem* top;
  TMenuItem* strength[3];
  TMenuItem* plain;
  std::string log;
};

struct MenuRow {
  const char* name;
  std::function<void(StrengthMenu&)> act;
  const char* events;
  const char* ticks;  // what the pop-up shows when opened again
};

// Choosing an item that is already ticked must still run its handler and keep the tick. Qt flips a
// checkable action when it is chosen, so a plain item whose handler sets nothing would show an
// empty box if that flip were kept.
const MenuRow kMenuRows[] = {
    {"ChooseTheTickedRadioItemByMouse", [](StrengthMenu& m) { StrengthMenu::ClickItem(m.Open(), 2); }, "click 2 ",
     "..xx"},
    {"ChooseAnotherRadioItemByMouse", [](StrengthMenu& m) { StrengthMenu::ClickItem(m.Open(), 0); }, "click 0 ",
     "x..x"},
    {"ChooseTheTickedRadioItemByKeys",
     [](StrengthMenu& m) {
       m.Open();
       // Opened by the mouse, the pop-up has nothing highlighted yet: the first Down reaches item
       // 0 and the third item 2.
       for (std::uint16_t k : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}) test::TypeKey(k);
     },
     "click 2 ", "..xx"},
    {"ChooseAPlainTickedItem", [](StrengthMenu& m) { StrengthMenu::ClickItem(m.Open(), 3); }, "plain ", "..xx"},
    {"EscapeChoosesNothing",
     [](StrengthMenu& m) {
       m.Open();
       // An item is highlighted first, so that Escape has something to give up; the second Escape
       // goes to whatever is active once the pop-up has closed.
       test::TypeKey(VK_DOWN);
       test::TypeKey(VK_ESCAPE);
       test::TypeKey(VK_ESCAPE);
     },
     "", "..xx"},
    {"ProgramTicks", [](StrengthMenu& m) { m.strength[1]->SetChecked(true); }, "", ".x.x"},
};

class MenuContract : public ::testing::TestWithParam<int> {};

TEST_P(MenuContract, AChosenItemRunsItsClickAndThePopupShowsTheTicksItsHandlerSet) {
  const MenuRow& row = kMenuRows[GetParam()];
  StrengthMenu m;
  row.act(m);
  Application->ProcessMessages();
  // A pop-up left open would take the next click on the bar as a request to close, so it goes
  // first.
  if (QWidget* p = QApplication::activePopupWidget()) p->close();
  Application->ProcessMessages();
  EXPECT_EQ(m.log, row.events);
  // The ticks are read from a menu opened anew, after the handler has run, as the player would see
  // them.
  QMenu* again = m.Open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(StrengthMenu::Ticks(again), row.ticks);
  again->close();
  Application->ProcessMessages();
}

INSTANTIATE_TEST_SUITE_P(Rows, MenuContract, ::testing::Range(0, static_cast<int>(std::size(kMenuRows))),
                         [](const auto& c) { return std::string(kMenuRows[c.param].name); });

}  // namespace

// ---- forms ----

namespace forms {

// A modal window with two name fields and a picture, as the new-game window
// has them; the picture opens a window of its own (the portrait chooser).
struct NamesWindow : TForm {
  explicit NamesWindow(TComponent* owner) : TForm(owner) {
    SetBounds(200, 100, 320, 200);
    // With the preview on, the window's OnKeyDown sees Esc whichever control has the focus.
    SetKeyPreview(true);
    first = Field(10);
    second = Field(40);
    picture = new TImage(this);
    picture->SetParent(this);
    picture->SetBounds(200, 10, 100, 100);
    picture->OnClick = [this](TObject*) {
      // Most rows click the picture just to see where the focus goes; the inner window opens for
      // the row that asks for it.
      if (!openInner) return;
      TForm inner(Application);
      inner.SetBounds(20, 20, 120, 80);
      // The hook is one for the whole program, so the inner window gets its own, which closes it
      // at once. Left as it was, it would run the outer window's steps again inside the inner one.
      SetModalHook([](TForm& f) { f.SetModalResult(mrOk); });
      inner.ShowModal();
      // Puts the outer window's hook back, as RunNames stored it.
      SetModalHook(hook);
    };
    OnActivate = [this](TObject*) { log += "activate "; };
    OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) {
      if (key == VK_ESCAPE) log += "esc ";
    };
  }
  TEdit* Field(int top) {
    auto* e = new TEdit(this);
    e->SetParent(this);
    e->SetBounds(10, top, 150, 21);
    return e;
  }
  TEdit *first, *second;
  TImage* picture;
  bool openInner = false;
  std::function<void(TForm&)> hook;
  std::string log;
};

// Runs the window modally with the given steps, each with the window.
std::string RunNames(const std::function<void(NamesWindow&)>& steps, const std::function<void(NamesWindow&)>& setup = {}) {
  NamesWindow w(Application);
  // Set-up runs before the window is shown; the steps run while it is.
  if (setup) setup(w);
  // Runs inside ShowModal. After the steps the result is set, without which the modal loop would
  // not end.
  w.hook = [&](TForm&) {
    steps(w);
    w.SetModalResult(mrOk);
  };
  SetModalHook(w.hook);
  w.ShowModal();
  // The hook refers to local variables of this call, so it must not stay installed after it.
  SetModalHook({});
  // The log and the two fields are joined by bars: activate ||я means one activation, nothing in
  // the first field and я in the second.
  return w.log + "|" + U(w.first->Text()) + "|" + U(w.second->Text());
}

// A click as the window system delivers it (spontaneous: Qt gives the
// focus by its click rules on the way).
void PlayerClick(TForm& f, int x, int y) {
  QTest::mouseClick(f.Widget(), Qt::LeftButton, {}, QPoint(x, y));
  Application->ProcessMessages();
}

void Type(TForm& f, const char* utf8) {
  // Sends one key per Windows-1251 byte; the UTF-8 text would give two for each Cyrillic letter.
  for (char c : rtl::Ansi(utf8)) test::KeyPress(f, c);
  Application->ProcessMessages();
}

struct FormRow {
  const char* name;
  std::function<void(NamesWindow&)> setup;
  std::function<void(NamesWindow&)> steps;
  const char* expected;  // the events, then what each field holds
};

// Each row ends by typing or pressing keys, because where they arrive shows which control really
// has the focus. The word activate appears once for opening and once more for each form that
// covered the window and went away; a message box does not count.
const FormRow kFormRows[] = {
    {"OpensWithTheFirstFieldFocused", {}, [](NamesWindow& w) { Type(w, "я"); }, "activate |я|"},
    {"APressOnThePictureLeavesTheKeysWithTheField", {},
     [](NamesWindow& w) {
       // Neither the picture nor the empty part may take the focus, so the letter still lands in
       // the second field.
       w.second->SetFocus();
       PlayerClick(w, 250, 50);
       PlayerClick(w, 300, 180);  // the window's empty part
       Type(w, "я");
     },
     "activate ||я"},
    {"AWindowOverItClosedGivesTheActiveControlTheFocusBack", [](NamesWindow& w) { w.openInner = true; },
     [](NamesWindow& w) {
       w.second->SetFocus();
       Application->ProcessMessages();
       // The click opens and closes the inner window within the picture's handler, so it is
       // already gone when the letter is typed.
       PlayerClick(w, 250, 50);
       Type(w, "я");
     },
     "activate activate ||я"},
    {"AWindowShownOverItAndHiddenGivesTheFocusBack", {},
     [](NamesWindow& w) {
       w.second->SetFocus();
       Application->ProcessMessages();
       TForm values(Application);
       values.SetBounds(30, 30, 200, 80);
       // Gives the covering window a field that could take keys; the check at the end makes sure
       // the letter did not land there.
       auto* own = new TEdit(&values);
       own->SetParent(&values);
       own->SetBounds(10, 10, 100, 21);
       values.Show();
       Application->ProcessMessages();
       values.Hide();
       Application->ProcessMessages();
       Type(w, "я");
       EXPECT_EQ(own->Text(), "");
     },
     "activate activate ||я"},
    {"AMessageBoxOverItIsNoActivationButGivesTheFocusBack", {},
     [](NamesWindow& w) {
       w.second->SetFocus();
       Application->ProcessMessages();
       // With no message box hook a real box opens, which the modal hook then answers through its
       // OK button. Both hooks are put back afterwards, the second as a recorder into ErrorBoxes.
       SetMessageBoxHook({});
       SetModalHook([](TForm& box) { test::ClickMessageBoxOk(box); });
       MessageBox("x", "y");
       SetModalHook(w.hook);
       SetMessageBoxHook([](const std::string& text, const std::string&) { vcltest::ErrorBoxes.push_back(text); });
       Type(w, "я");
     },
     "activate ||я"},
    {"TabWithOneControlStaysOnIt", [](NamesWindow& w) { w.second->SetEnabled(false); },
     [](NamesWindow& w) {
       // With the second field disabled both Tab and Shift+Tab come back to the first. The result
       // яю also needs the text to stay unselected, since a selected я would be replaced by ю.
       test::TypeKey(VK_TAB);
       Type(w, "я");
       test::TypeKey(VK_TAB, ssShift);
       Type(w, "ю");
     },
     "activate |яю|"},
    {"TabMovesToTheNextControl", {},
     [](NamesWindow& w) {
       test::TypeKey(VK_TAB);
       Type(w, "я");
     },
     "activate ||я"},
    {"TheKeyPreviewSeesEscWhateverHasTheFocus", {},
     [](NamesWindow& w) {
       // Esc is pressed with the focus in the first field, then in the second, then after a click
       // on the picture: three times in the log.
       test::TypeKey(VK_ESCAPE);
       w.second->SetFocus();
       test::TypeKey(VK_ESCAPE);
       PlayerClick(w, 250, 50);
       test::TypeKey(VK_ESCAPE);
     },
     "activate esc esc esc ||"},
};

class FormContract : public ::testing::TestWithParam<int> {};

TEST_P(FormContract, ActivationFocusAndKeysGoWhereTheClassLibraryPutsThem) {
  const FormRow& row = kFormRows[GetParam()];
  EXPECT_EQ(RunNames(row.steps, row.setup), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, FormContract, ::testing::Range(0, static_cast<int>(std::size(kFormRows))),
                         [](const auto& c) { return std::string(kFormRows[c.param].name); });

// The modal result: a handler's result ends ShowModal with it; Close is a
// cancel; a result a close handler refuses keeps the window open.
TEST(FormContractModal, ShowModalReturnsTheResultAHandlerSet) {
  struct Case {
    const char* name;
    std::function<void(TForm&, TButton*)> act;
    int expected;
  };
  const Case cases[] = {
      {"button", [](TForm& f, TButton* ok) { test::Click(f, ok->Left() + 5, ok->Top() + 5); }, mrOk},
      {"Close", [](TForm& f, TButton*) { f.Close(); }, mrCancel},
      {"EscWithoutAHandler",
       [](TForm& f, TButton*) {
         test::TypeKey(VK_ESCAPE);
         Application->ProcessMessages();
         // Esc alone should leave the result unset. Then mrNo is chosen here and ends the window;
         // mrYes would tell that Esc had already set something.
         f.SetModalResult(f.ModalResult() == mrNone ? mrNo : mrYes);
       },
       mrNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TForm f(Application);
    f.SetBounds(100, 100, 200, 100);
    auto* ok = new TButton(&f);
    ok->SetParent(&f);
    ok->SetBounds(10, 10, 75, 25);
    ok->OnClick = [&f](TObject*) { f.SetModalResult(mrOk); };
    // The hook refers to the button and the case of this round, so it is cleared again before they
    // go out of scope.
    SetModalHook([&](TForm& shown) { c.act(shown, ok); });
    EXPECT_EQ(f.ShowModal(), c.expected);
    SetModalHook({});
    // The window must be hidden as well as have returned its result.
    EXPECT_FALSE(f.Visible());
  }
}

// The menu bar keeps the focus after a menu closed by Esc and a switch to
// another window and back: the main window's key preview still sees Esc
// (the demo's stop) and letters, and the bar walked by keys still works.
TEST(FormContractMenuBar, AfterAMenuClosedByEscAndAWindowSwitchTheFormSeesTheKeys) {
  TForm* main = vcltest::MainForm;
  auto* menu = new TMainMenu(main);
  auto* game = new TMenuItem(main);
  game->SetCaption(rtl::Ansi("Игра"));
  game->SetShortCut(scCtrl | VK_F1);
  menu->Items()->Add(game);
  int demo = 0;
  auto* demoItem = new TMenuItem(main);
  demoItem->SetCaption(rtl::Ansi("Демо-режим"));
  demoItem->OnClick = [&](TObject*) { ++demo; };
  game->Add(demoItem);
  main->SetMenu(menu);
  // The main form is shared with other tests, so its setting is kept and put back at the end.
  const bool preview = main->KeyPreview();
  main->SetKeyPreview(true);
  std::string seen;
  main->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
    if (key == VK_ESCAPE) seen += "esc ";
  };
  main->OnKeyPress = [&](TObject*, char& key) {
    if (key == 'q') seen += "q ";
  };
  // Makes the main window active with the focus in its client area, so both passes start from a
  // known place.
  main->Frame()->activateWindow();
  main->Widget()->setFocus();
  Application->ProcessMessages();

  // The same course is run for a menu opened by a click and for one opened by its shortcut.
  for (bool byShortcut : {false, true}) {
    SCOPED_TRACE(byShortcut ? "Ctrl+F1" : "click on the bar");
    seen.clear();
    if (byShortcut) {
      test::TypeKey(VK_F1, ssCtrl);
    } else {
      QMenuBar* bar = main->MenuBar();
      const QPoint at = bar->actionGeometry(bar->actions().at(0)).center();
      // A press alone opens a menu on the bar, so no release is sent.
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(bar->mapToGlobal(at)), Qt::LeftButton,
                        Qt::LeftButton, {});
      QApplication::sendEvent(bar, &press);
    }
    Application->ProcessMessages();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu did not open";
    test::TypeKey(VK_DOWN);
    test::TypeKey(VK_ESCAPE);
    Application->ProcessMessages();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Another window, then this one again, as Alt+Tab does.
    QWidget other;
    other.setGeometry(0, 0, 50, 50);
    other.show();
    other.activateWindow();
    Application->ProcessMessages();
    main->Frame()->activateWindow();
    Application->ProcessMessages();
    // Where the keys now go: the bar, as in the player's session.
    EXPECT_EQ(QApplication::focusWidget(), main->MenuBar());
    // The bar holds the focus, yet the form's handlers must see both keys. The letter is given by
    // its key code, Q, and arrives as q because Shift is not held.
    test::TypeKey(VK_ESCAPE);
    test::TypeKey('Q');
    Application->ProcessMessages();
    EXPECT_EQ(seen, "esc q ");
    // The bar still opens by its key and runs the chosen item.
    test::TypeKey(VK_F1, ssCtrl);
    Application->ProcessMessages();
    // Down reaches the one item and Enter runs it, once per pass, which makes the two counted
    // after the loop.
    test::TypeKey(VK_DOWN);
    test::TypeKey(VK_RETURN);
    Application->ProcessMessages();
  }
  EXPECT_EQ(demo, 2);
  // The handlers refer to local variables, so they are taken off the shared form before the test
  // returns.
  main->OnKeyDown = nullptr;
  main->OnKeyPress = nullptr;
  main->SetKeyPreview(preview);
  // The form lets go of the menu before it is deleted.
  main->SetMenu(nullptr);
  delete menu;
  Application->ProcessMessages();
}

}  // namespace forms
