// Where a text picture last reaches back above its cursor: the end of the last command in the
// content that can move the cursor up or change the rows above it (ANSI's cursor up, positions,
// restore and erasing the display; Avatar's ^V^C, ^V^H and ^L; PCBoard's @CLS@). From there on,
// every row the cursor leaves is final, so a reader that has seen the whole content first can
// hand rows on as the cursor leaves them instead of keeping the whole grid. The scan errs one
// way only: a byte it cannot rule out as such a command counts as one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "art/art_settings.h"
#include "art/decoders/text_decoder.h"

namespace kolvare {

class UpwardScan {
 public:
  explicit UpwardScan(TextDialect dialect);

  // Whether any byte could reach up at all; when not (ASCII), there is nothing to scan.
  bool NeedsContent() const { return dialect_ != TextDialect::Ascii; }
  // The content in order, in chunks of any size.
  void Feed(std::string_view bytes);
  // The offset just past the last command that may reach up; 0 when none was fed.
  std::uint64_t SettledFrom() const { return settledFrom_; }

  // Reads `count` bytes of the content from `offset` into `into`.
  using ContentRead = std::function<void(std::uint64_t offset, char* into, std::size_t count)>;
  // SettledFrom of the whole content fed in order, found from its end back `blockBytes` at a
  // time (this scan is not fed): a picture that reaches up near its end, as an ANSiMation does,
  // is read no further back.
  std::uint64_t SettledFromEnd(std::uint64_t contentBytes, const ContentRead& read,
                               std::size_t blockBytes) const;

 private:
  static constexpr std::size_t kTailBytes = 64;
  static constexpr int kUnknown = -1;        // a byte fed before the tail kept
  static constexpr int kBeforeContent = -2;  // none: the content starts there

  // As if the content before `offset` had been fed, `before` being its last bytes.
  void ResumeAt(std::uint64_t offset, std::string_view before);
  void Check(std::string_view bytes, std::size_t at);
  // The byte `back` places before bytes[at], reaching into the previous chunk's tail.
  int ByteBefore(std::string_view bytes, std::size_t at, std::size_t back) const;
  bool EndsSequence(std::string_view bytes, std::size_t at) const;
  void KeepTail(std::string_view bytes);

  TextDialect dialect_;
  std::uint64_t fed_ = 0;
  std::uint64_t settledFrom_ = 0;
  std::array<char, kTailBytes> tail_{};  // the last bytes fed before this chunk
  std::size_t tailLength_ = 0;
  bool commandPending_ = false;  // the chunk before ended in an Avatar ^V
};

// The scan of a format's content; none where rows settle only once the picture is complete.
std::optional<UpwardScan> UpwardScanFor(ArtFormat format);

}  // namespace kolvare
