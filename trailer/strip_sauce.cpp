// Removal: the shown file, still as it was shown, is cut to the bytes in front of its trailer. No
// byte is copied and no other file is needed, so it costs the same for any size of file.
#include "platform/dos/deferred_signals.h"
#include "trailer/read_trailer.h"
#include "trailer/shown_file.h"
#include "trailer/tail_rewrite.h"
#include "trailer/trailer_store.h"

namespace kolvare {

ShownChange TrailerStore::StripSauce(const std::string& path) {
  const DeferredSignals held;
  if (readOnly_) return ShownChange::FileReadOnly;
  if (!ShownFileHasRecord()) return ShownChange::NothingToChange;
  File file;
  if (const ShownChange ready = OpenAsShown(files_, path, *shown_, file);
      ready != ShownChange::Made)
    return ready;
  ReplaceTail(files_, file, *shown_, TrailerOf(*shown_)->layout, {});
  files_.CloseFile(file);
  return ShownChange::Made;
}

}  // namespace kolvare
