// The real console device: paints the video memory onto the terminal and turns what the terminal
// sends into keys. It paints only before a wait for a key, at the end (every way, through the
// stopper's undo) and during long work at most every 100 ms, so a screen half redrawn is never
// shown. The terminal stays on its normal screen, so the drawing stays after the program ends.
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/console/console_device.h"
#include "platform/console/video_memory.h"
#include "platform/dos/process_stopper.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_painter.h"

namespace kolvare {

class Terminal : public ConsoleDevice {
 public:
  explicit Terminal(VideoMemory& video) : video_(video) {}

  // Takes the terminal over. When it cannot (a locale naming a character set other than UTF-8, no
  // terminal on standard input and output, unknown terminal type, fewer than 80x24 cells) it
  // returns the reason as one line and has changed and drawn nothing. Otherwise it registers with
  // `stopper` the undo that paints the last screen and hands the terminal back: modes restored,
  // nothing erased, cursor visible at the video cursor. An ending signal hands it back the same
  // way but without a last paint, and with the cursor under the drawing.
  std::string Open(ProcessStopper& stopper);

  std::vector<KeyWord> Collect(Wait wait) override;
  std::vector<KeyWord> CollectWithin(int milliseconds) override;
  std::vector<KeyWord> ShowProgress() override;
  ScreenSize Size() const override { return {columns_, rows_, pixelWidth_, pixelHeight_}; }
  void Present() override { Paint(); }
  // Asks the terminal once, waiting at most a moment for its answers; keys typed meanwhile stay.
  ImageKind Images() override;
  int ColourRegisters() override {
    Images();
    return colourRegisters_;
  }

 private:
  void Paint();
  // The end the program chose: the last screen, then the shell's modes with the cursor visible at
  // the video cursor.
  void PaintAndHandBack();
  void EnterProgramModes();
  void TakeSize();
  // Repaints or suspends as the signals noted since the last look ask.
  void ActOnNotices();
  void Suspend();
  // Everything the terminal has sent so far, after waiting up to `timeoutMs` (-1: no limit) for a
  // first byte or a signal's notice. A paste longer than one read is taken whole, so a flush of
  // the keyboard drops all of it.
  std::string ReadSent(int timeoutMs);
  // The keys (and Ctrl-Breaks) in what ReadSent gives and in a sequence whose time ran out; a
  // suspend request is carried out on the spot.
  std::vector<KeyWord> ReadKeys(int timeoutMs);

  VideoMemory& video_;
  std::optional<ScreenPainter> painter_;
  KeyDecoder decoder_;
  termios shellModes_{};
  int rows_ = 0;
  int columns_ = 0;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  std::optional<ImageKind> images_;
  int colourRegisters_ = 0;
  std::vector<TerminalInput> pendingInputs_;  // decoded while the image answers were awaited
  std::optional<Milliseconds> lastPaint_;
};

}  // namespace kolvare
