// One open for reading and one read of the tail, as a display makes them, so what a full screen
// shows and what its change expects are the same bytes.
#include "trailer/shown_trailer.h"

#include "platform/dos/directory_tree.h"
#include "trailer/trailer_layout.h"

namespace kolvare {

std::optional<ShownTrailer> ReadShownTrailer(FileSystem& files, const std::string& path) {
  if (KindOfPath(path) != PathKind::RegularFile) return std::nullopt;
  File file;
  if (files.OpenForReading(file, path) != 0) return std::nullopt;
  ShownTrailer shown{ReadTail(files, file, file.OpenedAs()), files.RefusesWriting(file), {}};
  files.CloseFile(file);
  shown.trailer = TrailerOf(shown.tail);
  return shown;
}

TrailerRestore RestoreOf(const FileTail& tail) {
  const TrailerLayout layout = LayoutOf(tail);
  const std::span<const std::uint8_t> bytes =
      tail.At(layout.keptLength, layout.trailerEnd - layout.keptLength);
  return {layout.keptLength, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

}  // namespace kolvare
