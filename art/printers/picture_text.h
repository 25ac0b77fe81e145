// A picture as UTF-8 text with SGR colours, for a terminal or `less -R`: one line per row, each
// cell's byte as its glyph in the picture's character set, its colours as foreground, background
// and blink at the colour depth asked for. A line ends after its last cell that shows something
// (a glyph with ink, or a coloured background) and resets the colours before its newline, so no
// colour runs past it. No byte of a cell ever reaches the output as a control character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "art/art_picture.h"
#include "art/printers/shown_colours.h"
#include "platform/console/screen_colour.h"

namespace kolvare {

// Writes the rows of one picture, row after row; the colour codes it has made are kept for the
// rows that follow, since a picture uses few colours over and over.
class PictureTextWriter {
 public:
  PictureTextWriter(const ArtPicture& picture, ColourDepth depth);
  // One row, newline included.
  void AppendRow(std::string& out, int row);
  // The same for a row's cells held elsewhere; no cells for a row never written.
  void AppendCells(std::string& out, const ArtCell* cells, int count);

 private:
  struct Sgr {
    std::uint64_t cellBits = ~std::uint64_t{0};  // a cell but its glyph; never a real cell's
    std::uint64_t colours = 0;                   // the packed ShownColours the cell shows
    std::uint8_t length = 0;
    char text[47];  // the longest, two 24-bit colours and blink, takes 40 bytes
  };
  // One colour's SGR parameters on one plane ("91", "38;5;208"), made once for each colour of the
  // depth; a 24-bit colour at 24 bits is put together from its channels' digits as it is written.
  struct ColourCode {
    std::uint8_t length = 0;
    char text[15];  // the longest, "38;5;255", takes 8
  };
  const Sgr& SgrOf(const ArtCell& cell, std::uint64_t cellBits);
  void MakeSgr(Sgr& sgr, const ArtCell& cell, std::uint64_t cellBits);
  // Writes the code of `colour` at `at`, which has room for 16 bytes and more; returns its end.
  char* PutCode(char* at, const ScreenColour& colour, ColourPlane plane);
  // The nearest colour the depth has to `rgb` (0-15 or 16-255), kept by the colour: 24-bit art
  // pairs its colours anew every few cells, and each nearest costs a search.
  int NearestOf(Rgb rgb);

  const ArtPicture& picture_;
  ColourDepth depth_;
  std::vector<Sgr> sgrs_;  // direct-mapped by the cells' colour bits
  // By plane, then the DOS colour (0-15) or, at 256 colours, the xterm one.
  std::vector<ColourCode> codes_;
  std::vector<std::uint32_t> nearest_;  // direct-mapped by colour: the colour above its nearest
  std::string code_;                    // where a code is made, kept for its capacity
};

// Every row of the picture.
std::string PictureText(const ArtPicture& picture, ColourDepth depth = ColourDepth::Sixteen);

}  // namespace kolvare
