// A byte that cannot continue a sequence or code ends it unfinished and is then read as text, so
// a sequence cut by a stray byte costs only itself; 1Ah ends the picture even inside a sequence,
// but not as an Avatar argument, where every byte value is a number.
#include "art/decoders/text_decoder.h"

#include <optional>

namespace kolvare {
namespace {

constexpr std::uint8_t kEndOfText = 0x1A;
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kBell = 0x07;
constexpr std::uint8_t kStringTerminator = '\\';  // after ESC
constexpr std::uint8_t kAvatarCommand = 0x16;     // ^V
constexpr std::uint8_t kAvatarRepeat = 0x19;      // ^Y
constexpr std::uint8_t kAvatarClear = 0x0C;       // ^L
constexpr std::uint8_t kAvatarDefaultAttribute = 0x03;
constexpr std::string_view kClearScreenCode = "@CLS@";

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

// The byte after ESC that opens OSC, DCS, APC, PM or SOS.
bool OpensString(std::uint8_t byte) {
  return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

}  // namespace

TextDecoder::TextDecoder(ArtPicture& picture, TextDialect dialect)
    : grid_(picture.grid),
      cursor_(picture.grid),
      dialect_(dialect),
      atSign_(dialect == TextDialect::PcBoard ? '@' : kEndOfText) {
  if (dialect == TextDialect::Avatar) pen_.SetAttribute(kAvatarDefaultAttribute);
}

void TextDecoder::Feed(std::string_view bytes) {
  const char* next = bytes.data();
  const char* const end = next + bytes.size();
  while (next != end && !Done()) {
    if (state_ == State::Text) {
      next = ReadText(next, end);
    } else {
      Take(static_cast<std::uint8_t>(*next++));
    }
  }
}

// Most of a picture is runs of glyphs between colour sequences: the runs are drawn a row's piece
// at a time, and a sequence that lies whole in the chunk is obeyed without going through the
// states. Returns where the byte-by-byte reading has to take over.
const char* TextDecoder::ReadText(const char* next, const char* end) {
  // In a local, so it stays in a register: to the compiler any cell stored might have changed it.
  const std::uint8_t atSign = atSign_;
  const auto drawn = [atSign](std::uint8_t glyph) { return Drawn(glyph, atSign); };
  while (next != end && !Done()) {
    const auto byte = static_cast<std::uint8_t>(*next);
    if (drawn(byte)) {
      next += cursor_.DrawRun(next, static_cast<std::size_t>(end - next), drawn, pen_.Cell());
      continue;
    }
    if (byte == kEscape && dialect_ != TextDialect::Ascii) {
      if (const char* after = WholeSequence(next, end)) {
        next = after;
        continue;
      }
    }
    Take(byte);
    ++next;
    if (state_ != State::Text) return next;
  }
  return next;
}

// The sequence the ESC at `escape` opens, when it completes before `end`; then its end, else
// nullptr, and nothing has changed: the states read it again byte by byte. A remembered colour
// sequence, by far the most common, costs no more than a look in the memo.
const char* TextDecoder::WholeSequence(const char* escape, const char* end) {
  if (end - escape < 3 || escape[1] != '[') return nullptr;
  if (const char* after = memo_.Select(pen_, escape + 2, end)) return after;
  if (const char* after = pen_.SelectPlainRgb(escape + 2, end)) return after;
  return WholeParameters(escape + 2, end);
}

const char* TextDecoder::WholeParameters(const char* parameters, const char* end) {
  sequence_.Start();
  for (const char* at = sequence_.TakeParameters(parameters, end); at != end; ++at) {
    const auto byte = static_cast<std::uint8_t>(*at);
    if (byte == kEndOfText) return nullptr;
    switch (sequence_.Take(byte)) {
      case ControlSequence::Step::Pending:
        break;
      case ControlSequence::Step::Complete:
        if (sequence_.Obeyed()) Obey(sequence_);
        return at + 1;
      case ControlSequence::Step::Abandoned:
        return nullptr;
    }
  }
  return nullptr;
}

void TextDecoder::Take(std::uint8_t byte) {
  if (byte == kEndOfText && state_ != State::Arguments) {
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
      } else if (OpensString(byte)) {
        stringBytes_ = 0;
        state_ = State::ControlString;
      } else {
        state_ = State::Text;
        Text(byte);
      }
      break;
    case State::Sequence:
      SequenceByte(byte);
      break;
    case State::ControlString:
      StringByte(byte);
      break;
    case State::EscapeInString:
      if (byte == kStringTerminator) {
        state_ = State::Text;
      } else {  // the string was cut short, and the ESC opens what follows
        state_ = State::Escape;
        Take(byte);
      }
      break;
    case State::AtCode:
      AtCode(byte);
      break;
    case State::AvatarCommand:
      AvatarCommand(byte);
      break;
    case State::Arguments:
      Argument(byte);
      break;
    case State::Ended:
      break;
  }
}

void TextDecoder::SequenceByte(std::uint8_t byte) {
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
}

void TextDecoder::StringByte(std::uint8_t byte) {
  if (byte == kBell) {
    state_ = State::Text;
  } else if (byte == kEscape) {
    state_ = State::EscapeInString;
  } else if (++stringBytes_ > kMostControlStringBytes) {
    state_ = State::Text;
    Text(byte);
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
      if (dialect_ != TextDialect::Ascii) {
        state_ = State::Escape;
        return;
      }
      break;
    case '@':
      if (dialect_ == TextDialect::PcBoard) {
        atCode_[0] = '@';
        atCodeLength_ = 1;
        state_ = State::AtCode;
        return;
      }
      break;
    case kAvatarCommand:
      if (dialect_ == TextDialect::Avatar) {
        state_ = State::AvatarCommand;
        return;
      }
      break;
    case kAvatarRepeat:
      if (dialect_ == TextDialect::Avatar) {
        Await(Command::Repeat, 2);
        return;
      }
      break;
    case kAvatarClear:
      if (dialect_ == TextDialect::Avatar) {
        pen_.SetAttribute(kAvatarDefaultAttribute);
        cursor_.EraseDisplay(EraseSpan::Whole, pen_.Cell());
        return;
      }
      break;
    default:
      break;
  }
  cursor_.Draw(byte, pen_.Cell());
}

void TextDecoder::Obey(const ControlSequence& sequence) {
  if (sequence.Final() == 'm') {  // most sequences of a picture
    pen_.Select(sequence.Parameters(), sequence.ColonJoined());
    return;
  }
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
      if (const auto span = SpanOf(sequence.ValueAt(0))) cursor_.EraseDisplay(*span, pen_.Cell());
      break;
    case 'K':
      if (const auto span = SpanOf(sequence.ValueAt(0))) cursor_.EraseLine(*span, pen_.Cell());
      break;
    case 't':
      pen_.SelectRgb(sequence.Parameters());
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

// "@X" and two hex digits (background with blink, then foreground), or "@CLS@".
void TextDecoder::AtCode(std::uint8_t byte) {
  const std::string_view before(atCode_.data(), atCodeLength_);
  atCode_[atCodeLength_++] = static_cast<char>(byte);
  const std::string_view code(atCode_.data(), atCodeLength_);
  const bool attributeCode = code.size() >= 2 && (code[1] == 'X' || code[1] == 'x');
  bool continues = false;
  if (attributeCode) {
    continues = code.size() == 2 || HexDigit(code.back()).has_value();
    if (continues && code.size() == 4) {
      state_ = State::Text;
      pen_.SetAttribute(static_cast<std::uint8_t>(*HexDigit(code[2]) << 4 | *HexDigit(code[3])));
      return;
    }
  } else if (kClearScreenCode.starts_with(code)) {
    continues = true;
    if (code == kClearScreenCode) {
      state_ = State::Text;
      cursor_.EraseDisplay(EraseSpan::Whole, pen_.Cell());
      return;
    }
  }
  if (continues) return;
  // Not a code: what came before `byte` is text, its first byte drawn and the rest read again.
  state_ = State::Text;
  const std::array<char, 5> text = atCode_;
  const std::size_t length = before.size();
  cursor_.Draw(static_cast<std::uint8_t>(text[0]), pen_.Cell());
  for (std::size_t at = 1; at < length; ++at) Take(static_cast<std::uint8_t>(text[at]));
  Take(byte);
}

// ^V^A attribute, ^V^B blink, ^V^C-^V^F up, down, left, right, ^V^G clear to the end of the
// line, ^V^H row column; any other command byte is dropped with the ^V.
void TextDecoder::AvatarCommand(std::uint8_t byte) {
  state_ = State::Text;
  switch (byte) {
    case 0x01:
      Await(Command::Attribute, 1);
      break;
    case 0x02:
      pen_.SetBlink(true);
      break;
    case 0x03:
      cursor_.MoveBy(0, -1);
      break;
    case 0x04:
      cursor_.MoveBy(0, 1);
      break;
    case 0x05:
      cursor_.MoveBy(-1, 0);
      break;
    case 0x06:
      cursor_.MoveBy(1, 0);
      break;
    case 0x07:
      cursor_.EraseLine(EraseSpan::ToEnd, pen_.Cell());
      break;
    case 0x08:
      Await(Command::Position, 2);
      break;
    default:
      break;
  }
}

void TextDecoder::Await(Command command, int count) {
  command_ = command;
  argumentsRead_ = 0;
  argumentsNeeded_ = count;
  state_ = State::Arguments;
}

void TextDecoder::Argument(std::uint8_t byte) {
  arguments_[static_cast<std::size_t>(argumentsRead_++)] = byte;
  if (argumentsRead_ < argumentsNeeded_) return;
  state_ = State::Text;
  switch (command_) {
    case Command::Attribute:
      pen_.SetAttribute(arguments_[0] & 0x7F);  // blink is ^V^B's
      break;
    case Command::Position:
      cursor_.MoveTo(arguments_[1] - 1LL, arguments_[0] - 1LL);
      break;
    case Command::Repeat:
      for (int count = 0; count < arguments_[1] && !Done(); ++count)
        cursor_.Draw(arguments_[0], pen_.Cell());
      break;
  }
}

}  // namespace kolvare
