// Start-up: everything the game needs, loaded in a fixed order while the
// splash window counts the steps.
#include <algorithm>
#include <exception>
#include <vector>

#include "formats/SaveRecord.h"
#include "formats/SongList.h"
#include "game/Errormes.h"
#include "game/Procs.h"
#include "game/Strwnd.h"
#include "mainwindow/Board.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Screen.h"
#include "mainwindow/Settings.h"
#include "platform/help/Help.h"
#include "platform/rtl/Bytes.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/FileSearch.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"
#include "platform/vcl/Signals.h"
#include "platform/win/Win.h"
#include "windows/Images.h"

namespace {

std::string A(const char* utf8) { return rtl::Ansi(utf8); }

constexpr int kSplashBarLimit = 134;
constexpr int kSplashBarStep = 3;
constexpr std::int64_t kDictionaryHelpSize = 1000000;

void SetStartupValues() {
  GameStopped = true;
  GameMode = 0;
  PlayerCount = 2;
  Intellect = 2;
  WordStock = std::string(1, static_cast<char>(0x8E));
  GameLimit.clear();
  ExcludedThemes.clear();
  Players[1] = TPlayer{};
  Players[1].Name = A("ИГРОК");
  Players[1].Portrait = "Yant1";
  Players[2] = TPlayer{};
  Players[2].Name = A("КОМПЬЮТЕР");
  Players[2].Portrait = "pc1";
  for (THallEntry& e : HallOfFame) e = THallEntry{};
  ShowComputerWords = false;
  ClockView = true;
  ShowScanMarkers = true;
  FullScreen = false;
  Shadows = true;
  ColouredTiles = false;
  MusicOn = ShuffleMusic = SoundAvailable;
  HintShowDelay = 200;
  HintsLeft = HintAllowance = 5;
  HintWaitKey = true;
  const std::uint8_t dict[5] = {0, 2, 1, 0, 1};
  std::copy(std::begin(dict), std::end(dict), DictOptions);
  ShowInterimResults = true;
  FreePlacement = false;
  RepeatComputerMove = true;
  SoundVolume = static_cast<std::uint8_t>(std::clamp(audio::GetVolume(), 0, 100));
  MusicVolume = static_cast<std::uint8_t>(SoundVolume / 3);
  AllowRepeats = false;
  CrosswordRule = true;
  AutoLetterChoice = false;
  QuickLook = HintUsed = MoveAccepted = SkipRequested = DemoMode = TileFlight = false;
  MovingTile = nullptr;
  CursorShowCount = LastMouseX = LastMouseY = SwappedTileIndex = 0;
}

// The game's own background under the program folder's name, or under a
// name relative to the program folder (the current folder) when the full
// name would not fit the settings file's field.
std::string DefaultBackground() {
  const std::string full = AppDir + "\\GRAFIX\\lexaro.bmp";
  return full.size() <= decltype(BackgroundFile)::Capacity ? full : "GRAFIX\\lexaro.bmp";
}

// "GRAFIX\PLAYERS\;" and then every sub-folder of it.
void MakePortraitPath() { PortraitPath = BuildPortraitPath(); }

vcl::TPicture* LoadPortrait(const TPlayer& player, const char* replacement) {
  auto* picture = new vcl::TPicture;
  const std::string file = FindPortrait(player.Portrait.view(), PortraitPath);
  try {
    if (file.empty()) throw vcl::EFOpenError(player.Portrait.str());
    picture->LoadFromFile(file);
  } catch (const std::exception&) {
    try {
      picture->LoadFromFile(replacement);
    } catch (...) {
      delete picture;
      throw;
    }
  }
  return picture;
}

void LoadControlPicture(vcl::TImage* image, const char* file) {
  image->Picture().LoadFromFile(file);
  SplashProgressStep();
}

vcl::TBitmap* LoadBitmap(const std::string& file) {
  auto* b = new vcl::TBitmap;
  try {
    b->LoadFromFile(file);
  } catch (...) {
    delete b;
    throw;
  }
  SplashProgressStep();
  return b;
}

void PrepareDictionarySideFiles() {
  for (const char* side : {"DICT\\diction.28", "DICT\\diction.29"})
    if (!rtl::FileExists(side)) rtl::CopyFile("DICT\\diction.27", side, true);
  if (rtl::FileExists("diction.user.add.txt")) RebuildWordFile("diction.user.add.txt", "DICT\\diction.28");
  if (rtl::FileExists("diction.user.del.txt")) RebuildWordFile("diction.user.del.txt", "DICT\\diction.29");
}

// The files the game rewrites through a temporary file beside them, by
// folder: a leftover is swept only when it belongs to one of these.
bool OwnRewrite(std::string_view folder, std::string_view name) {
  const std::string key = rtl::AnsiUpperCase(name);
  auto is = [&key](std::string_view own) { return key == rtl::AnsiUpperCase(own); };
  if (folder == "DICT") return is("diction.28") || is("diction.29");
  if (folder == "MEDIA") return is("songs.lst");
  if (is("lexaro.ini") || is("diction.user.add.txt") || is("diction.user.del.txt")) return true;
  // The profiles and save slots of the players the game knows.
  if (is(ProfileFileName(Players[1].Name.view()))) return true;
  for (int i = 1; i <= 20; ++i)
    if (!KnownPlayers[i].Name.empty() && is(ProfileFileName(KnownPlayers[i].Name.view()))) return true;
  for (int id = 0; id <= 255; ++id)
    for (int slot = 1; slot <= 3; ++slot)
      if (is(formats::SaveFileName(static_cast<std::uint8_t>(id), slot))) return true;
  return false;
}

}  // namespace

