// How an argument becomes a directory search, the one rule the browser's scan and the commands for
// scripts share: every "\" is a "/", an argument ending in "/" or naming a directory that exists
// (without wildcards), or an archive the installed archive folders enter, means all of that
// directory's (or archive's) files, none means the current directory, and
// anything else is a mask or a name, used whole.
#pragma once

#include <string>

namespace kolvare {

// The mask to search for: "*.*" for an empty argument, the directory with "/*.*" (or "*.*" after
// a trailing "/"), else the argument itself; backslashes turned into slashes.
std::string SearchMask(std::string argument);
// The directory part of a mask: "" or everything up to and including its last "/".
std::string DirectoryOf(const std::string& mask);
// Whether the argument names a directory or its search finds a file.
bool SelectsAnything(const std::string& argument);

}  // namespace kolvare
