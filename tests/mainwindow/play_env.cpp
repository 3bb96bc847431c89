/*
 * Plays the game from the outside for the tests: it starts the program in a folder of its own,
 * sends mouse clicks to the main window and answers the modal windows those clicks open. One hook,
 * installed by the fixture, closes the modal windows and gathers the message texts; the settings
 * helper swaps it for a moment and puts it back. The other functions read the game's global state,
 * racks, board, word log and dictionary, to choose tiles for a move or to count what a move has
 * changed. They need a started game, and the global flags they share are set afresh before each
 * test.
 */
#include "play_env.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdint>

#include "game/Errormes.h"
#include "game/Strwnd.h"
#include "mainwindow/MainScreen.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/TestSupport.h"
#include "tests/common/ModalWatchdog.h"
#include "windows/Images.h"
#include "windows/Optns.h"
#include "windows/newgame.h"

namespace playtest {

std::vector<std::string> Messages;

namespace {

// Answer for the message window's questions; reset to no at each set-up, so a yes does not carry
// over into the next test.
bool YesAnswers = false;

// Tells the windows apart by address, so a form that has not been created never matches. A window
// nobody expected fails the test but still gets a result, so that its modal loop can end.
void AnswerModal(vcl::TForm& form) {
  if (&form == NewGameWindow) {
    NewGameWindow->V_Button->Click();
    return;
  }
  if (&form == ErrorWindow) {
    Messages.push_back(rtl::Cp1251ToUtf8(ErrorWindow->Text->Caption()));
    // Only a message window with tag 2 can be answered yes; with another tag it is closed by
    // X_Button even after AnswerQuestions(true).
    if (YesAnswers && form.Tag() == 2)
      ErrorWindow->V_Button->Click();
    else
      ErrorWindow->X_Button->Click();
    return;
  }
  if (&form == StarWindow) {
    // A laid star stands for "А".
    StarWindow->SetTag(0x80);
    StarWindow->SetModalResult(vcl::mrYes);
    return;
  }
  ADD_FAILURE() << "unexpected modal window " << form.Name();
  form.SetModalResult(vcl::mrNo);
}

}  // namespace

void AnswerQuestions(bool yes) { YesAnswers = yes; }

// PrepareFolder runs between making the folder and starting the game, so start-up already sees
// what a fixture has put there or taken away. The game options are set last, after start-up, so
// that tests begin from the same values whatever start-up left in them.
void PlayTest::SetUp() {
  folder_ = std::make_unique<mwtest::ProgramFolder>(false, nestedFolder_);
  PrepareFolder();
  Messages.clear();
  YesAnswers = false;
  mwtest::StartGame();
  vcl::Application->CreateForm(NewGameWindow);
  vcl::Application->CreateForm(ImageScreen);
  testcommon::SetWatchedModalHook(AnswerModal);
  ASSERT_TRUE(MainScreen->Loaded());
  SoundEffects = false;
  AutoLetterChoice = false;
  FreePlacement = false;
  HintsLeft = HintAllowance = 0;
  GameLimit.clear();
  Intellect = 2;
}

// May run after a test has shut the game down itself: MainScreen is checked for null, and deleting
// a window pointer that was set to null does nothing. The folder goes last, once the game has
// stopped using it.
void PlayTest::TearDown() {
  if (MainScreen) MainScreen->FreeWordFrames();
  delete ImageScreen;
  ImageScreen = nullptr;
  delete NewGameWindow;
  NewGameWindow = nullptr;
  mwtest::StopGame();
  folder_.reset();
}

// The seed is set right before the click, so the random draws of the new game start from the same
// point in each run.
void PlayTest::StartAgainstComputer(unsigned seed) {
  rtl::SetRandSeed(seed);
  ClickAt(MainScreen->MenuButton1->Left() + 20, MainScreen->MenuButton1->Top() + 10);
}

void PlayTest::StartTwoPlayers(unsigned seed) {
  rtl::SetRandSeed(seed);
  ClickAt(MainScreen->MenuButton2->Left() + 20, MainScreen->MenuButton2->Top() + 10);
}

void MoveTo(int x, int y) { vcl::test::MouseMove(*MainScreen, x, y); }

void ClickAt(int x, int y) {
  MoveTo(x, y);
  vcl::test::Click(*MainScreen, x, y);
}

void ClickTile(const vcl::TImage* tile) { ClickAt(tile->Left() + 12, tile->Top() + 12); }

void LayTile(const vcl::TImage* tile, int x, int y) {
  ClickTile(tile);
  ClickAt(CellLeft(x) + 2, CellTop(y) + 2);
}

// The temporary hook holds `change` by reference, so it must be replaced before this function
// returns; the last line does that and brings back the usual answers. Options must exist
// beforehand, since any other modal window fails the assertion.
void ChangeSettings(const std::function<void(vcl::TForm&)>& change) {
  testcommon::SetWatchedModalHook([&](vcl::TForm& form) {
    ASSERT_EQ(&form, Options);
    change(form);
    // A result of 0 means `change` left the window open; a result it has set, by a click on OK for
    // instance, is kept.
    if (form.ModalResult() == 0) form.SetModalResult(2);
  });
  MainScreen->o_button->Show();
  ClickAt(MainScreen->o_button->Left() + 5, MainScreen->o_button->Top() + 5);
  testcommon::SetWatchedModalHook(AnswerModal);
}

// Pending messages are handled first, so a repaint still waiting in the queue is not counted as
// stale. The screen's picture is taken before Invalidate, which would otherwise hide the very
// differences looked for. If the sizes differ, the whole fresh picture counts as stale.
int StalePixels() {
  vcl::Application->ProcessMessages();
  const QImage shown = vcl::test::ScreenImage(*MainScreen);
  MainScreen->Invalidate();
  const QImage fresh = MainScreen->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (shown.size() != fresh.size()) return fresh.width() * fresh.height();
  int stale = 0;
  for (int y = 0; y < fresh.height(); ++y)
    for (int x = 0; x < fresh.width(); ++x) stale += shown.pixel(x, y) != fresh.pixel(x, y);
  return stale;
}

void PickLetters() {
  // The current player is read again in each round, so picking goes on for the next player if the
  // turn passes during the draw. The guard ends the loop after 20 clicks should a click change
  // nothing.
  for (int guard = 0; guard < 20 && GamePhase == 13 && !GameStopped && CountEmptyRackSlots(CurrentPlayer) > 0;
       ++guard) {
    const vcl::TImage* next = nullptr;
    for (const vcl::TImage* t : TileImages)
      if (t->Tag() == -1 && t->Visible()) {
        next = t;
        break;
      }
    if (!next) return;
    ClickTile(next);
  }
}

std::vector<vcl::TImage*> RackTiles(int player) {
  std::vector<vcl::TImage*> tiles;
  for (const TRackTile& s : Racks[player]) tiles.push_back(s.Letter == kBlank ? nullptr : TileImageAt(s.Image));
  return tiles;
}

std::string Codes(const char* utf8) { return ConvertWordCoding(rtl::Ansi(utf8), 0); }

// With `known` true, gives the longest dictionary word of 3 to 7 letters the rack can spell. With
// `known` false, gives two rack letters that are not a word in the dictionary, for a move to be
// refused.
RackWord FindRackWord(int player, bool known) {
  std::vector<std::pair<std::uint8_t, vcl::TImage*>> rack;
  for (const TRackTile& s : Racks[player])
    if (IsLetterCode(s.Letter)) rack.emplace_back(s.Letter, TileImageAt(s.Image));
  auto spell = [&](std::string_view word) -> RackWord {
    RackWord r;
    std::vector<bool> used(rack.size(), false);
    for (char ch : word) {
      bool found = false;
      // Each tile serves one letter only: a word with the same letter twice needs two such tiles,
      // or the spelling fails.
      for (std::size_t i = 0; i < rack.size() && !found; ++i)
        if (!used[i] && rack[i].first == static_cast<std::uint8_t>(ch)) {
          used[i] = found = true;
          r.tiles.push_back(rack[i].second);
        }
      if (!found) return {};
    }
    r.word = std::string(word);
    return r;
  };
  if (!known) {
    for (std::size_t i = 0; i < rack.size(); ++i)
      for (std::size_t j = 0; j < rack.size(); ++j) {
        if (i == j) continue;
        const std::string w{static_cast<char>(rack[i].first), static_cast<char>(rack[j].first)};
        if (!FindInDictionary(w)) return {w, {rack[i].second, rack[j].second}};
      }
    return {};
  }
  RackWord best;
  for (int file = 1; file <= 32; ++file)
    for (const TDictEntry& e : DictionaryEntries(file)) {
      // Only longer words are tried once one is found: after a word of 5 letters just those of 6
      // and 7 remain, and of equal lengths the first one stays.
      if (e.Word.size() < 3 || e.Word.size() > 7 || e.Word.size() <= best.word.size()) continue;
      RackWord r = spell(e.Word);
      if (!r.word.empty()) best = r;
    }
  return best;
}

// Tries words in dictionary order, along x before along y, and returns the first place that fits,
// not the best scoring one.
Placement FindCrossingPlacement(int player) {
  std::vector<std::pair<std::uint8_t, vcl::TImage*>> rack;
  for (const TRackTile& s : Racks[player])
    if (IsLetterCode(s.Letter)) rack.emplace_back(s.Letter, TileImageAt(s.Image));
  // A word may not be laid twice.
  auto laid = [](const std::string& w) {
    for (int p = 1; p <= 4; ++p)
      for (int r = 1; r <= 100 && !LaidWords[r][p].Word.empty(); ++r)
        if (LaidWords[r][p].Word.view() == w) return true;
    return false;
  };
  // Cells off the board read as blank, so a word may begin or end at the edge: with start 1 the
  // cell before it is 0.
  auto letterAt = [](int x, int y) { return x < 1 || x > 15 || y < 1 || y > 15 ? kBlank : Board[x][y].Letter; };
  // Each letter of a word comes from the rack or from the board: a word with
  // a letter neither has is passed over before any place is tried.
  std::array<bool, 256> have{};
  for (const auto& r : rack) have[r.first] = true;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) have[Board[x][y].Letter] = true;
  for (int file = 1; file <= 32; ++file)
    for (const TDictEntry& e : DictionaryEntries(file)) {
      const std::string& w = e.Word;
      if (w.size() < 3 || w.size() > 6 ||
          std::any_of(w.begin(), w.end(), [&](char c) { return !have[static_cast<std::uint8_t>(c)]; }) || laid(w))
        continue;
      for (int dir = 1; dir <= 2; ++dir)
        for (int line = 1; line <= 15; ++line)
          for (int start = 1; start + static_cast<int>(w.size()) - 1 <= 15; ++start) {
            auto cell = [&](int i) {
              return dir == 1 ? std::make_pair(start + i, line) : std::make_pair(line, start + i);
            };
            const auto [bx, by] = cell(-1);
            const auto [ax, ay] = cell(static_cast<int>(w.size()));
            // A letter right before or after the word would make it part of a longer one.
            if (letterAt(bx, by) != kBlank || letterAt(ax, ay) != kBlank) continue;
            std::array<std::size_t, 15> from{};  // the rack tile of each letter, or none
            constexpr std::size_t kOnBoard = SIZE_MAX;
            unsigned used = 0;  // rack tiles taken, one bit each
            bool crosses = false, ok = true;
            for (int i = 0; ok && i < static_cast<int>(w.size()); ++i) {
              const auto [x, y] = cell(i);
              const std::uint8_t c = static_cast<std::uint8_t>(w[static_cast<std::size_t>(i)]);
              from[static_cast<std::size_t>(i)] = kOnBoard;
              // A letter already on the board must match and takes no rack tile; its side
              // neighbours are not checked, as they may belong to the word being crossed.
              if (Board[x][y].Letter != kBlank) {
                ok = Board[x][y].Letter == c;
                crosses = true;
                continue;
              }
              const auto side1 = dir == 1 ? letterAt(x, y - 1) : letterAt(x - 1, y);
              const auto side2 = dir == 1 ? letterAt(x, y + 1) : letterAt(x + 1, y);
              // A new tile needs a free cell with blank cells on both sides across the word's
              // direction, otherwise it would form a side word.
              if (Board[x][y].Free != 1 || side1 != kBlank || side2 != kBlank) {
                ok = false;
                break;
              }
              bool found = false;
              for (std::size_t k = 0; k < rack.size() && !found; ++k)
                if (!(used & (1u << k)) && rack[k].first == c) {
                  used |= 1u << k;
                  from[static_cast<std::size_t>(i)] = k;
                  found = true;
                }
              ok = found;
            }
            // Without a crossing the word would stand apart, and with no rack tile used there
            // would be nothing to lay.
            if (!ok || !crosses || used == 0) continue;
            Placement p;
            for (int i = 0; i < static_cast<int>(w.size()); ++i)
              if (from[static_cast<std::size_t>(i)] != kOnBoard) {
                p.tiles.push_back(rack[from[static_cast<std::size_t>(i)]].second);
                p.cells.push_back(cell(i));
              }
            return p;
          }
    }
  return {};
}

