// The bytes a shorter tail leaves on disk between its write and its cut, laid out by hand from
// the format (only the digest is the program's own, checked apart against published values), so
// a test can compare a file left by a kill with them byte for byte.
#pragma once

#include <cstddef>
#include <string>

namespace kolvare::testing {

// `completed` is the file once the stage is cut, ending in a trailer of `trailerBytes`; the stage
// follows it with zeros, the 52-byte descriptor and the trailer again, its end at `oldEnd` or,
// when those do not reach it, just past them.
std::string StagedFile(const std::string& completed, std::size_t trailerBytes, std::size_t oldEnd);

}  // namespace kolvare::testing
