// The record F2 proposes for a file without one: the type the art engine reads it as (by name or
// content), the width and lines its interpreter counts, iCE when the art has bright backgrounds,
// today's date and FileSize from the length, as the editor's new records have them. Nothing is
// written: the proposal is only what the form starts from.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos/clock.h"
#include "platform/dos/files.h"
#include "trailer/sauce_record.h"

namespace kolvare {

SauceRecord ProposeRecord(FileSystem& files, const std::string& path, const std::string& fileName,
                          std::uint64_t fileLength, const Clock& clock);

}  // namespace kolvare
