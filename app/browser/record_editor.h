// The record editor behind Enter: Title, Author and Group are typed in place over the panel's
// fields and stored in the current entry's file as it was shown. A file without a record gets a
// new one dated today. An empty answer keeps the field's last value: the shown record's, or, for a
// file without one, that of the last record shown or typed in this run (zero bytes before any).
#pragma once

#include "app/shared/session.h"

namespace kolvare {

// Acts on the current entry; the browser's next display shows what was stored. The outcome of the
// write says why nothing was stored, when nothing was.
ChangeOutcome EditEntry(Session& session);

}  // namespace kolvare
