// ":" means nothing here (Linux has no drives), so only the slash separates a directory.
#include "catalogue/search_mask.h"

#include <algorithm>

namespace kolvare {

std::string SearchMask(std::string argument) {
  if (argument.empty()) return "*.*";
  std::replace(argument.begin(), argument.end(), '\\', '/');
  if (argument.back() == '/') argument += "*.*";
  return argument;
}

std::string DirectoryOf(const std::string& mask) {
  const std::size_t slash = mask.find_last_of('/');
  return slash == std::string::npos ? std::string() : mask.substr(0, slash + 1);
}

}  // namespace kolvare
