// A screen cell's fields are put into its words where the compiler lays them out, each byte in
// the order the machine keeps it; the offsets are the compiler's own, so the words are the cell.
#include "app/screens/shown_cells.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "art/printers/shown_colours.h"

namespace kolvare {
namespace {

using Words = std::array<std::uint64_t, 2>;

// `value`, a field of `size` bytes at byte `offset` of a screen cell, where it lies in its word.
std::uint64_t FieldBits(std::uint64_t value, std::size_t offset, std::size_t size) {
  const std::size_t inWord = offset % sizeof(std::uint64_t);
  if constexpr (std::endian::native == std::endian::little) return value << (8 * inWord);
  return value << (8 * (sizeof(std::uint64_t) - inWord - size));
}

void Put(Words& words, std::size_t offset, std::uint8_t byte) {
  words[offset / sizeof(std::uint64_t)] |= FieldBits(byte, offset, 1);
}

void PutColour(Words& words, std::size_t offset, const ScreenColour& colour) {
  Put(words, offset + offsetof(ScreenColour, isRgb), colour.isRgb ? 1 : 0);
  Put(words, offset + offsetof(ScreenColour, index), colour.index);
  Put(words, offset + offsetof(ScreenColour, rgb) + offsetof(Rgb, red), colour.rgb.red);
  Put(words, offset + offsetof(ScreenColour, rgb) + offsetof(Rgb, green), colour.rgb.green);
  Put(words, offset + offsetof(ScreenColour, rgb) + offsetof(Rgb, blue), colour.rgb.blue);
}

Words ColourWords(const ShownColours& colours) {
  Words words{};
  PutColour(words, offsetof(PictureCell, foreground), colours.foreground);
  PutColour(words, offsetof(PictureCell, background), colours.background);
  Put(words, offsetof(PictureCell, blink), colours.blink ? 1 : 0);
  return words;
}

// The glyph within the first word.
std::uint64_t GlyphBits(char32_t glyph) {
  static_assert(offsetof(PictureCell, glyph) + sizeof(char32_t) <= sizeof(std::uint64_t));
  return FieldBits(glyph, offsetof(PictureCell, glyph), sizeof(char32_t));
}

}  // namespace

ShownCells::ShownCells(const ArtPicture& picture, std::optional<IceColours> ice)
    : picture_(picture),
      ice_(ice.value_or(picture.iceColours)),
      glyphs_(GlyphsOf(picture.characterSet)) {}

ShownCells::Entry& ShownCells::EntryOf(std::uint64_t colourBits) {
  return entries_[(colourBits * 0x9E3779B97F4A7C15u) >> (64 - kEntryBits)];
}

const ShownCells::Words& ShownCells::Remember(const ArtCell& cell, std::uint64_t colourBits) {
  Entry& entry = EntryOf(colourBits);
  entry.colourBits = colourBits;
  entry.colours = ColourWords(ShownColoursOf(picture_, cell, ice_));
  return entry.colours;
}

ShownCells::Words ShownCells::Shown(const ArtCell& cell) {
  const std::uint64_t colourBits = cell.ColourBits();
  const Entry& entry = EntryOf(colourBits);
  Words words = entry.colourBits == colourBits ? entry.colours : Remember(cell, colourBits);
  words[0] |= GlyphBits(glyphs_[cell.Glyph()]);
  return words;
}

void ShownCells::Row(const ArtCell* cells, int count, PictureCell* out) {
  static constexpr ArtCell kBlank;
  std::uint64_t last = std::bit_cast<std::uint64_t>(kBlank);
  Words shown = Shown(kBlank);
  for (int column = 0; column < count; ++column) {
    if (cells != nullptr && std::bit_cast<std::uint64_t>(cells[column]) != last) {
      last = std::bit_cast<std::uint64_t>(cells[column]);
      shown = Shown(cells[column]);
    }
    std::memcpy(static_cast<void*>(&out[column]), shown.data(), sizeof shown);
  }
}

}  // namespace kolvare
