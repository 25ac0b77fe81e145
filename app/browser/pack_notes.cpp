// The installed pack folders hold what was found wrong: a pack's directory when it was read, a
// member's content when it was opened. Notes are cut to the row, names shown as on the panel.
#include "app/browser/pack_notes.h"

#include <vector>

#include "app/shared/screen_layout.h"
#include "catalogue/display_name.h"
#include "pack/pack_folders.h"

namespace kolvare {
namespace {

PackFolders* InstalledPacks() {
  return dynamic_cast<PackFolders*>(InstalledArchiveFolders());
}

std::string FitToRow(std::string text) {
  constexpr std::size_t kWidth = screen_map::kNote.width;
  if (text.size() > kWidth) text = text.substr(0, kWidth - 3) + "...";
  return text;
}

}  // namespace

std::string PackNote(const std::string& directory) {
  PackFolders* packs = InstalledPacks();
  if (packs == nullptr || !directory.ends_with('/')) return {};
  bool unread = false;
  std::size_t leftOut = 0;
  std::size_t unreadable = 0;
  for (const PackProblem& problem : packs->ProblemsOf(directory.substr(0, directory.size() - 1))) {
    unread |= problem.kind == PackProblem::Kind::Damage;
    leftOut += problem.kind == PackProblem::Kind::LeftOut;
    unreadable += problem.kind == PackProblem::Kind::Unreadable;
  }
  std::vector<std::string> parts;
  if (unread) parts.push_back("Pack not read whole");
  if (leftOut > 0)
    parts.push_back(std::to_string(leftOut) + (leftOut == 1 ? " member" : " members") +
                    " left out");
  if (unreadable > 0) parts.push_back(std::to_string(unreadable) + " unreadable");
  if (parts.empty()) return {};
  std::string text = parts[0];
  for (std::size_t part = 1; part < parts.size(); ++part) text += ", " + parts[part];
  return FitToRow(text + ": see --check");
}

std::string UnreadMemberNote(const std::string& path) {
  PackFolders* packs = InstalledPacks();
  const std::string why = packs == nullptr ? std::string() : packs->WhyUnreadable(path);
  return why.empty() ? std::string() : FitToRow("Not read: " + ShownName(why));
}

}  // namespace kolvare
