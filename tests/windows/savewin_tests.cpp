// The save and restore window and its slot files, on the default pictures:
// a small game is set up in the shared state, saved, spoiled and restored;
// the window is opened as the main window's commands open it and answered
// with clicks, mouse moves and keys from its modal loop, in virtual time.
#include <QImage>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "formats/SaveRecord.h"
#include "game/Procs.h"
#include "mainwindow/MainState.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/Timer.h"
#include "windows/savegame.h"

using rtl::Ansi;
namespace fs = std::filesystem;

namespace {

// Owner and parent of the tile images, labels and player images made below. It is built once for
// the process, so changes a test makes to those components last until MakeGame resets them.
vcl::TForm* MainForm = nullptr;
// Texts of the error boxes and message boxes, in the order they were raised. The fixture empties
// it before each test, so a test can check the exact count.
std::vector<std::string> Errors;
// MakeGame points Comment1Ref to Comment3Ref back at these labels each time, because a test may
// swap one reference to get another description.
vcl::TLabel* Comments[3] = {};
constexpr const char* kSaveSound = "MEDIA\\save.mp3";

vcl::TLabel* NewLabel(const char* caption) {
  auto* l = new vcl::TLabel(MainForm);
  l->SetParent(MainForm);
  l->SetCaption(Ansi(caption));
  return l;
}

// The caller gets a plain pointer. The bitmaps loaded through here go into global tables and stay
// for the whole process.
vcl::TBitmap* LoadBitmap(const std::string& name) {
  auto* b = new vcl::TBitmap();
  b->LoadFromFile(name);
  return b;
}

// One-time set-up shared by all tests. The order matters: headless mode comes before any form, the
// folder change before any relative file name, and the main form before the components that it
// owns.
class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    vcl::test::InitHeadless();
    rtl::SetVirtualTime(true);
    ASSERT_EQ(chdir(LEXARO_PROGRAM_DIR), 0);
    // Both kinds of box end in the same list and are not shown, so no modal box waits for an
    // answer during an ordinary test.
    vcl::SetErrorBoxHook([](const std::string& text) { Errors.push_back(text); });
    vcl::SetMessageBoxHook([](const std::string& text, const std::string&) { Errors.push_back(text); });
    audio::Init(-1, 44100, 0);
    SndSave = audio::SampleLoad(kSaveSound, 1);

    vcl::Application->CreateForm(MainForm);
    MainForm->SetClientWidth(800);
    MainForm->SetClientHeight(576);
    MainForm->Show();
    ShadowForm = new vcl::TForm(vcl::Application);
    ShadowForm->SetBorderStyle(vcl::bsNone);
    ShadowForm->SetColor(vcl::clBlack);
    vcl::Application->CreateForm(SaveGameWindow);

    // What the main window's start-up loads for this window.
    SaveGameBitmap = LoadBitmap("GRAFIX\\savegame.bmp");
    // Filled from index 1, so the index equals the number in the file name, and element 0 is left
    // alone.
    for (int n = 1; n <= 9; ++n) SafeFrames[n] = LoadBitmap("GRAFIX\\ANIMATIO\\safe1_" + std::to_string(n) + ".bmp");
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 4; ++j)
        SlotFrames[i][j] = LoadBitmap("GRAFIX\\ANIMATIO\\slslot" + std::to_string(i) + std::to_string(j + 2) + ".bmp");

    // The main window's components the save reads and the restore writes.
    for (int k = 0; k < 225; ++k) {
      auto* t = new vcl::TImage(MainForm);
      t->SetParent(MainForm);
      // Appended only here, once, so indexes 0 to 224 stay valid and a board cell can name its
      // image by index.
      TileImages.push_back(t);
    }
    Clock1Label = NewLabel("12 .40");
    // Longer than the record's field on purpose: the saved caption is cut to its first seven
    // characters, "00 .15 " with the closing blank.
    Clock2Label = NewLabel("00 .15 and more");
    Player1ImageRef = new vcl::TImage(MainForm);
    Player2ImageRef = new vcl::TImage(MainForm);
    Comments[0] = NewLabel("Средний уровень");
    Comments[1] = NewLabel("Ход - 5 минут");
    Comments[2] = NewLabel("Обычный словарь");
    vcl::Application->ProcessMessages();
  }
};
// The constant exists only so that the registration runs during static initialisation. Googletest
// takes ownership of the environment and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

// Turns readable UTF-8 into the letter coding that laid words are stored in, passing through the
// single-byte code page first.
std::string Codes(const char* utf8) { return ConvertWordCoding(Ansi(utf8), 0); }

// Fills one entry of a player's list of laid words; row is the place in that list, not a board
// row. Last is inclusive and comes from the coded length: КОТ starting at 7 has three letters and
// ends at 7 + 3 - 1 = 9.
void Lay(int row, int player, const char* word, int line, int first, std::uint8_t score) {
  TLaidWord& w = LaidWords[row][player];
  w.Word = Codes(word);
  w.Line = static_cast<std::uint8_t>(line);
  w.First = static_cast<std::uint8_t>(first);
  w.Last = static_cast<std::uint8_t>(first + static_cast<int>(w.Word.size()) - 1);
  w.Dir = 1;
  w.Score = score;
}

