// The changes the browser's full screens make to a file as they showed it: a whole new trailer
// (every field and up to 255 comment lines), and an old trailer put back by undo. Each is made
// only when the file is still the one shown, in the state shown (shown_file.h), in place through
// the locked descriptor and in the write order of tail_rewrite.h; otherwise nothing is written
// and the outcome says why.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/dos/files.h"
#include "trailer/file_tail.h"
#include "trailer/read_trailer.h"
#include "trailer/sauce_record.h"
#include "trailer/shown_file.h"

namespace kolvare {

// What a full screen read of a file.
struct ShownTrailer {
  FileTail tail;
  bool readOnly = false;
  std::optional<Trailer> trailer;  // with every line of its block
};

// None when the file cannot be opened for reading (or is no regular file).
std::optional<ShownTrailer> ReadShownTrailer(FileSystem& files, const std::string& path);

// The file ends in its content, 1Ah (added when the content lacks it), the block of `lines`
// (none: no block) and `record`, in place of the trailer it had.
ShownChange RewriteShownTrailer(FileSystem& files, const std::string& path, const FileTail& shown,
                                const SauceRecord& record, std::span<const CommentLine> lines);

// What a file held from the start of its trailer (or its end, without one) to its end.
struct KeptTrailer {
  std::uint64_t keptLength = 0;
  std::vector<std::uint8_t> bytes;  // block and record as they stood; none for no trailer
};
KeptTrailer TrailerBytes(const FileTail& tail);
// Puts `old` back in place of the trailer the file has: only when the file is as `shown` and
// still keeps the same content in front of its trailer. FileNotAsShown otherwise.
ShownChange PutBackTrailer(FileSystem& files, const std::string& path, const FileTail& shown,
                           const KeptTrailer& old);

}  // namespace kolvare
