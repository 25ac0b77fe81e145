// What the browser's full screens read of a file and keep of it: the tail as shown (what a change
// then expects), whether it refuses writing, its trailer with every line, and the trailer bytes
// an undo puts back.
#pragma once

#include <optional>
#include <string>

#include "platform/dos/files.h"
#include "trailer/file_tail.h"
#include "trailer/read_trailer.h"
#include "trailer/trailer_change.h"

namespace kolvare {

struct ShownTrailer {
  FileTail tail;
  bool readOnly = false;
  std::optional<Trailer> trailer;
};

// None when the file cannot be opened for reading (or is no regular file).
std::optional<ShownTrailer> ReadShownTrailer(FileSystem& files, const std::string& path);

// The edit that puts back what `tail` held from the start of its trailer (or its end, without
// one) to its end.
TrailerRestore RestoreOf(const FileTail& tail);

}  // namespace kolvare
