// The computer move driver: snapshot, star take-over, the row and column
// scans, the first move, and the hand-over to choosing and laying; also the
// pacing of message pumps and the dictionary access.
#include "opponent/VirtOpp.h"

#include <chrono>

#include "game/ProcsUi.h"
#include "opponent/DictionaryIndex.h"
#include "opponent/SearchSupport.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Timer.h"

namespace VirtOpp {

// Runs one computer move or hint from start to finish. ComputerMove sets up guards and calls
// Search, which takes a snapshot of the board, scans the 15 rows and then the 15 columns through
// SearchLine, and in move mode plays the best candidate or exchanges letters. SearchLine rebuilds
// LetterPool and AnchorPos for its line before the dictionary and placing steps use them, while
// Candidates grows over the whole search. Because messages are pumped throughout, the stop and
// skip flags can change at almost any step and are tested again and again.
std::uint8_t ScanX = 0, ScanY = 0;
IndexedArray<std::uint8_t, 1, 15> AnchorPos;
bool FirstMove = false;
IndexedArray<TMoveWord, 1, 7> MoveWords;
std::vector<std::string> PickedWords;
std::vector<std::string> Fragments;
std::vector<TCandidate> Candidates;

namespace {

// A depth and not a flag, so the end of a nested call does not report the outer one as finished.
int runningDepth = 0;
bool literalPacing = false;

// Real time, whatever the game clock does: the pump keeps the window alive.
constexpr auto kPumpEvery = std::chrono::milliseconds(4);
std::chrono::steady_clock::time_point lastPump;

// Counts down in the destructor, so the many early returns of Search and any exception still
// restore the depth.
struct RunningGuard {
  RunningGuard() { ++runningDepth; }
  ~RunningGuard() { --runningDepth; }
};

void SetLabelGrey(vcl::TLabel* label) {
  if (!label) return;
  label->Font().SetColor(kGrey);
  label->Repaint();
}

// A laid star whose letter the mover holds comes back to the rack as a star;
// the mover's letter takes its place on the board.
void TakeOverStars(std::uint8_t Player) {
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      if (Board[x][y].Image == -1) continue;
      vcl::TImage* laid = CellImage(x, y);
      // The first byte of a laid star's Hint is the letter it stands for, so a star with an empty
      // Hint cannot be matched and is passed over.
      if (!laid || laid->HelpContext() != 1 || laid->Tag() != -2 || laid->Hint().empty()) continue;
      const auto letter = static_cast<std::uint8_t>(laid->Hint()[0]);
      for (int s = 1; s <= 7; ++s) {
        TRackTile& slot = Racks[Player][s];
        if (slot.Letter != letter) continue;
        vcl::TImage* own = TileImageAt(slot.Image);
        MoveTileAnimated(Player, slot.HomeLeft, slot.HomeTop, laid->Left() + 1, laid->Top() + 1);
        MarkStarTakenOver(laid);
        if (own) {
          // Picture, HelpContext and Hint change together with the slot's Letter. ShowTriedWord
          // later takes the tile's own letter from Hint, so a stale Hint would turn the star back
          // into the old letter.
          if (vcl::TPicture* star = TilePicture(0, kStar)) own->Picture().Assign(star);
          own->SetHelpContext(1);
          own->SetHint(std::string(1, static_cast<char>(kStar)));
        }
        // The slot no longer matches its old letter, so another laid star needs a further matching
        // tile. The break below limits each laid star to one slot.
        slot.Letter = kStar;
        if (own) MoveTileAnimated(Player, own->Left(), own->Top(), slot.HomeLeft, slot.HomeTop);
        break;
      }
    }
}

void TakeSnapshot(std::uint8_t Player) {
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      // Flattens the board column by column from 0: cell (1, 1) is entry 0, (2, 3) is 15 + 2 = 17
      // and (15, 15) is 224.
      const int i = (x - 1) * 15 + (y - 1);
      BoardSnapshot.FreeFlags[i] = Board[x][y].Free;
      BoardSnapshot.Bonuses[i] = Board[x][y].Bonus;
      BoardSnapshot.WorkLetters[i] = Board[x][y].WorkLetter;
    }
  BoardSnapshot.StartScore = Players[Player].Score;
  BoardSnapshot.WordCount = 0;
}

void ShowThinking(std::uint8_t Player) {
  if (DemoMode) {
    if (Player == 1)
      ShowStatus(rtl::Ansi(" <-- Я СООБРАЖАЮ..."), kGreen);
    else
      ShowStatus(rtl::Ansi("Я СООБРАЖАЮ... -->"), kPurple);
  } else {
    ShowStatus(rtl::Ansi("Я СООБРАЖАЮ... ПРОСЬБА НЕ МЕШАТЬ !"), kPurple);
  }
}

void PlaceMarkers(int left1, int top1, int left2, int top2) {
  if (Marker1Image) {
    Marker1Image->SetBounds(left1, top1, Marker1Image->Width(), Marker1Image->Height());
    Marker1Image->Repaint();
  }
  if (Marker2Image) {
    Marker2Image->SetBounds(left2, top2, Marker2Image->Width(), Marker2Image->Height());
    Marker2Image->Repaint();
  }
  Delay(50);
}

