// Turns the bytes a terminal sends for keys into BIOS key words. It is pure: the caller passes the
// bytes with the time they arrived, so every sequence and the lone-Esc timeout are tested from a
// table. Whatever arrives, only key words, Ctrl-Break or a suspend request come out.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/key_word.h"

namespace kolvare {

using Milliseconds = std::chrono::milliseconds;

enum class InputKind { Key, Break, Suspend };

struct TerminalInput {
  InputKind kind = InputKind::Key;
  KeyWord key = 0;
  friend bool operator==(const TerminalInput&, const TerminalInput&) = default;
};

class KeyDecoder {
 public:
  // How long an Esc, or any sequence cut short, waits for its remaining bytes.
  static constexpr Milliseconds kSequenceTimeout{40};

  // Decodes `bytes` read at `now`; an unfinished sequence at the end is kept, and the bytes kept
  // before continue with these.
  std::vector<TerminalInput> Feed(std::string_view bytes, Milliseconds now);
  // Settles what is kept once its time is up, counted from the read that brought its last byte:
  // a lone Esc becomes the Esc key. Call it only after a look found no bytes waiting.
  std::vector<TerminalInput> Expire(Milliseconds now);
  // When Expire will settle the kept bytes; nothing when none are kept.
  std::optional<Milliseconds> Deadline() const;

 private:
  enum class Ending { Open, Final };
  std::vector<TerminalInput> Decode(Ending ending);

  std::string pending_;
  Milliseconds lastArrival_{0};
};

}  // namespace kolvare
