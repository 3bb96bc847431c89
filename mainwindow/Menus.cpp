// How the player reaches the commands: the window's keys, the labels that
// move a hint on, the information view under the board, the settings and
// strength commands, the About and values windows, help and the web pages.
//
#include <string>

#include "game/Errormes.h"
#include "game/Procs.h"
#include "game/ProcsUi.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Screen.h"
#include "platform/help/Help.h"
#include "platform/rtl/Cp1251.h"
#include "windows/Optns.h"
#include "windows/_about.h"
#include "windows/binfo.h"
#include "windows/newgame.h"

namespace {

constexpr char kHomePage[] = "https://game.lexaro.example/";
constexpr int kInfoViewSeconds = 30;
constexpr char kNormalStock = '\x8E';

std::string A(const char* utf8) { return rtl::Ansi(utf8); }

// The settings window's entries of the per-move minutes.
const char* const kMoveMinutes[10] = {"1 минута", "2 минуты", "3 минуты", "4 минуты", "5 минут",
                                      "6 минут",  "7 минут",  "8 минут",  "9 минут",  "10 минут"};

std::string TrimBlanks(std::string s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  return s.substr(i);
}

// The key and its Cyrillic neighbour on a Russian keyboard, either case.
bool IsKey(char key, char latin, const char* cyrillicUpper, const char* cyrillicLower) {
  return key == latin || key == latin + ('a' - 'A') || key == A(cyrillicUpper)[0] || key == A(cyrillicLower)[0];
}

}  // namespace

void TMainScreen::BindMenuEvents() {
  OnKeyPress = [this](vcl::TObject* s, char& k) { FormKeyPress(s, k); };
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{
           Score1, Score2, Time1, Time2, MainMessage, PlayerName1, PlayerName1Shadow, PlayerName1Outline1,
           PlayerName2, PlayerName2Shadow, PlayerName2Outline1, PlayerName2Outline2, PlayerName1Outline2})
    c->OnClick = [this](vcl::TObject* s) { HintContinueClick(s); };
  i_button->OnClick = [this](vcl::TObject* s) { i_buttonClick(s); };
  InfoTimer->OnTimer = [this](vcl::TObject* s) { InfoTimerTimer(s); };
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{Comment1, Comment2, Comment3, Comment4, FullScreenLabel})
    c->OnDblClick = [this](vcl::TObject* s) { Comment1DblClick(s); };
  auto settings = [this](vcl::TObject* s) { N9Click(s); };
  N9->OnClick = settings;
  // The new-game window's setup buttons open the settings window on the
  // dictionary (1) or the limits (3) page; no game runs then.
  OpenSettingsPage = [](int page) {
    if (!Options) return;
    Options->SetHint("FinishGame");
    Options->SetTag(page);
    Options->ShowModal();
  };
  o_button->OnClick = settings;
  N12->OnClick = [this](vcl::TObject* s) { N12Click(s); };
  N13->OnClick = [this](vcl::TObject* s) { N13Click(s); };
  N14->OnClick = [this](vcl::TObject* s) { N14Click(s); };
  N21->OnClick = [this](vcl::TObject* s) { N21Click(s); };
  N23->OnClick = [this](vcl::TObject* s) { N23Click(s); };
  N24->OnClick = [this](vcl::TObject* s) { N24Click(s); };
  N25->OnClick = [this](vcl::TObject* s) { N25Click(s); };
  N26->OnClick = [this](vcl::TObject* s) { N26Click(s); };
  N28->OnClick = [this](vcl::TObject* s) { N28Click(s); };
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{Vintrel_logo, Logo_White})
    c->OnClick = [this](vcl::TObject* s) { Vintrel_logoClick(s); };
  HintButton->OnMouseMove = [this](vcl::TObject* s, vcl::TShiftState sh, int x, int y) {
    HintButtonMouseMove(s, sh, x, y);
  };
  // The values and About windows reach back to the menu item and the start menu.
  BonusInfoMenuItem = N23;
  StartMenuPanel = MenuBgr;
  StartMenuButton = MenuButton1;
  StartMenuShadow = DrawShadow;
  CurrentMusicStream = [this] { return MusicStream; };
  MediaPlayer1->OnNotify = [this] { MediaPlayer1Notify(this); };
  NextSongStep = [this](vcl::TObject* s) { MediaPlayer1Notify(s); };
}

