// Routines: the referee of a human move and the letter exchange.
#pragma once

#include <cstdint>

// Checks the tiles laid in this turn; commits and scores the move when every
// word passes (MoveAccepted), or reports the first fault and leaves the tiles.
// With QuickLook set only shows each word's points. Stopped is set when the
// score limit is reached.
void CheckPlayerMove(std::uint8_t Player, bool& Stopped);
// Gives the player's marked rack tiles back to random empty face-down slots.
void ExchangeLetters(std::uint8_t Player, bool& Stopped);
