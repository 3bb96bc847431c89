// TOptions: the settings window. Seven pages of options; the controls are
// filled from the shared state each time the window is activated and written
// back only when it closes with OK (1). Cancel gives 2, Esc 7. The user word
// lists are saved as they are edited; the play list is written to
// "MEDIA\songs.lst" on OK, while the music plays from the window's lists.
// Sources: Optns.cpp (frame, general pages, opening and closing),
// OptnsLimits.cpp, OptnsWords.cpp, OptnsSongs.cpp.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/WinCtrls.h"

class TOptions : public vcl::TForm {
 public:
  explicit TOptions(vcl::TComponent* owner);

  vcl::TPageControl* PageControl1;
  vcl::TTabSheet* TabSheet1;  // "Общие"
  vcl::TTabSheet* TabSheet2;  // "Словарь"
  vcl::TTabSheet* TabSheet6;  // "Исправления"
  vcl::TTabSheet* TabSheet3;  // "Ограничения"
  vcl::TTabSheet* TabSheet4;  // "Звук"
  vcl::TTabSheet* TabSheet5;  // "Оформление"
  vcl::TTabSheet* TabSheet7;  // "Подсказка"
  vcl::TButton* OKButton;
  vcl::TButton* CancelButton;

  // General page.
  vcl::TCheckBox* CheckBox1;
  vcl::TCheckBox* CheckBox3;
  vcl::TCheckBox* CheckBox2;
  vcl::TCheckBox* CheckBox8;
  vcl::TCheckBox* CheckBox5;
  vcl::TCheckBox* CheckBox17;
  vcl::TGroupBox* GroupBox2;
  vcl::TCheckBox* CheckBox13;
  vcl::TCheckBox* CheckBox12;
  vcl::TCheckBox* CheckBox11;
  vcl::TCheckBox* CheckBox15;
  vcl::TCheckBox* CheckBox16;

  // Dictionary page.
  vcl::TLabel* Label13;
  vcl::TRadioButton* RadioButton2;
  vcl::TRadioButton* RadioButton3;
  vcl::TRadioButton* RadioButton1;
  vcl::TCheckBox* CheckBox4;
  vcl::TGroupBox* GroupBox1;
  vcl::TRadioButton* RadioButton19;
  vcl::TRadioButton* RadioButton20;
  vcl::TRadioButton* RadioButton21;
  vcl::TCheckBox* CheckBox10;
  vcl::TCheckBox* CheckBox14;
  vcl::TSpeedButton* SpeedButton5;
  vcl::TPanel* Panel2;
  vcl::TLabel* Label19;
  vcl::TCheckListBox* CheckListBox1;

  // User word lists page.
  vcl::TLabel* Label15;
  vcl::TEdit* Edit1;
  vcl::TSpeedButton* SpeedButton1;
  vcl::TSpeedButton* SpeedButton2;
  vcl::TListBox* ListBox1;
  vcl::TListBox* BufferList1;
  vcl::TLabel* Label16;
  vcl::TEdit* Edit2;
  vcl::TSpeedButton* SpeedButton3;
  vcl::TSpeedButton* SpeedButton4;
  vcl::TListBox* ListBox2;
  vcl::TListBox* BufferList2;
  vcl::TLabel* Label17;
  vcl::TMemo* Memo1;

  // Limits page.
  vcl::TRadioButton* RadioButton4;
  vcl::TPanel* Panel1;
  vcl::TRadioButton* RadioButton5;
  vcl::TRadioButton* RadioButton9;
  vcl::TRadioButton* RadioButton7;
  vcl::TRadioButton* RadioButton8;
  vcl::TEdit* Edit3;
  vcl::TRadioButton* RadioButton14;
  vcl::TRadioButton* RadioButton13;
  vcl::TRadioButton* RadioButton12;
  vcl::TRadioButton* RadioButton6;
  vcl::TRadioButton* RadioButton11;
  vcl::TCheckBox* CheckBox18;
  vcl::TComboBox* ComboBox1;

  // Sound page.
  vcl::TCheckBox* CheckBox6;
  vcl::TCheckBox* CheckBox7;
  vcl::TCheckBox* ShuffleCheck;
  vcl::TGroupBox* GroupBox3;
  vcl::TLabel* Label11;
  vcl::TListBox* SongList;
  vcl::TListBox* PathList;
  vcl::TListBox* ShuffleList;
  vcl::TLabel* Label12;
  vcl::TDirectoryEdit* DirectoryEdit;
  vcl::TFileListBox* FileListBox;
  vcl::TButton* AddButton;
  vcl::TButton* AddAllButton;
  vcl::TButton* RemoveButton;
  vcl::TButton* RemoveAllButton;
  vcl::TLabel* Label18;
  vcl::TTrackBar* TrackBar3;
  vcl::TTrackBar* TrackBar4;

