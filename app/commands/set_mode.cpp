// A dry run composes the new trailer from the file as it is read now, by the same rules the write
// follows, and shows it; the write composes it again under its lock. A new record is the proposed
// one, typed by the art.
#include "app/commands/set_mode.h"

#include "app/commands/change_preview.h"
#include "app/commands/change_report.h"
#include "app/commands/field_values.h"
#include "app/shared/proposed_record.h"
#include "platform/dos/archive_folders.h"
#include "trailer/changed_trailer.h"
#include "trailer/examine_trailer.h"

namespace kolvare {

void ChangeOrPreview(ScriptRun& run, const std::string& path, TrailerChange change,
                     Rehearsal rehearsal) {
  change.newRecord = ProposalFor(run.Files(), path, run.TodaysClock());
  if (rehearsal == Rehearsal::Write) {
    ReportUnchanged(run, path, ChangeTrailer(run.Files(), path, change, run.TodaysClock()));
    return;
  }
  const TrailerExamination examination = ExamineTrailer(run.Files(), path);
  if (examination.openCode != 0) {
    run.Problem(path, WhyNotOpened(path, examination.openCode));
    return;
  }
  const ChangedTrailer changed =
      ChangeOf(examination.trailer, examination.Length(), change, run.TodaysClock());
  if (!changed.problem.empty()) {
    run.Problem(path, changed.problem + ", left unchanged");
    return;
  }
  if (std::string refusal = RefusalOf(run, path); !refusal.empty()) {
    run.Problem(path, refusal);
    return;
  }
  Trailer after{changed.record, changed.lines, {}};
  run.Write(ChangePreview(path, examination.trailer, after));
}

void SetFields(const ScriptCommand& command, ScriptRun& run) {
  const FieldCheck check = CheckFields(command.changes, run.TodaysClock());
  if (!check.problem.empty()) {
    run.Problem(check.problem + "; no file was changed");
    return;
  }
  WalkPaths(
      command.paths, command.descent,
      [&](const std::string& path) {
        run.ForFile(path, [&] { ChangeOrPreview(run, path, check.change, command.rehearsal); });
      },
      [&](const std::string& path, std::string_view reason) { run.Problem(path, reason); });
}

}  // namespace kolvare
