// Word scoring with its announcements, the score count, the score limit and
// the winner.
#include "game/Procs.h"
#include "game/ProcsUi.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/Controls.h"

namespace {

// Turns a laid word into points, announces them and counts them up on the score label. ScoreWord
// adds letter values, applies premiums, the long word bonus and the hint deduction in that order,
// then passes the result to AnimateScore, which stores the new score and runs the count. Under
// QuickLook it only computes, apart from using up the Bonus cells, which CheckMove saves and
// restores. The score limit is read from the text in GameLimit, both for the blink during the
// count and for ending the game. The blinking loops pause through Delay, so a skip or a stopped
// game shortens them.
std::string Num(int n) { return std::to_string(n); }

// The tile pictures standing on board cell (x, y) by the board geometry.
template <class F>
void ForTilesOnCell(int x, int y, F&& f) {
  // A tile counts only when its corner is exactly on the cell, so one in mid-flight is passed
  // over, and so is one with Tag -1, which an exchange has returned.
  for (vcl::TImage* t : TileImages)
    if (t && t->Left() == CellLeft(x) && t->Top() == CellTop(y) && t->Tag() != -1) f(t);
}

void ShowScorePicture(const char* gameName) {
  if (!ScoreImage) return;
  // A missing decoration must not cut the count short: the word is already
  // committed, and its points are added whatever the picture does.
  try {
    ScoreImage->Picture().LoadFromFile(gameName);
  } catch (const vcl::Exception&) {
  }
  ScoreImage->Repaint();
}

void SetScoreFont(TColor c) {
  if (ScoreLabel) ScoreLabel->Font().SetColor(c);
}

void ShowCount(int n) {
  if (!ScoreLabel) return;
  ScoreLabel->SetCaption(Num(n));
  ScoreLabel->Repaint();
}

// Tells a "Score-" limit from a "Time-" one, whose digits ScoreLimitText would return just as
// readily.
bool IsScoreLimit() {
  std::string_view limit = GameLimit.view();
  std::size_t dash = limit.find('-');
  return dash != std::string_view::npos && limit.substr(0, dash) == "Score";
}

void LimitTest(int n) {
  // Compared as text, so a limit without digits gives an empty string that matches no count. The
  // blink comes in the middle of the count, at the moment the number is reached.
  if (IsScoreLimit() && Num(n) == ScoreLimitText()) BlinkScoreLimit();
}

}  // namespace

// The limit is read from the four characters after the first "-"; only the
// digits at their start count, so that a one-digit limit followed by the
// per-move limit (" Move-") reads as that digit and not as no number at all.
std::string ScoreLimitText() { return ScoreLimitText(GameLimit.view()); }

std::string ScoreLimitText(std::string_view limit) {
  std::size_t dash = limit.find('-');
  if (dash == std::string_view::npos) return {};
  // "Score-5  Move-3 " yields "5  M" here and then "5"; "Score-1500 " yields "1500".
  std::string_view four = limit.substr(dash + 1, 4);
  while (!four.empty() && four.front() == ' ') four.remove_prefix(1);
  std::string digits;
  for (char c : four) {
    if (c < '0' || c > '9') break;
    digits += c;
  }
  return digits;
}

