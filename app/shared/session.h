// The program's working state for one run: the console, the services below it, the entry list, the
// working trailer, the changes Alt-U can undo and the packs opened. Tests build a fresh Session for
// every case.
#pragma once

#include "app/shared/opened_packs.h"
#include "app/shared/trailer_store.h"
#include "app/shared/undo_journal.h"
#include "catalogue/entry_list.h"
#include "platform/console/console.h"
#include "platform/dos/clock.h"
#include "platform/dos/command_line.h"
#include "platform/dos/files.h"
#include "platform/dos/heap.h"
#include "trailer/trailer_change.h"

namespace kolvare {

struct Session {
  Session(Console& console, FileSystem& files, Heap& heap, const Clock& clock,
          const CommandLine& commandLine)
      : console(console),
        files(files),
        heap(heap),
        clock(clock),
        commandLine(commandLine),
        trailer(files) {}

  Console& console;
  FileSystem& files;
  Heap& heap;
  const Clock& clock;
  const CommandLine& commandLine;
  EntryList entries;
  TrailerStore trailer;
  UndoJournal undo;
  OpenedPacks openedPacks;
};

}  // namespace kolvare
