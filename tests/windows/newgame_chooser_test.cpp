// The portrait chooser on small portrait folders made by each test, and the
// portrait names and look-ups along the search path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "newgame_env.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/TestSupport.h"
#include "windows/Images.h"

namespace fs = std::filesystem;
using namespace ngtest;

namespace {

// A program folder with the chooser's button and the given portraits (paths
// under GRAFIX/PLAYERS), each a copy of one picture of the data set; the
// test runs inside it.
class PortraitFolder : public ::testing::Test {
 protected:
  // The portrait code works with paths relative to the current folder, so moving into the
  // temporary folder is what makes it see these files. PortraitPath is global: it is saved for
  // TearDown and emptied so that no earlier search path is used.
  void SetUp() override {
    ResetGame();
    // mkdtemp writes the final name over the X's, so this must be an array of its own and not a
    // pointer to a literal.
    char dir[] = "/tmp/lexaro-portraits-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    root_ = dir;
    fs::create_directories(root_ / "GRAFIX/ANIMATIO");
    fs::create_directories(root_ / "GRAFIX/PLAYERS");
    const fs::path program = LEXARO_PROGRAM_DIR;
    fs::copy_file(program / "GRAFIX/ANIMATIO/S_Button.gif", root_ / "GRAFIX/ANIMATIO/S_Button.gif");
    ASSERT_EQ(chdir(root_.c_str()), 0);
    savedPath_ = PortraitPath;
    PortraitPath.clear();
  }
  void TearDown() override {
    // The chooser goes first, while its folder still exists, and the test leaves the folder before
    // deleting it.
    chooser_.reset();
    PortraitPath = savedPath_;
    ASSERT_EQ(chdir(LEXARO_PROGRAM_DIR), 0);
    fs::remove_all(root_);
  }

  // Makes the sub-folder if the path names one. The copy throws if the target is already there, so
  // a name can be added once per test.
  void Add(const std::string& path, const char* from = "Yant1.bmp") {
    const fs::path target = root_ / "GRAFIX/PLAYERS" / path;
    fs::create_directories(target.parent_path());
    fs::copy_file(fs::path(LEXARO_PROGRAM_DIR) / "GRAFIX/PLAYERS" / from, target);
  }

  // Made on first use, so files added before that are in the grid. To see later ones, reset
  // `chooser_` first.
  TImageScreen& Chooser() {
    if (!chooser_) chooser_ = std::make_unique<TImageScreen>(vcl::Application);
    return *chooser_;
  }

  // name@left,top of every grid picture, in grid order.
  std::vector<std::string> Grid() {
    std::vector<std::string> grid;
    for (const vcl::TImage* i : Chooser().Portraits())
      grid.push_back(i->Hint() + "@" + std::to_string(i->Left()) + "," + std::to_string(i->Top()));
    return grid;
  }

