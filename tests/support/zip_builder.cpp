#include "tests/support/zip_builder.h"

#include <zlib.h>

namespace kolvare::testing {
namespace {

void Put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

}  // namespace

std::uint32_t Crc32(const std::string& bytes) {
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string Deflated(const std::string& bytes) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::string DeflatedZeros(std::uint32_t mebibytes) {
  // Each MiB's blocks refer to nothing before them (a full flush), so copies follow one another;
  // an empty final block ends the stream.
  const std::string zeros(1 << 20, '\0');
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  std::string piece(deflateBound(&stream, zeros.size()) + 16, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
  stream.avail_in = static_cast<uInt>(zeros.size());
  stream.next_out = reinterpret_cast<Bytef*>(piece.data());
  stream.avail_out = static_cast<uInt>(piece.size());
  deflate(&stream, Z_FULL_FLUSH);
  piece.resize(stream.total_out);
  deflateEnd(&stream);
  std::string out;
  out.reserve(piece.size() * mebibytes + 2);
  for (std::uint32_t i = 0; i < mebibytes; ++i) out += piece;
  return out + std::string("\x03\x00", 2);
}

std::uint32_t Crc32OfZeros(std::uint64_t length) {
  const std::string zeros(1 << 20, '\0');
  const uLong mebibyte = crc32(0L, reinterpret_cast<const Bytef*>(zeros.data()), 1 << 20);
  uLong crc = crc32(0L, Z_NULL, 0);
  for (; length >= zeros.size(); length -= zeros.size())
    crc = crc32_combine(crc, mebibyte, static_cast<z_off_t>(zeros.size()));
  crc = crc32(crc, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(length));
  return static_cast<std::uint32_t>(crc);
}

std::string ExtraField(std::uint16_t id, const std::string& data) {
  std::string field;
  Put(field, id, 2);
  Put(field, data.size(), 2);
  return field + data;
}

std::string BuildZip(const BuiltArchive& archive) {
  std::string body;
  std::string directory;
  for (const BuiltMember& member : archive.members) {
    const std::string& stored = member.stored ? *member.stored : member.content;
    const std::uint32_t crc = member.crc.value_or(Crc32(member.content));
    const std::uint32_t size = member.size.value_or(member.content.size());
    const std::string& localName = member.localName.value_or(member.name);
    const std::uint32_t offset = member.localOffset.value_or(body.size());
    auto common = [&](std::string& out) {
      Put(out, member.flags, 2);
      Put(out, member.method, 2);
      Put(out, 0x6021, 2);  // 12:01:02
      Put(out, 0x2C95, 2);  // 2002-04-21
      Put(out, crc, 4);
      Put(out, member.storedSize.value_or(stored.size()), 4);
      Put(out, size, 4);
    };
    Put(body, 0x04034B50, 4);
    Put(body, 20, 2);
    common(body);
    Put(body, localName.size(), 2);
    Put(body, member.extra.size(), 2);
    body += localName + member.extra + stored;

    Put(directory, 0x02014B50, 4);
    Put(directory, 20, 2);
    Put(directory, 20, 2);
    common(directory);
    Put(directory, member.name.size(), 2);
    Put(directory, member.extra.size(), 2);
    Put(directory, 0, 2);  // comment length
    Put(directory, 0, 2);  // disk
    Put(directory, 0, 2);  // attributes
    Put(directory, 0, 4);
    Put(directory, offset, 4);
    directory += member.name + member.extra;
  }
  std::string out = archive.prefix + body + directory;
  const std::uint64_t entries = archive.members.size();
  if (archive.zip64Entries) {
    const std::uint64_t zip64At = body.size() + directory.size();
    Put(out, 0x06064B50, 4);
    Put(out, 44, 8);
    Put(out, 45, 2);
    Put(out, 45, 2);
    Put(out, 0, 4);  // disks
    Put(out, 0, 4);
    Put(out, *archive.zip64Entries, 8);
    Put(out, *archive.zip64Entries, 8);
    Put(out, directory.size(), 8);
    Put(out, body.size(), 8);
    Put(out, 0x07064B50, 4);
    Put(out, 0, 4);
    Put(out, zip64At, 8);
    Put(out, 1, 4);
  }
  Put(out, 0x06054B50, 4);
  Put(out, archive.disk, 2);
  Put(out, archive.disk, 2);
  Put(out, archive.entries.value_or(entries), 2);
  Put(out, archive.entries.value_or(entries), 2);
  Put(out, archive.directorySize.value_or(directory.size()), 4);
  Put(out, body.size(), 4);
  Put(out, archive.comment.size(), 2);
  return out + archive.comment;
}

}  // namespace kolvare::testing
