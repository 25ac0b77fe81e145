// A stretched image takes each pixel row from the unstretched row at the same height
// proportionally (nearest neighbour), so every row of a glyph stays one flat colour band. Colours
// are worked out once per text row, not once per pixel row.
#include "art/printers/pixel_picture.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "art/printers/png_image.h"

namespace kolvare {
namespace {

// 1.35 as a fraction: 400 rows become 540, a 720x400 screen then has 4:3's shape.
constexpr long kStretchNumerator = 27;
constexpr long kStretchDenominator = 20;
constexpr std::size_t kMostPaletteColours = 256;

Rgb RgbOf(ScreenColour colour) {
  return colour.isRgb ? colour.rgb : kVgaColours[colour.index & 0x0F];
}

std::uint32_t Key(Rgb colour) {
  return static_cast<std::uint32_t>(colour.red) << 16 | colour.green << 8 | colour.blue;
}

// Every colour the picture shows, in order of first use; empty when there are too many.
std::vector<Rgb> PaletteOf(const ArtPicture& picture, DrawnRows drawn, PixelLayout layout) {
  const IceColours ice = layout.ice.value_or(picture.iceColours);
  std::vector<Rgb> palette;
  std::unordered_map<std::uint32_t, int> seen;
  auto add = [&](Rgb colour) {
    if (seen.emplace(Key(colour), static_cast<int>(palette.size())).second)
      palette.push_back(colour);
  };
  // Rows never written, and the one blank row of an empty picture, are blank cells in the
  // picture's own colours.
  const ShownColours blank = ShownColoursOf(picture, ArtCell{}, ice, layout.blink);
  add(RgbOf(blank.background));
  add(RgbOf(blank.foreground));
  const int last = static_cast<int>(std::min<long long>(
      picture.grid.Height(), static_cast<long long>(drawn.first) + drawn.count));
  for (int row = std::max(drawn.first, 0); row < last; ++row) {
    for (int column = 0; column < picture.grid.Width(); ++column) {
      const ShownColours colours =
          ShownColoursOf(picture, picture.grid.At(column, row), ice, layout.blink);
      add(RgbOf(colours.foreground));
      add(RgbOf(colours.background));
      if (palette.size() > kMostPaletteColours) return {};
    }
  }
  return palette;
}

// The VGA's ninth column: the eighth again for the line-drawing glyphs, else background.
bool NinthInked(const CellFont& font, std::uint8_t glyph, std::uint8_t bits) {
  return font.vgaNinthColumn && glyph >= 0xC0 && glyph <= 0xDF && (bits & 1) != 0;
}

}  // namespace

PixelLayout LayoutOf(const ArtPicture& picture, std::optional<LetterSpacing> letterSpacing,
                     std::optional<AspectRatio> aspect) {
  return {letterSpacing.value_or(picture.letterSpacing) == LetterSpacing::NinePixels ? 9 : 8,
          aspect.value_or(picture.aspect) == AspectRatio::Legacy, std::nullopt};
}

int StretchedRow(PixelLayout layout, long y) {
  if (!layout.stretched) return static_cast<int>(y);
  return static_cast<int>((y * kStretchNumerator + kStretchDenominator / 2) / kStretchDenominator);
}

// An empty picture is still one blank row, so its image is never zero pixels tall.
PixelPicture::PixelPicture(const ArtPicture& picture, const CellFont& font, PixelLayout layout,
                           DrawnRows drawn)
    : picture_(picture),
      font_(font),
      layout_(layout),
      unstretchedHeight_(std::max(1, picture.grid.Height()) * font.height),
      width_(picture.grid.Width() * layout.letterWidth),
      height_(StretchedRow(layout, unstretchedHeight_)),
      palette_(PaletteOf(picture, drawn, layout)) {
  for (std::size_t index = 0; index < palette_.size(); ++index)
    indexOf_.emplace(Key(palette_[index]), static_cast<std::uint8_t>(index));
}

int PixelPicture::SourceRow(int y) const {
  if (!layout_.stretched) return y;
  return std::min(unstretchedHeight_ - 1,
                  static_cast<int>(static_cast<long>(y) * unstretchedHeight_ / height_));
}

const std::vector<std::pair<std::uint8_t, std::uint8_t>>& PixelPicture::RowColours(int row) const {
  if (row == colouredRow_) return rowColours_;
  rowColours_.resize(static_cast<std::size_t>(picture_.grid.Width()));
  for (int column = 0; column < picture_.grid.Width(); ++column) {
    const ShownColours colours = Colours(picture_.grid.At(column, row));
    rowColours_[static_cast<std::size_t>(column)] = {indexOf_.at(Key(RgbOf(colours.foreground))),
                                                     indexOf_.at(Key(RgbOf(colours.background)))};
  }
  colouredRow_ = row;
  return rowColours_;
}

void PixelPicture::DrawIndexRow(int y, std::uint8_t* indices) const {
  assert(!palette_.empty() && y >= 0 && y < height_);
  const int source = SourceRow(y);
  const int row = source / font_.height;
  const int line = source % font_.height;
  const auto& colours = RowColours(row);
  for (int column = 0; column < picture_.grid.Width(); ++column) {
    const std::uint8_t glyph = picture_.grid.At(column, row).Glyph();
    const auto [ink, paper] = colours[static_cast<std::size_t>(column)];
    const std::uint8_t bits = font_.Glyph(glyph)[line];
    for (int bit = 7; bit >= 0; --bit) *indices++ = bits >> bit & 1 ? ink : paper;
    if (layout_.letterWidth == 9) *indices++ = NinthInked(font_, glyph, bits) ? ink : paper;
  }
}

void PixelPicture::DrawRow(int y, std::uint8_t* rgb) const {
  assert(y >= 0 && y < height_);
  if (!palette_.empty()) {
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width_));
    DrawIndexRow(y, indices.data());
    for (const std::uint8_t index : indices) {
      *rgb++ = palette_[index].red;
      *rgb++ = palette_[index].green;
      *rgb++ = palette_[index].blue;
    }
    return;
  }
  const int source = SourceRow(y);
  const int row = source / font_.height;
  const int line = source % font_.height;
  for (int column = 0; column < picture_.grid.Width(); ++column) {
    const ArtCell& cell = picture_.grid.At(column, row);
    const ShownColours colours = Colours(cell);
    const Rgb ink = RgbOf(colours.foreground);
    const Rgb paper = RgbOf(colours.background);
    const std::uint8_t bits = font_.Glyph(cell.Glyph())[line];
    const int pixels = layout_.letterWidth;
    for (int x = 0; x < pixels; ++x) {
      const bool inked = x < 8 ? (bits >> (7 - x) & 1) != 0 : NinthInked(font_, cell.Glyph(), bits);
      const Rgb colour = inked ? ink : paper;
      *rgb++ = colour.red;
      *rgb++ = colour.green;
      *rgb++ = colour.blue;
    }
  }
}

std::string PngOf(const PixelRows& pixels) {
  return PngOf(pixels, 0, pixels.Height());
}

std::string PngOf(const PixelRows& pixels, int firstRow, int rows) {
  const int first = std::clamp(firstRow, 0, pixels.Height());
  const int height = std::clamp(rows, 0, pixels.Height() - first);
  if (pixels.Palette().empty()) {
    return PngImage({pixels.Width(), height, {}, [&](int y, std::uint8_t* rgb) {
                       pixels.DrawRow(first + y, rgb);
                     }});
  }
  return PngImage({pixels.Width(), height, pixels.Palette(),
                   [&](int y, std::uint8_t* indices) { pixels.DrawIndexRow(first + y, indices); }});
}

}  // namespace kolvare
