// The background music: the play list, the choice of the next song and its
// start, MIDI songs through the media player and every other song as a
// stream, and the three music keys.
//
// A step never cuts off a song that still plays: a late end notification (the
// one a stop produces, say) finds the new song playing and does nothing.
#include <random>
#include <string>
#include <vector>

#include "formats/SongList.h"
#include "game/Procs.h"
#include "mainwindow/MainScreen.h"
#include "platform/rtl/Bytes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"
#include "platform/rtl/Random.h"
#include "windows/Optns.h"

namespace {

constexpr char kSongFile[] = "MEDIA\\songs.lst";

// The shuffle order draws from a generator of its own, seeded from the
// game's, so that the music never shifts the game's sequence of draws.
std::minstd_rand& MusicRandom() {
  static std::minstd_rand generator(rtl::RandSeed() | 1u);
  return generator;
}

// Every song once before any plays again: all marks go when all are set.
int DrawUnplayedSong(TPlayList& list) {
  const int n = list.Count();
  bool all = true;
  for (int i = 0; i < n && all; ++i) all = list.Played(i);
  if (all)
    for (int i = 0; i < n; ++i) list.SetPlayed(i, false);
  int song = 0;
  std::uniform_int_distribution<int> pick(0, n - 1);
  do song = pick(MusicRandom());
  while (list.Played(song));
  list.SetPlayed(song, true);
  return song;
}

}  // namespace

namespace {

// The settings window's three list boxes: a selected item of the hidden
// shuffle list marks a song played.
class TOptionsSongLists : public TPlayList {
 public:
  void Bind(TOptions* w) { w_ = w; }
  int Count() const override { return w_->SongList->Count(); }
  std::string Song(int i) const override { return w_->SongList->Item(i); }
  std::string Folder(int i) const override { return i < w_->PathList->Count() ? w_->PathList->Item(i) : ""; }
  bool Played(int i) const override { return i < w_->ShuffleList->Count() && w_->ShuffleList->Selected(i); }
  void SetPlayed(int i, bool played) override {
    if (i < w_->ShuffleList->Count()) w_->ShuffleList->SetSelected(i, played);
  }
  void Add(const std::string& song, const std::string& folder) override {
    w_->SongList->AddItem(song);
    w_->PathList->AddItem(folder);
    w_->ShuffleList->AddItem("..");
  }
  void Clear() override {
    w_->SongList->Clear();
    w_->PathList->Clear();
    w_->ShuffleList->Clear();
  }

 private:
  TOptions* w_ = nullptr;
};

}  // namespace

TPlayList& TMainScreen::PlayList() {
  if (Options) {
    static TOptionsSongLists lists;
    lists.Bind(Options);
    return lists;
  }
  if (!ownPlayList_) ownPlayList_ = std::make_unique<TSongLists>();
  return *ownPlayList_;
}

void TMainScreen::LoadPlayList() {
  TPlayList& list = PlayList();
  if (list.Count() > 0 || !rtl::FileExists(kSongFile)) return;
  for (const formats::TSongRecord& song : formats::DecodeSongList(rtl::ReadWholeFile(kSongFile)))
    list.Add(song.Name, song.Folder);
}

void TMainScreen::PlayCurrentSong() {
  TPlayList& list = PlayList();
  const std::string song = list.Song(CurrentSong);
  const std::string file = list.Folder(CurrentSong) + song;
  if (song.find(".mid") != std::string::npos) {
    MediaPlayer1->FileName = file;
    MediaPlayer1->Notify = true;
    if (!rtl::FileExists(file)) {
      // The player's open error goes to the error box and ends the caller.
      MediaPlayer1->Open();
      return;
    }
    MediaPlayer1->Open();
    MediaPlayer1->Tag = 1;
    MediaPlayer1->Play();
    rtl::SetCurrentDir(AppDir);
    return;
  }
  if (MusicStream != 0) audio::StreamFree(MusicStream);
  MusicStream = audio::StreamCreateFile(file);
  audio::ChannelSetAttributes(MusicStream, 0, MusicVolume, -101);
  audio::StreamPlay(MusicStream, false, 0);
}

void TMainScreen::MediaPlayer1Notify(vcl::TObject*) {
  TPlayList& list = PlayList();
  const int n = list.Count();
  if (n == 0 || GameStopped || !MusicOn) return;
  if (MediaPlayer1->Mode() == audio::mpPlaying || audio::ChannelIsActive(MusicStream) == 1) return;
  if (ShuffleMusic) {
    CurrentSong = DrawUnplayedSong(list);
  } else {
    // The list may have shrunk in the settings window since the last song.
    if (CurrentSong < 0 || CurrentSong >= n) CurrentSong = 0;
    if (MediaPlayer1->Tag == 2)
      CurrentSong = CurrentSong == 0 ? n - 1 : CurrentSong - 1;
    else if (MediaPlayer1->Tag == 1)
      CurrentSong = CurrentSong + 1 >= n ? 0 : CurrentSong + 1;
  }
  UpdateInfoComments();
  PlayCurrentSong();
}

void TMainScreen::StartSong() {
  TPlayList& list = PlayList();
  if (list.Count() == 0 || !MusicOn) return;
  if (ShuffleMusic) {
    rtl::Randomize();
    MusicRandom().seed(rtl::RandSeed() | 1u);
    CurrentSong = DrawUnplayedSong(list);
  }
  if (CurrentSong < 0 || CurrentSong >= list.Count()) CurrentSong = 0;
  UpdateInfoComments();
  PlayCurrentSong();
}

void TMainScreen::StartGameMusic() {
  UpdateInfoComments();
  Reported([this] { StartSong(); });
}

namespace {

// Stopping the MIDI song never shows an error.
void StopQuietly(audio::TMediaPlayer& player) {
  try {
    player.Stop();
  } catch (const std::exception&) {
  }
}

}  // namespace

void TMainScreen::SkipSong(int Direction) {
  StopQuietly(*MediaPlayer1);
  MediaPlayer1->Tag = Direction;
  if (MusicStream != 0) audio::StreamFree(MusicStream);
  MusicStream = 0;
  MediaPlayer1Notify(this);
}

void TMainScreen::MusicOff() {
  MusicOn = false;
  Comment4->SetCaption("");
  if (MusicStream != 0) audio::StreamFree(MusicStream);
  MusicStream = 0;
  StopQuietly(*MediaPlayer1);
}
