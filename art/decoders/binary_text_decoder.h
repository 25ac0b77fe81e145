// BinaryText: a copy of text-mode video memory, one character byte and one attribute byte per
// cell, row after row at the width the record gives. Every byte is data (1Ah too); a final odd
// byte is half a cell and is dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "art/art_picture.h"
#include "art/decoders/picture_decoder.h"

namespace kolvare {

// A whole number of cells: all the content can say for BinaryText, which has no header.
bool WholeBinaryTextCells(std::string_view head, std::uint64_t length);

class BinaryTextDecoder final : public PictureDecoder {
 public:
  explicit BinaryTextDecoder(ArtPicture& picture) : grid_(picture.grid) {}

  void Feed(std::string_view bytes) override;
  bool Done() const override { return grid_.RowsCut(); }
  int RowsReached() const override { return static_cast<int>(row_); }

 private:
  void Emit(std::uint8_t character, std::uint8_t attribute, int width);
  // The current row's cells, fetched once, at its start (again while there are none).
  void FetchRow();
  // On by `cells` cells, to the next row at the end of one.
  void Advance(int cells, int width);

  ArtGrid& grid_;
  long long row_ = 0;  // of the next cell
  int column_ = 0;
  std::optional<std::uint8_t> character_;  // the first byte of a cell not yet complete
  ArtCell* cells_ = nullptr;               // the current row's
};

}  // namespace kolvare
