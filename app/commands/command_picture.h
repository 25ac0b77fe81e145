// The picture of one FILE operand for --print and --render, read by the interpreter with
// the viewer's settings (format and width from the record, else the name, else the content;
// --width overrides the width). A file that cannot be read, a format that is no text picture or
// content its format does not fit is reported against the file, and `use` is not called.
#pragma once

#include <functional>
#include <string>

#include "app/commands/command_options.h"
#include "app/commands/script_run.h"
#include "app/shared/picture_source.h"
#include "art/art_picture.h"

namespace kolvare {

using PictureUse = std::function<void(const ArtPicture&, const FileIdentity&)>;
// Given rows [0, settled) while the file is read, as they settle: nothing read later can change
// them. Each call may take the rows it has not taken before; once it returns they are released.
using SettledRowsUse = std::function<void(const ArtPicture&, int settled)>;

void WithCommandPicture(const ScriptCommand& command, ScriptRun& run, const std::string& path,
                        const PictureUse& use);
// The same, with the rows handed on as they settle, before `use` gets the picture (its rows then
// hold what is not yet taken). The content is first scanned for where drawing last reaches back
// up, so a picture drawn from top to bottom never needs its whole grid in memory.
// With `pace`, the bytes are read as a line of that speed brings them, and `settled` answers
// whether to go on (false: the output is gone).
using PacedRowsUse = std::function<bool(const ArtPicture&, int settled)>;
void WithSettlingPicture(const ScriptCommand& command, ScriptRun& run, const std::string& path,
                         const SettledRowsUse& settled, const PictureUse& use);
// The file's reader with nothing fed yet, for a caller that feeds it as a line brings the bytes;
// nothing, and the problem reported, when it cannot be opened.
std::unique_ptr<PictureReader> OpenPacedPicture(const ScriptCommand& command, ScriptRun& run,
                                                const std::string& path);
void WithPacedPicture(const ScriptCommand& command, ScriptRun& run, const std::string& path,
                      LineSpeed pace, const PacedRowsUse& settled, const PictureUse& use);

}  // namespace kolvare
