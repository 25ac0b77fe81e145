// The viewer's pixels, for a terminal that shows inline images: a screenful of the picture drawn
// as --render draws it (font, letter spacing, aspect), as the image sequence of the terminal's
// kind, and how many picture rows a screen of so many pixels holds, so the viewer pages by them.
// Fitted, a picture wider than the terminal is reduced to its width and one it is at least twice
// as wide as is enlarged a whole number of times; at 1:1 it is as drawn, seen through a window
// that moves sideways.
#pragma once

#include <optional>
#include <string>

#include "art/art_picture.h"
#include "art/playback_window.h"
#include "art/printers/cell_font.h"
#include "art/printers/pixel_picture.h"
#include "art/printers/scaled_pixels.h"
#include "platform/console/picture_screen.h"
#include "platform/system/steady_time.h"

namespace kolvare {

enum class PixelFit { Fitted, OneToOne };

// Blinking cells change phase this often, on the monotonic clock.
inline constexpr nanoseconds kBlinkPhaseTime{1'000'000'000LL * kBlinkPhaseFrames / kVgaFrameRate};
BlinkPhase BlinkPhaseAt(nanoseconds time);

class ViewerPixels {
 public:
  // `layout` replaces the record's letter spacing, aspect and iCE colours when given;
  // `colourRegisters`: a sixel terminal's, when it says; 0 when not.
  ViewerPixels(const ArtPicture& picture, CellFont font, ImageKind kind,
               std::optional<PixelLayout> layout = std::nullopt, int colourRegisters = 0);

  ImageKind Kind() const { return kind_; }
  const CellFont& Font() const { return font_; }
  const PixelLayout& Layout() const { return layout_; }
  // The scale for a terminal `pixelWidth` wide; until it is set, 1:1.
  void Fit(PixelFit fit, int pixelWidth);
  // The phase blinking cells are drawn in from now on.
  void Blink(BlinkPhase phase) { layout_.blink = phase; }
  // Whole picture rows in `pixelHeight` pixels; at least 1.
  int RowsIn(int pixelHeight) const;
  // Whole picture columns in `pixelWidth` pixels, at least 1; every column when fitted.
  int ColumnsIn(int pixelWidth) const;
  // The image of the picture from row `top` and column `left` down, at most `pixelWidth` by
  // `pixelHeight` pixels; empty when there is nothing to show there.
  std::string Screenful(int top, int pixelHeight, int left = 0, int pixelWidth = 1 << 30) const;

 private:
  int PixelRowOf(int row) const;

  const ArtPicture& picture_;
  CellFont font_;
  ImageKind kind_;
  int colourRegisters_;
  PixelLayout layout_;
  PixelFit fit_ = PixelFit::OneToOne;
  PixelScale scale_;
};

}  // namespace kolvare
