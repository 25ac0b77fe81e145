// Turns the video memory into terminal output: each cell's byte as its code page 437 glyph in
// UTF-8 and its attribute as the terminal's own colour strings, sending only the cells that differ
// from the last paint. A cell's byte never reaches the terminal as itself, so nothing on screen
// can act as a control sequence. Cells outside a smaller terminal are not painted. While a picture
// view lays the whole terminal over the text screen, that is painted instead, its 24-bit colours
// as the terminal can show them (as they are, the nearest of 256, or the nearest of 16), with the
// view's inline image over it when it has one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/video_memory.h"
#include "platform/terminal/terminal_capabilities.h"

namespace kolvare {

// The glyph of a screen byte as UTF-8 (00h is a space).
std::string GlyphText(std::uint8_t byte);

class ScreenPainter {
 public:
  explicit ScreenPainter(TerminalCapabilities capabilities)
      : capabilities_(std::move(capabilities)) {}

  // The terminal's size in cells; what it shows is then unknown.
  void Resize(int rows, int columns);
  // The terminal shows something unknown: the next paint clears it and sends every cell.
  void Forget();
  // Bytes that make the terminal show `video`: the changed cells and the cursor (visible only in
  // the CursorOn shape, at the video cursor).
  std::string Paint(const VideoMemory& video);
  // Bytes that hand the terminal back to the shell without erasing it: attributes reset and the
  // cursor visible at the video cursor, where DOS would have left it.
  std::string Leave(const VideoMemory& video) const;
  // The same for an end the program did not choose (a signal, a suspend): the cursor goes to
  // column 1 of the row under the last one drawn on, so the shell's lines cover nothing.
  std::string LeaveBelowDrawing(const VideoMemory& video) const;

 private:
  std::string AttributeText(std::uint8_t attribute) const;
  std::string PaintPicture(const PictureScreen& picture);
  std::string RemoveImages();
  std::string ColourText(const PictureCell& cell) const;
  std::string ForegroundText(ScreenColour colour) const;
  std::string BackgroundText(ScreenColour colour) const;
  std::string MoveTo(int column, int row) const;

  TerminalCapabilities capabilities_;
  int rows_ = VideoMemory::kRows;
  int columns_ = VideoMemory::kColumns;
  bool known_ = false;
  std::array<Cell, VideoMemory::kColumns * VideoMemory::kRows> shown_{};
  std::optional<std::uint8_t> attribute_;
  // Where the terminal's cursor is (1-based column, row) and whether it shows, when known.
  std::optional<std::pair<int, int>> cursorAt_;
  std::optional<bool> cursorShown_;
  // The picture view as last painted; empty while the text screen is shown.
  std::vector<PictureCell> shownPicture_;
  int shownPictureColumns_ = 0;
  std::optional<PictureCell> colours_;     // the colours the terminal draws in, when known
  std::vector<PictureImage> shownImages_;  // the images on the terminal now, without their bytes
};

}  // namespace kolvare
