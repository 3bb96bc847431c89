// Choosing the move: sorting the candidates, trying them in order, checking
// every word a trial forms, and laying the accepted words with their tiles,
// scores and log entries.
#include <algorithm>
#include <array>

#include "game/ProcsUi.h"
#include "opponent/SearchSupport.h"
#include "opponent/VirtOpp.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/Controls.h"

namespace VirtOpp {

namespace {

struct TrialEntry {
  TMoveWord Word;
  bool Own = false;
};
using TrialList = std::array<TrialEntry, 7>;

// Counts the tiles laid in the current PlayBestCandidate call.
int tilesLaid = 0;

// Cells to which an accepted trial of the current move gave a working letter
// that is not yet a tile (the new tile of a queued cross word). A later trial
// that wrote another letter there would leave the queued word unreadable.
bool reserved[17][17] = {};

bool Clashes(int x, int y, std::uint8_t letter) {
  return reserved[x][y] && Board[x][y].WorkLetter != letter;
}

// A queued word is laid only while the board still reads it at its span.
bool ReadsAtSpan(const TMoveWord& w) {
  if (w.Last < w.First || w.Last - w.First + 1 != static_cast<int>(w.Word.size())) return false;
  for (int p = w.First; p <= w.Last; ++p) {
    int x, y;
    LineXY(w.Dir, w.Line, p, x, y);
    if (x < 1 || x > 15 || y < 1 || y > 15) return false;
    if (ShownLetter(x, y) != static_cast<std::uint8_t>(w.Word[static_cast<std::size_t>(p - w.First)])) return false;
  }
  return true;
}

void Store(TrialList& list, const TMoveWord& w, bool own) {
  for (TrialEntry& e : list)
    if (e.Word.Word.empty()) {
      e.Word = w;
      e.Own = own;
      return;
    }
}

bool SameSpan(const TMoveWord& a, const TMoveWord& b) {
  return a.Word.view() == b.Word.view() && a.Line == b.Line && a.Dir == b.Dir && a.First == b.First &&
         a.Last == b.Last;
}

// Queues a word for the end of the move. A rescue's nested check queues
// every word it accepts, among them words its enclosing trial had already
// listed: the word is held once, or the place call would lay and score the
// same tiles twice.
void Queue(const TMoveWord& w) {
  for (const TMoveWord& m : MoveWords)
    if (SameSpan(m, w)) return;
  for (TMoveWord& m : MoveWords)
    if (m.Word.empty()) {
      m = w;
      return;
    }
}

// A word laid now leaves the queue, where its trial's rescue may have put it.
void Unqueue(const TMoveWord& w) {
  for (TMoveWord& m : MoveWords)
    if (SameSpan(m, w)) m = TMoveWord();
}

TMoveWord MakeWord(std::string_view word, int line, int first, int last, std::uint8_t dir) {
  TMoveWord w;
  w.Word = word;
  w.Line = static_cast<std::uint8_t>(line);
  w.First = static_cast<std::uint8_t>(first);
  w.Last = static_cast<std::uint8_t>(last);
  w.Dir = dir;
  return w;
}

// A queued word that a longer accepted word covers on the same line is
// superseded by it: the longer word scores those letters.
void DropCovered(std::string_view word, int line, std::uint8_t dir, int first, int last) {
  for (TMoveWord& m : MoveWords) {
    if (m.Word.empty() || m.Line != line || m.Dir != dir) continue;
    if (word.find(m.Word.view()) == std::string_view::npos) continue;
    if (m.First >= first && m.Last <= last) m = TMoveWord();
  }
}

void LayTile(std::uint8_t Player, TBoardCell& c, int x, int y) {
  IndexedArray<TRackTile, 1, 7>& rack = Racks[Player];
  TRackTile* slot = nullptr;
  bool star = false;
  for (TRackTile& t : rack) {
    PumpMessages();
    if (t.Letter == c.WorkLetter && t.Letter != kBlank) {
      slot = &t;
      break;
    }
  }
  if (!slot)
    for (TRackTile& t : rack)
      if (t.Letter == kStar) {
        slot = &t;
        star = true;
        break;
      }
  if (!slot) return;
  slot->Letter = kBlank;
  MoveTileAnimated(Player, slot->HomeLeft, slot->HomeTop, CellLeft(x), CellTop(y));
  if (star)
    if (vcl::TImage* img = TileImageAt(slot->Image)) {
      img->SetHint(std::string(1, static_cast<char>(c.WorkLetter)));
      if (vcl::TPicture* pic = TilePicture(2, c.WorkLetter)) img->Picture().Assign(pic);
    }
  c.Image = slot->Image;
  slot->Image = -1;
  ++tilesLaid;
}

void LayWord(std::uint8_t Player, const TMoveWord& w) {
  for (int p = w.First; p <= w.Last; ++p) {
    int x, y;
    LineXY(w.Dir, w.Line, p, x, y);
    if (x < 1 || x > 15 || y < 1 || y > 15) continue;
    TBoardCell& c = Board[x][y];
    if (c.Letter == kBlank) LayTile(Player, c, x, y);
  }
  CommitWord(w.Line, w.First, w.Last, w.Dir);
  const std::uint8_t points = ScoreWord(Player, w.Line, w.First, w.Last, w.Dir);
  AddLaidWord(Player, w.Word.view(), w.First, w.Last, w.Line, w.Dir, points);
  Players[Player].Passes = 0;
  ++BoardSnapshot.WordCount;
}

// The game was ended from outside (its countdown runs while tiles fly), not
// by the score limit that the laid words themselves reached.
bool EndedFromOutside(bool Stopped) {
  if (!Stopped) return false;
  bool limit = false;
  CheckScoreLimit(limit);
  return !limit;
}

// Lays the Own entries in list order; once the game has been ended from
// outside no further word is laid.
void LayOwn(std::uint8_t Player, const TrialList& list, bool& Stopped) {
  for (const TrialEntry& e : list) {
    if (!e.Own || e.Word.Word.empty()) continue;
    if (EndedFromOutside(Stopped)) return;
    LayWord(Player, e.Word);
  }
}

bool SameAsAny(const TrialList& list, std::string_view w) {
  for (const TrialEntry& e : list)
    if (!e.Word.Word.empty() && e.Word.Word.view() == w) return true;
  return false;
}

bool SameAsQueued(std::string_view w) {
  for (const TMoveWord& m : MoveWords)
    if (!m.Word.empty() && m.Word.view() == w) return true;
  return false;
}

// Calls f(x, y) once for each cell on which a queued word is still to lay a
// tile: a cell of its span with a working letter and no tile yet.
template <class F>
void ForEachComingCell(F&& f) {
  bool seen[17][17] = {};
  for (const TMoveWord& w : MoveWords) {
    if (w.Word.empty()) continue;
    for (int p = w.First; p <= w.Last; ++p) {
      int x, y;
      LineXY(w.Dir, w.Line, p, x, y);
      if (x < 1 || x > 15 || y < 1 || y > 15 || seen[x][y]) continue;
      const TBoardCell& c = Board[x][y];
      if (c.Letter != kBlank || c.WorkLetter == kBlank) continue;
      seen[x][y] = true;
      f(x, y);
    }
  }
}

// The stray-letter clearing after a passed check. It is meant for laid
// letters walled in by tiles; a queued word's coming tile may lie on such a
// cell too, and without its letter the word would no longer read at the
// place call, which would then lay nothing.
void ClearStrayLettersKeepingComingTiles() {
  std::uint8_t coming[17][17] = {};
  ForEachComingCell([&](int x, int y) { coming[x][y] = Board[x][y].WorkLetter; });
  ClearStrayLetters();
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y)
      if (coming[x][y] != 0) Board[x][y].WorkLetter = coming[x][y];
}

// With the move over, a working letter on a cell without a tile belongs to
// no laid word and goes.
void ClearLettersWithoutTiles() {
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y)
      if (Board[x][y].Letter == kBlank) Board[x][y].WorkLetter = kBlank;
}

