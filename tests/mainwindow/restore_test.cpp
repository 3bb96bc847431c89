// The save and restore commands of the main window, driven as a player drives
// them: the save and restore buttons, the known players' restore items, the
// safe's drawers; then the restored game is played on.
#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formats/SaveRecord.h"
#include "game/Errormes.h"
#include "game/Strwnd.h"
#include "mainwindow/MainScreen.h"
#include "opponent/VirtOpp.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Path.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/Timer.h"
#include "play_env.h"
#include "tests/common/ModalWatchdog.h"
#include "tests/common/TileCheck.h"
#include "windows/newgame.h"
#include "windows/savegame.h"

namespace fs = std::filesystem;

namespace playtest {
namespace {

std::string Status() { return rtl::Cp1251ToUtf8(MainScreen->MainMessage->Caption()); }
std::string U(const std::string& cp1251) { return rtl::Cp1251ToUtf8(cp1251); }
void Press(const vcl::TImage* button) { ClickAt(button->Left() + 15, button->Top() + 15); }

// A tile as the main window shows it.
QImage TileOnScreen(const vcl::TImage* t) {
  vcl::Application->ProcessMessages();
  return vcl::test::ScreenImage(*MainScreen).copy(t->Left(), t->Top(), t->Width(), t->Height());
}

// A drawer of the safe, in the window's client coordinates.
vcl::TPoint DrawerPoint(int slot) { return {90, 60 + 29 * (slot - 1)}; }

// What the save window did, and what the player does in it: the slot to
// click, or 0 to leave with Esc.
int SlotToClick = 1;
int SaveWindowShown = 0;
std::vector<std::string> SlotCaptions;  // as the window listed them
std::function<void()> WhileOpen;         // looks at the game behind the window

void AnswerModal(vcl::TForm& form) {
  if (&form == SaveGameWindow) {
    ++SaveWindowShown;
    SlotCaptions.clear();
    for (int k = 1; k <= 3; ++k) SlotCaptions.push_back(SaveGameWindow->SlotLabel(k)->Caption());
    if (WhileOpen) WhileOpen();
    if (SlotToClick == 0)
      vcl::test::KeyPress(form, 27);
    else
      vcl::test::Click(form, DrawerPoint(SlotToClick).X, DrawerPoint(SlotToClick).Y);
    if (form.ModalResult() == vcl::mrNone) {
      ADD_FAILURE() << "the save window is still open";
      form.SetModalResult(vcl::mrNo);
    }
    return;
  }
  // The other windows of a game, answered as the game-flow tests answer them.
  if (&form == NewGameWindow) {
    NewGameWindow->V_Button->Click();
  } else if (&form == ErrorWindow) {
    Messages.push_back(U(ErrorWindow->Text->Caption()));
    ErrorWindow->X_Button->Click();
  } else if (&form == StarWindow) {
    StarWindow->SetTag(0x80);
    StarWindow->SetModalResult(vcl::mrYes);
  } else {
    ADD_FAILURE() << "unexpected modal window " << form.Name();
    form.SetModalResult(vcl::mrNo);
  }
}

// What a restore must bring back: the game state and every tile picture's
// place, owner and letter.
struct GameSnapshot {
  formats::BoardCells board{};
  std::vector<TRackTile> racks;
  std::vector<TPlayer> players;
  std::vector<TLaidWord> words;
  std::vector<formats::TImageState> tiles;
  std::string hint1, hint2;
  std::uint8_t currentPlayer = 0;
  std::uint16_t phase = 0;

  static GameSnapshot Take() {
    GameSnapshot s;
    for (int x = 0; x < 17; ++x)
      for (int y = 0; y < 17; ++y) s.board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = Board[x][y];
    for (int p = 1; p <= 2; ++p) {
      for (const TRackTile& t : Racks[p]) s.racks.push_back(t);
      s.players.push_back(Players[p]);
      for (int r = 1; r <= 100; ++r) s.words.push_back(LaidWords[r][p]);
    }
    for (const vcl::TImage* t : TileImages) {
      formats::TImageState st;
      st.Left = t->Left();
      st.Top = t->Top();
      st.Hint = t->Hint();
      st.Tag = t->Tag();
      st.Visible = t->Visible();
      s.tiles.push_back(st);
    }
    s.hint1 = MainScreen->Player1Image->Hint();
    s.hint2 = MainScreen->Player2Image->Hint();
    s.currentPlayer = CurrentPlayer;
    s.phase = GamePhase;
    return s;
  }
};

void ExpectSameGame(const GameSnapshot& a, const GameSnapshot& b) {
  for (int x = 0; x < 17; ++x)
    for (int y = 0; y < 17; ++y) {
      const TBoardCell& c = a.board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
      const TBoardCell& d = b.board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
      EXPECT_TRUE(c.Letter == d.Letter && c.WorkLetter == d.WorkLetter && c.BagLetter == d.BagLetter &&
                  c.Free == d.Free && c.Bonus == d.Bonus && c.Image == d.Image)
          << "cell " << x << "," << y;
    }
  for (std::size_t i = 0; i < a.racks.size(); ++i) {
    EXPECT_EQ(a.racks[i].Letter, b.racks[i].Letter) << "rack slot " << i;
    EXPECT_EQ(a.racks[i].Image, b.racks[i].Image) << "rack slot " << i;
  }
  for (std::size_t p = 0; p < a.players.size(); ++p) {
    EXPECT_EQ(a.players[p].Name.str(), b.players[p].Name.str());
    EXPECT_EQ(a.players[p].Score, b.players[p].Score);
  }
  for (std::size_t i = 0; i < a.words.size(); ++i) EXPECT_EQ(a.words[i].Word.str(), b.words[i].Word.str()) << i;
  for (std::size_t k = 0; k < a.tiles.size(); ++k) EXPECT_EQ(a.tiles[k], b.tiles[k]) << "tile " << k;
  EXPECT_EQ(a.hint1, b.hint1);
  EXPECT_EQ(a.hint2, b.hint2);
  EXPECT_EQ(a.currentPlayer, b.currentPlayer);
  EXPECT_EQ(a.phase, b.phase);
}

class RestoreTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    vcl::Application->CreateForm(SaveGameWindow);
    testcommon::SetWatchedModalHook(AnswerModal);
    SlotToClick = 1;
    SaveWindowShown = 0;
    SlotCaptions.clear();
    WhileOpen = nullptr;
    audio::ClearPlayLog();
  }
  void TearDown() override {
    delete SaveGameWindow;
    SaveGameWindow = nullptr;
    PlayTest::TearDown();
  }

