// The settings window: its frame, the general, dictionary, background and
// hint pages, and the opening and closing that fill and write back every
// option.
#include "windows/Optns.h"

#include <exception>

#include "game/Procs.h"
#include "mainwindow/MainState.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Path.h"

using namespace vcl;
using optns_detail::Lines;
using optns_detail::Put;
using rtl::Ansi;

// Controls hold the player's edits and the global settings stay as they were until OK. The
// constructor builds the pages once; each activation copies the globals into the controls, and
// closing with mrOk checks the custom score and then copies the controls back. A new option
// therefore needs a control, a line in FormActivate and a matching line in FormClose, with the
// same encoding in both. The two volume bars are the exception, since they act on the sound while
// they are being moved. The play list is saved separately, after the other settings have been
// stored.
TOptions* Options = nullptr;
// Full-screen state as it stood when the window was activated. FormClose does not touch it, so
// after OK it can still be compared with the new FullScreen.
bool FullScreenWasChecked = false;
// Gives the handle of the music stream on demand. It starts out empty, and calling an empty
// std::function throws, so test it before the call as TrackBar4Change does.
std::function<audio::Handle()> CurrentMusicStream;

namespace optns_detail {
// Joins the lines with '\n' between them and none at the end: {"a", "b"} gives "a\nb". The
// separator depends on out being non-empty, so empty strings at the front add no blank line.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) {
    if (!out.empty()) out += '\n';
    out += Ansi(l);
  }
  return out;
}
}  // namespace optns_detail

namespace {

// Themes of the check list and the marker a theme that is not ticked leaves
// in ExcludedThemes: the dictionary marks peoples with the Cyrillic Н and
// medicine with the Cyrillic М.
struct Theme {
  // The caption goes through Ansi before it is shown, while the marker is a raw single byte that
  // is compared with ExcludedThemes as it stands.
  const char* caption;
  char marker;
};
// The position in this table is also the item index in CheckListBox1: CreateGeneralPages adds the
// items in this order, and FormActivate and FormClose pair tick i with marker i. Reordering is
// harmless to stored settings, because they hold markers and not indexes; changing a marker is
// not.
constexpr Theme kThemes[5] = {{"Народы, национальности, племена", '\xCD'},
                              {"Химические соединения", '\xD5'},
                              {"Медицинские термины", '\xCC'},
                              {"Единицы измерения", '\xC4'},
                              {"Денежные единицы", '\xC7'}};

// WordStock holds one of these two bytes or is empty, and empty selects RadioButton1. FormActivate
// and FormClose must agree on this.
constexpr char kNormalStock = '\x8E';
constexpr char kExtendedStock = '\xC6';

// The caption is converted here but the hint is taken as it is, so callers pass a hint that has
// already been through Ansi or Lines. An empty hint ({}) is used where FormCreate supplies the
// text later.
TCheckBox* Check(TComponent* owner, TWinControl* parent, int left, int top, int width, const char* caption,
                 const std::string& hint) {
  auto* c = Put<TCheckBox>(owner, parent, left, top, width, 17);
  c->SetCaption(Ansi(caption));
  c->SetHint(hint);
  c->SetShowHint(true);
  return c;
}

TRadioButton* Radio(TComponent* owner, TWinControl* parent, int left, int top, int width, const char* caption,
                    const std::string& hint) {
  auto* r = Put<TRadioButton>(owner, parent, left, top, width, 17);
  r->SetCaption(Ansi(caption));
  r->SetHint(hint);
  r->SetShowHint(true);
  return r;
}

// Width and height are passed as 0 because the label is left to size itself to its caption;
// Bgrpath, which needs a fixed box, is made with Put directly.
TLabel* Text(TComponent* owner, TWinControl* parent, int left, int top, const char* caption) {
  auto* l = Put<TLabel>(owner, parent, left, top, 0, 0);
  l->SetCaption(Ansi(caption));
  return l;
}

}  // namespace

// Finds the first position whose allowance is at least the given count, which relies on
// kHintAllowances rising from left to right. A count between two steps goes to the higher one:
// with neighbouring allowances 3 and 5, a count of 4 gives the position of 5.
int HintBarPosition(int hints) {
  for (int p = 0; p < 6; ++p)
    if (hints <= kHintAllowances[p]) return p;
  // A count above the whole table takes the last position.
  return 5;
}

