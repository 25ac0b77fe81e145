// The viewer's screen cells for a picture's cells: each glyph in the picture's character set, in
// the colours ShownColoursOf gives. A screen holds a few dozen colour combinations in many short
// runs, so each combination is worked out once per drawing and kept by its colour bits, as the
// bytes of a screen cell without its glyph; what a cell shows is always what ShownColoursOf and
// GlyphOf say for it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "art/art_picture.h"
#include "platform/console/picture_screen.h"

namespace kolvare {

class ShownCells {
 public:
  // `ice` is what bit 7 shows: the picture's own unless the view says otherwise.
  explicit ShownCells(const ArtPicture& picture, std::optional<IceColours> ice = std::nullopt);

  // `count` cells from `cells` into `out`; a row that reads blank (nullptr) shows blank cells.
  void Row(const ArtCell* cells, int count, PictureCell* out);

 private:
  // A screen cell's 16 bytes, padding zero, as two words: a cell is written as two stores of
  // words made in registers, where one made field by field and copied would be read back in
  // pieces, and a run of equal cells costs those two stores a cell.
  using Words = std::array<std::uint64_t, 2>;
  static_assert(sizeof(PictureCell) == sizeof(Words));

  static constexpr int kEntryBits = 8;
  // Never a cell's colour bits, which hold no glyph.
  static constexpr std::uint64_t kNoColours = ~std::uint64_t{0};

  struct Entry {
    std::uint64_t colourBits = kNoColours;
    Words colours{};  // with no glyph
  };
  Entry& EntryOf(std::uint64_t colourBits);
  // Out of the way of the look-up, which most cells need alone.
  const Words& Remember(const ArtCell& cell, std::uint64_t colourBits);
  Words Shown(const ArtCell& cell);

  const ArtPicture& picture_;
  IceColours ice_;
  const std::array<char32_t, 256>& glyphs_;
  std::array<Entry, std::size_t{1} << kEntryBits> entries_;
};

}  // namespace kolvare
