// What one run of a command for scripts shares: its streams, the clock, the file services with a
// stop that ends only the work on the current file, and the exit status. A file that fails is
// reported on the error stream as "kolvare: PATH: reason" and makes the status 1, while the other
// files are still handled; nothing of it ever goes to the output stream.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "pack/pack_folders.h"
#include "platform/dos/archive_folders.h"
#include "platform/dos/clock.h"
#include "platform/dos/files.h"
#include "platform/dos/operation_stopper.h"

namespace kolvare {

struct ScriptStreams {
  std::ostream& out;
  std::ostream& err;
};

class ScriptRun {
 public:
  ScriptRun(const ScriptStreams& streams, const Clock& clock) : streams_(streams), clock_(clock) {}

  FileSystem& Files() { return files_; }
  // The archives the run's paths go into, as folders of the file services while the run lasts.
  PackFolders& Packs() { return packs_; }
  const Clock& TodaysClock() const { return clock_; }
  // Writes to the output stream. Once a write fails nothing more is written, and the run ends
  // with status 1 and "kolvare: write error: REASON", as coreutils do.
  void Write(std::string_view text);

  // Runs the work on one file; a file operation failing in it is reported against `path`.
  void ForFile(const std::string& path, const std::function<void()>& work);
  void Problem(const std::string& path, std::string_view reason);
  // A problem with no file to name (an input that is unusable, for instance).
  void Problem(std::string_view reason);
  // Makes the status 1 without a message (the output has said why).
  void Fail() { failed_ = true; }
  // A message about a file that was handled all the same; the status stays as it is.
  void Note(const std::string& path, std::string_view text);
  // 0 when every file was handled and all output was written, else 1. Flushes the output first.
  int ExitStatus();

 private:
  PackFolders packs_;
  ArchiveFoldersInstalled packsInstalled_{packs_};
  ScriptStreams streams_;
  const Clock& clock_;
  OperationStopper stopper_;
  FileSystem files_{stopper_};
  bool failed_ = false;
  bool writeFailed_ = false;
  int writeErrno_ = 0;  // why the first failed write failed, when the library said
};

}  // namespace kolvare