// The order matters: the controls must exist and the handlers must be assigned before DoCreate,
// which fires OnCreate, and FormCreate then writes to controls such as DirectoryEdit and Bgrpath.
TOptions::TOptions(TComponent* owner) : TForm(owner) {
  SetName("Options");
  SetCaption(Ansi("Настройки"));
  SetBorderStyle(bsSingle);
  // Without border icons there is no close button in the title bar, so the window is left through
  // its two buttons or the keys of FormKeyPress.
  SetBorderIcons(0);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  // Lets the form see a key before the focused control does, so that Esc and Enter work wherever
  // the focus is.
  SetKeyPreview(true);
  SetClientWidth(375);
  SetClientHeight(376);
  CreateComponents();
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };
  DoCreate();
}

// The tabs appear in the order of the AddPage calls, not in the order of the TabSheet numbers.
// FormActivate picks a page by its index in this order, so a page inserted in the middle shifts
// the indexes that the window's Tag refers to.
void TOptions::CreateComponents() {
  PageControl1 = Put<TPageControl>(this, this, 4, 4, 367, 334);
  TabSheet1 = PageControl1->AddPage(Ansi("Общие"));
  TabSheet2 = PageControl1->AddPage(Ansi("Словарь"));
  TabSheet6 = PageControl1->AddPage(Ansi("Исправления"));
  TabSheet3 = PageControl1->AddPage(Ansi("Ограничения"));
  TabSheet4 = PageControl1->AddPage(Ansi("Звук"));
  TabSheet5 = PageControl1->AddPage(Ansi("Оформление"));
  TabSheet7 = PageControl1->AddPage(Ansi("Подсказка"));

  OKButton = Put<TButton>(this, this, 206, 344, 80, 25);
  OKButton->SetCaption(Ansi("ОК "));
  OKButton->SetHint(Ansi("Нажмите эту кнопку, если хотите запомнить все изменения в настройках."));
  OKButton->SetShowHint(true);
  // Setting the modal result is all the button does; the values are stored in FormClose, which
  // looks for mrOk.
  OKButton->OnClick = [this](TObject*) { SetModalResult(mrOk); };
  CancelButton = Put<TButton>(this, this, 291, 344, 80, 25);
  CancelButton->SetCaption(Ansi("Отменить"));
  CancelButton->SetHint(Ansi("Нажмите эту кнопку, если Вы раздумали изменять настройки."));
  CancelButton->SetShowHint(true);
  CancelButton->OnClick = [this](TObject*) { SetModalResult(mrCancel); };

  CreateGeneralPages();
  CreateWordsPage();
  CreateLimitsPage();
  CreateSoundPage();
}

