// Placing candidate words on the current line with their estimated scores,
// and showing each tried word on the board for a moment.
#include "game/ProcsUi.h"
#include "opponent/SearchSupport.h"
#include "opponent/VirtOpp.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

namespace VirtOpp {

namespace {

// Turns the words picked for a line into scored placements and, when asked, lays them on the board
// for a moment. PlaceCandidates drives the work: on the first move a word goes over the centre,
// otherwise it is tried over the anchors in AnchorPos, and what fits passes through Emit into
// Candidates. The rack's Marked flags are scratch for one attempt and have to be cleared between
// attempts. ShowTriedWord borrows rack tiles and the Image fields of blank cells, then hands them
// back before the search goes on.
bool WordOnBoardLog(std::string_view w) {
  for (int r = 1; r <= 100; ++r)
    for (int p = 1; p <= 4; ++p)
      if (LaidWords[r][p].Word.view() == w) return true;
  return false;
}

void ClearMarks(std::uint8_t Player) {
  for (TRackTile& t : Racks[Player]) t.Marked = 0;
}

// The first unmarked slot holding the letter, else the first unmarked star.
TRackTile* TakeTile(std::uint8_t Player, std::uint8_t letter) {
  // Marked keeps one tile from serving two letters of the same word. Real letters are looked for
  // first, so a star is spent only when no matching tile is left.
  for (TRackTile& t : Racks[Player])
    if (!t.Marked && t.Letter == letter) return &t;
  for (TRackTile& t : Racks[Player])
    if (!t.Marked && t.Letter == kStar) return &t;
  return nullptr;
}

bool ShouldShow() { return (ShowComputerWords && !MoveTimeLimit) || HintUsed; }

void Emit(const TCandidate& c) {
  // Stored before it is shown, so the candidate is kept even if the game is stopped during the
  // display.
  Candidates.push_back(c);
  if (ShouldShow()) ShowTriedWord(c);
}

// The estimate of W on the first move: over the centre along row 8.
void PlaceFirstMove(const std::string& W, std::uint8_t Dir) {
  ScanX = 8;
  ScanY = 8;
  const int len = static_cast<int>(W.size());
  int g;
  // g is the 1-based letter that lands on the centre, since letter i goes to cell 8 - g + i.
  // Strength 1 picks it at random from 1 to len. Otherwise a word of four or more letters starts
  // at 8, while a three-letter word has g = 3 and covers 6 to 8.
  if (Intellect == 1)
    g = rtl::Random(len) + 1;
  else
    g = len >= 4 ? 1 : len == 3 ? 3 : 2;
  std::uint8_t est = 0, acc = 0;
  for (int i = 1; i <= len; ++i)
    est = static_cast<std::uint8_t>(est + CellLetterValue(static_cast<std::uint8_t>(W[i - 1]),
                                                          static_cast<std::uint8_t>(8 - g + i), 8, acc));
  TCandidate c;
  c.Word = W;
  c.Start = static_cast<std::uint8_t>(9 - g);
  c.Line = 8;
  c.Dir = Dir;
  c.Score = est;
  Emit(c);
}

// Failed gives up one anchor and the caller tries the next; Stop means the game ended inside a
// word, and the caller leaves the whole list.
enum class Placed { Ok, Failed, Stop };

// W over anchor entry `entry` of the line; fills the candidate on success.
Placed PlaceAtAnchor(std::uint8_t Player, const std::string& W, std::uint8_t Dir, int entry, TCandidate& out) {
  const int line = Dir == 1 ? ScanY : ScanX;
  int ax, ay;
  LineXY(Dir, line, entry, ax, ay);
  // Only the first occurrence of the anchor's letter in the word is tried, so a word that repeats
  // the letter gets one position per anchor.
  const std::size_t at = W.find(static_cast<char>(Board[ax][ay].WorkLetter));
  if (at == std::string::npos) return Placed::Failed;
  const int k = static_cast<int>(at) + 1;
  const int len = static_cast<int>(W.size());
  // Keeps the word within cells 1 to 15. With entry 8, k = 3 and five letters, it starts at 6 and
  // ends at 8 - 3 + 5 = 10.
  if (entry < k || entry - k + len > 15) return Placed::Failed;

  std::uint8_t est = 0, acc = 0;
  bool x2 = false, x3 = false, x4 = false, x6 = false;
  const int start = entry - k + 1;
  for (int i = 1; i <= len; ++i) {
    if (GameStopped) return Placed::Stop;
    const int p = start + i - 1;
    int x, y;
    LineXY(Dir, line, p, x, y);
    const TBoardCell& c = Board[x][y];
    const auto letter = static_cast<std::uint8_t>(W[i - 1]);
    const bool lastLetter = i == len, firstLetter = i == 1;
    auto blankAlong = [&](int q) { return LineCell(Dir, line, q).Letter == kBlank; };
    if (c.Free == 0) {
      if (c.Letter != letter) return Placed::Failed;
      // Without free placement, a word that begins or ends on a laid letter needs a blank cell
      // beyond it, or it would run on into more letters. Positions 0 and 16 can be read here, so
      // Board needs a border around 1 to 15.
      if (!FreePlacement) {
        if (lastLetter && !blankAlong(p + 1)) return Placed::Failed;
        if (firstLetter && !blankAlong(p - 1)) return Placed::Failed;
      }
      est = static_cast<std::uint8_t>(est + CellLetterValue(letter, static_cast<std::uint8_t>(x),
                                                            static_cast<std::uint8_t>(y), acc));
    } else {
      if (HintUsed) {
        // A hint offers only placements that are legal as they stand: the
        // word may not run on into a letter at either end, wherever its new
        // tiles lie and whatever free placement allows.
        if (LineCell(Dir, line - 1, p).Letter != kBlank || LineCell(Dir, line + 1, p).Letter != kBlank)
          return Placed::Failed;
        if (!blankAlong(start - 1) || !blankAlong(start + len)) return Placed::Failed;
        if (WordOnBoardLog(W)) return Placed::Failed;
      }
      TRackTile* tile = TakeTile(Player, letter);
      if (!tile) return Placed::Failed;
      // Tiles stay marked when a later letter fails, which is why the caller clears the marks
      // after failed attempts too.
      tile->Marked = 1;
      est = static_cast<std::uint8_t>(est + CellLetterValue(letter, static_cast<std::uint8_t>(x),
                                                            static_cast<std::uint8_t>(y), acc));
      x2 = x2 || acc == 2;
      x3 = x3 || acc == 3;
      x4 = x4 || acc == 4;
      x6 = x6 || acc == 6;
    }
  }
  // Word premiums wait until the letter sum is complete. One new tile on a bonus 3 cell brings acc
  // to 2, so a sum of 12 becomes 24.
  if (x2) est = static_cast<std::uint8_t>(est * 2);
  if (x3) est = static_cast<std::uint8_t>(est * 3);
  if (x4) est = static_cast<std::uint8_t>(est * 4);
  if (x6) est = static_cast<std::uint8_t>(est * 6);
  out.Word = W;
  out.Start = static_cast<std::uint8_t>(start);
  out.Line = static_cast<std::uint8_t>(line);
  out.Dir = Dir;
  out.Score = est;
  return Placed::Ok;
}

// The tile picture a star shows for its letter while a word is shown.
void ShowAs(vcl::TImage* img, std::uint8_t code) {
  if (vcl::TPicture* pic = TilePicture(0, code)) img->Picture().Assign(pic);
}

void DrawShownFrame(const TCandidate& c) {
  DrawWordFrame(c.Line, c.Start, static_cast<std::uint8_t>(c.Start + c.Word.size() - 1), c.Dir);
}

}  // namespace

std::uint8_t CellLetterValue(std::uint8_t Letter, std::uint8_t X, std::uint8_t Y, std::uint8_t& Acc) {
  const std::uint8_t v = LetterValue(Letter);
  // Bonuses 2 and 4 multiply the letter at once. Bonuses 3 and 5 leave it alone and raise Acc by 2
  // or 3, so the caller must start Acc at 0 for each word.
  switch (Board[X][Y].Bonus) {
    case 2:
      return static_cast<std::uint8_t>(2 * v);
    case 4:
      return static_cast<std::uint8_t>(3 * v);
    case 3:
      Acc = static_cast<std::uint8_t>(Acc + 2);
      return v;
    case 5:
      Acc = static_cast<std::uint8_t>(Acc + 3);
      return v;
    default:
      return v;
  }
}

void PlaceCandidates(std::uint8_t Player, std::uint8_t Dir) {
  ClearMarks(Player);
  std::string lastWritten;
  // The list may not change under us: showing a word pumps messages, but
  // nothing that runs meanwhile starts a search.
  const std::vector<std::string> words = PickedWords;
  for (const std::string& W : words) {
    if (GameStopped) return;
    PumpMessages();
    if (SkipRequested) return;
    if (DictOptions[0] && WordExcluded(W)) continue;
    if (FirstMove) {
      PlaceFirstMove(W, Dir);
      continue;
    }
    // A 0 ends the anchor list early; the bound of 15 covers a full array, which has no 0.
    for (int j = 1; j <= 15 && AnchorPos[j] != 0; ++j) {
      TCandidate c;
      const Placed r = PlaceAtAnchor(Player, W, Dir, AnchorPos[j], c);
      if (r == Placed::Stop) return;
      ClearMarks(Player);
      // A word yields one candidate per call even if it fits at several anchors: after the first
      // success lastWritten holds it back.
      if (r != Placed::Ok || W == lastWritten) continue;
      Emit(c);
      lastWritten = W;
    }
  }
}

void ShowTriedWord(const TCandidate& Candidate) {
  IndexedArray<TRackTile, 1, 7>& rack = Racks[CurrentPlayer];
  const int len = static_cast<int>(Candidate.Word.size());
  auto cellOf = [&](int i, int& x, int& y) { LineXY(Candidate.Dir, Candidate.Line, Candidate.Start + i, x, y); };
  bool shown = false;
  for (int i = 0; i < len; ++i) {
    int x, y;
    cellOf(i, x, y);
    if (x < 1 || x > 15 || y < 1 || y > 15 || Board[x][y].Letter != kBlank) continue;
    const auto letter = static_cast<std::uint8_t>(Candidate.Word[i]);
    TRackTile* slot = nullptr;
    for (TRackTile& t : rack)
      if (t.Letter == letter && TileImageAt(t.Image)) {
        slot = &t;
        break;
      }
    bool star = false;
    if (!slot)
      for (TRackTile& t : rack)
        if (t.Letter == kStar && TileImageAt(t.Image)) {
          slot = &t;
          star = true;
          break;
        }
    if (!slot) continue;
    vcl::TImage* img = TileImageAt(slot->Image);
    img->SetBounds(CellLeft(x), CellTop(y), img->Width(), img->Height());
    if (star) ShowAs(img, letter);
    img->Repaint();
    // The cell's Letter stays blank while Image points at the borrowed tile. The loop that puts
    // tiles back recognises them by exactly this pair.
    Board[x][y].Image = slot->Image;
    // Blanking the slot stops the same tile from being taken for a later letter of the word.
    slot->Letter = kBlank;
    shown = true;
  }
  if (shown && FreePlacement) DrawShownFrame(Candidate);
  ProcessMessages();
  if (!shown) return;

  if (DemoMode) {
    Delay(300);
  } else if (HintUsed && HintWaitKey) {
    // Reset before the wait, or a key pressed earlier would end it at once.
    HintKeyPressed = false;
    ShowStatus(rtl::Ansi("\"ESC\" - ПРЕРВАТЬ. \"ПРОБЕЛ\" — ПРОДОЛЖИТЬ"), kTeal);
    // Esc also raises HintKeyPressed; a game ended meanwhile stops waiting.
    while (!HintKeyPressed && !GameStopped) vcl::PumpWait(1, [] { return HintKeyPressed || GameStopped; });
  } else if (HintUsed) {
    Delay(static_cast<std::uint16_t>(len * HintShowDelay));
  } else {
    Delay(HintShowDelay);
  }

  for (int i = 0; i < len; ++i) {
    int x, y;
    cellOf(i, x, y);
    if (x < 1 || x > 15 || y < 1 || y > 15) continue;
    TBoardCell& c = Board[x][y];
    if (c.Letter != kBlank || c.Image == -1) continue;
    for (TRackTile& t : rack) {
      if (t.Image != c.Image) continue;
      vcl::TImage* img = TileImageAt(t.Image);
      if (!img) break;
      img->SetBounds(t.HomeLeft, t.HomeTop, img->Width(), img->Height());
      // The tile's own letter is read back from its Hint, because the slot's Letter was blanked.
      // ShowAs changes only the picture, so a star still carries kStar here and gets its star
      // picture back.
      const auto home = static_cast<std::uint8_t>(img->Hint().empty() ? kBlank : img->Hint()[0]);
      if (home == kStar) ShowAs(img, kStar);
      img->Repaint();
      c.Image = -1;
      t.Letter = home;
      break;
    }
  }
  if (FreePlacement) FreeWordFrames();
}

}  // namespace VirtOpp