// A game of ВАСЯ (Id 105) against the computer: one committed tile on (8, 8)
// whose image the per-move limit hid, three laid words, a rack tile.
void MakeGame() {
  // The shared state outlives a test, so every cell is reset, border included, before the single
  // tile is laid.
  for (auto& column : Board)
    for (TBoardCell& c : column) c = TBoardCell{0x20, 1, 0x20, 0, 0x20, -1, 0};
  Board[8][8].Letter = Board[8][8].WorkLetter = 0x80;
  Board[8][8].Bonus = 5;
  // Index into TileImages. The cell and image 10, placed further down on (8, 8), describe the same
  // tile and must be changed together.
  Board[8][8].Image = 10;
  Players.Fill(TPlayer{});
  Players[1].Name = Ansi("ВАСЯ");
  Players[1].Id = 105;
  Players[1].Score = 37;
  Players[1].Portrait = "Yant1";
  Players[2].Name = Ansi("КОМПЬЮТЕР");
  Players[2].Id = 1;
  Players[2].Score = 25;
  Players[2].Portrait = "pc1";
  for (auto& row : LaidWords) row.Fill(TLaidWord{});
  Lay(1, 1, "КОТ", 8, 7, 12);
  Lay(2, 1, "ДОМ", 9, 3, 25);
  Lay(1, 2, "ТОК", 4, 6, 25);
  for (auto& rack : Racks) rack.Fill(TRackTile{0x20, 0, 0, 0, -1});
  Racks[1][1] = TRackTile{0x81, 400, 500, 1, 20};
  GameMode = 0;
  Intellect = 2;
  // The blanks at both ends are part of the value; the restore test compares them exactly.
  GameLimit = " Move-5 ";
  WordStock = "";
  ClockHours = 0;
  ClockMinutes = 0;
  ClockSeconds = 15;
  CurrentPlayer = 2;
  HintUsed = true;
  GamePhase = 12;
  HintShowDelay = 300;
  HintsLeft = 3;
  HintAllowance = 5;
  for (int k = 0; k < 225; ++k) {
    vcl::TImage* t = TileImages[static_cast<std::size_t>(k)];
    // Each image gets its own position, so a record that mixed up two tiles would be noticed:
    // image 224 stands at (229, 524).
    t->SetBounds(5 + k, 300 + k, 28, 28);
    t->SetHint("");
    t->SetTag(-1);
    // Even indexes are visible and odd ones hidden, which lets a test see both values saved: 224
    // is shown, 223 is not.
    t->SetVisible(k % 2 == 0);
  }
  vcl::TImage* laid = TileImages[10];
  laid->SetBounds(CellLeft(8), CellTop(8), 28, 28);
  // The literal is split because a hexadecimal escape takes every hex digit that follows: "\x801"
  // would be read as one oversized character code.
  laid->SetHint(std::string("\x80") + "1");
  laid->SetTag(-2);
  // Must follow the loop and the placing of image 10. That image was made visible by its even
  // index, and this call hides it, which is the state the save has to undo.
  HideBoardTiles();
  Player1ImageRef->SetHint("");
  Player2ImageRef->SetHint("");
  Comment1Ref = Comments[0];
  Comment2Ref = Comments[1];
  Comment3Ref = Comments[2];
}

// Copies the live board into a value that stays unchanged while the test spoils the board and that
// can be compared as a whole afterwards.
formats::BoardCells BoardCopy() {
  formats::BoardCells cells{};
  for (int x = 0; x < 17; ++x)
    for (int y = 0; y < 17; ++y) cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = Board[x][y];
  return cells;
}

// Gives 0 for a missing file instead of throwing, so a missing file simply fails a comparison with
// the record size.
std::uintmax_t SizeOf(const std::string& name) {
  std::error_code ec;
  const auto size = fs::file_size(name, ec);
  return ec ? 0 : size;
}

