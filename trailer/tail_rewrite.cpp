// A reader takes for the trailer what stands at the end of the file: the record in the last 128
// bytes and the block its Comments points to in front of it. The writes are ordered so that the
// end of the file is at every moment the whole old trailer or the whole new one:
// - Removal: one cut to the kept length.
// - A new tail at least as long as the old one: one write at the kept length. Before it the file
//   ends in the old trailer, after it in the new one. Every edit the program makes is of this
//   kind: the record keeps its Comments, so the block keeps its size, and at most the marker is
//   added.
// - A shorter new tail (a caller that lowered Comments): writing it at the kept length and then
//   cutting would leave, between the two, the old record at the end with its block overwritten.
//   So the one write also puts the new trailer a second time where it ends at or past the old end
//   (zero bytes between the two copies). From that write on the file ends in the new trailer; the
//   cut then takes the filler and the second copy away. A kill between the two leaves the new
//   trailer with the content in front of it untouched, followed by the new tail and the filler.
// The kernel acts on a kill between system calls, with one exception: a write that spans a page
// boundary may be ended between two pages. The microseconds of that copy (at most 16 KiB) are the
// one moment a kill can leave a tail part old, part new; a power cut has the same window.
#include "trailer/tail_rewrite.h"

#include <algorithm>

namespace kolvare {

void ReplaceTail(FileSystem& files, File& file, const FileTail& old, std::uint64_t keptLength,
                 const NewTail& tail) {
  const std::uint64_t oldTailBytes = old.Length() - keptLength;
  const auto putBack = files.UndoOnFailure([&files, &file, &old, keptLength, oldTailBytes] {
    files.PutBack(file, keptLength, old.At(keptLength, oldTailBytes), old.Length());
  });
  if (tail.bytes.empty()) {
    files.CutTo(file, keptLength);
  } else if (tail.bytes.size() >= oldTailBytes) {
    files.WriteAt(file, keptLength, tail.bytes.data(), tail.bytes.size());
  } else {
    std::vector<std::uint8_t> staged = tail.bytes;
    const std::size_t trailerStart = tail.bytes.size() - tail.trailerBytes;
    staged.resize(std::max<std::size_t>(oldTailBytes, tail.bytes.size() + tail.trailerBytes) -
                  tail.trailerBytes);
    staged.insert(staged.end(), tail.bytes.begin() + trailerStart, tail.bytes.end());
    files.WriteAt(file, keptLength, staged.data(), staged.size());
    files.CutTo(file, keptLength + tail.bytes.size());
  }
  files.FlushToDisk(file);
}

}  // namespace kolvare
