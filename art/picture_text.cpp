// Colours are sent in full (reset, foreground, background, blink) whenever the attribute
// changes, never as a difference, so a line reads right whatever the terminal did before it.
// Bright colours use the 90-97 and 100-107 codes: bold would change the font on many terminals.
#include "art/picture_text.h"

#include "art/dos_colours.h"
#include "platform/console/cp437.h"
#include "platform/dos/utf8.h"

namespace kolvare {
namespace {

bool ShowsNothing(const Cell& cell, IceColours iceColours) {
  const bool blankGlyph = cell.character == 0x00 || cell.character == ' ' || cell.character == 0xFF;
  const bool brightBackground =
      iceColours == IceColours::BrightBackground && (cell.attribute & 0x80);
  return blankGlyph && (cell.attribute & 0x70) == 0 && !brightBackground;
}

void AppendColours(std::string& out, std::uint8_t attribute, IceColours iceColours) {
  const int foreground = attribute & 0x0F;
  const int background = attribute >> 4 & 0x07;
  const bool high = (attribute & 0x80) != 0;
  const bool brightBackground = high && iceColours == IceColours::BrightBackground;
  out += "\x1b[0;";
  out += std::to_string((foreground & 0x08 ? 90 : 30) + AnsiColourOf(foreground));
  out += ';';
  out += std::to_string((brightBackground ? 100 : 40) + AnsiColourOf(background));
  if (high && !brightBackground) out += ";5";
  out += 'm';
}

}  // namespace

void AppendRowText(std::string& out, const ArtGrid& grid, int row, IceColours iceColours) {
  int end = grid.Width();
  while (end > 0 && ShowsNothing(grid.At(end - 1, row), iceColours)) --end;
  for (int column = 0; column < end; ++column) {
    const Cell& cell = grid.At(column, row);
    if (column == 0 || cell.attribute != grid.At(column - 1, row).attribute)
      AppendColours(out, cell.attribute, iceColours);
    AppendUtf8(out, cell.character == 0x00 ? U' ' : Cp437Glyph(cell.character));
  }
  if (end > 0) out += "\x1b[0m";
  out += '\n';
}

std::string PictureText(const ArtPicture& picture) {
  std::string out;
  for (int row = 0; row < picture.grid.Height(); ++row)
    AppendRowText(out, picture.grid, row, picture.iceColours);
  return out;
}

}  // namespace kolvare
