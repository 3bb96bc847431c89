// VirtOpp: the computer opponent. It searches the dictionaries for a
// placement on the board, chooses, checks and lays its move through the
// routines of the rules, or exchanges letters when nothing fits; in hint mode
// it shows the candidates to the human and leaves them in Candidates.
//
// The search keeps its three work lists in memory only: they are scratch
// nobody keeps, and a program folder the player cannot write (or a full
// disk) must not stop the computer. Messages are pumped every few
// milliseconds of real time, not once per dictionary line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/Procs.h"

// The only entry: Mode 1 a move of Player, Mode 2 a hint for Player. Stopped
// is GameStopped; the search polls it and may set it (score limit, or the
// player refusing to go on after too many exchanges).
void ComputerMove(std::uint8_t Player, std::uint8_t Mode, bool& Stopped);

// True while a ComputerMove call is under way (it may be pumping messages).
// The main window refuses or defers its close until this is false, because
// closing frees the tile pictures the search still uses.
bool ComputerMoveRunning();

namespace VirtOpp {

// Module state of the search (the line being searched and its anchors).
extern std::uint8_t ScanX, ScanY;
// Anchor (or fragment) positions along the line, from entry 1, ended by 0.
extern IndexedArray<std::uint8_t, 1, 15> AnchorPos;
extern bool FirstMove;
// Words accepted for the move and not yet laid.
extern IndexedArray<TMoveWord, 1, 7> MoveWords;

// The three work lists: the words picked for a line, the fragments of a
// line (both up to 16 letters each), and the candidate placements.
extern std::vector<std::string> PickedWords;
extern std::vector<std::string> Fragments;
extern std::vector<TCandidate> Candidates;

// Dictionary words for one line: Mode 1 words made of LetterPool, Mode 2
// words containing (or, with free placement, overlapping) a fragment.
void CollectDictionaryWords(std::uint8_t Mode);
// Whether every letter of Word can be taken from Pool (letter codes, a blank
// for an empty slot, 0xA0 a star); the star stands in only at strength 3.
bool WordFitsPool(std::string_view Word, std::string_view Pool);
// Whether a dictionary entry's marks pass the word stock, and (pool mode) the
// excluded themes.
bool PassesStock(std::string_view Marks);
bool PassesThemes(std::string_view Marks);
// Whether file i (1..32) is read for this pool and, in fragment mode, a
// fragment starting with FirstLetter (0 in pool mode).
bool FileSelected(int FileNo, std::string_view Pool, std::uint8_t FirstLetter);
// Collects the runs of laid letters of one line and places the words that
// contain them.
void ScanLineFragments(std::uint8_t X, std::uint8_t Y, std::uint8_t Dir);

// The value of Letter on cell (X, Y) with its letter premium; the cell's word
// premium steps are added to Acc.
std::uint8_t CellLetterValue(std::uint8_t Letter, std::uint8_t X, std::uint8_t Y, std::uint8_t& Acc);
// Turns PickedWords into candidate placements along the current line.
void PlaceCandidates(std::uint8_t Player, std::uint8_t Dir);
// Shows one candidate on the board with the mover's tiles for a moment.
void ShowTriedWord(const TCandidate& Candidate);

void SortCandidatesByScore();
bool PlayBestCandidate(std::uint8_t Player, bool& Stopped);
bool VerifyAndPlaceMove(std::uint8_t Player, const TCandidate& Candidate, int Index, bool& Stopped, bool Place,
                        bool Nested);

void ComputerExchangeLetters(std::uint8_t Player, bool& Stopped);

// Pumps pending messages when a few milliseconds have passed since the last
// pump (every call in the literal pacing).
void PumpMessages();

// Measurement baseline for the benchmark only: read every dictionary file
// from disk line by line at every scan and lookup, and pump once per line, as
// the search was first written. Off in the game.
void SetLiteralPacing(bool On);

}  // namespace VirtOpp
