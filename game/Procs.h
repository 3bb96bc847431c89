// Procs: the whole shared state of a game (board, racks, players, laid words,
// options, references to the main window's components, sound samples, letter
// tables) and the shared routines of the rules: letter coding, the status line
// and message window, pacing, dictionary lookup and user word lists, reading,
// committing and scoring words, star tiles and the player profile.
//
// Every string inside the game is bytes: Windows-1251 for text and names,
// letter codes (0x80..0x9F, star 0xA0, blank 0x20, "*" a star awaiting its
// letter) for words. Colours are 0xBBGGRR.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/Records.h"
#include "game/IndexedArray.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/ShortString.h"

namespace vcl {
class TImage;
class TLabel;
class TShape;
class TTimer;
class TForm;
class TPicture;
class TBitmap;
class TRegion;
}  // namespace vcl

using formats::TBoardCell;
using formats::TLaidWord;
using formats::TPlayer;
using formats::TRackTile;

using TColor = std::uint32_t;  // 0xBBGGRR

// ---------------------------------------------------------------------------
// Letter coding

inline constexpr std::uint8_t kFirstLetter = formats::kFirstLetter;  // А
inline constexpr std::uint8_t kLastLetter = formats::kLastLetter;    // Я
inline constexpr std::uint8_t kStar = formats::kStarLetter;          // the blank tile
inline constexpr std::uint8_t kBlank = formats::kNoLetter;           // no letter
inline constexpr std::uint8_t kPendingStar = formats::kPendingStar;  // "*"
inline constexpr std::uint8_t kTakenOver = formats::kTakenOverMark;   // "^"

inline constexpr bool IsLetterCode(std::uint8_t c) { return c >= kFirstLetter && c <= kLastLetter; }
// A tile code: a letter or the star.
inline constexpr bool IsTileCode(std::uint8_t c) { return c >= kFirstLetter && c <= kStar; }

// Points per letter, А..Я.
inline constexpr IndexedArray<std::uint8_t, 0x80, 0x9F> LetterValues{{
    1, 3, 2, 3, 2, 1, 5, 5, 1, 2, 2, 2, 2, 1, 1, 2,
    2, 2, 2, 3, 10, 5, 10, 5, 10, 10, 10, 5, 5, 10, 10, 3}};
// Tiles per letter in one tile set, А..Я, then the stars (138 tiles).
inline constexpr IndexedArray<std::uint8_t, 0x80, 0xA0> LetterCounts{{
    10, 3, 5, 3, 5, 9, 2, 2, 8, 4, 6, 4, 5, 8, 10, 6, 6,
    6, 5, 3, 1, 2, 1, 2, 1, 1, 1, 2, 2, 1, 1, 3, 10}};

// The value of a letter code; 0 for anything that is not a letter (a code read
// from a file never indexes past the table).
inline constexpr std::uint8_t LetterValue(std::uint8_t c) { return IsLetterCode(c) ? LetterValues[c] : 0; }

// Mode 0: display coding to letter codes (each byte minus 64); mode 1 the
// reverse (plus 64); both modulo 256, "*" unchanged. At most 255 characters.
std::string ConvertWordCoding(std::string_view S, std::uint8_t Mode);

// ---------------------------------------------------------------------------
// Records in memory only

// One word formed by the move being checked or laid.
struct TMoveWord {
  rtl::ShortString<16> Word;  // empty = free entry
  std::uint8_t Line = 0;
  std::uint8_t First = 0;
  std::uint8_t Last = 0;
  std::uint8_t Dir = 0;
};

// The cell of a star laid in the current move; X = 0 marks a free entry.
struct TStarCell {
  std::uint8_t X = 0;
  std::uint8_t Y = 0;
};

// One placement found by the computer search, kept in memory in
// Candidates; Read and Write give it a fixed 20-byte layout, in which two
// searches' candidates compare byte for byte.
struct TCandidate {
  static constexpr std::size_t Size = 20;
  rtl::ShortString<15> Word;  // letter codes
  std::uint8_t Start = 0;     // first position along the line
  std::uint8_t Line = 0;      // row across, column down
  std::uint8_t Dir = 0;       // 1 across, 2 down
  std::uint8_t Score = 0;     // estimate, modulo 256

  void Read(const std::uint8_t* buf);
  void Write(std::uint8_t* buf) const;
};

// The board before the latest computer search, for the undo of its move.
// Layers are 15 by 15, column first: cell (x, y) is element (x-1)*15 + (y-1).
struct TBoardSnapshot {
  std::uint8_t FreeFlags[225] = {};
  std::uint8_t Bonuses[225] = {};
  std::uint8_t WorkLetters[225] = {};
  bool RackEmptied[7] = {};
  std::uint16_t StartScore = 0;
  std::uint8_t WordCount = 0;
};