bool Rescue(std::uint8_t Player, std::string_view word, int line, std::uint8_t dir, int Index, bool& Stopped);

// The check of one trial: every word through a new tile, across then down.
bool CheckTrial(std::uint8_t Player, const TCandidate& Candidate, int Index, bool& Stopped, bool Nested) {
  CurrentWord.clear();
  TrialList list{};
  ClearStarCells();
  bool accepted = false;
  // A failed trial leaves nothing of itself in the queue: neither the words
  // its rescue queued nor the absence of the words it superseded.
  const IndexedArray<TMoveWord, 1, 7> queueBefore = MoveWords;
  auto fail = [&] {
    if (!Nested) MoveWords = queueBefore;
    return false;
  };
  for (std::uint8_t dir : {std::uint8_t{1}, std::uint8_t{2}}) {
    for (int line = 1; line <= 15; ++line) {
      int p = 1;
      while (p <= 15) {
        int x, y;
        LineXY(dir, line, p, x, y);
        const TBoardCell& c = Board[x][y];
        if (c.Letter != kBlank || c.WorkLetter == kBlank) {
          ++p;
          continue;
        }
        PumpMessages();
        // The end command, the exit and a termination signal all stop the game.
        if (Stopped || GameStopped) return fail();
        std::uint8_t first = 0, last = 0;
        bool markTaken = false;
        rtl::ShortString<16> word;
        ExtractWord(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), dir, first, last, markTaken, word);
        if (markTaken) WordMarks[x][y] = 3;
        CurrentWord = word;
        if (word.empty()) {
          ++p;
          continue;
        }
        if (!CanPlaceFromRack(first, last, static_cast<std::uint8_t>(line), dir)) return fail();
        if (!AllowRepeats) {
          std::uint8_t f, l, ln, d;
          if (IsWordLaid(CurrentWord.view(), f, l, ln, d) || SameAsAny(list, CurrentWord.view())) return fail();
        }
        if (SameAsQueued(CurrentWord.view())) return fail();
        if (!WordInDictionary(CurrentWord.view())) {
          if (Nested) return fail();
          if (!Rescue(Player, CurrentWord.view(), line, dir, Index, Stopped)) return fail();
          CurrentWord.clear();
        }
        if (DictOptions[0] && WordExcluded(CurrentWord.view())) return fail();
        // A cross word spelled like the candidate is a word of its own.
        const int candidateLast = Candidate.Start + static_cast<int>(Candidate.Word.size()) - 1;
        const bool own = CurrentWord.view() == Candidate.Word.view() && dir == Candidate.Dir &&
                         line == Candidate.Line && first == Candidate.Start && last == candidateLast;
        if (!own)
          Store(list, MakeWord(CurrentWord.view(), line, first, last, dir), false);
        else
          DropCovered(Candidate.Word.view(), Candidate.Line, Candidate.Dir, Candidate.Start, candidateLast);
        DropCovered(CurrentWord.view(), line, dir, first, last);
        if (own)
          Store(list, MakeWord(Candidate.Word.view(), Candidate.Line, Candidate.Start, candidateLast, Candidate.Dir),
                true);
        accepted = true;
        // The word holds the cell, so the scan moves on past it.
        p = std::max(p + 1, last + 1);
      }
    }
  }
  if (!accepted) return fail();
  for (const TrialEntry& e : list) {
    if (e.Word.Word.empty()) continue;
    if (!e.Own)
      Queue(e.Word);
    else
      Unqueue(e.Word);
  }
  if (Nested) return true;
  LayOwn(Player, list, Stopped);
  ClearStrayLettersKeepingComingTiles();
  CheckScoreLimit(Stopped);
  return true;
}

