// Blinking cells as pixels: in the "on" phase the glyph in its colours, in the "off" phase the
// glyph in its background, as the VGA shows it; under iCE colours nothing blinks and bit 7 makes
// the background bright in either phase. The palette path and the 24-bit path agree.
#include "art/printers/pixel_picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace kolvare::testing {
namespace {

// Every glyph's left half inked, on a single pixel row.
CellFont HalfInked() {
  return CellFont{"IBM VGA", {}, {}, 1, std::vector<std::uint8_t>(256, 0xF0)};
}

// The first pixel's colour of each half cell, left to right, by both drawing paths.
std::vector<Rgb> Halves(const PixelPicture& pixels) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(pixels.Width()) * 3);
  pixels.DrawRow(0, rgb.data());
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(pixels.Width()));
  pixels.DrawIndexRow(0, indices.data());
  std::vector<Rgb> halves;
  for (int x = 0; x < pixels.Width(); x += 4) {
    const Rgb drawn{rgb[x * 3], rgb[x * 3 + 1], rgb[x * 3 + 2]};
    EXPECT_EQ(pixels.Palette().at(indices[x]), drawn) << x;
    halves.push_back(drawn);
  }
  return halves;
}

TEST(PixelPicture, BlinkingCellsInEachPhaseUnlessIce) {
  ArtPicture picture{ArtGrid(2, 1)};
  picture.grid.Put(0, 0, ArtCell::OfAttribute('X', 0x9E));  // blinking yellow on blue
  picture.grid.Put(1, 0, ArtCell::OfAttribute('Y', 0x1E));  // yellow on blue
  const CellFont font = HalfInked();
  const Rgb yellow = kVgaColours[14];
  const Rgb blue = kVgaColours[1];
  const Rgb brightBlue = kVgaColours[9];
  struct Case {
    IceColours ice;
    BlinkPhase phase;
    std::vector<Rgb> halves;
  };
  const std::vector<Case> cases = {
      {IceColours::Blink, BlinkPhase::On, {yellow, blue, yellow, blue}},
      {IceColours::Blink, BlinkPhase::Off, {blue, blue, yellow, blue}},
      {IceColours::BrightBackground, BlinkPhase::On, {yellow, brightBlue, yellow, blue}},
      {IceColours::BrightBackground, BlinkPhase::Off, {yellow, brightBlue, yellow, blue}},
  };
  for (const Case& test : cases) {
    PixelLayout layout;
    layout.ice = test.ice;
    layout.blink = test.phase;
    EXPECT_EQ(Halves(PixelPicture(picture, font, layout)), test.halves)
        << static_cast<int>(test.ice) << "," << static_cast<int>(test.phase);
  }
}

}  // namespace
}  // namespace kolvare::testing
