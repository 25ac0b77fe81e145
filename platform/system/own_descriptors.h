// A thread that opens and closes many files of its own can take a descriptor table of its own, so
// its opens and closes do not wait on the other threads' and the kernel takes the quicker path it
// keeps for a table with one user. What must always hold: such a thread hands no descriptor to
// another thread, and the ones it had (a copy of the process's) stay open for everyone else.
#pragma once

namespace kolvare {

// Gives the calling thread a copy of the process's descriptor table; where that is refused, the
// thread goes on with the shared one, which works the same, only slower.
void TakeOwnDescriptorTable();

}  // namespace kolvare
