// The word scan of free placement reads the same words, takes the same frame
// marks and consumes the same frames whether it reads every frame at every
// call or keeps their extents while the computer tries its candidates.
#include <optional>
#include <random>

#include "OpponentTest.h"
#include "opponent/SearchSupport.h"
#include "platform/vcl/Controls.h"

using namespace opptest;

namespace {

// A board of letters, working letters, frame marks and frames, then a script
// of word scans with frames added between them, all drawn from Seed; the
// result is every scan's outcome and the frames and marks left at the end.
std::vector<std::string> RunScript(std::uint32_t Seed, bool cached) {
  std::mt19937 rng(Seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  selfplay::ResetGameState();
  FreePlacement = true;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) {
      TBoardCell& c = Board[x][y];
      const int r = pick(0, 9);
      if (r < 5) {
        c.Letter = c.WorkLetter = static_cast<std::uint8_t>(kFirstLetter + pick(0, 31));
        c.Free = 0;
      } else if (r < 7) {
        c.WorkLetter = static_cast<std::uint8_t>(kFirstLetter + pick(0, 31));
      }
      if (pick(0, 4) == 0) WordMarks[x][y] = static_cast<std::uint8_t>(pick(1, 3));
    }
  auto addFrame = [&] {
    vcl::TShape* s = NewWordFrame(false);
    const int dir = pick(1, 3);  // 3: a single cell
    const int line = pick(1, 15), first = pick(1, 15);
    const int last = dir == 3 ? first : std::min(15, first + pick(1, 6));
    if (dir == 2)
      s->SetBounds(28 * line + 162, 28 * first + 35, 26, 28 * (last - first) + 26);
    else
      s->SetBounds(28 * first + 162, 28 * line + 35, 28 * (last - first) + 27 - (dir == 3 ? 1 : 0), 26);
    if (pick(0, 9) == 0) s->Hide(); else s->Show();
    if (pick(0, 4) == 0) s->SetHint("x");
  };
  for (int i = 0; i < 40; ++i) addFrame();

  std::vector<std::string> out;
  {
    std::optional<WordFrameCache> holder;
    if (cached) holder.emplace();
    for (int step = 0; step < 600; ++step) {
      if (pick(0, 9) == 0) {
        addFrame();
        continue;
      }
      const auto x = static_cast<std::uint8_t>(pick(1, 15)), y = static_cast<std::uint8_t>(pick(1, 15));
      const auto dir = static_cast<std::uint8_t>(pick(1, 2));
      std::uint8_t first = 0, last = 0;
      bool taken = false;
      rtl::ShortString<16> word;
      ExtractWord(x, y, dir, first, last, taken, word);
      out.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(dir) + ": " +
                    Text(word.view()) + " " + std::to_string(first) + ".." + std::to_string(last) +
                    (taken ? " taken" : ""));
    }
  }
  std::string hints, marks;
  for (vcl::TShape* s : SelectShapes) hints += s->Hint().empty() ? '-' : s->Hint()[0];
  for (auto& col : WordMarks)
    for (std::uint8_t m : col) marks += static_cast<char>('0' + m);
  out.push_back(hints);
  out.push_back(marks);
  VirtOpp::FreeWordFrames();
  return out;
}

class FrameCache : public OpponentTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(FrameCache, ScansReadTheSameWithTheFramesKept) {
  const std::vector<std::string> plain = RunScript(GetParam(), false);
  const std::vector<std::string> kept = RunScript(GetParam(), true);
  ASSERT_EQ(plain.size(), kept.size());
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(plain[i], kept[i]) << "scan " << i;
  // The script meets frames that end words and frames it consumes.
  EXPECT_NE(plain[plain.size() - 2].find('x'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FrameCache, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

}  // namespace
