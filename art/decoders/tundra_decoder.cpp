// Positions are clamped into the grid like an ANSI cursor's: a row past the rows kept waits just
// below them, so a position that comes back is still drawn.
#include "art/decoders/tundra_decoder.h"

#include <algorithm>

namespace kolvare {
namespace {

constexpr std::string_view kHeader = "\x18TUNDRA24";
enum Command : std::uint8_t { kPosition = 1, kForeground = 2, kBackground = 4, kBoth = 6 };

std::size_t OperandsOf(std::uint8_t command) {
  switch (command) {
    case kPosition:
      return 8;
    case kForeground:
    case kBackground:
      return 5;
    case kBoth:
      return 9;
    default:
      return 0;
  }
}

}  // namespace

void TundraDecoder::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    if (Done()) return;
    Take(static_cast<std::uint8_t>(c));
  }
}

void TundraDecoder::Take(std::uint8_t byte) {
  if (stage_ == Stage::Header) {
    if (byte != static_cast<std::uint8_t>(kHeader[headerBytes_])) {
      picture_.unreadable = true;
      stage_ = Stage::Done;
    } else if (++headerBytes_ == kHeader.size()) {
      stage_ = Stage::Stream;
    }
    return;
  }
  if (command_ != 0) {
    operands_[operandBytes_++] = byte;
    if (operandBytes_ == operandsNeeded_) Obey();
    return;
  }
  if (const std::size_t needed = OperandsOf(byte); needed != 0) {
    command_ = byte;
    operandBytes_ = 0;
    operandsNeeded_ = needed;
    return;
  }
  Draw(byte);
}

void TundraDecoder::Obey() {
  const auto number = [this](std::size_t at) {
    return static_cast<long long>(operands_[at]) << 24 | operands_[at + 1] << 16 |
           operands_[at + 2] << 8 | operands_[at + 3];
  };
  const auto colour = [this](std::size_t at) {
    return ArtColour::OfRgb({operands_[at + 1], operands_[at + 2], operands_[at + 3]});
  };
  const std::uint8_t command = command_;
  command_ = 0;
  switch (command) {
    case kPosition:
      row_ = static_cast<int>(std::min<long long>(number(0), picture_.grid.RowLimit()));
      column_ = static_cast<int>(std::min<long long>(number(4), picture_.grid.Width() - 1));
      return;
    case kForeground:
      foreground_ = colour(1);
      break;
    case kBackground:
      background_ = colour(1);
      break;
    case kBoth:
      foreground_ = colour(1);
      background_ = colour(5);
      break;
  }
  Draw(operands_[0]);
}

void TundraDecoder::Draw(std::uint8_t character) {
  picture_.grid.Put(column_, row_, ArtCell(character, foreground_, background_, false));
  if (++column_ == picture_.grid.Width()) {
    column_ = 0;
    row_ = std::min(row_ + 1, picture_.grid.RowLimit());
  }
}

}  // namespace kolvare
