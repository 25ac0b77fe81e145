#include "platform/dos/run_time_error.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kolvare {
namespace {

std::uint16_t FileHash(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  std::uint32_t hash = 2166136261u;  // FNV-1a, folded to 16 bits
  for (const char c : path) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return static_cast<std::uint16_t>(hash ^ (hash >> 16));
}

}  // namespace

std::string RuntimeErrorMessage(int code, const Where& where) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n", code % 1000,
                FileHash(where.file_name()), static_cast<unsigned>(where.line() & 0xFFFF));
  return text;
}

void RuntimeError(Stopper& stopper, int code, const Where& where) {
  stopper.Stop(code, RuntimeErrorMessage(code, where));
  std::abort();  // Stop never returns; the compiler cannot see through the virtual call
}

}  // namespace kolvare
