// The signals whose default action ends the process and that come from outside it: interrupt,
// terminate, hang-up, quit, the user, timer and real-time signals, a broken pipe, power failure,
// a CPU limit, I/O possible. The terminal hands the terminal back on each, and a rewrite holds
// them all back. Faults of the program itself (segmentation, bus, illegal instruction, abort) are
// not among them: their default end keeps the core dump and the sanitizers' report.
#pragma once

#include <signal.h>

namespace kolvare {

const sigset_t& EndingSignals();

}  // namespace kolvare