// ---------------------------------------------------------------------------
// Board, racks, players, log

// [0..16][0..16], column first; 1..15 is the field, 0 and 16 the border ring.
extern TBoardCell Board[17][17];
// Word-frame marks of free placement: 1 across frame, 2 down frame, 3 both.
extern std::uint8_t WordMarks[17][17];
extern std::vector<vcl::TShape*> SelectShapes;  // word frames on the main window
extern vcl::TShape* LastSelectShape;

extern IndexedArray<IndexedArray<TRackTile, 1, 7>, 1, 4> Racks;  // [player][slot]
extern IndexedArray<TRackTile, 1, 7> WorkRack;
extern IndexedArray<TPlayer, 1, 4> Players;
extern IndexedArray<TPlayer, 1, 20> KnownPlayers;
// [row 1..100][player 1..4]; a player's column ends at the first empty Word.
extern IndexedArray<IndexedArray<TLaidWord, 1, 4>, 1, 100> LaidWords;
extern IndexedArray<TStarCell, 1, 8> StarCells;

extern std::vector<TCandidate> Hints;           // offered by hints in this game
extern std::vector<TCandidate> CandidateArray;  // the computer's candidates
extern TCandidate CurrentCandidate;
extern TBoardSnapshot BoardSnapshot;

// ---------------------------------------------------------------------------
// Game state

extern std::uint8_t GameMode;       // 0 against the computer, 1 two humans
extern std::uint8_t Intellect;      // 1..3
extern std::uint8_t CurrentPlayer;  // 1 or 2
extern std::uint8_t PlayerCount;    // 2
extern std::uint16_t GamePhase;     // 12 make a word, 13 draw letters, 14 hint search
extern bool GameStopped;
extern bool DemoMode;
extern bool MoveAccepted;
extern bool QuickLook;
extern bool HintUsed;
extern bool HintKeyPressed;
extern bool SkipRequested;
extern bool MoveTimeLimit;
extern std::uint8_t HintsLeft;
extern std::uint8_t HintAllowance;  // 0, 3, 5, 7, 10 or 11 (unlimited)
extern rtl::ShortString<15> CurrentWord;
extern bool WordMarkTaken;
extern rtl::ShortString<22> LetterPool;
extern rtl::ShortString<20> GameLimit;
extern std::string AppDir;  // the program folder

// Clock state of the main window's clocks.
extern std::uint16_t ClockHours, ClockMinutes, ClockSeconds;
extern bool CountdownOn;
extern std::uint16_t NowHour, NowMinute, NowSecond, NowMSec;
extern std::uint16_t LastClockHour, LastClockMinute, LastClockSecond;
extern bool TileFlight;
extern bool ClockView;
extern bool ExplanatoryDictionary;
extern int CurrentSong;

// ---------------------------------------------------------------------------
// Options

extern bool FreePlacement;
extern bool AllowRepeats;
extern bool CrosswordRule;
extern bool AllowStarReplace;
extern bool BlinkStars;
extern bool AutoLetterChoice;
extern std::uint16_t HintShowDelay;  // 0..1000 ms per letter
extern bool HintWaitKey;
extern bool ShowComputerWords;
extern bool RepeatComputerMove;
extern bool ColouredTiles;
extern bool Shadows;
extern bool FullScreen;
extern bool ShowInterimResults;
extern bool ShowScanMarkers;
extern bool SoundEffects;
extern bool SoundAvailable;
extern bool MusicOn;
extern bool ShuffleMusic;
extern std::uint8_t SoundVolume;  // 0..100
extern std::uint8_t MusicVolume;  // 0..100
extern rtl::ShortString<20> WordStock;       // empty all, 0x8E normal, 0xC6 extended
extern rtl::ShortString<15> ExcludedThemes;
// [0] corrected dictionary; [1] unknown word: 0 refuse, 1 add, 2 ask;
// [2] settings window state; [3] stored only; [4] confirm an exclusion.
extern std::uint8_t DictOptions[5];

// ---------------------------------------------------------------------------
// References to the main window (set by the main window at start-up)

