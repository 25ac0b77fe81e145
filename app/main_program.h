// The program's four steps: logo, directory scan, browser (only when a file was found) and the
// final screen. Returning from Main is the normal end; every other end goes through the stopper.
// The status is 1 when the directory could not be searched (the screen says why), else 0.
#pragma once

#include "app/shared/session.h"

namespace kolvare {

int Main(Session& session);

}  // namespace kolvare