  // Background page.
  vcl::TGroupBox* GroupBox4;
  vcl::TLabel* Bgrpath;
  vcl::TButton* Button1;
  vcl::TOpenDialog* OpenDialog1;

  // Hint page.
  vcl::TLabel* Label1;
  vcl::TLabel* Label2;
  vcl::TLabel* Label3;
  vcl::TTrackBar* TrackBar1;
  vcl::TCheckBox* CheckBox9;
  vcl::TLabel* Label4;
  vcl::TTrackBar* TrackBar2;
  vcl::TLabel* Label5;
  vcl::TLabel* Label6;
  vcl::TLabel* Label7;
  vcl::TLabel* Label8;
  vcl::TLabel* Label9;
  vcl::TLabel* Label10;

  void FormCreate(vcl::TObject* Sender);
  void FormActivate(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void FormKeyPress(vcl::TObject* Sender, char& Key);
  void CheckBox4Click(vcl::TObject* Sender);
  void CheckBox13Click(vcl::TObject* Sender);
  void SpeedButton5Click(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
  void TrackBar3Change(vcl::TObject* Sender);
  void TrackBar4Change(vcl::TObject* Sender);

  // Limits page.
  void RadioButton4Click(vcl::TObject* Sender);
  void RadioButton5Click(vcl::TObject* Sender);
  void RadioButton14Click(vcl::TObject* Sender);
  void CheckBox18Click(vcl::TObject* Sender);
  void Edit3Enter(vcl::TObject* Sender);

  // User word lists page.
  void Edit1Change(vcl::TObject* Sender);
  void Edit2Change(vcl::TObject* Sender);
  void SpeedButton1Click(vcl::TObject* Sender);
  void SpeedButton2Click(vcl::TObject* Sender);
  void SpeedButton3Click(vcl::TObject* Sender);
  void SpeedButton4Click(vcl::TObject* Sender);
  void ListBox1Click(vcl::TObject* Sender);
  void ListBox2Click(vcl::TObject* Sender);
  void ListBox1Enter(vcl::TObject* Sender);
  void Memo1Exit(vcl::TObject* Sender);

  // Play list.
  void FileListBoxClick(vcl::TObject* Sender);
  void AddButtonClick(vcl::TObject* Sender);
  void AddAllButtonClick(vcl::TObject* Sender);
  void SongListClick(vcl::TObject* Sender);
  void RemoveButtonClick(vcl::TObject* Sender);
  void RemoveAllButtonClick(vcl::TObject* Sender);
  void DirectoryEditChange(vcl::TObject* Sender);
  void CheckBox7Click(vcl::TObject* Sender);

 private:
  void CreateComponents();
  void CreateGeneralPages();
  void CreateLimitsPage();
  void CreateWordsPage();
  void CreateSoundPage();

  // Limits page: fill, lock, check and rebuild.
  void ShowGameLimit();
  void LockLimits(bool unlocked);
  bool CustomScoreAccepted();
  void RebuildGameLimit();

  // User word lists.
  struct WordList;
  WordList ListOf(vcl::TListBox* list);
  void ReadWordLists();
  void WordFieldChange(vcl::TEdit* field);
  void AddWord(const WordList& own, const WordList& other, const std::string& taken);
  void RemoveWords(const WordList& w);
  void ShowComment(vcl::TListBox* list);
  // The word whose comment the comment field shows (its position, -1 for
  // none) and the list it belongs to; both keep their values between
  // openings, as the window does.
  int SelectedWordIndex = 0;
  vcl::TListBox* ActiveWordList = nullptr;

  // Play list: its songs with their folders, as the window shows them and
  // as the song list file held them when the window opened.
  std::vector<std::pair<std::string, std::string>> PlayListEntries() const;
  std::vector<std::pair<std::string, std::string>> OpenedPlayList;
  void LoadPlayList();
  void SavePlayList();
  void AddSongs(bool all);
  void EnablePlayList();
};

extern TOptions* Options;

// The state of the full-screen box when the window was last opened; the
// settings command compares it with FullScreen afterwards.
extern bool FullScreenWasChecked;

// The main window's music stream, which the music volume bar sets. The main
// window sets this at start-up; until then the bar sets the MIDI volume only.
extern std::function<audio::Handle()> CurrentMusicStream;

// The allowance of hints per game at each position of the hint-count bar.
inline constexpr int kHintAllowances[6] = {0, 3, 5, 7, 10, 11};
// The bar position for a hint count: that of the smallest allowance not
// below it (the six allowances map to their own positions).
int HintBarPosition(int hints);

namespace optns_detail {
// Makes a control of the window on a parent, at a place.
template <class T>
T* Put(vcl::TComponent* owner, vcl::TWinControl* parent, int left, int top, int width, int height) {
  auto* c = new T(owner);
  c->SetParent(parent);
  c->SetBounds(left, top, width, height);
  return c;
}
// A hint of several lines (UTF-8 source text).
std::string Lines(std::initializer_list<const char*> lines);
}  // namespace optns_detail
