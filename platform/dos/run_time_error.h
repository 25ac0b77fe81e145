// The run-time's failure stop: "Runtime error NNN at SSSS:OOOO." on standard output, exit code NNN.
// The location names the call site: SSSS is a 16-bit hash of the source file's name and OOOO the
// line of the call, both in hexadecimal, so each failing operation has a fixed address.
#pragma once

#include <source_location>
#include <string>

#include "platform/dos/stopper.h"

namespace kolvare {

using Where = std::source_location;

std::string RuntimeErrorMessage(int code, const Where& where);
[[noreturn]] void RuntimeError(Stopper& stopper, int code, const Where& where);

}  // namespace kolvare
