// Removal: the bytes in front of the trailer are copied into a fresh file beside the original,
// which is renamed over it once complete. At no moment is the file missing under its own name.
#include "platform/dos/deferred_signals.h"
#include "platform/dos/replacement.h"
#include "trailer/temp_name.h"
#include "trailer/trailer_layout.h"
#include "trailer/trailer_store.h"

namespace kolvare {

void TrailerStore::StripSauce(const std::string& path) {
  const DeferredSignals held;
  File original;
  if (files_.OpenExisting(original, path) != 0) return;
  const std::uint64_t size = files_.FileLength(original);
  if (size <= kRecordBytes) {  // holds no record, so keeping "all but 128 bytes" would lose data
    files_.CloseFile(original);
    return;
  }
  const TrailerLayout layout = LocateTrailer(files_, original, size, record.comments);
  Replacement replacement(files_, original, TempName);
  files_.SeekTo(original, 0);
  files_.CopyBytes(original, replacement.Copy(), layout.keptLength);
  files_.CloseFile(original);
  replacement.PutInPlace();
}

}  // namespace kolvare
