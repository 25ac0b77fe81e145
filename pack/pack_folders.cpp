// A path is taken apart from the left: its first component that the kernel finds to be a regular
// file is the archive on disk, and what follows is a member's name, or a member that is itself an
// archive followed by a name inside it. No lock is held while an archive is read, so the readers
// of other archives go on meanwhile; only the reads of one archive take turns, its reader keeping
// state between them.
// An archive on disk is open only while one of its members is read, and by the thread reading it:
// each thread of the worker pool has a descriptor table of its own, where a descriptor another
// thread opened is missing or another file.
#include "pack/pack_folders.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "pack/held_content.h"
#include "pack/member_file.h"
#include "pack/pack_limits.h"
#include "pack/pack_reader.h"
#include "pack/zip_rewrite.h"
#include "platform/console/cp437_text.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/name_mask.h"
#include "platform/text/ascii_case.h"

namespace kolvare {
namespace {

// The most archives whose directories (and open files) are kept at once.
constexpr std::size_t kArchivesKept = 64;
// The most of a FILE_ID.DIZ taken as the cover.
constexpr std::size_t kLongestCover = 64 * 1024;

// Changes when the member's content may have: another archive, member, length, stamp or CRC, but
// not when the archive is written anew for a change to another member.
FileIdentity IdentityOf(const FileIdentity& archive, const std::string& archivePath,
                        const PackMember& member) {
  return {archive.device, std::hash<std::string>{}(archivePath + '\0' + member.name), member.size,
          member.dosDateTime, member.crc};
}

std::string LastComponent(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// CP437 text of a DOS-era file as UTF-8 lines, CR LF ends as LF.
std::string TextFromCp437(std::span<const std::uint8_t> bytes) {
  std::string text;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= bytes.size(); ++at) {
    if (at < bytes.size() && bytes[at] != '\n' && bytes[at] != 0x1a) continue;
    std::size_t end = at;
    if (end > start && bytes[end - 1] == '\r') --end;
    text += Utf8FromCp437(bytes.subspan(start, end - start), ControlBytes::Replaced);
    if (at < bytes.size() && bytes[at] == '\n') text += '\n';
    if (at < bytes.size() && bytes[at] == 0x1a) break;  // DOS's end of text
    start = at + 1;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The member's new content: the first `kept` bytes of its old content, decoded again, then the
// new tail.
std::string ChangedContent(ZipReader& zip, std::size_t index, const MemberChange& change,
                           const ContentSink& sink) {
  std::uint64_t passed = 0;
  bool stopped = false;
  std::string why = zip.ReadContent(index, [&](std::span<const std::uint8_t> piece) {
    const auto taken =
        static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), change.kept - passed));
    passed += taken;
    if (taken > 0 && !sink(piece.first(taken))) stopped = true;
    return !stopped && passed < change.kept;
  });
  if (why.empty() && !stopped && passed < change.kept) why = "its content could not be read again";
  if (why.empty() && !stopped && !change.tail.empty()) sink(change.tail);
  return why;
}

}  // namespace

struct PackFolders::Archive {
  std::string path;
  FileIdentity identity;  // of the file it was read from, as it was then
  int depth = 1;
  std::mutex reading;
  std::unique_ptr<PackReader> reader;
  std::unordered_map<std::string, std::size_t> byName;  // into the directory's members
  std::uint64_t lastUse = 0;

  const PackDirectory& Directory() const { return reader->Directory(); }
  const PackMember* Member(const std::string& name) const {
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : &Directory().members[found->second];
  }
};

struct PackFolders::Place {
  std::shared_ptr<Archive> archive;
  std::string archivePath;
  const PackMember* member = nullptr;  // none: the folder `prefix` of the archive
  std::string prefix;                  // "" for the archive itself, else ending in "/"
};

PackFolders::PackFolders() = default;
PackFolders::~PackFolders() = default;

