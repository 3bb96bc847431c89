// Search time of ComputerMove (move mode) at each strength and word stock, on
// fixed positions taken from self-play on the default dictionary and the
// game's own board: openings, middle games, crowded boards and racks holding
// a star; with free placement on, positions from self-play with free
// placement. The clock is virtual, so the game's pauses cost nothing; what is
// timed is the search, the check and the laying, with the dictionaries
// already in memory. Each benchmark reports the median and the worst of the
// per-position medians, in milliseconds, of wall time and (cpu_) of this
// thread's processor time. The first use of the dictionaries
// (reading and indexing every file) is timed on its own.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "SelfPlay.h"
#include "opponent/DictionaryIndex.h"
#include "opponent/VirtOpp.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Random.h"
#include "platform/vcl/TestSupport.h"

namespace {

std::vector<selfplay::Position> positions;
std::vector<selfplay::Position> freePositions;  // from games with free placement

void MakePositions(bool free, std::vector<selfplay::Position>& out) {
  Intellect = 3;
  WordStock.clear();
  FreePlacement = free;
  out = selfplay::SamplePositions({3u, 8u}, 4, 6);
  FreePlacement = false;
  std::cerr << out.size() << " positions from two games" << (free ? " with free placement\n" : "\n");
}

double Ms(std::chrono::steady_clock::time_point t0, std::chrono::steady_clock::time_point t1) {
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// The processor time of this thread: on a loaded machine it tells the cost
// of the search apart from the time spent waiting for a processor.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Report(benchmark::State& state, std::vector<std::vector<double>>& ms, const char* prefix = "") {
  std::vector<double> medians;
  for (auto& v : ms) {
    std::sort(v.begin(), v.end());
    medians.push_back(v[v.size() / 2]);
  }
  std::sort(medians.begin(), medians.end());
  const std::string p = prefix;
  state.counters[p + "median_ms"] = medians[medians.size() / 2];
  state.counters[p + "worst_ms"] = medians.back();
  if (p.empty()) state.counters["positions"] = static_cast<double>(medians.size());
}

void SearchFrom(benchmark::State& state, int intellect, const char* stock, bool literal, bool free = false) {
  const std::vector<selfplay::Position>& set = free ? freePositions : positions;
  std::vector<std::vector<double>> ms(set.size()), cpu(set.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < set.size(); ++i) {
      selfplay::Restore(set[i]);
      Intellect = static_cast<std::uint8_t>(intellect);
      WordStock = stock;
      FreePlacement = free;
      VirtOpp::SetLiteralPacing(literal);
      rtl::SetRandSeed(static_cast<std::uint32_t>(1000 + i));
      const double c0 = CpuMs();
      const auto t0 = std::chrono::steady_clock::now();
      ComputerMove(set[i].Mover, 1, GameStopped);
      const auto t1 = std::chrono::steady_clock::now();
      const double c1 = CpuMs();
      VirtOpp::SetLiteralPacing(false);
      FreePlacement = false;
      ms[i].push_back(Ms(t0, t1));
      cpu[i].push_back(c1 - c0);
    }
  }
  Report(state, ms);
  Report(state, cpu, "cpu_");
}

