// The picture of one FILE operand for --print and --render, read whole by the interpreter with
// the viewer's settings (format and width from the record, else the name, else the content;
// --width overrides the width). A file that cannot be read, a format that is no text picture or
// content its format does not fit is reported against the file, and `use` is not called.
#pragma once

#include <functional>
#include <string>

#include "app/command_options.h"
#include "app/modes/script_run.h"
#include "art/art_picture.h"

namespace kolvare {

void WithCommandPicture(const ScriptCommand& command, ScriptRun& run, const std::string& path,
                        const std::function<void(const ArtPicture&, const FileIdentity&)>& use);

}  // namespace kolvare
