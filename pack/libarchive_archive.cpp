// Listing reads headers only, but reaching the next header may mean decoding the data before it
// (see LibarchiveReader::PassOver): held to the pack limits, so a bomb stops the listing rather
// than the machine.
#include "pack/libarchive_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <unordered_set>

#include "pack/libarchive_reader.h"
#include "pack/member_name.h"
#include "pack/pack_limits.h"
#include "platform/dos/dos_date_time.h"

namespace kolvare {
namespace {

std::string TypeProblem(archive_entry* entry) {
  if (archive_entry_hardlink(entry) != nullptr) return "it is a link to another member";
  switch (archive_entry_filetype(entry)) {
    case 0:
    case AE_IFREG:
    case AE_IFDIR:
      return "";
    case AE_IFLNK:
      return "it is a symbolic link";
    default:
      return "it is a device or a pipe, not a file";
  }
}

LibarchiveMember Describe(archive* handle, archive_entry* entry, std::size_t index) {
  LibarchiveMember member;
  member.index = index;
  member.name = LibarchiveReader::NameOf(entry);
  if (const char* text = archive_entry_pathname_utf8(entry)) member.nameText = text;
  member.sizeStated = archive_entry_size_is_set(entry) != 0;
  if (member.sizeStated) member.size = static_cast<std::uint64_t>(archive_entry_size(entry));
  if (archive_entry_mtime_is_set(entry))
    member.dosDateTime = DosDateTime(archive_entry_mtime(entry));
  if (const char* format = archive_format_name(handle)) member.format = format;
  member.encrypted = archive_entry_is_encrypted(entry) != 0;
  member.directory = archive_entry_filetype(entry) == AE_IFDIR;
  member.problem = MemberNameProblem(member.name);
  if (member.problem.empty() && member.encrypted) member.problem = "it is encrypted";
  if (member.problem.empty()) member.problem = TypeProblem(entry);
  return member;
}

std::string FilterNames(archive* handle) {
  std::string names;
  for (int filter = 0; filter < archive_filter_count(handle); ++filter) {
    if (archive_filter_code(handle, filter) == ARCHIVE_FILTER_NONE) continue;
    if (!names.empty()) names += " in ";
    names += archive_filter_name(handle, filter);
  }
  return names;
}

}  // namespace

LibarchiveArchive ReadLibarchiveArchive(const ArchiveSource& source) {
  LibarchiveArchive result;
  LibarchiveReader reader(source);
  if (!reader.problem().empty()) {
    result.problem = reader.problem();
    return result;
  }
  std::unordered_set<std::string> names;
  for (std::size_t index = 0;; ++index) {
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(reader.handle(), &entry);
    if (status == ARCHIVE_EOF) break;
    if (status < ARCHIVE_FAILED || status == ARCHIVE_RETRY) {
      result.problem = reader.Error();
      break;
    }
    if (result.members.size() == kPackMostMembers) {
      result.problem =
          "the archive holds more than " + std::to_string(kPackMostMembers) + " members";
      break;
    }
    LibarchiveMember member = Describe(reader.handle(), entry, index);
    if (status == ARCHIVE_FAILED && member.problem.empty()) member.problem = reader.Error();
    if (!names.insert(member.name).second && member.problem.empty())
      member.problem = "an earlier member has the same name";
    result.members.push_back(std::move(member));
    if (std::string problem = reader.PassOver(); !problem.empty()) {
      result.problem = std::move(problem);
      break;
    }
  }
  if (const char* format = archive_format_name(reader.handle())) result.format = format;
  result.method = FilterNames(reader.handle());
  return result;
}

}  // namespace kolvare
