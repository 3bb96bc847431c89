// Star tiles: asking the letter of each laid star, and putting stars back.
#include "game/Procs.h"
#include "game/ProcsUi.h"
#include "game/Strwnd.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timer.h"

void ClearStarCells() { StarCells.Fill(TStarCell()); }

bool AskStarLetter(std::uint16_t DX, std::uint16_t DY, std::uint8_t X, std::uint8_t Y) {
  SetScreenCursor(vcl::crDefault);
  TStarWindow* w = StarWindow;
  if (!w) return false;
  const int oldLeft = w->Left(), oldTop = w->Top();
  w->SetBounds(oldLeft + DX, oldTop + DY, w->Width(), w->Height());
  if (ShadowForm) ShadowForm->SetBounds(w->Left() + 7, w->Top() + 7, w->Width(), w->Height());
  // The clock stands while the window is open and runs on afterwards only
  // if it ran before: a quick look keeps it stopped throughout.
  const bool clockRan = MoveTimerRef && MoveTimerRef->Enabled();
  if (MoveTimeLimit) SetTimerEnabled(MoveTimerRef, false);
  if (ShadowForm) ShadowForm->Show();
  const int result = w->ShowModal();
  if (ShadowForm) ShadowForm->Hide();
  if (MoveTimeLimit && clockRan) SetTimerEnabled(MoveTimerRef, true);
  bool chosen = false;
  if (result == vcl::mrYes && IsLetterCode(static_cast<std::uint8_t>(w->Tag()))) {
    Board[X][Y].WorkLetter = static_cast<std::uint8_t>(w->Tag());
    chosen = true;
  }
  w->SetBounds(oldLeft, oldTop, w->Width(), w->Height());
  return chosen;
}

bool ResolveStars(std::uint8_t First, std::uint8_t Last, std::uint8_t Line, std::uint8_t Dir) {
  if ((Dir != 1 && Dir != 2) || Last < First) return true;
  for (int i = First; i <= Last; ++i) {
    const int x = Dir == 1 ? i : Line, y = Dir == 1 ? Line : i;
    if (x < 1 || x > 15 || y < 1 || y > 15 || Board[x][y].WorkLetter != kPendingStar) continue;
    vcl::TImage* P = CellImage(x, y);
    if (P) P->SetTag(666);  // blinks while its window is open
    int DX, DY;
    if (Dir == 1) {
      DX = i <= 7 ? 28 * i + 169 : 28 * i - 24;
      DY = Line <= 8 ? 28 * Line + 107 : 28 * Line - 172;
    } else {
      DX = Line <= 7 ? 28 * Line + 198 : 28 * Line - 52;
      DY = i <= 7 ? 28 * i + 79 : 28 * i - 145;
    }
    const bool chosen = AskStarLetter(static_cast<std::uint16_t>(DX), static_cast<std::uint16_t>(DY),
                                      static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
    if (P) {
      P->SetVisible(true);
      P->SetTag(CurrentPlayer);
    }
    if (!chosen) {
      MoveAccepted = false;
      return false;
    }
    const std::uint8_t letter = Board[x][y].WorkLetter;
    if (P) {
      if (vcl::TPicture* pic = TilePicture(0, letter)) P->Picture().Assign(pic);
      P->SetHint(std::string(1, static_cast<char>(letter)));
    }
    const std::size_t at = static_cast<std::size_t>(i - First);
    if (at < CurrentWord.size()) CurrentWord[at] = static_cast<char>(letter);
  }
  return true;
}

// Only a cell that still holds a tile of the move being made, and a star tile
// at that, goes back to the star state: a recorded cell may since have been
// emptied, refilled with another tile, or committed.
void RestoreStars() {
  for (const TStarCell& s : StarCells) {
    if (s.X < 1 || s.X > 15 || s.Y < 1 || s.Y > 15) continue;
    TBoardCell& c = Board[s.X][s.Y];
    if (c.Letter != kBlank || c.WorkLetter == kBlank) continue;
    vcl::TImage* P = CellImage(s.X, s.Y);
    if (P && P->HelpContext() != 1) continue;
    c.WorkLetter = kStar;
    if (P) {
      P->SetHint(std::string(1, static_cast<char>(kStar)));
      if (vcl::TPicture* pic = TilePicture(0, kStar)) P->Picture().Assign(pic);
    }
  }
}
