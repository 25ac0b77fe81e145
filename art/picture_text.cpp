// Colours are sent in full (reset, foreground, background, blink) whenever they change, never as
// a difference, so a line reads right whatever the terminal did before it. Bright colours use
// the 90-97 and 100-107 codes: bold would change the font on many terminals.
#include "art/picture_text.h"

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
  out += SgrColour(colours.foreground, ColourPlane::Foreground, depth);
  out += ';';
  out += SgrColour(colours.background, ColourPlane::Background, depth);
  if (colours.blink) out += ";5";
  out += 'm';
}

}  // namespace

void AppendRowText(std::string& out, const ArtPicture& picture, int row, ColourDepth depth) {
  const ArtGrid& grid = picture.grid;
  int end = grid.Width();
  while (end > 0 && ShowsNothing(picture, grid.At(end - 1, row))) --end;
  ShownColours previous;
  for (int column = 0; column < end; ++column) {
    const ArtCell& cell = grid.At(column, row);
    const ShownColours colours = ShownColoursOf(picture, cell);
    if (column == 0 || colours != previous) AppendColours(out, colours, depth);
    previous = colours;
    AppendUtf8(out, GlyphOf(picture.characterSet, cell.Glyph()));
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
