// A stand-in for the main window: 225 tile pictures at the board geometry,
// the status line, score, clock and word-score labels, portraits, the move
// timer, the veil, tile pictures of three sets, and the message and star
// windows, whose modal showings are answered from a script by clicking them.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "GameTestUtil.h"
#include "game/Errormes.h"
#include "game/Strwnd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timer.h"

namespace gametest {

// How a modal window is answered.
struct Answer {
  enum Kind { Yes, No, Esc, Enter, Letter } kind;
  std::string letter;  // UTF-8, for Letter
};

// What a modal window showed.
struct Shown {
  bool star = false;  // the star window, else the message window
  int tag = 0;
  std::string text;   // the message (game text)
  int left = 0, top = 0;
  bool veil = false;
  int veilLeft = 0, veilTop = 0;
  bool ignored = false;  // the scripted key or click did not close it
};

class Harness {
 public:
  static Harness& Get();
  // Back to an empty board with every picture face down; clears the script.
  void Reset();

  // A tile of this turn on cell (x, y) for the current player (utf8 letter or
  // "*" for a star).
  vcl::TImage* Lay(int x, int y, const std::string& utf8);
  // A committed tile of a player.
  vcl::TImage* Committed(int x, int y, const std::string& utf8, int player = 1);
  // Lays a word of this turn from (x, y) across (dir 1) or down (dir 2).
  void LayWord(int x, int y, int dir, const std::string& utf8);
  void CommittedWord(int x, int y, int dir, const std::string& utf8, int player = 1);

  // The set and code of the picture a tile shows (-1 when it is none of them).
  int PictureSet(vcl::TImage* t) const;
  int PictureCode(vcl::TImage* t) const;

  std::deque<Answer> script;
  // Runs while a window shows, before it is answered.
  std::function<void()> onShown;
  std::vector<Shown> shown;
  std::vector<std::string> errors;  // what reached the standard error box
  std::vector<std::string> Messages() const;

  vcl::TForm* main = nullptr;
  std::vector<vcl::TImage*> tiles;
  vcl::TLabel* status[3] = {};
  vcl::TLabel* score = nullptr;
  vcl::TImage* scoreImage = nullptr;
  vcl::TLabel* clock1 = nullptr;
  vcl::TLabel* clock2 = nullptr;
  vcl::TLabel* prevalue[7] = {};
  vcl::TImage* portrait1 = nullptr;
  vcl::TImage* portrait2 = nullptr;
  vcl::TTimer* moveTimer = nullptr;
  vcl::TForm* veil = nullptr;
  vcl::TPicture* pictures[3][33] = {};

 private:
  Harness();
  vcl::TImage* FreeTile();
  void WriteButtonPictures();
  void Respond(vcl::TForm& form);
};

}  // namespace gametest
