// The sound page of the settings window: the sound and music options, the
// play list editor with its song list file "MEDIA\songs.lst", and the volumes.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/SongList.h"
#include "game/Procs.h"
#include "platform/rtl/Bytes.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"
#include "windows/Optns.h"

using namespace vcl;
using optns_detail::Lines;
using optns_detail::Put;
using rtl::Ansi;

namespace {

// Edits the play list in three list boxes that run in parallel: row i of SongList, PathList and
// ShuffleList describes one song, so every addition and removal has to touch all three.
// LoadPlayList fills them from the song file and keeps a copy of the names and folders in
// OpenedPlayList; the buttons then change the boxes alone, and SavePlayList writes the names and
// folders back. The music check box governs whether the editor can be used, and EnablePlayList
// refines that by what the lists contain.
std::string SongListFile() { return AppDir + "\\MEDIA\\songs.lst"; }

}  // namespace

void TOptions::CreateSoundPage() {
  TTabSheet* p = TabSheet4;
  auto check = [this, p](int left, int top, int width, const char* caption, const std::string& hint) {
    auto* c = Put<TCheckBox>(this, p, left, top, width, 17);
    c->SetCaption(Ansi(caption));
    c->SetHint(hint);
    c->SetShowHint(true);
    return c;
  };
  CheckBox6 = check(8, 6, 200, "  Звуковое сопровождение", Lines({"Опция включает/выключает", "звуковые эффекты в игре."}));
  CheckBox6->SetChecked(true);
  CheckBox7 = check(8, 26, 180, "  Музыка",
                    Lines({"Опция включает/выключает", "воспроизведение музыкальных", "композиций во время партии."}));
  // Checked before the handler is attached, because CheckBox7Click uses list controls that are
  // created further down.
  CheckBox7->SetChecked(true);
  CheckBox7->OnClick = [this](TObject* s) { CheckBox7Click(s); };
  ShuffleCheck = check(200, 26, 150, "Вразброс",
                       Lines({"Опция включает/выключает", "режим смешанного проигрывания", "списка музыкальных композиций"}));

  GroupBox3 = Put<TGroupBox>(this, p, 4, 46, 355, 200);
  GroupBox3->SetCaption("  ");
  Label11 = Put<TLabel>(this, GroupBox3, 8, 16, 0, 0);
  Label11->SetCaption(Ansi("Список композиций"));
  SongList = Put<TListBox>(this, GroupBox3, 8, 34, 140, 156);
  SongList->SetMultiSelect(true);
  SongList->SetHint(Lines({"Список композиций, которые", "будут проигрываться во время", "партии."}));
  SongList->SetShowHint(true);
  SongList->OnClick = [this](TObject* s) { SongListClick(s); };
  // Invisible, so its place and size do not matter; it only holds the folder for each row of
  // SongList.
  PathList = Put<TListBox>(this, GroupBox3, 0, 0, 10, 10);
  PathList->SetVisible(false);
  ShuffleList = Put<TListBox>(this, GroupBox3, 0, 0, 10, 10);
  ShuffleList->SetMultiSelect(true);
  ShuffleList->SetVisible(false);

  Label12 = Put<TLabel>(this, GroupBox3, 200, 16, 0, 0);
  Label12->SetCaption(Ansi("MP3, OGG, MIDI "));
  DirectoryEdit = Put<TDirectoryEdit>(this, GroupBox3, 200, 34, 146, 21);
  DirectoryEdit->SetDialogTitle(Ansi("Выбор папки с музыкой"));
  DirectoryEdit->OnChange = [this](TObject* s) { DirectoryEditChange(s); };
  FileListBox = Put<TFileListBox>(this, GroupBox3, 200, 58, 146, 132);
  FileListBox->SetMultiSelect(true);
  // AddSongs takes its names from this box, so the mask decides which kinds of file can enter the
  // play list.
  FileListBox->SetMask("*.mid;*.mp3;*.ogg;");
  FileListBox->SetHint(Lines({"Список музыкальных файлов", "в текущей папке."}));
  FileListBox->SetShowHint(true);
  FileListBox->OnClick = [this](TObject* s) { FileListBoxClick(s); };
  // A double click adds through the same path as the "<" button: the selected rows, without names
  // already listed.
  FileListBox->OnDblClick = [this](TObject* s) { AddButtonClick(s); };

  auto move = [this](int top, const char* caption, const char* hint) {
    auto* b = Put<TButton>(this, GroupBox3, 154, top, 40, 24);
    b->SetCaption(caption);
    b->SetHint(Ansi(hint));
    b->SetShowHint(true);
    return b;
  };
  AddButton = move(50, "<", "Добавить композицию в список");
  AddButton->OnClick = [this](TObject* s) { AddButtonClick(s); };
  AddAllButton = move(78, "<<", "Добавить все композиции в список");
  AddAllButton->OnClick = [this](TObject* s) { AddAllButtonClick(s); };
  RemoveButton = move(118, ">", "Удалить композицию из списка");
  RemoveButton->OnClick = [this](TObject* s) { RemoveButtonClick(s); };
  RemoveAllButton = move(146, ">>", "Удалить все композиции из списка");
  RemoveAllButton->OnClick = [this](TObject* s) { RemoveAllButtonClick(s); };

  Label18 = Put<TLabel>(this, p, 8, 252, 0, 0);
  // One label serves both volume bars, its blanks placing each word over its bar. Moving a bar
  // means spacing the caption anew.
  Label18->SetCaption(Ansi("Громкость :        звук                                   музыка"));
  TrackBar3 = Put<TTrackBar>(this, p, 40, 268, 140, 34);
  TrackBar3->SetRange(0, 100);
  // Attached after the range is set, so setting the range cannot reach the handler. The same holds
  // for TrackBar4.
  TrackBar3->OnChange = [this](TObject* s) { TrackBar3Change(s); };
  TrackBar4 = Put<TTrackBar>(this, p, 200, 268, 140, 34);
  TrackBar4->SetRange(0, 100);
  TrackBar4->OnChange = [this](TObject* s) { TrackBar4Change(s); };
}

