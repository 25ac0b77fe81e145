// The header is gathered whole, a chunk at a time.
#include "art/decoders/artworx_decoder.h"

#include <algorithm>
#include <array>

namespace kolvare {
namespace {

constexpr std::size_t kPaletteBytes = 64 * 3;
constexpr std::size_t kFontBytes = 256 * 16;
constexpr std::size_t kHeaderBytes = 1 + kPaletteBytes + kFontBytes;
constexpr std::size_t kRowBytes = 2 * kDefaultWidth;
constexpr char kVersion = 0x01;
constexpr std::array<std::size_t, 16> kTextColourEntries = {0,  1,  2,  3,  4,  5,  20, 7,
                                                            56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

bool ArtWorxStructure(std::string_view head, std::uint64_t length) {
  if (length < kHeaderBytes || (length - kHeaderBytes) % kRowBytes != 0) return false;
  if (head.size() < 1 + kPaletteBytes || head[0] != kVersion) return false;
  return std::all_of(head.begin() + 1, head.begin() + 1 + kPaletteBytes,
                     [](char value) { return static_cast<std::uint8_t>(value) < 64; });
}

ArtWorxDecoder::ArtWorxDecoder(ArtPicture& picture, int rowLimit)
    : picture_(picture), cells_(picture) {
  picture_.iceColours = IceColours::BrightBackground;
  picture_.grid = ArtGrid(kDefaultWidth, rowLimit);
}

void ArtWorxDecoder::Feed(std::string_view bytes) {
  if (!inCells_) {
    const std::size_t taken = std::min(kHeaderBytes - header_.size(), bytes.size());
    header_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    if (header_.size() < kHeaderBytes) return;
    KeepHeader();
  }
  cells_.Feed(bytes);
}

void ArtWorxDecoder::KeepHeader() {
  const auto byte = [this](std::size_t at) { return static_cast<std::uint8_t>(header_[at]); };
  for (std::size_t colour = 0; colour < kTextColourEntries.size(); ++colour) {
    const std::size_t at = 1 + 3 * kTextColourEntries[colour];
    picture_.palette[colour] = SixBitColour(byte(at), byte(at + 1), byte(at + 2));
  }
  picture_.ownPalette = true;
  picture_.font.characters = 256;
  picture_.font.height = 16;
  picture_.font.bitmaps.assign(header_.begin() + 1 + kPaletteBytes, header_.end());
  header_.clear();
  header_.shrink_to_fit();
  inCells_ = true;
}

}  // namespace kolvare
