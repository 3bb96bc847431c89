// The end of a game: the hall-of-fame entry, the game-over window and the
// hall shown once, the settings file, the end command, and the next game
// after an end that came while a tile was carried.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "endgame_env.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/Settings.h"
#include "platform/rtl/Bytes.h"
#include "platform/rtl/Cp1251.h"
#include "windows/gameover.h"
#include "windows/hallfm.h"
#include "windows/newgame.h"
#include "windows/Optns.h"
#include "windows/savegame.h"
#include "formats/SaveRecord.h"
#include "platform/vcl/TestSupport.h"
#include "tests/common/ModalWatchdog.h"

namespace endgametest {
namespace {

namespace fs = std::filesystem;
using playtest::ClickAt;
using playtest::ClickTile;

// The game keeps its text in code page 1251 while the literals in this source are UTF-8, so text
// read back from the game goes through here before it is compared.
std::string U(const std::string& ansi) { return rtl::Cp1251ToUtf8(ansi); }

// ---- the insertion rule on the table alone ----

struct Place {
  // UTF-8 as written here; Fill turns it into the game's code page.
  const char* name;
  // The last three digits as text, with leading zeros kept: 1005 is stored with "005" here.
  const char* low;
  // The thousands digit, or an empty string for a score below 1000.
  const char* high;
};

struct HallCase {
  const char* title;
  std::vector<Place> before;
  const char* who;
  unsigned score;
  // True lets one name hold several places; false keeps just the best score of a name.
  bool interim;
  int place;                  // the place taken, 0 none
  std::vector<Place> after;   // places 1.. as they are afterwards (the rest empty)
};

// Rebuilds the table from scratch, so nothing of an earlier case survives. Places count from 1
// while the vector counts from 0, hence the shift by one.
void Fill(const std::vector<Place>& places) {
  for (THallEntry& e : HallOfFame) e = THallEntry{};
  for (std::size_t i = 0; i < places.size(); ++i) {
    THallEntry& e = HallOfFame[static_cast<int>(i) + 1];
    e.Name = rtl::Ansi(places[i].name);
    e.Low = places[i].low;
    e.High = places[i].high;
  }
}

// Puts both ends of the range into one line as "name:high/low " per place. A score of 150 without
// thousands reads "ИГРОК:/150 ", and the blank after the last place belongs to the text, so
// expected strings must end with it too.
std::string Describe(int from, int to) {
  std::string s;
  for (int p = from; p <= to; ++p)
    s += U(HallOfFame[p].Name.str()) + ":" + HallOfFame[p].High.str() + "/" + HallOfFame[p].Low.str() + " ";
  return s;
}

class HallEntry : public ::testing::TestWithParam<HallCase> {};

// Calls the static rule directly, with no game started. The returned place and the whole table are
// checked separately, because a refused score must give 0 and also leave every place as it was.
TEST_P(HallEntry, TakesThePlaceTheRuleGives) {
  const HallCase& c = GetParam();
  // The expected text is made by the same Fill and Describe as the result, so empty places print
  // alike on both sides. The table is then filled again with the state before the entry, which has
  // to happen ahead of the call.
  Fill(c.after);
  const std::string expected = Describe(1, 7);
  Fill(c.before);
  ShowInterimResults = c.interim;
  EXPECT_EQ(TMainScreen::EnterHallOfFame(rtl::Ansi(c.who), c.score), c.place);
  EXPECT_EQ(Describe(1, 7), expected);
}

// Seven places in falling order, the last at 160: a score of 150 finds no place, while 165 takes
// the seventh and pushes "Е" out. "ВАСЯ" stands second so that the same table serves the case of a
// name beating its own entry.
const std::vector<Place> kFull = {{"А", "700", ""}, {"ВАСЯ", "300", ""}, {"Б", "200", ""}, {"В", "190", ""},
                                  {"Г", "180", ""}, {"Д", "170", ""},   {"Е", "160", ""}};

// Ranking uses thousands and low part together: 1005 is kept as "1" and "005" and stands above
// 999, though "005" alone would be lower. With best-only results, "ВАСЯ" rising from 300 to 500
// gives up his old place, so the seven names stay the same and "Е" keeps the seventh place. 2345
// is kept as 1345 and therefore stands below a stored 1900.
INSTANTIATE_TEST_SUITE_P(
    Cases, HallEntry,
    ::testing::Values(
        HallCase{"EmptyHallFirstPlace", {}, "ВАСЯ", 100, true, 1, {{"ВАСЯ", "100", ""}}},
        HallCase{"BelowEveryPlaceOfAFullHall", kFull, "Ж", 150, true, 0, kFull},
        HallCase{"LastPlacePushesTheSeventhOut", kFull, "Ж", 165, true, 7,
                 {{"А", "700", ""}, {"ВАСЯ", "300", ""}, {"Б", "200", ""}, {"В", "190", ""}, {"Г", "180", ""},
                  {"Д", "170", ""}, {"Ж", "165", ""}}},
        HallCase{"InterimResultsKeepBothEntries", {{"ВАСЯ", "300", ""}}, "ВАСЯ", 200, true, 2,
                 {{"ВАСЯ", "300", ""}, {"ВАСЯ", "200", ""}}},
        HallCase{"BestOnlyRefusesALowerScore", {{"ВАСЯ", "300", ""}}, "ВАСЯ", 200, false, 0, {{"ВАСЯ", "300", ""}}},
        HallCase{"BestOnlyRefusesAnEqualScore", {{"ВАСЯ", "300", ""}}, "ВАСЯ", 300, false, 0, {{"ВАСЯ", "300", ""}}},
        HallCase{"BeatingHisOwnEntryBringsThePushedOutBack", kFull, "ВАСЯ", 500, false, 2,
                 {{"А", "700", ""}, {"ВАСЯ", "500", ""}, {"Б", "200", ""}, {"В", "190", ""}, {"Г", "180", ""},
                  {"Д", "170", ""}, {"Е", "160", ""}}},
        HallCase{"OverAThousandKeepsTheLastThreeDigits", {}, "ВАСЯ", 1234, true, 1, {{"ВАСЯ", "234", "1"}}},
        HallCase{"OneThousandAndFiveStaysAboveNineHundredNinetyNine", {{"А", "999", ""}}, "Б", 1005, true, 1,
                 {{"Б", "005", "1"}, {"А", "999", ""}}},
        HallCase{"StoredThousandsCountInTheComparison", {{"А", "005", "1"}}, "Б", 999, true, 2,
                 {{"А", "005", "1"}, {"Б", "999", ""}}},
        HallCase{"ThreeDigitsHaveNoHighPart", {}, "ВАСЯ", 345, true, 1, {{"ВАСЯ", "345", ""}}},
        // 2000 and more are kept as 1000 plus the last three digits, and
        // counted as kept.
        HallCase{"BestOnlyOverTwoThousandReplacesHisOlderEntry", {{"ВАСЯ", "300", "1"}, {"Б", "200", ""}}, "ВАСЯ",
                 2345, false, 1, {{"ВАСЯ", "345", "1"}, {"Б", "200", ""}}},
        HallCase{"BestOnlyOverTwoThousandKeptAlikeIsNotEnteredAgain", {{"ВАСЯ", "345", "1"}}, "ВАСЯ", 2345, false,
                 0, {{"ВАСЯ", "345", "1"}}},
        HallCase{"OverTwoThousandStandsWhereItsKeptFormBelongs", {{"А", "900", "1"}}, "Б", 2345, true, 2,
                 {{"А", "900", "1"}, {"Б", "345", "1"}}},
        HallCase{"AnUnreadableScoreCountsAsAnEmptyPlace", {{"А", "9x", ""}}, "Б", 100, true, 1,
                 {{"Б", "100", ""}, {"А", "9x", ""}}}),
    [](const auto& c) { return std::string(c.param.title); });

// ---- the end of a game through the main window ----

class EndTest : public EndGameTest {
 protected:
  // A game against the computer with these scores, the human to move.
  void GameWithScores(int human, int computer) {
    StartWithLimit("");
    // A fatal assertion inside a helper leaves the helper alone; the calling test still runs on.
    ASSERT_FALSE(GameStopped);
    // Scores are set after the start and without any word being laid, so a test picks the winner
    // and the threshold by numbers alone.
    Players[1].Score = static_cast<std::uint16_t>(human);
    Players[2].Score = static_cast<std::uint16_t>(computer);
  }
  // The path is relative, so this reads the file of the current working directory.
  static std::vector<unsigned char> SettingsOnDisk() { return mwtest::ReadBytes("lexaro.ini"); }
};

// EndGame is called three times for one game: directly, from inside the open window, and again
// after everything has closed. Just the first may have an effect.
TEST_F(EndTest, ASecondEndShowsNoSecondWindowAndEntersNobodyTwice) {
  GameWithScores(150, 40);
  // Switched on beforehand so that the check below can tell that the end of the game switched it
  // off.
  MainScreen->InfoTimer->SetEnabled(true);
  // Another end asked for while the game-over window is open.
  WhileOpen = [](vcl::TForm&) { MainScreen->EndGame(); };
  MainScreen->EndGame();
  MainScreen->EndGame();

  ASSERT_EQ(CountShowings("gameover"), 1);
  // The indexes also fix the order: the game-over window comes first and the hall follows it.
  EXPECT_EQ(Showings[0].text, "ИГРОК\r\n150");
  EXPECT_EQ(Showings[0].tag, 1);
  ASSERT_EQ(CountShowings("hall"), 1);
  EXPECT_EQ(Showings[1].tag, 1) << "the new place is marked";
  // The second place still reads ":/0 ", so the repeated ends did not add the same score below the
  // first.
  EXPECT_EQ(Describe(1, 2), "ИГРОК:/150 :/0 ");
  EXPECT_TRUE(StartMenuShows());
  EXPECT_FALSE(MainScreen->InfoTimer->Enabled()) << "the information view cannot come back over the menu";
  EXPECT_TRUE(MainScreen->N3->Enabled());
  EXPECT_FALSE(MainScreen->N6->Enabled());
  for (const vcl::TImage* t : TileImages) EXPECT_FALSE(t->Visible());
}

// The hall takes the winner whoever it is, so the computer's 120 is entered and the human's 60 is
// not. The tag 5 here stands against the 1 of a human win in the test above.
TEST_F(EndTest, TheComputerWinsUnderItsOwnName) {
  GameWithScores(60, 120);
  MainScreen->EndGame();
  ASSERT_EQ(CountShowings("gameover"), 1);
  EXPECT_EQ(Showings[0].tag, 5);
  EXPECT_EQ(Showings[0].text, "КОМПЬЮТЕР\r\n120");
  EXPECT_TRUE(SplashWindow->Label1->Visible());
  EXPECT_FALSE(SplashWindow->NoWinner->Visible());
  EXPECT_EQ(U(HallOfFame[1].Name.str()), "КОМПЬЮТЕР");
  EXPECT_EQ(CountShowings("hall"), 1);
}

struct FileCase {
  const char* title;
  int score;
  bool readAtStartup;  // the buffer holds a record read at start-up
  // Covers both results of an entry: the file is written and the hall is shown, or neither
  // happens.
  bool written;
};

class SettingsAfterEnd : public EndTest, public ::testing::WithParamInterface<FileCase> {};

// 99 and 100 lie on the two sides of the lowest score that is entered. The game-over window shows
// in both cases; the hall window and the file depend on the entry.
TEST_P(SettingsAfterEnd, HoldsTheNewHallAndTheRecordAsStartUpLeftIt) {
  const FileCase& c = GetParam();
  GameWithScores(c.score, 10);
  // With the file gone beforehand, finding it afterwards proves that this end of the game wrote
  // it.
  fs::remove("lexaro.ini");
  // The buffer gets 3 and the live option 1, so the byte found in the file tells which of the two
  // was written.
  if (c.readAtStartup) SettingsRecord[settings_offset::Intellect] = 3;
  Intellect = 1;
  MainScreen->EndGame();

  EXPECT_EQ(CountShowings("gameover"), 1);
  EXPECT_EQ(CountShowings("hall"), c.written ? 1 : 0);
  ASSERT_EQ(fs::exists("lexaro.ini"), c.written);
  if (!c.written) return;
  const std::vector<unsigned char> bytes = SettingsOnDisk();
  ASSERT_EQ(bytes.size(), kSettingsRecSize);
  THallEntry first, second;
  first.Read(bytes.data() + settings_offset::HallOfFame);
  // The entries lie end to end in the record, so the second place starts one entry size after the
  // first.
  second.Read(bytes.data() + settings_offset::HallOfFame + THallEntry::Size);
  EXPECT_EQ(U(first.Name.str()), "ИГРОК");
  EXPECT_EQ(first.Low.str(), std::to_string(c.score));
  EXPECT_EQ(first.High.str(), "");
  EXPECT_EQ(second.Low.str(), "0");
  // Options changed during the run reach the file only at exit; a run that
  // found no file writes the options it has rather than a record of zeros.
  EXPECT_EQ(bytes[settings_offset::Intellect], c.readAtStartup ? 3 : 1);
  TPlayer player1;
  player1.Read(bytes.data() + settings_offset::Player1);
  // The case with a start-up record fills in just the Intellect byte, so the player's name in the
  // buffer is still empty and must stay so. Without such a record the name of the current player
  // is written.
  EXPECT_EQ(U(player1.Name.str()), c.readAtStartup ? "" : "ИГРОК");
}

INSTANTIATE_TEST_SUITE_P(Scores, SettingsAfterEnd,
                         ::testing::Values(FileCase{"NinetyNineEntersNothingWritesNothing", 99, false, false},
                                           FileCase{"HundredAfterARunWithoutAFile", 100, false, true},
                                           FileCase{"HundredAfterARunThatReadAFile", 100, true, true}),
                         [](const auto& c) { return std::string(c.param.title); });

TEST_F(EndTest, AnUnwritableSettingsFileIsReportedAndTheStartMenuStillComesBack) {
  GameWithScores(200, 10);
  fs::remove("lexaro.ini");
  // A directory of the same name makes the write fail without touching file permissions.
  fs::create_directory("lexaro.ini");
  MainScreen->EndGame();
  EXPECT_EQ(mwtest::ErrorBoxes.size(), 1u);
  EXPECT_TRUE(StartMenuShows());
  // The failed write does not cut the end short: the hall window is still shown, and the entry
  // stays in memory.
  EXPECT_EQ(CountShowings("hall"), 1);

  // The end command has nothing left to end.
  MainScreen->N6Click(nullptr);
  EXPECT_EQ(CountShowings("gameover"), 1);
  EXPECT_EQ(Describe(1, 2), "ИГРОК:/200 :/0 ");
  // Removes the empty directory, which frees the name for a real settings file.
  fs::remove("lexaro.ini");
}

struct EndCommandCase {
  const char* title;
  // Given to the computer while the human has 10, so the case shows that the leader's score
  // decides and not that of the player who clicks.
  int leaderScore;
  // The answer the question window would get. It is false in the case of 300, so a question asked
  // there by mistake would leave the game running and fail the test.
  bool yes;
  bool asked;
  bool ended;
};

class EndCommand : public EndTest, public ::testing::WithParamInterface<EndCommandCase> {};

TEST_P(EndCommand, AsksUnlessSomeoneHasThreeHundred) {
  const EndCommandCase& c = GetParam();
  GameWithScores(10, c.leaderScore);
  YesAnswers = c.yes;
  // A click at a point inside the label takes the same way as the player's mouse, instead of
  // calling the handler directly.
  ClickAt(MainScreen->RxLabel4->Left() + 10, MainScreen->RxLabel4->Top() + 5);
  EXPECT_EQ(CountShowings("message"), c.asked ? 1 : 0);
  EXPECT_EQ(StartMenuShows(), c.ended);
  EXPECT_EQ(GameStopped, c.ended);
  EXPECT_EQ(CountShowings("gameover"), c.ended ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Scores, EndCommand,
                         ::testing::Values(EndCommandCase{"ThreeHundredEndsAtOnce", 300, false, false, true},
                                           EndCommandCase{"BelowAskedYes", 299, true, true, true},
                                           EndCommandCase{"BelowAskedNoPlaysOn", 299, false, true, false}),
                         [](const auto& c) { return std::string(c.param.title); });

TEST_F(EndTest, AGameEndedWithATileInTheHandLeavesTheNextGamePlayable) {
  StartWithLimit("");
  // The click lifts the tile off the rack; the assertion after it makes sure that the end really
  // comes while a tile is carried.
  ClickTile(playtest::RackTiles(1)[0]);
  ASSERT_NE(MovingTile, nullptr);
  // Nobody has 300 points yet, so the end command asks first and needs a yes.
  YesAnswers = true;
  MainScreen->N6->Click();  // "Закончить партию", F8
  ASSERT_TRUE(StartMenuShows());
  EXPECT_EQ(MovingTile, nullptr);
  // By the Windows convention for the cursor's show count, a value below zero keeps the cursor
  // hidden, so carrying a tile must not leave the count there.
  EXPECT_GE(CursorShowCount, 0);

  // The second game is played through one full human move: a word is laid, confirmed with the
  // button, logged and scored. A leftover of the carried tile would break one of these steps.
  StartWithLimit("");
  ASSERT_EQ(CurrentPlayer, 1);
  ASSERT_FALSE(LayAWord().empty());
  ClickAt(MainScreen->GoButton1->Left() + 20, MainScreen->GoButton1->Top() + 20);
  EXPECT_EQ(playtest::LoggedWords(1), 1);
  EXPECT_GT(Players[1].Score, 0);
}

// ---- the veil behind the big windows ----

// While a window shows, sampled points of the 7-pixel band right of and
// below it (where the veil shows past the window) and points beyond that
// band: how many are darkened against the main window's own surface.
struct VeilSeen {
  int band = 0, bandDarkened = 0;
  int beyond = 0, beyondDarkened = 0;
};

// Compares two pictures of the same moment, one of the frame with the windows in it and one of the
// main widget alone. Points are given in frame coordinates, and the offset turns them into widget
// coordinates for the second picture.
VeilSeen LookAtVeil(const vcl::TForm& window) {
  const QImage over = MainScreen->Frame()->grab().toImage();  // with the windows drawn inside it
  const QImage under = MainScreen->Widget()->grab().toImage();
  const QPoint offset = MainScreen->Widget()->pos();
  const QRect r = window.Frame()->geometry();
  VeilSeen seen;
  auto look = [&](QPoint p, int& count, int& darkened) {
    const QPoint q = p - offset;
    // Points outside either picture are left out of the counts, so a window near the edge gives
    // fewer samples rather than false ones.
    if (!over.rect().contains(p) || !under.rect().contains(q)) return;
    const QColor a = over.pixelColor(p), b = under.pixelColor(q);
    if (b.red() + b.green() + b.blue() < 60) return;  // too dark to tell
    ++count;
    // Each channel must have dropped to about four fifths, with 2 allowed for rounding: a surface
    // value of 100 counts as darkened at 82 or less. Asking it of all three channels keeps a mere
    // change of hue from counting.
    if (a.red() <= b.red() * 0.8 + 2 && a.green() <= b.green() * 0.8 + 2 && a.blue() <= b.blue() * 0.8 + 2)
      ++darkened;
  };
  // The veil is shifted by 7 pixels, so beside the window it starts 7 below the top edge and ends
  // 7 below the bottom one. Starting at 9 and stopping at 5 keeps the samples within it. Across, 4
  // lies in the middle of the band and 14 well past it.
  for (int y = r.top() + 9; y <= r.bottom() + 5; y += 6) {
    look({r.right() + 4, y}, seen.band, seen.bandDarkened);
    look({r.right() + 14, y}, seen.beyond, seen.beyondDarkened);
  }
  for (int x = r.left() + 9; x <= r.right() + 5; x += 6) {
    look({x, r.bottom() + 4}, seen.band, seen.bandDarkened);
    look({x, r.bottom() + 14}, seen.beyond, seen.beyondDarkened);
  }
  return seen;
}

TEST_F(EndTest, TheVeilShowsBehindTheHallOfFameAndTheNewGameWindow) {
  const struct {
    const char* window;
    std::function<void()> open;
  } cases[] = {
      {"hall of fame", [] { MainScreen->N8Click(nullptr); }},
      {"new game", [this] { StartAgainstComputer(1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    VeilSeen seen;
    // The opening call returns after the window has closed, so the look has to be taken from this
    // hook while the window is up.
    WhileOpen = [&](vcl::TForm& form) { seen = LookAtVeil(form); };
    c.open();
    // Guards the comparison below, which would also hold with 0 of 0 points if every sample had
    // been skipped.
    EXPECT_GT(seen.band, 20);
    EXPECT_EQ(seen.bandDarkened, seen.band);
    EXPECT_GT(seen.beyond, 20);
    EXPECT_EQ(seen.beyondDarkened, 0) << "the veil is the window's size";
    EXPECT_FALSE(ShadowForm->Visible()) << "gone with the window";
  }
}

// The main menu's keys typed into each modal window during a game: F2
// (new game), F5 (save) and F9 (settings) open nothing over it and change
// nothing; the window stays up until its own Esc.
TEST_F(EndTest, MainMenuKeysTypedIntoAModalWindowDoNothing) {
  // Both forms must exist before the table of cases is built, because the table copies the
  // pointers as they are at that moment.
  vcl::Application->CreateForm(SaveGameWindow);
  vcl::Application->CreateForm(Options);
  GameWithScores(12, 7);
  const struct {
    const char* window;
    vcl::TForm* form;
    std::function<void()> open;
  } cases[] = {
      {"save", SaveGameWindow, [] { MainScreen->N4Click(nullptr); }},
      {"settings", Options, [] { MainScreen->N9Click(nullptr); }},
      {"new game", NewGameWindow, [] { MainScreen->N17Click(nullptr); }},
      {"hall of fame", HallFame, [] { MainScreen->N8Click(nullptr); }},
      {"game over", SplashWindow, [] { ShowGameOverWindow(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    // Taken anew for each window, so a change is charged to the window that caused it.
    const int phase = GamePhase;
    int shown = 0, opened = 0;
    bool stayed = true;
    // The hook sees every modal window, not just the expected one. An unexpected window is counted
    // and cancelled at once, so a failure is reported instead of leaving the test waiting in it.
    testcommon::SetWatchedModalHook([&](vcl::TForm& form) {
      if (&form != c.form) {
        ++opened;  // a window one of the keys opened
        form.SetModalResult(vcl::mrCancel);
        return;
      }
      ++shown;
      for (std::uint16_t key : {vcl::VK_F2, vcl::VK_F5, vcl::VK_F9}) {
        vcl::test::KeyDown(form, key);
        vcl::test::KeyUp(form, key);
        vcl::Application->ProcessMessages();
        // Checked after each key and its messages, since a window opened and closed again between
        // two keys would no longer show at the end.
        stayed = stayed && form.Visible() && vcl::Application->ModalForm() == &form;
      }
      // The Esc ends the modal loop, and with it the call that opened the window.
      vcl::test::KeyPress(form, 27);
    });
    c.open();
    // Without this a window that never opened would pass the check for further windows unnoticed.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(opened, 0) << "a key opened another window over it";
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(c.form->Visible());
    // This holds for the game-over window as well, because the table opens it by itself and not
    // through EndGame.
    EXPECT_FALSE(GameStopped);
    EXPECT_EQ(GamePhase, phase);
    EXPECT_EQ(Players[1].Score, 12);
    EXPECT_EQ(Players[2].Score, 7);
    // F5 must not have saved the game behind the window, so no slot of the first player may have a
    // file.
    for (int slot = 1; slot <= 3; ++slot)
      EXPECT_FALSE(std::filesystem::exists(formats::SaveFileName(Players[1].Id, slot))) << "slot " << slot;
  }
  // The globals are cleared along with the forms, so no later test finds a pointer to a deleted
  // window.
  delete Options;
  Options = nullptr;
  delete SaveGameWindow;
  SaveGameWindow = nullptr;
}

}  // namespace
}  // namespace endgametest