void TOptions::CreateGeneralPages() {
  // General page.
  TTabSheet* p = TabSheet1;
  CheckBox1 = Check(this, p, 8, 8, 345, "Показывать слова компьютера.", {});
  CheckBox3 = Check(this, p, 8, 28, 345, "Тени от интерфейсных элементов", {});
  CheckBox2 = Check(this, p, 8, 48, 345, "На полный экран", Ansi("Отображение игрового процесса на весь экран"));
  CheckBox8 = Check(this, p, 8, 68, 345, "Цветные фишки на игровом поле",
                    Lines({"При включенной опции выложенные на игровом поле слова",
                           "отображаются цветами игроков, позволяя наглядно представлять",
                           "принадлежность слова тому или иному игроку."}));
  CheckBox5 = Check(this, p, 8, 88, 345, "Показывать промежуточные результаты в \"Зале славы\"",
                    Lines({"При включенной опции в таблицу лучших", "результатов заносятся не только рекорды,",
                           "но и меньшие результаты от 100 очков."}));
  CheckBox17 = Check(this, p, 8, 108, 345, "Автоматический выбор букв",
                     Lines({"При включенной опции не отображается", "поле выбора букв. Фишки выбираются",
                            "автоматически случайныи образом."}));
  GroupBox2 = Put<TGroupBox>(this, p, 8, 134, 345, 150);
  GroupBox2->SetCaption(Ansi("    Правила партии    "));
  CheckBox13 = Check(this, GroupBox2, 10, 22, 325, "Разрешать замену  \"звездочки\" на игровом поле",
                     Lines({"Звездочки, выставленные на игровом поле могут быть заменены",
                            "оппонентами соответствующими буквами в свой ход."}));
  CheckBox12 = Check(this, GroupBox2, 28, 44, 307, "Мигание букв-звездочек на игровом поле",
                     Lines({"Выставленные вместо звездочек фишки имеют мигающий маркер,",
                            "означающий, что звездочку можно заменить буквой."}));
  CheckBox11 = Check(this, GroupBox2, 10, 70, 325, "Выкладывать слова по принципу кроссворда",
                     Lines({"При включенной опции не разрешается выставлять фишки", "рядом с  перекрестьем слов."}));
  CheckBox15 = Check(this, GroupBox2, 10, 94, 325, "Произвольная расстановка слов",
                     Lines({"Игрок может использовать для составления слов любые",
                            "буквосочетания на игровом поле, выделяемые вручную", "при помощи мыши"}));
  CheckBox16 = Check(this, GroupBox2, 10, 118, 325, "Разрешать повторы слов",
                     Lines({"При включенной опции на игровом поле могут", "выкладываться ранее выложенные слова или",
                            "по два одинаковых слова в один ход."}));
  // The three boxes share one handler, which ignores its sender and looks at CheckBox13 alone.
  for (TCheckBox* c : {CheckBox13, CheckBox15, CheckBox16}) c->OnClick = [this](TObject* s) { CheckBox13Click(s); };

  // Dictionary page.
  p = TabSheet2;
  Label13 = Text(this, p, 8, 8, "Компьютер будет использовать в игре:");
  RadioButton2 = Radio(this, p, 16, 26, 330, "   Нормальный запас слов", {});
  RadioButton3 = Radio(this, p, 16, 46, 330, "   Расширенный запас слов",
                       Lines({"Компьютер знает общеупотребительные,", "а также слова из словаря Корнева",
                              "и словаря иностранных слов."}));
  RadioButton1 = Radio(this, p, 16, 66, 330, "   Экстремальный запас слов",
                       Lines({"Компьютер знает слова", "из орфографического словаря", "русского языка, включая редкие",
                              "и специфические."}));
  CheckBox4 = Check(this, p, 8, 94, 345, "  Использовать исправленный словарь",
                    Lines({"Опция включает/выключает", "использование исправлений для словаря."}));
  // Ticked before the handler is attached, because CheckBox4Click reaches for RadioButton19 to
  // CheckBox14, which are only created further down.
  CheckBox4->SetChecked(true);
  CheckBox4->OnClick = [this](TObject* s) { CheckBox4Click(s); };
  GroupBox1 = Put<TGroupBox>(this, p, 8, 114, 345, 134);
  GroupBox1->SetCaption(" ");
  RadioButton19 = Radio(this, GroupBox1, 10, 18, 325, "  Требовать наличия слова в словаре",
                        Lines({"Игрок не может выставлять слово, отсутствующее в словаре.",
                               "Во время хода изменения в словарь не вносятся."}));
  RadioButton19->SetChecked(true);
  RadioButton20 = Radio(this, GroupBox1, 10, 38, 325, "  Спрашивать о добавлении нового слова",
                        Lines({"Слово, отсуствующее в словаре, может быть добавлено в словарь",
                               "во время хода после подтверждения пользователя."}));
  RadioButton21 = Radio(this, GroupBox1, 10, 58, 325, "  Добавлять новые слова автоматически",
                        Lines({"Слово, отсутствующее в основном словаре",
                               "автоматически добавляется в пользовательский словарь", "во время хода игрока."}));
  CheckBox10 = Check(this, GroupBox1, 10, 84, 325, "  Подтверждать удаление слова из словаря",
                     Lines({"При исключении слова по щелчку правой кнопкой", "мыши требуется подтверждение пользователя."}));
  CheckBox10->SetChecked(true);
  CheckBox14 = Check(this, GroupBox1, 10, 106, 325, "  Повторять ход компьютера при исключении слова",
                     Lines({"Включает повторение хода компьютера,",
                            "при удалении слова, выставленного им в последний ход,"}));
  CheckBox14->SetChecked(true);
  GroupBox1->SetEnabled(false);
  SpeedButton5 = Put<TSpeedButton>(this, p, 8, 272, 345, 25);
  SpeedButton5->SetCaption(Ansi("Тематическая настройка"));
  SpeedButton5->SetHint(Lines({"Здесь можно исключить", "из словаря термины некоторых", "специфичеких тематик."}));
  SpeedButton5->SetShowHint(true);
  SpeedButton5->OnClick = [this](TObject* s) { SpeedButton5Click(s); };
  // Lies over the dictionary controls and is hidden at first. It ends at 266 while SpeedButton5
  // starts at 272, so the button that switches it off again stays reachable.
  Panel2 = Put<TPanel>(this, p, 0, 0, 363, 266);
  Panel2->SetBevelOuter(bvNone);
  Panel2->SetVisible(false);
  Label19 = Text(this, Panel2, 8, 8, "Использовать в партии слова следующих категорий:");
  CheckListBox1 = Put<TCheckListBox>(this, Panel2, 8, 28, 345, 110);
  CheckListBox1->SetHint(Lines({"Снимите галочку с тематик,", "которые не желаете", "использовать в игре."}));
  CheckListBox1->SetShowHint(true);
  for (const Theme& t : kThemes) CheckListBox1->AddItem(Ansi(t.caption));

  // Background page.
  p = TabSheet5;
  GroupBox4 = Put<TGroupBox>(this, p, 8, 8, 345, 90);
  GroupBox4->SetCaption(Ansi("    Файл фонового изображения    "));
  Bgrpath = Put<TLabel>(this, GroupBox4, 10, 24, 325, 16);
  // Keeps the label at 325 by 16, so that a long path cannot stretch it beyond the group box. The
  // full path is available as the hint.
  Bgrpath->SetAutoSize(false);
  Bgrpath->SetShowHint(true);
  Button1 = Put<TButton>(this, GroupBox4, 10, 52, 90, 25);
  Button1->SetCaption(Ansi("Сменить..."));
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->InitialDir = "c:\\";

  // Hint page.
  p = TabSheet7;
  Label1 = Text(this, p, 8, 8, "Скорость показа слов при подсказке ");
  Label1->SetHint(Ansi("Регулировка скорости  смены слов во время подсказки."));
  Label1->SetShowHint(true);
  Label2 = Text(this, p, 8, 36, "Быстро");
  TrackBar1 = Put<TTrackBar>(this, p, 60, 28, 230, 36);
  // The left end is fast and the right end slow: the position is stored directly as HintShowDelay,
  // and a larger value means a longer wait.
  TrackBar1->SetRange(0, 1000);
  Label3 = Text(this, p, 296, 36, "Медленно");
  CheckBox9 = Check(this, p, 8, 76, 345, "Ожидать нажатия клавиши или кнопки мыши",
                    Lines({"Для вывода каждого слова подсказки программа ожидает",
                           "нажатия клавиши или кнопки мыши. При отключенной", "опции слова выводятся с задержкой."}));
  CheckBox9->SetChecked(true);
  const std::string countHint = Lines({"Установка количества подсказок, доступных во время партии.",
                                       "Количество влияет на размер штрафных вычетов."});
  Label4 = Text(this, p, 8, 108, "Количество подсказок");
  Label4->SetHint(countHint);
  Label4->SetShowHint(true);
  TrackBar2 = Put<TTrackBar>(this, p, 40, 150, 280, 36);
  TrackBar2->SetRange(0, 5);
  TrackBar2->SetHint(countHint);
  TrackBar2->SetShowHint(true);
  // The labels stand over the six positions of the bar.
  const struct {
    TLabel** label;
    const char* caption;
    const char* hint;
  } counts[6] = {{&Label5, "Нет", "Нет подсказок вообще"},     {&Label6, "3", "3 подсказки на партию"},
                 {&Label7, "5", "5 подсказок на партию"},      {&Label8, "7", "7 подсказок на партию"},
                 {&Label9, "10", "10 подсказок на партию"},    {&Label10, "~", "Подсказки без ограничений"}};
  for (int i = 0; i < 6; ++i) {
    // The labels are 52 apart, giving left edges of 46, 98, 150, 202, 254 and 306 for positions 0
    // to 5.
    TLabel* l = Text(this, p, 46 + i * 52, 132, counts[i].caption);
    l->SetHint(Ansi(counts[i].hint));
    l->SetShowHint(true);
    *counts[i].label = l;
  }
}

