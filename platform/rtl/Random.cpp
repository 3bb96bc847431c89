#include "platform/rtl/Random.h"

#include <chrono>

namespace rtl {
namespace {

std::uint32_t gSeed = 0;
bool gFixed = false;
std::uint32_t gRandomizeCount = 0;

std::uint32_t Step() {
    gSeed = gSeed * 134775813u + 1u;
    return gSeed;
}

}  // namespace

void Randomize() {
    if (gFixed) return;
    // Nanoseconds and a call count: several calls within one clock tick (the
    // game re-seeds before every tile it puts back) still get different seeds.
    auto ns = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::uint64_t mix = ns ^ (static_cast<std::uint64_t>(++gRandomizeCount) * 0x9E3779B97F4A7C15ull);
    mix ^= mix >> 31;
    mix *= 0xBF58476D1CE4E5B9ull;
    mix ^= mix >> 29;
    gSeed = static_cast<std::uint32_t>(mix ^ (mix >> 32));
}

int Random(int n) {
    std::uint32_t s = Step();
    if (n <= 0) return 0;
    return static_cast<int>((static_cast<std::uint64_t>(s) * static_cast<std::uint32_t>(n)) >> 32);
}

double RandomReal() { return static_cast<double>(Step()) / 4294967296.0; }

std::uint32_t RandSeed() { return gSeed; }
void SetRandSeed(std::uint32_t seed) { gSeed = seed; }
void SetRandomizeFixed(bool fixed) { gFixed = fixed; }
bool RandomizeFixed() { return gFixed; }

}  // namespace rtl