  // A game against the computer in which each side has laid a word and the
  // human is to move.
  void PlayOpening() {
    StartAgainstComputer(1);
    PickLetters();
    const RackWord w = FindRackWord(1, true);
    ASSERT_FALSE(w.word.empty());
    for (std::size_t i = 0; i < w.tiles.size(); ++i) LayTile(w.tiles[i], 8 + static_cast<int>(i), 8);
    Press(MainScreen->GoButton1);
    PickLetters();
    ASSERT_EQ(CurrentPlayer, 1);
    ASSERT_EQ(GamePhase, 12);
    ASSERT_GT(LoggedWords(1), 0);
  }

  // The human lays a crossing word and picks his letters; the computer
  // answers inside the last pick.
  void PlayOneRound() {
    const Placement p = FindCrossingPlacement(1);
    ASSERT_FALSE(p.tiles.empty());
    for (std::size_t i = 0; i < p.tiles.size(); ++i) LayTile(p.tiles[i], p.cells[i].first, p.cells[i].second);
    Press(MainScreen->GoButton1);
    PickLetters();
  }

  // Vasya, known player 1 with this portrait and a restore item, has his own
  // game in his second slot; the first player (me) has played the opening.
  void SaveAKnownPlayersGame(const char* portrait, TPlayer& me) {
    KnownPlayers[1].Name = rtl::Ansi("ВАСЯ");
    KnownPlayers[1].Portrait = portrait;
    KnownPlayers[1].Id = 100;
    MainScreen->AddRestoreItem(0);
    PlayOpening();
    if (HasFatalFailure()) return;
    me = Players[1];
    Players[1] = KnownPlayers[1];
    Save(2);
    Players[1] = me;
  }

  void Save(int slot) {
    SlotToClick = slot;
    Press(MainScreen->s_button);
  }
  void Restore(int slot) {
    SlotToClick = slot;
    Press(MainScreen->l_button);
  }

  // A committed tile of the given owner made a star laid for its letter, and
  // that letter given to the first slot of the player's rack, whose tile
  // then takes the star over by real clicks and is put back in its slot.
  // Returns the tile that is now a star in the player's hand.
  vcl::TImage* TakeOverAStar(vcl::TImage* star) {
    star->SetHint(star->Hint() + static_cast<char>(kStar));
    star->SetHelpContext(1);
    vcl::TImage* mine = GiveLetter(1, star->Hint()[0]);
    const TRackTile home = Racks[1][1];
    dealt_ = testcommon::TilesNow();
    EXPECT_EQ(testcommon::TileProblems(dealt_), std::vector<std::string>{});
    ClickTile(mine);
    ClickTile(star);
    EXPECT_EQ(mine->HelpContext(), 1) << "the carried tile became a star";
    ClickAt(home.HomeLeft + 2, home.HomeTop + 2);
    EXPECT_EQ(MovingTile, nullptr);
    EXPECT_EQ(Racks[1][1].Letter, kStar);
    EXPECT_EQ(star->HelpContext(), 0);
    EXPECT_EQ(testcommon::TileProblems(dealt_), std::vector<std::string>{});
    return mine;
  }
  static vcl::TImage* GiveLetter(int slot, char letter) {
    TRackTile& s = Racks[1][slot];
    vcl::TImage* t = TileImageAt(s.Image);
    s.Letter = static_cast<std::uint8_t>(letter);
    t->SetHint(std::string(1, letter));
    t->SetHelpContext(0);
    return t;
  }
  testcommon::TileKinds dealt_{};

  // The saved record of a slot of the first player, changed and written back.
  static void EditSlot(std::uint8_t id, int slot, const std::function<void(formats::TSaveRecord&)>& edit) {
    const std::string name = formats::SaveFileName(id, slot);
    formats::TSaveRecord r = formats::ReadSaveFile(name);
    edit(r);
    formats::WriteSaveFile(name, r);
  }
};

TEST_F(RestoreTest, SavedGameComesBackWholeAndPlaysOn) {
  PlayOpening();
  if (HasFatalFailure()) return;
  const testcommon::TileKinds dealt = testcommon::TilesNow();
  EXPECT_EQ(testcommon::TileProblems(dealt), std::vector<std::string>{});
  Save(1);
  EXPECT_EQ(SaveWindowShown, 1);
  ASSERT_TRUE(fs::exists(formats::SaveFileName(Players[1].Id, 1)));
  const GameSnapshot saved = GameSnapshot::Take();
  const testcommon::TileLayout savedTiles = testcommon::TakeTileLayout();

  PlayOneRound();
  if (HasFatalFailure()) return;
  ASSERT_GT(LoggedWords(1), 1);

  Restore(1);
  EXPECT_EQ(SaveWindowShown, 2);
  ExpectSameGame(saved, GameSnapshot::Take());
  EXPECT_EQ(testcommon::LayoutDifferences(savedTiles, testcommon::TakeTileLayout()), std::vector<std::string>{});
  EXPECT_EQ(testcommon::TileProblems(dealt), std::vector<std::string>{});
  EXPECT_EQ(MainScreen->Score1->Caption(), std::to_string(Players[1].Score));
  EXPECT_EQ(MainScreen->Score2->Caption(), std::to_string(Players[2].Score));
  EXPECT_EQ(Status(), "ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !");
  EXPECT_FALSE(GameStopped);
  EXPECT_TRUE(MainScreen->GoButton1->Visible());
  EXPECT_TRUE(MainScreen->ChangeButton1->Visible());
  EXPECT_FALSE(MainScreen->GoButton2->Visible());
  EXPECT_TRUE(MainScreen->PreviewButton->Visible());
  EXPECT_EQ(MainScreen->PreviewButton->Left(), 75) << "no hints: the quick look stands on the mover's side";
  EXPECT_FALSE(MainScreen->ChoiceFieldImage->Visible());
  EXPECT_TRUE(SelectShapes.empty());
  EXPECT_EQ(MovingTile, nullptr);
  // Committed tiles can be clicked again and carry no mark of the last search.
  for (const vcl::TImage* t : TileImages)
    if (t->Tag() == -2) {
      EXPECT_TRUE(t->Enabled());
      EXPECT_EQ(t->HelpKeyword(), "");
    }
  EXPECT_TRUE(MainScreen->SystemTimer->Enabled());
  EXPECT_TRUE(MainScreen->ElaspedTimer->Enabled());
  EXPECT_FALSE(MainScreen->MoveTimer->Enabled());
  EXPECT_EQ(vcl::Screen->Cursor(), vcl::crArrow);

  // The restored game goes on: the human moves and the computer answers.
  const int computerWords = LoggedWords(2);
  const int computerPasses = Players[2].Passes;
  PlayOneRound();
  if (HasFatalFailure()) return;
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(GamePhase, 12);
  EXPECT_TRUE(LoggedWords(2) > computerWords || Players[2].Passes > computerPasses) << "the computer answered";
  int onBoard = 0;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) onBoard += Board[x][y].Letter != kBlank;
  EXPECT_EQ(FaceDownTiles() + 14 - CountEmptyRackSlots(1) - CountEmptyRackSlots(2) + onBoard, 225);
  EXPECT_EQ(testcommon::TileProblems(dealt), std::vector<std::string>{});
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
}

