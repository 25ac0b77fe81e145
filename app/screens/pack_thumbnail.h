// F4's tile of an archive: its FILE_ID.DIZ drawn as the text art it is, else the first screen of
// its first member named as art that shows one. Any other entry's tile is its own first screen.
#pragma once

#include <string>

#include "app/screens/thumbnail_source.h"

namespace kolvare {

std::string PackOrFirstScreenTile(TileWorkshop& workshop, const std::string& path,
                                  const std::string& fileName, const TileRequest& tile);

}  // namespace kolvare
