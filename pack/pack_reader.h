// One archive open for reading, whatever its format: its directory as PackMembers and any
// member's content streamed to a sink. ZIP and ARJ go through the program's own readers; RAR,
// 7z, tar and (until the program's own LHA reader takes them) LHA through libarchive. The reader
// reads through the archive's File for its lifetime; it is not to be used by two threads at once.
//
//   std::unique_ptr<PackReader> reader = OpenPackReader(files, std::move(file), format);
//   for (const PackMember& member : reader->Directory().members)
//     std::string problem = reader->ReadContent(member, keepTail);
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pack/method_decoder.h"
#include "pack/pack_member.h"
#include "pack/zip_reader.h"
#include "platform/dos/files.h"

namespace kolvare {

// What is left of reading a member once its stored bytes are in memory: decoding them, which
// needs neither the archive's file nor the reader's turn.
using StoredDecode = std::function<std::string(const ContentSink& sink)>;

class PackReader {
 public:
  virtual ~PackReader() = default;
  virtual const PackDirectory& Directory() const = 0;
  // "" when all of the member's content came (or the sink stopped), else why not.
  virtual std::string ReadContent(const PackMember& member, const ContentSink& sink) = 0;
  // A ZIP's own reader, through which the archive is written anew; none for the formats that are
  // never written.
  virtual ZipReader* Zip() { return nullptr; }
  // The File its reads go through, which its owner may close between reads and open again on the
  // same archive; none for a reader that holds the archive's bytes.
  virtual File* ArchiveFile() { return nullptr; }
  // The member's stored bytes read, and how to decode them; none for a reader that reads a member
  // only in one go (ReadContent).
  virtual StoredDecode TakeStored(const PackMember&) { return nullptr; }
};

// Why a member's content did not come: the archive is no longer the one that was listed.
inline constexpr const char* kArchiveChanged = "the archive has changed since it was listed";

// Reads the directory of the archive open in `file`, which is `format` (not None). File-system
// failures while reading end in the caller's stop, as for any read through `files`.
std::unique_ptr<PackReader> OpenPackReader(FileSystem& files, std::unique_ptr<File> file,
                                           PackFormat format);

}  // namespace kolvare
