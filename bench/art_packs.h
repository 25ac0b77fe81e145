// Art packs as the scene distributes them, made by the benchmarks themselves: ZIP archives of
// deflated ANSI pieces that end in a record, written with zlib and kept in the build tree between
// runs, since making a thousand of them costs more than the runs that read them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolvare::bench {

// One member's content, as it lies in an archive.
struct PackedPiece {
  std::string content;   // what goes in, for the same files loose
  std::string deflated;  // raw Deflate of content
  std::uint32_t crc;
};

// ANSI art of 2 to 60 KiB (by `seed`), then 1Ah and a record whose Title is `title`, deflated.
PackedPiece ArtPiece(unsigned seed, std::string_view title);

// A member's name and content.
using PackEntry = std::pair<std::string, const PackedPiece*>;

// A ZIP of `members` in their order: local headers, data, central directory, end record.
void WriteZipPack(const std::string& path, const std::vector<PackEntry>& members);

// The directory `name` of the build tree's fixtures; made by `make` (into a directory of its own,
// renamed when complete) only when an earlier run has not left it there.
std::filesystem::path CachedFixture(const std::string& name,
                                    const std::function<void(const std::filesystem::path&)>& make);

}  // namespace kolvare::bench
