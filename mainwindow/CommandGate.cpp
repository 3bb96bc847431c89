// The predicate of the command gate (see CommandGate.h) and the test for a
// modal window over the main window, on which it rests.
#include "mainwindow/CommandGate.h"

#include "game/Procs.h"
#include "mainwindow/MainScreen.h"
#include "opponent/VirtOpp.h"
#include "platform/vcl/Forms.h"

bool TCommandGate::MayStart() const {
  return holders_ == 0 && !ComputerMoveRunning() && !TileFlight && !TMainScreen::ModalWindowUp();
}

bool TCommandGate::InPause() const {
  return pausedAt_ > 0 && holders_ == pausedAt_ && !TileFlight && !TMainScreen::ModalWindowUp();
}

bool TMainScreen::ModalWindowUp() {
  // A modal window is always the active one while its loop runs; the veil
  // shown behind it never pumps messages on its own.
  const vcl::TForm* top = vcl::Application ? vcl::Application->ActiveForm() : nullptr;
  return top && top->Modal();
}

void ShowError(const std::exception& e) {
  if (vcl::Application) vcl::Application->ShowException(e);
}