// A word missing from the dictionary may be part of a later candidate on the
// same line: with those letters written in, the whole board is checked again.
bool Rescue(std::uint8_t Player, std::string_view word, int line, std::uint8_t dir, int Index, bool& Stopped) {
  for (std::size_t j = static_cast<std::size_t>(Index) + 1; j < CandidateArray.size(); ++j) {
    const TCandidate& c = CandidateArray[j];
    if (c.Line != line || c.Dir != dir || c.Word.view().find(word) == std::string_view::npos) continue;
    auto open = [&](std::size_t m, int& x, int& y) {
      LineXY(dir, line, c.Start + static_cast<int>(m), x, y);
      return x >= 1 && x <= 15 && y >= 1 && y <= 15 && Board[x][y].Letter == kBlank;
    };
    bool clash = false;
    for (std::size_t m = 0; m < c.Word.size() && !clash; ++m) {
      int x, y;
      clash = open(m, x, y) && Clashes(x, y, static_cast<std::uint8_t>(c.Word[m]));
    }
    if (clash) continue;
    for (std::size_t m = 0; m < c.Word.size(); ++m) {
      int x, y;
      if (!open(m, x, y)) continue;
      Board[x][y].WorkLetter = static_cast<std::uint8_t>(c.Word[m]);
      if (FreePlacement) WordMarks[x][y] = 3;
    }
  }
  return CheckTrial(Player, TCandidate(), 0, Stopped, true);
}