// Returns the points of one word for the log. Outside QuickLook it has already added them to the
// player's score, so the caller must not add them again. HintUsed must be set for this very word
// beforehand.
std::uint8_t ScoreWord(std::uint8_t Player, std::uint16_t Line, std::uint16_t First, std::uint16_t Last,
                       std::uint8_t Dir) {
  std::uint8_t s = 0, M = 0;
  bool blue = false, red = false;
  auto cellOf = [&](int i, int& x, int& y) {
    x = Dir == 1 ? i : Line;
    y = Dir == 1 ? Line : i;
  };
  for (int i = First; i <= Last; ++i) {
    int x, y;
    cellOf(i, x, y);
    if (x < 1 || x > 15 || y < 1 || y > 15) continue;
    // A reference, because the Bonus change below has to reach the board.
    TBoardCell& c = Board[x][y];
    std::uint8_t v = LetterValue(ShownLetter(x, y));
    // Bonus 2 and 4 double and triple the letter alone; 3 and 5 add 2 and 3 to the word factor M,
    // which is applied after the sum. Letters worth 3 and 2, the first on Bonus 2 and the second
    // on Bonus 3, make 6 + 2 = 8, and then 8 x 2 = 16.
    switch (c.Bonus) {
      case 2: v = static_cast<std::uint8_t>(v * 2); break;
      case 4: v = static_cast<std::uint8_t>(v * 3); break;
      case 3: blue = true; M = static_cast<std::uint8_t>(M + 2); break;
      case 5: red = true; M = static_cast<std::uint8_t>(M + 3); break;
      default: break;
    }
    // Words of one move are scored in turn, so a crossing word scored later finds 1 here and gets
    // no premium for the shared cell.
    if (c.Bonus >= 2 && c.Bonus <= 5) c.Bonus = 1;  // a premium counts once
    s = static_cast<std::uint8_t>(s + v);
  }

  if (!QuickLook) {
    const char* text;
    audio::Handle sound = 0;
    if (s <= 10) {
      text = "ВЕРНОЕ СЛОВО:   +";
      sound = SndGoodScore1;
    } else if (s <= 20) {
      text = "НЕПЛОХОЕ СЛОВО:   +";
      sound = SndGoodScore2;
    } else if (s <= 40) {
      text = "ОТЛИЧНОЕ СЛОВО:   +";
      sound = SndGoodScore3;
    } else {
      text = "ПРОСТО ВЕЛИКОЛЕПНО !!!   +";
    }
    ShowStatus(rtl::Ansi(text) + Num(s), kTeal);
    if (sound) PlaySample(sound);

    // An even number of flips leaves each tile as visible as it was before.
    for (int k = 0; k < 16; ++k) {
      ProcessMessages();
      for (int i = First; i <= Last; ++i) {
        int x, y;
        cellOf(i, x, y);
        ForTilesOnCell(x, y, [](vcl::TImage* t) {
          t->SetVisible(!t->Visible());
          t->Repaint();
        });
      }
      Delay(50);
    }
  }

  // Announces the points before multiplying, so the status line shows the sum and the factor.
  auto premium = [&](const char* text, TColor colour) {
    if (!QuickLook) {
      PlaySample(SndBonus1);
      ShowStatus(rtl::Ansi(text) + Num(s) + " x " + Num(M), colour);
      Delay(700);
    }
    s = static_cast<std::uint8_t>(s * M);
  };
  // Colours are in blue, green, red byte order: 0xFF0000 is blue and 0x000080 a dark red.
  if (blue) premium("СИНЯЯ ПРЕМИЯ:   +", 0xFF0000);
  if (red) premium("КРАСНАЯ ПРЕМИЯ:   +", 0x000080);

  const int L = Last - First + 1;
  // Added after the premiums, so the length is never multiplied: a word of 9 letters gains exactly
  // 9.
  if (L > 7) {
    if (!QuickLook) {
      PlaySample(SndBonus2);
      ShowStatus(rtl::Ansi("ПРЕМИЯ ЗА ДЛИННОЕ СЛОВО:   +") + Num(L), kTeal);
      Delay(2000);
    }
    s = static_cast<std::uint8_t>(s + L);
  }

  if (HintUsed) {
    int d = 0;
    bool deducts = true;
    // The deduction depends on HintAllowance and uses whole division: 24 points lose 24 / 5 + 1 =
    // 5 at allowance 5, but 24 / 3 + 1 = 9 at 7. Other allowances take nothing.
    switch (HintAllowance) {
      case 3: d = s / 8 + 1; break;
      case 5: d = s / 5 + 1; break;
      case 7: d = s / 3 + 1; break;
      case 10: d = s / 2 - 1; break;
      case 11: d = s / 2; break;
      default: deducts = false; break;
    }
    if (deducts) {
      const auto deduction = static_cast<std::uint8_t>(d);
      if (!QuickLook) ShowStatus(rtl::Ansi("ЗА ПОДСКАЗКУ !   -") + Num(deduction), 0x0000FF);
      s = static_cast<std::uint8_t>(s - deduction);
      if (!QuickLook) {
        rtl::Randomize();
        if (rtl::Random(100) < 33)
          PlaySample(SndHint1);
        else if (rtl::Random(100) < 66)
          PlaySample(SndHint2);
        else if (rtl::Random(100) < 99)
          PlaySample(SndHint3);
        Delay(1000);
      }
    }
  }

  if (!QuickLook) AnimateScore(Player, s);
  return s;
}

