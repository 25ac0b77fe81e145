// Today's date on this machine as the editor stamps it, CCYYMMDD, for tests of the real program.
#pragma once

#include <string>

namespace kolvare::testing {

std::string Today();

}  // namespace kolvare::testing
