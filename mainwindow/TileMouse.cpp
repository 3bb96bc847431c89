// Tiles under the mouse: picking face-down tiles, carrying a tile, laying it
// on a cell or a rack slot (swapping with a tile of this move), taking over a
// laid star, the no-entry cursor, word frames drawn by dragging, and the
// hover hints.
#include <cmath>

#include "game/Procs.h"
#include "game/ProcsUi.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "platform/rtl/Random.h"

namespace {

constexpr TColor kFrameAcross = 0x0000FF;  // red
constexpr TColor kFrameDown = 0x0080FF;    // orange
constexpr int kFrameStep = 28;

bool Hourglass() { return vcl::Screen && vcl::Screen->Cursor() == vcl::crHourGlass; }

// Below the menu band the carried tile stands in for the cursor.
void HideCursor() {
  while (CursorShowCount >= 0) CursorShowCount = vcl::ShowSystemCursor(false);
}
void ShowCursor() {
  while (CursorShowCount < 0) CursorShowCount = vcl::ShowSystemCursor(true);
}

int IndexOf(const vcl::TImage* t) {
  for (std::size_t i = 0; i < TileImages.size(); ++i)
    if (TileImages[i] == t) return static_cast<int>(i);
  return -1;
}

std::uint8_t LetterOf(const vcl::TImage* t) {
  return t->Hint().empty() ? kBlank : static_cast<std::uint8_t>(t->Hint()[0]);
}

void GiveMovablePicture(vcl::TImage* t, std::uint8_t letter) {
  if (vcl::TPicture* p = TilePicture(0, letter)) t->Picture().Assign(p);
}

// The tile of this move standing at a place, never the carried one (a
// carried swap partner keeps its owner and may stand exactly there).
vcl::TImage* PartnerAt(int left, int top) {
  for (vcl::TImage* t : TileImages)
    if (t != MovingTile && t->Left() == left && t->Top() == top && t->Tag() == CurrentPlayer) return t;
  return nullptr;
}

bool OnBoardCell(int x, int y) { return x >= 1 && x <= 15 && y >= 1 && y <= 15; }

void LowerMark(int x, int y, int by) {
  if (x < 0 || x > 16 || y < 0 || y > 16) return;
  WordMarks[x][y] = static_cast<std::uint8_t>(WordMarks[x][y] - by);
}

// Before the opening deal reaches the computer its rack is empty and no
// word lies on the board; later its rack is never empty while the board is.
bool OpeningDeal() {
  if (CountEmptyRackSlots(2) != 7) return false;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y)
      if (Board[x][y].Letter != kBlank) return false;
  return true;
}

}  // namespace

void TMainScreen::LettersPicked() {
  if (GameMode == 0) {
    // At the start, when the human picked first, the computer draws now.
    // Later in the game a short rack of the computer (the field ran low) is
    // refilled after its move, which comes first.
    if (OpeningDeal() && FieldHasTile(Intellect == 3)) {
      HintUsed = false;
      CurrentPlayer = CurrentPlayer >= PlayerCount ? 1 : static_cast<std::uint8_t>(CurrentPlayer + 1);
      DrawLettersAuto(CurrentPlayer);
    }
    NextTurn(CurrentPlayer, 1);
    if (GameStopped) return;
    if (HintsLeft > 0) N33->SetEnabled(true);
    N34->SetEnabled(true);
    ShowStatus(MovePrompt(), kTeal);
    rtl::Randomize();
    if (rtl::Random(100) < 33)
      PlaySample(SndYourMove1);
    else if (rtl::Random(100) < 66)
      PlaySample(SndYourMove2);
    else if (rtl::Random(100) < 99)
      PlaySample(SndYourMove3);
    return;
  }
  HintUsed = false;
  NextTurn(CurrentPlayer, 1);
  if (CountEmptyRackSlots(CurrentPlayer) != 0 && FieldHasTile(true)) {
    NextTurn(CurrentPlayer, 0);
  } else {
    ShowStatus(MovePrompt(), kTeal);
    if (MoveTimeLimit) StartMoveClock(CurrentPlayer);
  }
}

