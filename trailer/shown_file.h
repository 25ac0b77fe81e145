// The check every change makes before it writes: the file under the name is still the one the last
// display read, in the state it read. Done on the descriptor the change then writes through, under
// an exclusive lock held until that descriptor is closed, so neither another program renaming or
// re-pointing the name nor a second Kolvare can slip in between the check and the write.
#pragma once

#include <string>

#include "platform/dos/files.h"
#include "trailer/file_tail.h"

namespace kolvare {

// What became of a change asked of the shown file; every outcome but Made left it untouched.
enum class ShownChange {
  Made,
  NothingToChange,       // Alt-E on a file without a record, or the display could not open it
  FileNotAsShown,        // the name leads to another file now, or the file or its tail changed
  HeldByAnotherProgram,  // another process holds a lock on it
  FileReadOnly,          // the shown file refuses writing
};

// Opens `path` into `file`, locks it and reads its tail again. Made when the change may go ahead;
// otherwise why nothing may be written.
ShownChange OpenAsShown(FileSystem& files, const std::string& path, const FileTail& shown,
                        File& file);

}  // namespace kolvare
