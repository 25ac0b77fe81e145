// The check every change makes before it writes: the file under the name is still the one the last
// display read, in the state it read. Done on the descriptor the change then writes through, under
// an exclusive lock held until that descriptor is closed, so neither another program renaming or
// re-pointing the name nor a second Kolvare can slip in between the check and the write.
#pragma once

#include <string>

#include "platform/dos/files.h"
#include "trailer/file_tail.h"

namespace kolvare {

// Opens `path` into `file`, locks it and reads its tail again. False (nothing to be written) when
// the open fails, another process holds a lock, or the file or its tail differ from `shown`.
bool OpenAsShown(FileSystem& files, const std::string& path, const FileTail& shown, File& file);

}  // namespace kolvare
