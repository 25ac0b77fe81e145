// The one rule for a member's name that every reader of a pack shares: a name that could reach
// outside the archive's own folder when its members are shown or written as paths is never
// accepted. Both slashes count as separators: old DOS archivers wrote backslashes.
#pragma once

#include <string>
#include <string_view>

namespace kolvare {

// Why `name` (the stored bytes) cannot be a member's path, as a sentence part; "" when it can.
std::string NameProblem(std::string_view name);

}  // namespace kolvare
