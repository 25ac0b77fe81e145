// The key loop: shows the current entry on every pass and acts on single keys.
#pragma once

#include "app/shared/session.h"

namespace kolvare {

void Browse(Session& session);

}  // namespace kolvare
