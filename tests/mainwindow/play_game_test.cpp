// Games against the computer and between two players, played through the
// main window as a player plays them: the start menu, the new-game window,
// picking face-down tiles, laying tiles with the mouse, the command pictures.
#include <gtest/gtest.h>

#include "mainwindow/MainScreen.h"
#include "platform/rtl/Cp1251.h"
#include "play_env.h"

namespace playtest {
namespace {

// The caption is held in code page 1251, while the literals compared with it here are UTF-8, so it
// is converted first.
std::string Status() { return rtl::Cp1251ToUtf8(MainScreen->MainMessage->Caption()); }

// Matches any part of any collected message, and removes nothing, so a text seen once keeps
// matching later in the same test.
bool Saw(const std::string& text) {
  for (const std::string& m : Messages)
    if (m.find(text) != std::string::npos) return true;
  return false;
}

// Goes through the mouse like a player's click, aiming 20 pixels in from the picture's top left
// corner.
void Press(const vcl::TImage* button) { ClickAt(button->Left() + 20, button->Top() + 20); }

// Every rack letter stands on a tile of its owner at the slot's place.
void ExpectRackConsistent(int player) {
  for (const TRackTile& s : Racks[player]) {
    // An emptied slot holds no tile image (tests below set or expect -1), so there is nothing to
    // look up.
    if (s.Letter == kBlank) continue;
    const vcl::TImage* t = TileImageAt(s.Image);
    // Stops this helper before a null tile is used; the calling test is marked failed but runs on.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Tag(), player);
    EXPECT_EQ(t->Left(), s.HomeLeft);
    EXPECT_EQ(t->Top(), s.HomeTop);
    // The tile's hint begins with its letter code. Codes from 128 up turn negative where char is
    // signed, hence the cast before comparing.
    EXPECT_EQ(static_cast<std::uint8_t>(t->Hint()[0]), s.Letter);
  }
}

// Counts accepted letters only: a tile laid but not yet accepted shows in WorkLetter while Letter
// stays blank.
int BoardLetters() {
  int n = 0;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) n += Board[x][y].Letter != kBlank;
  return n;
}


class GameTest : public PlayTest {};

// Seed 1 lets the human start.
TEST_F(GameTest, HumanPicksLaysScoresAndComputerAnswers) {
  StartAgainstComputer(1);
  ASSERT_FALSE(GameStopped);
  // Phase 13 goes with picking face-down tiles, phase 12 with composing a word; the status texts
  // checked beside them tell the same story.
  EXPECT_EQ(GamePhase, 13);
  EXPECT_EQ(Status(), "ВЫБИРАЙТЕ СЕБЕ БУКВЫ, ИГРОК !");
  EXPECT_FALSE(MainScreen->MenuBgr->Visible());
  PickLetters();
  ASSERT_EQ(CurrentPlayer, 1);
  ASSERT_EQ(LoggedWords(2), 0) << "the human starts";
  EXPECT_EQ(GamePhase, 12);
  EXPECT_EQ(Status(), "ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !");
  EXPECT_EQ(RackLetters(1), 7);
  EXPECT_EQ(RackLetters(2), 7);
  // The 15 by 15 field starts with 225 tiles, and two full racks take 14 of them, which leaves
  // 211.
  EXPECT_EQ(FaceDownTiles(), 225 - 14);
  EXPECT_TRUE(MainScreen->GoButton1->Visible());
  EXPECT_FALSE(MainScreen->GoButton2->Visible());
  ExpectRackConsistent(1);

  const RackWord w = FindRackWord(1, true);
  ASSERT_FALSE(w.word.empty());
  // The word runs along x from the centre cell. Even seven tiles end at x = 14, still on the
  // board.
  for (std::size_t i = 0; i < w.tiles.size(); ++i) LayTile(w.tiles[i], 8 + static_cast<int>(i), 8);
  for (std::size_t i = 0; i < w.tiles.size(); ++i) {
    EXPECT_EQ(Board[8 + i][8].WorkLetter, static_cast<std::uint8_t>(w.word[i]));
    EXPECT_EQ(w.tiles[i]->Left(), CellLeft(8 + static_cast<int>(i)));
  }
  EXPECT_EQ(MovingTile, nullptr);

  Press(MainScreen->GoButton1);
  EXPECT_EQ(LaidWords[1][1].Word.str(), w.word);
  // Laying all seven tiles earns 15 points that the word log does not contain. A logged 20 would
  // then mean a score of 35.
  const int bonus = w.tiles.size() == 7 ? 15 : 0;
  EXPECT_EQ(Players[1].Score, LoggedScore(1) + bonus);
  EXPECT_GT(Players[1].Score, 0);
  EXPECT_EQ(MainScreen->Score1->Caption(), std::to_string(Players[1].Score));
  // Letters are picked by hand before the turn passes.
  EXPECT_EQ(GamePhase, 13);
  EXPECT_EQ(Status(), "ВЫБИРАЙТЕ СЕБЕ БУКВЫ, ИГРОК !");
  EXPECT_EQ(LoggedWords(2), 0);

  PickLetters();
  // The computer may lay a word or exchange letters, and either counts as its answer.
  EXPECT_TRUE(LoggedWords(2) > 0 || Players[2].Passes == 1) << "the computer answered";
  // Integer division drops the remainder, so this holds only if the surplus over the log is a
  // multiple of 15: 15 gives back 15, but 20 would also give 15 and fail.
  EXPECT_EQ(Players[2].Score, LoggedScore(2) + (Players[2].Score - LoggedScore(2)) / 15 * 15);
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(GamePhase, 12);
  EXPECT_EQ(Status(), "ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !");
  EXPECT_EQ(RackLetters(1), 7);
  EXPECT_EQ(RackLetters(2), 7);
  // Tiles only move between field, racks and board, so the sum shows one lost or doubled. It works
  // here because no tile is carried or laid without being accepted.
  EXPECT_EQ(FaceDownTiles() + RackLetters(1) + RackLetters(2) + BoardLetters(), 225);
  EXPECT_TRUE(MainScreen->N1->Enabled());
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
}

TEST_F(GameTest, RefusedWordLeavesTilesAndTurnAndClearsMarks) {
  StartAgainstComputer(1);
  PickLetters();
  const RackWord bad = FindRackWord(1, false);
  // Both tiles are indexed below, so any other length has to end the test here.
  ASSERT_EQ(bad.tiles.size(), 2u);
  LayTile(bad.tiles[0], 8, 8);
  LayTile(bad.tiles[1], 9, 8);
  // The marks are set directly so that the refused move has something to clear. The two laid tiles
  // left blank slots, which are skipped.
  for (TRackTile& s : Racks[1])
    if (s.Letter != kBlank) s.Marked = 1;

  Press(MainScreen->GoButton1);
  EXPECT_TRUE(Saw("НЕИЗВЕСТНОЕ СЛОВО"));
  EXPECT_EQ(bad.tiles[0]->Left(), CellLeft(8));
  EXPECT_EQ(bad.tiles[1]->Left(), CellLeft(9));
  EXPECT_EQ(bad.tiles[0]->Tag(), 1);
  // Refusal keeps the laid letter as work in progress, and the next check shows that nothing was
  // entered as an accepted letter.
  EXPECT_EQ(Board[8][8].WorkLetter, static_cast<std::uint8_t>(bad.word[0]));
  EXPECT_EQ(Board[9][8].Letter, kBlank);
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(GamePhase, 12);
  EXPECT_EQ(Players[1].Score, 0);
  for (const TRackTile& s : Racks[1]) EXPECT_FALSE(s.Marked);
  EXPECT_TRUE(MainScreen->GoButton1->Enabled());
}

TEST_F(GameTest, ExchangeReturnsMarkedTilesFaceDownAndTheComputerMoves) {
  StartAgainstComputer(1);
  PickLetters();
  // Nothing is marked yet, so this press must only bring the message and must not count as a pass.
  Press(MainScreen->ChangeButton1);
  EXPECT_TRUE(Saw("ВЫ НЕ ОТМЕТИЛИ ДЛЯ ЗАМЕНЫ НИ ОДНОЙ БУКВЫ"));
  EXPECT_EQ(RackLetters(1), 7);
  EXPECT_EQ(GamePhase, 12);
  EXPECT_EQ(Players[1].Passes, 0);

  // Tile and letter are noted before the exchange, because afterwards the slots no longer lead to
  // them.
  std::vector<std::pair<vcl::TImage*, std::uint8_t>> marked;
  for (int slot : {1, 3}) {
    Racks[1][slot].Marked = 1;
    marked.emplace_back(TileImageAt(Racks[1][slot].Image), Racks[1][slot].Letter);
  }
  Press(MainScreen->ChangeButton1);
  EXPECT_EQ(Players[1].Passes, 1);
  for (const auto& [tile, letter] : marked) {
    EXPECT_EQ(tile->Tag(), -1);
    // Turns the tile's position back into a cell: a left edge of 387 gives (387 - 163) / 28 = 8.
    // The division truncates, so the next check confirms that the tile stands exactly on its
    // column.
    const int x = (tile->Left() - 163) / 28, y = (tile->Top() - 35) / 28;
    EXPECT_EQ(tile->Left(), CellLeft(x));
    EXPECT_EQ(Board[x][y].BagLetter, letter) << "face down on its cell";
  }
  EXPECT_EQ(GamePhase, 13);
  // Two of seven letters went back. The human has to refill his rack before the computer moves,
  // which is why its answer is checked only after the picking.
  EXPECT_EQ(RackLetters(1), 5);
  PickLetters();
  EXPECT_TRUE(LoggedWords(2) > 0 || Players[2].Passes == 1);
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(RackLetters(1), 7);
  ExpectRackConsistent(1);
}

// The field has run low: the computer's last draw left its rack a tile
// short. The human exchanges, which puts a letter back, and picks a star:
// the computer then moves (and only then draws), and the turn comes back.
TEST_F(GameTest, ComputerMovesAfterAnExchangeWhileItsRackIsShort) {
  StartAgainstComputer(1);
  PickLetters();
  ASSERT_EQ(CurrentPlayer, 1);
  // Two stars stay face down; every other face-down tile leaves the game.
  auto takeOut = [](vcl::TImage* t) {
    // Any tag other than -1 keeps the tile out of the searches for face-down tiles, and the place
    // outside the window keeps it from matching a cell.
    t->SetTag(-3);
    t->SetVisible(false);
    t->SetBounds(-100, -100, t->Width(), t->Height());
  };
  int stars = 0;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      if (Board[x][y].BagLetter == kBlank) continue;
      vcl::TImage* tile = nullptr;
      for (vcl::TImage* t : TileImages)
        if (t->Tag() == -1 && t->Left() == CellLeft(x) && t->Top() == CellTop(y)) tile = t;
      // Each letter still in the field must have its face-down tile on the same cell, or the board
      // and the pictures would disagree from here on.
      ASSERT_NE(tile, nullptr);
      if (stars < 2) {
        ++stars;
        // A star is recorded in three places, the cell's bag letter, the tile's hint and its help
        // context, and all three are changed together.
        Board[x][y].BagLetter = kStar;
        tile->SetHint(std::string(1, static_cast<char>(kStar)));
        tile->SetHelpContext(1);
      } else {
        Board[x][y].BagLetter = kBlank;
        takeOut(tile);
      }
    }
  // The tile is looked up through the slot's image number, so it has to be taken out before that
  // number is cleared.
  takeOut(TileImageAt(Racks[2][7].Image));
  Racks[2][7].Letter = kBlank;
  Racks[2][7].Image = -1;
  ASSERT_EQ(FaceDownTiles(), 2);
  ASSERT_EQ(RackLetters(2), 6);