// Fills in the hints that were left empty when the controls were made, and shows the paths known
// at creation. Bgrpath is set again at each activation, but DirectoryEdit gets its starting folder
// only here.
void TOptions::FormCreate(TObject*) {
  CheckBox1->SetHint(Lines({"Во время хода компьютера на поле отображаются",
                            "слова, которые он пробует составить. Функция заметно",
                            "увеличивает время обдумывания хода компьютера."}));
  CheckBox3->SetHint(Lines({"Отображение размытых теней от всех элементов",
                            "на экране. Отключите эту функцию, если наблюдаете",
                            "во время игры раздражающие задержки."}));
  RadioButton2->SetHint(Lines({"В игре используются только общеупотребительные", "и часто встречающиеся слова."}));
  DirectoryEdit->SetText(AppDir + "\\MEDIA");
  Bgrpath->SetCaption(BackgroundFile.str());
  Bgrpath->SetHint(BackgroundFile.str());
  // An empty AppDir names no folder to change to, so the current one is kept.
  if (!AppDir.empty()) rtl::SetCurrentDir(AppDir);
}

// Reloads the controls from the settings, so edits dropped by a cancelled visit do not show up
// again. The caller steers the opening through two form properties: Hint equal to "FinishGame"
// unlocks the number of hints, and Tag is the index of the page to show.
void TOptions::FormActivate(TObject*) {
  const bool finishGame = Hint() == "FinishGame";
  ComboBox1->SetItemIndex(0);

  CheckBox1->SetChecked(ShowComputerWords);
  CheckBox3->SetChecked(Shadows);
  CheckBox2->SetChecked(FullScreen);
  // Taken before the player can edit the box.
  FullScreenWasChecked = CheckBox2->Checked();
  CheckBox8->SetChecked(ColouredTiles);
  CheckBox5->SetChecked(ShowInterimResults);
  CheckBox17->SetChecked(AutoLetterChoice);
  CheckBox13->SetChecked(AllowStarReplace);
  CheckBox12->SetChecked(BlinkStars);
  CheckBox11->SetChecked(CrosswordRule);
  CheckBox15->SetChecked(FreePlacement);
  CheckBox16->SetChecked(AllowRepeats);
  CheckBox9->SetChecked(HintWaitKey);
  CheckBox6->SetChecked(SoundEffects);
  CheckBox7->SetChecked(MusicOn);
  ShuffleCheck->SetChecked(ShuffleMusic);
  CheckBox4->SetChecked(DictOptions[0] != 0);
  CheckBox10->SetChecked(DictOptions[4] != 0);
  CheckBox14->SetChecked(RepeatComputerMove);
  TrackBar1->SetPosition(HintShowDelay);
  TrackBar3->SetPosition(SoundVolume);
  TrackBar4->SetPosition(MusicVolume);
  Bgrpath->SetCaption(BackgroundFile.str());
  Bgrpath->SetHint(BackgroundFile.str());

  // Called directly, so that the policy group matches CheckBox4 without relying on SetChecked to
  // fire OnClick.
  CheckBox4Click(CheckBox4);
  CheckBox12->SetEnabled(AllowStarReplace);

  // The policy for words missing from the dictionary; an unknown value
  // refuses them, as the move check does.
  switch (DictOptions[1]) {
    // The stored codes do not follow the order of the buttons: 1 adds new words automatically, 2
    // asks first and 0 refuses. FormClose writes the same codes.
    case 1: RadioButton21->SetChecked(true); break;
    case 2: RadioButton20->SetChecked(true); break;
    default: RadioButton19->SetChecked(true); break;
  }

  // With finishGame the bar shows the hints still left, otherwise the allowance. FormClose writes
  // the position back only in the first case, because the bar is disabled in the other.
  TrackBar2->SetPosition(HintBarPosition(finishGame ? HintsLeft : HintAllowance));
  PageControl1->SetActivePageIndex(Tag());

  const std::string stock = WordStock.str();
  RadioButton1->SetChecked(stock.empty());
  RadioButton2->SetChecked(stock == std::string(1, kNormalStock));
  RadioButton3->SetChecked(stock == std::string(1, kExtendedStock));
  if (!stock.empty() && !RadioButton2->Checked() && !RadioButton3->Checked()) RadioButton1->SetChecked(false);

  const std::string excluded = ExcludedThemes.str();
  // A tick means the theme is allowed, so it is set when the marker is absent. If ExcludedThemes
  // is "\xCD\xCC", items 0 and 2 are unticked and the other three are ticked; an empty string
  // ticks all five.
  for (int i = 0; i < 5; ++i) CheckListBox1->SetChecked(i, excluded.find(kThemes[i].marker) == std::string::npos);

  LockLimits(finishGame);
  // The casts give the braced list a single element type; a mix of TTrackBar and TLabel pointers
  // could not be deduced.
  for (TControl* c : {static_cast<TControl*>(TrackBar2), static_cast<TControl*>(Label4), static_cast<TControl*>(Label5),
                      static_cast<TControl*>(Label6), static_cast<TControl*>(Label7), static_cast<TControl*>(Label8),
                      static_cast<TControl*>(Label9), static_cast<TControl*>(Label10)})
    c->SetEnabled(finishGame);
  ShowGameLimit();

  LoadPlayList();
  // Must follow the lines that set these two boxes from the settings, as it overrides them when
  // there is no sound to switch on.
  if (!SoundAvailable) {
    CheckBox6->SetChecked(false);
    CheckBox7->SetChecked(false);
    CheckBox6->SetEnabled(false);
    CheckBox7->SetEnabled(false);
  }
  EnablePlayList();

  ReadWordLists();
}

