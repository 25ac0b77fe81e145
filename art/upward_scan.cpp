// Most bytes of a picture can end no such command, so the scan looks for the few bytes that can
// (a sequence's final letter, Avatar's ^L and ^V, the S of @CLS@) 64 at a time, and only
// where one stands looks back for the ESC [ that would open it, as the decoder would have read
// it: parameters, intermediates and private markers are all bytes 20h-3Fh. A chunk keeps the last
// bytes of the one before it for that; a look back past them counts as a hit.
#include "art/upward_scan.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "art/art_format.h"

namespace kolvare {
namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kAvatarCommand = 0x16;  // ^V
constexpr std::uint8_t kAvatarClear = 0x0C;    // ^L
constexpr std::uint8_t kAvatarUp = 0x03;
constexpr std::uint8_t kAvatarPosition = 0x08;
constexpr std::size_t kAvatarPositionBytes = 4;  // ^V ^H row column
constexpr std::string_view kClearScreenCode = "@CLS@";

// Cursor up, position (two finals), restore and erase display. The others the decoder obeys
// (down, forward, back, erase line, colours, save) leave the rows above the cursor alone.
constexpr std::string_view kFinalsReachingUp = "AHfuJ";

constexpr std::size_t kLanes = 16;
constexpr std::size_t kStride = 4 * kLanes;
using Lanes = std::uint8_t __attribute__((vector_size(kLanes)));

template <TextDialect dialect>
constexpr auto kCandidates = [] {
  std::array<std::uint8_t, 8> bytes{};
  std::size_t count = 0;
  for (const char final : kFinalsReachingUp) bytes[count++] = static_cast<std::uint8_t>(final);
  if (dialect == TextDialect::PcBoard) bytes[count++] = 'S';
  if (dialect == TextDialect::Avatar) {
    bytes[count++] = kAvatarClear;
    bytes[count++] = kAvatarCommand;
  }
  return std::pair{bytes, count};
}();

template <TextDialect dialect>
auto Hits(const char* at) {
  Lanes lanes;
  std::memcpy(&lanes, at, kLanes);
  const auto& [bytes, count] = kCandidates<dialect>;
  auto hits = lanes == bytes[0];
  for (std::size_t index = 1; index < count; ++index) hits |= lanes == bytes[index];
  return hits;
}

// Whether any of the kStride bytes at `at` is a candidate: their hits are gathered before one
// test, a test per lane costing as much as the compares.
template <TextDialect dialect>
bool AnyCandidate(const char* at) {
  auto hits = Hits<dialect>(at);
  for (std::size_t lane = kLanes; lane < kStride; lane += kLanes) hits |= Hits<dialect>(at + lane);
  std::uint64_t words[2];
  std::memcpy(words, &hits, sizeof words);
  return (words[0] | words[1]) != 0;
}

template <TextDialect dialect>
bool IsCandidate(std::uint8_t byte) {
  const auto& [bytes, count] = kCandidates<dialect>;
  return std::find(bytes.begin(), bytes.begin() + count, byte) != bytes.begin() + count;
}

template <TextDialect dialect>
void EachCandidate(std::string_view bytes, auto&& check) {
  std::size_t at = 0;
  for (; at + kStride <= bytes.size(); at += kStride) {
    if (!AnyCandidate<dialect>(bytes.data() + at)) continue;
    for (std::size_t lane = at; lane < at + kStride; ++lane)
      if (IsCandidate<dialect>(static_cast<std::uint8_t>(bytes[lane]))) check(lane);
  }
  for (; at < bytes.size(); ++at)
    if (IsCandidate<dialect>(static_cast<std::uint8_t>(bytes[at]))) check(at);
}

bool ReachesUp(std::uint8_t avatarCommand) {
  return avatarCommand == kAvatarUp || avatarCommand == kAvatarPosition;
}

bool InSequence(int byte) {
  return byte >= 0x20 && byte <= 0x3F;
}

}  // namespace

UpwardScan::UpwardScan(TextDialect dialect) : dialect_(dialect) {}

void UpwardScan::Feed(std::string_view bytes) {
  if (commandPending_ && !bytes.empty()) {
    commandPending_ = false;
    if (ReachesUp(static_cast<std::uint8_t>(bytes[0])))
      settledFrom_ = std::max(settledFrom_, fed_ - 1 + kAvatarPositionBytes);
  }
  const auto check = [&](std::size_t at) { Check(bytes, at); };
  switch (dialect_) {
    case TextDialect::Ascii:
      break;
    case TextDialect::Ansi:
      EachCandidate<TextDialect::Ansi>(bytes, check);
      break;
    case TextDialect::PcBoard:
      EachCandidate<TextDialect::PcBoard>(bytes, check);
      break;
    case TextDialect::Avatar:
      EachCandidate<TextDialect::Avatar>(bytes, check);
      break;
  }
  KeepTail(bytes);
  fed_ += bytes.size();
}

