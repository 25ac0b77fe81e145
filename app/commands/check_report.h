// How the trailer doctor's findings read: a stable code word for scripts (JSON) and a plain
// sentence for people (text), one row of a table per kind of problem, with the repair --fix makes
// for it. The text form is one line per finding, "PATH: sentence", a note marked "note:"; a file
// with nothing to report gives no line. The JSON form is one object per file checked.
#pragma once

#include <optional>
#include <string>

#include "trailer/trailer_check.h"

namespace kolvare {

enum class RepairState {
  NotAsked,  // plain --check
  Shown,     // --fix --dry-run: the repair is named, nothing was written
  Written,   // --fix: repairable findings were repaired
};

// Whether a finding stays after the run: any that is not a note, unless it was repaired.
bool Remains(const TrailerFinding& finding, RepairState state);

std::string CheckLines(const std::string& path, const TrailerDiagnosis& diagnosis,
                       RepairState state);
// {"path":...,"sauce":...,"problems":[{"code","text","repair"[,"fixed"]}...],"notes":[...]}
std::string CheckJson(const std::string& path, bool hasRecord, const TrailerDiagnosis& diagnosis,
                      RepairState state);

}  // namespace kolvare