void AddHiddenFrame(const TCandidate& c) {
  vcl::TShape* frame = NewWordFrame(false);
  const int n = static_cast<int>(c.Word.size());
  if (c.Dir == 1) {
    frame->SetBounds(28 * c.Start + 162, 28 * c.Line + 35, 28 * (n - 1) + 27, 26);
    frame->SetTag(1);
  } else {
    frame->SetBounds(28 * c.Line + 162, 28 * c.Start + 35, 26, 28 * (n - 1) + 26);
    frame->SetTag(2);
  }
  frame->Show();
}

// The rack a trial may use: the mover's rack less the tiles that the queued
// words of this move will still lay. Each queued word's coming tile takes its
// letter if the rack holds it, else a star, as the laying will take it. A
// coming tile on a cell of the trial itself is the trial's to pay for: the
// tile is laid once, whichever word lays it.
IndexedArray<TRackTile, 1, 7> RackLessComingTiles(std::uint8_t Player, const TCandidate& Trial) {
  IndexedArray<TRackTile, 1, 7> rack = Racks[Player];
  bool trialCell[17][17] = {};
  for (std::size_t m = 0; m < Trial.Word.size(); ++m) {
    int x, y;
    LineXY(Trial.Dir, Trial.Line, Trial.Start + static_cast<int>(m), x, y);
    if (x >= 1 && x <= 15 && y >= 1 && y <= 15) trialCell[x][y] = true;
  }
  ForEachComingCell([&](int x, int y) {
    if (trialCell[x][y]) return;
    auto take = [&](std::uint8_t letter) {
      for (TRackTile& t : rack)
        if (t.Letter == letter) {
          t.Letter = kBlank;
          return true;
        }
      return false;
    };
    if (!take(Board[x][y].WorkLetter)) take(kStar);
  });
  return rack;
}

void SaveWorkLayer(std::uint8_t (&layer)[17][17]) {
  for (int x = 0; x <= 16; ++x)
    for (int y = 0; y <= 16; ++y) layer[x][y] = Board[x][y].WorkLetter;
}
void RestoreWorkLayer(const std::uint8_t (&layer)[17][17]) {
  for (int x = 0; x <= 16; ++x)
    for (int y = 0; y <= 16; ++y) Board[x][y].WorkLetter = layer[x][y];
}

}  // namespace

void SortCandidatesByScore() {
  if (DemoMode) {
    if (CurrentPlayer == 1)
      ShowStatus(rtl::Ansi("<-- ПОСЛЕДНИЕ РАЗДУМЬЯ..."), kGreen);
    else
      ShowStatus(rtl::Ansi("ПОСЛЕДНИЕ РАЗДУМЬЯ... -->"), kPurple);
  } else {
    ShowStatus(rtl::Ansi("ПОСЛЕДНИЕ РАЗДУМЬЯ..."), kPurple);
  }
  if (Candidates.empty()) return;
  if (GameStopped) return;
  PumpMessages();
  if (SkipRequested) return;
  // Descending by estimate; equal estimates keep the order they were found in.
  std::stable_sort(Candidates.begin(), Candidates.end(),
                   [](const TCandidate& a, const TCandidate& b) { return a.Score > b.Score; });
  rtl::Randomize();
  if (rtl::Random(100) < 33)
    PlaySample(SndIsWord1);
  else if (rtl::Random(100) < 66)
    PlaySample(SndIsWord2);
  else if (rtl::Random(100) < 99)
    PlaySample(SndIsWord3);
  Delay(300);
}