vcl::TForm* SplashForm = nullptr;
vcl::TLabel* SplashLabel = nullptr;
vcl::TShape* SplashBar = nullptr;

void SplashProgressStep() {
  vcl::TShape* bar = SplashBar;
  if (!bar || bar->Width() >= kSplashBarLimit) return;
  bar->SetWidth(bar->Width() + kSplashBarStep);
  bar->Repaint();
}

void SplashText(std::string_view text) {
  if (!SplashLabel) return;
  SplashLabel->SetCaption(std::string(text));
  SplashLabel->Repaint();
}

void TMainScreen::FormCreate(vcl::TObject*) {
  std::exception_ptr failed;
  // A signal while loading (a box of the start-up waiting over the splash,
  // which the signal closes) ends the start as one that could not load: the
  // loading finishes without waiting for anybody, and the program ends.
  vcl::WatchTerminationSignals([this] { signalledAtStart_ = true; });
  {
    // The splash goes also when a missing file ends the loading early, before
    // its box: the splash stays on top and would hide it.
    struct FreeSplash {
      ~FreeSplash() {
        delete SplashForm;
      }
    } freeSplash;
    // Once loading is over (also when a missing file ended it early), a
    // signal that asks the program to end leaves it as the exit command's yes
    // does.
    struct WatchSignals {
      TMainScreen* screen;
      ~WatchSignals() {
        vcl::WatchTerminationSignals([s = screen] { s->LeaveOnSignal(); });
      }
    } watchSignals{this};
    try {
      Load();
    } catch (...) {
      failed = std::current_exception();
    }
  }
  if (signalledAtStart_) loaded_ = false;
  if (!failed && !signalledAtStart_) return;
  // What could not be loaded (a picture, the settings file) leaves a window
  // in which nothing can be played: after the box the program body ends the
  // program, and the window's destruction writes the files as after the exit
  // command's yes. A start that ended before the settings were read writes
  // nothing: that would put the start-up values in place of the stored ones.
  if (failed) vcl::detail::Guarded([&failed] { std::rethrow_exception(failed); });
  closing_ = settingsRead_;
  GameStopped = true;
}

