// The archives the browser has opened as folders in this run, in the order first opened, each
// once: F4's filter searches their members too.
#pragma once

#include <string>
#include <vector>

namespace kolvare {

class OpenedPacks {
 public:
  // `path` as the entry list names it; a pack opened again keeps its place.
  void Add(const std::string& path);
  bool Has(const std::string& path) const;

 private:
  std::vector<std::string> paths_;
};

}  // namespace kolvare