extern std::vector<vcl::TImage*> TileImages;  // Image1..Image225, index 0..224
extern std::vector<vcl::TImage*> MoveImages;  // tiles committed by the latest move
extern vcl::TLabel* ScoreLabel;
extern vcl::TImage* ScoreImage;
extern vcl::TLabel* StatusLabel;   // MainMessage, coloured
extern vcl::TLabel* StatusLabel2;  // its two shadow copies
extern vcl::TLabel* StatusLabel3;
extern vcl::TLabel* Clock1Label;
extern vcl::TLabel* Clock2Label;
extern vcl::TTimer* MoveTimerRef;
extern vcl::TTimer* ElapsedTimer;
extern vcl::TImage* Marker1Image;
extern vcl::TImage* Marker2Image;
extern vcl::TImage* Player1ImageRef;  // portraits; their Hint lists the laid words
extern vcl::TImage* Player2ImageRef;
extern IndexedArray<vcl::TLabel*, 1, 7> WordScoreLabels;  // Prevalue1..7
extern vcl::TImage* HintButtonImage;
extern void* MediaPlayerRef;
extern vcl::TImage* MovingTile;  // the tile in flight or carried; nullptr none
extern vcl::TForm* ShadowForm;   // the veil behind modal windows
// [set 0..2][code 0x80..0xA0]: 0 movable tiles (0xA0 star), 1 laid tiles of
// player 1 or the neutral set (0xA0 face down), 2 laid tiles of player 2.
extern IndexedArray<IndexedArray<vcl::TPicture*, 0x80, 0xA0>, 0, 2> TilePictures;
extern std::vector<vcl::TBitmap*> ButtonBitmaps;
extern vcl::TPicture* Player1Picture;
extern vcl::TPicture* Player2Picture;

// The tile picture of TileImages[index]; nullptr for an index out of range
// (indices come from save files).
vcl::TImage* TileImageAt(int index);
// The tile picture of a board cell through its Image field; nullptr when none.
vcl::TImage* CellImage(int x, int y);
// The picture of TilePictures for a set and a code; nullptr out of range.
vcl::TPicture* TilePicture(int set, std::uint8_t code);

// ---------------------------------------------------------------------------
// Board geometry

inline constexpr int CellLeft(int x) { return 163 + 28 * x; }
inline constexpr int CellTop(int y) { return 35 + 28 * y; }

// ---------------------------------------------------------------------------
// Small shared routines

// Rack slots 1..7 of the player whose Letter is blank.
std::uint8_t CountEmptyRackSlots(std::uint8_t Player);
// Re-seeds the random generator, then draws X and Y (1..15, X first) until the
// cell's face-down slot is empty. Returns false, with X = Y = 0, when no slot
// is empty (a corrupt save), instead of drawing for ever.
bool RandomBagCell(std::uint8_t& X, std::uint8_t& Y);

// ---------------------------------------------------------------------------
// Status line, messages, pacing

inline constexpr TColor kTeal = 0x808000;

void ShowStatus(std::string_view Text, TColor Color);
// The prompt of a letter draw. The status it replaces is kept (a draw's prompt
// after another keeps the first one's), and a loading message counts as none.
void ShowDrawStatus(std::string_view Text, TColor Color);
// A message shown while a game is being set up or read back: no move's word.
void ShowLoadingStatus(std::string_view Text, TColor Color);
// While a draw's prompt shows: the status line from before the draw, which
// a computer's move that fails after it puts back (the draw is over by
// then, its prompt no longer true).
struct TStatusText {
  std::string Text;
  TColor Color = 0;
};
std::optional<TStatusText> StatusBeforeDraw();
// The move prompt: "ВАШ ХОД, " + name of CurrentPlayer + ", СОСТАВЛЯЙТЕ СЛОВО !".
std::string MovePrompt();
void ShowMessageAt(std::uint16_t DX, std::uint16_t DY, std::string_view Text);
bool AskQuestionAt(std::uint16_t DX, std::uint16_t DY, std::string_view Text);
// Waits Ms milliseconds pumping messages; returns early when SkipRequested or
// GameStopped is set (always after at least one pump).
void Delay(std::uint16_t Ms);
// The wait of a demonstration game after one of its moves, unlike the waits
// inside a search or a tile flight: the main window may open a window the
// player asked for meanwhile in it (DemoPauseHandler); without a handler it
// is a plain Delay.
void DemoPause(std::uint16_t Ms);
extern std::function<void(std::uint16_t)> DemoPauseHandler;
void MoveTileAnimated(std::uint8_t Player, std::uint16_t X1, std::uint16_t Y1, std::uint16_t X2,
                      std::uint16_t Y2);
void HideBoardTiles();
void ShowBoardTiles();
// Volume: left channel in the low 16 bits, right in the high 16 (0..0xFFFF).
void SetMidiVolume(std::uint32_t Volume);

// The window region of every pixel whose colour differs from
// TransparentColor, made of one rectangle per run of such pixels in a row;
// empty when every pixel is transparent.
vcl::TRegion BitmapToRegion(vcl::TBitmap& Bitmap, TColor TransparentColor);

