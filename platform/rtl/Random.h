#pragma once
// The one random generator of the game, with the classic runtime's rule:
// seed = seed * 134775813 + 1, and Random(n) = (seed * n) >> 32 on the new
// seed. The same seed therefore gives the same game.

#include <cstdint>

namespace rtl {

// Seeds from the clock; does nothing while SetRandomizeFixed(true) is in force.
void Randomize();
// 0 .. n-1; 0 when n <= 0 (the generator still steps).
int Random(int n);
// [0, 1).
double RandomReal();
std::uint32_t RandSeed();
void SetRandSeed(std::uint32_t seed);
// Test switch: with true, Randomize() keeps the seed, so a seeded run repeats.
void SetRandomizeFixed(bool fixed);
bool RandomizeFixed();

}  // namespace rtl
