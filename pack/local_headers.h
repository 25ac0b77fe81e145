// Each member's local header checked against its central directory entry, and where its data
// begins. A member whose header is missing or disagrees, whose data runs into the directory, or
// whose bytes overlap another member's (the way some bombs reuse one stream) gets a problem.
#pragma once

#include "pack/zip_directory.h"
#include "platform/dos/files.h"

namespace kolvare {

void CheckLocalHeaders(FileSystem& files, File& file, ZipDirectory& directory);

}  // namespace kolvare