void TMainScreen::Load() {
  HelpHook = new help::THookHelpSystem("lexaro.chm");
  AppDir = rtl::TakeProgramFolder();

  SplashText(A("Загрузка шрифтов..."));
  for (const rtl::TSearchRec& f : rtl::FindFiles("FONTS\\*.*", 0)) {
    win::AddFontResource("FONTS\\" + f.Name);
    SplashProgressStep();
  }

  audio::Init(-1, 44100, 32);
  audio::Start();
  SplashProgressStep();

  SetStartupValues();
  SplashProgressStep();

  MakePortraitPath();
  ReadSettingsFile();
  // The settings file keeps the hints per game in the hints-left field.
  HintAllowance = HintsLeft;
  settingsRead_ = true;
  // What the game's own rewrites, cut short by a crash or a kill, left beside
  // their files; the settings name the players whose files these may be.
  for (const char* folder : {"", "DICT", "MEDIA"})
    rtl::RemoveTemporaryFiles(folder, [folder](std::string_view name) { return OwnRewrite(folder, name); });

  Player1Picture = LoadPortrait(Players[1], "GRAFIX\\PLAYERS\\Yant1.bmp");
  Player2Picture = LoadPortrait(Players[2], "GRAFIX\\PLAYERS\\pc1.bmp");

  SplashText(A("Загрузка графики..."));
  SplashProgressStep();

  PrepareDictionarySideFiles();

  if (!rtl::FileExists(BackgroundFile.view())) BackgroundFile = DefaultBackground();
  SplashProgressStep();

  BackBuffer = new vcl::TBitmap;
  CleanBackground = new vcl::TBitmap;
  try {
    BuildBackground();
  } catch (const std::exception& e) {
    // A stored picture that cannot be read is reported once: the game's own
    // takes its place, and the exit stores that one.
    if (BackgroundFile.str() == DefaultBackground()) throw;
    vcl::Application->ShowException(e);
    BackgroundFile = DefaultBackground();
    BuildBackground();
  }
  SplashProgressStep();

  LoadPictures();
  LoadOtherWindowsPictures();

  // The veil behind the dialogs.
  ShadowForm = new vcl::TForm(this);
  ShadowForm->SetName("ShadowForm");
  ShadowForm->SetColor(vcl::clBlack);
  ShadowForm->SetBorderStyle(vcl::bsNone);
  ShadowForm->SetAlphaBlend(true);
  ShadowForm->SetAlphaBlendValue(100);

  SetReferences();

  CandidatesFile.Assign("~cldwrds.tmp");
  FragmentsFile.Assign("~addwrds.tmp");
  PickedWordsFile.Assign("~pkdwrds.tmp");

  SplashText(A("Загрузка звука..."));
  LoadSamples();
  audio::SetVolume(SoundVolume);
  SetMidiVolume(static_cast<std::uint32_t>(MusicVolume) * 655 | (static_cast<std::uint32_t>(MusicVolume) * 655) << 16);

  // A list that cannot be written (a full disk, a folder the player cannot
  // write) is reported; the start goes on without one, as without a list
  // that cannot be read.
  Reported([this] { MakeSongList(); });

  N12->SetChecked(Intellect == 1);
  N13->SetChecked(Intellect == 2);
  N14->SetChecked(Intellect == 3);

  MakeRestoreItems();
  MakeDictionaryItem();

  SplashText(A("Почти готово..."));
  MakeImageList();
  SplashProgressStep();
  loaded_ = true;
}

