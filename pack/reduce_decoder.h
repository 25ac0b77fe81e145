// PKZIP's methods 2 to 5, "reduced" with compression factor 1 to 4: bytes predicted from the byte
// before them through stored follower sets, then runs of earlier content spelled as DLE (144)
// escapes whose length and distance bits split as the factor says.
#pragma once

#include "pack/method_decoder.h"

namespace kolvare {

// The decoder for compression factor `factor` (1 to 4, method minus 1); none for another factor.
MethodDecoder ReduceDecoder(int factor);

}  // namespace kolvare
