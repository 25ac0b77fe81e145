// The DOS console layer: teletype text output, attributes, cursor and the keyboard, all working on
// the video memory. Text output and NextKey end by testing the Ctrl-Break flag, as the DOS
// run-time does; cursor moves, shape changes, KeyAvailable, FlushKeys and ReadRawKey do not.
// Teletype output acts on 08h, 0Ah and 0Dh only: 07h is put on the screen as its glyph like every
// other byte, so a bell byte in a file's Title never rings the user's terminal. A file's own bytes
// go out through WriteGlyphs, which acts on none: a record's text can never move the cursor, write
// over another part of the screen or scroll it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/console/console_device.h"
#include "platform/console/keyboard.h"
#include "platform/console/video_memory.h"
#include "platform/dos/stopper.h"

namespace kolvare {

inline constexpr std::uint8_t kNormalAttribute = 0x07;

// Everything a full-screen view changes and must give back: the cells, the cursor and the current
// attribute.
struct SavedScreen {
  VideoMemory video;
  std::uint8_t attribute;
};

class Console {
 public:
  Console(VideoMemory& video, ConsoleDevice& device, Stopper& stopper)
      : video_(video), device_(device), keyboard_(device), stopper_(stopper) {}

  // Screen.
  void SetTextMode(int mode);
  void ClearScreen();
  void MoveCursor(int column, int row);
  int CursorRow() const { return video_.cursorRow; }
  void SetForeground(int color);
  void SetBackground(int color);
  void WriteText(std::string_view text);
  // Text output that puts every byte, 08h, 0Ah and 0Dh included, on the screen as its glyph.
  void WriteGlyphs(std::string_view bytes);
  void WriteChar(std::uint8_t character);
  void WriteNumber(long value, int width);
  void NewLine();
  void CopyToScreen(const std::uint8_t* image, std::size_t count);
  void CursorOn() { video_.cursorShape = kCursorVisibleShape; }
  void CursorOff() { video_.cursorShape = kCursorHiddenShape; }
  std::uint8_t CurrentAttribute() const { return attribute_; }

  // Keyboard.
  bool KeyAvailable() { return keyboard_.KeyAvailable(); }
  void WaitUntilKeyAvailable() { keyboard_.WaitUntilKeyAvailable(); }
  bool KeyWithin(int milliseconds) { return keyboard_.KeyWithin(milliseconds); }
  std::uint8_t NextKey();
  KeyWord ReadRawKey() { return keyboard_.ReadRawKey(); }
  void FlushKeys() { keyboard_.FlushKeys(); }

  // Long work reached a point where the screen is whole: the device shows it once a frame, and
  // the keys typed meanwhile (Ctrl-Break among them) are kept.
  void ShowProgress() { keyboard_.Store(device_.ShowProgress()); }
  // The screen as drawn so far is shown at once.
  void Present() { device_.Present(); }
  ScreenSize TerminalSize() const { return device_.Size(); }
  ImageKind TerminalImages() { return device_.Images(); }
  int TerminalColourRegisters() { return device_.ColourRegisters(); }

  // The cells themselves, for a view that places whole cells (a picture), bypassing teletype
  // output and the current attribute as CopyToScreen does.
  VideoMemory& Screen() { return video_; }
  SavedScreen Save() const { return {video_, attribute_}; }
  void Restore(const SavedScreen& saved);

 private:
  void Put(std::uint8_t character);
  void PutGlyph(std::uint8_t character);
  void LineFeed();
  void TestBreak();

  VideoMemory& video_;
  ConsoleDevice& device_;
  Keyboard keyboard_;
  Stopper& stopper_;
  std::uint8_t attribute_ = kNormalAttribute;
};

}  // namespace kolvare
