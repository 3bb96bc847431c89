// Mouse and key dispatch through real Qt events, modal windows and the error box.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>
#include <sstream>

#include "platform/rtl/Cp1251.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TestSupport.h"
#include "vcl_env.h"

namespace {

using namespace vcl;

// A secondary form with two overlapping images A (bottom) and B (top):
// A at (0, 0) 100x100, B at (50, 50) 100x100. Every event is logged.
class MouseFixture : public ::testing::Test {
 protected:
  // B is made after A, so it starts on top where the two overlap, from (50, 50) to (100, 100). The
  // form itself has no OnMouseUp handler, so a click that reaches it logs only F.down and F.click.
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(100, 50, 300, 200);
    a = Make("A", 0, 0);
    b = Make("B", 50, 50);
    form->OnClick = [this](TObject*) { log << "F.click "; };
    form->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
      log << "F.down(" << x << "," << y << ") ";
    };
    form->Show();
  }
  // The form owns both images, so this one delete frees them too. It runs before the fixture's own
  // members go, so a handler called during the teardown would still find the log alive.
  void TearDown() override { delete form; }

  // The handlers capture the name by value because they outlive this call. The x and y here are
  // form coordinates, while the mx and my that get logged are relative to the image.
  TImage* Make(const std::string& name, int x, int y) {
    auto* img = new TImage(form);
    img->SetParent(form);
    img->SetBounds(x, y, 100, 100);
    img->OnClick = [this, name](TObject*) { log << name << ".click "; };
    img->OnDblClick = [this, name](TObject*) { log << name << ".dbl "; };
    img->OnMouseDown = [this, name](TObject*, TMouseButton btn, TShiftState, int mx, int my) {
      log << name << ".down" << (btn == mbRight ? "R" : "") << "(" << mx << "," << my << ") ";
    };
    img->OnMouseUp = [this, name](TObject*, TMouseButton btn, TShiftState, int mx, int my) {
      log << name << ".up" << (btn == mbRight ? "R" : "") << "(" << mx << "," << my << ") ";
    };
    img->OnMouseMove = [this, name](TObject*, TShiftState s, int mx, int my) {
      // The L appears only when the shift set is exactly the left button; a further button or
      // modifier in the set would drop it.
      log << name << ".move" << (s == TShiftState(ssLeft) ? "L" : "") << "(" << mx << "," << my << ") ";
    };
    return img;
  }
  // Reading also empties the log, so each expectation covers only what happened since the previous
  // call.
  std::string Take() {
    std::string s = log.str();
    log.str("");
    return s;
  }

  TForm* form = nullptr;
  TImage* a = nullptr;
  TImage* b = nullptr;
  std::ostringstream log;
};

// The point is in form coordinates, and expected is the whole log in order, so an extra event
// fails a case just as a missing one does.
struct ClickCase {
  const char* name;
  std::function<void(TImage* a, TImage* b)> prepare;
  int x, y;
  const char* expected;
};

TEST_F(MouseFixture, TheTopmostEnabledVisibleControlGetsTheClickInItsOwnCoordinates) {
  const ClickCase cases[] = {
      {"top wins", [](TImage*, TImage*) {}, 75, 75, "B.down(25,25) B.click B.up(25,25) "},
      {"disabled lets through", [](TImage*, TImage* b) { b->SetEnabled(false); }, 75, 75,
       "A.down(75,75) A.click A.up(75,75) "},
      {"hidden lets through", [](TImage*, TImage* b) { b->SetVisible(false); }, 75, 75,
       "A.down(75,75) A.click A.up(75,75) "},
      {"both disabled reach the form",
       [](TImage* a, TImage* b) { a->SetEnabled(false); b->SetEnabled(false); }, 75, 75,
       "F.down(75,75) F.click "},
      {"brought to front", [](TImage* a, TImage*) { a->BringToFront(); }, 75, 75,
       "A.down(75,75) A.click A.up(75,75) "},
      {"only the top one there", [](TImage*, TImage*) {}, 140, 140, "B.down(90,90) B.click B.up(90,90) "},
      {"bare form", [](TImage*, TImage*) {}, 250, 20, "F.down(250,20) F.click "},
  };
  // All cases share one form, so each round first undoes what an earlier one changed: "brought to
  // front" leaves A on top, and without the BringToFront call for B the next case would start from
  // the wrong order. The log is emptied before prepare runs.
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    a->SetEnabled(true);
    b->SetEnabled(true);
    a->SetVisible(true);
    b->SetVisible(true);
    b->BringToFront();
    Take();
    c.prepare(a, b);
    test::Click(*form, c.x, c.y);
    EXPECT_EQ(Take(), c.expected);
  }
}

