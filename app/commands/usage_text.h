// The texts the information options print, and the hint under a usage problem. The help names
// every option of the option table, as the manual page does; a test holds both to it.
#pragma once

#include <string_view>

namespace kolvare {

std::string_view UsageText();
std::string_view VersionText();
// The line under a usage problem.
inline constexpr std::string_view kUsageHint = "Try 'kolvare --help' for more information.\n";

}  // namespace kolvare
