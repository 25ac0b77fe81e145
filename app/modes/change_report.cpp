#include "app/modes/change_report.h"

#include "platform/dos/directory_tree.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/write_barrier.h"
#include "trailer/examine_trailer.h"

namespace kolvare {

bool IsFileOperand(ScriptRun& run, const std::string& path) {
  switch (KindOfPath(path)) {
    case PathKind::RegularFile:
      return true;
    case PathKind::Missing:
      run.Problem(path, DosErrorText(kFileNotFound));
      return false;
    default:
      run.Problem(path, "not a regular file");
      return false;
  }
}

void ReportUnchanged(ScriptRun& run, const std::string& path, const ChangeOutcome& outcome) {
  switch (outcome.result) {
    case ChangeResult::Changed:
    case ChangeResult::NothingToRemove:
      return;
    case ChangeResult::Locked:
      run.Problem(path, "locked by another program, left unchanged");
      return;
    case ChangeResult::NotOpened:
      if (const WriteBarrier barrier = WriteBarrierOf(path); barrier != WriteBarrier::None) {
        run.Problem(path, barrier == WriteBarrier::Immutable ? "immutable, left unchanged"
                                                             : "append-only, left unchanged");
      } else if (ExamineTrailer(run.Files(), path).openCode == 0) {
        run.Problem(path, "read-only, left unchanged");
      } else {
        run.Problem(path, DosErrorText(outcome.openCode));
      }
      return;
  }
}

}  // namespace kolvare