std::shared_ptr<PackFolders::Archive> PackFolders::ArchiveAt(const std::string& path, int depth,
                                                             std::optional<FileIdentity> onDisk) {
  std::shared_ptr<Archive> kept;
  {
    std::lock_guard guard(lock_);
    if (const auto found = archives_.find(path); found != archives_.end()) kept = found->second;
  }
  // An archive on disk is checked by its path alone, a pack inside a pack by opening it.
  auto file = std::make_unique<File>();
  if (depth == 1 && !onDisk && !(onDisk = FileSystem::IdentifyOnDisk(path))) return nullptr;
  if (kept && onDisk && kept->identity == *onDisk) {
    std::lock_guard guard(lock_);
    kept->lastUse = ++useCount_;
    return kept;
  }
  if (files_.OpenForReading(*file, path) != 0) return nullptr;
  const FileIdentity identity = file->OpenedAs();
  if (kept && kept->identity == identity) {
    std::lock_guard guard(lock_);
    kept->lastUse = ++useCount_;
    return kept;
  }
  std::uint8_t head[kPackSignatureBytes] = {};
  const auto headBytes =
      static_cast<std::size_t>(std::min<std::uint64_t>(identity.length, sizeof head));
  auto archive = std::make_shared<Archive>();
  try {
    files_.ReadAt(*file, 0, head, headBytes);
    const PackFormat format = PackFormatOf({head, headBytes});
    if (format == PackFormat::None) return nullptr;
    archive->reader = OpenPackReader(files_, std::move(file), format);
    if (File* onDisk = depth == 1 ? archive->reader->ArchiveFile() : nullptr)
      files_.CloseFile(*onDisk);
  } catch (const OperationFailed&) {
    return nullptr;
  }
  archive->path = path;
  archive->identity = identity;
  archive->depth = depth;
  const std::vector<PackMember>& members = archive->Directory().members;
  for (std::size_t index = 0; index < members.size(); ++index)
    archive->byName.emplace(members[index].name, index);

  std::lock_guard guard(lock_);
  archive->lastUse = ++useCount_;
  archives_[path] = archive;
  if (archives_.size() > kArchivesKept) {
    const auto oldest = std::min_element(archives_.begin(), archives_.end(), [](auto& a, auto& b) {
      return a.second->lastUse < b.second->lastUse;
    });
    archives_.erase(oldest);
  }
  return archive;
}

std::optional<std::size_t> PackFolders::KeptArchiveEnd(const std::string& path) {
  std::lock_guard guard(lock_);
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    if (archives_.contains(path.substr(0, end))) return end;
    if (end == std::string::npos) return std::nullopt;
  }
}

std::optional<PackFolders::Place> PackFolders::Locate(std::string path, Reach reach) {
  // "INNER.ZIP/" is the folder of a member that is an archive, "INNER.ZIP" the member.
  const bool folder = path.ends_with('/');
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // The archive on disk: a kept archive whose file is still there unchanged, else the path itself
  // when it is a file, else the first component the kernel finds a regular file.
  // A path inside a kept archive is not asked of the kernel first, which would refuse it.
  Place place;
  std::optional<std::size_t> end = KeptArchiveEnd(path);
  if (end && *end != std::string::npos) {
    place.archive = ArchiveAt(path.substr(0, *end), 1);
  } else if (const std::optional<FileIdentity> file = FileSystem::IdentifyOnDisk(path)) {
    // Most often a piece of art, seen as such by its first bytes.
    if (reach == Reach::MembersOnly || !(place.archive = ArchiveAt(path, 1, file)))
      return std::nullopt;
    end = std::string::npos;
  }
  if (!place.archive) {
    for (end = 0;;) {
      end = path.find('/', *end + 1);
      const PathKind kind = KindOfPath(path.substr(0, *end));
      if (kind == PathKind::RegularFile) break;
      if (kind != PathKind::Directory || end == std::string::npos) return std::nullopt;
    }
  }
  if (end == std::string::npos && reach == Reach::MembersOnly) return std::nullopt;
  place.archivePath = path.substr(0, *end);
  if (!place.archive) place.archive = ArchiveAt(place.archivePath, 1);
  std::string rest = end == std::string::npos ? std::string() : path.substr(*end + 1);
  while (place.archive && place.archive->reader) {
    if (rest.empty()) return place;
    const PackMember* inner = place.archive->Member(rest);
    if (inner && !folder) {
      place.member = inner;
      return place;
    }
    std::size_t slash = rest.size();
    if (inner == nullptr) {
      const std::string within = rest + "/";
      for (const PackMember& member : place.archive->Directory().members) {
        if (member.name.starts_with(within)) {
          place.prefix = within;
          return place;
        }
      }
      // A member that is an archive, and a name inside it.
      for (slash = 0; (slash = rest.find('/', slash + 1)) != std::string::npos;)
        if ((inner = place.archive->Member(rest.substr(0, slash)))) break;
    }
    if (inner == nullptr || place.archive->depth >= kPackMostNesting) return std::nullopt;
    place.archivePath += "/" + inner->name;
    place.archive = ArchiveAt(place.archivePath, place.archive->depth + 1);
    rest = slash < rest.size() ? rest.substr(slash + 1) : std::string();
  }
  return std::nullopt;
}

