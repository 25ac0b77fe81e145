// Processor time of a running process, read from /proc: a resource check for tests that must show
// a waiting program sits in the kernel instead of spinning.
#pragma once

namespace kolvare::testing {

// User plus system CPU time used so far by process `pid`, in clock ticks.
long CpuTicks(int pid);

}  // namespace kolvare::testing
