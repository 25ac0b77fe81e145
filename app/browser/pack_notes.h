// What the note row says of a pack and its members: on opening a pack as the listed directory,
// what of it was left out or could not be read, in counts that send the user to --check for the
// details; on a member shown that could not be read, why. Nothing for an ordinary directory or
// file, whose screen stays as it always was.
#pragma once

#include <string>

namespace kolvare {

// `directory` is the listed directory, "" or ending in "/"; "" when it is no pack, or a sound one.
std::string PackNote(const std::string& directory);
// Why the member at `path` could not be opened; "" for a file that is no member, or was read.
std::string UnreadMemberNote(const std::string& path);

}  // namespace kolvare
