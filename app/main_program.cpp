#include "app/main_program.h"

#include "app/browser/browser.h"
#include "app/browser/count_line.h"
#include "app/browser/scan_note.h"
#include "app/shared/screen_layout.h"
#include "catalogue/scan_files.h"
#include "pack/pack_folders.h"
#include "platform/dos/archive_folders.h"

namespace kolvare {

int Main(Session& session) {
  // Archives become folders for the whole run: `kolvare PACK.ZIP` lists the pack's members.
  PackFolders packs;
  ArchiveFoldersInstalled packsInstalled(packs);
  Console& console = session.console;
  ShowLogo(console);
  const int failure = ScanFiles(session.entries, session.heap, session.commandLine,
                                [&](int count) { ShowCount(console, count, session.heap); });
  if (failure != 0) ShowScanFailure(console, failure);
  if (session.entries.head != nullptr) Browse(session);
  FinishScreen(console);
  return failure == 0 ? 0 : 1;
}

}  // namespace kolvare
