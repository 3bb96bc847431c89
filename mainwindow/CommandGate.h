// One thing at a time: the one place that says whether a command of the main
// window may start now, and the one busy state a running command holds.
//
// The game was designed to keep a second command out with the disabled move
// button, the carried tile and the hourglass. Here a click during a
// pause (a score blink, a tile flight, a quick look's blink, the undo's
// flights) still reaches every enabled control, and the commands pump
// messages all the time. So every command (move, exchange, hint, quick look,
// the word menu's exclusion and undo, end game, new game, demo, save,
// restore, settings) asks MayStart() first and holds the gate for the whole of
// its run; so do the move clock's time-out, the countdown's end and the
// letter pick that hands the turn on, which play a turn the same way. A command
// that arrives by click, key or menu meanwhile does nothing, and a time-out
// that falls due waits until the gate is free. The settings window alone may
// also open in the waits of a demonstration game, which holds the gate for
// its whole game (Pause).
//
// The game's own guards stay where they always were and come first: a
// carried tile, and the requests for the next hint word while a hint search
// shows its words (phase 14), which the running hint itself is waiting for.
#pragma once

#include <exception>
#include <utility>

class TCommandGate {
 public:
  // Held by a command from its first step to its last, however it ends (an
  // exception included). Holds nest: a command that runs another part of the
  // game (the undo runs the time-out's steps) keeps the gate shut.
  class Hold {
   public:
    explicit Hold(TCommandGate& gate) : gate_(gate) { ++gate_.holders_; }
    ~Hold() { --gate_.holders_; }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    TCommandGate& gate_;
  };

  // Held by the demonstration game while it waits between two of its steps
  // (after a move, between two letter picks). The
  // demo holds the gate for its whole game; in these waits alone the
  // settings window may open over it, as it opens at a human's turn.
  class Pause {
   public:
    explicit Pause(TCommandGate& gate) : gate_(gate), kept_(gate.pausedAt_) { gate_.pausedAt_ = gate_.holders_; }
    ~Pause() { gate_.pausedAt_ = kept_; }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    TCommandGate& gate_;
    int kept_;
  };

  // A command holds the gate.
  bool Busy() const { return holders_ > 0; }
  // May a command start now? Not while another one holds the gate, not while
  // the computer searches or a tile flies (work the game marks itself), and
  // not while a modal window is up over the main window (its caller waits in
  // it, and only the window's own handlers run).
  bool MayStart() const;
  // May the settings window open in the demo's wait now? Only while nothing
  // but the demo holds the gate, no tile flies and no modal window is up.
  bool InPause() const;

 private:
  int holders_ = 0;
  int pausedAt_ = 0;  // the holds of the demo that waits, 0 outside a wait
};

// Runs an action when its scope is left by an exception: what a command set
// for a step is put back before the error goes on to its box. The normal way
// out puts things back in the game's usual order.
template <class Action>
class OnError {
 public:
  explicit OnError(Action action) : action_(std::move(action)), pending_(std::uncaught_exceptions()) {}
  ~OnError() {
    if (std::uncaught_exceptions() > pending_) action_();
  }
  OnError(const OnError&) = delete;
  OnError& operator=(const OnError&) = delete;

 private:
  Action action_;
  int pending_;
};

// Shows an error in the standard error box (or on the error stream once a
// signal has ended the game).
void ShowError(const std::exception& e);

// Runs a step whose failure is reported and does not stop its caller: the
// rest of the start, the end or the demo goes on.
template <class Step>
void Reported(Step&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    ShowError(e);
  }
}
