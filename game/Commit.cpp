// Committing a word's tiles, logging it, and marking a word for blinking.
#include "game/Procs.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/Controls.h"

namespace {

void CellOf(std::uint8_t Dir, int Line, int i, int& x, int& y) {
  x = Dir == 1 ? i : Line;
  y = Dir == 1 ? Line : i;
}

// Only committed letters count, not working ones. The border ring 0 and 16 may be read and
// anything further out is empty, so callers can ask about neighbours of edge cells without checks
// of their own.
bool HasLetter(int x, int y) {
  if (x < 0 || x > 16 || y < 0 || y > 16) return false;
  return Board[x][y].Letter != kBlank;
}

void Close(int x, int y) {
  if (x >= 0 && x <= 16 && y >= 0 && y <= 16) Board[x][y].Free = 0;
}


}  // namespace

// Frames are appended at the end because the frame cache in BoardWords.cpp reads only those beyond
// the ones it knows. The name's number is taken after the append and so starts at 1. Colour,
// parent and bounds are left to the caller.
vcl::TShape* NewWordFrame(bool Outlined) {
  auto* frame = new vcl::TShape(nullptr);
  SelectShapes.push_back(frame);
  LastSelectShape = frame;
  frame->SetName("selectshape" + std::to_string(SelectShapes.size()));
  frame->SetShape(vcl::stRoundRect);
  frame->Brush().SetStyle(vcl::bsClear);
  frame->Pen().SetStyle(Outlined ? vcl::psSolid : vcl::psClear);
  frame->Pen().SetWidth(3);
  return frame;
}

void DrawWordFrame(std::uint8_t Line, std::uint8_t First, std::uint8_t Last, std::uint8_t Dir) {
  int x1, y1, x2, y2;
  CellOf(Dir, Line, First, x1, y1);
  CellOf(Dir, Line, Last, x2, y2);
  vcl::TImage* first = CellImage(x1, y1);
  vcl::TImage* last = CellImage(x2, y2);
  // A cell's image gives the position where there is one; otherwise it is computed from the cell.
  const int firstLeft = first ? first->Left() : CellLeft(x1);
  const int firstTop = first ? first->Top() : CellTop(y1);
  const int lastLeft = last ? last->Left() : CellLeft(x2);
  const int lastTop = last ? last->Top() : CellTop(y2);
  vcl::TShape* frame = NewWordFrame(true);
  frame->Pen().SetColor(Dir == 1 ? 0x0000FF : 0x0080FF);
  if (!TileImages.empty() && TileImages[0]) frame->SetParent(TileImages[0]->Parent());
  // One cell gives a side of 26, and each further cell adds the cell step. With steps of 28, three
  // letters across make 82 by 26, which BoxOf reads as across and not down, since it tests for
  // more than 26.
  frame->SetBounds(firstLeft - 1, firstTop - 1, lastLeft - firstLeft + 26, lastTop - firstTop + 26);
  frame->Show();
}

void DrawStarMark(vcl::TImage* Tile, TColor Color) {
  vcl::TCanvas& cv = Tile->Canvas();
  // A clear brush keeps the text background from covering the letter around the star.
  cv.Brush().SetStyle(vcl::bsClear);
  cv.Font().SetStyle(vcl::fsBold);
  cv.Font().SetSize(13);
  cv.Font().SetColor(Color);
  cv.TextOut(14, 2, "*");
}

void MarkStarTakenOver(vcl::TImage* Tile) {
  Tile->SetHelpContext(0);
  // The first two characters stay and the mark becomes the third. IsTakenOverStar wants exactly
  // three, so a shorter hint would not be recognised.
  Tile->SetHint(Tile->Hint().substr(0, 2) + static_cast<char>(kTakenOver));
  DrawStarMark(Tile, vcl::clBlack);
  Tile->Repaint();
}

bool IsTakenOverStar(const vcl::TImage* Tile) {
  const std::string& h = Tile->Hint();
  return Tile->HelpContext() == 0 && h.size() == 3 && static_cast<std::uint8_t>(h[2]) == kTakenOver;
}

// The white star depends on AllowStarReplace; the black star of a taken-over tile is drawn
// whatever that option says.
void DrawCommittedMark(vcl::TImage* Tile) {
  if (Tile->HelpContext() == 1) {
    if (AllowStarReplace) DrawStarMark(Tile, vcl::clWhite);
  } else if (IsTakenOverStar(Tile)) {
    DrawStarMark(Tile, vcl::clBlack);
  }
}

