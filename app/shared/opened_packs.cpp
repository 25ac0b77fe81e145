#include "app/shared/opened_packs.h"

#include <algorithm>

namespace kolvare {

void OpenedPacks::Add(const std::string& path) {
  if (!Has(path)) paths_.push_back(path);
}

bool OpenedPacks::Has(const std::string& path) const {
  return std::find(paths_.begin(), paths_.end(), path) != paths_.end();
}

}  // namespace kolvare
