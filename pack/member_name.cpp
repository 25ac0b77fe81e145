// A backslash counts as a separator too, as DOS archivers wrote names with it.
#include "pack/member_name.h"

namespace kolvare {

std::string MemberNameProblem(std::string_view name) {
  if (name.empty()) return "its name is empty";
  for (const char byte : name) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code == 0x7F) return "its name holds control bytes";
  }
  if (name.front() == '/' || name.front() == '\\') return "its name starts at a root";
  if (name.size() >= 2 && name[1] == ':') return "its name starts at a drive";
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return "its name climbs out of the archive";
    start = end + 1;
  }
  return "";
}

}  // namespace kolvare