void TMainScreen::Click(vcl::TObject* Sender) {
  // Nor while a command runs: a tile picked up in its pauses would be
  // carried through it.
  if (Hourglass() || DemoMode || TileFlight || Commands.Busy()) return;
  auto* T = dynamic_cast<vcl::TImage*>(Sender);
  if (!T) return;

  if (T->Tag() == -1) {
    if (GamePhase != 13) return;
    // Clicks queued behind this one wait until this tile has flown, so that
    // they cannot fill the rack first.
    TileFlight = true;
    ProcessMessages();
    TileFlight = false;
    if (GameStopped || GamePhase != 13 || T->Tag() != -1 || CountEmptyRackSlots(CurrentPlayer) == 0) return;
    FlyTileToRack(13, CurrentPlayer, static_cast<std::uint8_t>((T->Left() - 163) / 28),
                  static_cast<std::uint8_t>((T->Top() - 35) / 28));
    if (CountEmptyRackSlots(CurrentPlayer) != 0 && FieldHasTile(true)) return;
    // The last pick hands the turn on, the computer's move inside: it holds
    // the command gate as a command does.
    const TCommandGate::Hold handOver(Commands);
    LettersPicked();
    return;
  }

  if (MovingTile) {
    LastMouseX += T->Left();
    LastMouseY += T->Top();
    DropTile(T);
    return;
  }

  if (T->Tag() != CurrentPlayer || GamePhase != 12) return;
  const int cx = (T->Left() - 163) / 28, cy = (T->Top() - 35) / 28;
  const int fl = ChoiceFieldImage->Left(), ft = ChoiceFieldImage->Top();
  if (fl - 10 < T->Left() && T->Left() < fl + 429 && ft - 10 < T->Top() && T->Top() < ft + 428 &&
      OnBoardCell(cx, cy)) {
    Board[cx][cy].WorkLetter = kBlank;
    Board[cx][cy].Image = -1;
  } else {
    for (TRackTile& s : Racks[CurrentPlayer]) {
      if (s.HomeLeft != T->Left() || s.HomeTop != T->Top()) continue;
      // Picking a marked tile up ends its blink.
      GiveMovablePicture(T, s.Letter);
      s.Marked = 0;
      s.Image = -1;
      s.Letter = kBlank;
      break;
    }
  }
  T->SetTag(0);
  MovingTile = T;
  N33->SetEnabled(false);
  N34->SetEnabled(false);
  T->BringToFront();
  // The mouse reaches what lies under the carried tile.
  T->SetEnabled(false);
  T->Repaint();
  HideCursor();
}

void TMainScreen::MainScreenImageClick(vcl::TObject*) { DropTile(nullptr); }