void TMainScreen::FormKeyPress(vcl::TObject*, char& Key) {
  // Keys typed into a modal window over this one are that window's.
  if (ModalWindowUp()) return;
  if (GamePhase == 14) HintKeyPressed = true;
  if (Key == 27) {
    if (GamePhase == 14)
      SkipRequested = true;
    else if (!DemoKeyPress(Key))
      Close();
    Key = 0;
    return;
  }
  if (IsKey(Key, 'N', "Т", "т"))
    SkipSong(1);
  else if (IsKey(Key, 'P', "З", "з"))
    SkipSong(2);
  else if (IsKey(Key, 'S', "Ы", "ы"))
    MusicOff();
}

void TMainScreen::HintContinueClick(vcl::TObject*) {
  if (GamePhase == 14) HintKeyPressed = true;
}

namespace {

// The soft shadows of the clock panels and the end-game button.
void ClockShadows(TMainScreen& w, bool draw) {
  if (!Shadows) return;
  for (vcl::TImage* c : {w.TimeTerminal1, w.TimeTerminal2, w.MenuButton4}) {
    DrawShadow(c, c->Left(), c->Top() + 10, 1024, draw);
    DrawShadow(c, c->Left(), c->Top() + 8, 1024, draw);
    DrawShadow(c, c->Left(), c->Top() + 6, 512, draw);
  }
  w.Invalidate();
}

}  // namespace

void TMainScreen::ShowClockView() {
  ClockView = true;
  InfoTimer->SetEnabled(false);
  ClockShadows(*this, true);
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{TimeTerminal1, TimeTerminal2, Time1, Time2,
                                                                 MenuButton4, RxLabel4})
    c->Show();
  for (vcl::TLabel* l : {Comment1, Comment2, Comment3, Comment4}) l->Hide();
}

void TMainScreen::i_buttonClick(vcl::TObject*) {
  if (!ClockView) {
    ShowClockView();
    return;
  }
  InfoTimer->SetTag(0);
  InfoTimer->SetEnabled(true);
  ClockView = false;
  TimeTerminal1->Hide();
  TimeTerminal2->Hide();
  ClockShadows(*this, false);
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{Time1, Time2, MenuButton4, RxLabel4}) c->Hide();
  for (vcl::TLabel* l : {Comment1, Comment2, Comment3, Comment4}) l->Show();
}

void TMainScreen::InfoTimerTimer(vcl::TObject*) {
  InfoTimer->SetTag(InfoTimer->Tag() + 1);
  if (InfoTimer->Tag() >= kInfoViewSeconds) ShowClockView();
}

void TMainScreen::Comment1DblClick(vcl::TObject*) {
  if (!ClockView) ShowClockView();
}

void TMainScreen::UpdateInfoComments() {
  static const char* const kStrength[3] = {"Интеллект партии - Невысокий", "Интеллект партии - Нормальный",
                                           "Интеллект партии - Достойный"};
  if (GameMode == 1)
    Comment1->SetCaption(A("Игра на 2-х игроков"));
  else
    Comment1->SetCaption(Intellect >= 1 && Intellect <= 3 ? A(kStrength[Intellect - 1]) : std::string());

  const std::string limit = GameLimit.str();
  std::string line;
  if (limit.empty()) {
    line = A("Игра без ограничений");
  } else if (const std::size_t dash = limit.find('-'); dash != std::string::npos) {
    const std::string kind = limit.substr(0, dash);
    const std::string amount = TrimBlanks(limit.substr(dash + 1, 5));
    if (kind == "Score")
      line = A("Игра продолжается до ") + amount + A(" очков");
    else if (kind == "Time")
      line = A("Партия продолжается ") + amount + A(" минут");
  }
  if (limit.find("Move") != std::string::npos) {
    const std::string entry = A(kMoveMinutes[MoveMinutes() - 1]);
    line = line.empty() ? A("На ход оппонента дается ") + entry : line + ". " + entry + A(" на ход");
  }
  Comment2->SetCaption(line);

  if (WordStock.empty())
    Comment3->SetCaption(A("Используются все слова словаря"));
  else if (WordStock.view() == std::string_view(&kNormalStock, 1))
    Comment3->SetCaption(A("Используются только слова из словаря Корнева"));
  else
    Comment3->SetCaption(A("Используется расширенный запас слов"));

  const TPlayList& list = PlayList();
  if (MusicOn && CurrentSong >= 0 && CurrentSong < list.Count())
    Comment4->SetCaption(A("Проигрывается: ") + list.Song(CurrentSong));
  else
    Comment4->SetCaption("");
}

