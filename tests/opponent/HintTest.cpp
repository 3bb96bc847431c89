// Hint mode: the candidates shown one by one with the human's tiles, Esc
// breaking the search off, the message when nothing fits, and the work file.
#include "OpponentTest.h"
#include "platform/audio/Audio.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Timer.h"

using namespace opptest;
using namespace VirtOpp;

namespace {

class HintTest : public OpponentTest {
 protected:
  void SetUp() override {
    OpponentTest::SetUp();
    // Rack tile pictures for player 1, at their slots' homes.
    for (int s = 1; s <= 7; ++s) {
      auto* img = new vcl::TImage(nullptr);
      img->SetBounds(100 + 30 * s, 500, 24, 24);
      img->SetTag(1);
      images_.push_back(img);
    }
    TileImages = images_;
    WriteRaw("SndError", "x");
    SndError = audio::SampleLoad("SndError", 2);
    SoundEffects = true;
    audio::ClearPlayLog();
    HintUsed = true;
    GamePhase = 14;
    Intellect = 3;
  }
  void TearDown() override {
    TileImages.clear();
    for (vcl::TImage* i : images_) delete i;
    SndError = 0;
    OpponentTest::TearDown();
  }
  // The rack with a picture per tile, its Hint the tile's letter.
  void GiveRack(const char* utf8) {
    SetRack(1, utf8);
    for (int s = 1; s <= 7; ++s) {
      TRackTile& t = Racks[1][s];
      t.HomeLeft = static_cast<std::int16_t>(100 + 30 * s);
      t.HomeTop = 500;
      if (t.Letter == kBlank) continue;
      t.Image = static_cast<std::int16_t>(s - 1);
      images_[static_cast<std::size_t>(s - 1)]->SetHint(std::string(1, static_cast<char>(t.Letter)));
    }
  }
  bool ErrorSounded() {
    for (const std::string& s : audio::PlayLog())
      if (s.find("SndError") != std::string::npos) return true;
    return false;
  }
  bool TilesHome() {
    for (int s = 1; s <= 7; ++s) {
      vcl::TImage* img = images_[static_cast<std::size_t>(s - 1)];
      if (img->Left() != 100 + 30 * s || img->Top() != 500) return false;
    }
    for (int x = 1; x <= 15; ++x)
      for (int y = 1; y <= 15; ++y)
        if (Board[x][y].Letter == kBlank && Board[x][y].Image != -1) return false;
    return true;
  }
  std::vector<vcl::TImage*> images_;
};

TEST_F(HintTest, EscWhileAWordIsShownEndsTheSearchWithoutTheMessage) {
  WriteDictionaries({"КА", "КИ", "ТИ"});
  LayWord("КОТ", 7, 8, 1);
  GiveRack("АИ");
  HintWaitKey = true;
  // Esc raises both requests, as the main window's key handler does.
  vcl::TTimer esc(nullptr);
  esc.SetInterval(20);
  esc.OnTimer = [&](vcl::TObject*) {
    SkipRequested = true;
    HintKeyPressed = true;
    esc.SetEnabled(false);
  };
  esc.SetEnabled(true);
  bool stopped = false;
  ComputerMove(1, 2, stopped);
  EXPECT_EQ(CandidateWords(), (std::vector<std::string>{"КА"}));
  EXPECT_FALSE(ErrorSounded());
  EXPECT_EQ(RackText(1), "АИ.....");
  EXPECT_TRUE(TilesHome());
  // The hint command takes the words offered so far from the candidates.
  ASSERT_EQ(Candidates.size(), 1u);
  const TCandidate& c = Candidates[0];
  EXPECT_EQ(Text(c.Word.view()), "КА");
  EXPECT_EQ(c.Start, 8);
  EXPECT_EQ(c.Line, 7);
  EXPECT_EQ(c.Dir, 2);
}

TEST_F(HintTest, EachWordStaysItsLettersTimesTheHintSpeedAndAStarComesBack) {
  WriteDictionaries({"КОЛОДА"});
  LayWord("К", 2, 8, 1);
  GiveRack("ОЛО*А");
  HintWaitKey = false;
  HintShowDelay = 200;
  bool stopped = false;
  const std::int64_t t0 = rtl::NowMs();
  ComputerMove(1, 2, stopped);
  ASSERT_EQ(CandidateWords(), (std::vector<std::string>{"КОЛОДА", "КОЛОДА"}));  // across and down
  EXPECT_EQ(rtl::NowMs() - t0, 2 * 6 * 200);
  EXPECT_EQ(RackText(1), "ОЛО*А..");
  EXPECT_TRUE(TilesHome());
  EXPECT_FALSE(ErrorSounded());
}

TEST_F(HintTest, AHintThatFindsNothingSoundsTheError) {
  WriteDictionaries({"ЖУК"});
  LayWord("КОТ", 7, 8, 1);
  GiveRack("АИ");
  bool stopped = false;
  ComputerMove(1, 2, stopped);
  EXPECT_TRUE(Candidates.empty());
  EXPECT_TRUE(ErrorSounded());
}

}  // namespace
