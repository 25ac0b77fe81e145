// Only the first screen's rows are read, so a tall piece costs a tile no more than a short one.
#include "app/screens/thumbnail_source.h"

#include <algorithm>

#include "app/shared/picture_source.h"
#include "art/printers/inline_image.h"
#include "art/printers/sixel_image.h"
#include "art/printers/thumbnail.h"

namespace kolvare {

std::string FirstScreenTile(TileWorkshop& workshop, const std::string& path,
                            const std::string& fileName, const TileRequest& tile) {
  if (tile.width < 1 || tile.height < 1 || tile.kind == ImageKind::None) return {};
  const std::unique_ptr<PictureReader> reader = OpenPicture(workshop.files, path, fileName);
  if (!reader || reader->Settings().format == ArtFormat::NotTextMode) return {};
  reader->ReadRows(kThumbnailRows);
  const ArtPicture& picture = reader->Picture();
  if (picture.unreadable) return {};
  const std::optional<CellFont> font = workshop.fonts.For(picture, workshop.files);
  if (!font) return {};
  const PixelPicture pixels(picture, *font, LayoutOf(picture, std::nullopt, std::nullopt),
                            kThumbnailDrawn);
  const Thumbnail thumbnail(pixels, picture.grid.Height(), tile.width, tile.height);
  const PixelRows& image = thumbnail.Image();
  const int rows = std::min(image.Height(), tile.height);
  if (tile.kind == ImageKind::Sixel)
    return SixelImage(image, 0, rows,
                      tile.colourRegisters > 0 ? tile.colourRegisters : kSixelRegisters);
  const std::string png = PngOf(image, 0, rows);
  return png.empty() ? std::string() : KittyImage(png);
}

}  // namespace kolvare
