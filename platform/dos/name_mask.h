// DOS wildcard masks applied to Linux names. Matching ignores ASCII case; "*" stands for any run of
// characters (dots included), "?" for one character, or for none at the end of the name or before
// a dot; a mask ending in ".*" also matches names without that dot, so "*.*" matches every name,
// and a mask ending in "." matches only names without an extension ("*." gives README, not A.TXT).
#pragma once

#include <string_view>

namespace kolvare {

bool MatchesMask(std::string_view name, std::string_view mask);
bool HasWildcards(std::string_view mask);

}  // namespace kolvare
