// Rows are counted in a 64-bit number: a file of any length stays countable.
#include "art/decoders/binary_text_decoder.h"

#include <algorithm>

namespace kolvare {

bool WholeBinaryTextCells(std::string_view, std::uint64_t length) {
  return length > 0 && length % 2 == 0;
}

void BinaryTextDecoder::Feed(std::string_view bytes) {
  const int width = grid_.Width();
  std::size_t at = 0;
  if (character_ && !bytes.empty()) {  // the cell the last chunk left half done
    Emit(*character_, static_cast<std::uint8_t>(bytes[0]), width);
    character_.reset();
    at = 1;
  }
  while (at + 1 < bytes.size() && !Done()) {  // a row's piece at a time, its cells fetched once
    FetchRow();
    const auto count = std::min((bytes.size() - at) / 2, static_cast<std::size_t>(width - column_));
    if (cells_ != nullptr) {
      ArtCell* const cells = cells_ + column_;
      for (std::size_t cell = 0; cell < count; ++cell, at += 2)
        cells[cell] = ArtCell::OfAttribute(static_cast<std::uint8_t>(bytes[at]),
                                           static_cast<std::uint8_t>(bytes[at + 1]));
    } else {
      at += 2 * count;
    }
    Advance(static_cast<int>(count), width);
  }
  if (at + 1 == bytes.size() && !Done()) character_ = static_cast<std::uint8_t>(bytes[at]);
}

void BinaryTextDecoder::FetchRow() {
  if (column_ == 0 || cells_ == nullptr)
    cells_ = grid_.WritableRow(static_cast<int>(std::min<long long>(row_, grid_.RowLimit())));
}

void BinaryTextDecoder::Advance(int cells, int width) {
  column_ += cells;
  if (column_ == width) {
    column_ = 0;
    ++row_;
  }
}

void BinaryTextDecoder::Emit(std::uint8_t character, std::uint8_t attribute, int width) {
  FetchRow();
  if (cells_ != nullptr) cells_[column_] = ArtCell::OfAttribute(character, attribute);
  Advance(1, width);
}

}  // namespace kolvare
