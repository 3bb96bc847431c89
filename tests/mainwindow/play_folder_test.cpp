// The program folder may have any name Linux allows: letters the game's code
// page lacks (Kazakh, Latin with accents) and a path longer than the 255
// bytes of the game's stored names. The game starts, plays and writes there;
// and it starts and plays where a file it writes cannot be written, or after
// a game that a picture it cannot read kept from starting.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "game/Procs.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Path.h"
#include "play_env.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TestSupport.h"
#include "platform/vcl/WinCtrls.h"
#include "windows/Images.h"
#include "windows/Optns.h"
#include "windows/newgame.h"

namespace fs = std::filesystem;

namespace playtest {
namespace {

class FarFolderTest : public PlayTest {
 protected:
  FarFolderTest() { nestedFolder_ = "Әңгіме josé/" + std::string(110, 'd') + "/" + std::string(110, 'e'); }
  // A song whose name the code page cannot spell: a copy of one of the game's.
  void PrepareFolder() override { fs::copy_file(folder_->Path() / "MEDIA/Minuet.mid", folder_->Path() / "MEDIA/Әнші.mid"); }
};

TEST_F(FarFolderTest, GameStartsPlaysAMoveAndTheSongAndLeavesItsFilesThere) {
  ASSERT_TRUE(mwtest::ErrorBoxes.empty()) << mwtest::ErrorBoxes.front();
  ASSERT_TRUE(MainScreen->Loaded());
  EXPECT_NE(AppDir.find('?'), std::string::npos) << "the shown name has lost letters";
  const std::string fullBackground = AppDir + "\\GRAFIX\\lexaro.bmp";
  ASSERT_GT(fullBackground.size(), 255u);
  // Too long for the settings file: named relative to the program folder.
  EXPECT_EQ(BackgroundFile.str(), "GRAFIX\\lexaro.bmp");
  EXPECT_NE(CleanBackground->Canvas().Pixels(5, 5), CleanBackground->Canvas().Pixels(400, 300));

  MusicOn = true;
  ShuffleMusic = false;
  CurrentSong = 0;  // "?нші~….mid", as the start-up listed it, sorts first
  StartAgainstComputer(1);
  ASSERT_FALSE(GameStopped);
  EXPECT_EQ(MainScreen->MediaPlayer1->FileName, "MEDIA\\" + rtl::DiskToGameName("Әнші.mid"));
  EXPECT_EQ(fs::path(rtl::ResolveRegularFile(MainScreen->MediaPlayer1->FileName)).filename(), "Әнші.mid");
  EXPECT_EQ(MainScreen->MediaPlayer1->Mode(), audio::mpPlaying);

  PickLetters();
  ASSERT_EQ(CurrentPlayer, 1);
  const RackWord w = FindRackWord(1, true);
  ASSERT_FALSE(w.word.empty());
  for (std::size_t i = 0; i < w.tiles.size(); ++i) LayTile(w.tiles[i], 8 + static_cast<int>(i), 8);
  ClickAt(MainScreen->GoButton1->Left() + 20, MainScreen->GoButton1->Top() + 20);
  EXPECT_EQ(LaidWords[1][1].Word.str(), w.word);
  EXPECT_GT(Players[1].Score, 0);
  PickLetters();
  EXPECT_EQ(CurrentPlayer, 1) << "the computer answered";
  EXPECT_TRUE(mwtest::ErrorBoxes.empty()) << mwtest::ErrorBoxes.front();

  // Leaving writes the settings file and the profile into that folder.
  AnswerQuestions(true);
  vcl::TCloseAction action = vcl::caHide;
  MainScreen->OnClose(MainScreen, action);
  ASSERT_EQ(action, vcl::caFree);
  // The windows go in the order the fixture's end would take them.
  MainScreen->FreeWordFrames();
  delete ImageScreen;
  ImageScreen = nullptr;
  delete NewGameWindow;
  NewGameWindow = nullptr;
  mwtest::StopGame();
  EXPECT_TRUE(mwtest::ErrorBoxes.empty()) << mwtest::ErrorBoxes.front();
  const std::vector<unsigned char> settings = mwtest::ReadBytes(folder_->Path() / "lexaro.ini");
  ASSERT_EQ(settings.size(), 1070u);
  EXPECT_EQ(std::string(settings.begin() + 105, settings.begin() + 105 + settings[104]), "GRAFIX\\lexaro.bmp");
  EXPECT_EQ(fs::file_size(folder_->Path() / rtl::Cp1251ToUtf8(ProfileFileName(rtl::Ansi("ИГРОК")))), 126u);
}

// A click in the middle of a windowed control of the settings window.
void ClickInSettings(vcl::TForm& window, const vcl::TWinControl& control) {
  const QPoint p = control.Widget()->mapTo(window.Widget(), QPoint(control.Width() / 2, control.Height() / 2));
  vcl::test::Click(window, p.x(), p.y());
  vcl::Application->ProcessMessages();
}

// The file dialog names a picture of the folder by its full name, longer than
// the settings file keeps: the window keeps it by its name in the folder.
TEST_F(FarFolderTest, APictureOfTheFolderBecomesTheBackgroundThroughTheSettingsWindow) {
  ASSERT_TRUE(mwtest::ErrorBoxes.empty()) << mwtest::ErrorBoxes.front();
  const std::string offered = AppDir + "\\GRAFIX\\HallFame.bmp";
  ASSERT_GT(offered.size(), 255u);
  vcl::SetFileDialogHook([&](const std::string&, const std::string&) { return offered; });
  vcl::Application->CreateForm(Options);
  std::string shown;
  const QRgb before = vcl::test::ScreenImage(*MainScreen).pixel(2, 2);
  ChangeSettings([&](vcl::TForm& window) {
    Options->PageControl1->SetActivePageIndex(5);
    ClickInSettings(window, *Options->Button1);
    shown = Options->Bgrpath->Caption();
    ClickInSettings(window, *Options->OKButton);
  });
  vcl::SetFileDialogHook(nullptr);
  delete Options;
  Options = nullptr;
  EXPECT_TRUE(mwtest::ErrorBoxes.empty()) << mwtest::ErrorBoxes.front();
  EXPECT_EQ(shown, "GRAFIX\\HallFame.bmp");
  EXPECT_EQ(BackgroundFile.str(), "GRAFIX\\HallFame.bmp");
  EXPECT_NE(vcl::test::ScreenImage(*MainScreen).pixel(2, 2), before) << "the new picture is on the screen";
}

// The player's first word from his rack, then the computer's answer: the
// turn is his again with the game's menu usable.
void FirstMoveAndAnswer() {
  const RackWord w = FindRackWord(1, true);
  ASSERT_FALSE(w.word.empty());
  for (std::size_t i = 0; i < w.tiles.size(); ++i) LayTile(w.tiles[i], 8 + static_cast<int>(i), 8);
  ClickAt(MainScreen->GoButton1->Left() + 15, MainScreen->GoButton1->Top() + 15);
  EXPECT_EQ(LoggedWords(1), 1) << "the move is made";
  EXPECT_GT(LoggedWords(2) + Players[2].Passes, 0) << "the computer answered";
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_TRUE(MainScreen->N1->Enabled());
}

// Files the game writes, each replaced by a folder so that no account can
// write it (the owner's and root's included): the first start's song list,
// and the names the computer's work lists had on disk. Start-up goes on, and
// the computer offers hints and moves.
struct BlockedCase {
  const char* name;
  std::vector<const char*> folders;
  const char* box;  // what the error box names, or null for none
};

class BlockedFileTest : public PlayTest, public ::testing::WithParamInterface<BlockedCase> {
 protected:
  void PrepareFolder() override {
    for (const char* f : GetParam().folders) {
      fs::remove(folder_->Path() / f);
      fs::create_directory(folder_->Path() / f);
    }
  }
};

TEST_P(BlockedFileTest, TheGameStartsAndTheComputerHintsAndMoves) {
  const BlockedCase c = GetParam();
  if (c.box) {
    ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u);
    EXPECT_NE(mwtest::ErrorBoxes[0].find(c.box), std::string::npos) << mwtest::ErrorBoxes[0];
  } else {
    EXPECT_TRUE(mwtest::ErrorBoxes.empty()) << mwtest::ErrorBoxes.front();
  }
  ASSERT_TRUE(MainScreen->Loaded());
  ASSERT_EQ(TileImages.size(), 225u);
  const std::size_t boxes = mwtest::ErrorBoxes.size();

