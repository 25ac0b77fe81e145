// The name of the temporary copy a rewrite tries first: the file's name with its last three
// characters replaced by "NEW" (FOO.ANS -> FOO.NEW, README -> REANEW, AB -> NEW). Characters are
// counted as UTF-8 sequences so a Linux name is never cut inside one; for DOS names that is bytes.
#pragma once

#include <string>
#include <string_view>

namespace kolvare {

std::string TempName(std::string_view fileName);

}  // namespace kolvare
