// Whether the locale allows the program to take the terminal for UTF-8. Terminals follow their
// locale, so the locale's own text decides: the first of LC_ALL, LC_CTYPE and LANG that is set
// and not empty, whether or not such a locale is installed. A name with a character set
// (en_US.ISO-8859-1) must name UTF-8; "C", "POSIX", a name without one or no name at all leave the
// program sending UTF-8 as it always does.
#pragma once

#include <optional>
#include <string>

namespace kolvare {

// "NAME=value" of the variable that names a character set other than UTF-8; nothing when the
// locale allows UTF-8. A null pointer is a variable that is not set.
std::optional<std::string> NonUtf8Locale(const char* lcAll, const char* lcCtype, const char* lang);

}  // namespace kolvare
