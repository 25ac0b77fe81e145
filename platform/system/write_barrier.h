// The flags of a Linux file system that refuse a change whatever the permissions say, root
// included: an immutable file (chattr +i) takes no change at all, an append-only one (chattr +a)
// only bytes added at its end, so a trailer can be neither rewritten nor removed. A DOS file had
// nothing like them; the commands for scripts name them, since chmod does not help there.
#pragma once

#include <string>

namespace kolvare {

enum class WriteBarrier { None, Immutable, AppendOnly };

// None too when the file cannot be opened for reading, is not a regular file, or lives on a file
// system without these flags.
WriteBarrier WriteBarrierOf(const std::string& path);

}  // namespace kolvare