// An anchor stands alone along the line and can still be extended.
bool IsAnchor(int x, int y, int dx, int dy) {
  // dx and dy give the step along the line, (1, 0) across and (0, 1) down. At positions 1 and 15
  // the neighbours are cells 0 and 16, so Board must have a border there.
  const TBoardCell& c = Board[x][y];
  const TBoardCell& before = Board[x - dx][y - dy];
  const TBoardCell& after = Board[x + dx][y + dy];
  return c.WorkLetter != kBlank && (before.Free == 1 || after.Free == 1) && before.Letter == kBlank &&
         after.Letter == kBlank;
}

// One row (Dir 1, ScanY set) or column (Dir 2, ScanX set): fragments, then
// anchors. Returns false when the search must end now.
bool SearchLine(std::uint8_t Player, std::uint8_t Dir, bool& Stopped, bool& anyAnchor) {
  // The loop below moves only the other coordinate: ScanX runs along a row and ScanY along a
  // column. The line's own coordinate must stay put, because PlaceAtAnchor reads it again.
  const int line = Dir == 1 ? ScanY : ScanX;
  if (Intellect > 1) {
    if (Dir == 1)
      ScanLineFragments(1, ScanY, 1);
    else
      ScanLineFragments(ScanX, 1, 2);
  }
  LetterPool.clear();
  // Filling with 0 drops the last line's anchors and supplies the end mark that PlaceCandidates
  // looks for.
  AnchorPos.Fill(0);
  int k = 1;
  bool lineAnchor = false;
  for (int p = 1; p <= 15; ++p) {
    if (Dir == 1)
      ScanX = static_cast<std::uint8_t>(p);
    else
      ScanY = static_cast<std::uint8_t>(p);
    if (Stopped) return false;
    PumpMessages();
    if (SkipRequested) return false;
    int x, y;
    LineXY(Dir, line, p, x, y);
    if (!IsAnchor(x, y, Dir == 1 ? 1 : 0, Dir == 1 ? 0 : 1)) continue;
    // The pool holds the anchors' letters first and the seven rack codes after them, so two
    // anchors give a pool of nine.
    LetterPool += static_cast<char>(Board[x][y].WorkLetter);
    if (k <= 15) AnchorPos[k++] = static_cast<std::uint8_t>(p);
    lineAnchor = anyAnchor = true;
  }
  // Lines without an anchor skip the dictionary pass here, which is the costly part of a scan.
  if (lineAnchor) {
    LetterPool += RackLetters(Player);
    CollectDictionaryWords(1);
    PlaceCandidates(Player, Dir);
    if (Dir == 2 && Stopped) return false;
  }
  return true;
}

}  // namespace

void PumpMessages() {
  if (!literalPacing) {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPump < kPumpEvery) return;
    // Set before pumping, so a handler that comes back here within the interval returns at once
    // instead of pumping again.
    lastPump = now;
  }
  ProcessMessages();
}

void SetLiteralPacing(bool On) { literalPacing = On; }
bool LiteralPacing() { return literalPacing; }

std::string RackLetters(std::uint8_t Player) {
  std::string s;
  // Empty slots add their blank code, so the result is seven characters long whatever the rack
  // holds.
  for (const TRackTile& t : Racks[Player]) s += static_cast<char>(t.Letter);
  return s;
}

void FreeWordFrames() {
  for (vcl::TShape* s : SelectShapes) delete s;
  SelectShapes.clear();
  // Cleared along with the list, or it could still point at a shape deleted above.
  LastSelectShape = nullptr;
  for (auto& col : WordMarks)
    for (auto& m : col) m = 0;
}

void ForEachDictionaryEntry(int FileNo, const std::function<void(std::string_view, std::string_view)>& f) {
  if (!literalPacing) {
    for (const TDictEntry& e : DictionaryEntries(FileNo)) f(e.Word, e.Marks);
    return;
  }
  rtl::TextFile in;
  in.Assign("DICT\\diction." + std::to_string(FileNo));
  in.Reset();
  std::string line;
  while (!in.Eof()) {
    in.ReadLn(line);
    // Only the first 35 characters count. The views passed to f point into line and are valid only
    // during that call, so a callback must copy what it wants to keep.
    std::string_view l = std::string_view(line).substr(0, 35);
    const std::size_t eq = l.find('=');
    std::string_view word = l.substr(0, eq);
    bool letters = true;
    for (char ch : word) letters = letters && IsLetterCode(static_cast<std::uint8_t>(ch));
    if (!letters) continue;
    // The marks keep their leading '=': a line "AB=xy" gives "AB" and "=xy". WordExcluded relies
    // on this when it joins the two parts into the line again.
    f(word, eq == std::string_view::npos ? std::string_view() : l.substr(eq, 20));
  }
  in.Close();
}

bool WordInDictionary(std::string_view Word) {
  if (!literalPacing) return FindInDictionary(Word);
  const int n = DictionaryFileOf(Word);
  if (n == 0) return false;
  bool found = false;
  ForEachDictionaryEntry(n, [&](std::string_view w, std::string_view) {
    PumpMessages();
    found = found || w == Word;
  });
  return found;
}

