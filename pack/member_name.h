// Whether a member's name stays inside the archive's folder: a name that climbs out ("..") or
// starts at a root or a drive, or holds control bytes that would move a terminal's cursor, is
// listed with what is wrong with it and never used as a path.
#pragma once

#include <string>
#include <string_view>

namespace kolvare {

// "" for a safe name (folders separated by '/'), else what is wrong with it, as a sentence part.
std::string MemberNameProblem(std::string_view name);

}  // namespace kolvare