// A save whose tile places lie far outside the window (a damaged file) is
// refused as other damage is: its slot shows no date and a click on it
// restores nothing, so the running game stays as it was; the sound slot
// beside it restores, and the game plays on.
TEST_F(RestoreTest, ASaveWhoseTilePlacesLieOutsideTheWindowIsRefused) {
  PlayOpening();
  if (HasFatalFailure()) return;
  Save(1);
  const GameSnapshot saved = GameSnapshot::Take();
  Save(2);
  EditSlot(Players[1].Id, 2, [](formats::TSaveRecord& r) {
    for (formats::TImageState& t : r.TileStates) {
      t.Left = 2147483000;
      t.Top = -2147483000;
    }
  });
  PlayOneRound();
  if (HasFatalFailure()) return;
  const GameSnapshot running = GameSnapshot::Take();

  bool chosen = true;
  WhileOpen = [&] {
    vcl::test::Click(*SaveGameWindow, DrawerPoint(2).X, DrawerPoint(2).Y);
    chosen = SaveGameWindow->ModalResult() != vcl::mrNone;
  };
  Restore(0);
  WhileOpen = nullptr;
  ASSERT_EQ(SlotCaptions.size(), 3u);
  EXPECT_NE(SlotCaptions[0], "") << "the sound slot shows its date";
  EXPECT_EQ(SlotCaptions[1], "") << "the damaged slot shows none";
  EXPECT_FALSE(chosen) << "the damaged slot cannot be chosen";
  ExpectSameGame(running, GameSnapshot::Take());

  Restore(1);
  ExpectSameGame(saved, GameSnapshot::Take());
  PlayOneRound();
  if (HasFatalFailure()) return;
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(GamePhase, 12);
  EXPECT_TRUE(mwtest::ErrorBoxes.empty()) << mwtest::ErrorBoxes.front();
}

// The player's own tile of a letter takes over the laid star that stands for
// it; the board tile is then a plain letter for good, a save and a restore
// included, and the set keeps its number of stars.
TEST_F(RestoreTest, AStarTakenOverStaysALetterAcrossASaveAndRestore) {
  PlayOpening();
  if (HasFatalFailure()) return;
  AllowStarReplace = true;
  // One of the player's committed tiles was a star laid for its letter, and
  // his rack holds that letter again (a tile of the rack takes it).
  vcl::TImage* star = nullptr;
  for (int x = 1; x <= 15 && !star; ++x)
    if (Board[x][8].Letter != kBlank && CellImage(x, 8)->Hint().size() == 2 && CellImage(x, 8)->Hint()[1] == '1')
      star = CellImage(x, 8);
  ASSERT_NE(star, nullptr);
  const char letter = star->Hint()[0];
  const QImage plain = TileOnScreen(star);
  TakeOverAStar(star);
  if (HasFailure()) return;
  const QImage marked = TileOnScreen(star);
  ASSERT_FALSE(marked == plain) << "the take-over draws its black \"*\"";

  Save(1);
  const testcommon::TileLayout saved = testcommon::TakeTileLayout();
  Restore(1);
  EXPECT_EQ(testcommon::LayoutDifferences(saved, testcommon::TakeTileLayout()), std::vector<std::string>{});
  EXPECT_EQ(testcommon::TileProblems(dealt_), std::vector<std::string>{});
  EXPECT_TRUE(TileOnScreen(star) == marked) << "the restored tile shows the black \"*\" again";

  // The same letter carried onto the old star again takes nothing over.
  vcl::TImage* again = GiveLetter(2, letter);
  const testcommon::TileKinds now = testcommon::TilesNow();
  ClickTile(again);
  ClickTile(star);
  EXPECT_EQ(again->HelpContext(), 0);
  EXPECT_EQ(again->Hint(), std::string(1, letter));
  ClickAt(Racks[1][2].HomeLeft + 2, Racks[1][2].HomeTop + 2);
  EXPECT_EQ(MovingTile, nullptr);
  EXPECT_EQ(testcommon::TileProblems(now), std::vector<std::string>{});

  // And the game plays on.
  PlayOneRound();
  if (HasFatalFailure()) return;
  EXPECT_EQ(testcommon::TileProblems(now), std::vector<std::string>{});
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
}

