// The play list on the sound page: the song list file read at every opening
// and written only on OK, adding from the file view without duplicates,
// removing, and the controls that the music box governs.
#include <gtest/gtest.h>

#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "game/Procs.h"
#include "options_env.h"
#include "platform/rtl/Bytes.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/WinCtrls.h"
#include "platform/rtl/FileFaults.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"
#include "windows/Optns.h"

using namespace optest;
namespace fs = std::filesystem;

namespace {

struct Song {
  std::string name, folder;
  bool operator==(const Song&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Song& s) { return os << s.folder << s.name; }

std::vector<Song> SongFile() {
  const std::string bytes = ReadText("MEDIA/songs.lst");
  EXPECT_EQ(bytes.size() % 502, 0u);
  std::vector<Song> out;
  for (std::size_t off = 0; off + 502 <= bytes.size(); off += 502) {
    const auto* rec = reinterpret_cast<const std::uint8_t*>(bytes.data() + off);
    out.push_back({rtl::GetShortString(rec, 0, 250), rtl::GetShortString(rec, 251, 250)});
  }
  return out;
}

const std::vector<Song> kStartSongs = {
    {"Korobeiniki.mid", "MEDIA\\"}, {"Minuet.mid", "MEDIA\\"}, {"OdeToJoy.mid", "MEDIA\\"}, {"Waltz.mid", "MEDIA\\"}};

class PlayList : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    music_ = AppFolder / "Music";
    fs::create_directories(music_);
    for (const char* f : {"Rain.ogg", "WALTZ.MID", "Night.mp3", "notes.txt"}) std::ofstream(music_ / f) << "x";
    vcl::SetFolderDialogHook([this](const std::string& title, const std::string&) {
      dialogTitle_ = title;
      return rtl::DiskToGameName(music_.string());  // as the folder dialog names it
    });
  }
  void TearDown() override {
    vcl::SetFolderDialogHook(nullptr);
    fs::remove_all(music_);
  }
  void ChooseMusicFolder() {
    ClickOn(*Options->DirectoryEdit, Options->DirectoryEdit->Width() - 5);
  }
  static std::vector<Song> Lists() {
    std::vector<Song> out;
    EXPECT_EQ(Options->PathList->Count(), Options->SongList->Count());
    EXPECT_EQ(Options->ShuffleList->Count(), Options->SongList->Count());
    for (int i = 0; i < Options->SongList->Count(); ++i)
      out.push_back({Options->SongList->Item(i), Options->PathList->Item(i)});
    return out;
  }
  fs::path music_;
  std::string dialogTitle_;
};

TEST_F(PlayList, OpeningReadsTheFileAndShowsTheMusicFolder) {
  CurrentSong = 2;
  GameStopped = false;  // a game runs: the song that plays is shown
  Open(4, false, [] {
    EXPECT_EQ(Lists(), kStartSongs);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Options->ShuffleList->Item(i), "!");
    EXPECT_TRUE(Options->SongList->Selected(2));
    EXPECT_EQ(Options->FileListBox->IndexOf("Waltz.mid") >= 0, true);
    EXPECT_TRUE(Options->RemoveButton->Enabled());
    EXPECT_TRUE(Options->AddAllButton->Enabled());
    Key(27);
  });
}

TEST_F(PlayList, AddingFromAnotherFolderSkipsKnownNamesAndOkWritesTheFile) {
  Open(4, true, [this] {
    ChooseMusicFolder();
    EXPECT_EQ(dialogTitle_, rtl::Ansi("Выбор папки с музыкой"));
    EXPECT_EQ(Options->FileListBox->Items(), (std::vector<std::string>{"Night.mp3", "Rain.ogg", "WALTZ.MID"}))
        << "music files only, by name";
    // "WALTZ.MID" is already listed as "Waltz.mid".
    ClickOn(*Options->AddAllButton);
    Key(13);
  });
  std::vector<Song> expected = kStartSongs;
  const std::string folder = rtl::DiskToGameName(music_.string()) + "\\";
  expected.push_back({"Night.mp3", folder});
  expected.push_back({"Rain.ogg", folder});
  EXPECT_EQ(SongFile(), expected) << "relative and full folders side by side";
  // The selected file alone, by a double click.
  Open(4, true, [this] {
    EXPECT_EQ(Options->FileListBox->Items().size(), 3u) << "the folder field kept its folder";
    ClickOn(*Options->RemoveAllButton);
    EXPECT_FALSE(Options->RemoveButton->Enabled());
    const vcl::TRect r = Options->FileListBox->ItemRect(1);
    DblClickOn(*Options->FileListBox, r.Left + 5, r.Top + r.Height() / 2);
    EXPECT_EQ(Lists(), (std::vector<Song>{{"Rain.ogg", rtl::DiskToGameName(music_.string()) + "\\"}}));
    EXPECT_EQ(Options->ShuffleList->Item(0), " ");
    EXPECT_TRUE(Options->RemoveAllButton->Enabled());
    ClickOn(*Options->OKButton);
  });
  ASSERT_EQ(SongFile().size(), 1u);
  EXPECT_EQ(SongFile()[0].name, "Rain.ogg");
}

