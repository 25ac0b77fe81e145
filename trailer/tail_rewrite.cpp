// A reader takes for the trailer what trailer_layout.h says: the record in the last 128 bytes and
// the block its Comments points to in front of it, or, when the file ends in a stage
// (tail_stage.h), the first copy of the stage. The writes are ordered so that at every system call
// the file reads as the whole old trailer or the whole new one, with the content untouched:
// - Removal: one cut to the kept length (of a stage too: the cut takes both copies).
// - A file that ends in a stage is first cut to the length the stage names: the old trailer, as
//   it was read, now without the stage. So a stage left by a kill is completed by the next change
//   of any kind, and a new stage is only ever made over a plain trailer.
// - A new tail at least as long as the old trailer: one write at the kept length. Before it the
//   file ends in the old trailer, after it in the new one. Every edit the browser makes is of this
//   kind: the record keeps its Comments, so the block keeps its size, and at most the marker is
//   added.
// - A shorter new tail (lowered Comments): no order of one write and one cut avoids a moment with
//   the old record at the end and its block overwritten, so the write makes a stage. It puts the
//   new tail at the kept length, then zeros, the descriptor and the new trailer again, ending at
//   or past the old end; from then on every reader finds the new trailer and the content in front
//   of the first copy. The cut to the new length then takes the zeros, the descriptor and the
//   second copy away. A kill between the two leaves the stage, which reads as the new trailer
//   until the next change completes it. No stage is longer than two copies of the longest
//   trailer and the descriptor (32,958 bytes): a tail read takes 16,506 bytes, and 32,959 when
//   the descriptor's magic stands in front of the trailer (file_tail.h).
// The kernel acts on a kill between system calls, with one exception: a write that spans a page
// boundary may be ended between two pages. The microseconds of that copy (at most 33 KB) are the
// one moment a kill can leave a tail part old, part new; a power cut has the same window.
#include "trailer/tail_rewrite.h"

#include <vector>

#include "trailer/tail_stage.h"

namespace kolvare {

void ReplaceTail(FileSystem& files, File& file, const FileTail& old, const TrailerLayout& layout,
                 const NewTail& tail) {
  const std::uint64_t keptLength = layout.keptLength;
  const std::uint64_t oldTailBytes = old.Length() - keptLength;
  const auto putBack = files.UndoOnFailure([&files, &file, &old, keptLength, oldTailBytes] {
    files.PutBack(file, keptLength, old.At(keptLength, oldTailBytes), old.Length());
  });
  if (tail.bytes.empty()) {
    files.CutTo(file, keptLength);
  } else {
    if (layout.trailerEnd < old.Length()) files.CutTo(file, layout.trailerEnd);
    const std::uint64_t oldTrailerBytes = layout.trailerEnd - keptLength;
    if (tail.bytes.size() >= oldTrailerBytes) {
      files.WriteAt(file, keptLength, tail.bytes.data(), tail.bytes.size());
    } else {
      const std::vector<std::uint8_t> staged = StagedTail(tail, keptLength, oldTrailerBytes);
      files.WriteAt(file, keptLength, staged.data(), staged.size());
      files.CutTo(file, keptLength + tail.bytes.size());
    }
  }
  files.FlushToDisk(file);
}

}  // namespace kolvare
