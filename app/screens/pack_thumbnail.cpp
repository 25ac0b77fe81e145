// Members are opened in name order and decoded whole, so only a few named as art are tried: a pack
// of pictures shows its first, and one of programs and data costs a tile nothing.
#include "app/screens/pack_thumbnail.h"

#include <algorithm>
#include <string_view>

#include "art/art_settings.h"
#include "catalogue/entry_list.h"
#include "platform/dos/archive_folders.h"
#include "platform/dos/directory_tree.h"
#include "platform/text/ascii_case.h"

namespace kolvare {
namespace {

constexpr int kMostMembersTried = 4;

std::string_view LastName(std::string_view name) {
  return name.substr(name.find_last_of('/') + 1);
}

}  // namespace

std::string PackOrFirstScreenTile(TileWorkshop& workshop, const std::string& path,
                                  const std::string& fileName, const TileRequest& tile) {
  if (!IsArchiveFolder(path)) return FirstScreenTile(workshop, path, fileName, tile);
  std::vector<std::string> members = ReadDirectory(path + "/", "*.*").files;
  std::sort(members.begin(), members.end(),
            [](const std::string& a, const std::string& b) { return CompareFileNames(a, b) < 0; });
  for (const std::string& member : members)
    if (SameAsciiLetters(LastName(member), "FILE_ID.DIZ"))
      if (std::string image = FirstScreenTile(workshop, path + "/" + member, member, tile);
          !image.empty())
        return image;
  int tried = 0;
  for (const std::string& member : members) {
    if (!NamedAsArt(member) || SameAsciiLetters(LastName(member), "FILE_ID.DIZ")) continue;
    if (std::string image = FirstScreenTile(workshop, path + "/" + member, member, tile);
        !image.empty())
      return image;
    if (++tried == kMostMembersTried) break;
  }
  return {};
}

}  // namespace kolvare
