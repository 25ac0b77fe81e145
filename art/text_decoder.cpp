// A byte that cannot continue a sequence ends it unfinished and is then read as text, so a
// sequence cut by a stray byte costs only itself; 1Ah ends the picture even inside a sequence.
#include "art/text_decoder.h"

#include <optional>

namespace kolvare {
namespace {

constexpr std::uint8_t kEndOfText = 0x1A;
constexpr std::uint8_t kEscape = 0x1B;

// 0, 1 and 2; others (xterm's 3J, which clears its scrollback) mean nothing on a picture.
std::optional<EraseSpan> SpanOf(int parameter) {
  switch (parameter) {
    case 0:
      return EraseSpan::ToEnd;
    case 1:
      return EraseSpan::FromStart;
    case 2:
      return EraseSpan::Whole;
    default:
      return std::nullopt;
  }
}

}  // namespace

void TextDecoder::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    if (Done()) return;
    const auto byte = static_cast<std::uint8_t>(c);
    if (state_ == State::Text && byte >= 0x20) {  // most of a picture: a glyph to draw
      cursor_.Draw(byte, pen_.Attribute());
      continue;
    }
    if (byte == kEndOfText) {
      state_ = State::Ended;
      return;
    }
    switch (state_) {
      case State::Text:
        Text(byte);
        break;
      case State::Escape:
        if (byte == '[') {
          sequence_.Start();
          state_ = State::Sequence;
        } else {
          state_ = State::Text;
          Text(byte);
        }
        break;
      case State::Sequence:
        switch (sequence_.Take(byte)) {
          case ControlSequence::Step::Pending:
            break;
          case ControlSequence::Step::Complete:
            state_ = State::Text;
            if (sequence_.Obeyed()) Obey(sequence_);
            break;
          case ControlSequence::Step::Abandoned:
            state_ = State::Text;
            Text(byte);
            break;
        }
        break;
      case State::Ended:
        return;
    }
  }
}

void TextDecoder::Text(std::uint8_t byte) {
  switch (byte) {
    case '\r':
      cursor_.CarriageReturn();
      return;
    case '\n':
      cursor_.LineFeed();
      return;
    case '\t':
      cursor_.Tab();
      return;
    case kEscape:
      if (escapes_ == EscapeSequences::Obeyed) {
        state_ = State::Escape;
        return;
      }
      break;
    default:
      break;
  }
  cursor_.Draw(byte, pen_.Attribute());
}

void TextDecoder::Obey(const ControlSequence& sequence) {
  const long long count = sequence.CountAt(0);
  switch (sequence.Final()) {
    case 'A':
      cursor_.MoveBy(0, -count);
      break;
    case 'B':
      cursor_.MoveBy(0, count);
      break;
    case 'C':
      cursor_.MoveBy(count, 0);
      break;
    case 'D':
      cursor_.MoveBy(-count, 0);
      break;
    case 'H':
    case 'f':
      cursor_.MoveTo(sequence.CountAt(1) - 1LL, count - 1);
      break;
    case 'J':
      if (const auto span = SpanOf(sequence.ValueAt(0)))
        cursor_.EraseDisplay(*span, pen_.Attribute());
      break;
    case 'K':
      if (const auto span = SpanOf(sequence.ValueAt(0))) cursor_.EraseLine(*span, pen_.Attribute());
      break;
    case 'm':
      pen_.Select(sequence.Parameters());
      break;
    case 's':
      savedColumn_ = cursor_.Column();
      savedRow_ = cursor_.Row();
      break;
    case 'u':
      cursor_.MoveTo(savedColumn_, savedRow_);
      break;
    default:
      break;
  }
}

}  // namespace kolvare
