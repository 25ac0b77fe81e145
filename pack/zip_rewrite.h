// A ZIP archive written anew with some members' content replaced, the way an archivist would
// change one file of a pack: every other member is copied byte for byte (local header, data, data
// descriptor, and whatever lies between members), each replaced one is compressed again (Deflate,
// or Store when it was stored) with a new CRC-32 and sizes, and the central directory (entries in
// their order, otherwise as they were), the end records and the archive comment are rewritten for
// the new offsets. The new archive is made beside the old one and renamed over it only when whole
// (platform/dos/replacement_file.h); memory stays bounded by a window whatever the archive's size.
//
//   ZipReader zip(files, file);
//   std::string why = RefusalOfZipChange(zip, index);
//   if (why.empty())
//     why = RewriteZip(files, path, file, zip,
//                      {{{index, [&](const ContentSink& sink) { sink(bytes); return ""; }}}});
//   // `file` still reaches the old archive's bytes; open `path` again to see the new ones.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "pack/method_decoder.h"
#include "pack/zip_reader.h"
#include "platform/dos/files.h"

namespace kolvare {

// The new content of one member: streams it to the sink; "" or why it could not.
using ContentSource = std::function<std::string(const ContentSink& sink)>;

struct MemberReplacement {
  std::size_t index;      // in ZipReader::Members()
  ContentSource content;  // the member's whole new content
};

// Writes the archive at `path`, open in `file` and read by `zip`, anew: every member not replaced
// copied byte for byte (local header, data, data descriptor), each replaced one compressed again
// (Deflate, or Store when it was stored) with a new CRC and sizes, central directory and comment
// rewritten; into a new file in the same directory, flushed, given the old file's owner, mode,
// times and extended attributes, then renamed over `path`. "" when done, else why nothing was
// changed (the old archive stands, the new file is gone). The archive is locked (flock on `file`)
// for the whole rewrite and refused when another program holds it, when any change is refused
// (RefusalOfZipChange), when the archive is read-only (as the tested open judges it) and when it
// changed on disk since `zip` read it. `file` may be open for reading only.
std::string RewriteZip(FileSystem& files, const std::string& path, File& file, const ZipReader& zip,
                       std::span<const MemberReplacement> changes);

// Why a member may not be changed inside this archive ("" when it may): encrypted, a
// multi-volume or self-extracting archive, a member whose CRC did not match when read, ...
std::string RefusalOfZipChange(const ZipReader& zip, std::size_t index);

}  // namespace kolvare