// The scan looks back no further than its tail, and ahead only for an Avatar command cut at a
// chunk's end, so a block read with the tail before it and the byte after it scans as it would in
// order. The last block with a hit holds the answer, unless a ^V up to three bytes before it ends
// later still.
std::uint64_t UpwardScan::SettledFromEnd(std::uint64_t contentBytes, const ContentRead& read,
                                         std::size_t blockBytes) const {
  std::vector<char> buffer(kTailBytes + blockBytes + 1);
  std::uint64_t settledFrom = 0;
  for (std::uint64_t end = contentBytes; end > 0;) {
    if (settledFrom >= end + kAvatarPositionBytes - 1) break;  // nothing before can end later
    const std::uint64_t start = end > blockBytes ? end - blockBytes : 0;
    const std::uint64_t from = start > kTailBytes ? start - kTailBytes : 0;
    const bool byteAfter = end < contentBytes;
    const auto count = static_cast<std::size_t>(end - from) + (byteAfter ? 1 : 0);
    read(from, buffer.data(), count);
    const auto tail = static_cast<std::size_t>(start - from);
    UpwardScan scan(dialect_);
    scan.ResumeAt(start, {buffer.data(), tail});
    scan.Feed({buffer.data() + tail, static_cast<std::size_t>(end - start)});
    if (scan.commandPending_ && byteAfter) scan.Feed({buffer.data() + count - 1, 1});
    settledFrom = std::max(settledFrom, scan.SettledFrom());
    end = start;
  }
  return settledFrom;
}

void UpwardScan::ResumeAt(std::uint64_t offset, std::string_view before) {
  fed_ = offset;
  tailLength_ = 0;
  KeepTail(before);
}

void UpwardScan::Check(std::string_view bytes, std::size_t at) {
  const auto byte = static_cast<std::uint8_t>(bytes[at]);
  std::size_t length = 0;  // of the command ending (or, for ^V, starting) here
  if (dialect_ == TextDialect::Avatar && byte == kAvatarClear) {
    length = 1;
  } else if (dialect_ == TextDialect::Avatar && byte == kAvatarCommand) {
    if (at + 1 == bytes.size()) {
      commandPending_ = true;  // the next chunk's first byte tells
      return;
    }
    if (!ReachesUp(static_cast<std::uint8_t>(bytes[at + 1]))) return;
    length = kAvatarPositionBytes;
  } else if (byte == 'S' && dialect_ == TextDialect::PcBoard) {
    for (std::size_t back = 1; back <= 3; ++back) {
      const int before = ByteBefore(bytes, at, back);
      if (before != kUnknown && before != kClearScreenCode[3 - back]) return;
    }
    length = 2;  // and the closing '@'
  } else if (EndsSequence(bytes, at)) {
    length = 1;
  } else {
    return;
  }
  settledFrom_ = std::max(settledFrom_, fed_ + at + length);
}

int UpwardScan::ByteBefore(std::string_view bytes, std::size_t at, std::size_t back) const {
  if (back <= at) return static_cast<std::uint8_t>(bytes[at - back]);
  if (back > fed_ + at) return kBeforeContent;
  const std::size_t intoTail = back - at;
  if (intoTail > tailLength_) return kUnknown;
  return static_cast<std::uint8_t>(tail_[tailLength_ - intoTail]);
}

// Whether the final at bytes[at] closes ESC [ and bytes 20h-3Fh; unknown counts as yes.
bool UpwardScan::EndsSequence(std::string_view bytes, std::size_t at) const {
  std::size_t back = 1;
  int before = ByteBefore(bytes, at, back);
  while (InSequence(before)) before = ByteBefore(bytes, at, ++back);
  if (before != '[') return before == kUnknown;
  before = ByteBefore(bytes, at, back + 1);
  return before == kEscape || before == kUnknown;
}

void UpwardScan::KeepTail(std::string_view bytes) {
  if (bytes.size() >= kTailBytes) {
    std::memcpy(tail_.data(), bytes.data() + bytes.size() - kTailBytes, kTailBytes);
    tailLength_ = kTailBytes;
    return;
  }
  const std::size_t kept = std::min(tailLength_, kTailBytes - bytes.size());
  std::memmove(tail_.data(), tail_.data() + tailLength_ - kept, kept);
  std::memcpy(tail_.data() + kept, bytes.data(), bytes.size());
  tailLength_ = kept + bytes.size();
}

std::optional<UpwardScan> UpwardScanFor(ArtFormat format) {
  if (const std::optional<TextDialect> dialect = FormatRowOf(format).textDialect)
    return UpwardScan(*dialect);
  return std::nullopt;
}

}  // namespace kolvare