namespace {

void CheckStrength(TMainScreen& w, int level) {
  w.N12->SetChecked(level == 1);
  w.N13->SetChecked(level == 2);
  w.N14->SetChecked(level == 3);
  Intellect = static_cast<std::uint8_t>(level);
  if (!GameStopped) w.UpdateInfoComments();
}

}  // namespace

void TMainScreen::N12Click(vcl::TObject*) { CheckStrength(*this, 1); }
void TMainScreen::N13Click(vcl::TObject*) { CheckStrength(*this, 2); }
void TMainScreen::N14Click(vcl::TObject*) { CheckStrength(*this, 3); }

void TMainScreen::N21Click(vcl::TObject*) {
  if (About) About->ShowModal();
}

void TMainScreen::N23Click(vcl::TObject*) {
  if (!BonusInfo) return;
  if (BonusInfo->Visible()) {
    N23->SetChecked(false);
    BonusInfo->Hide();
  } else {
    // The window has no keys of its own: the player plays on under it, so
    // what he types while it has the focus is the game's.
    BonusInfo->OnKeyPress = [](vcl::TObject*, char& key) {
      if (MainScreen && MainScreen->OnKeyPress) MainScreen->OnKeyPress(MainScreen, key);
    };
    N23->SetChecked(true);
    BonusInfo->Show();
  }
}

void TMainScreen::N24Click(vcl::TObject*) {
  if (HelpHook) HelpHook->ShowTopic("play.htm");
}

void TMainScreen::N25Click(vcl::TObject*) {
  if (HelpHook) HelpHook->ShowTopic("rules.htm");
}

void TMainScreen::N26Click(vcl::TObject*) {
  if (HelpHook) HelpHook->ShowTopic("");
}

// A page that cannot be opened is not reported.
void TMainScreen::N28Click(vcl::TObject*) {
  if (OpenWebPage) OpenWebPage(kHomePage);
}

void TMainScreen::Vintrel_logoClick(vcl::TObject*) {
  if (OpenWebPage) OpenWebPage(SponsorPageUrl);
}

void TMainScreen::HintButtonMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y) {
  MMove(Sender, Shift, X, Y);
  SetScreenCursor(vcl::crArrow);
}

namespace {

// Cells of the crossword rule: a blank cell with committed letters on two
// sides at a right angle is closed; with the rule off every blank cell opens.
void ApplyCrosswordRule() {
  auto letter = [](int x, int y) {
    return x >= 0 && x <= 16 && y >= 0 && y <= 16 && Board[x][y].Letter != kBlank;
  };
  for (int x = 0; x <= 16; ++x)
    for (int y = 0; y <= 16; ++y) {
      TBoardCell& c = Board[x][y];
      if (c.Letter != kBlank) continue;
      if (!CrosswordRule) {
        c.Free = 1;
        continue;
      }
      const bool left = letter(x - 1, y), up = letter(x, y - 1), right = letter(x + 1, y), down = letter(x, y + 1);
      if ((left && up) || (up && right) || (right && down) || (down && left)) c.Free = 0;
    }
}

}  // namespace

namespace {

// The letter pictures of the committed tiles in the present colouring, each
// from the set of the player digit in its hint; laid stars and stars taken
// over get their marks.
void RepaintCommittedTiles() {
  for (vcl::TImage* t : TileImages) {
    if (t->Tag() != -2) continue;
    const std::string& hint = t->Hint();
    if (hint.empty()) continue;
    const int set = ColouredTiles && hint.size() > 1 ? hint[1] - '0' : 1;
    if (vcl::TPicture* p = TilePicture(set, static_cast<std::uint8_t>(hint[0]))) t->Picture().Assign(p);
    DrawCommittedMark(t);
    t->Repaint();
  }
}

}  // namespace

