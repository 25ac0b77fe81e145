// A whole Session over the scripted console, with a fresh directory whose files become the entry
// list, and a clock whose date a test sets. Everything the browser does can then be read back from
// the video memory and from the bytes on disk.
#pragma once

#include <string>
#include <string_view>

#include "app/shared/session.h"
#include "tests/support/console_rig.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {

struct SessionRig {
  SessionRig();

  // Writes `bytes` as file `name` in the directory and adds it to the entry list in name order.
  void AddFile(const std::string& name, std::string_view bytes);
  std::string FileBytes(const std::string& name) const { return ReadWholeFile(directory / name); }
  std::string Path(const std::string& name) const { return directory / name; }

  ConsoleRig rig;
  FileSystem files{rig.stopper};
  Heap heap;
  FixedClock clock;
  CommandLine commandLine{{}};
  Session session{rig.console, files, heap, clock, commandLine};
  TempDir directory;
};

}  // namespace kolvare::testing