bool WordExcluded(std::string_view Word) {
  constexpr int kExcluded = 29;
  const std::string name = "DICT\\diction." + std::to_string(kExcluded);
  if (!rtl::FileExists(name)) {
    rtl::WriteFileAtomic(name, {});
    // The file has just come into being, so anything cached for it must go before the read below.
    ForgetDictionary(kExcluded);
  }
  bool found = false;
  ForEachDictionaryEntry(kExcluded, [&](std::string_view w, std::string_view marks) {
    std::string line = std::string(w) + std::string(marks);
    // Compares at most 16 characters of the line, so a longer Word never matches.
    found = found || std::string_view(line).substr(0, 16) == Word;
  });
  return found;
}

}  // namespace VirtOpp

using namespace VirtOpp;

bool ComputerMoveRunning() { return runningDepth > 0; }

namespace {
void Search(std::uint8_t Player, std::uint8_t Mode, bool& Stopped);
}

void ComputerMove(std::uint8_t Player, std::uint8_t Mode, bool& Stopped) {
  // Declared before the dictionary object and so destroyed after it: ComputerMoveRunning stays
  // true until that object is gone.
  RunningGuard running;
  const DictionarySearch dictionaries;
  Search(Player, Mode, Stopped);
}

namespace {
void Search(std::uint8_t Player, std::uint8_t Mode, bool& Stopped) {
  if (!DemoMode) SetScreenCursor(vcl::crHourGlass);
  for (vcl::TImage* t : TileImages)
    if (t && t->Tag() == -2) t->SetHelpKeyword("");
  MoveImages.clear();
  TakeSnapshot(Player);

  if (Mode == 2) {
    SetTimerEnabled(MoveTimerRef, false);
    if (MoveTimeLimit) SetLabelGrey(Clock1Label);
  } else {
    ShowThinking(Player);
  }

  bool anyAnchor = false;
  FirstMove = true;
  // The move counts as the first while all four words of the log's first row are empty.
  for (int p = 1; p <= 4; ++p) FirstMove = FirstMove && LaidWords[1][p].Word.empty();
  const bool markers = Mode == 2 && !FirstMove && ShowScanMarkers;
  if (markers) {
    if (Marker1Image) Marker1Image->Show();
    if (Marker2Image) Marker2Image->Show();
  }
  // Has to come before the scans, because it changes the rack letters that go into LetterPool.
  if (AllowStarReplace && Mode == 1 && Intellect > 1) TakeOverStars(Player);

  Candidates.clear();

  for (int y = 1; y <= 15; ++y) {
    ScanY = static_cast<std::uint8_t>(y);
    // Rows are 28 pixels apart, so the markers stand at 71 for row 1 and at 463 for row 15.
    if (markers) PlaceMarkers(178, 28 * ScanY + 43, 609, 28 * ScanY + 43);
    if (!SearchLine(Player, 1, Stopped, anyAnchor)) return;
  }
  for (int x = 1; x <= 15; ++x) {
    ScanX = static_cast<std::uint8_t>(x);
    if (markers) PlaceMarkers(28 * ScanX + 169, 49, 28 * ScanX + 169, 482);
    if (!SearchLine(Player, 2, Stopped, anyAnchor)) return;
  }
  // An empty board has no anchors, so the scans place nothing and the rack alone forms the pool.
  // Random(2) + 1 picks direction 1 or 2.
  if (!anyAnchor && FirstMove) {
    LetterPool.clear();
    LetterPool += RackLetters(Player);
    CollectDictionaryWords(1);
    PlaceCandidates(Player, static_cast<std::uint8_t>(rtl::Random(2) + 1));
    if (Stopped) return;
  }
  // A search broken off inside a line (the word scans end on the same flags)
  // ends here too, without the message.
  if (SkipRequested) return;

  if (Candidates.empty() && HintUsed) {
    PlaySample(SndError);
    ShowMessageAt(240, 200, rtl::Ansi("SORRY! НЕТ ВАРИАНТОВ. ВАМ РЕКОМЕНДУЕТСЯ ЗАМЕНИТЬ БУКВЫ "));
  }
  CheckScoreLimit(Stopped);
  // A hint ends here with Candidates in the order found; sorting and laying belong to a real move.
  if (Mode == 2) return;

  SortCandidatesByScore();
  // In move mode the timer runs on through the search and stops only here, while a hint stops it
  // at the start.
  SetTimerEnabled(MoveTimerRef, false);
  if (MoveTimeLimit) {
    SetLabelGrey(Clock1Label);
    SetLabelGrey(Clock2Label);
  }
  // Letters are exchanged only when no candidate could be played, which includes an empty list.
  if (PlayBestCandidate(Player, Stopped)) {
    if (DemoMode) DemoPause(4000);
  } else {
    ComputerExchangeLetters(Player, Stopped);
  }
  if (FreePlacement) FreeWordFrames();
  SetScreenCursor(vcl::crDefault);
}
}  // namespace