void TMainScreen::N9Click(vcl::TObject*) {
  // The demo holds the gate for its whole game: the window opens in its
  // waits, and a request made during a search or a flight waits for the next.
  if (DemoMode ? !Commands.InPause() : !Commands.MayStart()) {
    if (DemoMode && !ModalWindowUp()) settingsHeld_ = true;
    return;
  }
  settingsHeld_ = false;
  const TCommandGate::Hold command(Commands);
  const bool keptColours = ColouredTiles;
  if (ErrorWindow) ErrorWindow->SetBounds(Left(), Top(), ErrorWindow->Width(), ErrorWindow->Height());
  if (Options) {
    Options->SetHint(GameStopped ? "FinishGame" : "");
    Options->SetTag(0);
  }
  // The move clock stands while the window is open and goes on only if it
  // ran (it does not during a quick look or while a move is being scored).
  const bool clockRan = MoveTimer->Enabled();
  // While the face-down field shows (the demo picks its letters) the laid
  // tiles are hidden already and stay so.
  const bool hideTiles = MoveTimeLimit && !ChoiceFieldImage->Visible();
  if (MoveTimeLimit) MoveTimer->SetEnabled(false);
  if (hideTiles) HideBoardTiles();
  const std::string keptBackground = BackgroundFile.str();
  // Without a settings window nothing changes and the options are applied
  // again, as after Cancel.
  CursorShowCount = vcl::ShowSystemCursor(true);
  if (Options) Options->ShowModal();
  CursorShowCount = vcl::ShowSystemCursor(false);
  const bool wasFullScreen = Options ? FullScreenWasChecked : FullScreen;
  Repaint();
  if (BackgroundFile.str() != keptBackground) {
    try {
      BuildBackground();
    } catch (const std::exception& e) {
      // A picture that cannot be read is reported; the kept one stays, and
      // the rest of the settings still apply.
      vcl::Application->ShowException(e);
      BackgroundFile = keptBackground;
    }
    Repaint();
  }
  if (!Shadows && BackBuffer && CleanBackground) {
    BackBuffer->Assign(CleanBackground);
    // The shadows on the screen go too, not only those of the next paint.
    Invalidate();
  }
  if (MoveTimeLimit && GamePhase == 12 && clockRan) MoveTimer->SetEnabled(true);
  if (hideTiles) ShowBoardTiles();

  if (!GameStopped) {
    if (ElaspedTimer->Enabled())
      for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{TimeTerminal1, TimeTerminal2, Time1, Time2})
        c->SetVisible(ClockView);
    audio::SetVolume(SoundVolume);
    if (MusicOn) {
      if (MusicStream != 0) audio::ChannelSetAttributes(MusicStream, 0, MusicVolume, -101);
      if (MediaPlayer1->Mode() != audio::mpPlaying && audio::ChannelIsActive(MusicStream) == 0) StartSong();
    } else {
      if (MediaPlayer1->Mode() == audio::mpPlaying) {
        MediaPlayer1->Notify = false;
        MediaPlayer1->Stop();
      }
      if (MusicStream != 0) audio::StreamFree(MusicStream);
      MusicStream = 0;
    }
    UpdateInfoComments();
    if (!FreePlacement) FreeWordFrames();
    ApplyCrosswordRule();
    if (ColouredTiles != keptColours) LoadLetterPictures();
    RepaintCommittedTiles();
  }

  if (FullScreen && !wasFullScreen) {
    WindowedBounds = BoundsRect();
    EnterFullScreenMode();
    for (vcl::TMenuItem* m : {N1, N11, N30})
      m->SetCaption((m == N1 ? "&1" : m == N11 ? "&2" : "&3") + m->Caption());
  } else if (!FullScreen && wasFullScreen) {
    LeaveFullScreenMode();
    N1->SetCaption(A("Игра"));
    N11->SetCaption(A("Интеллект"));
    N30->SetCaption(A("Помощь"));
    SetBounds(WindowedBounds.Left, WindowedBounds.Top, WindowedBounds.Width(), WindowedBounds.Height());
  }
}