std::string PackFolders::ReadMember(Archive& archive, const PackMember& member,
                                    const ContentSink& sink) {
  if (!member.problem.empty()) return member.problem;
  StoredDecode decode;
  const std::string problem = TakeTurn(archive, [&] {
    decode = archive.reader->TakeStored(member);
    return decode ? std::string() : archive.reader->ReadContent(member, sink);
  });
  return !problem.empty() || !decode ? problem : decode(sink);
}

std::string PackFolders::TakeTurn(Archive& archive, const std::function<std::string()>& read) {
  std::lock_guard guard(archive.reading);
  File* onDisk = archive.depth == 1 ? archive.reader->ArchiveFile() : nullptr;
  const auto close = [&] {
    try {
      if (onDisk && onDisk->IsOpen()) files_.CloseFile(*onDisk);
    } catch (const OperationFailed&) {  // only read from: nothing of it is lost
    }
  };
  std::string problem;
  try {
    if (onDisk) {
      if (const int code = files_.OpenForReading(*onDisk, archive.path); code != 0)
        return DosErrorText(code);
      if (!(files_.Identify(*onDisk) == archive.identity)) problem = kArchiveChanged;
    }
    if (problem.empty()) problem = read();
  } catch (const OperationFailed& failure) {
    problem = DosErrorText(failure.code);
  } catch (...) {
    close();
    throw;
  }
  close();
  return problem;
}

std::string PackFolders::ReadMember(Archive& archive, const PackMember& member, HeldContent& held) {
  return ReadMember(archive, member, [&held](std::span<const std::uint8_t> piece) {
    held.Keep(piece);
    return true;
  });
}

bool PackFolders::IsFolder(const std::string& path) {
  // Most often a piece of art on disk, told apart by its first bytes without a lookup; a member
  // of an archive kept is not looked for on disk.
  if (!KeptArchiveEnd(path)) {
    std::uint8_t first[kPackSignatureBytes];
    const std::optional<std::size_t> read = FileSystem::ReadHeadOnDisk(path, first);
    if (read && PackFormatOf({first, *read}) == PackFormat::None) return false;
  }
  const std::optional<Place> place = Locate(path);
  if (!place) return false;
  if (place->member == nullptr) return place->prefix.empty();
  std::vector<std::uint8_t> head;
  ReadMember(*place->archive, *place->member, [&](std::span<const std::uint8_t> piece) {
    head.insert(head.end(), piece.begin(), piece.end());
    return head.size() < kPackSignatureBytes;
  });
  if (PackFormatOf(head) == PackFormat::None) return false;
  if (place->archive->depth < kPackMostNesting) return true;
  std::lock_guard guard(lock_);
  if (listed_.insert(path).second) notes_.push_back({path, "a pack this deep is not opened"});
  return false;
}

PathKind PackFolders::KindOf(const std::string& path) {
  const std::optional<Place> place = Locate(path);
  if (!place) return PathKind::Missing;
  return place->member ? PathKind::RegularFile : PathKind::Directory;
}

DirectoryListing PackFolders::List(const std::string& directory, std::string_view mask) {
  DirectoryListing listing;
  const std::optional<Place> place = Locate(directory);
  if (!place || place->member) {
    listing.code = kPathNotFound;
    return listing;
  }
  if (place->prefix.empty()) {
    std::lock_guard guard(lock_);
    if (listed_.insert(place->archivePath).second)
      for (const PackProblem& problem : place->archive->Directory().problems)
        notes_.push_back(
            {place->archivePath, problem.text, problem.kind == PackProblem::Kind::Damage});
  }
  for (const PackMember& member : place->archive->Directory().members) {
    if (!member.name.starts_with(place->prefix)) continue;
    const std::string last = LastComponent(member.name);
    if (last.starts_with('.') || !MatchesMask(last, mask)) continue;
    listing.files.push_back(member.name.substr(place->prefix.size()));
  }
  return listing;
}

