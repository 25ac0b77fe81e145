// The grid is made once the header gives the width; cells past the rows kept are not read, and
// the rows the header declares beyond them mark the picture as cut. The palette and font are
// gathered whole before the cells start.
#include "art/decoders/xbin_decoder.h"

#include <algorithm>

namespace kolvare {
namespace {

constexpr std::string_view kMagic = "XBIN\x1A";
constexpr std::size_t kPaletteBytes = 48;

enum Flag : std::uint8_t {
  kOwnPalette = 0x01,
  kOwnFont = 0x02,
  kCompressed = 0x04,
  kNonBlink = 0x08,
  kFiveTwelveCharacters = 0x10,
};

enum Repeat : int { kNothing = 0, kCharacter = 1, kAttribute = 2, kBoth = 3 };

}  // namespace

void XBinDecoder::Feed(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size() && stage_ != Stage::Done; ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    switch (stage_) {
      case Stage::Header:
        header_[headerBytes_++] = byte;
        if (headerBytes_ == header_.size()) ReadHeader();
        break;
      case Stage::PaletteAndFont: {
        // Taken a chunk at a time, not a byte at a time.
        const std::size_t taken = std::min(extraBytes_ - extra_.size(), bytes.size() - i);
        extra_.append(bytes.substr(i, taken));
        i += taken - 1;
        if (extra_.size() == extraBytes_) KeepPaletteAndFont();
        break;
      }
      case Stage::Plain:
        Plain(byte);
        break;
      case Stage::Compressed:
        Compressed(byte);
        break;
      case Stage::Done:
        break;
    }
  }
}

void XBinDecoder::ReadHeader() {
  if (!std::equal(kMagic.begin(), kMagic.end(), header_.begin())) {
    picture_.unreadable = true;
    stage_ = Stage::Done;
    return;
  }
  const int width = header_[5] | header_[6] << 8;
  const int height = header_[7] | header_[8] << 8;
  const int fontHeight = header_[9];
  const std::uint8_t flags = header_[10];
  picture_.grid = ArtGrid(std::max(width, 1), rowLimit_);
  picture_.grid.ReachHeight(width == 0 ? 0 : height);
  cellsToRead_ = width == 0 ? 0 : static_cast<long long>(width) * picture_.grid.Height();
  compressed_ = (flags & kCompressed) != 0;
  if (flags & kNonBlink) picture_.iceColours = IceColours::BrightBackground;
  ownPalette_ = (flags & kOwnPalette) != 0;
  if (ownPalette_) extraBytes_ += kPaletteBytes;
  if (flags & kOwnFont) {
    fontCharacters_ = flags & kFiveTwelveCharacters ? 512 : 256;
    fontHeight_ = fontHeight;
    extraBytes_ += static_cast<std::size_t>(fontHeight) * static_cast<std::size_t>(fontCharacters_);
  }
  if (extraBytes_ > 0) {
    stage_ = Stage::PaletteAndFont;
  } else {
    StartCells();
  }
}

void XBinDecoder::KeepPaletteAndFont() {
  std::string_view rest = extra_;
  if (ownPalette_) {
    KeepSixBitPalette(picture_, rest.substr(0, kPaletteBytes));
    rest.remove_prefix(kPaletteBytes);
  }
  if (fontCharacters_ != 0) {
    picture_.font.characters = fontCharacters_;
    picture_.font.height = fontHeight_;
    picture_.font.bitmaps.assign(rest.begin(), rest.end());
  }
  extra_.clear();
  extra_.shrink_to_fit();
  StartCells();
}

void XBinDecoder::StartCells() {
  stage_ = cell_ >= cellsToRead_ ? Stage::Done : compressed_ ? Stage::Compressed : Stage::Plain;
  next_ = compressed_ ? Next::RunHeader : Next::Character;
}

void XBinDecoder::Plain(std::uint8_t byte) {
  if (next_ == Next::Character) {
    character_ = byte;
    next_ = Next::Attribute;
    return;
  }
  attribute_ = byte;
  next_ = Next::Character;
  Emit();
}

void XBinDecoder::Compressed(std::uint8_t byte) {
  switch (next_) {
    case Next::RunHeader:
      repeat_ = byte >> 6;
      runLeft_ = (byte & 0x3F) + 1;
      next_ = repeat_ == kAttribute ? Next::Attribute : Next::Character;
      return;
    case Next::Character:
      character_ = byte;
      if (repeat_ == kAttribute) {
        Emit();
      } else {
        next_ = Next::Attribute;
      }
      return;
    case Next::Attribute:
      attribute_ = byte;
      if (repeat_ == kAttribute) {
        next_ = Next::Character;  // the repeated attribute is read; its characters follow
      } else {
        while (repeat_ == kBoth && runLeft_ > 1 && stage_ != Stage::Done) Emit();
        if (stage_ != Stage::Done) Emit();
      }
      return;
  }
}

// One cell at the next position; then what the run reads next, or the next run.
void XBinDecoder::Emit() {
  const long long width = picture_.grid.Width();
  const int column = static_cast<int>(cell_ % width);
  if (column == 0 || rowCells_ == nullptr)  // a row's cells are fetched once, at its start
    rowCells_ = picture_.grid.WritableRow(static_cast<int>(cell_ / width));
  if (rowCells_ != nullptr) rowCells_[column] = ArtCell::OfAttribute(character_, attribute_);
  if (++cell_ >= cellsToRead_) {
    stage_ = Stage::Done;
    return;
  }
  if (!compressed_) return;
  if (--runLeft_ == 0) {
    next_ = Next::RunHeader;
  } else if (repeat_ == kNothing || repeat_ == kAttribute) {
    next_ = Next::Character;
  } else {
    next_ = Next::Attribute;
  }
}

}  // namespace kolvare