void TMainScreen::DropTile(vcl::TImage* Clicked) {
  if (GamePhase == 14) {
    HintKeyPressed = true;
    return;
  }
  if (Hourglass() || !MovingTile || Commands.Busy()) return;
  vcl::TImage* M = MovingTile;
  const int X = LastMouseX, Y = LastMouseY;
  auto nothingCarried = [&] {
    MovingTile = nullptr;
    if (GameMode == 0 && HintsLeft > 0) N33->SetEnabled(true);
    N34->SetEnabled(true);
    ShowCursor();
  };
  // The partner is carried like a tile picked up: disabled, so that the
  // mouse keeps reaching what lies under it (enabled, it would take the
  // next click itself and the drop would be read at a stale offset).
  auto carryPartner = [&](vcl::TImage* partner) {
    MovingTile = partner;
    partner->SetBounds(X, Y, partner->Width(), partner->Height());
    partner->BringToFront();
    partner->SetEnabled(false);
  };

  const int fl = ChoiceFieldImage->Left(), ft = ChoiceFieldImage->Top();
  if (fl - 10 < X && X < fl + 429 && ft - 10 < Y && Y < ft + 428) {
    // The cell under the tile's centre, held to the field at its edges.
    const int cx = std::clamp(static_cast<int>(std::trunc((X - 156) / 28.0)), 1, 15);
    const int cy = std::clamp(static_cast<int>(std::trunc((Y - 23) / 28.0)), 1, 15);
    TBoardCell& cell = Board[cx][cy];
    if (cell.Free == 1) {
      vcl::TImage* partner = cell.WorkLetter != kBlank ? PartnerAt(CellLeft(cx), CellTop(cy)) : nullptr;
      M->SetBounds(CellLeft(cx), CellTop(cy), M->Width(), M->Height());
      M->SetTag(CurrentPlayer);
      cell.WorkLetter = LetterOf(M);
      cell.Image = static_cast<std::int16_t>(IndexOf(M));
      M->SetEnabled(true);
      if (partner)
        carryPartner(partner);
      else
        nothingCarried();
      return;
    }
    // A closed cell: the letter a laid star stands for takes the star over.
    if (Clicked && AllowStarReplace && Clicked->HelpContext() == 1 && !Clicked->Hint().empty() &&
        LetterOf(Clicked) == LetterOf(M)) {
      M->SetHelpContext(1);
      GiveMovablePicture(M, kStar);
      M->SetHint(std::string(1, static_cast<char>(kStar)));
      M->Repaint();
      // The board tile keeps its letter and owner; its mark says "taken
      // over", which the undo of the computer's move reads and a restore
      // does not take for a star.
      MarkStarTakenOver(Clicked);
    }
    return;
  }

  for (TRackTile& s : Racks[CurrentPlayer]) {
    if (!(s.HomeLeft < X + 12 && X + 12 < s.HomeLeft + 24 && s.HomeTop < Y + 12 && Y + 12 < s.HomeTop + 24)) continue;
    vcl::TImage* partner = s.Letter != kBlank ? PartnerAt(s.HomeLeft, s.HomeTop) : nullptr;
    s.Letter = LetterOf(M);
    s.Marked = 0;
    s.Image = static_cast<std::int16_t>(IndexOf(M));
    M->SetBounds(s.HomeLeft, s.HomeTop, M->Width(), M->Height());
    M->SetTag(CurrentPlayer);
    M->SetEnabled(true);
    if (partner) {
      carryPartner(partner);
      GiveMovablePicture(partner, LetterOf(partner));
    } else {
      nothingCarried();
    }
    return;
  }
}