// Returns an empty vector when the file cannot be opened. Binary mode keeps the bytes exact for
// the unchanged-file comparison.
std::vector<char> BytesOf(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held with size copies of fill; used to make slot files of a wrong
// length or layout.
void WriteBytes(const std::string& name, std::size_t size, char fill = 0) {
  std::ofstream out(name, std::ios::binary);
  out << std::string(size, fill);
}

// Whether the image's picture shows the bitmap of that file, pixel by pixel
// on a grid.
bool Shows(vcl::TImage* image, const std::string& gameName) {
  vcl::TBitmap expected;
  expected.LoadFromFile(gameName);
  vcl::TBitmap& shown = image->Picture().Bitmap();
  // Different sizes answer at once, which also keeps the loops below inside both bitmaps.
  if (shown.Width() != expected.Width() || shown.Height() != expected.Height()) return false;
  // Only even coordinates are sampled. A mark at (1, 1), as the hover test sets, is therefore not
  // seen here and has to be read directly.
  for (int y = 0; y < expected.Height(); y += 2)
    for (int x = 0; x < expected.Width(); x += 2)
      if (shown.Canvas().Pixels(x, y) != expected.Canvas().Pixels(x, y)) return false;
  return true;
}

// File name of a drawer's picture: 1 is the closed drawer and 2 the hovered one, so slot 3 hovered
// is slslot32.bmp. The window's own Drawer(k) returns the image component instead.
std::string Drawer(int slot, int picture) {
  return "GRAFIX\\ANIMATIO\\slslot" + std::to_string(slot) + std::to_string(picture) + ".bmp";
}

// Client points of the window: a drawer beside its label, the label, and the
// background.
vcl::TPoint DrawerPoint(int slot) { return {90, 60 + 29 * (slot - 1)}; }
// Slots lie 29 pixels apart, so the label of slot 3 is clicked at (215, 130).
vcl::TPoint LabelPoint(int slot) { return {215, 72 + 29 * (slot - 1)}; }
constexpr vcl::TPoint kBackground{30, 185};

// Each test runs in a folder of its own, with the default pictures, the
// virtual clock set to 7 March 2004, 9:05, and the small game set up.
class SaveWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the six X characters in place.
    char pattern[] = "/tmp/savewin.XXXXXX";
    dir_ = mkdtemp(pattern);
    // The link lets the relative GRAFIX names work from the new folder, while the slot files, also
    // named relatively, land in the temporary one.
    fs::create_directory_symlink(fs::path(LEXARO_PROGRAM_DIR) / "GRAFIX", dir_ / "GRAFIX");
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    rtl::SetVirtualTime(true, rtl::DateTime{2004, 3, 7, 9, 5, 0, 0});
    Errors.clear();
    audio::ClearPlayLog();
    // The save sound plays once at a time: one still sounding from the test
    // before would keep this test's from starting.
    audio::SampleStop(SndSave);
    SoundEffects = true;
    // A save or restore leaves its data in this global, so it is emptied to keep one test's record
    // out of the next.
    SaveRecord = formats::TSaveRecord{};
    MakeGame();
  }
  void TearDown() override {
    // Hooks capture locals of the test by reference and must not outlive it.
    vcl::SetModalHook({});
    // Leave the folder before deleting it. The removal deletes the GRAFIX link itself and does not
    // follow it, so the real pictures stay.
    ASSERT_EQ(chdir(LEXARO_PROGRAM_DIR), 0);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static TSaveGameWindow& W() { return *SaveGameWindow; }

  static void Click(vcl::TPoint p) { vcl::test::Click(W(), p.X, p.Y); }
  static void Move(vcl::TPoint p) { vcl::test::MouseMove(W(), p.X, p.Y); }

  // Opens the window as the save (1) or restore (2) command does; `player`
  // runs in its modal loop. A window left open is closed, as a failure.
  static int Open(int mode, const std::function<void()>& player) {
    // The hook may hold references because the window is modal: ShowSaveGameWindow returns only
    // after the loop has ended, and the hook is cleared right after. Other forms that are shown
    // are ignored.
    vcl::SetModalHook([&](vcl::TForm& shown) {
      if (&shown != SaveGameWindow) return;
      player();
      // A failed ASSERT leaves only the player function, so the window can still be open here.
      // Setting a result ends the modal loop and turns a hang into a reported failure.
      if (shown.ModalResult() == vcl::mrNone) {
        ADD_FAILURE() << "the save window is still open";
        shown.SetModalResult(vcl::mrCancel);
      }
    });
    const int result = ShowSaveGameWindow(mode);
    vcl::SetModalHook({});
    return result;
  }

  // Counts the entries logged under this file name since the log was cleared at the start of the
  // test.
  static int Plays(const std::string& gameName) {
    const auto& log = audio::PlayLog();
    return static_cast<int>(std::count(log.begin(), log.end(), gameName));
  }

  fs::path dir_;
};

// ---- the slot files ----

