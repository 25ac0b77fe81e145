// The 128-byte SAUCE record exactly as it lies at the end of a file, and the comment lines that
// may precede it. Fields are raw bytes: nothing is converted or trimmed on the way between file
// and memory; the integers are read and written little-endian on any host.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kolvare {

template <std::size_t N>
using Bytes = std::array<std::uint8_t, N>;

struct SauceRecord {
  Bytes<5> id;
  Bytes<2> version;
  Bytes<35> title;
  Bytes<20> author;
  Bytes<20> group;
  Bytes<8> date;
  Bytes<4> fileSize;
  std::uint8_t dataType;
  std::uint8_t fileType;
  Bytes<2> tInfo1;
  Bytes<2> tInfo2;
  Bytes<2> tInfo3;
  Bytes<2> tInfo4;
  std::uint8_t comments;
  std::uint8_t flags;
  Bytes<22> filler;
};

static_assert(sizeof(SauceRecord) == 128);
static_assert(offsetof(SauceRecord, version) == 5);
static_assert(offsetof(SauceRecord, title) == 7);
static_assert(offsetof(SauceRecord, author) == 42);
static_assert(offsetof(SauceRecord, group) == 62);
static_assert(offsetof(SauceRecord, date) == 82);
static_assert(offsetof(SauceRecord, fileSize) == 90);
static_assert(offsetof(SauceRecord, dataType) == 94);
static_assert(offsetof(SauceRecord, fileType) == 95);
static_assert(offsetof(SauceRecord, tInfo1) == 96);
static_assert(offsetof(SauceRecord, tInfo4) == 102);
static_assert(offsetof(SauceRecord, comments) == 104);
static_assert(offsetof(SauceRecord, flags) == 105);
static_assert(offsetof(SauceRecord, filler) == 106);

inline std::uint32_t ReadLittleEndian32(const Bytes<4>& bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}
inline void WriteLittleEndian32(Bytes<4>& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
inline std::uint16_t ReadLittleEndian16(const Bytes<2>& bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}
inline void WriteLittleEndian16(Bytes<2>& bytes, std::uint16_t value) {
  bytes[0] = static_cast<std::uint8_t>(value);
  bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

// TInfo1-4 in order, for a loop over what a type's row says each holds.
inline std::array<Bytes<2>*, 4> TInfoSlots(SauceRecord& record) {
  return {&record.tInfo1, &record.tInfo2, &record.tInfo3, &record.tInfo4};
}
inline std::array<const Bytes<2>*, 4> TInfoSlots(const SauceRecord& record) {
  return {&record.tInfo1, &record.tInfo2, &record.tInfo3, &record.tInfo4};
}

inline constexpr std::size_t kCommentLineBytes = 64;
using CommentLine = Bytes<kCommentLineBytes>;
// The Comments byte counts the lines of the block.
inline constexpr std::size_t kMostCommentLines = 255;

inline constexpr std::uint8_t kEndOfFileMarker = 0x1A;

}  // namespace kolvare
