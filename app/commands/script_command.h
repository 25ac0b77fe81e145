// The entry of the commands for scripts: decides from the first argument whether the run is one,
// then parses, runs the mode and answers the exit status (0 all handled, 1 a file failed, 2 a
// usage problem, reported with a hint to --help). A mistyped option as the first argument that
// names nothing on disk is a usage problem too, rather than an empty browser. It never opens the
// terminal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/commands/script_run.h"
#include "platform/dos/clock.h"

namespace kolvare {

// None when the arguments are the browser's.
std::optional<int> RunScriptCommand(const std::vector<std::string>& arguments,
                                    const ScriptStreams& streams, const Clock& clock);

}  // namespace kolvare
