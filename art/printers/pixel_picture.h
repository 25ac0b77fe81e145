// A picture as pixels, the way the VGA drew it: each cell's glyph from its font in the cell's
// colours (iCE backgrounds bright, blinking cells in the phase asked for, "on" unless told), cells
// 8 or 9 pixels wide
// (the ninth column repeats the eighth for C0h-DFh, the line-drawing glyphs, and is blank
// otherwise), and rows stretched 1.35 times when the picture is to have the DOS screen's shape.
// Rows are drawn one at a time, so a tall picture never needs its whole image in memory. A
// picture of 256 colours or fewer (any in palette colours) is also drawn as palette indices,
// which the PNG and sixel encoders take at a third of the bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "art/art_picture.h"
#include "art/printers/cell_font.h"
#include "art/printers/pixel_rows.h"
#include "art/printers/shown_colours.h"

namespace kolvare {

struct PixelLayout {
  int letterWidth = 8;  // 8 or 9
  bool stretched = false;
  std::optional<IceColours> ice;  // none: as the picture says
  BlinkPhase blink = BlinkPhase::On;
};

// The record's letter spacing and aspect, each replaced by the caller's when it gives one.
PixelLayout LayoutOf(const ArtPicture& picture, std::optional<LetterSpacing> letterSpacing,
                     std::optional<AspectRatio> aspect);

// The picture rows an image is drawn from: its palette is made of their colours only, so a
// screenful of a huge picture costs a screenful. Rows outside them are not to be drawn.
struct DrawnRows {
  int first = 0;
  int count = 1 << 30;
};

// Pixel row `y` of the unstretched image, where the layout puts it.
int StretchedRow(PixelLayout layout, long y);

class PixelPicture : public PixelRows {
 public:
  PixelPicture(const ArtPicture& picture, const CellFont& font, PixelLayout layout,
               DrawnRows drawn = {});

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  const std::vector<Rgb>& Palette() const override { return palette_; }
  void DrawRow(int y, std::uint8_t* rgb) const override;
  void DrawIndexRow(int y, std::uint8_t* indices) const override;
  // The first pixel row of picture row `row`; Height() for the row under the last.
  int RowTop(int row) const { return StretchedRow(layout_, static_cast<long>(row) * font_.height); }

 private:
  // Each cell's ink and paper as palette indices, for the text row holding pixel row `y`.
  const std::vector<std::pair<std::uint8_t, std::uint8_t>>& RowColours(int row) const;
  int SourceRow(int y) const;
  ShownColours Colours(const ArtCell& cell) const {
    return ShownColoursOf(picture_, cell, layout_.ice.value_or(picture_.iceColours), layout_.blink);
  }

  const ArtPicture& picture_;
  const CellFont& font_;
  PixelLayout layout_;
  int unstretchedHeight_;
  int width_;
  int height_;
  std::vector<Rgb> palette_;
  std::unordered_map<std::uint32_t, std::uint8_t> indexOf_;
  mutable int colouredRow_ = -1;
  mutable std::vector<std::pair<std::uint8_t, std::uint8_t>> rowColours_;
};

// The image as PNG bytes, or pixel rows [firstRow, firstRow + rows) of it (clipped to it); empty
// when libpng fails.
std::string PngOf(const PixelRows& pixels);
std::string PngOf(const PixelRows& pixels, int firstRow, int rows);

}  // namespace kolvare
