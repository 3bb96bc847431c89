// Start-up on the real program folder: what the player sees, what is
// loaded, and what a missing file does.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <functional>

#include "MainTestEnv.h"
#include "game/Errormes.h"
#include "game/Procs.h"
#include "game/Strwnd.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Settings.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/FileFaults.h"
#include "platform/rtl/Path.h"
#include "windows/Splash.h"

namespace fs = std::filesystem;

namespace {

using mwtest::ProgramFolder;

// Loads through the same picture class the window's portraits use, so the checks compare decoded
// pixels and not file bytes. The image is returned by value and outlives the local picture.
QImage PictureFile(const char* gameName) {
  vcl::TPicture p;
  p.LoadFromFile(gameName);
  return p.Graphic()->Image();
}

// Shared by the tests that start the whole game. The game's state lives in globals, so whatever
// one start sets is still in memory for the next test of the process.
class Startup : public ::testing::Test {
 protected:
  // Runs after an ASSERT has left a test early too. Several tests have already stopped the game by
  // then, so StopGame must bear being called with nothing running.
  void TearDown() override { mwtest::StopGame(); }
};

TEST_F(Startup, FreshFolderShowsTheStartMenuWithEverythingLoaded) {
  ProgramFolder folder;
  mwtest::StartGame();

  // The streamed front() is evaluated just when the check fails, that is when the list has an
  // entry, so an empty list is not read.
  EXPECT_TRUE(mwtest::ErrorBoxes.empty()) << mwtest::ErrorBoxes.front();
  EXPECT_TRUE(MainScreen->Loaded());
  EXPECT_EQ(SplashForm, nullptr);
  EXPECT_EQ(SplashScreen, nullptr);
  EXPECT_TRUE(MainScreen->Visible());
  EXPECT_FALSE(ErrorWindow->Visible());
  EXPECT_FALSE(StarWindow->Visible());
  EXPECT_EQ(vcl::Application->MainForm(), MainScreen);

  // The start menu on the board, no game.
  EXPECT_TRUE(GameStopped);
  // The controls are of different classes; the list names their common base so that one loop can
  // check them all, and the name tells which one failed.
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{MainScreen->MenuBgr, MainScreen->MenuButton1, MainScreen->MenuButton2,
                                                                MainScreen->MenuButton3, MainScreen->RxLabel1, MainScreen->RxLabel2,
                                                                MainScreen->RxLabel3})
    EXPECT_TRUE(c->Visible()) << c->Name();
  EXPECT_EQ(MainScreen->RxLabel1->Caption(), rtl::Ansi("Игра с компьютером"));
  EXPECT_EQ(MainScreen->RxLabel2->Caption(), rtl::Ansi("Игра на 2-х игроков"));
  EXPECT_EQ(MainScreen->RxLabel3->Caption(), rtl::Ansi("Выход"));
  EXPECT_FALSE(MainScreen->MenuButton4->Visible());
  EXPECT_FALSE(MainScreen->GoButton1->Visible());
  EXPECT_FALSE(MainScreen->MenuButton1->Picture().Empty());
  // The panel's shadow is drawn into the working background, left of and below it.
  const int sx = MainScreen->MenuBgr->Left() - 2, sy = MainScreen->MenuBgr->Top() + 100;
  // Red and blue are summed at one point 2 pixels left of the panel and 100 below its top. The
  // clean background must stay without the shadow, as it is the brighter side of the comparison.
  EXPECT_LT(vcl::GetRValue(BackBuffer->Canvas().Pixels(sx, sy)) + vcl::GetBValue(BackBuffer->Canvas().Pixels(sx, sy)),
            vcl::GetRValue(CleanBackground->Canvas().Pixels(sx, sy)) + vcl::GetBValue(CleanBackground->Canvas().Pixels(sx, sy)));

