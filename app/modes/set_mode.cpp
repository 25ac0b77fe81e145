#include "app/modes/set_mode.h"

#include "app/modes/change_report.h"
#include "app/modes/field_values.h"

namespace kolvare {

void SetFields(const ScriptCommand& command, ScriptRun& run) {
  const FieldCheck check = CheckFields(command.changes);
  if (!check.problem.empty()) {
    run.Problem(check.problem + "; no file was changed");
    return;
  }
  for (const std::string& path : command.paths) {
    if (!IsFileOperand(run, path)) continue;
    run.ForFile(path, [&] {
      ReportUnchanged(run, path, ChangeTrailer(run.Files(), path, check.change, run.TodaysClock()));
    });
  }
}

}  // namespace kolvare