// B starts at (50, 50), so the point (10, 10) reaches it as (-40, -40). That lies outside B, which
// is why the release gives an up but no click.
TEST_F(MouseFixture, ThePressedControlKeepsTheMouseAndAReleaseElsewhereIsNoClick) {
  test::MouseDown(*form, 75, 75);
  test::MouseMove(*form, 10, 10, ssLeft);
  test::MouseUp(*form, 10, 10);
  EXPECT_EQ(Take(), "B.down(25,25) B.moveL(-40,-40) B.up(-40,-40) ");
  // Without a button held the move goes to whatever lies under the mouse.
  test::MouseMove(*form, 10, 10);
  EXPECT_EQ(Take(), "A.move(10,10) ");
}

// The second press logs B.dbl ahead of its own B.down, and its release adds no second B.click.
TEST_F(MouseFixture, ADoubleClickGivesOneClickThenTheDoubleClick) {
  test::DblClick(*form, 75, 75);
  EXPECT_EQ(Take(), "B.down(25,25) B.click B.up(25,25) B.dbl B.down(25,25) B.up(25,25) ");
}

// The shape has only an OnMouseUp handler, so its press goes unlogged, yet B beneath it gets
// nothing: 70 - 60 = 10 for the shape. Once it is deleted the same point falls to B as 70 - 50 =
// 20.
TEST_F(MouseFixture, ControlsMadeAndFreedAtRunTimeTakePartInDispatch) {
  auto* frame = new TShape(form);
  frame->SetParent(form);
  frame->SetBounds(60, 60, 26, 26);
  frame->Brush().SetStyle(bsClear);
  frame->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
    log << "S.up(" << x << "," << y << ") ";
  };
  test::Click(*form, 70, 70);
  EXPECT_EQ(Take(), "S.up(10,10) ");  // the frame made last lies on top
  delete frame;
  test::Click(*form, 70, 70);
  EXPECT_EQ(Take(), "B.down(20,20) B.click B.up(20,20) ");
}

TEST_F(MouseFixture, ARightReleaseShowsThePopupMenuAfterMouseUp) {
  TPopupMenu menu(nullptr);
  auto* item = new TMenuItem(nullptr);
  item->SetCaption("word");
  item->OnClick = [this](TObject*) { log << "item "; };
  menu.Items()->Add(item);
  menu.OnPopup = [this](TObject*) { log << "popup "; };
  b->SetPopupMenu(&menu);
  // The hook stands in for the user's choice by clicking the first item. It is cleared after the
  // click so that later popups in the same process don't run it.
  SetPopupHook([](TPopupMenu& m) { m.Items()->Items(0)->Click(); });
  test::Click(*form, 75, 75, mbRight);
  SetPopupHook({});
  EXPECT_EQ(Take(), "B.downR(25,25) B.upR(25,25) popup item ");
  // The menu is a local and dies at the end of this body, while B lives until TearDown, so the
  // link has to be cut here.
  b->SetPopupMenu(nullptr);
}

TEST_F(MouseFixture, AnExceptionInAClickHandlerReachesTheErrorBoxAndInputGoesOn) {
  // The list is shared by the whole program, so texts left by earlier tests must go before the
  // count below means anything.
  vcltest::ErrorBoxes.clear();
  b->OnClick = [](TObject*) { throw vcl::Exception(rtl::Ansi("Не удается открыть файл \"X.bmp\"")); };
  test::Click(*form, 75, 75);
  // This must be an ASSERT, since indexing an empty list on the next line would be undefined.
  ASSERT_EQ(vcltest::ErrorBoxes.size(), 1u);
  EXPECT_EQ(vcltest::ErrorBoxes[0], rtl::Ansi("Не удается открыть файл \"X.bmp\""));
  // A standard exception is reported as well. Its text ends in a letter and is shown with a period
  // added, while the text above, which ends in a quote, is expected unchanged.
  b->OnClick = [](TObject*) { throw std::runtime_error("bad move"); };
  test::Click(*form, 75, 75);
  EXPECT_EQ(vcltest::ErrorBoxes.back(), "bad move.");
  // The two failed clicks still logged B's mouse events; they are dropped so that only the click
  // on A is compared.
  Take();
  test::Click(*form, 10, 10);
  EXPECT_EQ(Take(), "A.down(10,10) A.click A.up(10,10) ");
}

