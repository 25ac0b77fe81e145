// Writing every byte of a text to a descriptor, for the terminal's output, the run-time stop's
// message and the signal handlers' last bytes. It uses only async-signal-safe calls, so a handler
// may call it; it goes on after an interrupted call and waits for room on a non-blocking
// descriptor.
#pragma once

#include <string_view>

namespace kolvare {

// Gives up when the descriptor fails (a terminal that went away): there is no one left to tell.
void WriteAll(int descriptor, std::string_view bytes);

}  // namespace kolvare
