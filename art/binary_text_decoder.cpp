// Cells are counted in a 64-bit number: a file of any length stays countable.
#include "art/binary_text_decoder.h"

#include <algorithm>

namespace kolvare {

void BinaryTextDecoder::Feed(std::string_view bytes) {
  const long long width = grid_.Width();
  for (const char c : bytes) {
    if (Done()) return;
    const auto byte = static_cast<std::uint8_t>(c);
    if (!character_) {
      character_ = byte;
      continue;
    }
    grid_.Put(static_cast<int>(cell_ % width),
              static_cast<int>(std::min<long long>(cell_ / width, grid_.RowLimit())),
              ArtCell::OfAttribute(*character_, byte));
    character_.reset();
    ++cell_;
  }
}

}  // namespace kolvare