  // Start-up values without a settings file.
  EXPECT_EQ(BackgroundFile.str(), AppDir + "\\GRAFIX\\lexaro.bmp");
  // Strength 2 belongs to menu item N13, and the next lines make sure that its neighbours are not
  // ticked with it.
  EXPECT_EQ(Intellect, 2);
  EXPECT_TRUE(MainScreen->N13->Checked());
  EXPECT_FALSE(MainScreen->N12->Checked() || MainScreen->N14->Checked());
  EXPECT_EQ(HintAllowance, 5);
  EXPECT_EQ(Players[1].Name.str(), rtl::Ansi("ИГРОК"));
  EXPECT_EQ(Players[2].Name.str(), rtl::Ansi("КОМПЬЮТЕР"));
  // Compared with the sound flag instead of true, so the check holds whether or not an audio
  // device was found.
  EXPECT_EQ(MusicOn, SoundAvailable);
  // With no known players there is nothing to restore: the submenu is empty and its parent item
  // greyed.
  EXPECT_FALSE(MainScreen->N5->Enabled());
  EXPECT_EQ(MainScreen->N5->Count(), 0);
  EXPECT_EQ(MainScreen->N30->FindByName("refer"), nullptr);
  EXPECT_FALSE(ExplanatoryDictionary);

  // The tile pictures and the references the rules reach the window through.
  ASSERT_EQ(TileImages.size(), 225u);
  // The size was asserted first, so the indexing stays in range. The list counts from 0 and the
  // window's array from 1: TileImages[0] is Image[1] and TileImages[224] is Image[225].
  for (std::size_t k = 0; k < 225; ++k) {
    vcl::TImage* t = TileImages[k];
    EXPECT_EQ(t, MainScreen->Image[k + 1]);
    EXPECT_EQ(t->Tag(), -1);
    EXPECT_FALSE(t->Visible());
    EXPECT_FALSE(t->Enabled());
    EXPECT_EQ(t->HelpKeyword(), "new");
    EXPECT_EQ(t->Width(), 24);
    EXPECT_EQ(t->PopupMenu(), MainScreen->ContextHelpMenu);
  }
  EXPECT_TRUE(MoveImages.empty());
  EXPECT_EQ(Clock1Label, MainScreen->Time1);
  EXPECT_EQ(MoveTimerRef, MainScreen->MoveTimer);
  // Unlike the tiles, the score labels keep the same index on both sides.
  EXPECT_EQ(WordScoreLabels[7], MainScreen->Prevalue[7]);
  EXPECT_EQ(Player2ImageRef, MainScreen->Player2Image);
  EXPECT_NE(ShadowForm, nullptr);
  EXPECT_FALSE(ShadowForm->Visible());
  EXPECT_EQ(ButtonBitmaps.size(), 6u);
  EXPECT_NE(SlotFrames[3][4], nullptr);
  EXPECT_NE(StarWinBitmap, nullptr);
  // Zero is the handle of a sound that is not loaded.
  for (audio::Handle h : {SndNewGame, SndError, SndNotAvail, SndYourMove3}) EXPECT_NE(h, 0u);
  EXPECT_EQ(Player1Picture->Graphic()->Image(), PictureFile("GRAFIX\\PLAYERS\\Yant1.bmp"));

  // The files start-up makes: the dictionary side files and the play list.
  EXPECT_EQ(mwtest::ReadBytes(folder / "DICT/diction.28"), mwtest::ReadBytes(folder / "DICT/diction.27"));
  EXPECT_TRUE(fs::exists(folder / "DICT/diction.29"));
  int songs = 0;
  // The comparison gives 0 or 1, so the sum is the number of .mid files in the folder.
  for (const auto& e : fs::directory_iterator(folder / "MEDIA")) songs += e.path().extension() == ".mid";
  // Fatal on purpose: with no songs the list would be empty and the reads of list[0] and list[251]
  // below would go past its end.
  ASSERT_GT(songs, 0);
  const std::vector<unsigned char> list = mwtest::ReadBytes(folder / "MEDIA/songs.lst");
  // A song takes 502 bytes: two strings of 251, each a length byte followed by room for 250
  // characters. The name has its length at 0 and text from 1, the folder its length at 251 and
  // text from 252.
  ASSERT_EQ(list.size(), static_cast<std::size_t>(songs) * 502);
  const std::string first(list.begin() + 1, list.begin() + 1 + list[0]);
  EXPECT_TRUE(fs::exists(folder / "MEDIA" / first)) << first;
  EXPECT_EQ(std::string(list.begin() + 252, list.begin() + 252 + list[251]), "MEDIA\\");
}

