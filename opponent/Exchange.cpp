// The computer's letter exchange when none of its candidates can be laid.
#include "opponent/SearchSupport.h"
#include "opponent/VirtOpp.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/Controls.h"

namespace VirtOpp {

namespace {

// The tiles kept at strengths 2 and 3: А Е О И Я У and the star.
bool Kept(std::uint8_t letter) {
  for (std::uint8_t v : {0x80, 0x85, 0x8E, 0x88, 0x9F, 0x93, 0xA0})
    if (letter == v) return true;
  return false;
}

}  // namespace

void ComputerExchangeLetters(std::uint8_t Player, bool& Stopped) {
  PlaySample(SndNoWords);
  ShowStatus(rtl::Ansi("НЕ МОГУ НИЧЕГО ПРИДУМАТЬ !"), kPurple);
  Delay(700);
  TPlayer& mover = Players[Player];
  if (mover.Passes >= 5 && !DemoMode &&
      !AskQuestionAt(240, 200, rtl::Ansi("СДЕЛАНО СЛИШКОМ МНОГО ЗАМЕН ПОДРЯД. ЖЕЛАЕТЕ ПРОДОЛЖАТЬ ПАРТИЮ ?"))) {
    Stopped = true;
    return;
  }
  if (Stopped) return;

  IndexedArray<TRackTile, 1, 7>& rack = Racks[Player];
  const bool all = Intellect == 1 || mover.Passes > 1;
  for (TRackTile& t : rack)
    if (t.Letter != kBlank && (all || !Kept(t.Letter))) t.Marked = 1;
  PlaySample(SndChange2);

  for (int n = 1; n <= 3; ++n) {
    for (TRackTile& t : rack) {
      if (!t.Marked) continue;
      vcl::TImage* img = TileImageAt(t.Image);
      if (!img) continue;
      img->SetTransparent(true);
      img->Picture().LoadFromFile("GRAFIX\\ANIMATIO\\explos" + std::to_string(n) + ".gif");
      img->Repaint();
    }
    Delay(35);
  }

  for (TRackTile& t : rack) {
    if (!t.Marked) continue;
    t.Marked = 0;
    vcl::TImage* img = TileImageAt(t.Image);
    if (img) img->SetTransparent(false);
    std::uint8_t x = 0, y = 0;
    // Every face-down slot taken means a damaged game: the tile stays.
    if (!RandomBagCell(x, y)) continue;
    Board[x][y].BagLetter = t.Letter;
    if (img) {
      img->SetBounds(CellLeft(x), CellTop(y), img->Width(), img->Height());
      img->SetTag(-1);
      if (vcl::TPicture* back = TilePicture(1, kStar)) img->Picture().Assign(back);
      img->Hide();
      img->Repaint();
    }
    t.Letter = kBlank;
    t.Image = -1;
  }
  ++mover.Passes;
}

}  // namespace VirtOpp
