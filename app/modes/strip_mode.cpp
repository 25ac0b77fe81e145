#include "app/modes/strip_mode.h"

#include "app/modes/change_report.h"
#include "trailer/examine_trailer.h"

namespace kolvare {

void StripTrailers(const ScriptCommand& command, ScriptRun& run) {
  for (const std::string& path : command.paths) {
    if (!IsFileOperand(run, path)) continue;
    run.ForFile(path, [&] {
      const ChangeOutcome outcome = RemoveTrailer(run.Files(), path);
      // A file the program may not write has nothing to remove when it has no record.
      if (outcome.result == ChangeResult::NotOpened) {
        const TrailerExamination examination = ExamineTrailer(run.Files(), path);
        if (examination.openCode == 0 && !examination.trailer) return;
      }
      ReportUnchanged(run, path, outcome);
    });
  }
}

}  // namespace kolvare