  fs::path root_;
  std::string savedPath_;
  std::unique_ptr<TImageScreen> chooser_;
};

TEST_F(PortraitFolder, MainFolderFirstThenSubFoldersFillTheRowsWithoutGaps) {
  // Readme.txt is a copy of a real picture too, so it is left out for its extension and not its
  // contents. Fox1 is added before Cat1 to show that a folder is sorted by name.
  for (const char* name : {"Ann1.bmp", "Bob1.bmp", "Cid1.bmp", "Dan1.bmp", "Zoo/Fox1.bmp", "Zoo/Cat1.bmp",
                           "Birds/Owl1.BMP", "Readme.txt"})
    Add(name);
  // Three columns 120 pixels apart and rows 125 apart. Owl1 has index 4: column 1 gives 8 + 120 =
  // 128, row 1 gives 8 + 125 = 133.
  EXPECT_EQ(Grid(), (std::vector<std::string>{"Ann1@8,8", "Bob1@128,8", "Cid1@248,8", "Dan1@8,133",
                                              "Owl1@128,133", "Cat1@248,133", "Fox1@8,258"}));
  // Each picture lies over its gold frame, the frame over its blue shadow.
  const vcl::TScrollBox& box = *Chooser().ScrollBox1;
  // Seven portraits with three controls each: shadow, frame, picture. Earlier controls lie further
  // back, so this order decides what covers what.
  ASSERT_EQ(box.ControlCount(), 21);
  const auto* shadow = dynamic_cast<const vcl::TShape*>(box.Controls(0));
  const auto* frame = dynamic_cast<const vcl::TShape*>(box.Controls(1));
  ASSERT_TRUE(shadow && frame);
  EXPECT_EQ(shadow->BoundsRect(), vcl::Bounds(3, 15, 110, 110));
  EXPECT_EQ(frame->BoundsRect(), vcl::Bounds(6, 6, 115, 115));
  EXPECT_TRUE(ErrorBoxes.empty());
}

TEST_F(PortraitFolder, NoPortraitFolderGivesAnEmptyGrid) {
  fs::remove_all(root_ / "GRAFIX/PLAYERS");
  EXPECT_TRUE(Grid().empty());
  EXPECT_TRUE(ErrorBoxes.empty());
  EXPECT_FALSE(Chooser().ScrollBox1->VertBarVisible());
}

TEST_F(PortraitFolder, LongNamesGetShortAliasesThatAreFoundAgain) {
  Add("Portrait of a lady.bmp", "Lena1.bmp");
  Add("Portrait of a man.bmp", "Dima1.bmp");
  Add("Yant1.bmp");
  Add("Zoo/Verylongname.bmp", "Bory1.bmp");
  // The alias is the first six letters, without spaces and in capitals, then ~ and a number. Yant1
  // is short enough to keep its own name.
  EXPECT_EQ(Grid(), (std::vector<std::string>{"PORTRA~1@8,8", "PORTRA~2@128,8", "Yant1@248,8", "VERYLO~1@8,133"}));
  const std::string path = BuildPortraitPath();
  EXPECT_EQ(path, "GRAFIX\\PLAYERS\\;GRAFIX\\PLAYERS\\Zoo\\;");
  struct Lookup {
    const char* name;
    const char* file;
  } cases[] = {
      {"Yant1", "GRAFIX\\PLAYERS\\Yant1.bmp"},
      {"yant1", "GRAFIX\\PLAYERS\\yant1.bmp"},  // found without regard to case
      {"PORTRA~2", "GRAFIX\\PLAYERS\\Portrait of a man.bmp"},
      {"portra~1", "GRAFIX\\PLAYERS\\Portrait of a lady.bmp"},
      {"VERYLO~1", "GRAFIX\\PLAYERS\\Zoo\\Verylongname.bmp"},
      {"PORTRA~3", ""},
      {"Nobody", ""},
      // names from files never leave the portrait folders
      {"..", ""},
      {"..\\Yant1", ""},
      {"Zoo/Cat", ""},
      {"", ""},
  };
  // An empty result means not found. A plain name comes back spelled as it was asked for, an alias
  // as the real long file name.
  for (const Lookup& c : cases) EXPECT_EQ(FindPortrait(c.name, path), c.file) << c.name;
}

TEST_F(PortraitFolder, AnUnreadablePictureIsReportedOnceAndTheRestAreStillOffered) {
  Add("Ann1.bmp");
  std::ofstream(root_ / "GRAFIX/PLAYERS/Bad1.bmp") << "not a picture";
  Add("Cid1.bmp");
  Add("Zoo/Fox1.bmp");
  // Bad1 sorts between Ann1 and Cid1, yet Cid1 takes the second column, so a position is given out
  // only after a picture has loaded.
  EXPECT_EQ(Grid(), (std::vector<std::string>{"Ann1@8,8", "Cid1@128,8", "Fox1@248,8"}))
      << "no gap where the bad picture would have been";
  EXPECT_EQ(ErrorBoxes.size(), 1u);
}

TEST_F(PortraitFolder, LongNameAliasesKeepTheirNumberWhenFilesAreAdded) {
  // Numbered in the order the files came into the folder, not by name; the
  // file times are kept apart by more than the file system's clock step.
  const auto later = [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
  Add("Portrait of a man.bmp", "Dima1.bmp");
  later();
  Add("Portrait of a lady.bmp", "Lena1.bmp");
  // The grid is in name order but the numbers follow arrival, so the lady comes first with ~2.
  EXPECT_EQ(Grid(), (std::vector<std::string>{"PORTRA~2@8,8", "PORTRA~1@128,8"}));
  later();
  Add("Portrait of a boy.bmp", "Bory1.bmp");  // sorts before both
  chooser_.reset();
  // The newcomer gets the next free number although it sorts first. Otherwise an alias stored
  // earlier would now lead to another picture.
  EXPECT_EQ(Grid(), (std::vector<std::string>{"PORTRA~3@8,8", "PORTRA~2@128,8", "PORTRA~1@248,8"}));
  const std::string path = BuildPortraitPath();
  EXPECT_EQ(FindPortrait("PORTRA~1", path), "GRAFIX\\PLAYERS\\Portrait of a man.bmp");
  EXPECT_EQ(FindPortrait("PORTRA~2", path), "GRAFIX\\PLAYERS\\Portrait of a lady.bmp");
  EXPECT_EQ(FindPortrait("PORTRA~3", path), "GRAFIX\\PLAYERS\\Portrait of a boy.bmp");
}

TEST_F(PortraitFolder, AGridTallerThanTheBoxScrollsAndAClickChoosesThePictureSeen) {
  for (const char* name : {"A1.bmp", "B1.bmp", "C1.bmp", "D1.bmp", "E1.bmp", "F1.bmp", "G1.bmp", "H1.bmp"})
    Add(name);
  TImageScreen& chooser = Chooser();
  vcl::TScrollBox& box = *chooser.ScrollBox1;
  EXPECT_TRUE(box.VertBarVisible());
  // Eight pictures make three rows, the last one at 258.
  EXPECT_EQ(box.VertRange(), 258 + 117);
  box.SetVertPosition(1000);
  EXPECT_EQ(box.VertPosition(), box.VertRange() - box.Height()) << "cannot scroll past the last row";
  const vcl::TImage* g1 = chooser.Portraits()[6];
  // Top is measured from the visible part of the box, so it shrinks as the box scrolls.
  EXPECT_EQ(g1->Top(), 258 - box.VertPosition());
  int result = 0;
  // Queued beforehand because ShowModal does not return until a picture is chosen.
  Queue([&](vcl::TForm& f) { ClickOn(f, *g1); });
  result = chooser.ShowModal();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(chooser.Hint(), "G1");
  box.SetVertPosition(0);
  EXPECT_EQ(g1->Top(), 258);
}

}  // namespace