// The settings go through the file: globals are set, written out, and the start has to bring them
// back. Names of files that don't exist are among them, and these must fall back without an error
// box.
TEST_F(Startup, StoredSettingsGiveStrengthRestoreItemsAndDefaultsForMissingFiles) {
  ProgramFolder folder;
  GameMode = 0;
  Intellect = 3;
  Players[1].Name = rtl::Ansi("ВАСЯ");
  Players[1].Portrait = "Gone";      // no such portrait
  Players[2].Portrait = "..\\pc1";   // a path, not a portrait name
  BackgroundFile = "GRAFIX\\gone.bmp";
  KnownPlayers[1].Name = rtl::Ansi("ВАСЯ");
  // The ampersand is there for the menu caption, where a single one would mark a shortcut letter;
  // it must come back doubled.
  KnownPlayers[2].Name = rtl::Ansi("П&Т");
  // Stored as the hints left, it returns after the start as HintAllowance.
  HintsLeft = 11;
  WriteSettingsFile();
  // An existing play list, even an empty one, is kept.
  mwtest::WriteBytes(folder / "MEDIA/songs.lst", {});
  // Emptied in memory after the writing, so the restore items checked below can come from nowhere
  // but the file.
  for (TPlayer& p : KnownPlayers) p = TPlayer{};

  mwtest::StartGame();
  EXPECT_TRUE(mwtest::ErrorBoxes.empty()) << mwtest::ErrorBoxes.front();
  EXPECT_TRUE(MainScreen->N14->Checked());
  EXPECT_FALSE(MainScreen->N13->Checked());
  EXPECT_EQ(HintAllowance, 11);
  EXPECT_TRUE(MainScreen->N5->Enabled());
  ASSERT_EQ(MainScreen->N5->Count(), 2);
  // Item names count from 0 while the known players count from 1, so KnownPlayers[1] is behind
  // Load0. The captions also show the stored capitals turned to lower case after the first letter.
  EXPECT_EQ(MainScreen->N5->Items(0)->Name(), "Load0");
  EXPECT_EQ(MainScreen->N5->Items(0)->Caption(), rtl::Ansi("Вася..."));
  EXPECT_EQ(MainScreen->N5->Items(1)->Name(), "Load1");
  EXPECT_EQ(MainScreen->N5->Items(1)->Caption(), rtl::Ansi("П&&т..."));
  EXPECT_EQ(BackgroundFile.str(), AppDir + "\\GRAFIX\\lexaro.bmp");
  // The fallback differs by field: a background that is gone has its stored name replaced, but the
  // portrait keeps its name and just the picture shown is the default one.
  EXPECT_EQ(Players[1].Portrait.str(), "Gone");
  EXPECT_EQ(Player1Picture->Graphic()->Image(), PictureFile("GRAFIX\\PLAYERS\\Yant1.bmp"));
  EXPECT_EQ(Player2Picture->Graphic()->Image(), PictureFile("GRAFIX\\PLAYERS\\pc1.bmp"));
  EXPECT_TRUE(mwtest::ReadBytes(folder / "MEDIA/songs.lst").empty());
}

TEST_F(Startup, MissingPictureIsReportedAndTheProgramEndsWithItsFilesWritten) {
  // The pictures are asked for as copies because the test deletes one of them.
  ProgramFolder folder(/*copyPictures=*/true);
  fs::remove(folder / "GRAFIX/menu.bmp");
  // An earlier test in this process may have left a handle here; cleared, it shows below that this
  // start did not get as far as the sounds.
  SndNewGame = 0;
  mwtest::StartGame();

  ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u);
  EXPECT_NE(mwtest::ErrorBoxes[0].find("menu.bmp"), std::string::npos) << mwtest::ErrorBoxes[0];
  // The loading stopped at that picture and the splash went; the window is
  // left as after the exit command's yes, so that the program body ends the
  // program and the window's destruction writes the files.
  EXPECT_FALSE(MainScreen->Loaded());
  // Slot7_2 has its picture and MenuButton1 has none, which places the stop between the two.
  EXPECT_FALSE(MainScreen->Slot7_2->Picture().Empty());
  EXPECT_TRUE(MainScreen->MenuButton1->Picture().Empty());
  EXPECT_TRUE(ButtonBitmaps.empty());
  EXPECT_EQ(SndNewGame, 0u);
  EXPECT_TRUE(TileImages.empty());
  EXPECT_EQ(SplashForm, nullptr);
  EXPECT_TRUE(MainScreen->Closing());
  EXPECT_TRUE(GameStopped);
  // Stopped here and not left to TearDown, because the files checked next are written as the
  // program ends.
  mwtest::StopGame();
  EXPECT_EQ(fs::file_size(folder / "lexaro.ini"), 1070u);
  // ProfileFileName gives the name in code page 1251, while names on disk are UTF-8.
  EXPECT_TRUE(fs::exists(folder / rtl::Cp1251ToUtf8(ProfileFileName(rtl::Ansi("ИГРОК")))));
  EXPECT_EQ(mwtest::ErrorBoxes.size(), 1u) << mwtest::ErrorBoxes.back();

  // With the picture back the next start loads everything.
  fs::copy_file(fs::path(LEXARO_PROGRAM_DIR) / "GRAFIX/menu.bmp", folder / "GRAFIX/menu.bmp");
  mwtest::StartGame();
  EXPECT_TRUE(MainScreen->Loaded());
  EXPECT_FALSE(MainScreen->Closing());
  // The list of boxes carries over from the first start, so a count still at 1 means that this
  // start added none.
  EXPECT_EQ(mwtest::ErrorBoxes.size(), 1u) << mwtest::ErrorBoxes.back();
}