  Racks[1][1].Marked = 1;
  Press(MainScreen->ChangeButton1);
  ASSERT_EQ(GamePhase, 13);
  ASSERT_EQ(Players[1].Passes, 1);
  // The two stars and the tile just put back.
  ASSERT_EQ(FaceDownTiles(), 3);
  const vcl::TImage* star = nullptr;
  for (const vcl::TImage* t : TileImages)
    if (t->Tag() == -1 && t->Visible() && static_cast<std::uint8_t>(t->Hint()[0]) == kStar) star = t;
  ASSERT_NE(star, nullptr);
  // One tile fills the human's rack from six to seven, which ends the picking and passes the turn.
  ClickTile(star);

  EXPECT_TRUE(LoggedWords(2) > 0 || Players[2].Passes == 1) << "the computer had its turn";
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(GamePhase, 12);
  EXPECT_EQ(Status(), "ВАШ ХОД, ИГРОК, СОСТАВЛЯЙТЕ СЛОВО !");
  EXPECT_EQ(RackLetters(1), 7);
  // Two stars, the human's seven and the computer's six make 15 tiles, and the exchange, the move
  // and the draws only shift them about.
  EXPECT_EQ(FaceDownTiles() + RackLetters(1) + RackLetters(2) + BoardLetters(), 2 + 7 + 6);
  // After its move the computer drew what it may take: the letter, no star.
  int lettersLeft = 0;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) lettersLeft += Board[x][y].BagLetter != kBlank && Board[x][y].BagLetter != kStar;
  // A short rack is right only when no letter other than a star remains face down.
  EXPECT_TRUE(RackLetters(2) == 7 || lettersLeft == 0);
  ExpectRackConsistent(1);
  ExpectRackConsistent(2);
}