int FaceDownTiles() {
  int n = 0;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) n += Board[x][y].BagLetter != kBlank;
  return n;
}

int RackLetters(int player) { return 7 - CountEmptyRackSlots(static_cast<std::uint8_t>(player)); }

int TilesOnBoard() {
  int n = 0;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) n += Board[x][y].Letter != kBlank;
  return n;
}

// A tile laid but not committed shows in WorkLetter while Letter is still blank.
int LaidThisTurn() {
  int n = 0;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) n += Board[x][y].Letter == kBlank && Board[x][y].WorkLetter != kBlank;
  return n;
}

// Only the racks of players 1 and 2 are added, so the sum covers the whole set just in games of
// two.
int AllTiles() { return FaceDownTiles() + RackLetters(1) + RackLetters(2) + TilesOnBoard(); }

// The log's rows count from 1 and the first empty word ends it, so the sum stops there.
int LoggedScore(int player) {
  int sum = 0;
  for (int r = 1; r <= 100 && !LaidWords[r][player].Word.empty(); ++r) sum += LaidWords[r][player].Score;
  return sum;
}

int LoggedWords(int player) {
  int n = 0;
  while (n < 100 && !LaidWords[n + 1][player].Word.empty()) ++n;
  return n;
}

}  // namespace playtest
