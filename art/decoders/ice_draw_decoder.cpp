// Cells past the rows kept are still read, so the font and palette at the end are found.
#include "art/decoders/ice_draw_decoder.h"

#include <algorithm>

namespace kolvare {
namespace {

constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kFontBytes = 256 * 16;
constexpr std::size_t kPaletteBytes = 48;
constexpr std::uint8_t kVersionMark = 0x04;

}  // namespace

IceDrawDecoder::IceDrawDecoder(ArtPicture& picture, int rowLimit, std::uint64_t contentBytes)
    : picture_(picture),
      rowLimit_(rowLimit),
      cellBytes_(contentBytes >= kHeaderBytes + kFontBytes + kPaletteBytes
                     ? contentBytes - kHeaderBytes - kFontBytes - kPaletteBytes
                 : contentBytes == 0 ? UINT64_MAX
                                     : 0) {
  picture_.iceColours = IceColours::BrightBackground;
}

void IceDrawDecoder::Feed(std::string_view bytes) {
  while (!bytes.empty() && stage_ != Stage::Done) {
    switch (stage_) {
      case Stage::Header:
        if (Gather(bytes, kHeaderBytes)) ReadHeader();
        break;
      case Stage::Cells:
        Cell(static_cast<std::uint8_t>(bytes.front()));
        bytes.remove_prefix(1);
        if (++position_ == cellBytes_) stage_ = Stage::FontAndPalette;
        break;
      case Stage::FontAndPalette:
        if (Gather(bytes, kFontBytes + kPaletteBytes)) KeepFontAndPalette();
        break;
      case Stage::Done:
        break;
    }
  }
}

bool IceDrawDecoder::Gather(std::string_view& bytes, std::size_t wanted) {
  const std::size_t taken = std::min(wanted - gathered_.size(), bytes.size());
  gathered_.append(bytes.substr(0, taken));
  bytes.remove_prefix(taken);
  return gathered_.size() == wanted;
}

void IceDrawDecoder::ReadHeader() {
  const auto byte = [this](std::size_t at) { return static_cast<std::uint8_t>(gathered_[at]); };
  if (byte(0) != kVersionMark) {
    picture_.unreadable = true;
    stage_ = Stage::Done;
    return;
  }
  const int right = byte(8) | byte(9) << 8;
  const int bottom = byte(10) | byte(11) << 8;
  picture_.grid = ArtGrid(right + 1, rowLimit_);
  windowRows_ = bottom + 1;
  gathered_.clear();
  stage_ = cellBytes_ == 0 ? Stage::FontAndPalette : Stage::Cells;
}

void IceDrawDecoder::Cell(std::uint8_t byte) {
  pending_[pendingBytes_++] = byte;
  const bool run = pending_[0] == 0x01 && pendingBytes_ >= 2 && pending_[1] == 0x00;
  if (!run && pendingBytes_ == 2) {
    pendingBytes_ = 0;
    Emit(pending_[0], pending_[1]);
  } else if (run && pendingBytes_ == 6) {
    pendingBytes_ = 0;
    const int count = pending_[2] | pending_[3] << 8;
    for (int repeat = 0; repeat < count && !picture_.grid.RowsCut(); ++repeat)
      Emit(pending_[4], pending_[5]);
  }
}

void IceDrawDecoder::Emit(std::uint8_t character, std::uint8_t attribute) {
  ArtGrid& grid = picture_.grid;
  const long long row = cell_ / grid.Width();
  if (row >= windowRows_) return;  // iCE Draw saves its whole page: below the window is no picture
  if (row >= grid.RowLimit()) {
    grid.ReachHeight(grid.RowLimit() + 1);  // marks the cut
    return;
  }
  const int column = static_cast<int>(cell_ % grid.Width());
  if (column == 0 || rowCells_ == nullptr)  // a row's cells are fetched once, at its start
    rowCells_ = grid.WritableRow(static_cast<int>(row));
  if (rowCells_ != nullptr) rowCells_[column] = ArtCell::OfAttribute(character, attribute);
  ++cell_;
}

void IceDrawDecoder::KeepFontAndPalette() {
  picture_.font.characters = 256;
  picture_.font.height = 16;
  picture_.font.bitmaps.assign(gathered_.begin(), gathered_.begin() + kFontBytes);
  KeepSixBitPalette(picture_, std::string_view(gathered_).substr(kFontBytes, kPaletteBytes));
  gathered_.clear();
  gathered_.shrink_to_fit();
  stage_ = Stage::Done;
}

}  // namespace kolvare
