// One member of any archive, in the shape the pack folders show it whatever the format: its name
// as UTF-8 with '/' between folders, its size, stamp, method and what is known against it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pack/pack_format.h"

namespace kolvare {

struct PackMember {
  std::string name;
  std::uint64_t size = 0;
  std::uint32_t dosDateTime = 0;  // time in the low word, date in the high word; 0 when unknown
  std::uint32_t crc = 0;          // 0 where the format's directory states none
  std::string method;             // as a listing names it ("Deflate"), "" when unknown
  std::string problem;            // why its content cannot be read: "" when nothing is known
  bool nameRepeated = false;      // another member of the same name was left out
  std::size_t index = 0;          // its place in its own reader's list
};

// A sentence for a note on an archive: the archive not read whole (damaged, or past a limit), a
// member left out (an unsafe or repeated name), or a member listed that cannot be read.
struct PackProblem {
  enum class Kind { Damage, LeftOut, Unreadable };
  Kind kind;
  std::string text;
};

struct PackDirectory {
  PackFormat format = PackFormat::None;
  std::vector<PackMember> members;    // files only, in the archive's own order
  std::string comment;                // the archive's own comment (ZIP's), CP437 bytes as stored
  std::vector<PackProblem> problems;  // empty for a sound archive
};

}  // namespace kolvare
