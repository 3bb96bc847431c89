// What the main window shows behind its controls: the working background
// (background picture, board and the soft shadows drawn into it), the letter
// pictures of the tiles and the full-screen mode.
#pragma once

namespace vcl {
class TImage;
}

// Builds BackBuffer and CleanBackground from BackgroundFile and the board.
void BuildBackground();
// Paints (Darken) or erases one layer of the silhouette of Image's picture
// into BackBuffer at (X, Y). A positive Divisor darkens: each colour value c
// becomes c - c / Divisor * 100; a negative one lightens. Magenta pixels of
// the picture cast nothing; erasing restores CleanBackground over the whole
// rectangle. Does nothing while the shadow option is off.
void DrawShadow(vcl::TImage* Image, int X, int Y, int Divisor, bool Darken);
// Loads TilePictures for the present ColouredTiles, reusing existing entries.
void LoadLetterPictures();
// Makes the main window cover its screen, the 800 by 600 picture scaled to
// it (this platform has no display-mode switch); true when it did.
bool EnterFullScreenMode();
void LeaveFullScreenMode();
