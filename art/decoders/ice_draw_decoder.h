// iCE Draw IDF: a 12-byte header (04h, the version as "1.4", then the window's corners x1, y1, x2,
// y2 as 16-bit numbers; the width is x2 + 1, the height y2 + 1 or the rows the cells fill, the
// fewer), character and attribute pairs in which the pair 01h 00h opens a run (a 16-bit count,
// then the pair repeated), and at the very end an 8x16 font of 256 glyphs (4,096 bytes) and a
// 16-colour palette of 6-bit values (48 bytes). Where the cells end is known only from the
// picture's length. Its pictures always show bit 7 as a bright background.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "art/art_picture.h"
#include "art/decoders/picture_decoder.h"

namespace kolvare {

class IceDrawDecoder final : public PictureDecoder {
 public:
  // `contentBytes` is the picture's length; 0 when unknown, and then every byte is a cell's.
  IceDrawDecoder(ArtPicture& picture, int rowLimit, std::uint64_t contentBytes);

  void Feed(std::string_view bytes) override;
  bool Done() const override { return stage_ == Stage::Done; }
  int RowsReached() const override {
    return stage_ == Stage::Done ? picture_.grid.Height() : 0;  // its colours come last
  }

 private:
  enum class Stage { Header, Cells, FontAndPalette, Done };

  // Moves bytes into `gathered_` until it holds `wanted`; true once it does.
  bool Gather(std::string_view& bytes, std::size_t wanted);
  void ReadHeader();
  void Cell(std::uint8_t byte);
  void Emit(std::uint8_t character, std::uint8_t attribute);
  void KeepFontAndPalette();

  ArtPicture& picture_;
  int rowLimit_;
  std::uint64_t cellBytes_;  // the bytes of the cells, header excluded
  std::uint64_t position_ = 0;
  Stage stage_ = Stage::Header;
  std::string gathered_;                   // the header, then the font and palette
  std::array<std::uint8_t, 6> pending_{};  // a pair, or a run's six bytes
  std::size_t pendingBytes_ = 0;
  long long cell_ = 0;
  long long windowRows_ = 0;
  ArtCell* rowCells_ = nullptr;  // the current row's
};

}  // namespace kolvare
