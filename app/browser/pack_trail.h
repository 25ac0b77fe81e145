// The packs the browser has gone into, innermost last. Each keeps the list it was opened from, so
// going back gives that list again with the pack's own entry current and its count on row 5.
#pragma once

#include <string>
#include <vector>

#include "app/browser/note_line.h"
#include "app/shared/session.h"

namespace kolvare {

class PackTrail {
 public:
  // The current entry's file, when it is an archive, becomes the listed directory: scanned with
  // its count shown as it goes, the member named `member` current (or the pack inside it that
  // holds it), else its first. Otherwise the note says why not.
  void Enter(Session& session, NoteLine& note, const std::string& member = {});
  // Back to the list the innermost pack was opened from; nothing when none is open.
  void Leave(Session& session);

 private:
  std::vector<EntryList> outer_;
};

}  // namespace kolvare
