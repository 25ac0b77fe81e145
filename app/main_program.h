// The program's four steps: logo, directory scan, browser (only when a file was found) and the
// final screen. Returning from Main is the normal end; every other end goes through the stopper.
#pragma once

#include "app/session.h"

namespace kolvare {

void Main(Session& session);

}  // namespace kolvare