// The player's letter takes over a star of the computer's last word, then he
// excludes that word: the undo of the computer's move gives the star back to
// the computer and makes the player's star in hand his letter again, and the
// computer moves anew.
TEST_F(RestoreTest, TheUndoOfTheComputersMoveGivesAStarTakenOverFromItBack) {
  PlayOpening();
  if (HasFatalFailure()) return;
  ASSERT_FALSE(MoveImages.empty()) << "the computer laid a word";
  AllowStarReplace = true;
  DictOptions[0] = 1;  // the corrected dictionary, which offers the exclusion
  DictOptions[4] = 0;  // no question
  RepeatComputerMove = true;
  fs::remove("diction.user.del.txt");
  vcl::TImage* star = MoveImages.front();
  const char letter = star->Hint()[0];
  vcl::TImage* mine = TakeOverAStar(star);
  if (HasFailure()) return;

  // The word menu of the tile, its exclusion item for the computer's word.
  vcl::SetPopupHook([](vcl::TPopupMenu& m) {
    vcl::TMenuItem* root = m.Items();
    for (int i = 0; i < root->Count(); ++i)
      if (root->Items(i)->Name().rfind("contextitemdel2", 0) == 0) return root->Items(i)->Click();
    ADD_FAILURE() << "no exclusion item for the computer's word";
  });
  // The undo ends in the computer's new search: look at the tiles as it starts.
  struct Seen {
    std::uint8_t slot = 0;
    std::string mine, star;
    int mineContext = -1, starContext = -1, starTag = 0;
  };
  std::optional<Seen> seen;
  ShowComputerWords = true;  // the search shows its words, and the probe runs meanwhile
  HintShowDelay = 1;
  vcl::TTimer probe(nullptr);
  probe.SetInterval(1);
  probe.OnTimer = [&](vcl::TObject*) {
    if (seen || Status() != "Я СООБРАЖАЮ... ПРОСЬБА НЕ МЕШАТЬ !") return;
    seen = Seen{Racks[1][1].Letter, mine->Hint(), star->Hint(), mine->HelpContext(), star->HelpContext(), star->Tag()};
  };
  probe.SetEnabled(true);
  const int x = star->Left() + 12, y = star->Top() + 12;
  MoveTo(x, y);
  vcl::test::MouseDown(*MainScreen, x, y, vcl::mbRight);
  vcl::test::MouseUp(*MainScreen, x, y, vcl::mbRight);
  probe.SetEnabled(false);
  vcl::SetPopupHook(nullptr);

  ASSERT_TRUE(seen) << "the computer searched again";
  EXPECT_EQ(seen->slot, static_cast<std::uint8_t>(letter)) << "the player's star is his letter again";
  EXPECT_EQ(seen->mine, std::string(1, letter));
  EXPECT_EQ(seen->mineContext, 0);
  EXPECT_EQ(seen->star, std::string(1, static_cast<char>(kStar))) << "the computer's tile is a star again";
  EXPECT_EQ(seen->starContext, 1);
  EXPECT_EQ(seen->starTag, 2) << "in the computer's rack";
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(GamePhase, 12);
  EXPECT_EQ(testcommon::TileProblems(dealt_), std::vector<std::string>{});

  // And the game plays on.
  PlayOneRound();
  if (HasFatalFailure()) return;
  EXPECT_EQ(testcommon::TileProblems(dealt_), std::vector<std::string>{});
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
}

TEST_F(RestoreTest, SaveAndRestoreOpenAtOnceInTheGameAfterOneThatEndedInTheComputersMove) {
  // A demonstration always ends inside a computer's move.
  GameLimit = "Score-100 ";
  MainScreen->N29->Click();
  ASSERT_TRUE(GameStopped);
  ASSERT_FALSE(DemoMode);
  GameLimit.clear();
  StartAgainstComputer(1);  // the human starts
  PickLetters();
  ASSERT_EQ(CurrentPlayer, 1);
  ASSERT_EQ(GamePhase, 12);
  ASSERT_EQ(LoggedWords(2), 0) << "the computer has not moved in this game";
  SlotToClick = 0;
  Press(MainScreen->s_button);
  EXPECT_EQ(SaveWindowShown, 1);
  Press(MainScreen->l_button);
  EXPECT_EQ(SaveWindowShown, 2);
}

TEST_F(RestoreTest, ClosedWithoutRestoringKeepsTheRunningGame) {
  PlayOpening();
  if (HasFatalFailure()) return;
  Save(2);
  PlayOneRound();
  if (HasFatalFailure()) return;
  const GameSnapshot running = GameSnapshot::Take();
  SlotToClick = 0;
  rtl::DeleteFile(ProfileFileName(Players[1].Name.view()));
  Press(MainScreen->l_button);
  EXPECT_EQ(SaveWindowShown, 2);
  ExpectSameGame(running, GameSnapshot::Take());
  // The profile is written before the window opens, whatever it returns.
  EXPECT_TRUE(rtl::FileExists(ProfileFileName(Players[1].Name.view())));
}

TEST_F(RestoreTest, DemoGameRefusesBothCommands) {
  PlayOpening();
  if (HasFatalFailure()) return;
  const std::string profile = ProfileFileName(Players[1].Name.view());
  rtl::DeleteFile(profile);
  DemoMode = true;
  Press(MainScreen->s_button);
  Press(MainScreen->l_button);
  MainScreen->N4->Click();
  DemoMode = false;
  EXPECT_EQ(SaveWindowShown, 0);
  EXPECT_FALSE(rtl::FileExists(profile));
  EXPECT_FALSE(fs::exists(formats::SaveFileName(Players[1].Id, 1)));
}

// A known player's restore item lists that player's slots and makes him the
// first player; left with Esc it gives the first player back.
TEST_F(RestoreTest, RestoreItemOfAnotherKnownPlayerSwitchesTheFirstPlayer) {
  TPlayer me;
  SaveAKnownPlayersGame("nosuch", me);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(fs::exists(formats::SaveFileName(100, 2)));
  const GameSnapshot his = GameSnapshot::Take();
  PlayOneRound();
  if (HasFatalFailure()) return;

  vcl::TMenuItem* item = MainScreen->N5->Items(0);
  ASSERT_EQ(item->Name(), "Load0");
  SaveWindowShown = 0;
  SlotToClick = 0;
  rtl::DeleteFile(ProfileFileName(me.Name.view()));
  item->Click();
  ASSERT_EQ(SaveWindowShown, 1);
  EXPECT_TRUE(SlotCaptions[0].empty());
  EXPECT_FALSE(SlotCaptions[1].empty()) << "the window listed Vasya's slots";
  EXPECT_EQ(Players[1].Name.str(), me.Name.str());
  EXPECT_EQ(Players[1].Id, me.Id);
  EXPECT_TRUE(rtl::FileExists(ProfileFileName(me.Name.view())));
  EXPECT_EQ(KnownPlayers[1].Portrait.str(), "nosuch1") << "a missing portrait is marked";

  SlotToClick = 2;
  item->Click();
  ASSERT_EQ(SaveWindowShown, 2);
  EXPECT_EQ(U(Players[1].Name.str()), "ВАСЯ");
  EXPECT_EQ(Players[1].Id, 100);
  // Each choice of the item marks the still missing portrait once more.
  EXPECT_EQ(KnownPlayers[1].Portrait.str(), "nosuch11");
  EXPECT_EQ(Players[1].Portrait.str(), "nosuch11");
  EXPECT_EQ(U(MainScreen->PlayerName1->Caption()), "ВАСЯ");
  EXPECT_EQ(Status(), "ВАШ ХОД, ВАСЯ, СОСТАВЛЯЙТЕ СЛОВО !");
  GameSnapshot now = GameSnapshot::Take();
  now.players[0] = his.players[0];
  ExpectSameGame(his, now);
}