int PackFolders::Open(const std::string& path, MemberAccess access,
                      std::unique_ptr<MemberContent>& content) {
  const std::optional<Place> place = Locate(path);
  if (!place) return kPathNotFound;
  if (place->member == nullptr) return kAccessDenied;  // a folder, not a file
  if (access == MemberAccess::Changing) return OpenToChange(*place, path, content);
  HeldContent held;
  if (!WasRead(path, ReadMember(*place->archive, *place->member, held))) return kReadFault;
  content = std::make_unique<MemberFile>(
      std::move(held), IdentityOf(place->archive->identity, place->archivePath, *place->member),
      ReadOnlyReason(*place).empty() ? Changeable::Yes : Changeable::No);
  return 0;
}

// Only a ZIP on disk is written, and only a member its rewriter takes.
int PackFolders::OpenToChange(const Place& given, const std::string& path,
                              std::unique_ptr<MemberContent>& content) {
  if (!ReadOnlyReason(given).empty()) return kAccessDenied;
  // A member changed already in this batch is read again from the archive it was written to.
  if (Holds(given.archivePath, given.member->name) && !WrittenHeld(given.archivePath).empty())
    return kAccessDenied;
  const std::optional<Place> place = Locate(path);
  if (!place || place->member == nullptr) return kPathNotFound;
  HeldContent held;
  if (!WasRead(path, ReadMember(*place->archive, *place->member, held))) return kReadFault;
  const std::string archive = place->archivePath;
  const std::string member = place->member->name;
  const FileIdentity readFrom = place->archive->identity;
  content = std::make_unique<MemberOverlay>(
      std::move(held), IdentityOf(readFrom, archive, *place->member),
      [this, archive, member, readFrom](const MemberChange& change, FileIdentity& identity) {
        return Commit(archive, member, change, readFrom, identity);
      },
      [this, archive] { return NoOtherHolder(archive); });
  return 0;
}

int PackFolders::Commit(const std::string& archive, const std::string& member,
                        const MemberChange& change, const FileIdentity& readFrom,
                        FileIdentity& identity) {
  {
    std::lock_guard guard(lock_);
    if (batching_) {
      Held& held = held_[archive];
      held.readFrom = readFrom;
      held.changes[member] = change;
      identity.length = change.kept + change.tail.size();
      return 0;
    }
  }
  if (!Rewrite(archive, {readFrom, {{member, change}}}).empty()) return kWriteFault;
  if (const std::optional<Place> place = Locate(archive + "/" + member); place && place->member)
    identity = IdentityOf(place->archive->identity, archive, *place->member);
  return 0;
}

std::string PackFolders::Rewrite(const std::string& archivePath, const Held& held) {
  const std::optional<Place> place = Locate(archivePath + "/");
  if (!place || !place->prefix.empty() || place->archive->reader->Zip() == nullptr)
    return "the archive is no longer there as it was read";
  // Read again since: the changes were made to members as they were, not as they are now.
  if (place->archive->identity != held.readFrom) return "it changed since it was read";
  Archive& archive = *place->archive;
  // In the archive's turn: the changed members are read again through it while it is written.
  return TakeTurn(archive, [&]() -> std::string {
    ZipReader& zip = *archive.reader->Zip();
    std::vector<MemberReplacement> replacements;
    for (const auto& [name, change] : held.changes) {
      const PackMember* member = archive.Member(name);
      if (member == nullptr) return "the archive no longer holds " + name;
      const std::size_t index = member->index;
      const MemberChange* wanted = &change;
      replacements.push_back({index, [&zip, index, wanted](const ContentSink& sink) {
                                return ChangedContent(zip, index, *wanted, sink);
                              }});
    }
    return RewriteZip(files_, archivePath, *archive.reader->ArchiveFile(), zip, replacements);
  });
}

bool PackFolders::Holds(const std::string& archive, const std::string& member) {
  std::lock_guard guard(lock_);
  const auto found = held_.find(archive);
  return found != held_.end() && found->second.changes.contains(member);
}