  AutoLetterChoice = true;
  HintsLeft = HintAllowance = 3;
  HintWaitKey = false;
  HintShowDelay = 1;
  StartAgainstComputer(1);
  ASSERT_FALSE(GameStopped) << "a game runs";
  ASSERT_EQ(CurrentPlayer, 1);
  ClickAt(MainScreen->HintButton->Left() + 15, MainScreen->HintButton->Top() + 15);
  EXPECT_FALSE(Hints.empty()) << "the hint offered words";
  EXPECT_EQ(GamePhase, 12);

  FirstMoveAndAnswer();
  EXPECT_TRUE(MainScreen->GoButton1->Visible());
  EXPECT_EQ(mwtest::ErrorBoxes.size(), boxes) << mwtest::ErrorBoxes.back();
}

INSTANTIATE_TEST_SUITE_P(
    Files, BlockedFileTest,
    ::testing::Values(BlockedCase{"SongList", {"MEDIA/songs.lst"}, "File access denied: MEDIA\\songs.lst."},
                      BlockedCase{"WorkFiles", {"~cldwrds.tmp", "~pkdwrds.tmp", "~addwrds.tmp"}, nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

// A picture that cannot be read when a game starts (a folder where the
// picture was): a tile's, or one of the new-game window's own. The box names
// it, and the start menu comes back as it was, with its menus; once the
// picture is back, a game starts and plays.
class OwnPicturesTest : public PlayTest {
 protected:
  // Pictures of the folder's own, so that one of them can be taken away.
  void PrepareFolder() override {
    const fs::path pictures = folder_->Path() / "GRAFIX";
    fs::remove(pictures);
    fs::copy(fs::path(LEXARO_PROGRAM_DIR) / "GRAFIX", pictures, fs::copy_options::recursive);
  }
};

struct UnreadablePicture {
  const char* file;
  int keep;  // below zero: a folder in its place; else the file cut to so many bytes (0: to half)
};

void PrintTo(const UnreadablePicture& c, std::ostream* os) { *os << c.file << ' ' << c.keep; }

class UnreadablePictureTest : public OwnPicturesTest, public ::testing::WithParamInterface<UnreadablePicture> {};

TEST_P(UnreadablePictureTest, TheStartMenuComesBackAndTheNextGamePlays) {
  ASSERT_TRUE(mwtest::ErrorBoxes.empty()) << mwtest::ErrorBoxes.front();
  const UnreadablePicture c = GetParam();
  const fs::path picture = folder_->Path() / "GRAFIX" / c.file, kept = picture.string() + ".kept";
  ASSERT_TRUE(fs::is_regular_file(picture));
  if (c.keep < 0) {
    fs::rename(picture, kept);
    fs::create_directory(picture);
  } else {
    fs::copy_file(picture, kept);
    fs::resize_file(picture, c.keep ? static_cast<std::uintmax_t>(c.keep) : fs::file_size(kept) / 2);
  }
  const QImage menu = vcl::test::ScreenImage(*MainScreen);

  AutoLetterChoice = true;
  StartAgainstComputer(1);
  ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u);
  EXPECT_NE(mwtest::ErrorBoxes[0].find(picture.filename().string()), std::string::npos) << mwtest::ErrorBoxes[0];
  EXPECT_TRUE(GameStopped);
  EXPECT_FALSE(NewGameWindow->Visible());
  EXPECT_TRUE(MainScreen->MenuButton1->Visible());
  EXPECT_TRUE(!MainScreen->MainMessage->Visible() || MainScreen->MainMessage->Caption().empty())
      << "no status line";
  EXPECT_FALSE(MainScreen->GoButton1->Visible());
  for (const vcl::TMenuItem* m : {MainScreen->N3, MainScreen->N17, MainScreen->N18, MainScreen->N29})
    EXPECT_TRUE(m->Enabled()) << m->Name();
  EXPECT_FALSE(MainScreen->N6->Enabled());
  EXPECT_NE(vcl::Screen->Cursor(), vcl::crHourGlass);
  vcl::Application->ProcessMessages();  // the repaint after the box
  EXPECT_TRUE(vcl::test::ScreenImage(*MainScreen) == menu) << "the start menu is on the screen as before";

  fs::remove(picture);
  fs::rename(kept, picture);
  StartAgainstComputer(1);
  ASSERT_FALSE(GameStopped) << "a game runs";
  ASSERT_EQ(CurrentPlayer, 1);
  FirstMoveAndAnswer();
  EXPECT_EQ(mwtest::ErrorBoxes.size(), 1u) << mwtest::ErrorBoxes.back();
}

INSTANTIATE_TEST_SUITE_P(Pictures, UnreadablePictureTest,
                         ::testing::Values(UnreadablePicture{"LETTERS/D1.bmp", -1},
                                           UnreadablePicture{"newgame.bmp", -1},
                                           UnreadablePicture{"ANIMATIO/V_Button.gif", -1},
                                           UnreadablePicture{"ANIMATIO/X_Button.gif", -1},
                                           // cut short: in the rows of a letter or of the window, in a GIF's data
                                           UnreadablePicture{"LETTERS/D1.bmp", 0},
                                           UnreadablePicture{"LETTERS/1.bmp", 0},
                                           UnreadablePicture{"newgame.bmp", 0},
                                           UnreadablePicture{"ANIMATIO/X_Button.gif", 0}),
                         [](const auto& p) {
                           std::string name = fs::path(p.param.file).stem().string();
                           std::erase(name, '_');
                           return name + (p.param.keep < 0 ? "Folder" : "CutShort");
                         });

// The move button's pressed picture cannot be read when "Хожу!" is pressed:
// the box names it, and the move ends as a refused one does, the tiles where
// they lie and the button usable; every press reports it again, and once the
// picture is back the move is made and the computer answers.
TEST_F(OwnPicturesTest, AMoveButtonPictureThatCannotBeReadLeavesTheButtonUsable) {
  ASSERT_TRUE(mwtest::ErrorBoxes.empty()) << mwtest::ErrorBoxes.front();
  AutoLetterChoice = true;
  StartAgainstComputer(1);
  ASSERT_FALSE(GameStopped);
  ASSERT_EQ(CurrentPlayer, 1);
  const fs::path picture = folder_->Path() / "GRAFIX/Go!_1p.bmp", kept = picture.string() + ".kept";
  fs::rename(picture, kept);
  fs::create_directory(picture);
  const RackWord w = FindRackWord(1, true);
  ASSERT_FALSE(w.word.empty());
  for (std::size_t i = 0; i < w.tiles.size(); ++i) LayTile(w.tiles[i], 8 + static_cast<int>(i), 8);

  for (std::size_t press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    ClickAt(MainScreen->GoButton1->Left() + 15, MainScreen->GoButton1->Top() + 15);
    ASSERT_EQ(mwtest::ErrorBoxes.size(), press) << "each press reports the picture";
    EXPECT_NE(mwtest::ErrorBoxes.back().find("Go!_1p.bmp"), std::string::npos) << mwtest::ErrorBoxes.back();
    EXPECT_EQ(LoggedWords(1), 0);
    EXPECT_EQ(LaidThisTurn(), static_cast<int>(w.tiles.size())) << "the tiles stay";
    EXPECT_TRUE(MainScreen->GoButton1->Enabled());
    EXPECT_NE(vcl::Screen->Cursor(), vcl::crHourGlass);
    EXPECT_EQ(GamePhase, 12);
    EXPECT_EQ(CurrentPlayer, 1);
  }

  fs::remove(picture);
  fs::rename(kept, picture);
  ClickAt(MainScreen->GoButton1->Left() + 15, MainScreen->GoButton1->Top() + 15);
  EXPECT_EQ(LoggedWords(1), 1) << "the move is made";
  EXPECT_GT(LoggedWords(2) + Players[2].Passes, 0) << "the computer answered";
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(AllTiles(), 225);
  EXPECT_EQ(mwtest::ErrorBoxes.size(), 2u) << mwtest::ErrorBoxes.back();
}

}  // namespace
}  // namespace playtest
