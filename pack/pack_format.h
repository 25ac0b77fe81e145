// Which archive format a file holds, told by its first bytes only, never by its name: the
// signatures of ZIP, RAR, LHA, ARJ, 7z and tar (bare or in gzip, bzip2 or xz). Only ZIP may be
// changed; the note on the others names their format once, here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kolvare {

enum class PackFormat { None, Zip, Rar, Lha, Arj, SevenZip, Tar };

// How many of a file's first bytes PackFormatOf looks at (tar's magic lies at 257).
inline constexpr std::size_t kPackSignatureBytes = 265;

PackFormat PackFormatOf(std::span<const std::uint8_t> head);
// The format as a user calls it ("RAR").
std::string_view PackFormatName(PackFormat format);
// The note on a member that may not be changed because of the archive holding it.
std::string ReadOnlyInside(PackFormat format);
inline constexpr std::string_view kReadOnlyNested = "read-only: inside a pack inside a pack";
// Why a member is left out when its name repeats another's, and, after "read-only: ", why the one
// kept may not be changed: a rewrite could not tell the two apart.
inline constexpr std::string_view kNameRepeated = "another member has the same name";

}  // namespace kolvare
