// The C library's heaps of threads other than the first grow by mprotect, which takes the address
// space's lock for writing and so stalls every other thread's page faults and its own mallocs;
// with many workers, each filling lines the calling thread frees later, a run grew them hundreds of
// times in small steps. Growing in large steps makes that a few times a run. Untouched pages of a
// step cost no memory.
#pragma once

namespace kolvare {

// For the whole process; call before starting the threads.
void GrowHeapsInLargeSteps();

}  // namespace kolvare
