#include "app/shared/pack_summary.h"

#include "pack/pack_folders.h"
#include "platform/dos/directory_tree.h"

namespace kolvare {

std::optional<PackSummary> SummaryOfPack(const std::string& path) {
  auto* packs = dynamic_cast<PackFolders*>(InstalledArchiveFolders());
  if (packs == nullptr || !packs->IsFolder(path)) return std::nullopt;
  return PackSummary{ReadDirectory(path + "/", "*.*").files.size(), packs->Cover(path)};
}

}  // namespace kolvare