// A portrait from a sub-folder of the portrait folder is found there: the
// restore item keeps its name, the settings file too, and the player shows it.
TEST_F(RestoreTest, RestoreItemKeepsAPortraitChosenFromASubFolder) {
  TPlayer me;
  SaveAKnownPlayersGame("Kotik1", me);  // GRAFIX\PLAYERS\Zveri\Kotik1.bmp
  if (HasFatalFailure()) return;

  vcl::TMenuItem* item = MainScreen->N5->Items(0);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    SlotToClick = round == 1 ? 0 : 2;  // left with Esc first, then restored twice
    item->Click();
    EXPECT_EQ(KnownPlayers[1].Portrait.str(), "Kotik1");
  }
  EXPECT_EQ(Players[1].Portrait.str(), "Kotik1");
  EXPECT_EQ(U(Players[1].Name.str()), "ВАСЯ");
  vcl::TPicture kotik;
  kotik.LoadFromFile("GRAFIX\\PLAYERS\\Zveri\\Kotik1.bmp");
  ASSERT_NE(Player1Picture, nullptr);
  EXPECT_TRUE(Player1Picture->Graphic()->Image() == kotik.Graphic()->Image()) << "the player shows his portrait";
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
}

// The clocks, the move timer and the prompt follow the restored limit and
// phase.
TEST_F(RestoreTest, ClocksAndPromptFollowTheRestoredLimitAndPhase) {
  struct Case {
    const char* limit;
    std::uint8_t phase;
    std::uint16_t minutes, seconds;
    TColor clock1;  // Time1's colour
    bool moveTimer;
    const char* prompt;
    const char* afterTick;  // Time1 one second later; empty: not looked at
  };
  const Case cases[] = {
      {" Move-2 ", 12, 0, 15, 0x0000FF, true, "ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !", "00 .14"},
      {" Move-2 ", 12, 1, 40, 0x00FF00, true, "ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !", "01 .39"},
      {" Move-2 ", 13, 1, 40, 0x808080, false, "ВЫБИРАЙТЕ СЕБЕ БУКВЫ, ИГРОК !", ""},
      {"", 13, 0, 5, 0x808000, false, "ВЫБИРАЙТЕ СЕБЕ БУКВЫ, ИГРОК !", ""},
  };
  PlayOpening();
  if (HasFatalFailure()) return;
  SoundEffects = true;
  Save(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("limit '") + c.limit + "' phase " + std::to_string(c.phase));
    EditSlot(Players[1].Id, 3, [&](formats::TSaveRecord& r) {
      r.GameLimit = c.limit;
      r.GamePhase = c.phase;
      r.ClockMinutes = c.minutes;
      r.ClockSeconds = c.seconds;
    });
    audio::ClearPlayLog();
    Restore(3);
    EXPECT_EQ(Status(), c.prompt);
    EXPECT_EQ(MainScreen->Time1->Font().Color(), c.clock1);
    EXPECT_EQ(MainScreen->MoveTimer->Enabled(), c.moveTimer);
    EXPECT_EQ(MoveTimeLimit, std::string(c.limit).find("Move-") != std::string::npos);
    EXPECT_EQ(MainScreen->SystemTimer->Enabled(), !MoveTimeLimit);
    const auto& log = audio::PlayLog();
    const bool yourMove = std::any_of(log.begin(), log.end(), [](const std::string& s) {
      return s.find("Yourmov") != std::string::npos || s.find("yourmov") != std::string::npos;
    });
    EXPECT_EQ(yourMove, c.phase == 12) << "a your-move sample plays only when a word is to be made";
    if (*c.afterTick) {
      EXPECT_EQ(MainScreen->MoveTimer->Tag(), 1);
      vcl::PumpWait(1000);
      EXPECT_EQ(MainScreen->Time1->Caption(), c.afterTick) << "the move clock goes on from the time left";
    }
  }
}

// The hint button and the quick look stand as at every turn of the restored
// game; the hints left are the first player's own.
TEST_F(RestoreTest, HintCommandAndQuickLookFollowTheRestoredGame) {
  struct Case {
    std::uint8_t mode, player, hintsLeft;
    bool hintButton, hintItem;
    int previewLeft;
    const char* itemCaption;
  };
  const Case cases[] = {
      {0, 1, 3, true, true, 97, "Подсказка     (3)"},
      {0, 1, 11, true, true, 97, "Подсказка"},
      {0, 1, 0, false, false, 75, "Подсказка"},
      {1, 2, 5, false, false, 702, "Подсказка     (5)"},
      {1, 1, 5, false, false, 75, "Подсказка     (5)"},
  };
  PlayOpening();
  if (HasFatalFailure()) return;
  Save(1);
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " player " + std::to_string(c.player) + " hints " +
                 std::to_string(c.hintsLeft));
    EditSlot(Players[1].Id, 1, [&](formats::TSaveRecord& r) {
      r.GameMode = c.mode;
      r.CurrentPlayer = c.player;
      r.HintsLeft = 7;  // the profile's count wins
    });
    HintsLeft = c.hintsLeft;
    Restore(1);
    EXPECT_EQ(HintsLeft, c.hintsLeft);
    EXPECT_EQ(MainScreen->HintButton->Visible(), c.hintButton);
    EXPECT_EQ(MainScreen->N33->Enabled(), c.hintItem);
    EXPECT_EQ(U(MainScreen->N33->Caption()), c.itemCaption);
    EXPECT_EQ(MainScreen->PreviewButton->Left(), c.previewLeft);
    EXPECT_EQ(MainScreen->Vintrel_logo->Left(), c.previewLeft == 702 ? 20 : 640);
    EXPECT_EQ(HintButtonImage, MainScreen->HintButton);
  }
}