// Runs for each way of closing, but stores settings only for mrOk; the other results leave the
// globals untouched. The current folder is restored before that test, so it happens after a cancel
// as well.
void TOptions::FormClose(TObject*, TCloseAction& Action) {
  if (!AppDir.empty()) rtl::SetCurrentDir(AppDir);
  if (ModalResult() != mrOk) return;
  // Checked before the first assignment, so a rejected score leaves all settings unchanged. caNone
  // keeps the window open, on the page where the value can be corrected.
  if (!CustomScoreAccepted()) {
    PageControl1->SetActivePage(TabSheet3);
    ShowNotice(Ansi("Недопустимое значение счета."));
    Action = caNone;
    return;
  }
  ShowComputerWords = CheckBox1->Checked();
  Shadows = CheckBox3->Checked();
  FullScreen = CheckBox2->Checked();
  ColouredTiles = CheckBox8->Checked();
  ShowInterimResults = CheckBox5->Checked();
  AutoLetterChoice = CheckBox17->Checked();
  AllowStarReplace = CheckBox13->Checked();
  BlinkStars = CheckBox12->Checked();
  CrosswordRule = CheckBox11->Checked();
  FreePlacement = CheckBox15->Checked();
  AllowRepeats = CheckBox16->Checked();
  HintWaitKey = CheckBox9->Checked();
  SoundEffects = CheckBox6->Checked();
  MusicOn = CheckBox7->Checked();
  ShuffleMusic = ShuffleCheck->Checked();
  RepeatComputerMove = CheckBox14->Checked();
  // The bar runs from 0 to 1000, so the cast to 16 bits loses nothing.
  HintShowDelay = static_cast<std::uint16_t>(TrackBar1->Position());
  BackgroundFile = Bgrpath->Caption();
  DictOptions[0] = CheckBox4->Checked() ? 1 : 0;
  // Follows from the same radio group as DictOptions[1]: it is 1 exactly when that policy is
  // stored as 0. Change the two together.
  DictOptions[2] = RadioButton19->Checked() ? 1 : 0;
  DictOptions[4] = CheckBox10->Checked() ? 1 : 0;
  SoundVolume = static_cast<std::uint8_t>(TrackBar3->Position());
  MusicVolume = static_cast<std::uint8_t>(TrackBar4->Position());

  // FormActivate enables the bar only for "FinishGame". Otherwise both counts keep their values,
  // and merely pressing OK cannot alter the hints of the game.
  if (TrackBar2->Enabled()) {
    const int pos = std::clamp(TrackBar2->Position(), 0, 5);
    HintsLeft = HintAllowance = static_cast<std::uint8_t>(kHintAllowances[pos]);
  }

  if (RadioButton2->Checked()) {
    WordStock = std::string(1, kNormalStock);
  } else if (RadioButton3->Checked()) {
    WordStock = std::string(1, kExtendedStock);
  } else {
    WordStock = std::string();
  }

  // Rebuilt from scratch in table order: with items 1 and 4 unticked it becomes "\xD5\xC7", and
  // with everything ticked it is empty.
  std::string excluded;
  for (int i = 0; i < 5; ++i)
    if (!CheckListBox1->Checked(i)) excluded += kThemes[i].marker;
  ExcludedThemes = excluded;

  DictOptions[1] = RadioButton21->Checked() ? 1 : RadioButton20->Checked() ? 2 : 0;
  RebuildGameLimit();

  // The play list last, and only when it was edited: a player who may not
  // write the music folder (a shared install) still applies every other
  // option. A list that cannot be written is reported and plays as edited
  // until the window opens again and shows the file as it stands.
  if (PlayListEntries() == OpenedPlayList) return;
  // The exception is stopped here because the other options are already stored. Action is not
  // changed, so the window still closes.
  try {
    SavePlayList();
  } catch (const std::exception& e) {
    PageControl1->SetActivePage(TabSheet4);
    if (Application) Application->ShowException(e);
  }
}

