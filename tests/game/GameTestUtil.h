// Helpers of the game tests: a private working folder per test, fixture files
// in letter codes, and a clean shared state.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/Procs.h"

namespace gametest {

// Game text of a UTF-8 literal.
std::string A(std::string_view utf8);
// Letter codes of a UTF-8 word ("КОТ" -> 0x8A 0x8E 0x92).
std::string W(std::string_view utf8);
// The letter code of one UTF-8 letter.
inline std::uint8_t C(std::string_view utf8) { return static_cast<std::uint8_t>(W(utf8)[0]); }

// Writes bytes to a file of a game name (Windows-1251, either separator),
// creating folders; ReadFile reads one ("" when missing).
void WriteFile(const std::string& name, std::string_view bytes);
std::string ReadFile(const std::string& name);
// Writes "DICT\diction.<n>" from UTF-8 lines (each converted to letter codes;
// a "=" and what follows it is kept, also converted).
void WriteDictionary(int n, const std::vector<std::string>& utf8Lines);
// Writes all 32 dictionary files empty, then the given words each into the
// file of its first letter.
void WriteDictionaries(const std::vector<std::string>& utf8Words);

// Gives every sample handle a sample named after its variable ("SndError"),
// so that audio::PlayLog() names the samples played.
void LoadSamples();
// The samples played since the last audio::ClearPlayLog().
std::vector<std::string> Played();

// Resets every shared global the tests touch to a fresh game.
void ResetGameState();

// Each test runs in its own empty folder, which is also AppDir.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path dir_;
  std::filesystem::path oldDir_;
};

}  // namespace gametest
