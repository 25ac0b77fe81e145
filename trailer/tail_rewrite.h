// Putting a new tail in place of a file's trailer, in place on a locked descriptor, in an order of
// writes that leaves the file, should the process be killed at any moment, ending in either the
// old trailer or the new one, and that never writes the content in front of the trailer.
#pragma once

#include "platform/dos/files.h"
#include "trailer/file_tail.h"
#include "trailer/new_tail.h"
#include "trailer/trailer_layout.h"

namespace kolvare {

// `file` is open and locked, `old` its tail as just read and `layout` its trailer's place in it
// (LayoutOf); the file keeps its first `layout.keptLength` bytes, followed by `tail` (nothing: the
// trailer is removed), and is flushed to the disk. A failure puts the old tail back before the
// run-time stop.
void ReplaceTail(FileSystem& files, File& file, const FileTail& old, const TrailerLayout& layout,
                 const NewTail& tail);

}  // namespace kolvare
