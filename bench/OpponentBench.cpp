// Search time of ComputerMove (move mode) at each strength and word stock, on
// fixed positions taken from self-play on the default dictionary: openings,
// middle games, crowded boards and racks holding a star. The clock is
// virtual, so the game's pauses cost nothing; what is timed is the search,
// the check and the laying. Each benchmark reports the median and the worst
// of the per-position medians, in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "SelfPlay.h"
#include "opponent/VirtOpp.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/TestSupport.h"

namespace {

std::vector<selfplay::Position> positions;

bool HasStar(const selfplay::Position& p) {
  for (const TRackTile& t : p.Racks[p.Mover])
    if (t.Letter == kStar) return true;
  return false;
}

void MakePositions() {
  Intellect = 3;
  WordStock.clear();
  std::vector<selfplay::Position> all;
  std::vector<int> moveNo;
  for (std::uint32_t seed : {3u, 8u}) {
    int n = 0;
    selfplay::PlayGame(seed, [&](std::uint8_t mover) {
      all.push_back(selfplay::Capture(mover));
      moveNo.push_back(n++);
    });
  }
  // Per game: the first two moves, then every fourth move; then racks with a star.
  std::vector<bool> taken(all.size(), false);
  for (std::size_t i = 0; i < all.size(); ++i)
    if (moveNo[i] < 2 || moveNo[i] % 4 == 0) taken[i] = true;
  int stars = 0;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (HasStar(all[i]) && !taken[i] && stars < 6) {
      taken[i] = true;
      ++stars;
    }
  for (std::size_t i = 0; i < all.size(); ++i)
    if (taken[i]) positions.push_back(all[i]);
  std::cerr << positions.size() << " positions from " << all.size() << " moves of two games\n";
}

void SearchFrom(benchmark::State& state, int intellect, const char* stock, bool literal) {
  std::vector<std::vector<double>> ms(positions.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
      selfplay::Restore(positions[i]);
      Intellect = static_cast<std::uint8_t>(intellect);
      WordStock = stock;
      VirtOpp::SetLiteralPacing(literal);
      rtl::SetRandSeed(static_cast<std::uint32_t>(1000 + i));
      const auto t0 = std::chrono::steady_clock::now();
      ComputerMove(positions[i].Mover, 1, GameStopped);
      const auto t1 = std::chrono::steady_clock::now();
      VirtOpp::SetLiteralPacing(false);
      ms[i].push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
  }
  std::vector<double> medians;
  for (auto& v : ms) {
    std::sort(v.begin(), v.end());
    medians.push_back(v[v.size() / 2]);
  }
  std::sort(medians.begin(), medians.end());
  state.counters["median_ms"] = medians[medians.size() / 2];
  state.counters["worst_ms"] = medians.back();
  state.counters["positions"] = static_cast<double>(medians.size());
}

const char* const kAll = "";
const char* const kNormal = "\x8E";
const char* const kExtended = "\xC6";

}  // namespace

#define LEXARO_SEARCH(name, intellect, stock, literal, iters)                                          \
  static void name(benchmark::State& state) { SearchFrom(state, intellect, stock, literal); }          \
  BENCHMARK(name)->Iterations(iters)->Unit(benchmark::kMillisecond)

LEXARO_SEARCH(Strength1_AllWords, 1, kAll, false, 5);
LEXARO_SEARCH(Strength1_Normal, 1, kNormal, false, 5);
LEXARO_SEARCH(Strength1_Extended, 1, kExtended, false, 5);
LEXARO_SEARCH(Strength2_AllWords, 2, kAll, false, 5);
LEXARO_SEARCH(Strength2_Normal, 2, kNormal, false, 5);
LEXARO_SEARCH(Strength2_Extended, 2, kExtended, false, 5);
LEXARO_SEARCH(Strength3_AllWords, 3, kAll, false, 5);
LEXARO_SEARCH(Strength3_Normal, 3, kNormal, false, 5);
LEXARO_SEARCH(Strength3_Extended, 3, kExtended, false, 5);
// The search as first written: every file read line by line, a pump per line.
LEXARO_SEARCH(Literal_Strength3_AllWords, 3, kAll, true, 1);
LEXARO_SEARCH(Literal_Strength1_Normal, 1, kNormal, true, 1);

int main(int argc, char** argv) {
  vcl::test::InitHeadless();
  rtl::SetVirtualTime(true);
  rtl::SetRandomizeFixed(true);
  // A private folder with the default dictionary; the user's two files start
  // as copies of the template, as at start-up.
  const std::filesystem::path dict = std::filesystem::path(LEXARO_PROGRAM_DIR) / "DICT";
  std::string tmpl = (std::filesystem::temp_directory_path() / "lexaro-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 1;
  const std::filesystem::path dir = tmpl;
  std::filesystem::create_directory(dir / "DICT");
  for (int n = 1; n <= 32; ++n) {
    const int from = (n == 28 || n == 29) ? 27 : n;
    std::filesystem::copy_file(dict / ("diction." + std::to_string(from)), dir / "DICT" / ("diction." + std::to_string(n)));
  }
  std::filesystem::current_path(dir);
  AppDir = dir.string();
  selfplay::ResetGameState();
  MakePositions();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::current_path(dir.parent_path());
  std::filesystem::remove_all(dir);
  return 0;
}