// The first use of the dictionaries, apart from the searches above: reading
// and parsing all 32 files, indexing them, and a first search from a middle
// game that finds nothing in memory yet.
void FirstUse(benchmark::State& state) {
  std::vector<double> parse, index, search;
  const selfplay::Position& mid = positions[positions.size() / 2];
  for (auto _ : state) {
    ForgetDictionary();
    const auto t0 = std::chrono::steady_clock::now();
    for (int n = 1; n <= 32; ++n) benchmark::DoNotOptimize(DictionaryEntries(n).size());
    const auto t1 = std::chrono::steady_clock::now();
    for (int n = 1; n <= 32; ++n) benchmark::DoNotOptimize(VirtOpp::IndexedDictionary(n).Info);
    const auto t2 = std::chrono::steady_clock::now();
    ForgetDictionary();
    selfplay::Restore(mid);
    Intellect = 3;
    WordStock.clear();
    rtl::SetRandSeed(1000);
    const auto t3 = std::chrono::steady_clock::now();
    ComputerMove(mid.Mover, 1, GameStopped);
    const auto t4 = std::chrono::steady_clock::now();
    parse.push_back(Ms(t0, t1));
    index.push_back(Ms(t1, t2));
    search.push_back(Ms(t3, t4));
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["parse_all_ms"] = median(parse);
  state.counters["index_all_ms"] = median(index);
  state.counters["first_search_ms"] = median(search);
}

// The word lookup of the move check on words of the default dictionary, in
// microseconds a lookup: between searches, where every lookup asks the disk,
// and within one (InSearch), where each file is asked once.
void Lookup(benchmark::State& state, bool inSearch) {
  std::vector<std::string> words;
  for (int n = 1; n <= 32; ++n) {
    const std::vector<TDictEntry>& e = DictionaryEntries(n);
    for (std::size_t i = 0; i < e.size(); i += 97) words.push_back(e[i].Word);
  }
  std::size_t found = 0;
  std::vector<double> us;
  for (auto _ : state) {
    std::optional<DictionarySearch> search;
    if (inSearch) search.emplace();
    const auto t0 = std::chrono::steady_clock::now();
    for (const std::string& w : words) found += FindInDictionary(w);
    const auto t1 = std::chrono::steady_clock::now();
    us.push_back(Ms(t0, t1) * 1000.0 / static_cast<double>(words.size()));
  }
  benchmark::DoNotOptimize(found);
  std::sort(us.begin(), us.end());
  state.counters["lookup_us"] = us[us.size() / 2];
}

const char* const kAll = "";
const char* const kNormal = "\x8E";
const char* const kExtended = "\xC6";

}  // namespace

#define LEXARO_SEARCH(name, intellect, stock, literal, iters, ...)                                     \
  static void name(benchmark::State& state) { SearchFrom(state, intellect, stock, literal, ##__VA_ARGS__); } \
  BENCHMARK(name)->Iterations(iters)->Unit(benchmark::kMillisecond)

BENCHMARK(FirstUse)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lookup, BetweenSearches, false)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lookup, InSearch, true)->Iterations(20)->Unit(benchmark::kMillisecond);

LEXARO_SEARCH(Strength1_AllWords, 1, kAll, false, 5);
LEXARO_SEARCH(Strength1_Normal, 1, kNormal, false, 5);
LEXARO_SEARCH(Strength1_Extended, 1, kExtended, false, 5);
LEXARO_SEARCH(Strength2_AllWords, 2, kAll, false, 5);
LEXARO_SEARCH(Strength2_Normal, 2, kNormal, false, 5);
LEXARO_SEARCH(Strength2_Extended, 2, kExtended, false, 5);
LEXARO_SEARCH(Strength3_AllWords, 3, kAll, false, 5);
LEXARO_SEARCH(Strength3_Normal, 3, kNormal, false, 5);
LEXARO_SEARCH(Strength3_Extended, 3, kExtended, false, 5);
LEXARO_SEARCH(Strength1_AllWords_FreePlacement, 1, kAll, false, 5, true);
LEXARO_SEARCH(Strength2_AllWords_FreePlacement, 2, kAll, false, 5, true);
LEXARO_SEARCH(Strength3_AllWords_FreePlacement, 3, kAll, false, 5, true);
// The search as first written: every file read line by line, a pump per line.
LEXARO_SEARCH(Literal_Strength1_AllWords, 1, kAll, true, 1);
LEXARO_SEARCH(Literal_Strength1_Normal, 1, kNormal, true, 1);
LEXARO_SEARCH(Literal_Strength2_AllWords, 2, kAll, true, 1);
LEXARO_SEARCH(Literal_Strength3_AllWords, 3, kAll, true, 1);
LEXARO_SEARCH(Literal_Strength1_AllWords_FreePlacement, 1, kAll, true, 1, true);
LEXARO_SEARCH(Literal_Strength2_AllWords_FreePlacement, 2, kAll, true, 1, true);
LEXARO_SEARCH(Literal_Strength3_AllWords_FreePlacement, 3, kAll, true, 1, true);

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
  MakePositions(false, positions);
  MakePositions(true, freePositions);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::current_path(dir.parent_path());
  std::filesystem::remove_all(dir);
  return 0;
}
