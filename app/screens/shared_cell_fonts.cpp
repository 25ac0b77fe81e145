// A font is built under the lock: the workers that wait for it would only build the same one.
#include "app/screens/shared_cell_fonts.h"

#include "app/shared/console_font_shelf.h"

namespace kolvare {

std::optional<CellFont> SharedCellFonts::For(const ArtPicture& picture, FileSystem& files) {
  ConsoleFontShelf shelf(files);
  if (picture.font.Own()) return ChooseCellFont(picture, {}, shelf);
  const std::lock_guard<std::mutex> hold(lock_);
  const auto key = std::pair(picture.font.name, picture.characterSet);
  auto found = chosen_.find(key);
  if (found == chosen_.end())
    found = chosen_.emplace(key, ChooseCellFont(picture, {}, shelf)).first;
  return found->second;
}

}  // namespace kolvare
