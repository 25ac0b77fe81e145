// ZIP archives built byte by byte for the reader's tests, as a writer lays them out, with any
// field of a member or of the end record set to what a damaged or hostile archive states. Every
// member's bytes are stored as given; the offsets and checks are the true ones unless overridden.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kolvare::testing {

struct BuiltMember {
  std::string name = {};
  std::string content = {};
  std::optional<std::string> stored = {};  // the data as stored; `content` itself when unset
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
  std::string extra = {};  // the same in the local header and the central directory
  std::optional<std::uint32_t> crc = {};
  std::optional<std::uint32_t> size = {};
  std::optional<std::uint32_t> storedSize = {};
  std::optional<std::string> localName = {};
  std::optional<std::uint32_t> localOffset = {};
};

struct BuiltArchive {
  std::vector<BuiltMember> members = {};
  std::string comment = {};
  std::string prefix = {};  // bytes before the archive, not counted in its offsets
  std::optional<std::uint16_t> entries = {};
  std::optional<std::uint32_t> directorySize = {};
  std::uint16_t disk = 0;
  // A Zip64 end record and locator before the end record, with this count of entries.
  std::optional<std::uint64_t> zip64Entries = {};
};

std::string BuildZip(const BuiltArchive& archive);
// The bytes of an extra field of type `id`.
std::string ExtraField(std::uint16_t id, const std::string& data);
std::uint32_t Crc32(const std::string& bytes);
// `bytes` as a raw Deflate stream, at zlib's best compression.
std::string Deflated(const std::string& bytes);
// A raw Deflate stream of `mebibytes` MiB of zeros, packed about 1,000:1 as a good compressor
// packs them, and its content's CRC-32: one MiB's stream, ended on a byte, repeated.
std::string DeflatedZeros(std::uint32_t mebibytes);
std::uint32_t Crc32OfZeros(std::uint64_t length);

}  // namespace kolvare::testing
