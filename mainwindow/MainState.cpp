/*
 * Holds the shared window state; the single bitmap pointers stay null until TMainScreen::Load
 * fills them, and ReleaseResources deletes and nulls them.
 */
#include "mainwindow/MainState.h"

rtl::ShortString<255> BackgroundFile;
std::string PortraitPath;
vcl::TBitmap* BackBuffer = nullptr;
vcl::TBitmap* CleanBackground = nullptr;
vcl::TBitmap* SaveGameBitmap = nullptr;
vcl::TBitmap* GameOverBitmap = nullptr;
vcl::TBitmap* HallFameBitmap = nullptr;
IndexedArray<vcl::TBitmap*, 1, 9> SafeFrames;
// File numbers run two ahead of the frame index: SlotFrames[2][1] holds slslot23.bmp.
IndexedArray<IndexedArray<vcl::TBitmap*, 1, 4>, 1, 3> SlotFrames;
help::THookHelpSystem* HelpHook = nullptr;
rtl::RecordFile CandidatesFile(kCandidateRecordSize);
rtl::RecordFile FragmentsFile(kWordRecordSize);
rtl::RecordFile PickedWordsFile(kWordRecordSize);
TDemoPlayerBackup DemoPlayerBackup;
// Below zero the cursor is hidden; ShowCursorAgain repeats the show call until this is no longer
// negative.
int CursorShowCount = 0;
int LastMouseX = 0, LastMouseY = 0;
int SwappedTileIndex = 0;
vcl::TRect WindowedBounds;
