// A failure of a file operation on a worker ends only that file's work: it is caught there, on
// the worker whose stop threw it, and becomes the file's report, so it comes out at its turn.
#include "app/commands/walk_in_order.h"

#include <algorithm>

#include "platform/dos/dos_error.h"
#include "platform/system/thread_pool.h"

namespace kolvare {
namespace {

// Enough to read a tree's directories as fast as the workers take their files.
constexpr int kDirectoryReaders = 4;

}  // namespace

void WalkInOrder(const ScriptCommand& command, ScriptRun& run, const WorkMaker& makeWork) {
  const WorkMaker guarded = [&run, &makeWork](FileSystem& files) -> FileWork {
    return [&run, work = makeWork(files)](const std::string& path) -> Replay {
      try {
        return work(path);
      } catch (const OperationFailed& failure) {
        return [&run, path, code = failure.code] { run.Problem(path, WhyNotOpened(path, code)); };
      }
    };
  };
  const int workers = command.jobs > 0 ? command.jobs : ProcessorCount();
  RunInOrder(workers, guarded, [&](PoolInput& input) {
    // What is wrong with an archive entered comes before its members.
    const auto addNotes = [&input, &run] {
      for (PackFolders::ArchiveNote& note : run.Packs().TakeNotes())
        input.Add([&run, note = std::move(note)] {
          if (note.unread)
            run.Problem(note.archive, note.text);
          else
            run.Note(note.archive, note.text);
        });
    };
    WalkPaths(
        command.paths, command.descent,
        [&input, &addNotes](const std::string& path) {
          addNotes();
          input.Add(path);
        },
        [&input, &run, &addNotes](const std::string& path, std::string_view reason) {
          addNotes();
          input.Add([&run, path, text = std::string(reason)] { run.Problem(path, text); });
        },
        workers > 1 ? std::min(workers - 1, kDirectoryReaders) : 0);
    addNotes();
  });
}

}  // namespace kolvare
