#include "platform/terminal/key_decoder.h"

#include <array>
#include <cstdint>

#include "platform/console/cp437.h"
#include "platform/text/utf8.h"

namespace kolvare {
namespace {

// PC scan codes of the US keyboard for printable ASCII; shifted characters share their key's code.
constexpr std::array<std::uint8_t, 128> kScanCodes = [] {
  std::array<std::uint8_t, 128> codes{};
  const auto row = [&codes](std::string_view keys, std::uint8_t first) {
    for (const char c : keys) codes[static_cast<std::uint8_t>(c)] = first++;
  };
  row("1234567890-=", 0x02);
  row("!@#$%^&*()_+", 0x02);
  row("qwertyuiop[]", 0x10);
  row("QWERTYUIOP{}", 0x10);
  row("asdfghjkl;'`", 0x1E);
  row("ASDFGHJKL:\"~", 0x1E);
  row("\\", 0x2B);
  row("|", 0x2B);
  row("zxcvbnm,./", 0x2C);
  row("ZXCVBNM<>?", 0x2C);
  codes[' '] = 0x39;
  return codes;
}();

constexpr TerminalInput Key(KeyWord key) {
  return {InputKind::Key, key};
}
constexpr TerminalInput Extended(std::uint8_t scanCode) {
  return Key(MakeKeyWord(scanCode, 0));
}

// A decoded front of the byte stream: `consumed` bytes, which gave `input` or were dropped.
// Nothing consumed means the front is an unfinished sequence.
struct Step {
  std::size_t consumed = 0;
  std::optional<TerminalInput> input;
};
constexpr Step Unfinished() {
  return {};
}
constexpr Step Dropped(std::size_t consumed) {
  return {consumed, std::nullopt};
}
constexpr Step Gives(std::size_t consumed, TerminalInput input) {
  return {consumed, input};
}

bool IsLetter(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Alt held with an ASCII key: letters and the digit row have BIOS key words, nothing else does.
std::optional<TerminalInput> AltKey(std::uint8_t c) {
  if (IsLetter(c)) return Extended(kScanCodes[c]);
  if (std::string_view("1234567890-=").find(static_cast<char>(c)) != std::string_view::npos)
    return Extended(static_cast<std::uint8_t>(kScanCodes[c] + 0x76));
  return std::nullopt;
}

std::optional<TerminalInput> ControlKey(std::uint8_t c) {
  switch (c) {
    case 0x00:
      return std::nullopt;
    case 0x03:
      return TerminalInput{InputKind::Break};
    case 0x1A:
      return TerminalInput{InputKind::Suspend};
    case 0x08:
    case 0x7F:
      return Key(key::kBackspace);
    case 0x09:
      return Key(MakeKeyWord(scan_code::kTab, 0x09));
    case 0x0A:
      return Key(MakeKeyWord(scan_code::kEnter, 0x0A));
    case 0x0D:
      return Key(key::kEnter);
  }
  return Key(MakeKeyWord(kScanCodes[c + 0x40], c));
}

std::optional<TerminalInput> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return Extended(scan_code::kHome);
    case 2:
      return Extended(scan_code::kInsert);
    case 3:
      return Extended(scan_code::kDelete);
    case 4:
    case 8:
      return Extended(scan_code::kEnd);
    case 5:
      return Extended(scan_code::kPageUp);
    case 6:
      return Extended(scan_code::kPageDown);
    case 23:
    case 24:
      return Extended(scan_code::FunctionKey(number - 12));
  }
  // F1-F5 are 11-15 and F6-F10 17-21: the numbers skip 16.
  if (number >= 11 && number <= 15) return Extended(scan_code::FunctionKey(number - 10));
  if (number >= 17 && number <= 21) return Extended(scan_code::FunctionKey(number - 11));
  return std::nullopt;
}

// Cursor keys and the keys that end in a letter, the same after ESC [ and ESC O.
std::optional<TerminalInput> LetterKey(char final) {
  switch (final) {
    case 'A':
      return Extended(scan_code::kUp);
    case 'B':
      return Extended(scan_code::kDown);
    case 'C':
      return Extended(scan_code::kRight);
    case 'D':
      return Extended(scan_code::kLeft);
    case 'H':
      return Extended(scan_code::kHome);
    case 'F':
      return Extended(scan_code::kEnd);
  }
  return std::nullopt;
}

// What the keypad sends in application mode (ESC O and a letter), apart from the cursor keys.
std::optional<TerminalInput> KeypadKey(char final) {
  if (final >= 'P' && final <= 'S') return Extended(scan_code::FunctionKey(1 + final - 'P'));
  if (final == 'M') return Key(key::kEnter);
  constexpr std::string_view kFinals = "jklmnopqrstuvwxyX";
  constexpr std::string_view kCharacters = "*+,-./0123456789=";
  const std::size_t at = kFinals.find(final);
  if (at == std::string_view::npos) return std::nullopt;
  const auto c = static_cast<std::uint8_t>(kCharacters[at]);
  return Key(MakeKeyWord(kScanCodes[c], c));
}

// The key a control sequence stands for, from its parameters and final byte. Keys sent with a
// modifier (a second parameter other than 1) and private sequences have no key word here.
std::optional<TerminalInput> CsiKey(std::string_view parameters, char final) {
  const std::size_t semicolon = parameters.find(';');
  int number = 0;
  for (const char c : parameters.substr(0, semicolon)) {
    if (c < '0' || c > '9' || number > 99) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (semicolon != std::string_view::npos && parameters.substr(semicolon + 1) != "1")
    return std::nullopt;
  if (final == '~') return TildeKey(number);
  if (number > 1) return std::nullopt;
  if (final == 'Z' && parameters.empty()) return Extended(scan_code::kTab);
  return LetterKey(final);
}

// ESC [ ...: parameters and intermediates, then one final byte.
Step ParseCsi(std::string_view bytes) {
  if (bytes.size() < 3) return Unfinished();
  if (bytes[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A..E
    if (bytes.size() < 4) return Unfinished();
    const char final = bytes[3];
    if (final >= 'A' && final <= 'E')
      return Gives(4, Extended(scan_code::FunctionKey(1 + final - 'A')));
    return Dropped(4);
  }
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(bytes[i]);
    if (c >= 0x40 && c <= 0x7E) {
      const std::optional<TerminalInput> input =
          CsiKey(bytes.substr(2, i - 2), static_cast<char>(c));
      return input ? Gives(i + 1, *input) : Dropped(i + 1);
    }
    // A byte that cannot be inside a sequence breaks it off; that byte starts afresh.
    if (c < 0x20 || c > 0x7E) return Dropped(i);
  }
  return Unfinished();
}

// ESC O and one final byte (function keys and the keypad); parameters mean a modifier.
Step ParseSs3(std::string_view bytes) {
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(bytes[i]);
    if ((c >= '0' && c <= '9') || c == ';') continue;
    if (c < 0x40 || c > 0x7E) return Dropped(i);
    if (i > 2) return Dropped(i + 1);
    const char final = static_cast<char>(c);
    std::optional<TerminalInput> input = LetterKey(final);
    if (!input) input = KeypadKey(final);
    return input ? Gives(i + 1, *input) : Dropped(i + 1);
  }
  return Unfinished();
}

// How many bytes the UTF-8 character starting at the front needs, judging by its first byte.
std::size_t Utf8Length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

enum class Utf8State { Complete, Unfinished, Invalid };

// Whether the front of `bytes` holds a whole valid UTF-8 character (of length `*length`).
Utf8State ExamineUtf8(std::string_view bytes, std::size_t* length) {
  *length = Utf8Length(static_cast<std::uint8_t>(bytes[0]));
  if (*length == 0) return Utf8State::Invalid;
  for (std::size_t i = 1; i < *length; ++i) {
    if (i >= bytes.size()) return Utf8State::Unfinished;
    if ((static_cast<std::uint8_t>(bytes[i]) & 0xC0) != 0x80) return Utf8State::Invalid;
  }
  return DecodeUtf8(bytes).length == *length ? Utf8State::Complete : Utf8State::Invalid;
}

// A byte with the 8th bit set that is not UTF-8: the terminal's way of sending Alt.
Step MetaByte(std::uint8_t byte) {
  const std::optional<TerminalInput> input = AltKey(byte & 0x7F);
  return input ? Gives(1, *input) : Dropped(1);
}

Step ParseNonAscii(std::string_view bytes) {
  std::size_t length = 0;
  switch (ExamineUtf8(bytes, &length)) {
    case Utf8State::Unfinished:
      return Unfinished();
    case Utf8State::Invalid:
      return MetaByte(static_cast<std::uint8_t>(bytes[0]));
    case Utf8State::Complete:
      break;
  }
  // Characters without a code page 437 form have a key of their own, which no PC key makes.
  const std::optional<std::uint8_t> byte = Cp437Byte(DecodeUtf8(bytes).character);
  return Gives(length, byte ? Key(MakeKeyWord(0, *byte)) : Extended(scan_code::kUnconvertible));
}

Step ParseEscape(std::string_view bytes) {
  if (bytes.size() < 2) return Unfinished();
  const auto next = static_cast<std::uint8_t>(bytes[1]);
  if (next == '[') return ParseCsi(bytes);
  if (next == 'O') return ParseSs3(bytes);
  // Esc followed by another control (a second Esc, Enter, Ctrl-C): both keys count on their own.
  if (next < 0x20 || next == 0x7F) return Gives(1, Key(key::kEsc));
  if (next < 0x80) {
    const std::optional<TerminalInput> input = AltKey(next);
    return input ? Gives(2, *input) : Dropped(2);
  }
  std::size_t length = 0;
  switch (ExamineUtf8(bytes.substr(1), &length)) {
    case Utf8State::Unfinished:
      return Unfinished();
    case Utf8State::Invalid:
      return Gives(1, Key(key::kEsc));
    case Utf8State::Complete:
      break;
  }
  return Dropped(1 + length);  // Alt with a non-ASCII character: no BIOS key
}

Step ParseFront(std::string_view bytes) {
  const auto first = static_cast<std::uint8_t>(bytes[0]);
  if (first == 0x1B) return ParseEscape(bytes);
  if (first < 0x20 || first == 0x7F) {
    const std::optional<TerminalInput> input = ControlKey(first);
    return input ? Gives(1, *input) : Dropped(1);
  }
  if (first < 0x80) return Gives(1, Key(MakeKeyWord(kScanCodes[first], first)));
  return ParseNonAscii(bytes);
}

// The front of `bytes` is unfinished and no more bytes will come for it.
Step SettleUnfinished(std::string_view bytes) {
  if (bytes[0] != 0x1B) return MetaByte(static_cast<std::uint8_t>(bytes[0]));
  if (bytes.size() == 1) return Gives(1, Key(key::kEsc));
  if (bytes == "\x1BO") return Gives(2, *AltKey('O'));
  return Dropped(bytes.size());
}

}  // namespace

std::vector<TerminalInput> KeyDecoder::Feed(std::string_view bytes, Milliseconds now) {
  // Kept bytes are not settled first, however old: these were waiting behind them all along, read
  // late only because the program was busy (or a link split them).
  pending_.append(bytes);
  lastArrival_ = now;
  return Decode(Ending::Open);
}

std::vector<TerminalInput> KeyDecoder::Expire(Milliseconds now) {
  const std::optional<Milliseconds> deadline = Deadline();
  if (!deadline || now < *deadline) return {};
  return Decode(Ending::Final);
}

std::optional<Milliseconds> KeyDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return lastArrival_ + kSequenceTimeout;
}

std::vector<TerminalInput> KeyDecoder::Decode(Ending ending) {
  std::vector<TerminalInput> inputs;
  std::size_t start = 0;
  while (start < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(start);
    Step step = ParseFront(rest);
    if (step.consumed == 0) {
      if (ending == Ending::Open) break;
      step = SettleUnfinished(rest);
    }
    if (step.input) inputs.push_back(*step.input);
    start += step.consumed;
  }
  pending_.erase(0, start);
  return inputs;
}

}  // namespace kolvare