// What an entry of the list reads, as the music engine opens it ("" none).
std::string Content(const Song& s) {
  if (!rtl::FileExists(s.folder + s.name)) return std::string();
  const std::vector<std::uint8_t> b = rtl::ReadWholeFile(s.folder + s.name);
  return std::string(b.begin(), b.end());
}

// Songs the code page cannot spell in MEDIA, beside the song list file that
// the window itself rewrites there: each entry reads the file its name
// showed, through that rewrite, a deletion and a rename of another file.
TEST_F(PlayList, SongsWhoseNamesHaveNoSpellingKeepTheirFilesWhateverElseTheFolderDoes) {
  const fs::path media = AppFolder / "MEDIA";
  struct PutBack {  // the folder the other tests share
    fs::path media;
    ~PutBack() {
      for (const char* f : {"日本.mid", "日本語.mid", "中国.mid"}) fs::remove(media / f);
      fs::copy_file(fs::path(LEXARO_PROGRAM_DIR) / "MEDIA/Korobeiniki.mid", media / "Korobeiniki.mid",
                    fs::copy_options::overwrite_existing);
    }
  } putBack{media};
  std::ofstream(media / "日本.mid") << "japan";
  std::ofstream(media / "中国.mid") << "china";
  const auto unspelled = [] {
    std::vector<std::string> names;
    for (const std::string& n : Options->FileListBox->Items())
      if (n.rfind("??", 0) == 0) names.push_back(n);
    return names;
  };
  std::vector<std::string> shown;
  std::map<std::string, std::string> read;  // what each shown name read when it was added
  Open(4, true, [&] {
    shown = unspelled();
    for (int i = 0; i < Options->FileListBox->Count(); ++i) {
      const std::string name = Options->FileListBox->Item(i);
      Options->FileListBox->SetSelected(i, name.rfind("??", 0) == 0);
      read[name] = Content({name, "MEDIA\\"});
    }
    ClickOn(*Options->AddButton);
    ClickOn(*Options->OKButton);
  });
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0], shown[1]);
  const std::vector<Song> songs = SongFile();
  ASSERT_EQ(songs.size(), kStartSongs.size() + 2);
  const Song first = songs[4], second = songs[5];
  EXPECT_EQ((std::set<std::string>{read[first.name], read[second.name]}), (std::set<std::string>{"japan", "china"}));
  const auto check = [&](const char* step, const std::string& firstReads, const std::string& secondReads) {
    SCOPED_TRACE(step);
    EXPECT_EQ(Content(first), firstReads);
    EXPECT_EQ(Content(second), secondReads);
  };
  check("after the OK's rewrite", read[first.name], read[second.name]);
  Open(4, true, [&] {
    EXPECT_EQ(unspelled(), shown) << "the rewrite moved no name";
    Key(27);
  });
  fs::remove(media / "Korobeiniki.mid");
  check("an older file deleted", read[first.name], read[second.name]);
  // Names this build's predecessors gave, numbered by place or bare, are
  // not these files' names: each finds nothing rather than another song.
  for (const char* old : {"??~1.mid", "??~2.mid", "??~34.mid", "??.mid"})
    EXPECT_EQ(Content({old, "MEDIA\\"}), "") << old;
  // One of the two renamed: the other keeps its file.
  const bool japanFirst = read[first.name] == "japan";
  fs::rename(media / "日本.mid", media / "日本語.mid");
  check("one renamed", japanFirst ? "" : "china", japanFirst ? "china" : "");
  Open(4, true, [&] {
    EXPECT_EQ(unspelled().size(), 2u);
    EXPECT_EQ(Options->FileListBox->IndexOf(japanFirst ? second.name : first.name) >= 0, true);
    Key(27);
  });
}

