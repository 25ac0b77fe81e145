#include "app/screens/pack_rows.h"

#include <algorithm>

#include "catalogue/display_name.h"
#include "platform/dos/directory_tree.h"
#include "platform/text/utf8.h"

namespace kolvare {
namespace {

void AddRow(PackRows& rows, FileEntry* entry, FileEntry* listed, const std::string& path) {
  rows.entries.push_back(entry);
  rows.listed.push_back(listed);
  rows.names.push_back(PrintableUtf8(entry->fileName));
  rows.paths.push_back(path);
  rows.filterOnly.push_back(entry != listed);
}

// The members of the pack at `path` (named `name` below the list's directory), in name order.
void AddMembers(PackRows& rows, const Session& session, FileEntry* listed, const std::string& name,
                const std::string& path) {
  std::vector<std::string> members = ReadDirectory(path + "/", "*.*").files;
  std::sort(members.begin(), members.end(),
            [](const std::string& a, const std::string& b) { return CompareFileNames(a, b) < 0; });
  for (const std::string& member : members) {
    FileEntry& entry = rows.members.emplace_back();
    entry.fileName = name + "/" + member;
    entry.name = DisplayName(entry.fileName);
    const std::string memberPath = path + "/" + member;
    AddRow(rows, &entry, listed, memberPath);
    if (session.openedPacks.Has(memberPath))
      AddMembers(rows, session, listed, entry.fileName, memberPath);
  }
}

}  // namespace

PackRows GatherPackRows(const Session& session) {
  PackRows rows;
  for (FileEntry* entry = session.entries.head; entry != nullptr; entry = entry->next) {
    if (entry == session.entries.current) rows.current = rows.entries.size();
    const std::string path = EntryPath(session.entries, *entry);
    AddRow(rows, entry, entry, path);
    ++rows.listedCount;
    if (session.openedPacks.Has(path)) AddMembers(rows, session, entry, entry->fileName, path);
  }
  return rows;
}

std::string NameInsidePack(const PackRows& rows, std::size_t row) {
  if (rows.entries[row] == rows.listed[row]) return {};
  return rows.entries[row]->fileName.substr(rows.listed[row]->fileName.size() + 1);
}

}  // namespace kolvare
