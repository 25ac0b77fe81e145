// The record editor behind Enter: Title, Author and Group are typed in place over the panel's
// fields, put into the working record and stored at the end of the current entry's file. A file
// without a record gets a new one dated today; a field left empty keeps the working record's value.
#pragma once

#include "app/session.h"

namespace kolvare {

// Acts on the current entry; the browser's next display shows what was stored. The outcome of the
// write says why nothing was stored, when nothing was.
ShownChange EditEntry(Session& session);

}  // namespace kolvare