void TOptions::FormKeyPress(TObject*, char& Key) {
  // Esc gives mrNo and the cancel button mrCancel; FormClose treats them alike, since it accepts
  // mrOk only.
  if (Key == 27) SetModalResult(mrNo);
  if (Key == 13) SetModalResult(mrOk);
}

// The controls are switched one by one as well as the group, because disabling a group box alone
// does not make its children look disabled.
void TOptions::CheckBox4Click(TObject*) {
  const bool on = CheckBox4->Checked();
  GroupBox1->SetEnabled(on);
  for (TControl* c : {static_cast<TControl*>(RadioButton19), static_cast<TControl*>(RadioButton20),
                      static_cast<TControl*>(RadioButton21), static_cast<TControl*>(CheckBox10),
                      static_cast<TControl*>(CheckBox14)})
    c->SetEnabled(on);
}

// Blinking marks stars that can be replaced, so its box is available only while replacing is
// allowed. Its tick is kept while it is disabled and is still stored by FormClose.
void TOptions::CheckBox13Click(TObject*) { CheckBox12->SetEnabled(CheckBox13->Checked()); }

// The button's Tag holds the state: 0 while the dictionary settings show, 1 while the theme panel
// covers them. Caption and hint describe the view that the next click leads to. Only visibility
// changes, so ticks on the hidden side are kept and stored as usual.
void TOptions::SpeedButton5Click(TObject*) {
  if (SpeedButton5->Tag() == 0) {
    Panel2->SetVisible(true);
    SpeedButton5->SetCaption(Ansi("Настройки словаря"));
    SpeedButton5->SetHint(Lines({"Настройки использования встроенного", "и пользовательских словарей."}));
    SpeedButton5->SetTag(1);
  } else {
    Panel2->SetVisible(false);
    SpeedButton5->SetCaption(Ansi("Тематические настройки"));
    SpeedButton5->SetHint(Lines({"Здесь можно исключить", "из словаря термины некоторых", "специфичеких тематик."}));
    SpeedButton5->SetTag(0);
  }
}