struct CutPictureCase {
  const char* name;
  const char* file;
  int keep;  // bytes kept; 0: half the file
};

// Found by GoogleTest through the type's namespace, so it must stay beside the struct. Without it
// a failing case would be printed as raw bytes.
void PrintTo(const CutPictureCase& c, std::ostream* os) { *os << c.file; }

// Takes the parameter interface alone, since TestWithParam would bring in a second Test base
// beside the one from Startup.
class CutStartupPicture : public Startup, public ::testing::WithParamInterface<CutPictureCase> {};

// A start-up picture cut short is refused as a file that is no picture at
// all is: the same boxes, and the start goes on or ends as it does then.
TEST_P(CutStartupPicture, ShowsTheBoxOfAnUnreadablePictureAndGoesOnAsThatDoes) {
  const CutPictureCase c = GetParam();
  // What the two starts are compared on: the boxes, the two window flags and the size of the
  // settings file left behind.
  struct Outcome {
    std::vector<std::string> boxes;
    bool loaded = false, closing = false;
    std::uintmax_t settings = 0;
  };
  // Plays one complete start and stop in a folder of its own, so neither run sees files the other
  // wrote.
  const auto start = [&](bool cut) {
    ProgramFolder folder(/*copyPictures=*/true);
    const fs::path picture = folder / c.file;
    if (cut) {
      // A keep of 60 leaves the first 60 bytes; a keep of 0 leaves half, rounded down.
      fs::resize_file(picture, c.keep ? static_cast<std::uintmax_t>(c.keep) : fs::file_size(picture) / 2);
    } else {
      // The temporary stream closes at the end of the statement, so the text is on disk before the
      // game starts.
      std::ofstream(picture, std::ios::binary | std::ios::trunc) << "not a picture";
    }
    mwtest::StartGame();
    // Taken before StopGame, while the window's flags still tell how the start went.
    Outcome o{mwtest::ErrorBoxes, MainScreen->Loaded(), MainScreen->Closing()};
    for (std::string& box : o.boxes)  // names in the program folder, which differs
      if (const std::size_t at = box.find(AppDir); at != std::string::npos) box.erase(at, AppDir.size());
    mwtest::StopGame();
    std::error_code none;
    // Read after the stop, which is when the file is written. With an error code a file that isn't
    // there gives the largest value instead of an exception, so two runs that both wrote none
    // compare equal.
    o.settings = fs::file_size(folder / "lexaro.ini", none);
    return o;
  };
  const Outcome cut = start(true), junk = start(false);
  ASSERT_FALSE(junk.boxes.empty());
  // The wording is checked on the junk file alone; the equality below carries it over to the cut
  // one.
  EXPECT_NE(junk.boxes[0].find(rtl::Ansi("Неверный формат рисунка")), std::string::npos) << junk.boxes[0];
  EXPECT_NE(junk.boxes[0].find(fs::path(c.file).filename().string()), std::string::npos) << junk.boxes[0];
  EXPECT_EQ(cut.boxes, junk.boxes);
  EXPECT_EQ(cut.loaded, junk.loaded);
  EXPECT_EQ(cut.closing, junk.closing);
  EXPECT_EQ(cut.settings, junk.settings);
}

