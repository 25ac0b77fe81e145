// The rows of the pack list: the browser's entries in its order, and under each pack opened in
// this run its members (and those of a pack inside it opened too), named PACK.ZIP/MEMBER, which
// only a filter shows. A member's row has an entry of its own, made for the list and living as
// long as the rows, so F2 and F3 open it as they open any row's file.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "app/shared/session.h"

namespace kolvare {

struct PackRows {
  std::vector<FileEntry*> entries;  // each row's file
  std::vector<FileEntry*> listed;   // the browser's entry each row is, or lies inside
  std::vector<std::string> names, paths;
  std::vector<bool> filterOnly;
  std::size_t current = 0;  // the row of the browser's current entry
  std::size_t listedCount = 0;
  std::deque<FileEntry> members;  // the members' entries, whose addresses never move
};

PackRows GatherPackRows(const Session& session);

// The name to go to inside the pack of `row`'s listed entry: "" for the entry itself.
std::string NameInsidePack(const PackRows& rows, std::size_t row);

}  // namespace kolvare