void TOptions::Button1Click(TObject*) {
  OpenDialog1->DefaultExt = "bmp";
  OpenDialog1->Filter = Ansi("Точечные рисунки (*.bmp)|*.bmp");
  // A picture of the program folder is kept by its name there, as the game's
  // own background is: the name of a deep folder would not fit the settings.
  if (OpenDialog1->Execute()) Bgrpath->SetCaption(rtl::ProgramRelativeName(OpenDialog1->FileName));
}

void TOptions::TrackBar3Change(TObject*) {
  // Only the player's moves: the opening sets the bar silently.
  if (!TrackBar3->Focused()) return;
  // The volume is set before the sample starts, so the player hears the level just chosen.
  // SoundVolume itself is not written until FormClose.
  audio::SetVolume(TrackBar3->Position());
  audio::SamplePlay(SndError);
}

// Music can come from a stream or from MIDI, so the position is applied to both while the bar
// moves. MusicVolume is stored only on OK.
void TOptions::TrackBar4Change(TObject*) {
  const int v = TrackBar4->Position();
  if (CurrentMusicStream) audio::ChannelSetAttributes(CurrentMusicStream(), 0, v, -101);
  // Scales the position to a 16-bit level: 100 gives 65500, just under the limit of 65535, while
  // 101 would give 66155 and spill into the upper half.
  const auto half = static_cast<std::uint32_t>(v * 655);
  // The same level goes into the low and the high word, one for each stereo channel. Position 50
  // gives 32750, or 0x7FEE, and so 0x7FEE7FEE.
  SetMidiVolume(half | (half << 16));
}