void TMainScreen::MMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y) {
  if (Hourglass() || DemoMode) return;
  LastMouseX = X;
  LastMouseY = Y;
  auto* control = dynamic_cast<vcl::TControl*>(Sender);
  if (Sender == this) {
    SetCursor(BusyCursor);
    Logo_White->Hide();
  } else if (control) {
    if (control == Vintrel_logo) Logo_White->Show();
    X += control->Left();
    Y += control->Top();
  }
  if (Y < 20 && CursorShowCount < 0) ShowCursor();

  auto* frame = dynamic_cast<vcl::TShape*>(Sender);
  const bool overFrame = frame && std::find(SelectShapes.begin(), SelectShapes.end(), frame) != SelectShapes.end();
  if (overFrame) {
    if (!PopupPanel->Visible()) {
      PopupPanel->SetBounds(frame->Left() + LastMouseX + 10, frame->Top() + LastMouseY + 20, PopupPanel->Width(),
                            PopupPanel->Height());
      PopupTimer->SetInterval(1500);
      PopupTimer->SetTag(1);
      PopupTimer->SetEnabled(true);
    }
  } else if (PopupTimer->Tag() == 1) {
    PopupTimer->SetEnabled(false);
    PopupPanel->Hide();
  }

  auto* tile = dynamic_cast<vcl::TImage*>(Sender);
  const bool isTile = tile && IndexOf(tile) >= 0;
  if (!(Shift == vcl::TShiftState(vcl::ssLeft))) {
    FrameArmed = false;
    // A frame that never stretched goes once the button is up.
    if (!GameStopped && LastSelectShape && LastSelectShape->Width() == 26 && LastSelectShape->Height() == 26) {
      LowerMark((LastSelectShape->Left() + 2 - 163) / 28, (LastSelectShape->Top() + 2 - 35) / 28, 1);
      LastSelectShape->Hide();
      LastSelectShape = nullptr;
    }
    if (MovingTile && MovingTile->Tag() != -1) {
      if (Y >= 20 && CursorShowCount == 0) HideCursor();
      const int fl = ChoiceFieldImage->Left(), ft = ChoiceFieldImage->Top();
      if (fl < X && X < fl + ChoiceFieldImage->Width() && ft < Y && Y < ft + ChoiceFieldImage->Height() &&
          CursorShowCount < 0) {
        const int cx = (X - 155) / 28, cy = (Y - 28) / 28;
        if (cx >= 0 && cx <= 16 && cy >= 0 && cy <= 16 && Board[cx][cy].Free == 0) {
          ShowCursor();
          SetCursor(vcl::crNo);
        }
      }
      MovingTile->SetBounds(X, Y, MovingTile->Width(), MovingTile->Height());
      MovingTile->Repaint();
      if (isTile && tile->HelpContext() == 1 && tile->Tag() == -2 && AllowStarReplace) {
        if (LetterOf(tile) == LetterOf(MovingTile)) {
          HideCursor();
          if (!PopupPanel1->Visible()) {
            PopupPanel1->SetBounds(tile->Left() + LastMouseX + 10, tile->Top() + LastMouseY + 20,
                                   PopupPanel1->Width(), PopupPanel1->Height());
            PopupTimer->SetInterval(500);
            PopupTimer->SetTag(2);
            PopupTimer->SetEnabled(true);
          }
        }
      } else {
        PopupPanel1->Hide();
        PopupTimer->SetEnabled(false);
      }
    } else if (!MovingTile) {
      vcl::TCursor cursor = vcl::crNone;
      for (vcl::TImage* t : TileImages) {
        if (!(t->Left() <= X && X <= t->Left() + 24 && t->Top() <= Y && Y <= t->Top() + 24)) continue;
        if (t->Tag() < -1 || !t->Visible()) continue;
        const bool closed = (GamePhase == 13 && t->Tag() > 0) || (GamePhase == 12 && t->Tag() != CurrentPlayer);
        cursor = closed ? vcl::crNo : vcl::crArrow;
      }
      if (cursor != vcl::crNone) SetCursor(cursor);
      // The frame hint keeps its timer; only the star hint goes.
      if (PopupPanel1->Visible()) PopupPanel1->Hide();
      if (PopupTimer->Tag() == 2) PopupTimer->SetEnabled(false);
    }
    return;
  }

  // Drawing a word frame: the drag began on a tile of the board, which keeps the mouse.
  if (!FreePlacement || !isTile || tile->Tag() == -1 || X < 189 || X > 608) return;
  const int x = (tile->Left() - 163) / 28, y = (tile->Top() - 35) / 28;
  if (!OnBoardCell(x, y) || tile->Left() < 163) return;
  if (WordMarks[x][y] == 0) {
    PopupTimer->SetInterval(30);
    PopupTimer->SetTag(3);
    PopupTimer->SetEnabled(true);
    if (!FrameArmed) return;
    ++WordMarks[x][y];
    vcl::TShape* f = NewWordFrame(true);
    f->SetParent(this);
    f->Pen().SetColor(kFrameAcross);
    f->SetBounds(tile->Left() - 1, tile->Top() - 1, 26, 26);
    f->BringToFront();
    f->Show();
  }
  vcl::TShape* F = LastSelectShape;
  if (!F) return;
  vcl::TImage* P = nullptr;
  for (vcl::TImage* t : TileImages)
    if (t->Left() <= X && X <= t->Left() + 24 && t->Top() <= Y && Y <= t->Top() + 24 && t->Tag() != -1) {
      P = t;
      break;
    }
  if (!P || P == LastFrameTile || (P->Left() != tile->Left() && P->Top() != tile->Top())) return;
  bool stretched = false;
  auto across = [&](int cellX) {
    F->SetTag(1);
    F->Pen().SetColor(kFrameAcross);
    if (cellX >= 0 && cellX <= 16 && (WordMarks[cellX][y] == 0 || WordMarks[cellX][y] == 2)) ++WordMarks[cellX][y];
    WordMarks[x][y] = 1;
    stretched = true;
  };
  auto down = [&](int cellY) {
    F->SetTag(2);
    F->Pen().SetColor(kFrameDown);
    if (cellY >= 0 && cellY <= 16 && (WordMarks[x][cellY] == 0 || WordMarks[x][cellY] == 1))
      WordMarks[x][cellY] = static_cast<std::uint8_t>(WordMarks[x][cellY] + 2);
    WordMarks[x][y] = 2;
    stretched = true;
  };
  if (F->Left() + F->Width() < X && F->Tag() != 2 && X - F->Left() - F->Width() < 30) {
    F->SetWidth(F->Width() + kFrameStep);
    across((X - 163) / 28);
  }
  if (F->Left() > X && F->Tag() != 2 && F->Left() - X < 30) {
    F->SetBounds(F->Left() - kFrameStep, F->Top(), F->Width() + kFrameStep, F->Height());
    across((X - 163) / 28);
  }
  if (F->Top() + F->Height() < Y && F->Tag() != 1 && Y - F->Top() - F->Height() < 30) {
    F->SetHeight(F->Height() + kFrameStep);
    down((Y - 35) / 28);
  }
  if (F->Top() > Y && F->Tag() != 1 && F->Top() - Y < 30) {
    F->SetBounds(F->Left(), F->Top() - kFrameStep, F->Width(), F->Height() + kFrameStep);
    down((Y - 35) / 28);
  }
  if (stretched) {
    F->OnMouseUp = [this](vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState sh, int mx, int my) {
      FormMouseDown(s, b, sh, mx, my);
    };
    F->OnMouseMove = [this](vcl::TObject* s, vcl::TShiftState sh, int mx, int my) { MMove(s, sh, mx, my); };
  }
  LastFrameTile = P;
}

