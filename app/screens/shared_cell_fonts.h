// The cell fonts of F4's tiles, chosen once for every tile whose picture asks for the same font in
// the same character set and shared by the worker threads, so a page of tiles reads and builds its
// font once rather than once a worker. A picture that brings its own font is drawn in it, uncached.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "art/art_picture.h"
#include "art/printers/cell_font.h"
#include "platform/dos/files.h"

namespace kolvare {

class SharedCellFonts {
 public:
  // The font ChooseCellFont gives `picture`, the console fonts read through `files` (the calling
  // worker's) the first time.
  std::optional<CellFont> For(const ArtPicture& picture, FileSystem& files);

 private:
  std::mutex lock_;
  std::map<std::pair<std::string, CharacterSet>, std::optional<CellFont>> chosen_;
};

}  // namespace kolvare