std::string PackFolders::WrittenHeld(const std::string& archive) {
  Held held;
  {
    std::lock_guard guard(lock_);
    const auto found = held_.find(archive);
    if (found == held_.end()) return {};
    held = std::move(found->second);
    held_.erase(found);
  }
  return Rewrite(archive, held);
}

// A lock of our own on a descriptor of our own, let go at once: RewriteZip takes its lock on the
// reader's descriptor only while it writes.
bool PackFolders::NoOtherHolder(const std::string& path) {
  File probe;
  try {
    if (files_.OpenForReading(probe, path) != 0) return false;
    const bool free = files_.LockExclusive(probe);
    files_.CloseFile(probe);
    return free;
  } catch (const OperationFailed&) {
    return false;
  }
}

std::vector<PackFolders::ArchiveNote> PackFolders::TakeNotes() {
  std::lock_guard guard(lock_);
  return std::exchange(notes_, {});
}

void PackFolders::StartBatch() {
  std::lock_guard guard(lock_);
  batching_ = true;
}

std::vector<PackFolders::Unwritten> PackFolders::EndBatch() {
  std::vector<std::string> archives;
  {
    std::lock_guard guard(lock_);
    batching_ = false;
    for (const auto& [archive, changes] : held_) archives.push_back(archive);
  }
  std::sort(archives.begin(), archives.end());
  std::vector<Unwritten> unwritten;
  for (const std::string& archive : archives)
    if (std::string why = WrittenHeld(archive); !why.empty())
      unwritten.push_back({archive, std::move(why)});
  return unwritten;
}

std::string PackFolders::WhyReadOnly(const std::string& path) {
  const std::optional<Place> place = Locate(path);
  if (!place || place->member == nullptr) return {};
  return ReadOnlyReason(*place);
}

bool PackFolders::WasRead(const std::string& path, const std::string& why) {
  if (why.empty()) return true;
  std::lock_guard guard(lock_);
  unreadable_[path] = why;
  return false;
}

std::string PackFolders::WhyUnreadable(const std::string& path) {
  std::lock_guard guard(lock_);
  const auto found = unreadable_.find(path);
  return found == unreadable_.end() ? std::string() : found->second;
}

std::string PackFolders::ReadOnlyReason(const Place& place) {
  if (place.archive->depth > 1) return std::string(kReadOnlyNested);
  if (place.member->nameRepeated) return "read-only: " + std::string(kNameRepeated);
  ZipReader* zip = place.archive->reader->Zip();
  if (zip == nullptr) return ReadOnlyInside(place.archive->Directory().format);
  std::lock_guard guard(place.archive->reading);
  const std::string refusal = RefusalOfZipChange(*zip, place.member->index);
  return refusal.empty() ? std::string() : "read-only: " + refusal;
}

std::optional<MemberPlace> PackFolders::PlaceOf(const std::string& path) {
  const std::optional<Place> place = Locate(path, Reach::MembersOnly);
  if (!place || place->member == nullptr) return std::nullopt;
  return MemberPlace{place->archivePath, *place->member, place->archive->Directory().format,
                     place->archive->depth};
}

std::vector<PackProblem> PackFolders::ProblemsOf(const std::string& path) {
  const std::optional<Place> place = Locate(path);
  if (!place || place->member || !place->prefix.empty()) return {};
  return place->archive->Directory().problems;
}

std::string PackFolders::Cover(const std::string& path) {
  const std::optional<Place> place = Locate(path);
  if (!place || place->member || !place->prefix.empty()) return {};
  for (const PackMember& member : place->archive->Directory().members) {
    if (!SameAsciiLetters(member.name, "FILE_ID.DIZ")) continue;
    std::vector<std::uint8_t> text;
    const std::string problem =
        ReadMember(*place->archive, member, [&](std::span<const std::uint8_t> piece) {
          text.insert(text.end(), piece.begin(), piece.end());
          return text.size() < kLongestCover;
        });
    if (problem.empty()) {
      text.resize(std::min(text.size(), kLongestCover));
      return TextFromCp437(text);
    }
  }
  const std::string& comment = place->archive->Directory().comment;
  return TextFromCp437({reinterpret_cast<const std::uint8_t*>(comment.data()), comment.size()});
}

}  // namespace kolvare