void TMainScreen::LoadPictures() {
  LoadControlPicture(ChoiceFieldImage, "GRAFIX\\f-choice.bmp");
  LoadControlPicture(Marker1, "GRAFIX\\Marker1.bmp");
  LoadControlPicture(Marker2, "GRAFIX\\Marker1.bmp");
  LoadControlPicture(ScoreDisplay1, "GRAFIX\\ScrG1.bmp");
  LoadControlPicture(ScoreDisplay2, "GRAFIX\\ScrM1.bmp");
  SetRackPositions();
  SplashProgressStep();
  LoadControlPicture(Slot7_1, "GRAFIX\\slot7ch1.bmp");
  LoadControlPicture(Slot7_2, "GRAFIX\\slot7ch2.bmp");
  LoadControlPicture(GoButton1, "GRAFIX\\Go!_1.bmp");
  LoadControlPicture(ChangeButton1, "GRAFIX\\Cng!_1.bmp");
  LoadControlPicture(GoButton2, "GRAFIX\\Go!_2.bmp");
  LoadControlPicture(ChangeButton2, "GRAFIX\\Cng!_2.bmp");
  LoadControlPicture(MenuBgr, "GRAFIX\\menu.bmp");
  DrawShadow(MenuBgr, MenuBgr->Left() - 3, MenuBgr->Top() + 3, 256, true);
  SplashProgressStep();
  DrawShadow(MenuBgr, MenuBgr->Left() - 4, MenuBgr->Top() + 4, 512, true);
  SplashProgressStep();
  LoadControlPicture(MenuButton1, "GRAFIX\\menubutt.bmp");
  for (vcl::TImage* b : {MenuButton2, MenuButton3, MenuButton4}) b->Picture().Assign(&MenuButton1->Picture());
  LoadControlPicture(i_button, "GRAFIX\\i-button.bmp");
  LoadControlPicture(o_button, "GRAFIX\\o-button.bmp");
  LoadControlPicture(s_button, "GRAFIX\\s-button.bmp");
  LoadControlPicture(l_button, "GRAFIX\\l-button.bmp");
  for (const char* file : {"GRAFIX\\HintBut1.bmp", "GRAFIX\\HintBut2.bmp", "GRAFIX\\PrevBut1.bmp",
                           "GRAFIX\\PrevBut2.bmp", "GRAFIX\\PrevBut11.bmp", "GRAFIX\\PrevBut22.bmp"})
    ButtonBitmaps.push_back(LoadBitmap(file));
  LoadControlPicture(TimeTerminal1, "GRAFIX\\TimeT1.bmp");
  LoadControlPicture(TimeTerminal2, "GRAFIX\\TimeT1.bmp");
}

void TMainScreen::LoadOtherWindowsPictures() {
  ErrorWinBitmap = LoadBitmap("GRAFIX\\ErrorWin.bmp");
  QuestWinBitmap = LoadBitmap("GRAFIX\\QuestWin.bmp");
  SaveGameBitmap = LoadBitmap("GRAFIX\\savegame.bmp");
  StarWinBitmap = LoadBitmap("GRAFIX\\starwin.bmp");
  GameOverBitmap = LoadBitmap("GRAFIX\\Gameover.bmp");
  HallFameBitmap = LoadBitmap("GRAFIX\\HallFame.bmp");
  for (int n = 1; n <= 9; ++n) SafeFrames[n] = LoadBitmap("GRAFIX\\ANIMATIO\\safe1_" + std::to_string(n) + ".bmp");
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j)
      SlotFrames[i][j] =
          LoadBitmap("GRAFIX\\ANIMATIO\\slslot" + std::to_string(i) + std::to_string(j + 2) + ".bmp");
}

void TMainScreen::SetReferences() {
  for (int i = 1; i <= 7; ++i) WordScoreLabels[i] = Prevalue[i];
  Clock1Label = Time1;
  Clock2Label = Time2;
  ElapsedTimer = ElaspedTimer;
  MoveTimerRef = MoveTimer;
  Marker1Image = Marker1;
  Marker2Image = Marker2;
  MediaPlayerRef = MediaPlayer1.get();
  Player1ImageRef = Player1Image;
  Player2ImageRef = Player2Image;
}

