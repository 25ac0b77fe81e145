// Small files of each binary format and of kinds that are no text picture, built byte by byte as
// their own programs lay them out, independent of the program's decoders. The pictures all show
// the same two cells, "A" bright white on blue and "B" yellow on green, so one expected picture
// serves every format.
#pragma once

#include <string>
#include <vector>

namespace kolvare::testing {

struct NamedBytes {
  std::string name;  // the format or kind as the program names it, or a file name
  std::string bytes;
};

// ArtWorx (the two cells, then the rest of its 80-column row blank), XBin, iCE Draw and TundraDraw,
// each with the palette or colours that give the two cells the VGA's colours.
std::vector<NamedBytes> TwoCellPictures();
// Pictures with a palette and no cells, by file name: an ArtWorx header alone, an XBin of height
// 0, an iCE Draw file without cells, and an ArtWorx file holding only 1Ah. Their palettes make
// every colour navy (0, 0, 21 of 63), so a blank cell of theirs is navy, not the VGA's black.
std::vector<NamedBytes> EmptyPictures();
// The first bytes of a RIPscrip file, of a PNG image and of an M4A sound.
std::vector<NamedBytes> NotTextFiles();

}  // namespace kolvare::testing
