// The move check and the letter exchange.
#include "game/Routines.h"

#include <algorithm>
#include <vector>

#include "game/Procs.h"
#include "game/ProcsUi.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/Controls.h"

namespace {

struct Offsets {
  std::uint16_t dx = 0, dy = 0;
};

// Where the message window goes, from the cell where the reading started.
Offsets RuleA(int x, int y) {
  return {static_cast<std::uint16_t>(x <= 8 ? 28 * x + 205 : 28 * x - 176),
          static_cast<std::uint16_t>(y <= 8 ? 28 * y + 95 : 28 * y - 71)};
}
Offsets RuleB(int x, int y) {
  return {static_cast<std::uint16_t>(x <= 8 ? 28 * x + 180 : 28 * x - 146),
          static_cast<std::uint16_t>(y <= 8 ? 28 * y + 115 : 28 * y - 91)};
}
Offsets RuleC(int x, int y) {
  return {static_cast<std::uint16_t>(x <= 8 ? 450 : 20), static_cast<std::uint16_t>(y <= 8 ? 400 : 50)};
}

struct Span {
  std::uint8_t first = 0, last = 0, line = 0, dir = 0;
};

void ClearIsNew() {
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) Board[x][y].IsNew = 0;
}

void SetClockColour(vcl::TLabel* label, TColor c, bool repaint) {
  if (!label) return;
  label->Font().SetColor(c);
  if (repaint) label->Repaint();
}

// A rule fault: the word (and the other one for a repeat) blinks while the
// message shows; the stars go back and the tiles stay where they lie.
void Fault(const Span& w, const Span* other, Offsets at, const char* utf8Text) {
  HighlightWord(0, w.first, w.last, w.line, w.dir);
  if (other) HighlightWord(0, other->first, other->last, other->line, other->dir);
  PlaySample(SndError);
  ShowMessageAt(at.dx, at.dy, rtl::Ansi(utf8Text));
  HighlightWord(1, w.first, w.last, w.line, w.dir);
  if (other) HighlightWord(1, other->first, other->last, other->line, other->dir);
  RestoreStars();
  ClearIsNew();
}

// The quick look has this many score labels over the board.
constexpr std::size_t kScoreLabels = 7;

