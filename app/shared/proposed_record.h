// The record a file without one is given by F2, the commands for scripts and --apply alike (the
// browser's Enter keeps the plain new record): the type the art engine reads it as (by name or
// content), the width and lines its interpreter counts, iCE when the art has bright backgrounds,
// today's date and FileSize from the length. Proposing writes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos/clock.h"
#include "platform/dos/files.h"
#include "sauce/sauce_record.h"
#include "trailer/new_record.h"

namespace kolvare {

SauceRecord ProposeRecord(FileSystem& files, const std::string& path, const std::string& fileName,
                          std::uint64_t fileLength, const Clock& clock);

// The proposal for `path` as a change's maker, so the engine makes it under its lock; the name's
// last part is what the format is chosen by.
RecordMaker ProposalFor(FileSystem& files, const std::string& path, const Clock& clock);

}  // namespace kolvare