TEST_F(PlayList, AFolderTooLongForTheSongFileIsRefused) {
  // The song file keeps 250 characters of a folder, with its closing "\".
  const fs::path base = AppFolder / "Long";
  const std::size_t baseLength = rtl::DiskToGameName(base.string()).size();
  struct {
    std::size_t length;  // of the folder as stored, with its "\"
    bool refused;
  } cases[] = {{250, false}, {251, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    ResetState();
    // Folders of 100 characters at most, then one that brings the name to length.
    fs::path folder = base;
    std::size_t left = c.length - 1 - baseLength;
    while (left > 0) {
      const std::size_t part = std::min<std::size_t>(left - 1, 100);
      folder /= std::string(part, 'd');
      left -= part + 1;
    }
    fs::create_directories(folder);
    std::ofstream(folder / "Deep.mid") << "x";
    ASSERT_EQ(rtl::DiskToGameName(folder.string()).size() + 1, c.length);
    vcl::SetFolderDialogHook(
        [&](const std::string&, const std::string&) { return rtl::DiskToGameName(folder.string()); });
    Open(4, true, [&] {
      ChooseMusicFolder();
      ASSERT_EQ(Options->FileListBox->Items(), std::vector<std::string>{"Deep.mid"});
      ClickOn(*Options->AddAllButton);
      EXPECT_EQ(Lists().size(), kStartSongs.size() + (c.refused ? 0 : 1));
      ClickOn(*Options->OKButton);
    });
    EXPECT_EQ(Notices.size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(Notices[0], rtl::Ansi("Слишком длинное имя папки (больше 250 знаков): композиции из нее нельзя добавить в список."));
      EXPECT_EQ(SongFile(), kStartSongs);
    } else {
      ASSERT_EQ(SongFile().size(), kStartSongs.size() + 1);
      EXPECT_EQ(SongFile().back(), (Song{"Deep.mid", rtl::DiskToGameName(folder.string()) + "\\"}))
          << "stored whole";
    }
    fs::remove_all(base);
  }
}

TEST_F(PlayList, RemovingSelectedSongs) {
  Open(4, true, [] {
    Options->SongList->SetSelected(0, true);
    Options->SongList->SetSelected(1, true);
    ClickOn(*Options->RemoveButton);
    EXPECT_EQ(Lists(), (std::vector<Song>{kStartSongs[2], kStartSongs[3]}));
    EXPECT_TRUE(Options->RemoveButton->Enabled());
    Options->SongList->SetSelected(0, true);
    Options->SongList->SetSelected(1, true);
    ClickOn(*Options->RemoveButton);
    EXPECT_FALSE(Options->RemoveButton->Enabled()) << "no songs left";
    EXPECT_FALSE(Options->RemoveAllButton->Enabled());
    Key(27);
  });
  EXPECT_EQ(SongFile(), kStartSongs) << "Esc writes nothing";
}

// The keyboard player chooses files and songs with the arrows: Shift+Down
// in the file view and "<" adds the files the keys chose; End, Shift+Up in
// the play list and ">" removes the songs they chose.
TEST_F(PlayList, FilesAndSongsChosenWithTheKeys) {
  auto typeKey = [](std::uint16_t vk, vcl::TShiftState shift = {}) {
    vcl::test::TypeKey(vk, shift);
    vcl::Application->ProcessMessages();
  };
  Open(4, true, [&] {
    ChooseMusicFolder();
    ASSERT_EQ(Options->FileListBox->Items(), (std::vector<std::string>{"Night.mp3", "Rain.ogg", "WALTZ.MID"}));
    ClickOn(*Options->RemoveAllButton);
    Focus(*Options->FileListBox);
    typeKey(vcl::VK_HOME);
    typeKey(vcl::VK_DOWN, vcl::ssShift);
    ClickOn(*Options->AddButton);
    const std::string folder = rtl::DiskToGameName(music_.string()) + "\\";
    EXPECT_EQ(Lists(), (std::vector<Song>{{"Night.mp3", folder}, {"Rain.ogg", folder}}));
    ClickOn(*Options->AddAllButton);
    Focus(*Options->SongList);
    typeKey(vcl::VK_END);
    typeKey(vcl::VK_UP, vcl::ssShift);
    ClickOn(*Options->RemoveButton);
    EXPECT_EQ(Lists(), (std::vector<Song>{{"Night.mp3", folder}}));
    EXPECT_TRUE(Options->RemoveButton->Enabled());
    Key(13);
  });
  ASSERT_EQ(SongFile().size(), 1u);
  EXPECT_EQ(SongFile()[0].name, "Night.mp3");
}

TEST_F(PlayList, EmptiedListGivesAnEmptyFile) {
  Open(4, true, [] {
    ClickOn(*Options->RemoveAllButton);
    ClickOn(*Options->OKButton);
  });
  EXPECT_TRUE(fs::exists(AppFolder / "MEDIA/songs.lst"));
  EXPECT_EQ(fs::file_size(AppFolder / "MEDIA/songs.lst"), 0u);
  Open(4, true, [] {
    EXPECT_EQ(Options->SongList->Count(), 0);
    EXPECT_FALSE(Options->RemoveButton->Enabled());
    Key(27);
  });
}

TEST_F(PlayList, CancelledEditsLastUntilTheNextOpening) {
  Open(4, true, [] {
    ClickOn(*Options->RemoveAllButton);
    ClickOn(*Options->CancelButton);
  });
  EXPECT_EQ(Options->SongList->Count(), 0) << "the music plays from the edited lists meanwhile";
  EXPECT_EQ(SongFile(), kStartSongs);
  Open(4, true, [] {
    EXPECT_EQ(Lists(), kStartSongs);
    Key(27);
  });
}

TEST_F(PlayList, MusicBoxGovernsThePlayListControls) {
  MusicOn = false;
  Open(4, true, [] {
    EXPECT_GT(Options->SongList->Count(), 0);
    EXPECT_GT(Options->FileListBox->Count(), 0);
    for (vcl::TControl* c : {static_cast<vcl::TControl*>(Options->AddButton), static_cast<vcl::TControl*>(Options->AddAllButton),
                             static_cast<vcl::TControl*>(Options->RemoveButton), static_cast<vcl::TControl*>(Options->RemoveAllButton),
                             static_cast<vcl::TControl*>(Options->SongList), static_cast<vcl::TControl*>(Options->DirectoryEdit),
                             static_cast<vcl::TControl*>(Options->ShuffleCheck)})
      EXPECT_FALSE(c->Enabled());
    EXPECT_EQ(Options->FileListBox->Font().Color(), vcl::RGB(128, 128, 128));
    ClickOn(*Options->CheckBox7, 6);
    EXPECT_TRUE(Options->AddButton->Enabled());
    EXPECT_TRUE(Options->SongList->Enabled());
    EXPECT_EQ(Options->FileListBox->Font().Color(), vcl::clBlack);
    ClickOn(*Options->OKButton);
  });
  EXPECT_TRUE(MusicOn);
}

// An account that may not write the song list file (a shared install). An
// OK that leaves the list as it was applies every option and writes nothing;
// an edited list that cannot be written is reported, the other options still
// apply, and the next opening shows the file as it stands.
TEST_F(PlayList, AListThatCannotBeWrittenNeverHoldsBackTheOtherOptions) {
  struct Denied {
    Denied() {
      rtl::DenyFileOperations([](rtl::FileOp op, std::string_view name) {
        const bool writes = op == rtl::FileOp::Create || op == rtl::FileOp::Write || op == rtl::FileOp::Sync ||
                            op == rtl::FileOp::Rename || op == rtl::FileOp::Erase;
        return writes && name.find("songs.lst") != std::string_view::npos;
      });
    }
    ~Denied() { rtl::DenyFileOperations(nullptr); }
  } denied;
  const std::string file = ReadText("MEDIA/songs.lst");

  EXPECT_EQ(Open(4, true, [] {
              ClickOn(*Options->CheckBox6, 6);
              ClickOn(*Options->OKButton);
            }),
            vcl::mrOk);
  EXPECT_TRUE(ErrorBoxes.empty());
  EXPECT_FALSE(SoundEffects) << "applied";

  EXPECT_EQ(Open(1, true, [&] {
              ClickTab(4);
              ClickOn(*Options->RemoveAllButton);
              ClickOn(*Options->CheckBox6, 6);
              ClickOn(*Options->OKButton);
            }),
            vcl::mrOk);
  ASSERT_EQ(ErrorBoxes.size(), 1u);
  EXPECT_NE(ErrorBoxes[0].find("songs.lst"), std::string::npos) << ErrorBoxes[0];
  EXPECT_TRUE(SoundEffects) << "the other options apply all the same";
  EXPECT_EQ(ReadText("MEDIA/songs.lst"), file);

  // The game goes on: the file's songs, and an OK that closes at once.
  EXPECT_EQ(Open(4, true, [] {
              EXPECT_EQ(Lists(), kStartSongs);
              ClickOn(*Options->CheckBox6, 6);
              ClickOn(*Options->OKButton);
            }),
            vcl::mrOk);
  EXPECT_EQ(ErrorBoxes.size(), 1u);
  EXPECT_FALSE(SoundEffects);
}

}  // namespace