// Plays a sound sample when SoundEffects is set. A handle of 0 is silence.
void PlaySample(audio::Handle Sample);

// Sound sample handles, loaded by the main window at start-up.
extern audio::Handle SndNewGame, SndHallFame, SndGameOver, SndScoreLimit, SndBonus1, SndBonus2,
    SndChange1, SndChange2, SndComputerMove, SndError, SndGoodScore1, SndGoodScore2, SndGoodScore3,
    SndHint1, SndHint2, SndHint3, SndIsWord1, SndIsWord2, SndIsWord3, SndNotAvail, SndNoWords, SndSave,
    SndScore1, SndScore2, SndTimeout, SndYourMove1, SndYourMove2, SndYourMove3;

// ---------------------------------------------------------------------------
// Dictionaries and user word lists

// One line of a dictionary file as the readers see it: the word (the part
// before the first "=", of the line's first 35 characters) and its marks (from
// that "=" on, at most 20 characters, "=" included; empty without "=").
struct TDictEntry {
  std::string Word;
  std::string Marks;
};

// The entries of "DICT\diction.<FileNo>" (1..32) in file order, parsed once
// and kept until the file changes on disk; lines holding a byte that is not a
// letter code are left out. Throws rtl::EInOutError when the file is missing
// or unreadable.
const std::vector<TDictEntry>& DictionaryEntries(int FileNo);
// A number that changes whenever the entries of FileNo were parsed anew, so
// that what is built from them can tell when to build again.
std::uint64_t DictionaryVersion(int FileNo);
// While one lives (a computer search, nested ones included), each file is
// looked at on disk at its first use only; outside, at every use. A change
// made between two searches is seen by the next one.
struct DictionarySearch {
  DictionarySearch();
  ~DictionarySearch();
  DictionarySearch(const DictionarySearch&) = delete;
  DictionarySearch& operator=(const DictionarySearch&) = delete;
};
// Forgets a cached file (after it was rewritten), or all files with 0.
void ForgetDictionary(int FileNo = 0);
// The file number of a word's first letter (first code - 127), 0 when none.
int DictionaryFileOf(std::string_view Word);
// The word lookup of the move check: Word (two letters or more, letter codes)
// is a line of its first letter's file. Throws like DictionaryEntries.
bool FindInDictionary(std::string_view Word);

// Rebuilds Target from the user list Source (both relative to AppDir): each
// line cut before its first "=", converted to letter codes.
void RebuildWordFile(std::string_view Source, std::string_view Target);
// Consults the user's added and excluded words for CurrentWord (see the .cpp).
// Returns true when the word was added to the user's list in this call.
bool CheckUserWordLists(bool& Found, std::uint16_t DX, std::uint16_t DY);

// ---------------------------------------------------------------------------
// Reading words on the board

// The word through cell (X, Y) along Dir; First..Last always hold the cell
// when Word is not empty.
void ExtractWord(std::uint8_t X, std::uint8_t Y, std::uint8_t Dir, std::uint8_t& First, std::uint8_t& Last,
                 bool& MarkTaken, rtl::ShortString<16>& Word);
// While one lives, the word frames change only by being added to
// SelectShapes or consumed by ExtractWord (as while the computer tries its
// candidates), so ExtractWord keeps their extents from call to call instead
// of reading every frame each time.
struct WordFrameCache {
  WordFrameCache();
  ~WordFrameCache();
  WordFrameCache(const WordFrameCache&) = delete;
  WordFrameCache& operator=(const WordFrameCache&) = delete;
};
bool IsWordAnchored(std::uint8_t Line, std::uint8_t First, std::uint8_t Last, bool FirstMove, std::uint8_t Dir);
bool IsWordLaid(std::string_view Word, std::uint8_t& First, std::uint8_t& Last, std::uint8_t& Line,
                std::uint8_t& Dir);
bool CanPlaceFromRack(std::uint8_t First, std::uint8_t Last, std::uint8_t Line, std::uint8_t Dir);
void ClearStrayLetters();
// The letter a cell shows: WorkLetter, or Letter when WorkLetter is blank.
std::uint8_t ShownLetter(int x, int y);

// ---------------------------------------------------------------------------
// Committing and logging words

void CommitWord(std::uint8_t Line, std::uint8_t First, std::uint8_t Last, std::uint8_t Dir);
void AddLaidWord(std::uint8_t Player, std::string_view Word, std::uint8_t First, std::uint8_t Last,
                 std::uint8_t Line, std::uint8_t Dir, std::uint8_t Score);
