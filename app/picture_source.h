// Reads a file's picture for the viewer: only the bytes in front of its trailer, in blocks, fed to
// the interpreter until the picture is complete or its grid is full, so a file of any size costs
// a bounded amount of memory and time. The record, when there is one, chooses the format.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "art/art_interpreter.h"
#include "platform/dos/files.h"

namespace kolvare {

struct LoadedPicture {
  ArtSettings settings;
  std::unique_ptr<ArtInterpreter> art;  // holds the picture
};

// Nothing when the file cannot be opened for reading. Unlike the trailer operations, a read-only
// file opens: the viewer never writes.
std::optional<LoadedPicture> LoadPicture(FileSystem& files, const std::string& path,
                                         const std::string& fileName);

}  // namespace kolvare