// Under a per-move limit the move clock stops and the board hides while the
// safe is open, and both come back when it closes.
TEST_F(RestoreTest, MoveClockPausesWhileTheSafeIsOpen) {
  GameLimit = " Move-2 ";
  PlayOpening();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(MoveTimeLimit);
  ASSERT_TRUE(MainScreen->MoveTimer->Enabled());
  const vcl::TImage* laid = CellImage(8, 8);
  ASSERT_NE(laid, nullptr);
  ASSERT_TRUE(laid->Visible());
  for (int slot : {1, 0}) {
    SCOPED_TRACE(slot ? "save" : "restore closed with Esc");
    bool clockRan = true, boardSeen = true;
    WhileOpen = [&] {
      clockRan = MainScreen->MoveTimer->Enabled();
      boardSeen = laid->Visible();
    };
    if (slot)
      Save(slot);
    else
      Restore(slot);
    WhileOpen = nullptr;
    EXPECT_FALSE(clockRan);
    EXPECT_FALSE(boardSeen);
    EXPECT_TRUE(MainScreen->MoveTimer->Enabled());
    EXPECT_TRUE(laid->Visible());
  }
  EXPECT_EQ(SaveWindowShown, 2);
  // The saved game keeps its limit and shows the move clocks' captions.
  SaveWindowShown = 0;
  Restore(1);
  ASSERT_EQ(SaveWindowShown, 1);
  EXPECT_TRUE(MoveTimeLimit);
  EXPECT_TRUE(MainScreen->MoveTimer->Enabled());
  EXPECT_TRUE(laid->Visible());
  EXPECT_FALSE(MainScreen->SystemTimer->Enabled());
}

// Restoring from the start menu after a game has ended: the start menu makes
// way for the game screen, the music and the blinking start,
// and the menu is that of a running game.
TEST_F(RestoreTest, RestoreFromTheStartMenuBringsUpTheGameScreen) {
  TPlayer vasya;
  vasya.Name = rtl::Ansi("ВАСЯ");
  vasya.Portrait = "Lena1";
  vasya.Id = 100;
  PlayOpening();
  if (HasFatalFailure()) return;
  const TPlayer me = Players[1];
  Players[1] = vasya;
  Save(1);
  const GameSnapshot saved = GameSnapshot::Take();

  // Back to the start menu, Vasya among the known players.
  Players[1] = me;
  KnownPlayers[1] = vasya;
  MainScreen->AddRestoreItem(0)->OnClick = MainScreen->RestoreItemClick;
  MainScreen->EndGame();
  ASSERT_TRUE(GameStopped);
  ASSERT_TRUE(MainScreen->MenuBgr->Visible());
  ASSERT_GE(MainScreen->N5->Count(), 1);
  MusicOn = true;
  ShuffleMusic = false;
  SoundEffects = false;

  MainScreen->N5->Items(0)->Click();
  ASSERT_EQ(SaveWindowShown, 2);
  ExpectSameGame(saved, GameSnapshot::Take());
  EXPECT_FALSE(GameStopped);
  for (const vcl::TControl* c : std::initializer_list<const vcl::TControl*>{
           MainScreen->MenuBgr, MainScreen->MenuButton1, MainScreen->MenuButton2, MainScreen->MenuButton3,
           MainScreen->RxLabel1, MainScreen->RxLabel2, MainScreen->RxLabel3})
    EXPECT_FALSE(c->Visible()) << c->Name();
  for (const vcl::TControl* c : std::initializer_list<const vcl::TControl*>{
           MainScreen->s_button, MainScreen->l_button, MainScreen->Score1, MainScreen->Time1, MainScreen->MainMessage})
    EXPECT_TRUE(c->Visible()) << c->Name();
  EXPECT_EQ(U(MainScreen->RxLabel4->Caption()), "Закончить партию");
  EXPECT_TRUE(MainScreen->FlashTimer->Enabled());
  EXPECT_EQ(MainScreen->MediaPlayer1->Mode(), audio::mpPlaying) << "the first song of the list plays";
  EXPECT_FALSE(MainScreen->N3->Enabled());
  EXPECT_TRUE(MainScreen->N6->Enabled());
  EXPECT_TRUE(MainScreen->N4->Enabled());
  EXPECT_TRUE(MainScreen->N34->Enabled());
  EXPECT_FALSE(MainScreen->N29->Enabled());
  EXPECT_FALSE(MainScreen->N17->Enabled());
  EXPECT_EQ(U(MainScreen->PlayerName1->Caption()), "ВАСЯ");
  EXPECT_EQ(Status(), "ВАШ ХОД, ВАСЯ, СОСТАВЛЯЙТЕ СЛОВО !");

  // And the game goes on.
  const int computerWords = LoggedWords(2);
  const int computerPasses = Players[2].Passes;
  PlayOneRound();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(LoggedWords(2) > computerWords || Players[2].Passes > computerPasses) << "the computer answered";
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
}

// A game that ends while the information view replaces the clocks: the
// game restored next shows its clocks, and the first click on "i" opens the
// information view.
TEST_F(RestoreTest, InformationViewOpensAtTheFirstClickAfterAGameEndedInIt) {
  PlayOpening();
  if (HasFatalFailure()) return;
  Save(1);
  Press(MainScreen->i_button);
  ASSERT_TRUE(MainScreen->Comment1->Visible());
  MainScreen->EndGame();
  ASSERT_TRUE(MainScreen->MenuBgr->Visible());
  EXPECT_FALSE(MainScreen->Comment1->Visible());
  EXPECT_FALSE(MainScreen->InfoTimer->Enabled());

  KnownPlayers[1] = Players[1];
  MainScreen->AddRestoreItem(0)->OnClick = MainScreen->RestoreItemClick;
  MainScreen->N5->Items(0)->Click();
  ASSERT_EQ(SaveWindowShown, 2);
  ASSERT_FALSE(GameStopped);
  EXPECT_TRUE(MainScreen->Time1->Visible());
  EXPECT_FALSE(MainScreen->Comment1->Visible());

  Press(MainScreen->i_button);
  for (const vcl::TLabel* l : {MainScreen->Comment1, MainScreen->Comment2, MainScreen->Comment3, MainScreen->Comment4})
    EXPECT_TRUE(l->Visible()) << l->Name();
  EXPECT_FALSE(MainScreen->Time1->Visible());
  EXPECT_FALSE(MainScreen->TimeTerminal1->Visible());
  EXPECT_TRUE(MainScreen->InfoTimer->Enabled());
}