// Committing sets once the first word of the move is committed: from then on
// the stars belong to the board and nothing may restore them.
void CheckMove(std::uint8_t Player, bool& Stopped, bool& Committing) {
  // Every word the move forms: seven tiles along a long word make seven
  // cross words and the word along the row.
  std::vector<TMoveWord> words;
  ClearStarCells();
  bool firstMove = true;
  for (int p = 1; p <= 4; ++p)
    if (!LaidWords[1][p].Word.empty()) firstMove = false;
  int star = 1;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      TBoardCell& c = Board[x][y];
      if (c.WorkLetter == kStar) {
        c.WorkLetter = kPendingStar;
        if (star <= 8) StarCells[star++] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
      }
      if (c.WorkLetter != kBlank) c.IsNew = 1;
    }

  // A new tile is read in each direction until a word of that direction
  // through it has been accepted, so that every run of new tiles, also one
  // lying against another new run, has its crossing words checked.
  bool doneAcross[17][17] = {}, doneDown[17][17] = {};

  bool anyWord = false, pendingInSweep = false, acceptedInSweep = false;
  Span pending;
  Offsets current;
  do {
    CurrentWord.clear();
    pendingInSweep = acceptedInSweep = false;
    for (std::uint8_t dir = 1; dir <= 2; ++dir) {
      const bool across = dir == 1;
      for (int line = 1; line <= 15; ++line) {
        int p = 1;
        while (p <= 15) {
          const int x = across ? p : line, y = across ? line : p;
          TBoardCell& cell = Board[x][y];
          const bool done = across ? doneAcross[x][y] : doneDown[x][y];
          if (cell.WorkLetter == kBlank || cell.Letter != kBlank || done) {
            ++p;
            continue;
          }
          Span w;
          w.line = static_cast<std::uint8_t>(line);
          w.dir = dir;
          rtl::ShortString<16> word;
          WordMarkTaken = false;
          ExtractWord(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), dir, w.first, w.last,
                      WordMarkTaken, word);
          CurrentWord = word;
          if (WordMarkTaken) WordMarks[x][y] = 3;
          if (word.empty()) {
            ++p;
            continue;
          }
          anyWord = true;
          if (!ResolveStars(w.first, w.last, w.line, dir)) {
            RestoreStars();
            ClearIsNew();
            return;
          }
          if (across && word.size() == 1) {
            Fault(w, nullptr, RuleA(x, y), "ЭТО ПРОСТО БУКВА. ОДИНОКАЯ БУКВА, А НЕ СЛОВО!");
            return;
          }
          if (CurrentWord.empty() || static_cast<std::uint8_t>(CurrentWord[0]) == kPendingStar) {
            ++p;
            continue;
          }
          const Offsets at = across ? RuleB(x, y) : RuleA(x, y);
          current = at;
          bool found = FindInDictionary(CurrentWord.view());
          if (DictOptions[0]) {
            HighlightWord(0, w.first, w.last, w.line, dir);
            bool added = false;
            try {
              added = CheckUserWordLists(found, at.dx, at.dy);
            } catch (...) {
              // A list that cannot be read or written: the word's tiles lose
              // their mark and show again before the error reaches its box.
              HighlightWord(1, w.first, w.last, w.line, dir);
              throw;
            }
            HighlightWord(1, w.first, w.last, w.line, dir);
            if (added) found = true;
          }
          if (!found) {
            Fault(w, nullptr, at, "НЕИЗВЕСТНОЕ СЛОВО. ВОЗМОЖНО ОНО СОДЕРЖИТ ОШИБКИ.");
            return;
          }
          if (!IsWordAnchored(w.line, w.first, w.last, firstMove, dir)) {
            pending = w;
            pendingInSweep = true;
            p = w.last + 1;
            continue;
          }
          if (!AllowRepeats) {
            Span logged;
            logged.line = 0;
            if (IsWordLaid(CurrentWord.view(), logged.first, logged.last, logged.line, logged.dir)) {
              Fault(w, &logged, RuleC(x, y), "ТАКОЕ СЛОВО УЖЕ ПРИСУТСТВУЕТ НА ИГРОВОМ ПОЛЕ");
              return;
            }
            bool sameWordHere = false;
            for (const TMoveWord& m : words) {
              if (m.Word.empty() || m.Word.view() != CurrentWord.view()) continue;
              // The same down word at the same place, read once more, is no repeat.
              if (!across && m.Dir == 2 && m.First == w.first && m.Line == w.line) {
                sameWordHere = true;
                break;
              }
              Span other{m.First, m.Last, m.Line, m.Dir};
              Fault(w, &other, RuleC(x, y), "ВЫ ПЫТАЕТЕСЬ ВЫСТАВИТЬ ДВА РАЗА ОДНО И ТО ЖЕ СЛОВО");
              return;
            }
            if (sameWordHere) {
              p = w.last + 1;
              continue;
            }
          }
          firstMove = false;
          TMoveWord& m = words.emplace_back();
          m.Word = CurrentWord.view();
          m.Line = w.line;
          m.First = w.first;
          m.Last = w.last;
          m.Dir = dir;
          for (int i = w.first; i <= w.last; ++i) {
            const int cx = across ? i : line, cy = across ? line : i;
            Board[cx][cy].IsNew = 0;
            (across ? doneAcross : doneDown)[cx][cy] = true;
          }
          acceptedInSweep = true;
          p = w.last + 1;
        }
      }
    }
  } while (pendingInSweep && acceptedInSweep);

  ClearIsNew();
  if (!anyWord) {
    PlaySample(SndError);
    ShowMessageAt(240, 200,
                  QuickLook ? rtl::Ansi("НА ИГРОВОМ ПОЛЕ НЕТ НОВЫХ СЛОВ. АНАЛИЗИРОВАТЬ НЕЧЕГО")
                            : rtl::Ansi("ПРЕЖДЕ ЧЕМ НАЖИМАТЬ КНОПКУ \"ХОЖУ\" СЛЕДУЕТ СОСТАВИТЬ ХОТЯ БЫ ОДНО СЛОВО"));
    QuickLook = false;
    return;
  }
  if (pendingInSweep) {
    MoveAccepted = false;
    HighlightWord(0, pending.first, pending.last, pending.line, pending.dir);
    PlaySample(SndError);
    ShowMessageAt(current.dx, current.dy,
                  firstMove ? rtl::Ansi("ПЕРВОЕ СЛОВО ДОЛЖНО ЗАХВАТЫВАТЬ БУКВОЙ ЧЕРНУЮ ЯЧЕЙКУ")
                            : rtl::Ansi("СЛОВО НЕ ПЕРЕСЕКАЕТСЯ С ОСТАЛЬНЫМИ. ЭТО НЕДОПУСТИМО"));
    HighlightWord(1, pending.first, pending.last, pending.line, pending.dir);
    RestoreStars();
    return;
  }

  std::uint8_t bonus[17][17];
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) bonus[x][y] = Board[x][y].Bonus;
  const std::size_t shown = std::min(words.size(), kScoreLabels);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const TMoveWord& m = words[i];
    if (QuickLook && i >= shown) break;
    HintUsed = false;
    for (const TCandidate& h : Hints)
      if (h.Word.view() == m.Word.view() && h.Start == m.First && h.Line == m.Line && h.Dir == m.Dir) {
        HintUsed = true;
        break;
      }
    if (QuickLook) {
      const std::uint8_t s = ScoreWord(Player, m.Line, m.First, m.Last, m.Dir);
      if (vcl::TLabel* l = WordScoreLabels[static_cast<int>(i) + 1]) {
        l->SetCaption("+" + std::to_string(s));
        if (m.Dir == 1)
          l->SetBounds(28 * m.First + 168, 28 * m.Line + 25, l->Width(), l->Height());
        else
          l->SetBounds(28 * m.Line + 178, 28 * m.First + 50, l->Width(), l->Height());
        l->Font().SetColor(HintUsed ? 0x0000FF : 0xFFFFFF);
        l->SetColor(HintUsed ? 0x000080 : 0xFF0000);
        l->SetEnabled(true);
        l->SetVisible(true);
        l->BringToFront();
        l->Repaint();
      }
    } else {
      Committing = true;
      SetTimerEnabled(MoveTimerRef, false);
      if (MoveTimeLimit) {
        SetClockColour(Clock1Label, 0x808080, false);
        SetClockColour(Clock2Label, 0x808080, false);
      }
      CommitWord(m.Line, m.First, m.Last, m.Dir);
      const std::uint8_t s = ScoreWord(Player, m.Line, m.First, m.Last, m.Dir);
      AddLaidWord(Player, m.Word.view(), m.First, m.Last, m.Line, m.Dir, s);
      if (Player >= 1 && Player <= 4) Players[Player].Passes = 0;
    }
  }

  if (QuickLook) {
    if (MoveTimeLimit) {
      SetClockColour(Clock1Label, 0x808080, true);
      SetClockColour(Clock2Label, 0x808080, true);
      SetTimerEnabled(MoveTimerRef, false);
    }
    BlinkWordScores(1, static_cast<std::uint8_t>(shown + 1));
    RestoreStars();
    for (int x = 1; x <= 15; ++x)
      for (int y = 1; y <= 15; ++y) Board[x][y].Bonus = bonus[x][y];
    if (MoveTimeLimit) {
      if (CurrentPlayer == 1)
        SetClockColour(Clock1Label, 0x00FF00, false);
      else
        SetClockColour(Clock2Label, 0xFF00FF, false);
      SetTimerEnabled(MoveTimerRef, true);
    }
    return;
  }

  // The stars of this move are committed now; nothing may restore them later.
  ClearStarCells();
  if (CountEmptyRackSlots(Player) == 7) {
    PlaySample(SndBonus2);
    ShowStatus(rtl::Ansi("ПРЕМИЯ ЗА 7 БУКВ:  +15"), 0x008000);
    Delay(2000);
    AnimateScore(Player, 15);
    Delay(700);
  }
  ClearStrayLetters();
  CheckScoreLimit(Stopped);
  MoveAccepted = true;
}

}  // namespace

