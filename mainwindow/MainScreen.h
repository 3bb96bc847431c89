// TMainScreen: the main window. One class; its sources are split by concern:
// MainLayout.cpp (the components), MainStartup.cpp (loading everything),
// MainShutdown.cpp (the exit question and the release), Screen.cpp
// (background, shadows, letter pictures, full-screen mode), Board.cpp and
// Settings.cpp (free routines on the shared state).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "mainwindow/CommandGate.h"
#include "mainwindow/PlayList.h"
#include "platform/audio/Audio.h"
#include "platform/vcl/Vcl.h"

class TMainScreen : public vcl::TForm {
 public:
  explicit TMainScreen(vcl::TComponent* owner);
  ~TMainScreen() override;

  // ---- components, in the order they lie (later ones over earlier ones) ----
  vcl::TImage* RepaintImage;
  vcl::TImage* ChoiceFieldImage;
  vcl::TImage* Slot7_1;
  vcl::TImage* Slot7_2;
  vcl::TImage* Player1Image;
  vcl::TImage* Player2Image;
  vcl::TLabel* PlayerName1Shadow;
  vcl::TLabel* PlayerName1Outline1;
  vcl::TLabel* PlayerName1Outline2;
  vcl::TLabel* PlayerName1;
  vcl::TLabel* PlayerName2Shadow;
  vcl::TLabel* PlayerName2Outline1;
  vcl::TLabel* PlayerName2Outline2;
  vcl::TLabel* PlayerName2;
  vcl::TImage* ScoreDisplay1;
  vcl::TImage* ScoreDisplay2;
  vcl::TLabel* Score1;
  vcl::TLabel* Score2;
  vcl::TImage* GoButton1;
  vcl::TImage* GoButton2;
  vcl::TImage* ChangeButton1;
  vcl::TImage* ChangeButton2;
  vcl::TImage* HintButton;
  vcl::TImage* PreviewButton;
  vcl::TImage* TimeTerminal1;
  vcl::TImage* TimeTerminal2;
  vcl::TLabel* Time1;
  vcl::TLabel* Time2;
  vcl::TLabel* Comment1;
  vcl::TLabel* Comment2;
  vcl::TLabel* Comment3;
  vcl::TLabel* Comment4;
  vcl::TImage* i_button;
  vcl::TImage* o_button;
  vcl::TImage* s_button;
  vcl::TImage* l_button;
  vcl::TImage* MenuButton4;
  vcl::TRxLabel* RxLabel4;
  vcl::TImage* Vintrel_logo;
  vcl::TImage* Logo_White;
  vcl::TImage* DelImage;
  vcl::TLabel* MainMessageDark;
  vcl::TLabel* MainMessageLight;
  vcl::TLabel* MainMessage;
  // Image[1] .. Image[225]: the tile pictures (Image[0] is unused).
  vcl::TImage* Image[226];
  vcl::TImage* Marker1;
  vcl::TImage* Marker2;
  // Prevalue[1] .. Prevalue[7]: the points of each word in quick look.
  vcl::TLabel* Prevalue[8];
  vcl::TImage* MenuBgr;
  vcl::TImage* MenuButton1;
  vcl::TImage* MenuButton2;
  vcl::TImage* MenuButton3;
  vcl::TRxLabel* RxLabel1;
  vcl::TRxLabel* RxLabel2;
  vcl::TRxLabel* RxLabel3;
  vcl::TShape* Shape1;
  vcl::TLabel* FullScreenLabel;
  vcl::TPanel* PopupPanel;
  vcl::TLabel* PopupLabel;
  vcl::TPanel* PopupPanel1;
  vcl::TLabel* Label1;

  vcl::TTimer* FlashTimer;
  vcl::TTimer* SystemTimer;
  vcl::TTimer* ElaspedTimer;
  vcl::TTimer* MoveTimer;
  vcl::TTimer* PopupTimer;
  vcl::TTimer* InfoTimer;

  // The MIDI songs.
  std::unique_ptr<audio::TMediaPlayer> MediaPlayer1;