// The last argument names the cases. GoogleTest accepts letters, digits and underscores there, so
// the file paths could not serve.
INSTANTIATE_TEST_SUITE_P(
    Pictures, CutStartupPicture,
    ::testing::Values(CutPictureCase{"Splash", "GRAFIX/X-Logo.bmp", 0},
                      CutPictureCase{"Background", "GRAFIX/lexaro.bmp", 0},
                      CutPictureCase{"Board", "GRAFIX/f-play.bmp", 100000},
                      CutPictureCase{"MenuPanel", "GRAFIX/menu.bmp", 60},
                      CutPictureCase{"MenuButtons", "GRAFIX/menubutt.bmp", 15413},
                      CutPictureCase{"Portrait", "GRAFIX/PLAYERS/Yant1.bmp", 0}),
    [](const auto& p) { return std::string(p.param.name); });

// The settings file cannot be read (its read refused): the start ends at
// once after the box, and the program's end writes nothing, so the stored
// settings are not replaced by the start-up values.
TEST_F(Startup, ASettingsFileThatCannotBeReadEndsTheStartAndStaysAsStored) {
  ProgramFolder folder;
  Players[1].Name = rtl::Ansi("ВАСЯ");
  HintsLeft = 7;
  WriteSettingsFile();
  // Kept from before any start, as the measure for the bytes at the end.
  const std::vector<unsigned char> stored = mwtest::ReadBytes(folder / "lexaro.ini");
  // Which operation opens it, learnt from a start that reads it.
  long opening = 0;
  // Notes the number of the first opening of the settings file; later openings are passed over
  // because the number is no longer 0.
  rtl::WatchFileOperations([&](long n, rtl::FileOp op, std::string_view name) {
    if (op == rtl::FileOp::Open && name.find("lexaro.ini") != std::string_view::npos && opening == 0) opening = n;
  });
  // Arms no failure. The call stands right before the start in this run as in the next one, so
  // that the number learnt here names the same operation there.
  rtl::FailFileOperation(0);
  mwtest::StartGame();
  // The watcher holds a reference to a local variable, so it is removed before the first ASSERT
  // that could leave the test.
  rtl::WatchFileOperations(nullptr);
  ASSERT_TRUE(MainScreen->Loaded());
  // A number of 0 would arm no failure, and the second start would then prove nothing.
  ASSERT_GT(opening, 0);
  mwtest::StopGame();

  rtl::FailFileOperation(opening);
  mwtest::StartGame();
  // Lifted as soon as the start is over, so that the stop and the reads below run without a
  // planned failure.
  rtl::FailFileOperation(0);
  ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u);
  EXPECT_NE(mwtest::ErrorBoxes[0].find("lexaro.ini"), std::string::npos) << mwtest::ErrorBoxes[0];
  EXPECT_FALSE(MainScreen->Loaded());
  // A picture that fails to load leaves this flag set and the files are written at the end. Here
  // it must stay clear, or start-up values would go over settings that could not be read.
  EXPECT_FALSE(MainScreen->Closing()) << "nothing is to be written";
  mwtest::StopGame();
  EXPECT_EQ(mwtest::ReadBytes(folder / "lexaro.ini"), stored);

  mwtest::StartGame();
  EXPECT_TRUE(MainScreen->Loaded());
  EXPECT_EQ(Players[1].Name.str(), rtl::Ansi("ВАСЯ"));
  EXPECT_EQ(HintAllowance, 7);
}

