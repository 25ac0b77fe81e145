// The lists opened from stay whole while a pack is browsed: their entries live to the end of the
// run anyway, and keeping them spares a scan on the way back.
#include "app/browser/pack_trail.h"

#include <string_view>

#include "app/browser/count_line.h"
#include "app/browser/pack_notes.h"
#include "app/browser/scan_note.h"
#include "catalogue/scan_files.h"
#include "catalogue/search_mask.h"
#include "platform/dos/archive_folders.h"

namespace kolvare {
namespace {

constexpr std::string_view kNotAPack = "Not a pack: only an archive opens as a folder";
constexpr std::string_view kEmptyPack = "The pack holds no files";
static_assert(kNotAPack.size() <= screen_map::kNote.width);

FileEntry* EntryHolding(const EntryList& entries, const std::string& member) {
  for (FileEntry* entry = entries.head; entry != nullptr; entry = entry->next)
    if (member == entry->fileName || member.starts_with(entry->fileName + "/")) return entry;
  return entries.head;
}

int CountOf(const EntryList& entries) {
  int count = 0;
  for (const FileEntry* entry = entries.head; entry != nullptr; entry = entry->next) ++count;
  return count;
}

}  // namespace

void PackTrail::Enter(Session& session, NoteLine& note, const std::string& member) {
  Console& console = session.console;
  const std::string path = EntryPath(session.entries, *session.entries.current);
  if (!IsArchiveFolder(path)) {
    note.Show(console, kNotAPack);
    return;
  }
  EntryList inner;
  const int failure = ScanMask(inner, session.heap, SearchMask(path),
                               [&](int count) { ShowCount(console, count, session.heap); });
  if (inner.head == nullptr) {
    ShowCount(console, CountOf(session.entries), session.heap);
    note.Show(console, failure != 0 ? ScanFailureText(failure) : std::string(kEmptyPack));
    return;
  }
  inner.current = EntryHolding(inner, member);
  outer_.push_back(session.entries);
  session.entries = inner;
  session.openedPacks.Add(path);
  note.Show(console, PackNote(session.entries.listDirectory));
  // A member of a pack inside this one: that pack opens on it in turn.
  const std::string& holder = inner.current->fileName;
  if (member.starts_with(holder + "/")) Enter(session, note, member.substr(holder.size() + 1));
}

void PackTrail::Leave(Session& session) {
  if (outer_.empty()) return;
  session.entries = outer_.back();
  outer_.pop_back();
  ShowCount(session.console, CountOf(session.entries), session.heap);
}

}  // namespace kolvare