  // The main menu: "Игра", "Интеллект", "Помощь" and their items.
  vcl::TMainMenu* MainMenu1;
  vcl::TMenuItem *N1, *N3, *N17, *N18, *N19, *N4, *N5, *N2, *N6, *N29, *N15, *N8, *N9, *N16, *N10;
  vcl::TMenuItem *N11, *N12, *N13, *N14;
  vcl::TMenuItem *N30, *N26, *N25, *N24, *N7, *N21, *N22, *N23, *N20, *N33, *N34, *N27, *N28;
  // The word menu of a board tile.
  vcl::TPopupMenu* ContextHelpMenu;

  // ---- events ----
  void FormCreate(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void FormActivate(vcl::TObject* Sender);
  void FormPaint(vcl::TObject* Sender);
  void WordReference(vcl::TObject* Sender);
  void N10Click(vcl::TObject* Sender);

  // ---- start-up ----
  void MakeImageList();
  // Adds the restore item of known player i (0-based) under "Восстановить партию".
  vcl::TMenuItem* AddRestoreItem(int i);
  // Start-up ran to its end (a missing file stops it early).
  bool Loaded() const { return loaded_; }

  // ---- shutdown ----
  // The player chose to leave; the release runs when the window is destroyed,
  // once every handler that was running has returned.
  bool Closing() const { return closing_; }
  // A signal asked the program to end (a task manager, a logout, Ctrl+C):
  // leaves as the exit command's yes does, without the question, and ends
  // the message loop together with any modal window that is open.
  void LeaveOnSignal();

  // ---- one thing at a time ----
  // Every command asks Commands.MayStart() and holds the gate while it runs;
  // so do the move clock's time-out and the countdown's end, which wait for
  // it (CommandGate.h).
  TCommandGate Commands;

  // ---- game set-up, turns, tile handling, commands ----
  // New game: against the computer, for two players, and the common command.
  void N17Click(vcl::TObject* Sender);
  void N18Click(vcl::TObject* Sender);
  void N3Click(vcl::TObject* Sender);
  void SetupNewGame();
  void ShowGameScreen();
  void ShowPlayerNames();
  // Turns: step 0 refills the current player's rack, step 1 passes the turn
  // (and runs the computer's whole move when it is next).
  void NextTurn(std::uint8_t Player, std::uint8_t Step);
  // The computer's move for the current player. An error inside it is
  // reported and counts as a pass: the game is as before the move.
  void ComputerTurn();
  void DrawLettersAuto(std::uint8_t Player);
  // Kind 13 a face-down tile of cell (X, Y), kind 12 a tile laid there in this turn.
  void FlyTileToRack(std::uint8_t Kind, std::uint8_t Player, std::uint8_t X, std::uint8_t Y);
  // Tile handling with the mouse.
  void Click(vcl::TObject* Sender);
  void MainScreenImageClick(vcl::TObject* Sender);
  void MMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
  void FormMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
  void PopupTimerTimer(vcl::TObject* Sender);
  // The move and exchange commands, and the blinking.
  void GoButton1Click(vcl::TObject* Sender);
  void ChangeButton1Click(vcl::TObject* Sender);
  void FlashTimerTimer(vcl::TObject* Sender);
  void UnmarkRack();
  void RecallLaidTiles();
  // The move clock of a player starts at the full minutes (Clocks.cpp); the
  // end of a game acts once per game (EndGame.cpp).
  void StartMoveClock(std::uint8_t Player);
  void EndGame();
  // The per-move minutes of GameLimit: the number after "Move-", 1 to 10.
  static int MoveMinutes();
  // Whether the face-down field holds a tile a draw may take (stars only
  // when StarAllowed). Once it holds none, racks stay short.
  static bool FieldHasTile(bool StarAllowed);
  // A command picture rises (its shadow drawn, then shown) or sinks (its
  // shadow erased, then hidden); nothing when it already is so.
  void RaiseButton(vcl::TImage* Button);
  void SinkButton(vcl::TImage* Button);
  // Frees the word frames and clears their marks.
  void FreeWordFrames();
  // The game's event bindings of the tiles, the form and the commands.
  void BindPlayEvents();
  // The restore command, given to every known player's restore item when a
  // game starts; empty while there is none.
  vcl::TNotifyEvent RestoreItemClick;
  // The cursor over the bare form: the hourglass while a hint search runs.
  vcl::TCursor BusyCursor = vcl::crArrow;
  // Word frames: armed 30 ms after a drag began; the tile stretched over last.
  bool FrameArmed = false;
  vcl::TImage* LastFrameTile = nullptr;

  // ---- clocks, end of game, demo ----
  // The time of day (with the music poll), the game clock or its countdown,
  // and the move clock.
  void SystemTimerTimer(vcl::TObject* Sender);
  void ElaspedTimerTimer(vcl::TObject* Sender);
  void MoveTimerTimer(vcl::TObject* Sender);
  // The move time is out: a carried tile goes home, the tiles of this turn
  // come back and the other side moves (the computer inside this call). Also
  // run directly after the computer's move was undone. Put off (false) while
  // the message window is open.
  bool MoveTimeOut();
  // A modal window is up over this one: its caller waits in it, and keys
  // typed meanwhile are that window's. A non-modal window (the values
  // window) that merely shows counts for nothing (CommandGate.cpp).
  static bool ModalWindowUp();
  // "Закончить партию" (also MenuButton4 and RxLabel4), "Демо-режим" (returns
  // when the demo game has ended) and "Лучшие результаты...".
  void N6Click(vcl::TObject* Sender);
  void N29Click(vcl::TObject* Sender);
  void N8Click(vcl::TObject* Sender);
  // Esc during a demo stops it; true when it took the key.
  bool DemoKeyPress(char& Key);
  // Enters a winner into HallOfFame (the caller tests the 100 points); the
  // place taken, 1..7, or 0 when none.
  static int EnterHallOfFame(std::string_view Name, unsigned Score);
  // The play list's stream and its next-song step, which the play list sets:
  // the clocks start the next song once the stream has ended.
  audio::Handle MusicStream = 0;
  vcl::TNotifyEvent NextSongStep;
  void BindClockEvents();

  // ---- menus, keys, information view, help, music ----
  // The window's keys: a hint moves on, Esc, the music keys.
  void FormKeyPress(vcl::TObject* Sender, char& Key);
  // A click on a score, clock, status or name label moves a hint on.
  void HintContinueClick(vcl::TObject* Sender);
  // The information lines under the board in place of the clocks, and back.
  void i_buttonClick(vcl::TObject* Sender);
  void InfoTimerTimer(vcl::TObject* Sender);
  void Comment1DblClick(vcl::TObject* Sender);
  // Writes the four information lines, seen or not.
  void UpdateInfoComments();
  // Settings, strength, About, the values window, help and the web pages.
  void N9Click(vcl::TObject* Sender);
  void N12Click(vcl::TObject* Sender);
  void N13Click(vcl::TObject* Sender);
  void N14Click(vcl::TObject* Sender);
  void N21Click(vcl::TObject* Sender);
  void N23Click(vcl::TObject* Sender);
  void N24Click(vcl::TObject* Sender);
  void N25Click(vcl::TObject* Sender);
  void N26Click(vcl::TObject* Sender);
  void N28Click(vcl::TObject* Sender);
  void Vintrel_logoClick(vcl::TObject* Sender);
  void HintButtonMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
  void BindMenuEvents();
  // The play-list step: picks the next song (shuffled, or by
  // MediaPlayer1->Tag) and plays it, unless a song still plays.
  void MediaPlayer1Notify(vcl::TObject* Sender);
  // The music keys: next (Direction 1) or previous (2) song, and music off.
  void SkipSong(int Direction);
  void MusicOff();
  // Fills an empty play list from "MEDIA\songs.lst".
  void LoadPlayList();
  // Starts a song when a game starts or the settings close: in shuffle order
  // a new one is drawn, otherwise the current song plays again.
  void StartSong();
  // The information lines and the first song of a new game; a song that
  // cannot start is reported and the game starts all the same.
  void StartGameMusic();
  // The settings window's song lists once it is there; until then the main
  // window's own.
  TPlayList& PlayList();

  // ---- hints, quick look, word menu, undo of the computer's move ----
  // The hint command (also HintButton) and the quick look (also
  // PreviewButton, which during a hint only shows the next word).
  void N33Click(vcl::TObject* Sender);
  void HintButtonClick(vcl::TObject* Sender);
  void N34Click(vcl::TObject* Sender);
  void PreviewButtonClick(vcl::TObject* Sender);
  // Keys while a hint search runs: Esc breaks it off, any other key shows
  // the next word. True when it took the key.
  bool HintKeyPress(char& Key);
  // The right button on a tile: takes back a tile of this turn, marks rack
  // tiles for exchange, or makes the word menu of a committed tile.
  void RightMBClick(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
  // A word menu item: looks the word up, or excludes it (and may undo the
  // computer's last move, which then moves again).
  void contextitemClick(vcl::TObject* Sender);
  void UndoComputerMove();
  void BindHintEvents();
  // The tile whose word menu was made last: the menu's pop-up tile.
  vcl::TImage* WordMenuTile = nullptr;

  // ---- save and restore ----
  // The save command (also s_button) and the restore command (l_button for
  // the current first player, a known player's restore item for that
  // player); neither does anything in a demo game.
  void N4Click(vcl::TObject* Sender);
  void N5Click(vcl::TObject* Sender);
  void BindRestoreEvents();

 private:
  void CreateComponents();
  void CreateMenu();
  // Start-up's loading, step by step; an error ends it at that step.
  void Load();
  void LoadPictures();
  void LoadOtherWindowsPictures();
  void LoadSamples();
  void MakeSongList();
  void MakeRestoreItems();
  void MakeDictionaryItem();
  void SetReferences();
  // The yes of the exit question: stops the game and hides the window.
  void Leave();
  void CompleteClose();
  void ReleaseResources();
  void ClearReferences();

  bool loaded_ = false;
  bool settingsRead_ = false;
  bool signalledAtStart_ = false;
  bool closing_ = false;
  bool activatedOnce_ = false;

  // ---- game set-up, turns, tile handling, commands ----
  // The human's rack is full after picking by hand: the turn goes on.
  void LettersPicked();
  void PressButton(const char* Stem);
  // Puts the carried tile down; Clicked is the tile clicked, if any.
  void DropTile(vcl::TImage* Clicked);
  void ShowStrengthMenu();

  // ---- clocks, end of game, demo ----
  // Ends the game now, or once the work under way has unwound.
  void EndWhenIdle();
  // The two halves of an end around its results: the game stops (clocks,
  // music, word frames), then the game screen gives way to the start menu.
  void StopGame();
  void ShowStartMenu();
  void PollMusic();
  void RestoreDemoPlayer();
  // A wait of the demo between two of its steps (Ms 0: between two letter
  // picks): the settings window asked for during a search or a flight opens
  // here.
  void DemoWait(std::uint16_t Ms);
  bool settingsHeld_ = false;  // the settings asked for during the demo's work
  bool endPending_ = false;  // the countdown ran out during other work
  bool endingGame_ = false;  // EndGame runs (its windows pump messages)

  // ---- menus, keys, information view, help, music ----
  void ShowClockView();
  void PlayCurrentSong();
  std::unique_ptr<TPlayList> ownPlayList_;

  // ---- save and restore ----
  // True when the save or restore command must not open the window now.
  bool SaveCommandRefused();
  void PointCommentRefs();
  // Under a per-move limit the clock stops and the board hides while the
  // window is open.
  void PauseMoveClock();
  void ResumeMoveClock();
  // The screen rebuilt from the restored record; KnownPlayer is the restore
  // item's table position, -1 for the button.
  void RebuildAfterRestore(int KnownPlayer, bool HadMoveLimit);
  void RestoreControls();
  void RestoreTiles();
  void RestoreClocks();
};

extern TMainScreen* MainScreen;

// The splash window while it is up: the window, its status label and its
// progress bar. The splash sets them when it is made; start-up frees it.
extern vcl::TForm* SplashForm;
extern vcl::TLabel* SplashLabel;
extern vcl::TShape* SplashBar;

// Widens the splash window's progress bar by one step (at most 45 steps).
void SplashProgressStep();
// Writes a step text into the splash window's status label.
void SplashText(std::string_view text);