// A dictionary that cannot be read (or any other error) ends the check on its
// way to the error box; before the commit the move is still the player's, so
// its stars go back to their star state and ask again at the next press.
void CheckPlayerMove(std::uint8_t Player, bool& Stopped) {
  bool committing = false;
  try {
    CheckMove(Player, Stopped, committing);
  } catch (...) {
    if (!committing) {
      RestoreStars();
      ClearIsNew();
    }
    throw;
  }
}

void ExchangeLetters(std::uint8_t Player, bool& Stopped) {
  if (Stopped || Player < 1 || Player > 4) return;
  if (Player == 1) PlaySample(SndChange1);
  if (Player == 2) PlaySample(SndChange2);
  auto& rack = Racks[Player];
  for (int k = 1; k <= 4; ++k) {
    for (TRackTile& t : rack) {
      if (!t.Marked) continue;
      vcl::TImage* P = TileImageAt(t.Image);
      if (!P) continue;
      P->SetTransparent(true);
      P->Picture().LoadFromFile("GRAFIX\\ANIMATIO\\explos" + std::to_string(k) + ".gif");
      P->Repaint();
    }
    Delay(35);
  }
  // Only a tile that really went back makes the exchange count as a pass.
  bool exchanged = false;
  for (TRackTile& t : rack) {
    if (!t.Marked) continue;
    t.Marked = 0;
    vcl::TImage* P = TileImageAt(t.Image);
    if (P) P->SetTransparent(false);
    std::uint8_t X = 0, Y = 0;
    if (!RandomBagCell(X, Y)) {
      // No face-down slot is free (a damaged save): the tile stays in the rack.
      if (P)
        if (vcl::TPicture* pic = TilePicture(0, t.Letter)) P->Picture().Assign(pic);
      continue;
    }
    Board[X][Y].BagLetter = t.Letter;
    if (P) {
      P->SetBounds(28 * X + 163, 28 * Y + 35, P->Width(), P->Height());
      P->SetTag(-1);
      if (vcl::TPicture* pic = TilePicture(1, kStar)) P->Picture().Assign(pic);
      P->SetVisible(false);
      P->Repaint();
    }
    t.Letter = kBlank;
    t.Image = -1;
    exchanged = true;
  }
  if (exchanged) Players[Player].Passes = static_cast<std::uint8_t>(Players[Player].Passes + 1);
}