// A first player's profile that cannot be written (a folder in its place, so
// that no account can write it): the restore reports it and still restores.
TEST_F(RestoreTest, AProfileThatCannotBeWrittenIsReportedAndTheGameIsStillRestored) {
  PlayOpening();
  if (HasFatalFailure()) return;
  Save(1);
  const GameSnapshot saved = GameSnapshot::Take();
  PlayOneRound();
  if (HasFatalFailure()) return;
  const std::string profile = ProfileFileName(Players[1].Name.view());
  rtl::DeleteFile(profile);
  fs::create_directory(rtl::Cp1251ToUtf8(profile));

  Restore(1);
  ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u);
  EXPECT_NE(mwtest::ErrorBoxes[0].find(profile), std::string::npos) << mwtest::ErrorBoxes[0];
  EXPECT_EQ(SaveWindowShown, 2) << "the restore window opened";
  ExpectSameGame(saved, GameSnapshot::Take());
  EXPECT_EQ(Status(), "ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !");

  fs::remove(rtl::Cp1251ToUtf8(profile));
  const int computerTurns = LoggedWords(2) + Players[2].Passes;
  PlayOneRound();
  if (HasFatalFailure()) return;
  EXPECT_EQ(LoggedWords(2) + Players[2].Passes, computerTurns + 1) << "the computer answered";
  EXPECT_EQ(mwtest::ErrorBoxes.size(), 1u);
}

// ---- an error inside the computer's move ----

// The computer's move starts after the player's move (the move command) or
// when the player's time runs out; its error comes while it searches the
// board, or after it has laid and scored a first word (strength 3 goes on
// trying its other candidates).
enum class Trigger { Move, TimeOut };
enum class Moment { Search, Laying };
struct ComputerErrorCase {
  const char* name;
  Trigger trigger;
  Moment moment;
  bool handPicked = false;  // the player picks his letters from the field
};

class ComputerMoveError : public RestoreTest, public ::testing::WithParamInterface<ComputerErrorCase> {
 protected:
  void TearDown() override {
    PutDictionaryBack();
    RestoreTest::TearDown();
  }
  // The dictionaries go away for a moment, as when their folder is moved.
  void TakeDictionaryAway() {
    fs::rename("DICT", "DICT.away");
    ForgetDictionary(0);
  }
  void PutDictionaryBack() {
    if (!fs::exists("DICT.away")) return;
    fs::rename("DICT.away", "DICT");
    ForgetDictionary(0);
  }
};

// The status line as the player sees it: its three labels and their pixels
// on the screen.
struct StatusLine {
  std::string text, light, dark;
  TColor colour = 0;
  QImage pixels;
  std::string Words() const {
    return U(text) + " | " + U(light) + " | " + U(dark) + " | colour " + std::to_string(colour);
  }
  // The prompt of a letter draw, true only until the rack is full.
  bool DrawPrompt() const {
    for (const char* prompt : {"ВЫБИРАЙТЕ СЕБЕ БУКВЫ", "ПОЛУЧИТЕ НОВЫЕ БУКВЫ", "Я ВЫБИРАЮ СЕБЕ БУКВЫ"})
      if (U(text).find(prompt) != std::string::npos) return true;
    return false;
  }
  static StatusLine Seen() {
    vcl::Application->ProcessMessages();
    vcl::TLabel* m = MainScreen->MainMessage;
    return {m->Caption(), MainScreen->MainMessageLight->Caption(), MainScreen->MainMessageDark->Caption(),
            m->Font().Color(),
            vcl::test::ScreenImage(*MainScreen).copy(m->Left() - 1, m->Top() - 1, m->Width() + 2, m->Height() + 2)};
  }
};

// The error box of the test's environment, seeing the status line while the
// box is up; the environment's own box comes back afterwards.
class ErrorBoxSeeingTheStatus {
 public:
  explicit ErrorBoxSeeingTheStatus(std::vector<StatusLine>& seen) {
    vcl::SetErrorBoxHook([&seen](const std::string& text) {
      seen.push_back(StatusLine::Seen());
      mwtest::ErrorBoxes.push_back(text);
    });
  }
  ~ErrorBoxSeeingTheStatus() {
    vcl::SetErrorBoxHook([](const std::string& text) { mwtest::ErrorBoxes.push_back(text); });
  }
  ErrorBoxSeeingTheStatus(const ErrorBoxSeeingTheStatus&) = delete;
  ErrorBoxSeeingTheStatus& operator=(const ErrorBoxSeeingTheStatus&) = delete;
};

