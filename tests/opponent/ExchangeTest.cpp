// The computer's letter exchange.
#include <algorithm>

#include "OpponentTest.h"

using namespace opptest;
using namespace VirtOpp;

namespace {

// The letters lying face down on the field, sorted, in UTF-8.
std::vector<std::string> FaceDown() {
  std::vector<std::string> out;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y)
      if (Board[x][y].BagLetter != kBlank)
        out.push_back(Board[x][y].BagLetter == kStar ? "*" : Text(std::string(1, static_cast<char>(Board[x][y].BagLetter))));
  std::sort(out.begin(), out.end());
  return out;
}

struct ExchangeCase {
  const char* rack;
  int intellect;
  int passes;
  const char* kept;                    // the rack afterwards
  std::vector<std::string> givenBack;  // sorted
};

class Exchange : public OpponentTest, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(Exchange, GivesBackConsonantsFirstAndEverythingLater) {
  const ExchangeCase& c = GetParam();
  SetRack(2, c.rack);
  Intellect = static_cast<std::uint8_t>(c.intellect);
  Players[2].Passes = static_cast<std::uint8_t>(c.passes);
  DemoMode = true;
  bool stopped = false;
  ComputerExchangeLetters(2, stopped);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(RackText(2), c.kept);
  EXPECT_EQ(FaceDown(), c.givenBack);
  EXPECT_EQ(Players[2].Passes, c.passes + 1);
  for (const TRackTile& t : Racks[2]) EXPECT_EQ(t.Marked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Exchange,
    ::testing::Values(ExchangeCase{"КОТЕЛОК", 2, 0, ".О.Е.О.", {"К", "К", "Л", "Т"}},
                      ExchangeCase{"КОТЕЛОК", 3, 1, ".О.Е.О.", {"К", "К", "Л", "Т"}},
                      ExchangeCase{"КОТЕЛОК", 1, 0, ".......", {"Е", "К", "К", "Л", "О", "О", "Т"}},
                      ExchangeCase{"КОТЕЛОК", 2, 2, ".......", {"Е", "К", "К", "Л", "О", "О", "Т"}},
                      // Vowels and stars stay; the exchange still counts.
                      ExchangeCase{"АЯУ*", 3, 0, "АЯУ*...", {}},
                      // Ы, Э and Ю go back with the consonants.
                      ExchangeCase{"ЫЭЮИ", 2, 0, "...И...", {"Ы", "Э", "Ю"}}));

TEST_F(OpponentTest, AfterFiveExchangesTheHumanIsAskedAndNoEndsTheGame) {
  SetRack(2, "КОТ");
  Players[2].Passes = 5;
  DemoMode = false;  // no message window here answers: no
  bool stopped = false;
  ComputerExchangeLetters(2, stopped);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(RackText(2), "КОТ....");
  EXPECT_EQ(Players[2].Passes, 5);

  // In a demonstration nobody is asked.
  DemoMode = true;
  stopped = false;
  ComputerExchangeLetters(2, stopped);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(RackText(2), ".......");
}

}  // namespace
