/*
 * Adds up two counters from the one-line stat file that Linux keeps for each process.
 */
#include "tests/support/process_time.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace kolvare::testing {

long CpuTicks(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), {});
  // The name may itself hold spaces or parentheses, so the last ')' is sought; what follows starts
  // at field 3.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // past the command name
  std::string field;
  long utime = 0, stime = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) utime = std::stol(field);
    if (index == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

}  // namespace kolvare::testing
