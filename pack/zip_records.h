// The fixed parts of the ZIP records the reader meets, exactly as they lie in an archive (each is
// followed by its variable-length name, extra field and comment), and the little-endian reads and
// writes of their integers on any host.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace kolvare {

template <std::size_t N>
using ZipInteger = std::array<std::uint8_t, N>;

// At most 8 bytes.
inline std::uint64_t ReadLittleEndian(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

template <std::size_t N>
std::uint64_t ReadZipInteger(const ZipInteger<N>& bytes) {
  return ReadLittleEndian(bytes);
}

template <std::size_t N>
void WriteZipInteger(ZipInteger<N>& field, std::uint64_t value) {
  for (std::size_t i = 0; i < N; ++i) field[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The record of type `Record` at `offset` of `bytes`, or nothing when it does not fit or its
// signature is not `signature`.
template <typename Record>
std::optional<Record> RecordAt(std::span<const std::uint8_t> bytes, std::size_t offset,
                               std::uint32_t signature) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(Record)) return std::nullopt;
  Record record;
  std::memcpy(&record, bytes.data() + offset, sizeof record);
  if (ReadZipInteger(record.signature) != signature) return std::nullopt;
  return record;
}

// The value every 16-, 32- or 64-bit field holds when its real value is in the Zip64 records.
inline constexpr std::uint64_t kZip64Marker16 = 0xFFFF;
inline constexpr std::uint64_t kZip64Marker32 = 0xFFFFFFFF;

inline constexpr std::uint32_t kEndSignature = 0x06054B50;
struct EndRecord {
  ZipInteger<4> signature;
  ZipInteger<2> disk;
  ZipInteger<2> directoryDisk;
  ZipInteger<2> entriesOnDisk;
  ZipInteger<2> entries;
  ZipInteger<4> directorySize;
  ZipInteger<4> directoryOffset;
  ZipInteger<2> commentLength;
};
static_assert(sizeof(EndRecord) == 22);
static_assert(offsetof(EndRecord, entries) == 10);
static_assert(offsetof(EndRecord, directoryOffset) == 16);
static_assert(offsetof(EndRecord, commentLength) == 20);

inline constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
struct Zip64Locator {
  ZipInteger<4> signature;
  ZipInteger<4> endDisk;
  ZipInteger<8> endOffset;
  ZipInteger<4> disks;
};
static_assert(sizeof(Zip64Locator) == 20);
static_assert(offsetof(Zip64Locator, endOffset) == 8);

inline constexpr std::uint32_t kZip64EndSignature = 0x06064B50;
struct Zip64EndRecord {
  ZipInteger<4> signature;
  ZipInteger<8> recordSize;
  ZipInteger<2> versionMadeBy;
  ZipInteger<2> versionNeeded;
  ZipInteger<4> disk;
  ZipInteger<4> directoryDisk;
  ZipInteger<8> entriesOnDisk;
  ZipInteger<8> entries;
  ZipInteger<8> directorySize;
  ZipInteger<8> directoryOffset;
};
static_assert(sizeof(Zip64EndRecord) == 56);
static_assert(offsetof(Zip64EndRecord, disk) == 16);
static_assert(offsetof(Zip64EndRecord, entries) == 32);
static_assert(offsetof(Zip64EndRecord, directoryOffset) == 48);

// What a member's local header and its central directory entry both state, in the same layout.
struct HeaderFacts {
  ZipInteger<2> flags;
  ZipInteger<2> method;
  ZipInteger<2> dosTime;
  ZipInteger<2> dosDate;
  ZipInteger<4> crc;
  ZipInteger<4> storedSize;
  ZipInteger<4> size;
  ZipInteger<2> nameLength;
  ZipInteger<2> extraLength;
};
static_assert(sizeof(HeaderFacts) == 24);
static_assert(offsetof(HeaderFacts, crc) == 8);
static_assert(offsetof(HeaderFacts, nameLength) == 20);

inline constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50;
struct CentralHeader {
  ZipInteger<4> signature;
  ZipInteger<2> versionMadeBy;
  ZipInteger<2> versionNeeded;
  HeaderFacts facts;
  ZipInteger<2> commentLength;
  ZipInteger<2> startDisk;
  ZipInteger<2> internalAttributes;
  ZipInteger<4> externalAttributes;
  ZipInteger<4> localHeaderOffset;
};
static_assert(sizeof(CentralHeader) == 46);
static_assert(offsetof(CentralHeader, facts) == 8);
static_assert(offsetof(CentralHeader, commentLength) == 32);
static_assert(offsetof(CentralHeader, localHeaderOffset) == 42);

inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
struct LocalHeader {
  ZipInteger<4> signature;
  ZipInteger<2> versionNeeded;
  HeaderFacts facts;
};
static_assert(sizeof(LocalHeader) == 30);
static_assert(offsetof(LocalHeader, facts) == 6);

// General-purpose flag bits.
inline constexpr std::uint16_t kFlagEncrypted = 1 << 0;
inline constexpr std::uint16_t kFlagDataDescriptor = 1 << 3;
inline constexpr std::uint16_t kFlagStrongEncryption = 1 << 6;
inline constexpr std::uint16_t kFlagUtf8 = 1 << 11;

}  // namespace kolvare
