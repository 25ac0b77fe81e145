// XBin: an 11-byte header ("XBIN", 1Ah, width, height, font height, flags), the file's own palette
// (48 bytes of 6-bit values) and font (font height x 256 or 512 bytes) when the flags say so, kept
// in the picture, then width x height cells, plain or run-length compressed. Runs are a byte whose
// top two bits say what repeats (nothing, the character, the attribute, both) and whose low six
// bits are the length less one, followed by the bytes that do not repeat. The header's non-blink
// flag means iCE colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "art/art_picture.h"
#include "art/decoders/picture_decoder.h"

namespace kolvare {

class XBinDecoder final : public PictureDecoder {
 public:
  XBinDecoder(ArtPicture& picture, int rowLimit) : picture_(picture), rowLimit_(rowLimit) {}

  void Feed(std::string_view bytes) override;
  bool Done() const override { return stage_ == Stage::Done; }
  int RowsReached() const override { return static_cast<int>(cell_ / picture_.grid.Width()); }

 private:
  enum class Stage { Header, PaletteAndFont, Plain, Compressed, Done };
  enum class Next { RunHeader, Character, Attribute };

  void ReadHeader();
  void KeepPaletteAndFont();
  void StartCells();
  void Plain(std::uint8_t byte);
  void Compressed(std::uint8_t byte);
  void Emit();

  ArtPicture& picture_;
  int rowLimit_;
  Stage stage_ = Stage::Header;
  std::array<std::uint8_t, 11> header_{};
  std::size_t headerBytes_ = 0;
  std::size_t extraBytes_ = 0;  // palette and font
  std::string extra_;
  bool ownPalette_ = false;
  int fontCharacters_ = 0;
  int fontHeight_ = 0;
  bool compressed_ = false;
  long long cell_ = 0;
  long long cellsToRead_ = 0;
  Next next_ = Next::Character;
  int repeat_ = 0;  // what the run repeats, from its top two bits
  int runLeft_ = 0;
  std::uint8_t character_ = 0;
  std::uint8_t attribute_ = 0;
  ArtCell* rowCells_ = nullptr;  // the current row's
};

}  // namespace kolvare
