// A change the browser makes to a file, through the one engine (trailer_change.h). A member of a
// ZIP is changed in memory first and its archive written anew once the change is made; an
// archive that cannot be written (a full disk, changed since it was read, ...) is left as it was
// and the change becomes a refusal whose note names the archive and why, so nothing is recorded
// for Alt-U and the next display shows the member as it is on disk. Loose files are changed as
// ChangeTrailer changes them.
#pragma once

#include <string>

#include "platform/dos/clock.h"
#include "platform/dos/files.h"
#include "trailer/file_tail.h"
#include "trailer/trailer_change.h"

namespace kolvare {

ChangeOutcome ChangeShownTrailer(FileSystem& files, const std::string& path,
                                 const TrailerEdit& edit, const Clock& clock,
                                 const FileTail* expected);

}  // namespace kolvare
