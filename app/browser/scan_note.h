// Why the scan listed nothing when its directory could not be searched: one line on the note row
// under the fields, which stays unused when no file is found, written like the count line in the
// current attribute. It stays on the screen the program leaves.
#pragma once

#include <string>

#include "platform/console/console.h"

namespace kolvare {

// `code` is ScanFiles' DOS code of the failed search (not 0).
void ShowScanFailure(Console& console, int code);
// The line's words, cut to the note row.
std::string ScanFailureText(int code);

}  // namespace kolvare
