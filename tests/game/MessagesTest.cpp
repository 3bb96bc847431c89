// The message and question window, the status line around it, pauses, tile
// flights, hiding the board's tiles and window regions.
#include <gtest/gtest.h>

#include <set>

#include "Harness.h"
#include "platform/rtl/Clock.h"

using namespace gametest;

namespace {

class MessagesTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    h.Reset();
    LoadSamples();
  }
  std::string Status() const { return h.status[0]->Caption(); }
  Harness& h = Harness::Get();
};

TEST_F(MessagesTest, QuestionAnswers) {
  struct {
    Answer::Kind answer;
    bool yes;
  } cases[] = {{Answer::Yes, true}, {Answer::Enter, true}, {Answer::No, false}, {Answer::Esc, false}};
  for (const auto& c : cases) {
    h.shown.clear();
    h.script = {{c.answer, ""}};
    EXPECT_EQ(AskQuestionAt(10, 20, A("ВОПРОС")), c.yes);
    ASSERT_EQ(h.shown.size(), 1u);
    EXPECT_FALSE(h.shown[0].ignored);
    EXPECT_EQ(h.shown[0].tag, 2);
    EXPECT_TRUE(ErrorWindow->V_Button->Visible());
    EXPECT_EQ(ErrorWindow->X_Button->Hint(), A("Пожалуй, нет!"));
    EXPECT_EQ(ErrorWindow->Text->Font().Color(), 0xFFFFFFu);
  }
  EXPECT_EQ(Status(), "");  // a question leaves the status line alone
}

TEST_F(MessagesTest, MessageIgnoresEnterAndClosesWithEscOrItsButton) {
  h.script = {{Answer::Enter, ""}};
  ShowMessageAt(0, 0, A("ЗАМЕЧАНИЕ"));
  EXPECT_TRUE(h.shown[0].ignored);
  h.script = {{Answer::Esc, ""}, {Answer::No, ""}};
  ShowMessageAt(0, 0, A("ЗАМЕЧАНИЕ"));
  ShowMessageAt(0, 0, A("ЗАМЕЧАНИЕ"));
  EXPECT_FALSE(h.shown[1].ignored);
  EXPECT_FALSE(h.shown[2].ignored);
  EXPECT_EQ(h.shown[2].tag, 1);
  EXPECT_FALSE(ErrorWindow->V_Button->Visible());
  EXPECT_EQ(ErrorWindow->X_Button->Hint(), A("Убрать замечание!"));
  EXPECT_EQ(ErrorWindow->Text->Font().Color(), 0x5959FFu);
  EXPECT_EQ(ErrorWindow->Text_Shadow->Caption(), A("ЗАМЕЧАНИЕ"));
}

TEST_F(MessagesTest, StatusLineAroundAMessage) {
  struct {
    const char* name;
    bool quick, hint, stopped, demo;
    bool puzzledBefore, promptAfter;
  } cases[] = {
      {"move", false, false, false, false, true, true},
      {"quickLook", true, false, false, false, false, true},
      {"hint", false, true, false, false, false, true},
      {"demo", false, false, false, true, false, false},
      {"stopped", false, false, true, false, false, false},
  };
  for (const auto& c : cases) {
    QuickLook = c.quick;
    HintUsed = c.hint;
    GameStopped = c.stopped;
    DemoMode = c.demo;
    ShowStatus("before", kTeal);
    std::string during;
    h.onShown = [&] { during = Status(); };
    h.script = {{Answer::No, ""}};
    ShowMessageAt(0, 0, A("ТЕКСТ"));
    EXPECT_EQ(during, c.puzzledBefore ? A("Я В НЕДОУМЕНИИ...") : "before") << c.name;
    EXPECT_EQ(Status(), c.promptAfter ? A("ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !") : "before") << c.name;
    EXPECT_EQ(h.status[0]->Font().Color(), kTeal);
  }
  DemoMode = false;
  GameStopped = false;
}

TEST_F(MessagesTest, VeilStandsBehindTheMovedWindowAndBothGoBack) {
  ErrorWindow->SetBounds(5, 6, 317, 128);
  h.script = {{Answer::No, ""}};
  ShowMessageAt(100, 50, A("ТЕКСТ"));
  EXPECT_EQ(h.shown[0].left, 105);
  EXPECT_EQ(h.shown[0].top, 56);
  EXPECT_TRUE(h.shown[0].veil);
  EXPECT_EQ(h.shown[0].veilLeft, 112);
  EXPECT_EQ(h.shown[0].veilTop, 63);
  EXPECT_EQ(h.veil->Width(), 317);
  EXPECT_EQ(ErrorWindow->Left(), 5);
  EXPECT_EQ(ErrorWindow->Top(), 6);
  EXPECT_FALSE(h.veil->Visible());
}

TEST_F(MessagesTest, DelayWaitsItsTimeOrReturnsAtOnceWhenStopped) {
  std::int64_t t0 = rtl::NowMs();
  Delay(2000);
  EXPECT_EQ(rtl::NowMs() - t0, 2000);
  GameStopped = true;
  t0 = rtl::NowMs();
  Delay(2000);
  EXPECT_EQ(rtl::NowMs() - t0, 0);
  GameStopped = false;
  SkipRequested = true;
  Delay(2000);
  EXPECT_EQ(rtl::NowMs() - t0, 0);
  SkipRequested = false;
}

