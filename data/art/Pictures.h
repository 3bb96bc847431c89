// One function per group of pictures; each writes its files through Output.
#pragma once

#include "data/art/Output.h"

#include <QImage>

namespace art {

// The movable tile of letter n (1 = А .. 32 = Я) or, for n = 33, the star.
QImage movableTile(int n);

void drawTiles(Output& out);         // LETTERS: movable, laid, coloured, star, face-down
void drawBoard(Output& out);         // board, choice field, scan markers, main background
void drawMainControls(Output& out);  // buttons, racks, clocks, score panels, start menu
void drawDialogs(Output& out);       // window backgrounds, safe and drawer frames, banner, star strip
void drawStartPictures(Output& out); // splash and About outlines
void drawPortraits(Output& out);     // PLAYERS and the winner frames in ANIMATIO
void drawAnimations(Output& out);    // GIF buttons, explosion, banner, star strip

}  // namespace art