// A new word frame, listed in SelectShapes: a rounded rectangle with a clear
// brush and a 3-pixel pen, drawn only when Outlined.
vcl::TShape* NewWordFrame(bool Outlined);
// The outlined frame around the word on cells First..Last of Line (red across,
// orange down), on the main window.
void DrawWordFrame(std::uint8_t Line, std::uint8_t First, std::uint8_t Last, std::uint8_t Dir);
// The "*" drawn over a tile picture that stands for a star (white on a laid
// star, black on a taken-over cell).
void DrawStarMark(vcl::TImage* Tile, TColor Color);
// A laid star that the mover's letter takes over: from now on a plain letter,
// whose hint keeps letter and owner digit followed by the taken-over mark, with
// the black "*" drawn on it.
void MarkStarTakenOver(vcl::TImage* Tile);
bool IsTakenOverStar(const vcl::TImage* Tile);
// The mark a committed tile's picture shows after it was given again: the
// white "*" of a star (with star replacement on), the black one of a star
// taken over.
void DrawCommittedMark(vcl::TImage* Tile);
void HighlightWord(std::uint8_t Mode, std::uint8_t First, std::uint8_t Last, std::uint8_t Line, std::uint8_t Dir);
// The 52-character head of a portrait's list of laid words.
std::string LaidWordsHeader();

// ---------------------------------------------------------------------------
// Scoring

std::uint8_t ScoreWord(std::uint8_t Player, std::uint16_t Line, std::uint16_t First, std::uint16_t Last,
                       std::uint8_t Dir);
void AnimateScore(std::uint8_t Player, std::int16_t Points);
void CheckScoreLimit(bool& Reached);
void BlinkScoreLimit();
void BlinkWordScores(std::uint8_t Mode, std::uint8_t Count);
// 0 draw, 1 player 1, 2 player 2 between humans, 5 the computer, 3/4 players 3/4.
std::uint8_t GetLeader();
// The digits of a "Score-" limit (at most four, read after the first "-");
// empty when GameLimit (or the given limit) has no score limit or no digits.
std::string ScoreLimitText();
std::string ScoreLimitText(std::string_view Limit);
// The custom score limit the limits page accepts: 1 to 4 decimal digits, 1..9999.
bool ValidCustomScore(std::string_view text);
// A game limit of a form the limits page builds: empty, a score or a time
// limit, and a per-move limit (" Move-" and "1 ".."9 " or "10") alone or
// after a score limit.
bool ValidGameLimit(std::string_view limit);

// ---------------------------------------------------------------------------
// Star tiles

bool AskStarLetter(std::uint16_t DX, std::uint16_t DY, std::uint8_t X, std::uint8_t Y);
bool ResolveStars(std::uint8_t First, std::uint8_t Last, std::uint8_t Line, std::uint8_t Dir);
void RestoreStars();
// Empties every entry of StarCells.
void ClearStarCells();

// ---------------------------------------------------------------------------
// Player profile

// A player's own options, the 126-byte record of the profile file.
struct TPlayerProfile {
  static constexpr std::size_t Size = 126;
  std::uint8_t GameMode = 0;
  TPlayer Player1;
  TPlayer Player2;
  std::uint8_t Intellect = 0;
  rtl::ShortString<20> GameLimit;
  rtl::ShortString<15> WordStock;
  rtl::ShortString<15> ExcludedThemes;
  std::uint8_t ShowComputerWords = 0;
  std::uint8_t ColouredTiles = 0;
  std::uint8_t CrosswordRule = 0;
  std::uint16_t HintShowDelay = 0;
  std::uint8_t HintsLeft = 0;
  std::uint8_t MusicOn = 0;
  std::uint8_t ShuffleMusic = 0;
  std::uint8_t SoundEffects = 0;
  std::uint8_t HintWaitKey = 0;
  std::uint8_t DictOptions[5] = {};
  std::uint8_t BlinkStars = 0;
  std::uint8_t AllowStarReplace = 0;
  std::uint8_t RepeatComputerMove = 0;
  std::uint8_t FreePlacement = 0;
  std::uint8_t AllowRepeats = 0;
  std::uint8_t AutoLetterChoice = 0;

  void Read(const std::uint8_t* buf);
  void Write(std::uint8_t* buf) const;
};
extern TPlayerProfile ProfileRecord;

// The profile file of a name, relative to AppDir: the name in lower case with
// ".ini". Bytes that could leave the folder or name another file are escaped.
std::string ProfileFileName(std::string_view Name);
bool SavePlayerProfile(std::string_view Name);
bool LoadPlayerProfile(std::string_view Name);