TEST(Forms, ACreationHandlerThatThrowsIsReportedAndTheRestSkipped) {
  vcltest::ErrorBoxes.clear();
  struct Window : TForm {
    explicit Window(TComponent* o) : TForm(o) {
      OnCreate = [this](TObject*) {
        steps = 1;
        throw vcl::EFOpenError("missing.bmp");
      };
      // DoCreate runs once the handler is set, and the exception must not leave it, or the
      // constructor would fail and there would be no window to check. The initializer of steps
      // runs before this body, so it can't overwrite the 1.
      DoCreate();
    }
    int steps = 0;
  };
  Window w(nullptr);
  EXPECT_EQ(w.steps, 1);
  EXPECT_EQ(vcltest::ErrorBoxes, (std::vector<std::string>{"missing.bmp."}));
}

// A dialog with an OK image at (10, 10); Esc and Enter through OnKeyPress.
struct Dialog : TForm {
  // Setting a modal result is what ends ShowModal and becomes its return value. The image and
  // Enter both give mrYes, and Esc (27) gives mrNo.
  explicit Dialog(TComponent* o) : TForm(o) {
    SetBounds(200, 150, 120, 80);
    SetKeyPreview(true);
    ok = new TImage(this);
    ok->SetParent(this);
    ok->SetBounds(10, 10, 30, 30);
    ok->OnClick = [this](TObject*) { SetModalResult(mrYes); };
    OnKeyPress = [this](TObject*, char& key) {
      if (key == 27) SetModalResult(mrNo);
      if (key == 13) SetModalResult(mrYes);
    };
    OnShow = [this](TObject*) { events += "show "; };
    OnActivate = [this](TObject*) { events += "activate "; };
  }
  TImage* ok;
  std::string events;
};

TEST(Forms, ShowModalReturnsTheResultOfTheClickedButtonAndGivesActivationBack) {
  Dialog dialog(Application);
  int mainClicks = 0, mainActivations = 0;
  vcltest::MainForm->OnClick = [&](TObject*) { ++mainClicks; };
  vcltest::MainForm->OnActivate = [&](TObject*) { ++mainActivations; };
  bool wasOverlay = false;
  // The hook acts as the user while ShowModal is running, and without a closing action in it the
  // call would not return. The point (20, 20) is inside the image, which spans 10 to 40 both ways.
  SetModalHook([&](TForm& f) {
    wasOverlay = static_cast<TForm&>(f).IsOverlay();
    test::Click(*vcltest::MainForm, 700, 500);  // under the blocking layer: lost
    test::Click(f, 20, 20);
  });
  const int result = dialog.ShowModal();
  SetModalHook({});
  // The main form outlives this test and its handlers hold references to locals, so they are
  // removed before the body ends.
  vcltest::MainForm->OnClick = nullptr;
  vcltest::MainForm->OnActivate = nullptr;
  EXPECT_EQ(result, mrYes);
  EXPECT_TRUE(wasOverlay);
  EXPECT_EQ(mainClicks, 0);
  EXPECT_EQ(dialog.events, "show activate ");
  EXPECT_EQ(mainActivations, 1);  // active again once the dialog closed
  EXPECT_FALSE(dialog.Visible());
  test::Click(*vcltest::MainForm, 700, 500);
  vcltest::MainForm->OnClick = nullptr;
}

TEST(Forms, EscAndEnterCloseAModalDialogThroughItsKeyPreview) {
  Dialog dialog(Application);
  struct Case {
    char key;
    int result;
  };
  // One dialog is shown twice, so the second ShowModal must not return the mrNo left from the
  // first. The hook refers to the loop variable and is replaced on each round, then cleared after
  // the loop.
  for (Case c : {Case{27, mrNo}, Case{13, mrYes}}) {
    SetModalHook([&](TForm& f) { test::KeyPress(f, c.key); });
    EXPECT_EQ(dialog.ShowModal(), c.result);
  }
  SetModalHook({});
}

TEST(Forms, ACloseHandlerCanRefuseAndTheMainFormsCloseEndsTheLoop) {
  TForm form(Application);
  bool allow = false;
  // Setting caNone cancels the close. When the action is left alone the form is only hidden, which
  // matters here because it lives on the stack and must not be freed by closing.
  form.OnClose = [&](TObject*, TCloseAction& action) {
    if (!allow) action = caNone;
  };
  form.Show();
  form.Close();
  EXPECT_TRUE(form.Visible());
  allow = true;
  form.Close();
  EXPECT_FALSE(form.Visible());
}

// With swallow set, the form's handlers zero the key, which keeps it from the focused panel.
struct KeyCase {
  bool preview;
  bool swallow;
  const char* expected;
};

class KeyPreviewTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyPreviewTest, TheFormSeesKeysBeforeItsFocusedControlOnlyWithKeyPreview) {
  const KeyCase c = GetParam();
  TForm form(Application);
  form.SetBounds(0, 0, 200, 100);
  form.SetKeyPreview(c.preview);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  std::string log;
  form.OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
    log += "F.down" + std::to_string(key) + " ";
    if (c.swallow) key = 0;
  };
  form.OnKeyPress = [&](TObject*, char& key) {
    // The cast keeps codes above 127 positive where char is signed.
    log += "F.press" + std::to_string(static_cast<unsigned char>(key)) + " ";
    if (c.swallow) key = 0;
  };
  panel->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) { log += "P.down" + std::to_string(key) + " "; };
  panel->OnKeyPress = [&](TObject*, char& key) {
    log += "P.press" + std::to_string(static_cast<unsigned char>(key)) + " ";
  };
  form.Show();
  // The panel needs the focus to be the keys' target; the form then sees them first or not at all,
  // depending on the preview flag.
  panel->SetFocus();
  test::KeyDown(form, VK_ESCAPE);
  test::KeyUp(form, VK_ESCAPE);
  EXPECT_EQ(log, c.expected);
}

// In the second case the key-down is zeroed but the form still gets a press with 27, so the two
// are swallowed separately. In the third the form's handlers are set but never called.
INSTANTIATE_TEST_SUITE_P(Cases, KeyPreviewTest,
                         ::testing::Values(KeyCase{true, false, "F.down27 P.down27 F.press27 P.press27 "},
                                           KeyCase{true, true, "F.down27 F.press27 "},
                                           KeyCase{false, false, "P.down27 P.press27 "}));

// Enter gives both a key-down and the character 13, while F1 and Left give no character. KeyPress
// sends only the character, so downs holds three entries. The Cyrillic letter becomes a single
// byte through Ansi, which is why index 0 is the whole of it.
TEST(Forms, FunctionKeysAndEnterReachTheFormAsVirtualKeys) {
  TForm form(Application);
  std::vector<int> downs;
  std::string chars;
  form.OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) { downs.push_back(key); };
  form.OnKeyPress = [&](TObject*, char& key) { chars += key; };
  form.Show();
  test::KeyDown(form, VK_F1);
  test::KeyDown(form, VK_RETURN);
  test::KeyDown(form, VK_LEFT);
  test::KeyPress(form, rtl::Ansi("ж")[0]);
  EXPECT_EQ(downs, (std::vector<int>{VK_F1, VK_RETURN, VK_LEFT}));
  EXPECT_EQ(chars, "\r" + rtl::Ansi("ж"));
}

TEST(Menus, ItemsMadeAndFreedAtRunTimeAreFoundByNameAndCaption) {
  TForm form(Application);
  auto* menu = new TMainMenu(&form);
  auto* game = new TMenuItem(&form);
  game->SetCaption(rtl::Ansi("&Игра"));
  menu->Items()->Add(game);
  for (int i = 0; i < 3; ++i) {
    auto* load = new TMenuItem(&form);
    load->SetName("Load" + std::to_string(i));
    load->SetCaption("Player " + std::to_string(i));
    game->Add(load);
  }
  form.SetMenu(menu);
  // The lookup by name ignores case, and the lookup by caption below ignores the ampersand that
  // marks the shortcut letter.
  EXPECT_EQ(menu->Items()->FindByName("load2"), game->Items(2));
  EXPECT_EQ(menu->Items()->Find(rtl::Ansi("Игра")), game);
  // Inserting an item that is already in the menu moves it, so the order becomes Load2, Load0,
  // Load1 and the count stays at 3. Items(1) is then Load0, and deleting it removes it from both
  // the menu and the form that owns it.
  game->Insert(0, game->Items(2));
  EXPECT_EQ(game->Items(0)->Name(), "Load2");
  delete game->Items(1);
  EXPECT_EQ(game->Count(), 2);
  EXPECT_EQ(form.FindComponent("Load0"), nullptr);
  game->Clear();
  EXPECT_EQ(game->Count(), 0);
  EXPECT_EQ(menu->Items()->FindByName("Load2"), nullptr);
}

}  // namespace

namespace {

// A window drawn inside the main window keeps working after the main window
// is gone (its widgets were children of the main window's); under the address
// sanitizer a freed widget would end the child process with an error.
TEST(VclOverlayDeathTest, AWindowInsideTheMainWindowOutlivesIt) {
  // In this style the child process runs the program again from the start, so it builds its own
  // main form and can delete it while the parent's stays usable for other tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Only the exit call at the end of the block gives code 0; a crash earlier, or falling out of
  // the block, fails the test.
  EXPECT_EXIT(
      {
        auto* inner = new vcl::TForm(vcl::Application);
        inner->SetBounds(10, 10, 120, 80);
        inner->Show();
        vcl::Application->ProcessMessages();
        delete vcltest::MainForm;
        inner->Invalidate();
        inner->Repaint();
        vcl::Application->ProcessMessages();
        delete inner;
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
