// The archives are written byte by byte rather than by a tool, so the benchmarks need only zlib and
// every pack is the same on every machine.
#include "bench/art_packs.h"

#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <random>
#include <stdexcept>

#include "bench/bench_files.h"

namespace kolvare::bench {
namespace {

constexpr std::size_t kSmallestPiece = 2 * 1024;
constexpr std::size_t kLargestPiece = 60 * 1024;
constexpr std::size_t kTitleOffset = 7;  // after "SAUCE00"
constexpr std::size_t kTitleBytes = 35;
constexpr std::uint16_t kDosTime = (12 << 11) | (30 << 5);               // 12:30:00
constexpr std::uint16_t kDosDate = ((1996 - 1980) << 9) | (7 << 5) | 4;  // 1996-07-04

void Little(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Deflated(const std::string& content) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    throw std::runtime_error("deflateInit2");
  std::string out(deflateBound(&stream, content.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

// What the local header and the directory entry share, from "version needed" to the name's length.
std::string CommonHeader(const std::string& name, const PackedPiece& piece) {
  std::string out;
  Little(out, 20, 2);  // version needed: Deflate
  Little(out, 0, 2);   // flags
  Little(out, 8, 2);   // method: Deflate
  Little(out, kDosTime, 2);
  Little(out, kDosDate, 2);
  Little(out, piece.crc, 4);
  Little(out, static_cast<std::uint32_t>(piece.deflated.size()), 4);
  Little(out, static_cast<std::uint32_t>(piece.content.size()), 4);
  Little(out, static_cast<std::uint32_t>(name.size()), 2);
  Little(out, 0, 2);  // extra field
  return out;
}

}  // namespace

PackedPiece ArtPiece(unsigned seed, std::string_view title) {
  std::mt19937 random(seed);
  const std::size_t size = kSmallestPiece + random() % (kLargestPiece - kSmallestPiece + 1);
  std::string record = TrailerBytes(2);
  std::string padded(title.substr(0, kTitleBytes));
  padded.resize(kTitleBytes, ' ');
  record.replace(record.size() - 128 + kTitleOffset, kTitleBytes, padded);
  std::string content = AnsiArt(size - record.size() - 1, seed) + '\x1a' + record;
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
  std::string deflated = Deflated(content);
  return {std::move(content), std::move(deflated), crc};
}

void WriteZipPack(const std::string& path, const std::vector<PackEntry>& members) {
  std::string archive;
  std::string directory;
  for (const auto& [name, piece] : members) {
    const auto offset = static_cast<std::uint32_t>(archive.size());
    Little(archive, 0x04034b50, 4);
    archive += CommonHeader(name, *piece) + name + piece->deflated;
    Little(directory, 0x02014b50, 4);
    Little(directory, 20, 2);  // made by: MS-DOS
    directory += CommonHeader(name, *piece);
    Little(directory, 0, 2);  // comment
    Little(directory, 0, 2);  // disk
    Little(directory, 0, 2);  // internal attributes
    Little(directory, 0, 4);  // external attributes
    Little(directory, offset, 4);
    directory += name;
  }
  const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
  archive += directory;
  Little(archive, 0x06054b50, 4);
  Little(archive, 0, 4);  // this disk, the directory's disk
  Little(archive, static_cast<std::uint32_t>(members.size()), 2);
  Little(archive, static_cast<std::uint32_t>(members.size()), 2);
  Little(archive, static_cast<std::uint32_t>(directory.size()), 4);
  Little(archive, directoryOffset, 4);
  Little(archive, 0, 2);  // comment
  AppendBytes(path, archive);
}

std::filesystem::path CachedFixture(const std::string& name,
                                    const std::function<void(const std::filesystem::path&)>& make) {
  const std::filesystem::path root = KOLVARE_BENCH_FIXTURES;
  const std::filesystem::path done = root / name;
  if (std::filesystem::is_directory(done)) return done;
  const std::filesystem::path partial = root / (name + ".partial");
  std::filesystem::remove_all(partial);
  std::filesystem::create_directories(partial);
  make(partial);
  sync();  // the blocks on the disk before anything is timed
  std::filesystem::rename(partial, done);
  return done;
}

}  // namespace kolvare::bench
