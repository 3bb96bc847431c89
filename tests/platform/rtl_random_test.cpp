// The game's random generator: the classic runtime's sequence, ranges, seeding.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/rtl/Random.h"

namespace {

// Pins the random generator to exact values: known draws and states for a given seed, ranges from
// empty to INT_MAX, and what Randomize does when fixed or free. The tests work on one seed and one
// fixed flag that live in the library, so a test that needs known draws sets the seed first. The
// fixture drops the flag after each test, or a fixed Randomize would leak into the next one.
class RtlRandom : public ::testing::Test {
protected:
    void TearDown() override { rtl::SetRandomizeFixed(false); }
};

TEST_F(RtlRandom, SeedZeroGivesTheClassicSequence) {
    // the sequence a program of the original runtime draws without Randomize
    rtl::SetRandSeed(0);
    std::vector<int> drawn;
    for (int i = 0; i < 10; ++i) drawn.push_back(rtl::Random(100));
    EXPECT_EQ(drawn, (std::vector<int>{0, 3, 86, 20, 27, 67, 31, 16, 37, 42}));
}

TEST_F(RtlRandom, SameSeedSameDraws) {
    rtl::SetRandSeed(12345);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(rtl::Random(15));
    // Comparing two runs would also pass for a wrong generator, so the state after five steps is
    // pinned too.
    EXPECT_EQ(rtl::RandSeed(), 2721613530u);
    rtl::SetRandSeed(12345);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rtl::Random(15), first[i]) << i;
}

TEST_F(RtlRandom, DrawsStayInRange) {
    const int ns[] = {1, 2, 7, 15, 32, 225, 1 << 30, INT_MAX};
    for (int n : ns) {
        rtl::SetRandSeed(static_cast<std::uint32_t>(n) * 7919u);
        // Left empty for the large ranges, which switches off the coverage check below; 20000
        // draws over 225 values give each about 89 chances.
        std::vector<bool> seen(n <= 225 ? static_cast<std::size_t>(n) : 0);
        int lo = INT_MAX, hi = -1;
        for (int i = 0; i < 20000; ++i) {
            int r = rtl::Random(n);
            ASSERT_GE(r, 0) << n;
            ASSERT_LT(r, n) << n;
            lo = std::min(lo, r);
            hi = std::max(hi, r);
            if (!seen.empty()) seen[static_cast<std::size_t>(r)] = true;
        }
        for (std::size_t v = 0; v < seen.size(); ++v) EXPECT_TRUE(seen[v]) << "n=" << n << " never drew " << v;
        if (n > 225) {
            EXPECT_GT(hi - lo, n / 2) << n;  // spread over the whole range
        }
    }
}

TEST_F(RtlRandom, EmptyRangeGivesZeroAndStillSteps) {
    for (int n : {0, -1, INT_MIN}) {
        rtl::SetRandSeed(5);
        EXPECT_EQ(rtl::Random(n), 0) << n;
        // The step is worked out by hand: 5 * 134775813 + 1 = 673879066, whatever the rejected
        // range was.
        EXPECT_EQ(rtl::RandSeed(), 5u * 134775813u + 1u) << n;
    }
}

TEST_F(RtlRandom, RealIsTheSeedAsAFraction) {
    rtl::SetRandSeed(0xFFFFFFFFu);
    double r = rtl::RandomReal();  // the seed wraps to 0xF7F77BFC
    // Dividing by 2^32 keeps the largest seed just below 1.0.
    EXPECT_DOUBLE_EQ(r, static_cast<double>(rtl::RandSeed()) / 4294967296.0);
    for (int i = 0; i < 10000; ++i) {
        double x = rtl::RandomReal();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
    }
}

TEST_F(RtlRandom, FixedRandomizeKeepsASeededGameReproducible) {
    rtl::SetRandomizeFixed(true);
    EXPECT_TRUE(rtl::RandomizeFixed());
    rtl::SetRandSeed(42);
    rtl::Randomize();
    EXPECT_EQ(rtl::RandSeed(), 42u);
}

TEST_F(RtlRandom, RandomizeInQuickSuccessionGivesNewSeeds) {
    // the game re-seeds before each tile it puts back face down; calls within
    // one clock tick must not repeat the same draws
    rtl::SetRandomizeFixed(false);
    std::vector<std::uint32_t> seeds;
    for (int i = 0; i < 50; ++i) {
        rtl::Randomize();
        seeds.push_back(rtl::RandSeed());
    }
    std::sort(seeds.begin(), seeds.end());
    // std::unique drops equal neighbours only, hence the sort before it.
    EXPECT_EQ(std::unique(seeds.begin(), seeds.end()), seeds.end());
}

}  // namespace
