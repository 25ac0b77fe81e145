// Removal: the shown file, still as it was shown, is cut to the bytes in front of its trailer. No
// byte is copied and no other file is needed, so it costs the same for any size of file.
#include "platform/dos/deferred_signals.h"
#include "trailer/read_trailer.h"
#include "trailer/shown_file.h"
#include "trailer/tail_rewrite.h"
#include "trailer/trailer_store.h"

namespace kolvare {

ChangeOutcome TrailerStore::StripSauce(const std::string& path) {
  const DeferredSignals held;
  if (readOnly_) return ChangeOutcome::FileReadOnly;
  if (!ShownFileHasRecord()) return ChangeOutcome::NothingToChange;
  File file;
  if (const ChangeOutcome ready = OpenAsShown(files_, path, *shown_, file);
      ready != ChangeOutcome::Made)
    return ready;
  ReplaceTail(files_, file, *shown_, TrailerOf(*shown_)->layout.keptLength, {});
  files_.CloseFile(file);
  return ChangeOutcome::Made;
}

}  // namespace kolvare
