// Colours are sent in full (reset, foreground, background, blink) whenever they change, never as
// a difference, so a line reads right whatever the terminal did before it. Bright colours use
// the 90-97 and 100-107 codes: bold would change the font on many terminals.
#include "art/picture_text.h"

#include <array>

#include "art/shown_colours.h"
#include "platform/dos/utf8.h"

namespace kolvare {
namespace {

bool ShowsNothing(const ArtPicture& picture, const ArtCell& cell) {
  const char32_t glyph = GlyphOf(picture.characterSet, cell.Glyph());
  const bool blankGlyph = glyph == U' ' || glyph == U'\u00A0';
  return blankGlyph && BlackBackground(ShownColoursOf(picture, cell));
}

void AppendColours(std::string& out, const ShownColours& colours, ColourDepth depth) {
  out += "\x1b[0;";
  AppendSgrColour(out, colours.foreground, ColourPlane::Foreground, depth);
  out += ';';
  AppendSgrColour(out, colours.background, ColourPlane::Background, depth);
  if (colours.blink) out += ";5";
  out += 'm';
}

// Each byte's glyph as UTF-8, made once for each character set.
struct Utf8Glyph {
  char bytes[4];
  std::uint8_t length;
};
using Utf8Glyphs = std::array<Utf8Glyph, 256>;

const Utf8Glyphs& Utf8GlyphsOf(CharacterSet set) {
  static const std::array<Utf8Glyphs, kCharacterSets> kTables = [] {
    std::array<Utf8Glyphs, kCharacterSets> tables{};
    for (std::size_t table = 0; table < kCharacterSets; ++table) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string text;
        AppendUtf8(text,
                   GlyphOf(static_cast<CharacterSet>(table), static_cast<std::uint8_t>(byte)));
        Utf8Glyph& glyph = tables[table][static_cast<std::size_t>(byte)];
        glyph.length = static_cast<std::uint8_t>(text.copy(glyph.bytes, sizeof glyph.bytes));
      }
    }
    return tables;
  }();
  return kTables[static_cast<std::size_t>(set)];
}

}  // namespace

void AppendRowText(std::string& out, const ArtPicture& picture, int row, ColourDepth depth) {
  const ArtGrid& grid = picture.grid;
  const ArtCell* cells = grid.RowOrNull(row);
  int end = cells == nullptr ? 0 : grid.Width();  // a row never written shows nothing
  while (end > 0 && ShowsNothing(picture, cells[end - 1])) --end;
  const Utf8Glyphs& glyphs = Utf8GlyphsOf(picture.characterSet);
  ShownColours previous;
  for (int column = 0; column < end; ++column) {
    const ArtCell& cell = cells[column];
    const ShownColours colours = ShownColoursOf(picture, cell);
    if (column == 0 || colours != previous) AppendColours(out, colours, depth);
    previous = colours;
    const Utf8Glyph& glyph = glyphs[cell.Glyph()];
    out.append(glyph.bytes, glyph.length);
  }
  if (end > 0) out += "\x1b[0m";
  out += '\n';
}

std::string PictureText(const ArtPicture& picture, ColourDepth depth) {
  std::string out;
  for (int row = 0; row < picture.grid.Height(); ++row) AppendRowText(out, picture, row, depth);
  return out;
}

}  // namespace kolvare
