#include "pack/member_name.h"

#include <algorithm>

namespace kolvare {
namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string NameProblem(std::string_view name) {
  if (name.empty()) return "its name is empty";
  if (std::any_of(name.begin(), name.end(), IsControl)) return "its name holds a control byte";
  if (IsSeparator(name.front()) || (name.size() >= 2 && name[1] == ':'))
    return "its name is an absolute path";
  for (std::size_t start = 0; start <= name.size();) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    if (name.substr(start, end - start) == "..") return "its name leads out of the archive";
    start = end + 1;
  }
  return "";
}

}  // namespace kolvare