void TOptions::LoadPlayList() {
  // The window is filled again at each opening; without clearing, the songs would be listed twice.
  // With no song file the three lists simply stay empty.
  SongList->Clear();
  PathList->Clear();
  ShuffleList->Clear();
  const std::string name = SongListFile();
  if (rtl::FileExists(name)) {
    for (const formats::TSongRecord& song : formats::DecodeSongList(rtl::ReadWholeFile(name))) {
      SongList->AddItem(song.Name);
      PathList->AddItem(song.Folder);
      // Songs read from the file are marked "!", those added later by AddSongs get a blank. The
      // mark is not saved.
      ShuffleList->AddItem("!");
    }
  }
  // Taken after the fill and before any edit, so it holds the list as it stood at opening.
  OpenedPlayList = PlayListEntries();
  // The playing song is selected only during a game with music on. CurrentSong is checked against
  // the list because the file may hold fewer songs than that number.
  if (!GameStopped && MusicOn && CurrentSong >= 0 && CurrentSong < SongList->Count())
    SongList->SetItemIndex(CurrentSong);
  FileListBox->SetDirectory(DirectoryEdit->Text());
}

// Relies on PathList having a row for each row of SongList. The result is used both for the copy
// made at opening and for saving, so the two have the same form.
std::vector<std::pair<std::string, std::string>> TOptions::PlayListEntries() const {
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < SongList->Count(); ++i) entries.emplace_back(SongList->Item(i), PathList->Item(i));
  return entries;
}

// Writes what the boxes hold now, replacing the former contents; an emptied play list is written
// as an empty one.
void TOptions::SavePlayList() {
  std::vector<formats::TSongRecord> songs;
  for (const auto& [name, folder] : PlayListEntries()) songs.push_back({name, folder});
  rtl::WriteFileAtomic(SongListFile(), formats::EncodeSongList(songs));
}

// The order matters: CheckBox7Click first enables or disables the whole editor, then the four
// buttons are narrowed by the contents of the lists. The other way round it would enable them
// again.
void TOptions::EnablePlayList() {
  CheckBox7Click(CheckBox7);
  // With music off everything has just been disabled, and the lines below could switch buttons
  // back on.
  if (!CheckBox7->Checked()) return;
  const bool songs = SongList->Count() > 0;
  RemoveButton->SetEnabled(songs);
  RemoveAllButton->SetEnabled(songs);
  const bool files = FileListBox->Count() > 0;
  AddButton->SetEnabled(files);
  AddAllButton->SetEnabled(files);
}