TEST_F(SaveWinTest, SaveThenRestoreBringsBackTheGameAndThePortraitLists) {
  // The file name is built from the first player's Id and the slot number in three digits: Id 105
  // and slot 3 give save105.003.
  SaveGameToSlot(3);
  ASSERT_EQ(SizeOf("save105.003"), formats::TSaveRecord::Size);

  // Spoil everything the restore puts back; player 1 keeps his Id so that
  // the restore finds his slot.
  const auto board = BoardCopy();
  const auto players = Players;
  const auto laid = LaidWords;
  const auto racks = Racks;
  Board[8][8] = TBoardCell{0x20, 1, 0x20, 0, 0x20, -1, 0};
  Players[1].Score = 999;
  Players[2].Name = "X";
  LaidWords[1][1].Word = "";
  Racks[1][1].Letter = 0x20;
  GameMode = 1;
  Intellect = 3;
  GameLimit = "Time-30 ";
  WordStock = "x";
  // Seven differs from each saved clock value (0, 0 and 15), so a field the restore skipped would
  // show.
  ClockHours = ClockMinutes = ClockSeconds = 7;
  CurrentPlayer = 1;
  HintUsed = false;
  GamePhase = 14;
  HintShowDelay = 0;
  HintsLeft = 11;
  HintAllowance = 11;

  ASSERT_TRUE(LoadGameFromSlot(3));
  EXPECT_EQ(BoardCopy(), board);
  EXPECT_EQ(Players, players);
  EXPECT_EQ(LaidWords, laid);
  EXPECT_EQ(Racks, racks);
  EXPECT_EQ(GameMode, 0);
  EXPECT_EQ(Intellect, 2);
  EXPECT_EQ(GameLimit.str(), " Move-5 ");
  EXPECT_EQ(WordStock.str(), "");
  EXPECT_EQ(ClockHours, 0);
  EXPECT_EQ(ClockMinutes, 0);
  EXPECT_EQ(ClockSeconds, 15);
  EXPECT_EQ(CurrentPlayer, 2);
  EXPECT_TRUE(HintUsed);
  EXPECT_EQ(GamePhase, 12);
  EXPECT_EQ(HintShowDelay, 300);
  EXPECT_EQ(HintsLeft, 3);
  EXPECT_EQ(HintAllowance, 5);

  // The portrait hints were empty when the game was saved, so the restore must build these lists
  // from LaidWords: a heading, 34 dashes, then a line for each word with its score. The lines are
  // parted by a bare carriage return.
  const std::string head = Ansi("Выложенные слова:") + "\r" + std::string(34, '-');
  EXPECT_EQ(Player1ImageRef->Hint(), head + "\r" + Ansi("КОТ") + "  (+12)\r" + Ansi("ДОМ") + "  (+25)");
  EXPECT_EQ(Player2ImageRef->Hint(), head + "\r" + Ansi("ТОК") + "  (+25)");
}

TEST_F(SaveWinTest, SavedRecordHoldsTheScreenWithHiddenTilesShownFirst) {
  ASSERT_FALSE(TileImages[10]->Visible()) << "the per-move limit hid the laid tile";
  SaveRecord.ControlVisible = {true, false, true, false, true, false, true};
  SaveRecord.Reserved = {1, 2, 3, 4, 5};
  SaveGameToSlot(1);
  // Saving changes the live screen as well: the hidden board tile is shown first, and the record
  // then stores it as visible.
  EXPECT_TRUE(TileImages[10]->Visible());

  const formats::TSaveRecord r = formats::ReadSaveFile("save105.001");
  EXPECT_EQ(r.SaveDate.str(), "07-03-2004");
  EXPECT_EQ(r.SaveTime.str(), "09:05");
  EXPECT_EQ(r.Description.str(), formats::SaveDescription(Players[1], Players[2], Comments[0]->Caption(),
                                                          Comments[1]->Caption(), Comments[2]->Caption()));
  EXPECT_EQ(r.Clock1Caption.str(), "12 .40");
  EXPECT_EQ(r.Clock2Caption.str(), "00 .15 ");
  const formats::TImageState& laid = r.TileStates[10];
  EXPECT_EQ(laid.Left, CellLeft(8));
  EXPECT_EQ(laid.Top, CellTop(8));
  EXPECT_EQ(laid.Hint.str(), std::string("\x80") + "1");
  EXPECT_EQ(laid.Tag, -2);
  EXPECT_TRUE(laid.Visible);
  EXPECT_EQ(r.TileStates[224].Left, 5 + 224);
  EXPECT_EQ(r.TileStates[224].Top, 300 + 224);
  EXPECT_TRUE(r.TileStates[224].Visible);
  // Showing the hidden tiles concerns the laid tile only; an image that is off the board keeps its
  // hidden state.
  EXPECT_FALSE(r.TileStates[223].Visible);
  // Filled by the save command before the window opened, not by the save.
  EXPECT_EQ(r.ControlVisible, SaveRecord.ControlVisible);
  EXPECT_EQ(r.Reserved, SaveRecord.Reserved);

  // The restore leaves the screen's part in the live record for the main window.
  SaveRecord = formats::TSaveRecord{};
  ASSERT_TRUE(LoadGameFromSlot(1));
  // The tile states are handed over in SaveRecord; this test does not expect the tile images
  // themselves to have been moved.
  EXPECT_EQ(SaveRecord.TileStates, r.TileStates);
  EXPECT_EQ(SaveRecord.ControlVisible, r.ControlVisible);
  EXPECT_EQ(SaveRecord.Clock2Caption.str(), "00 .15 ");
}

// Changing the Id switches to another set of files. A slot with no file makes the load return
// false and leave the game alone, whereas a damaged file makes it throw.
TEST_F(SaveWinTest, SlotsBelongToTheFirstPlayersId) {
  SaveGameToSlot(2);
  Players[1].Id = 0;
  Players[1].Score = 1;
  EXPECT_FALSE(LoadGameFromSlot(2)) << "save0.002 does not exist";
  EXPECT_EQ(Players[1].Score, 1);
  EXPECT_EQ(Players[1].Id, 0);
  SaveGameToSlot(2);
  EXPECT_EQ(SizeOf("save0.002"), formats::TSaveRecord::Size);
  EXPECT_EQ(SizeOf("save105.002"), formats::TSaveRecord::Size);
}