// Across the turn of a minute the wait runs its whole time with the timers
// firing in it, and a stop set by one of them ends it there.
TEST_F(MessagesTest, DelayAcrossTheTurnOfAMinuteFiresTheTimersAndEndsWhenOneStopsIt) {
  // The clock's time of day starts at 12:00:00.000; move to 57 s past the minute.
  rtl::AdvanceVirtual(57000 - rtl::TimeOfDay().Seconds * 1000 - rtl::TimeOfDay().Ms);
  ASSERT_EQ(rtl::TimeOfDay().Seconds, 57);
  std::vector<int> ticks;
  vcl::TTimer clock(nullptr);
  clock.SetInterval(1000);
  clock.OnTimer = [&](vcl::TObject*) { ticks.push_back(static_cast<int>(rtl::TimeOfDay().Seconds)); };
  clock.SetEnabled(true);
  std::int64_t t0 = rtl::NowMs();
  Delay(10000);
  EXPECT_EQ(rtl::NowMs() - t0, 10000);
  EXPECT_EQ(ticks, (std::vector<int>{58, 59, 0, 1, 2, 3, 4, 5, 6, 7}));

  // Each way of stopping, set by a timer three seconds into the wait.
  for (bool* stop : {&GameStopped, &SkipRequested}) {
    vcl::TTimer stopper(nullptr);
    stopper.SetInterval(3000);
    stopper.OnTimer = [&](vcl::TObject*) {
      stopper.SetEnabled(false);
      *stop = true;
    };
    stopper.SetEnabled(true);
    t0 = rtl::NowMs();
    Delay(10000);
    EXPECT_EQ(rtl::NowMs() - t0, 3000);
    *stop = false;
  }
  clock.SetEnabled(false);
}

TEST_F(MessagesTest, TileFliesInStepsOf25PixelsAlongItsLine) {
  vcl::TImage* t = h.Lay(1, 1, "К");
  std::vector<int> xs;
  vcl::TTimer probe(nullptr);
  probe.SetInterval(1);
  probe.OnTimer = [&](vcl::TObject*) {
    if (xs.empty() || xs.back() != t->Left()) xs.push_back(t->Left());
  };
  probe.SetEnabled(true);
  MoveTileAnimated(1, 191, 63, 331, 63);
  probe.SetEnabled(false);
  EXPECT_EQ(xs, (std::vector<int>{191, 216, 241, 266, 291, 316}));
  EXPECT_EQ(t->Left(), 331);
  EXPECT_EQ(t->Top(), 63);
  EXPECT_EQ(MovingTile, nullptr);
  const std::int64_t t0 = rtl::NowMs();
  MoveTileAnimated(1, 331, 63, 331, 200);  // equal x: it jumps
  EXPECT_EQ(rtl::NowMs(), t0);
  EXPECT_EQ(t->Top(), 200);
  MoveTileAnimated(1, 5, 5, 50, 50);  // nothing stands there
  EXPECT_EQ(t->Left(), 331);
}

TEST_F(MessagesTest, BoardTilesHideAndShowExceptWhileDrawingLetters) {
  vcl::TImage* t = h.Lay(4, 4, "К");
  GamePhase = 13;
  HideBoardTiles();
  EXPECT_TRUE(t->Visible());
  GamePhase = 12;
  HideBoardTiles();
  EXPECT_FALSE(t->Visible());
  ShowBoardTiles();
  EXPECT_TRUE(t->Visible());
}

TEST(BitmapToRegion, CoversEveryPixelThatIsNotTransparent) {
  vcl::TBitmap all(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) all.Canvas().SetPixel(x, y, 0xFF00FF);
  EXPECT_TRUE(BitmapToRegion(all, 0xFF00FF).Empty());
  vcl::TBitmap row(3, 1);
  row.Canvas().SetPixel(0, 0, 0xFF00FF);
  row.Canvas().SetPixel(1, 0, 0x0000FF);
  row.Canvas().SetPixel(2, 0, 0xFF00FF);
  vcl::TRegion r = BitmapToRegion(row, 0xFF00FF);
  EXPECT_EQ(r.BoundingRect(), vcl::Rect(1, 0, 2, 1));
  EXPECT_EQ(r.Area(), 1);
}

TEST_F(MessagesTest, StarWindowGivesTheLetterOfTheClickedLabel) {
  for (const char* letter : {"Ъ", "Ы", "Ь", "А", "Я"}) {
    h.script = {{Answer::Letter, letter}};
    Board[3][3].WorkLetter = kPendingStar;
    EXPECT_TRUE(AskStarLetter(0, 0, 3, 3));
    EXPECT_EQ(Board[3][3].WorkLetter, C(letter)) << letter;
  }
  MoveTimeLimit = true;
  h.moveTimer->SetEnabled(true);
  bool timerDuring = true;
  h.onShown = [&] { timerDuring = h.moveTimer->Enabled(); };
  h.script = {{Answer::Esc, ""}};
  EXPECT_FALSE(AskStarLetter(0, 0, 3, 3));
  EXPECT_FALSE(timerDuring);  // no time-out while a letter is chosen
  EXPECT_TRUE(h.moveTimer->Enabled());
  MoveTimeLimit = false;
}

}  // namespace