// A settings file that ends early (damaged, or cut by a full disk outside
// the game): each field it does not reach whole keeps its start-up value.
TEST_F(Startup, ShortSettingsFileLeavesTheFieldsItDoesNotReachAtTheirStartValues) {
  // One row for each field watched. Of its two conditions, fromFile must hold when the file
  // reaches the field's end, fromStart when it stops earlier.
  struct Field {
    const char* name;
    std::size_t end;  // the first byte after the field
    std::function<bool()> fromFile, fromStart;
  };
  const Field fields[] = {
      {"Players[1]", 26, [] { return Players[1].Name.str() == rtl::Ansi("ВАСЯ"); },
       [] { return Players[1].Name.str() == rtl::Ansi("ИГРОК") && Players[1].Portrait.str() == "Yant1"; }},
      {"Players[2]", 50, [] { return Players[2].Name.str() == rtl::Ansi("ПЕТЯ"); },
       [] { return Players[2].Name.str() == rtl::Ansi("КОМПЬЮТЕР"); }},
      {"Intellect", 51, [] { return Intellect == 3 && MainScreen->N14->Checked(); },
       [] { return Intellect == 2 && MainScreen->N13->Checked(); }},
      {"WordStock", 88, [] { return WordStock.str() == "\xC6"; }, [] { return WordStock.str() == "\x8E"; }},
      {"Shadows", 363, [] { return !Shadows; }, [] { return Shadows; }},
      {"HintShowDelay", 368, [] { return HintShowDelay == 300; }, [] { return HintShowDelay == 200; }},
      {"HintsLeft", 369, [] { return HintAllowance == 7; }, [] { return HintAllowance == 5; }},
      {"KnownPlayers[1]", 396, [] { return KnownPlayers[1].Name.str() == rtl::Ansi("ВАСЯ"); },
       [] { return KnownPlayers[1].Name.empty() && !MainScreen->N5->Enabled(); }},
  };
  // The lengths fall inside fields and on their edges. At 50 bytes Players[2] is just whole and
  // Intellect is not; one byte more brings it in. 367 is one short of HintShowDelay, 380 ends
  // inside KnownPlayers[1], and 0 is an empty file, which still loads.
  for (std::size_t length : {0, 1, 20, 40, 50, 51, 200, 367, 380, 1054}) {
    SCOPED_TRACE(length);
    ProgramFolder folder;
    // Each value set here differs from its start-up value, so the two conditions of a row can't
    // both hold. They are also still in memory at the start, which must therefore set its own
    // values before reading.
    Players[1].Name = rtl::Ansi("ВАСЯ");
    Players[2].Name = rtl::Ansi("ПЕТЯ");
    Intellect = 3;
    WordStock = "\xC6";
    Shadows = false;
    HintShowDelay = 300;
    HintsLeft = 7;
    KnownPlayers[1].Name = rtl::Ansi("ВАСЯ");
    WriteSettingsFile();
    fs::resize_file(folder / "lexaro.ini", length);
    // The one group emptied by hand, so that a name found later was read from the file.
    for (TPlayer& p : KnownPlayers) p = TPlayer{};

    mwtest::StartGame();
    EXPECT_TRUE(MainScreen->Loaded());
    // With 40 bytes, for example, Players[1] ends at 26 and must come from the file, while
    // Players[2] ends at 50 and must have its start value.
    for (const Field& f : fields) EXPECT_TRUE(length >= f.end ? f.fromFile() : f.fromStart()) << f.name;
    // Needed in each round: TearDown runs once, after the loop, when this round's folder is long
    // gone.
    mwtest::StopGame();
  }
}

TEST_F(Startup, StoredStrengthOutsideTheMenuKeepsTheStartValue) {
  // Values 2 and 3 tick N13 and N14. These three lie just below the menu's range, just above it,
  // and at the top of a byte.
  for (std::uint8_t stored : {0, 4, 255}) {
    // Cast because a uint8_t would be printed as a character.
    SCOPED_TRACE(static_cast<int>(stored));
    ProgramFolder folder;
    WriteSettingsFile();
    std::vector<unsigned char> file = mwtest::ReadBytes(folder / "lexaro.ini");
    // Byte 50 holds the strength. Patching a file the game wrote keeps the rest of it valid, so
    // nothing else can cause the fallback.
    file[50] = stored;
    mwtest::WriteBytes(folder / "lexaro.ini", file);
    mwtest::StartGame();
    EXPECT_EQ(Intellect, 2);
    EXPECT_TRUE(MainScreen->N13->Checked());
    mwtest::StopGame();
  }
}

// A FIFO or a device under the settings file's name is refused at once with
// the file error, not waited on or read without end.
TEST_F(Startup, SettingsFileThatIsNoRegularFileIsRefused) {
  for (const char* kind : {"fifo", "device"}) {
    SCOPED_TRACE(kind);
    ProgramFolder folder;
    // The owner may read and write the FIFO, so the refusal comes from its kind and not from its
    // permissions.
    if (std::string(kind) == "fifo")
      ASSERT_EQ(::mkfifo((folder / "lexaro.ini").c_str(), 0600), 0);
    else
      fs::create_symlink("/dev/zero", folder / "lexaro.ini");
    mwtest::StartGame();
    ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u);
    EXPECT_EQ(mwtest::ErrorBoxes[0], "File access denied: lexaro.ini.");
    // The window is shown even though the start ended with the error.
    EXPECT_TRUE(MainScreen->Visible());
    mwtest::StopGame();
  }
}