TEST_F(SaveWinTest, AnUnreadableSlotIsRefusedBeforeAnythingChanges) {
  // The make function leaves a bad save105.001 behind. It runs on a fresh game, before the live
  // values are changed.
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a file of the earlier layout", [] { WriteBytes("save105.001", formats::TOldSaveRecord::Size); }},
      {"a file cut short", [] {
         SaveGameToSlot(1);
         fs::resize_file("save105.001", 100);
       }},
      {"a player number no game holds", [] {
         // The file is complete and of the right size; only the stored value is out of range. The
         // live value goes back to 2, so the later check shows that 7 was not copied.
         CurrentPlayer = 7;
         SaveGameToSlot(1);
         CurrentPlayer = 2;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeGame();
    c.make();
    // Set after the file was written: where the file holds a score, it is 37 and the live one is
    // 1, so even a partial restore would be noticed.
    Players[1].Score = 1;
    GameMode = 1;
    Player1ImageRef->SetHint("before");
    EXPECT_ANY_THROW(LoadGameFromSlot(1));
    EXPECT_EQ(Players[1].Score, 1);
    EXPECT_EQ(GameMode, 1);
    EXPECT_EQ(CurrentPlayer, 2);
    EXPECT_EQ(Player1ImageRef->Hint(), "before");
  }
}

// ---- the window ----

TEST_F(SaveWinTest, RestoreWithNoSlotsOffersNothingToChoose) {
  const int result = Open(2, [] {
    EXPECT_EQ(W().Left(), 249);
    EXPECT_EQ(W().Top(), 200);
    // The shadow form stands 7 pixels right of and below the window: 249 + 7 = 256 and 200 + 7 =
    // 207.
    EXPECT_EQ(ShadowForm->Left(), 256);
    EXPECT_EQ(ShadowForm->Top(), 207);
    EXPECT_TRUE(ShadowForm->Visible());
    EXPECT_EQ(W().Caption(), Ansi("Загрузите свою партию, Вася!"));
    EXPECT_EQ(W().TitleText->Caption(), Ansi("Загрузка • ВАСЯ"));
    for (int k = 1; k <= 3; ++k) {
      EXPECT_TRUE(W().Drawer(k)->Visible());
      EXPECT_TRUE(Shows(W().Drawer(k), Drawer(k, 1))) << "drawer " << k << " ends closed";
      EXPECT_TRUE(W().SlotLabel(k)->Visible());
      EXPECT_EQ(W().SlotLabel(k)->Caption(), "");
      // This hint marks a slot with no file. A file that exists but is too short gets an empty
      // hint instead, as a later test checks.
      EXPECT_EQ(W().SlotLabel(k)->Hint(), Ansi("Пустой слот"));
    }
    for (int k = 1; k <= 3; ++k) {
      // With nothing to restore, clicks on a drawer or its label must neither close the window nor
      // start the animation that hides the drawers.
      Click(DrawerPoint(k));
      Click(LabelPoint(k));
    }
    EXPECT_EQ(W().ModalResult(), vcl::mrNone);
    EXPECT_TRUE(W().Drawer(2)->Visible());
    vcl::test::KeyPress(W(), 27);
  });
  EXPECT_EQ(result, vcl::mrNo);
  EXPECT_FALSE(ShadowForm->Visible());
  EXPECT_EQ(Players[1].Score, 37);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(SaveWinTest, SavingOverAGameWritesWithoutAQuestionAndLetsNothingElseRun) {
  SaveGameToSlot(2);
  Comment1Ref = Comments[2];  // the second save has another description
  SaveGameToSlot(3);
  // Moves the clock from 09:05 to 09:07, so the new save can be told from the two older ones by
  // its time.
  rtl::AdvanceVirtual(2 * 60 * 1000);
  Players[1].Score = 40;

  // A game timer that must not tick while the animations play.
  vcl::TTimer timer(MainForm);
  int ticks = 0;
  timer.SetInterval(50);
  timer.OnTimer = [&](vcl::TObject*) { ++ticks; };

  const int result = Open(1, [&] {
    EXPECT_EQ(W().Caption(), Ansi("Сохраните свою партию, Вася!"));
    EXPECT_EQ(W().TitleText->Caption(), Ansi("Сохранение • ВАСЯ"));
    EXPECT_EQ(W().SlotLabel(1)->Caption(), "");
    EXPECT_EQ(W().SlotLabel(1)->Hint(), Ansi("Пустой слот"));
    // Two games of one minute show the same date; only their descriptions differ.
    EXPECT_EQ(W().SlotLabel(2)->Caption(), "07-03-2004  09:05");
    EXPECT_EQ(W().SlotLabel(3)->Caption(), "07-03-2004  09:05");
    EXPECT_NE(W().SlotLabel(2)->Hint(), W().SlotLabel(3)->Hint());
    EXPECT_NE(W().SlotLabel(2)->Hint().find(Comments[0]->Caption()), std::string::npos);

    timer.SetEnabled(true);
    const auto start = rtl::NowMs();
    Click(LabelPoint(2));
    EXPECT_EQ(ticks, 0);
    // The waits add up to at least 40 + 360 + 200 = 600 ms of virtual time. A 50 ms timer would
    // have come due many times, so zero ticks means that timers were held back.
    EXPECT_GE(rtl::NowMs() - start, 4 * 10 + 9 * 40 + 200);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_FALSE(W().Drawer(k)->Visible());
      EXPECT_FALSE(W().SlotLabel(k)->Visible());
    }
  });
  timer.SetEnabled(false);
  EXPECT_EQ(result, vcl::mrYes);
  EXPECT_EQ(Plays(kSaveSound), 1);
  const formats::TSaveRecord r = formats::ReadSaveFile("save105.002");
  EXPECT_EQ(r.SaveTime.str(), "09:07");
  // The record counts players from 0 and the live table from 1, so Players[0] here is Players[1]
  // of the game.
  EXPECT_EQ(r.Players[0].Score, 40);
  EXPECT_EQ(formats::ReadSaveFile("save105.003").Players[0].Score, 37) << "only the chosen slot is written";
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(W().SlotLabel(k)->Caption(), "") << "closing clears the captions";
  EXPECT_TRUE(Errors.empty());
}

// The screen during every wait of the save's animations: the safe's door is
// seen swinging shut frame by frame (its lower part, which no label covers).
TEST_F(SaveWinTest, TheSafeDoorIsSeenClosingWhileSaving) {
  std::set<int> seen;
  // Runs at each wait inside the save, the only moments when a test can look at a frame before the
  // next one replaces it.
  vcl::SetBusyWaitHook([&](int) {
    const QImage screen = vcl::test::ScreenImage(W());
    for (int n = 1; n <= 9; ++n) {
      // Brought to one pixel format because QImage comparison takes the format into account as
      // well as the colours.
      const QImage frame = SafeFrames[n]->Image().convertToFormat(QImage::Format_RGB32);
      const QRect door(0, 40, frame.width(), frame.height() - 40);
      // The safe's picture starts at (3, 3) in the window, so the door area is shifted by that
      // much on the screen side only.
      if (screen.copy(door.translated(3, 3)) == frame.copy(door)) seen.insert(n);
    }
  });
  Open(1, [&] { Click(LabelPoint(2)); });
  vcl::SetBusyWaitHook({});
  // A set drops repeats and order: this proves that each of the nine frames reached the screen,
  // not the sequence they came in.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A file of the earlier size counts as nothing to restore, yet it does not block saving: the slot
// is overwritten and then has the new record's size.
TEST_F(SaveWinTest, ASlotOfTheEarlierLayoutShowsNoDateAndSavingReplacesIt) {
  WriteBytes("save105.001", formats::TOldSaveRecord::Size, 1);
  EXPECT_EQ(Open(2,
                 [] {
                   EXPECT_EQ(W().SlotLabel(1)->Caption(), "");
                   Click(LabelPoint(1));
                   Click(DrawerPoint(1));
                   EXPECT_EQ(W().ModalResult(), vcl::mrNone) << "nothing to restore";
                   vcl::test::KeyPress(W(), 27);
                 }),
            vcl::mrNo);
  EXPECT_EQ(Open(1,
                 [] {
                   EXPECT_EQ(W().SlotLabel(1)->Caption(), "");
                   Click(DrawerPoint(1));
                 }),
            vcl::mrYes);
  EXPECT_EQ(SizeOf("save105.001"), formats::TSaveRecord::Size);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(SaveWinTest, AnUnreadableSlotDoesNotKeepTheHintOfTheSlotShownBefore) {
  SaveGameToSlot(1);
  // The same window object serves every opening, so this first one leaves slot 1 with a real hint
  // that the second opening has to clear.
  Open(1, [] { vcl::test::KeyPress(W(), 27); });
  WriteBytes("save105.001", 50);
  Open(1, [] {
    EXPECT_EQ(W().SlotLabel(1)->Caption(), "");
    EXPECT_EQ(W().SlotLabel(1)->Hint(), "");
    vcl::test::KeyPress(W(), 27);
  });
}

// SlotHoverName holds the part under the mouse, and pictures are loaded only when it changes. A
// red pixel set by hand reveals an unwanted reload, since loading the file again would wipe it
// out.
TEST_F(SaveWinTest, DrawerPicturesChangeOnlyWhenTheHoveredPartChanges) {
  Open(1, [] {
    EXPECT_EQ(SlotHoverName, "SaveGameWindow");
    Move(DrawerPoint(1));
    EXPECT_EQ(SlotHoverName, "Slot1");
    EXPECT_TRUE(Shows(W().Drawer(1), Drawer(1, 2)));
    EXPECT_TRUE(Shows(W().Drawer(2), Drawer(2, 1)));

    // A mark on the hovered picture survives moves that must load nothing.
    W().Drawer(1)->Canvas().SetPixel(1, 1, vcl::clRed);
    // A label and its drawer count as one part, so moving between them must not reload the
    // picture.
    Move(LabelPoint(1));
    Move({DrawerPoint(1).X + 3, DrawerPoint(1).Y});
    EXPECT_EQ(W().Drawer(1)->Canvas().Pixels(1, 1), vcl::clRed);

    Move(LabelPoint(3));
    EXPECT_EQ(SlotHoverName, "Slot3");
    EXPECT_TRUE(Shows(W().Drawer(1), Drawer(1, 1)));
    EXPECT_TRUE(Shows(W().Drawer(3), Drawer(3, 2)));

    Move(kBackground);
    EXPECT_EQ(SlotHoverName, "SaveGameWindow");
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(Shows(W().Drawer(k), Drawer(k, 1)));
    W().Drawer(2)->Canvas().SetPixel(1, 1, vcl::clRed);
    Move({kBackground.X + 5, kBackground.Y});
    Move({10, 10});  // over the safe, which lets the mouse through to the form
    EXPECT_EQ(W().Drawer(2)->Canvas().Pixels(1, 1), vcl::clRed);

    // Closes the window with slot 2 still hovered, so the next opening has something to reset.
    Move(DrawerPoint(2));
    vcl::test::KeyPress(W(), 27);
  });
  // Every showing starts with nothing hovered.
  Open(2, [] {
    EXPECT_EQ(SlotHoverName, "SaveGameWindow");
    vcl::test::KeyPress(W(), 27);
  });
}

TEST_F(SaveWinTest, CloseButtonAndEscWriteAndReadNothing) {
  SaveGameToSlot(1);
  const std::vector<char> saved = BytesOf("save105.001");
  // Now the live score, 50, differs from the 37 in the file: a stray save would change the file's
  // bytes and a stray restore would change the score.
  Players[1].Score = 50;
  struct Case {
    int mode;
    bool byButton;
  };
  for (const Case c : {Case{1, false}, Case{2, false}, Case{1, true}, Case{2, true}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.byButton ? " button" : " Esc"));
    const int result = Open(c.mode, [&] {
      vcl::test::KeyPress(W(), 13);  // Enter does nothing
      EXPECT_EQ(W().ModalResult(), vcl::mrNone);
      if (c.byButton)
        Click({270, 165});
      else
        vcl::test::KeyPress(W(), 27);
      for (int k = 1; k <= 3; ++k) EXPECT_FALSE(W().Drawer(k)->Visible());
    });
    EXPECT_EQ(result, vcl::mrNo);
    EXPECT_EQ(BytesOf("save105.001"), saved);
    EXPECT_EQ(Players[1].Score, 50);
  }
  EXPECT_EQ(Plays(kSaveSound), 0);
}

TEST_F(SaveWinTest, ChoosingASavedGameRestoresIt) {
  SaveGameToSlot(2);
  // These three values differ from the saved ones, so each check after the restore can only pass
  // if the file was really read back.
  Players[1].Score = 1;
  CurrentPlayer = 1;
  LaidWords[2][1].Word = "";
  const int result = Open(2, [] {
    EXPECT_EQ(W().SlotLabel(2)->Caption(), "07-03-2004  09:05");
    Click(DrawerPoint(2));
  });
  EXPECT_EQ(result, vcl::mrYes);
  EXPECT_EQ(Players[1].Score, 37);
  EXPECT_EQ(CurrentPlayer, 2);
  EXPECT_EQ(LaidWords[2][1].Word.str(), Codes("ДОМ"));
  EXPECT_EQ(SaveRecord.SaveTime.str(), "09:05");
  EXPECT_EQ(Plays(kSaveSound), 0) << "the restore plays no save sound";
  EXPECT_TRUE(Errors.empty());
}

TEST_F(SaveWinTest, ASlotFileGoneAfterThePreviewIsReportedAndTheWindowStaysOpen) {
  SaveGameToSlot(3);
  Players[1].Score = 1;
  const int result = Open(2, [] {
    ASSERT_EQ(W().SlotLabel(3)->Caption(), "07-03-2004  09:05");
    // The caption was read when the window opened, so the slot still looks usable. The click must
    // cope with the missing file and report it once.
    fs::remove("save105.003");
    Click(LabelPoint(3));
    EXPECT_EQ(W().ModalResult(), vcl::mrNone);
    EXPECT_EQ(Errors.size(), 1u);
    vcl::test::KeyPress(W(), 27);
  });
  EXPECT_EQ(result, vcl::mrNo);
  EXPECT_EQ(Players[1].Score, 1);
}

TEST_F(SaveWinTest, AFailedSaveIsReportedAndTheWindowStaysOpenUntilClosed) {
  // A folder under that name makes opening the file for writing fail for any account, which a
  // read-only file would not do for an administrator.
  fs::create_directory("save105.002");  // a name the slot file cannot take
  const int result = Open(1, [] {
    Click(DrawerPoint(2));
    EXPECT_EQ(W().ModalResult(), vcl::mrNone);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("save105.002"), std::string::npos) << Errors[0];
    for (int k = 1; k <= 3; ++k) {
      // The drawers and labels are hidden for the save and do not come back after a failure, so no
      // second slot can be chosen in this showing.
      EXPECT_FALSE(W().Drawer(k)->Visible());
      EXPECT_FALSE(W().SlotLabel(k)->Visible());
    }
    vcl::test::KeyPress(W(), 27);
  });
  EXPECT_EQ(result, vcl::mrNo);
}

// The game's own error box, not a hook: it is drawn over the window and
// answered with its OK button, and the window then holds what the failure
// left (its drawers and labels hidden, nothing more to choose) until it is
// closed. Mouse moves and clicks where the drawers were do nothing.
TEST_F(SaveWinTest, AfterTheRealErrorBoxTheWindowStaysAsTheFailureLeftIt) {
  struct Case {
    const char* what;
    int mode;
    // before runs while the window is still closed and decides what the preview finds; spoil runs
    // inside the modal loop, after the preview and before the click.
    std::function<void()> before, spoil;
    vcl::TPoint choose;
    std::string reported;
  };
  const Case cases[] = {
      {"a failed save", 1, [] { fs::create_directory("save105.002"); }, [] {}, DrawerPoint(2), "save105.002"},
      {"a failed restore", 2, [] { SaveGameToSlot(1); }, [] { fs::resize_file("save105.001", 100); }, LabelPoint(1),
       "save105.001"},
      // Spoilt between the preview and the click: the box speaks the game's
      // language, as its other boxes of a damaged file do.
      {"a slot damaged after its preview", 2, [] { SaveGameToSlot(1); },
       [] {
         formats::TSaveRecord r = formats::ReadSaveFile("save105.001");
         // The record stays complete and readable, but the image's position no longer fits the
         // board cell it belongs to. This reaches the check of the contents rather than that of
         // the length.
         r.TileStates[10].Left = 800;  // the tile laid on (8, 8)
         formats::WriteSaveFile("save105.001", r);
       },
       LabelPoint(1),
       Ansi("Не удается прочитать файл save105.001: формат не поддерживается или файл поврежден.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Resets the score to 37 before the case writes its file; the live score becomes 1 only
    // afterwards, so a restore would be visible.
    MakeGame();
    c.before();
    Players[1].Score = 1;
    std::vector<std::string> boxes;
    // With no hook set, the real box opens as a modal form of its own. The modal hook below then
    // runs a second time, nested inside the click that caused the error, and boxes is filled by
    // the time that click returns.
    vcl::SetErrorBoxHook({});
    vcl::SetModalHook([&](vcl::TForm& shown) {
      if (vcl::test::IsMessageBox(shown)) {
        // The box breaks a long text into lines.
        std::string text = vcl::test::MessageBoxText(shown);
        // Line breaks become blanks so that the expected sentence can be found wherever the box
        // wrapped it.
        std::replace(text.begin(), text.end(), '\n', ' ');
        boxes.push_back(text);
        vcl::test::ClickMessageBoxOk(shown);
        return;
      }
      if (&shown != SaveGameWindow) return;
      c.spoil();
      Click(c.choose);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find(c.reported), std::string::npos) << boxes[0];
      EXPECT_EQ(W().ModalResult(), vcl::mrNone);
      for (int k = 1; k <= 3; ++k) {
        EXPECT_FALSE(W().Drawer(k)->Visible()) << "drawer " << k;
        EXPECT_FALSE(W().SlotLabel(k)->Visible()) << "label " << k;
      }
      for (int k = 1; k <= 3; ++k) {
        Move(DrawerPoint(k));
        Click(DrawerPoint(k));
        Click(LabelPoint(k));
      }
      vcl::Application->ProcessMessages();
      EXPECT_EQ(boxes.size(), 1u) << "a hidden slot was chosen again";
      EXPECT_EQ(W().ModalResult(), vcl::mrNone);
      vcl::test::KeyPress(W(), 27);
    });
    const int result = ShowSaveGameWindow(c.mode);
    vcl::SetModalHook({});
    // The recording hook is installed only once for the process, so it has to be put back for the
    // next tests.
    vcl::SetErrorBoxHook([](const std::string& text) { Errors.push_back(text); });
    EXPECT_EQ(result, vcl::mrNo);
    EXPECT_EQ(Players[1].Score, 1) << "nothing was restored";
    // Only the failed save is checked this way: in the restore cases save105.001 was written by
    // the case itself.
    EXPECT_FALSE(fs::exists("save105.001") && c.mode == 1) << "the failed save wrote into another slot";
    EXPECT_EQ(fs::exists("save105.003"), false);
    fs::remove_all("save105.001");
    // The cases share one folder. remove_all is used because this name is a directory in the first
    // case and missing in the others.
    fs::remove_all("save105.002");
  }
}

// Only the letters after the first are lowered: ИГРОК 2 becomes Игрок 2, while вАСЯ keeps its
// small first letter and becomes вася. An empty name must also work, leaving nothing between the
// comma's blank and the exclamation mark.
TEST(SaveWindowCaption, NameIsWrittenWithItsFirstLetterAsItIs) {
  EXPECT_EQ(SaveWindowCaption(1, Ansi("ИГРОК 2")), Ansi("Сохраните свою партию, Игрок 2!"));
  EXPECT_EQ(SaveWindowCaption(2, Ansi("вАСЯ")), Ansi("Загрузите свою партию, вася!"));
  EXPECT_EQ(SaveWindowCaption(2, ""), Ansi("Загрузите свою партию, !"));
}

}  // namespace

// fontconfig keeps its caches for the life of the process; our own leaks
// are still reported under the sanitizer build.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
