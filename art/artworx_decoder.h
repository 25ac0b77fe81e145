// ArtWorx ADF: a version byte, a 64-colour palette of 6-bit values (192 bytes) of which the 16
// text colours are entries 0-5, 20, 7 and 56-63 (the EGA's order), an 8x16 font of 256 glyphs
// (4,096 bytes), then character and attribute pairs, 80 to a row. Its pictures always show bit 7
// as a bright background.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "art/art_picture.h"
#include "art/picture_decoder.h"

namespace kolvare {

class ArtWorxDecoder final : public PictureDecoder {
 public:
  ArtWorxDecoder(ArtPicture& picture, int rowLimit);

  void Feed(std::string_view bytes) override;
  bool Done() const override { return picture_.grid.RowsCut(); }
  int RowsReached() const override { return static_cast<int>(cell_ / picture_.grid.Width()); }

 private:
  void KeepHeader();

  ArtPicture& picture_;
  std::string header_;  // until the cells start
  bool inCells_ = false;
  long long cell_ = 0;
  std::optional<std::uint8_t> character_;
};

}  // namespace kolvare
