// The shared state of a game: every global of Procs, created zeroed at start.
#include "game/Procs.h"

// A plain array without range checks, so callers test their own indices, as CellImage does. The
// ring lets code look at the neighbours of an edge cell: left of (1, 1) is (0, 1), still inside.
TBoardCell Board[17][17];
std::uint8_t WordMarks[17][17];
// Holds plain pointers: clearing the vector does not destroy the shapes.
std::vector<vcl::TShape*> SelectShapes;
vcl::TShape* LastSelectShape = nullptr;

IndexedArray<IndexedArray<TRackTile, 1, 7>, 1, 4> Racks;
IndexedArray<TRackTile, 1, 7> WorkRack;
IndexedArray<TPlayer, 1, 4> Players;
IndexedArray<TPlayer, 1, 20> KnownPlayers;
// The row comes first: the third word of player 2 is LaidWords[3][2].
IndexedArray<IndexedArray<TLaidWord, 1, 4>, 1, 100> LaidWords;
IndexedArray<TStarCell, 1, 8> StarCells;

std::vector<TCandidate> Hints;
std::vector<TCandidate> CandidateArray;
TCandidate CurrentCandidate;
// In its layers cell (3, 2) is element 2*15 + 1 = 31, and (15, 15) is the last, 224.
TBoardSnapshot BoardSnapshot;

// Zero is already a real mode, the game against the computer, so it cannot tell whether a game has
// been set up.
std::uint8_t GameMode = 0;
std::uint8_t Intellect = 0;
// Zero is no player: Racks[CurrentPlayer] or Players[CurrentPlayer] throws until this is set to a
// valid number.
std::uint8_t CurrentPlayer = 0;
std::uint8_t PlayerCount = 0;
std::uint16_t GamePhase = 0;
bool GameStopped = false;
bool DemoMode = false;
bool MoveAccepted = false;
bool QuickLook = false;
bool HintUsed = false;
bool HintKeyPressed = false;
bool SkipRequested = false;
bool MoveTimeLimit = false;
std::uint8_t HintsLeft = 0;
std::uint8_t HintAllowance = 0;
rtl::ShortString<15> CurrentWord;
bool WordMarkTaken = false;
rtl::ShortString<22> LetterPool;
rtl::ShortString<20> GameLimit;
std::string AppDir;

std::uint16_t ClockHours = 0, ClockMinutes = 0, ClockSeconds = 0;
bool CountdownOn = false;
std::uint16_t NowHour = 0, NowMinute = 0, NowSecond = 0, NowMSec = 0;
std::uint16_t LastClockHour = 0, LastClockMinute = 0, LastClockSecond = 0;
bool TileFlight = false;
bool ClockView = false;
bool ExplanatoryDictionary = false;
int CurrentSong = 0;

bool FreePlacement = false;
bool AllowRepeats = false;
bool CrosswordRule = false;
bool AllowStarReplace = false;
bool BlinkStars = false;
bool AutoLetterChoice = false;
std::uint16_t HintShowDelay = 0;
bool HintWaitKey = false;
bool ShowComputerWords = false;
bool RepeatComputerMove = false;
bool ColouredTiles = false;
bool Shadows = false;
bool FullScreen = false;
bool ShowInterimResults = false;
bool ShowScanMarkers = false;
bool SoundEffects = false;
bool SoundAvailable = false;
bool MusicOn = false;
bool ShuffleMusic = false;
std::uint8_t SoundVolume = 0;
std::uint8_t MusicVolume = 0;
rtl::ShortString<20> WordStock;
rtl::ShortString<15> ExcludedThemes;
// Indexed 0..4 with no range check, unlike the IndexedArray tables.
std::uint8_t DictOptions[5] = {};

// Empty until the main window fills it, and until then TileImageAt and CellImage return nullptr
// for every index. Image1 sits at index 0, so numbers in names are one higher than indices.
std::vector<vcl::TImage*> TileImages;
std::vector<vcl::TImage*> MoveImages;
vcl::TLabel* ScoreLabel = nullptr;
vcl::TImage* ScoreImage = nullptr;
vcl::TLabel* StatusLabel = nullptr;
vcl::TLabel* StatusLabel2 = nullptr;
vcl::TLabel* StatusLabel3 = nullptr;
vcl::TLabel* Clock1Label = nullptr;
vcl::TLabel* Clock2Label = nullptr;
vcl::TTimer* MoveTimerRef = nullptr;
vcl::TTimer* ElapsedTimer = nullptr;
vcl::TImage* Marker1Image = nullptr;
vcl::TImage* Marker2Image = nullptr;
vcl::TImage* Player1ImageRef = nullptr;
vcl::TImage* Player2ImageRef = nullptr;
// Needs no initializer: IndexedArray value-initializes its items, so all seven pointers start
// null.
IndexedArray<vcl::TLabel*, 1, 7> WordScoreLabels;
vcl::TImage* HintButtonImage = nullptr;
void* MediaPlayerRef = nullptr;
vcl::TImage* MovingTile = nullptr;
vcl::TForm* ShadowForm = nullptr;
// The set is the first index and the code the second, and every entry starts null as well.
IndexedArray<IndexedArray<vcl::TPicture*, 0x80, 0xA0>, 0, 2> TilePictures;
std::vector<vcl::TBitmap*> ButtonBitmaps;
vcl::TPicture* Player1Picture = nullptr;
vcl::TPicture* Player2Picture = nullptr;

// Zero counts as silence, so a sample asked for before loading plays nothing.
audio::Handle SndNewGame = 0, SndHallFame = 0, SndGameOver = 0, SndScoreLimit = 0, SndBonus1 = 0,
              SndBonus2 = 0, SndChange1 = 0, SndChange2 = 0, SndComputerMove = 0, SndError = 0,
              SndGoodScore1 = 0, SndGoodScore2 = 0, SndGoodScore3 = 0, SndHint1 = 0, SndHint2 = 0,
              SndHint3 = 0, SndIsWord1 = 0, SndIsWord2 = 0, SndIsWord3 = 0, SndNotAvail = 0,
              SndNoWords = 0, SndSave = 0, SndScore1 = 0, SndScore2 = 0, SndTimeout = 0,
              SndYourMove1 = 0, SndYourMove2 = 0, SndYourMove3 = 0;

// Its file form goes through Read and Write; Size is the length of that record and need not equal
// sizeof, as the compiler may pad the structure.
TPlayerProfile ProfileRecord;
