// The real stop: undoes every change made to the terminal, newest first, writes the message to
// standard output and ends the process. Works the same whether or not a terminal was opened.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/dos/stopper.h"

namespace kolvare {

class ProcessStopper : public Stopper {
 public:
  // Registers an undo to run on every way out of the program, before the message is written.
  void PushUndo(std::function<void()> undo) { undos_.push_back(std::move(undo)); }
  // Runs the undos now (normal end); a later Stop finds nothing left to undo.
  void RunUndos();
  [[noreturn]] void Stop(int exitCode, std::string_view message) override;

 private:
  std::vector<std::function<void()>> undos_;
};

}  // namespace kolvare