// A stored background that exists but is no picture: reported once, the
// game's own shows, and that is what the exit stores.
TEST_F(Startup, UnreadableStoredBackgroundIsReportedOnceAndTheGamesOwnTakesItsPlace) {
  ProgramFolder folder;
  // The help file exists in the program folder, so this takes the path of a picture that can't be
  // decoded, not that of a file that is gone.
  BackgroundFile = "lexaro.chm";
  WriteSettingsFile();

  mwtest::StartGame();
  ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u);
  EXPECT_EQ(mwtest::ErrorBoxes[0], rtl::Ansi("Неверный формат рисунка \"lexaro.chm\""));
  EXPECT_TRUE(MainScreen->Loaded());
  EXPECT_EQ(BackgroundFile.str(), AppDir + "\\GRAFIX\\lexaro.bmp");
  // The board's picture lies on the working background, which is not blank.
  EXPECT_NE(CleanBackground->Canvas().Pixels(5, 5), CleanBackground->Canvas().Pixels(400, 300));
  // Set before OnClose, which asks for confirmation; the yes is what lets the end write the
  // settings.
  mwtest::AnswerQuestions(mwtest::Answer::Yes);
  vcl::TCloseAction action = vcl::caHide;
  MainScreen->OnClose(MainScreen, action);
  mwtest::StopGame();
  const std::vector<unsigned char> file = mwtest::ReadBytes(folder / "lexaro.ini");
  ASSERT_EQ(file.size(), 1070u);
  // The background's name is stored with its length in byte 104 and its text from byte 105. The
  // path found there is the replacement, not the name that failed.
  EXPECT_EQ(std::string(file.begin() + 105, file.begin() + 105 + file[104]), AppDir + "\\GRAFIX\\lexaro.bmp");

  // The box from the first start is still in the list and would hide whether this one is silent.
  mwtest::ErrorBoxes.clear();
  mwtest::StartGame();
  EXPECT_TRUE(mwtest::ErrorBoxes.empty());
  EXPECT_TRUE(MainScreen->Loaded());
}

TEST_F(Startup, LeftoversOfInterruptedRewritesGoAndNothingElse) {
  ProgramFolder folder;
  // The first player's profile and those of the known players are the game's
  // own; a name the game never wrote is the user's.
  auto onDisk = [](const char* name) { return rtl::Cp1251ToUtf8(ProfileFileName(rtl::Ansi(name))); };
  const std::string profile = onDisk("ИГРОК"), known = onDisk("ВАСЯ");
  Players[1].Name = rtl::Ansi("ИГРОК");
  KnownPlayers[1].Name = rtl::Ansi("ВАСЯ");
  WriteSettingsFile();
  // The name now stands in the settings file alone, so the start has to read that before it can
  // tell this player's leftovers from a user's file.
  KnownPlayers[1] = TPlayer{};
  // The pattern is a file name of the game's own, then .~ and exactly six letters or digits.
  const std::string ours[] = {"lexaro.ini.~Ab3dE9",      "save100.002.~x0x0x0",     "save0.001.~abcdef",
                              "DICT/diction.28.~QWErty", "DICT/diction.29.~123456", "MEDIA/songs.lst.~mhjbQi",
                              "diction.user.add.txt.~ZZZZZZ", profile + ".~aB1cD2", known + ".~aB1cD2"};
  // Each name fails the pattern somewhere: three or seven characters after the mark, text
  // following it, or the right shape behind a name that isn't the game's. The last is the profile
  // of a player who is neither the first nor a known one.
  const std::string others[] = {"notes.~abc",       "letter.~ABCDEF",     "DICT/diction.28.~QWErty.bak",
                                "MEDIA/x.~abcdefg", "MEDIA/mine.~ABCDEF", "DICT/diction.5.~ABCDEF",
                                "save1.004.~abcdef", onDisk("ПЕТЯ") + ".~aB1cD2"};
  for (const std::string& n : ours) mwtest::WriteBytes(folder / n, {1, 2, 3});
  for (const std::string& n : others) mwtest::WriteBytes(folder / n, {1, 2, 3});
  mwtest::StartGame();
  EXPECT_TRUE(MainScreen->Loaded());
  for (const std::string& n : ours) EXPECT_FALSE(fs::exists(folder / n)) << n;
  for (const std::string& n : others) EXPECT_TRUE(fs::exists(folder / n)) << n;
}

