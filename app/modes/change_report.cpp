#include "app/modes/change_report.h"

#include "platform/dos/directory_tree.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/write_barrier.h"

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

namespace {

// Why the file was left unchanged against the command's wish; empty when it was not.
std::string UnchangedReason(const std::string& path, const ChangeOutcome& outcome) {
  switch (outcome.result) {
    case ChangeResult::Changed:
    case ChangeResult::NothingToChange:
      return {};
    case ChangeResult::DoesNotFit:
      return outcome.problem + ", left unchanged";
    case ChangeResult::Locked:
      return "locked by another program, left unchanged";
    case ChangeResult::NotAsExpected:
      return "changed by another program, left unchanged";
    case ChangeResult::ReadOnly:
    case ChangeResult::NotOpened:
      if (const WriteBarrier barrier = WriteBarrierOf(path); barrier != WriteBarrier::None)
        return barrier == WriteBarrier::Immutable ? "immutable, left unchanged"
                                                  : "append-only, left unchanged";
      if (outcome.result == ChangeResult::ReadOnly) return "read-only, left unchanged";
      return DosErrorText(outcome.openCode);
  }
  return {};
}

}  // namespace

void ReportUnchanged(ScriptRun& run, const std::string& path, const ChangeOutcome& outcome) {
  if (std::string reason = UnchangedReason(path, outcome); !reason.empty())
    run.Problem(path, reason);
}

std::string RefusalOf(ScriptRun& run, const std::string& path) {
  return UnchangedReason(path, RefusalOfChange(run.Files(), path));
}

}  // namespace kolvare
