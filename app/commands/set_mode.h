// Setting any of the record's fields and the comment lines on each file the PATHs select, as one
// change per file; with --dry-run only what would change is shown. Every text is checked before
// the first file is touched: one that does not fit changes no file at all. A field the file's
// type does not have leaves that file unchanged and is reported.
#pragma once

#include "app/commands/command_options.h"
#include "app/commands/script_run.h"
#include "trailer/trailer_change.h"

namespace kolvare {

void SetFields(const ScriptCommand& command, ScriptRun& run);
// One file: the change made, or with Rehearsal::DryRun shown; a change not made is reported.
// A file without a record gets the proposed one (proposed_record.h) with the change on it.
void ChangeOrPreview(ScriptRun& run, const std::string& path, TrailerChange change,
                     Rehearsal rehearsal);

}  // namespace kolvare
