// F4 in the browser: the pack as a list on the whole screen, one row per entry with its name,
// Title, Author, Group, Date, type and size, sorted by a key per column and narrowed by a typed
// filter. The list shows at once; the fields fill in as worker threads read them. Enter makes the
// row's entry the browser's current one (on an archive's row, also asks the browser to open it, and
// on a member's row of an opened pack, to open that pack on it); F2 and F3 open the row's file; Esc
// or F4 goes back. The browser's screen is given back exactly.
#pragma once

#include <string>

#include "app/shared/session.h"

namespace kolvare {

// What the list asks of the browser once left: to open the current entry's pack, on `member` (a
// name in it; "" for its first file), or nothing.
struct PackListEnd {
  bool openPack = false;
  std::string member;
};

PackListEnd ListPack(Session& session);

}  // namespace kolvare