// One answer to the question about too many exchanges, and whether the game should continue after
// it.
struct SixthExchange {
  bool yes;
  bool gameGoesOn;
};

class SixthExchangeTest : public PlayTest, public ::testing::WithParamInterface<SixthExchange> {};

TEST_P(SixthExchangeTest, AsksBeforeTheSixthExchangeInARow) {
  // With automatic letters the exchange, the refill and the computer's move all run within one
  // press, so the result can be checked right after it.
  AutoLetterChoice = true;
  StartAgainstComputer(1);
  ASSERT_EQ(CurrentPlayer, 1);
  // Five passes are set directly instead of being played, so the next exchange is the sixth.
  Players[1].Passes = 5;
  Racks[1][2].Marked = 1;
  // The answer must be ready before the press, since the question comes up while the press is
  // handled.
  AnswerQuestions(GetParam().yes);
  Press(MainScreen->ChangeButton1);
  EXPECT_TRUE(Saw("СДЕЛАНО СЛИШКОМ МНОГО ЗАМЕН ПОДРЯД"));
  EXPECT_EQ(GameStopped, !GetParam().gameGoesOn);
  EXPECT_EQ(MainScreen->MenuBgr->Visible(), !GetParam().gameGoesOn);
  if (GetParam().gameGoesOn) {
    // The sixth exchange is counted, and the turn has already come back from the computer.
    EXPECT_EQ(Players[1].Passes, 6);
    EXPECT_EQ(CurrentPlayer, 1);
  } else {
    EXPECT_EQ(Players[1].Passes, 5) << "no exchange";
    EXPECT_TRUE(MainScreen->N17->Enabled());
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, SixthExchangeTest,
                         ::testing::Values(SixthExchange{true, true}, SixthExchange{false, false}));

TEST_F(GameTest, RecallBringsLaidTilesHome) {
  StartAgainstComputer(1);
  PickLetters();
  const std::vector<vcl::TImage*> rack = RackTiles(1);
  // Three scattered cells that form no word: recalling must not depend on how the tiles lie.
  LayTile(rack[0], 8, 8);
  LayTile(rack[4], 8, 9);
  LayTile(rack[6], 3, 3);
  EXPECT_EQ(RackLetters(1), 4);
  MainScreen->RecallLaidTiles();
  EXPECT_EQ(RackLetters(1), 7);
  ExpectRackConsistent(1);
  for (auto [x, y] : {std::pair{8, 8}, {8, 9}, {3, 3}}) {
    EXPECT_EQ(Board[x][y].WorkLetter, kBlank);
    EXPECT_EQ(Board[x][y].Image, -1);
  }
}

// Twenty turns of each side with automatic letters: the human lays a word
// across a laid one when his rack allows it and exchanges otherwise.
TEST_F(GameTest, TwentyTurnsRunAndScoresMatchTheLog) {
  AutoLetterChoice = true;
  // Agreeing to any question keeps the game going if the human has to exchange six times in a row.
  AnswerQuestions(true);
  StartAgainstComputer(3);
  ASSERT_FALSE(GameStopped);
  ASSERT_EQ(CurrentPlayer, 1);
  // Counted by the test itself, because the log holds word points without the premium for laying
  // all seven tiles.
  int humanBonuses = 0;
  for (int turn = 0; turn < 20 && !GameStopped; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    const int wordsBefore = LoggedWords(1);
    const Placement p = FindCrossingPlacement(1);
    if (!p.tiles.empty()) {
      for (std::size_t i = 0; i < p.tiles.size(); ++i) LayTile(p.tiles[i], p.cells[i].first, p.cells[i].second);
      const bool allSeven = p.tiles.size() == 7;
      Press(MainScreen->GoButton1);
      // The log grows only if the word was accepted; stopping here keeps a refused word from
      // upsetting the later turns.
      ASSERT_GT(LoggedWords(1), wordsBefore) << "the word was refused";
      humanBonuses += allSeven;
    } else {
      for (TRackTile& s : Racks[1])
        if (s.Letter != kBlank) s.Marked = 1;
      Press(MainScreen->ChangeButton1);
    }
    ASSERT_FALSE(GameStopped);
    EXPECT_EQ(CurrentPlayer, 1);
    EXPECT_EQ(GamePhase, 12);
    // With two such moves so far, the score must stand 30 above the logged points.
    EXPECT_EQ(Players[1].Score, LoggedScore(1) + 15 * humanBonuses);
    const int computerPremiums = Players[2].Score - LoggedScore(2);
    EXPECT_GE(computerPremiums, 0);
    EXPECT_EQ(computerPremiums % 15, 0);
    EXPECT_EQ(MainScreen->Score2->Caption(), std::to_string(Players[2].Score));
    EXPECT_EQ(FaceDownTiles() + RackLetters(1) + RackLetters(2) + BoardLetters(), 225);
    ExpectRackConsistent(1);
    ExpectRackConsistent(2);
  }
  // Makes sure the run really laid words and did not pass its checks on exchanges alone.
  EXPECT_GT(LoggedWords(1), 3);
  EXPECT_GT(LoggedWords(2), 3);
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
}

TEST_F(GameTest, TwoPlayersTakeTurnsAndTheButtonsChangeSides) {
  AutoLetterChoice = true;
  StartTwoPlayers(1);
  ASSERT_FALSE(GameStopped);
  EXPECT_EQ(GameMode, 1);
  EXPECT_EQ(rtl::Cp1251ToUtf8(Players[2].Name.str()), "ИГРОК 2");
  EXPECT_EQ(RackLetters(1), 7);
  EXPECT_EQ(RackLetters(2), 7);
  // Who starts is read from the game instead of assumed, so the checks below work for either
  // player.
  const int first = CurrentPlayer;
  // Only the player to move has his buttons, and the preview button and the logo swap sides with
  // the turn.
  auto expectSide = [](int player) {
    EXPECT_EQ(MainScreen->GoButton1->Visible(), player == 1);
    EXPECT_EQ(MainScreen->ChangeButton1->Visible(), player == 1);
    EXPECT_EQ(MainScreen->GoButton2->Visible(), player == 2);
    EXPECT_EQ(MainScreen->ChangeButton2->Visible(), player == 2);
    EXPECT_EQ(MainScreen->PreviewButton->Left(), player == 1 ? 75 : 702);
    EXPECT_EQ(MainScreen->Vintrel_logo->Left(), player == 1 ? 640 : 20);
    EXPECT_TRUE(MainScreen->PreviewButton->Visible());
    EXPECT_FALSE(MainScreen->HintButton->Visible());
  };
  expectSide(first);

  const RackWord w = FindRackWord(first, true);
  ASSERT_FALSE(w.word.empty());
  // This word runs along y, the other direction from the game against the computer.
  for (std::size_t i = 0; i < w.tiles.size(); ++i) LayTile(w.tiles[i], 8, 8 + static_cast<int>(i));
  Press(first == 1 ? MainScreen->GoButton1 : MainScreen->GoButton2);
  EXPECT_EQ(LaidWords[1][first].Word.str(), w.word);
  // 3 - first names the other player: 1 becomes 2 and 2 becomes 1.
  EXPECT_EQ(CurrentPlayer, 3 - first);
  EXPECT_EQ(RackLetters(first), 7);
  expectSide(3 - first);
  EXPECT_EQ(Status(), "ВАШ ХОД, " + rtl::Cp1251ToUtf8(Players[CurrentPlayer].Name.str()) + ", СОСТАВЛЯЙТЕ СЛОВО !");
}

}  // namespace
}  // namespace playtest
