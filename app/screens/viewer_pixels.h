// The viewer's pixels, for a terminal that shows inline images: a screenful of the picture drawn
// as --render draws it (font, letter spacing, aspect), as the image sequence of the terminal's
// kind, and how many picture rows a screen of so many pixels holds, so the viewer pages by them.
#pragma once

#include <optional>
#include <string>

#include "art/art_picture.h"
#include "art/printers/cell_font.h"
#include "art/printers/pixel_picture.h"
#include "platform/console/picture_screen.h"

namespace kolvare {

class ViewerPixels {
 public:
  // `layout` replaces the record's letter spacing, aspect and iCE colours when given.
  ViewerPixels(const ArtPicture& picture, CellFont font, ImageKind kind,
               std::optional<PixelLayout> layout = std::nullopt);

  ImageKind Kind() const { return kind_; }
  const CellFont& Font() const { return font_; }
  const PixelLayout& Layout() const { return layout_; }
  // Whole picture rows in `pixelHeight` pixels; at least 1.
  int RowsIn(int pixelHeight) const;
  // The image of the picture from row `top` down, at most `pixelHeight` pixels tall; empty when
  // there is nothing to show there.
  std::string Screenful(int top, int pixelHeight) const;

 private:
  int PixelRowOf(int row) const;

  const ArtPicture& picture_;
  CellFont font_;
  ImageKind kind_;
  PixelLayout layout_;
};

}  // namespace kolvare