void AnimateScore(std::uint8_t Player, std::int16_t Points) {
  if (Player == 1) {
    const int old = Players[1].Score;
    // Stored before the count starts, so the points stand even if the pauses are cut short.
    Players[1].Score = static_cast<std::uint16_t>(old + Points);
    ShowScorePicture("GRAFIX\\ScrG2.bmp");
    SetScoreFont(0xFFFFFF);
    PlaySample(SndScore2);
    for (int k = 0; k <= Points; ++k) {
      const int n = static_cast<std::uint16_t>(old + k);
      ShowCount(n);
      LimitTest(n);
      Delay(10);
    }
    SetScoreFont(0x00FF00);
    ShowScorePicture("GRAFIX\\ScrG1.bmp");
    Delay(500);
  } else if (Player == 2) {
    const int old = Players[2].Score;
    const int target = static_cast<std::uint16_t>(old + Points);
    Players[2].Score = static_cast<std::uint16_t>(target);
    ShowScorePicture("GRAFIX\\ScrM2.bmp");
    SetScoreFont(Points < 1 ? 0x000000 : 0xFFFFFF);
    PlaySample(SndScore1);
    // This count can also run down: from 50 with -3 points it shows 49, 48 and 47. With 0 points
    // the loop does not run.
    const int step = Points > 0 ? 1 : -1;
    for (int n = old; n != target;) {
      n += step;
      ShowCount(n);
      LimitTest(n);
      Delay(10);
    }
    SetScoreFont(0xFF00FF);
    ShowScorePicture("GRAFIX\\ScrM1.bmp");
    Delay(500);
  }
}

void CheckScoreLimit(bool& Reached) {
  if (!IsScoreLimit()) return;
  const std::string digits = ScoreLimitText();
  // At most four digits arrive here, so stoi cannot overflow; the empty text is caught because
  // stoi would throw on it.
  const int n = digits.empty() ? 0 : std::stoi(digits);
  for (int p = 1; p <= 4; ++p)
    if (Players[p].Score >= n) {
      // Reached is only ever set, never cleared, so a stop the caller already holds survives.
      Reached = true;
      return;
    }
}

void BlinkScoreLimit() {
  PlaySample(SndScoreLimit);
  SetScoreFont(0x00FFFF);
  // 24 flips, an even number, bring the label back to its former visibility.
  for (int k = 0; k < 24; ++k) {
    if (ScoreLabel) {
      ScoreLabel->SetVisible(!ScoreLabel->Visible());
      ScoreLabel->Repaint();
    }
    Delay(50);
  }
  SetScoreFont(0xFFFFFF);
}

void BlinkWordScores(std::uint8_t Mode, std::uint8_t Count) {
  SetScreenCursor(vcl::crHourGlass);
  if (Mode != 1) return;
  // Always odd, so labels that start visible end hidden: a Count of 3 gives 9 flips.
  const auto times = static_cast<std::uint8_t>(2 * Count + 3);
  for (int k = 0; k < times; ++k) {
    for (vcl::TLabel* l : WordScoreLabels) {
      if (!l) continue;
      // Enabled marks the labels CheckMove has filled for this look; the others keep their
      // visibility.
      if (l->Enabled()) l->SetVisible(!l->Visible());
      l->Repaint();
    }
    Delay(400);
    if (GameStopped) return;
  }
  for (vcl::TLabel* l : WordScoreLabels)
    if (l) l->SetEnabled(false);
}

std::uint8_t GetLeader() {
  if (DemoMode) return 5;
  const int s[5] = {0, Players[1].Score, Players[2].Score, Players[3].Score, Players[4].Score};
  for (int p = 1; p <= 4; ++p) {
    bool highest = true;
    // A tie rules out both players, so 120 to 120 ends in 0, while 120 to 95 gives 1.
    for (int q = 1; q <= 4; ++q)
      if (q != p && s[p] <= s[q]) highest = false;
    if (highest) {
      // A win by player 2 is reported as 2 only in GameMode 1; otherwise it shares the value 5
      // with demo mode.
      if (p == 2) return GameMode == 1 ? 2 : 5;
      return static_cast<std::uint8_t>(p);
    }
  }
  return 0;
}