void TMainScreen::LoadSamples() {
  struct Sample {
    audio::Handle* handle;
    const char* file;
  };
  const Sample samples[] = {
      {&SndNewGame, "MEDIA\\NewGame.mp3"},   {&SndHallFame, "MEDIA\\HallFame.mp3"},
      {&SndGameOver, "MEDIA\\GameOver.mp3"}, {&SndScoreLimit, "MEDIA\\SCLimit.mp3"},
      {&SndBonus1, "MEDIA\\Bonus1.mp3"},     {&SndBonus2, "MEDIA\\Bonus2.mp3"},
      {&SndChange1, "MEDIA\\change1.mp3"},   {&SndChange2, "MEDIA\\change2.mp3"},
      {&SndComputerMove, "MEDIA\\CHMove.mp3"}, {&SndError, "MEDIA\\error.mp3"},
      {&SndGoodScore1, "MEDIA\\goodsc1.mp3"}, {&SndGoodScore2, "MEDIA\\goodsc2.mp3"},
      {&SndGoodScore3, "MEDIA\\goodsc3.mp3"}, {&SndHint1, "MEDIA\\hint1.mp3"},
      {&SndHint2, "MEDIA\\hint2.mp3"},       {&SndHint3, "MEDIA\\hint3.mp3"},
      {&SndIsWord1, "MEDIA\\isword1.mp3"},   {&SndIsWord2, "MEDIA\\isword2.mp3"},
      {&SndIsWord3, "MEDIA\\isword3.mp3"},   {&SndNotAvail, "MEDIA\\notavail.mp3"},
      {&SndNoWords, "MEDIA\\nowords.mp3"},   {&SndSave, "MEDIA\\save.mp3"},
      {&SndScore1, "MEDIA\\score1.mp3"},     {&SndScore2, "MEDIA\\score2.mp3"},
      {&SndTimeout, "MEDIA\\timeout.mp3"},   {&SndYourMove1, "MEDIA\\Yourmov1.mp3"},
      {&SndYourMove2, "MEDIA\\Yourmov2.mp3"}, {&SndYourMove3, "MEDIA\\Yourmov3.mp3"}};
  for (const Sample& s : samples) {
    *s.handle = audio::SampleLoad(s.file, 2);
    SplashProgressStep();
  }
}

void TMainScreen::MakeSongList() {
  if (rtl::FileExists("MEDIA\\songs.lst")) return;
  const std::vector<rtl::TSearchRec> songs = rtl::FindFiles("MEDIA\\*.mid", 0);
  if (songs.empty()) return;
  std::vector<formats::TSongRecord> list;
  for (const rtl::TSearchRec& song : songs) list.push_back({song.Name, "MEDIA\\"});
  rtl::WriteFileAtomic("MEDIA\\songs.lst", formats::EncodeSongList(list));
}

vcl::TMenuItem* TMainScreen::AddRestoreItem(int i) {
  const std::string name = KnownPlayers[i + 1].Name.str();
  std::string caption = name.substr(0, 1) + rtl::AnsiLowerCase(name.substr(std::min<std::size_t>(1, name.size()))) + "...";
  // "&" in a name is a letter, not an access key.
  std::string shown;
  for (char c : caption) shown += c == '&' ? std::string("&&") : std::string(1, c);
  auto* item = new vcl::TMenuItem(this);
  item->SetName("Load" + std::to_string(i));
  item->SetCaption(shown);
  N5->Add(item);
  return item;
}

void TMainScreen::MakeRestoreItems() {
  if (KnownPlayers[1].Name.empty()) {
    N5->SetEnabled(false);
    return;
  }
  for (int i = 0; i < 20 && !KnownPlayers[i + 1].Name.empty(); ++i) AddRestoreItem(i);
}

void TMainScreen::MakeDictionaryItem() {
  ExplanatoryDictionary = rtl::FileSizeOf("lexaro.chm") > kDictionaryHelpSize;
  if (!ExplanatoryDictionary) return;
  auto* refer = new vcl::TMenuItem(this);
  refer->SetName("refer");
  refer->SetCaption(A("Словарь Корнева"));
  refer->OnClick = [this](vcl::TObject* s) { WordReference(s); };
  N30->Insert(4, refer);
  SetCaption(A(" LEXARO-РС 1.4.2  с толковым словарем"));
}

void TMainScreen::WordReference(vcl::TObject*) {
  if (HelpHook) HelpHook->ShowTopic("dic.htm");
}

void TMainScreen::MakeImageList() {
  TileImages.clear();
  for (int k = 1; k <= 225; ++k) TileImages.push_back(Image[k]);
  for (vcl::TImage* t : TileImages) {
    t->SetTag(-1);
    t->SetEnabled(false);
    t->SetBounds(t->Left(), t->Top(), 24, 24);
    t->SetAutoSize(true);
    t->SetHelpKeyword("new");
    t->SetPopupMenu(ContextHelpMenu);
    t->SetVisible(false);
  }
  MoveImages.clear();
  BindPlayEvents();
}