bool PlayBestCandidate(std::uint8_t Player, bool& Stopped) {
  if (Candidates.empty()) return false;
  // The trials only add frames and consume them.
  const WordFrameCache frames;
  for (TMoveWord& m : MoveWords) m = TMoveWord();
  CandidateArray = Candidates;
  tilesLaid = 0;
  bool result = false;
  const int count = static_cast<int>(CandidateArray.size());
  std::uint8_t saved[17][17];
  for (auto& col : reserved)
    for (bool& r : col) r = false;
  for (int i = 0; i < count; ++i) {
    SaveWorkLayer(saved);
    const int index = Intellect == 1 ? rtl::Random(count) : i;
    const TCandidate cand = CandidateArray[static_cast<std::size_t>(index)];
    // A trial that would change the letter of a queued word's coming tile
    // cannot pass.
    bool clash = false;
    for (std::size_t m = 0; m < cand.Word.size(); ++m) {
      int x, y;
      LineXY(cand.Dir, cand.Line, cand.Start + static_cast<int>(m), x, y);
      if (x < 1 || x > 15 || y < 1 || y > 15 || Board[x][y].Letter != kBlank) continue;
      if (Stopped) {
        // The queued words are not laid now: their letters go with the move.
        RestoreWorkLayer(saved);
        ClearLettersWithoutTiles();
        return result;
      }
      const auto letter = static_cast<std::uint8_t>(cand.Word[m]);
      if (Clashes(x, y, letter)) {
        clash = true;
        break;
      }
      Board[x][y].WorkLetter = letter;
      if (FreePlacement) WordMarks[x][y] = 3;
    }
    bool passed = false;
    if (!clash) {
      if (FreePlacement) AddHiddenFrame(cand);
      WorkRack = RackLessComingTiles(Player, cand);
      passed = VerifyAndPlaceMove(Player, cand, index, Stopped, false, false);
    }
    if (!passed) {
      RestoreWorkLayer(saved);
    } else {
      for (int x = 1; x <= 15; ++x)
        for (int y = 1; y <= 15; ++y)
          if (Board[x][y].Letter == kBlank && Board[x][y].WorkLetter != kBlank && Board[x][y].WorkLetter != saved[x][y])
            reserved[x][y] = true;
    }
    if (FreePlacement) {
      for (auto& col : WordMarks)
        for (auto& m : col) m = 0;
      LastSelectShape = nullptr;
    }
    if (passed) {
      result = true;
      if (Intellect < 3 || FirstMove) break;
    }
  }
  VerifyAndPlaceMove(Player, TCandidate(), 0, Stopped, true, false);
  for (int s = 1; s <= 7; ++s) BoardSnapshot.RackEmptied[s - 1] = Racks[2][s].Letter == kBlank;
  return result;
}

bool VerifyAndPlaceMove(std::uint8_t Player, const TCandidate& Candidate, int Index, bool& Stopped, bool Place,
                        bool Nested) {
  if (!Place) return CheckTrial(Player, Candidate, Index, Stopped, Nested);
  TrialList list{};
  for (int i = 1; i <= 7; ++i)
    if (!MoveWords[i].Word.empty() && ReadsAtSpan(MoveWords[i])) list[static_cast<std::size_t>(i - 1)] = {MoveWords[i], true};
  LayOwn(Player, list, Stopped);
  // The premium is for tiles laid in this move: an empty rack that laid
  // nothing earns nothing.
  if (CountEmptyRackSlots(Player) == 7 && tilesLaid > 0 && !EndedFromOutside(Stopped)) {
    PlaySample(SndBonus2);
    ShowStatus(rtl::Ansi("ПОЛУЧАЮ ПРЕМИЮ ЗА 7 БУКВ:  +15"), kPurple);
    Delay(2000);
    AnimateScore(Player, 15);
    Delay(700);
  }
  ClearStrayLetters();
  // A trial may pass on a cross word alone, and its own letters that no laid
  // word took are still in the working layer.
  ClearLettersWithoutTiles();
  CheckScoreLimit(Stopped);
  return true;
}

}  // namespace VirtOpp
