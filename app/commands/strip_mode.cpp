#include "app/commands/strip_mode.h"

#include "app/commands/change_preview.h"
#include "app/commands/change_report.h"
#include "platform/dos/archive_folders.h"
#include "trailer/examine_trailer.h"

namespace kolvare {
namespace {

void StripOne(ScriptRun& run, const std::string& path) {
  const ChangeOutcome outcome =
      ChangeTrailer(run.Files(), path, TrailerRemoval{}, run.TodaysClock());
  // A file the program may not write has nothing to remove when it has no record.
  if (outcome.result == ChangeResult::NotOpened || outcome.result == ChangeResult::ReadOnly) {
    const TrailerExamination examination = ExamineTrailer(run.Files(), path);
    if (examination.openCode == 0 && !examination.trailer) return;
  }
  ReportUnchanged(run, path, outcome);
}

void PreviewStrip(ScriptRun& run, const std::string& path) {
  const TrailerExamination examination = ExamineTrailer(run.Files(), path);
  if (examination.openCode != 0) {
    run.Problem(path, WhyNotOpened(path, examination.openCode));
    return;
  }
  if (std::string refusal = examination.trailer ? RefusalOf(run, path) : ""; !refusal.empty()) {
    run.Problem(path, refusal);
    return;
  }
  run.Write(ChangePreview(path, examination.trailer, std::nullopt));
}

}  // namespace

void StripTrailers(const ScriptCommand& command, ScriptRun& run) {
  WalkPaths(
      command.paths, command.descent,
      [&](const std::string& path) {
        run.ForFile(path, [&] {
          if (command.rehearsal == Rehearsal::DryRun) {
            PreviewStrip(run, path);
          } else {
            StripOne(run, path);
          }
        });
      },
      [&](const std::string& path, std::string_view reason) { run.Problem(path, reason); });
}

}  // namespace kolvare
