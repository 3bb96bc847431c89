// State of the main window that the other windows and the computer search
// share with it: the pictures start-up loads for everyone, the background,
// the portrait search path, the work files of the search, the help object and
// the mouse bookkeeping. The rest of the shared state is in game/Procs.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/IndexedArray.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/ShortString.h"
#include "platform/vcl/Types.h"

namespace vcl {
class TBitmap;
}
namespace help {
class THookHelpSystem;
}

// The background picture (a file name, kept in the settings file).
extern rtl::ShortString<255> BackgroundFile;
// Folders searched for a portrait, each ended with "\" and ";".
extern std::string PortraitPath;

// The working and the clean 800 by 600 background of the main window.
extern vcl::TBitmap* BackBuffer;
extern vcl::TBitmap* CleanBackground;

// Backgrounds and animation frames of the save, game-over and hall-of-fame
// windows (the message and star windows keep theirs in game/).
extern vcl::TBitmap* SaveGameBitmap;
extern vcl::TBitmap* GameOverBitmap;
extern vcl::TBitmap* HallFameBitmap;
extern IndexedArray<vcl::TBitmap*, 1, 9> SafeFrames;
extern IndexedArray<IndexedArray<vcl::TBitmap*, 1, 4>, 1, 3> SlotFrames;  // [slot][frame]

// The help file's viewer.
extern help::THookHelpSystem* HelpHook;

// Work files the search of earlier versions left in the program folder; the
// search keeps its lists in memory now. Bound at start-up, erased at exit.
inline constexpr std::size_t kCandidateRecordSize = 20;
inline constexpr std::size_t kWordRecordSize = 17;
extern rtl::RecordFile CandidatesFile;   // "~cldwrds.tmp"
extern rtl::RecordFile FragmentsFile;    // "~addwrds.tmp"
extern rtl::RecordFile PickedWordsFile;  // "~pkdwrds.tmp"

// The first player while a demo game lets the computer play for him.
struct TDemoPlayerBackup {
  rtl::ShortString<20> Name;
  rtl::ShortString<20> Portrait;
  std::uint8_t Id = 0;
};
extern TDemoPlayerBackup DemoPlayerBackup;

// The mouse cursor's display count, the last mouse position and the tile
// swapped during a drop.
extern int CursorShowCount;
extern int LastMouseX, LastMouseY;
extern int SwappedTileIndex;

// The window's bounds before it was made full-screen.
extern vcl::TRect WindowedBounds;
