// Rows are counted in a 64-bit number: a file of any length stays countable.
#include "art/binary_text_decoder.h"

#include <algorithm>

namespace kolvare {

void BinaryTextDecoder::Feed(std::string_view bytes) {
  const int width = grid_.Width();
  std::size_t at = 0;
  if (character_ && !bytes.empty()) {  // the cell the last chunk left half done
    Emit(*character_, static_cast<std::uint8_t>(bytes[0]), width);
    character_.reset();
    at = 1;
  }
  for (; at + 1 < bytes.size() && !Done(); at += 2)
    Emit(static_cast<std::uint8_t>(bytes[at]), static_cast<std::uint8_t>(bytes[at + 1]), width);
  if (at + 1 == bytes.size() && !Done()) character_ = static_cast<std::uint8_t>(bytes[at]);
}

void BinaryTextDecoder::Emit(std::uint8_t character, std::uint8_t attribute, int width) {
  if (column_ == 0 || cells_ == nullptr)  // a row's cells are fetched once, at its start
    cells_ = grid_.WritableRow(static_cast<int>(std::min<long long>(row_, grid_.RowLimit())));
  if (cells_ != nullptr) cells_[column_] = ArtCell::OfAttribute(character, attribute);
  if (++column_ == width) {
    column_ = 0;
    ++row_;
  }
}

}  // namespace kolvare