struct HelpSizeCase {
  std::uintmax_t size;
  bool dictionary;
};

class HelpFileSize : public Startup, public ::testing::WithParamInterface<HelpSizeCase> {};

TEST_P(HelpFileSize, ExplanatoryDictionaryOnlyAboveAMillionBytes) {
  ProgramFolder folder;
  // Just the size is changed; what the file holds plays no part in the outcome.
  fs::resize_file(folder / "lexaro.chm", GetParam().size);
  mwtest::StartGame();
  EXPECT_EQ(ExplanatoryDictionary, GetParam().dictionary);
  vcl::TMenuItem* refer = MainScreen->N30->FindByName("refer");
  EXPECT_EQ(refer != nullptr, GetParam().dictionary);
  if (refer) {
    // The entry goes in between the separator at 3 and N21, which moves to 5. A changed order in
    // this menu shows up here.
    EXPECT_EQ(MainScreen->N30->IndexOf(refer), 4);
    EXPECT_EQ(refer->Caption(), rtl::Ansi("Словарь Корнева"));
    EXPECT_EQ(MainScreen->N30->Items(3)->Caption(), "-");
    EXPECT_EQ(MainScreen->N30->Items(5), MainScreen->N21);
    EXPECT_EQ(MainScreen->Caption(), rtl::Ansi(" LEXARO-РС 1.4.2  с толковым словарем"));
  } else {
    EXPECT_EQ(MainScreen->Caption(), "");
  }
}

// The two sides of the limit: exactly 1000000 bytes is still too small, one more is enough.
INSTANTIATE_TEST_SUITE_P(Sizes, HelpFileSize,
                         ::testing::Values(HelpSizeCase{1000000, false}, HelpSizeCase{1000001, true}));

TEST(Splash, OutlineOfItsPictureSoundTestAndABarThatStopsAt135) {
  ProgramFolder folder;
  // Both are cleared first, so finding them set afterwards proves that the splash's constructor
  // did the sound test.
  SoundAvailable = SoundEffects = false;
  // The constructor registers the object in SplashForm and the destructor clears it again. No game
  // is started here, so the test deletes the splash itself.
  auto* splash = new TSplashScreen(vcl::Application);
  EXPECT_EQ(SplashForm, splash);
  EXPECT_EQ(splash->Shape1->Width(), 0);
  EXPECT_EQ(splash->Label1->Caption(), rtl::Ansi("Загрузка"));
  // The dummy audio driver is a device.
  EXPECT_TRUE(SoundAvailable);
  EXPECT_TRUE(SoundEffects);
  ASSERT_NE(splash->WindowRegion(), nullptr);
  const std::int64_t area = splash->WindowRegion()->Area();
  EXPECT_GT(area, 0);
  // Smaller than the full 300 by 296 rectangle, so something was cut away: the corner lies outside
  // the region, the middle inside.
  EXPECT_LT(area, 300 * 296);
  EXPECT_FALSE(splash->WindowRegion()->Contains(0, 0));
  EXPECT_TRUE(splash->WindowRegion()->Contains(150, 148));
  // More steps than the bar has room for, so the width checked next is its stop and not just where
  // the steps ran out.
  for (int i = 0; i < 60; ++i) SplashProgressStep();
  EXPECT_EQ(splash->Shape1->Width(), 135);
  delete splash;
  EXPECT_EQ(SplashForm, nullptr);
  SplashProgressStep();  // no splash: nothing to widen
}

TEST(Splash, MissingPictureLeavesARectangleAndTheSoundOn) {
  ProgramFolder folder(/*copyPictures=*/true);
  fs::remove(folder / "GRAFIX/X-Logo.bmp");
  SoundAvailable = SoundEffects = false;
  auto* splash = new TSplashScreen(vcl::Application);
  ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u);
  EXPECT_NE(mwtest::ErrorBoxes[0].find("X-Logo.bmp"), std::string::npos);
  // No region means the window keeps its plain rectangular shape.
  EXPECT_EQ(splash->WindowRegion(), nullptr);
  // The sound test must still take place after the picture has failed, or one lost file would
  // silence the game.
  EXPECT_TRUE(SoundAvailable);
  EXPECT_EQ(splash->Shape1->Width(), 0);
  delete splash;
}

}  // namespace
