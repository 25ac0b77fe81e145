#include "app/modes/change_report.h"

#include "platform/dos/directory_tree.h"
#include "platform/dos/dos_error.h"
#include "trailer/examine_trailer.h"

namespace kolvare {

std::string FileOperandProblem(const std::string& path) {
  switch (KindOfPath(path)) {
    case PathKind::RegularFile:
      return {};
    case PathKind::Missing:
      return DosErrorText(kFileNotFound);
    default:
      return "not a regular file";
  }
}

bool IsFileOperand(ScriptRun& run, const std::string& path) {
  const std::string problem = FileOperandProblem(path);
  if (!problem.empty()) run.Problem(path, problem);
  return problem.empty();
}

void ReportUnchanged(ScriptRun& run, const std::string& path, const ChangeOutcome& outcome) {
  switch (outcome.result) {
    case ChangeResult::Changed:
    case ChangeResult::NothingToRemove:
      return;
    case ChangeResult::DoesNotFit:
      run.Problem(path, outcome.problem + ", left unchanged");
      return;
    case ChangeResult::Locked:
      run.Problem(path, "locked by another program, left unchanged");
      return;
    case ChangeResult::NotOpened:
      if (ExamineTrailer(run.Files(), path).openCode == 0) {
        run.Problem(path, "read-only, left unchanged");
      } else {
        run.Problem(path, DosErrorText(outcome.openCode));
      }
      return;
  }
}

}  // namespace kolvare