TEST_P(ComputerMoveError, TheComputerPassesWithTheGameAsBeforeItsMoveAndThePlayerPlaysOn) {
  const ComputerErrorCase c = GetParam();
  AutoLetterChoice = !c.handPicked;
  AllowStarReplace = false;
  if (c.trigger == Trigger::TimeOut) GameLimit = " Move-1 ";
  StartAgainstComputer(1);
  PickLetters();
  ASSERT_EQ(CurrentPlayer, 1);
  ASSERT_EQ(GamePhase, 12);
  Intellect = c.moment == Moment::Laying ? 3 : 2;

  // The game as the computer's move finds it, and the moment its error comes.
  GameSnapshot before;
  bool taken = false, failed = false;
  // The status line up to the computer's move (but for the prompt of the
  // letter draw that comes before it), and while the box is up.
  StatusLine statusBefore = StatusLine::Seen();
  std::vector<StatusLine> statusAtBox;
  const ErrorBoxSeeingTheStatus box(statusAtBox);
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!ComputerMoveRunning()) {
      if (taken) return;
      const StatusLine seen = StatusLine::Seen();
      if (!seen.DrawPrompt()) statusBefore = seen;
      return;
    }
    if (failed) return;
    if (!taken) {
      before = GameSnapshot::Take();
      taken = true;
    }
    if (c.moment == Moment::Search || Players[2].Score > 0) {
      TakeDictionaryAway();
      failed = true;
    }
  });
  watch.start();
  if (c.trigger == Trigger::Move) {
    const RackWord w = FindRackWord(1, true);
    ASSERT_FALSE(w.word.empty());
    for (std::size_t i = 0; i < w.tiles.size(); ++i) LayTile(w.tiles[i], 8 + static_cast<int>(i), 8);
    Press(MainScreen->GoButton1);
    // The picked rack is full when the computer's move begins.
    PickLetters();
  } else {
    rtl::AdvanceVirtual(61000);
  }
  watch.stop();
  ASSERT_TRUE(failed) << "the error came during the computer's move";

  ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u);
  EXPECT_NE(mwtest::ErrorBoxes[0].find("DICT"), std::string::npos) << mwtest::ErrorBoxes[0];
  // Behind the box the status line says what it said before the move, not
  // what the undone move announced.
  ASSERT_EQ(statusAtBox.size(), 1u);
  const StatusLine& shown = statusAtBox[0];
  EXPECT_TRUE(shown.Words() == statusBefore.Words())
      << "behind the box: " << shown.Words() << "\nbefore the move: " << statusBefore.Words();
  EXPECT_TRUE(shown.pixels == statusBefore.pixels) << "the status line on the screen";
  // Board, racks, scores, logs and tile pictures as before the move; the
  // turn is the player's.
  before.currentPlayer = 1;
  ExpectSameGame(before, GameSnapshot::Take());
  EXPECT_EQ(Players[2].Score, 0);
  EXPECT_EQ(MainScreen->Score2->Caption(), "0");
  for (const TRackTile& s : Racks[2]) {
    const vcl::TImage* t = TileImageAt(s.Image);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Left(), s.HomeLeft);
    EXPECT_EQ(t->Top(), s.HomeTop);
    EXPECT_EQ(t->Picture().Graphic()->Image(), TilePicture(0, s.Letter)->Graphic()->Image());
  }
  EXPECT_EQ(StalePixels(), 0);
  // Menus, pictures, buttons and the cursor as in a normal turn.
  EXPECT_EQ(GamePhase, 12);
  for (const vcl::TMenuItem* m : {MainScreen->N1, MainScreen->N30, MainScreen->N11, MainScreen->N34})
    EXPECT_TRUE(m->Enabled()) << m->Name();
  EXPECT_TRUE(MainScreen->s_button->Enabled());
  EXPECT_TRUE(MainScreen->l_button->Enabled());
  for (const vcl::TImage* b : {MainScreen->GoButton1, MainScreen->ChangeButton1, MainScreen->PreviewButton})
    EXPECT_TRUE(b->Visible()) << b->Name();
  EXPECT_NE(vcl::Screen->Cursor(), vcl::crHourGlass);
  EXPECT_EQ(Status(), "ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !");
  if (c.trigger == Trigger::TimeOut) {
    EXPECT_TRUE(MainScreen->MoveTimer->Enabled()) << "the player's clock runs";
    EXPECT_EQ(MainScreen->MoveTimer->Tag(), 1);
  }

  // Saving works at once; with the files back the player moves and the
  // computer answers.
  Save(3);
  EXPECT_EQ(SaveWindowShown, 1);
  EXPECT_TRUE(fs::exists(formats::SaveFileName(Players[1].Id, 3)));
  PutDictionaryBack();
  if (LoggedWords(1) == 0) {
    const RackWord w = FindRackWord(1, true);
    ASSERT_FALSE(w.word.empty());
    for (std::size_t i = 0; i < w.tiles.size(); ++i) LayTile(w.tiles[i], 8 + static_cast<int>(i), 8);
    Press(MainScreen->GoButton1);
  } else {
    PlayOneRound();
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_GT(LoggedWords(1), 0) << "the move is made";
  EXPECT_GT(LoggedWords(2) + Players[2].Passes, 0) << "the computer answered";
  EXPECT_EQ(FaceDownTiles() + RackLetters(1) + RackLetters(2) + TilesOnBoard(), 225);
  EXPECT_EQ(mwtest::ErrorBoxes.size(), 1u);
  // The end command asks as it does in any game.
  ClickAt(MainScreen->RxLabel4->Left() + 10, MainScreen->RxLabel4->Top() + 5);
  ASSERT_FALSE(Messages.empty());
  EXPECT_EQ(Messages.back(), "ПАРТИЯ В САМОМ РАЗГАРЕ !\rВЫ ДЕЙСТВИТЕЛЬНО ЖЕЛАЕТЕ ЗАВЕРШИТЬ ЕЕ ?");
}

// A game restored at the letter pick: nothing the status line said before
// the restore belongs to it, so behind the box of a computer's move that
// fails after the pick the line is empty, neither the pick's prompt nor the
// loading message. After the box the player's prompt comes as always.
TEST_F(ComputerMoveError, AfterARestoreAtTheLetterPickTheStatusLineBehindTheBoxIsEmpty) {
  PlayOpening();
  if (HasFatalFailure()) return;
  const Placement p = FindCrossingPlacement(1);
  ASSERT_FALSE(p.tiles.empty());
  for (std::size_t i = 0; i < p.tiles.size(); ++i) LayTile(p.tiles[i], p.cells[i].first, p.cells[i].second);
  Press(MainScreen->GoButton1);
  ASSERT_EQ(GamePhase, 13);
  Save(1);
  Restore(1);
  ASSERT_EQ(GamePhase, 13);
  ASSERT_EQ(Status(), "ВЫБИРАЙТЕ СЕБЕ БУКВЫ, ИГРОК !");

  std::vector<StatusLine> statusAtBox;
  const ErrorBoxSeeingTheStatus box(statusAtBox);
  bool failed = false;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (failed || !ComputerMoveRunning()) return;
    TakeDictionaryAway();
    failed = true;
  });
  watch.start();
  PickLetters();
  watch.stop();
  ASSERT_TRUE(failed) << "the error came during the computer's move";
  ASSERT_EQ(statusAtBox.size(), 1u);
  EXPECT_EQ(statusAtBox[0].Words(), " |  |  | colour " + std::to_string(statusAtBox[0].colour));
  EXPECT_EQ(Status(), "ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !");
  EXPECT_EQ(FaceDownTiles() + RackLetters(1) + RackLetters(2) + TilesOnBoard(), 225);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComputerMoveError,
                         ::testing::Values(ComputerErrorCase{"AfterTheMoveWhileSearching", Trigger::Move, Moment::Search},
                                           ComputerErrorCase{"AfterTheMoveWhileLaying", Trigger::Move, Moment::Laying},
                                           ComputerErrorCase{"AfterTheTimeOutWhileSearching", Trigger::TimeOut,
                                                             Moment::Search},
                                           ComputerErrorCase{"AfterTheMoveWithHandPickedLetters", Trigger::Move,
                                                             Moment::Search, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace playtest