// Ignores its sender, so EnablePlayList can call it directly. It looks only at the check box, not
// at whether the lists are empty.
void TOptions::CheckBox7Click(TObject*) {
  const bool on = CheckBox7->Checked();
  for (TControl* c : {static_cast<TControl*>(Label11), static_cast<TControl*>(Label12),
                      static_cast<TControl*>(SongList), static_cast<TControl*>(FileListBox),
                      static_cast<TControl*>(AddButton), static_cast<TControl*>(AddAllButton),
                      static_cast<TControl*>(RemoveButton), static_cast<TControl*>(RemoveAllButton),
                      static_cast<TControl*>(DirectoryEdit), static_cast<TControl*>(ShuffleCheck)})
    c->SetEnabled(on);
  // The colour is set along with the enabled state, so the file names turn grey while music is off
  // and black again when it is on.
  FileListBox->Font().SetColor(on ? clBlack : RGB(128, 128, 128));
}

void TOptions::FileListBoxClick(TObject*) {
  AddButton->SetEnabled(true);
  AddAllButton->SetEnabled(true);
}

void TOptions::AddSongs(bool all) {
  // The add buttons may be enabled over an empty folder, since CheckBox7Click does not count the
  // files.
  if (FileListBox->Count() == 0) return;
  // The separator belongs to the stored folder and counts towards its length: 249 typed characters
  // make 250 and pass, 250 make 251 and are refused before any song is added.
  const std::string folder = DirectoryEdit->Text() + "\\";
  // The song file keeps a folder of at most 250 characters; a longer one
  // would be cut there and its songs lost at the next opening.
  if (folder.size() > formats::TSongRecord::Capacity) {
    ShowNotice(Ansi("Слишком длинное имя папки (больше 250 знаков): композиции из нее нельзя добавить в список."));
    return;
  }
  for (int i = 0; i < FileListBox->Count(); ++i) {
    if (!all && !FileListBox->Selected(i)) continue;
    const std::string name = FileListBox->Item(i);
    bool known = false;
    // Songs are compared by file name alone, without regard to case or folder: with "Song.mp3"
    // listed, "SONG.MP3" from another folder is skipped.
    for (int k = 0; k < SongList->Count() && !known; ++k) known = rtl::AnsiSameText(SongList->Item(k), name);
    if (known) continue;
    SongList->AddItem(name);
    PathList->AddItem(folder);
    ShuffleList->AddItem(" ");
  }
  RemoveButton->SetEnabled(true);
  RemoveAllButton->SetEnabled(true);
}

void TOptions::AddButtonClick(TObject*) { AddSongs(false); }
void TOptions::AddAllButtonClick(TObject*) { AddSongs(true); }

void TOptions::SongListClick(TObject*) {
  RemoveButton->SetEnabled(true);
  RemoveAllButton->SetEnabled(true);
}

// Runs from the last row to the first, because a deletion moves up the rows after it. With rows 1
// and 2 selected, row 2 goes first and row 1 keeps its number for the next step.
void TOptions::RemoveButtonClick(TObject*) {
  for (int i = SongList->Count() - 1; i >= 0; --i) {
    if (!SongList->Selected(i)) continue;
    SongList->Delete(i);
    PathList->Delete(i);
    ShuffleList->Delete(i);
  }
  const bool left = SongList->Count() > 0;
  RemoveButton->SetEnabled(left);
  RemoveAllButton->SetEnabled(left);
}

// Empties the boxes only; the song file keeps its contents until SavePlayList runs.
void TOptions::RemoveAllButtonClick(TObject*) {
  SongList->Clear();
  PathList->Clear();
  ShuffleList->Clear();
  RemoveButton->SetEnabled(false);
  RemoveAllButton->SetEnabled(false);
}

// The file box has to move to the new folder first, so that the count below is that of the new
// folder and not of the one just left.
void TOptions::DirectoryEditChange(TObject*) {
  FileListBox->SetDirectory(DirectoryEdit->Text());
  const bool files = FileListBox->Count() > 0;
  AddButton->SetEnabled(files);
  AddAllButton->SetEnabled(files);
}
