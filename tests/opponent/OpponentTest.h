// The fixture of the opponent tests: each test runs in its own empty folder
// (also AppDir) with a fresh game state and dictionaries it writes itself.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SelfPlay.h"
#include "opponent/VirtOpp.h"

namespace opptest {

using selfplay::W;

// Writes all 32 dictionary files: each UTF-8 line ("КОТ" or "КОТ=ОН") goes,
// in letter codes, into the file of its first letter.
void WriteDictionaries(const std::vector<std::string>& utf8Lines);
// Copies the default dictionary of the program folder into "DICT", keeping
// every Every-th line of each file; the user's two files start as copies of
// the template, as at start-up. False when the default dictionary is not built.
bool CopyDefaultDictionary(int Every = 1);
// Writes one file's raw bytes.
void WriteRaw(const std::string& name, const std::string& bytes);
std::string ReadRaw(const std::string& name);

// Lays a committed word (Letter and WorkLetter, Free 0) and logs it for
// player 1, so that the board is past its first move.
void LayWord(std::string_view utf8, int x, int y, int dir, bool log = true);
// Sets a player's rack from UTF-8 letters ("*" is a star); the rest empty.
void SetRack(std::uint8_t player, std::string_view utf8);
// The rack's letters in UTF-8 in slot order ("*" a star, "." empty).
std::string RackText(std::uint8_t player);
// A word of letter codes in UTF-8.
std::string Text(std::string_view codes);
// The words of Candidates in UTF-8, in order.
std::vector<std::string> CandidateWords();

class OpponentTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path dir_;
  std::filesystem::path oldDir_;
};

}  // namespace opptest
