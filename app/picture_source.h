// Reads a file's picture for the viewer: only the bytes in front of its trailer, in blocks, fed to
// the interpreter until the picture is complete or its grid is full, so a file of any size costs
// a bounded amount of memory and time. The record, when there is one, chooses the format.
#pragma once

#include <optional>
#include <string>

#include "app/picture.h"
#include "platform/dos/files.h"

namespace kolvare {

// Nothing when the file cannot be opened.
std::optional<Picture> LoadPicture(FileSystem& files, const std::string& path,
                                   const std::string& fileName);

}  // namespace kolvare