void CommitWord(std::uint8_t Line, std::uint8_t First, std::uint8_t Last, std::uint8_t Dir) {
  if (Dir != 1 && Dir != 2) return;
  if (FreePlacement) DrawWordFrame(Line, First, Last, Dir);
  for (int i = First; i <= Last; ++i) {
    int x, y;
    CellOf(Dir, Line, i, x, y);
    if (x < 1 || x > 15 || y < 1 || y > 15) continue;
    TBoardCell& c = Board[x][y];
    vcl::TImage* P = CellImage(x, y);
    // Letters already on the board are marked as well, since they belong to the word; the block
    // below changes only cells without a committed letter, so older tiles keep their player digit
    // and tag.
    if (P) P->SetHelpKeyword("new");
    if (c.Letter == kBlank) {
      c.Letter = c.WorkLetter;
      c.Free = 0;
      if (P) {
        P->SetTag(-2);
        // The player's digit goes in before the star code added below; MarkStarTakenOver relies on
        // this order when it keeps two characters and replaces what follows.
        P->SetHint(P->Hint() + static_cast<char>('0' + CurrentPlayer % 10));
        P->SetEnabled(true);
        MoveImages.push_back(P);
        const int set = (ColouredTiles && CurrentPlayer == 2) ? 2 : 1;
        if (vcl::TPicture* pic = TilePicture(set, c.Letter)) P->Picture().Assign(pic);
        if (P->HelpContext() == 1) {
          P->SetHint(P->Hint() + static_cast<char>(kStar));
          // The star is drawn after the picture is assigned, as a new picture would replace it.
          if (AllowStarReplace) DrawStarMark(P, vcl::clWhite);
        }
      }
    }
    if (CrosswordRule) {
      // A side cell closes when it or a cell beside it along the word holds a letter.
      for (int side : {Line - 1, Line + 1}) {
        int sx, sy, ax, ay, bx, by;
        CellOf(Dir, side, i, sx, sy);
        CellOf(Dir, side, i - 1, ax, ay);
        CellOf(Dir, side, i + 1, bx, by);
        if (HasLetter(sx, sy) || HasLetter(ax, ay) || HasLetter(bx, by)) Close(sx, sy);
      }
    }
  }
}

std::string LaidWordsHeader() { return rtl::Ansi("Выложенные слова:") + "\r" + std::string(34, '-'); }

// Takes the first row of the player's column whose word is empty, so an empty word would leave its
// row free. With all 100 rows filled, neither the log nor the portrait's hint changes.
void AddLaidWord(std::uint8_t Player, std::string_view Word, std::uint8_t First, std::uint8_t Last,
                 std::uint8_t Line, std::uint8_t Dir, std::uint8_t Score) {
  if (Player < 1 || Player > 4) return;
  for (int r = 1; r <= 100; ++r) {
    TLaidWord& w = LaidWords[r][Player];
    if (!w.Word.empty()) continue;
    w.Word = Word;
    w.First = First;
    w.Last = Last;
    w.Line = Line;
    w.Dir = Dir;
    w.Score = Score;
    vcl::TImage* portrait = Player == 1 ? Player1ImageRef : Player == 2 ? Player2ImageRef : nullptr;
    if (portrait) {
      std::string hint = portrait->Hint();
      if (hint.empty()) hint = LaidWordsHeader();
      hint += "\r" + ConvertWordCoding(w.Word.view(), 1) + "  (+" + std::to_string(Score) + ")";
      portrait->SetHint(hint);
    }
    return;
  }
}

// Mode 0 adds 666 to each tile's tag and mode 1 takes it off, so calls must come in pairs over the
// same cells. A committed tile goes from -2 to 664 and back; a tile in two marked words reaches
// 1330 and needs both undone.
void HighlightWord(std::uint8_t Mode, std::uint8_t First, std::uint8_t Last, std::uint8_t Line, std::uint8_t Dir) {
  if ((Mode != 0 && Mode != 1) || (Dir != 1 && Dir != 2)) return;
  for (int i = First; i <= Last; ++i) {
    int x, y;
    CellOf(Dir, Line, i, x, y);
    vcl::TImage* P = CellImage(x, y);
    if (!P) continue;
    if (Mode == 0) {
      P->SetTag(P->Tag() + 666);
    } else {
      P->SetTag(P->Tag() - 666);
      // A tile that is hidden when its mark is lifted must not stay so.
      P->SetVisible(true);
    }
  }
}
