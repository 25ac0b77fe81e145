// Entries are made the way the scan makes them, so the list order and the displayed names are the
// real ones; only the directory search itself is left out.
#include "tests/support/session_rig.h"

#include "catalogue/entry_list.h"

namespace kolvare::testing {

SessionRig::SessionRig() {
  session.entries.listDirectory = directory.Path().string() + "/";
}

void SessionRig::AddFile(const std::string& name, std::string_view bytes) {
  WriteWholeFile(directory / name, bytes);
  SortedInsert(session.entries.head, NewEntry(heap, name));
}

}  // namespace kolvare::testing
