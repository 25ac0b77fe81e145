// The record panel: one entry's name, whether its file ends in a trailer, the record's Title,
// Author and Group and up to ten comment lines in a box. What it shows is what the session's
// TrailerStore read, and what a change made from this screen expects to find. A file that refuses
// writing is shown as any other, its status followed by " (read-only)".
#pragma once

#include "app/shared/session.h"
#include "catalogue/entry_list.h"

namespace kolvare {

// Re-reads the entry's file on every call; leaves the cursor at column 1, row 2.
void ShowEntry(Session& session, const FileEntry& entry);

}  // namespace kolvare
