// TundraDraw: a 9-byte header (18h, "TUNDRA24"), then a stream in which 01h is followed by a
// position (row, column: 32-bit big-endian numbers), 02h by a character and a foreground, 04h by
// a character and a background, 06h by a character, a foreground and a background (each colour
// four bytes, 00h red green blue); every other byte is a character drawn in the current colours,
// 80 to a row.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "art/art_picture.h"
#include "art/decoders/picture_decoder.h"

namespace kolvare {

class TundraDecoder final : public PictureDecoder {
 public:
  explicit TundraDecoder(ArtPicture& picture) : picture_(picture) {}

  void Feed(std::string_view bytes) override;
  bool Done() const override {
    return stage_ == Stage::Done || (picture_.grid.RowsCut() && !picture_.grid.LimitedByBudget());
  }
  int RowsReached() const override { return row_; }

 private:
  enum class Stage { Header, Stream, Done };

  void Take(std::uint8_t byte);
  void Obey();
  void Draw(std::uint8_t character);

  ArtPicture& picture_;
  Stage stage_ = Stage::Header;
  std::size_t headerBytes_ = 0;
  std::uint8_t command_ = 0;  // the command whose bytes are being read; 0 none
  std::array<std::uint8_t, 9> operands_{};
  std::size_t operandBytes_ = 0;
  std::size_t operandsNeeded_ = 0;
  ArtColour foreground_ = ArtColour::Indexed(7);
  ArtColour background_ = ArtColour::Indexed(0);
  int column_ = 0;
  int row_ = 0;
};

}  // namespace kolvare