void TMainScreen::FormMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState, int, int) {
  auto* F = dynamic_cast<vcl::TShape*>(Sender);
  if (Button != vcl::mbLeft || !F || std::find(SelectShapes.begin(), SelectShapes.end(), F) == SelectShapes.end())
    return;
  for (int px = F->Left(); px < F->Left() + F->Width(); px += kFrameStep)
    for (int py = F->Top(); py < F->Top() + F->Height(); py += kFrameStep) {
      const int cx = (px + 1 - 163) / 28, cy = (py + 1 - 35) / 28;
      if (cx < 0 || cx > 16 || cy < 0 || cy > 16) continue;
      if (F->Width() > 26 && (WordMarks[cx][cy] == 1 || WordMarks[cx][cy] == 3)) LowerMark(cx, cy, 1);
      if (F->Height() > 26 && (WordMarks[cx][cy] == 2 || WordMarks[cx][cy] == 3)) LowerMark(cx, cy, 2);
    }
  F->Hide();
}

void TMainScreen::PopupTimerTimer(vcl::TObject*) {
  switch (PopupTimer->Tag()) {
    case 1:
      PopupPanel->Show();
      PopupPanel->Repaint();
      break;
    case 2:
      PopupPanel1->Show();
      PopupPanel1->Repaint();
      break;
    case 3:
      FrameArmed = true;
      break;
    default:
      break;
  }
  PopupTimer->SetEnabled(false);
}
