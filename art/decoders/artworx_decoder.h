// ArtWorx ADF: a version byte, a 64-colour palette of 6-bit values (192 bytes) of which the 16
// text colours are entries 0-5, 20, 7 and 56-63 (the EGA's order), an 8x16 font of 256 glyphs
// (4,096 bytes), then character and attribute pairs, 80 to a row, read as BinaryText. Its pictures
// always show bit 7 as a bright background.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "art/art_picture.h"
#include "art/decoders/binary_text_decoder.h"
#include "art/decoders/picture_decoder.h"

namespace kolvare {

// ArtWorx has no header: its version byte, a palette of 6-bit values only and a length of that
// header and whole rows prove it.
bool ArtWorxStructure(std::string_view head, std::uint64_t length);

class ArtWorxDecoder final : public PictureDecoder {
 public:
  ArtWorxDecoder(ArtPicture& picture, int rowLimit);

  void Feed(std::string_view bytes) override;
  bool Done() const override { return cells_.Done(); }
  int RowsReached() const override { return cells_.RowsReached(); }

 private:
  void KeepHeader();

  ArtPicture& picture_;
  std::string header_;  // until the cells start
  bool inCells_ = false;
  BinaryTextDecoder cells_;  // after the header, the cells are BinaryText's
};

}  // namespace kolvare
