// Archives presented as folders by the DOS services: installed for a run, they answer for every
// path that goes through an archive file (`PACK.ZIP/A.ANS`, `PACK.ZIP/INNER.LHA/B.ANS` up to
// kPackMostNesting deep). Each archive's directory is read once and kept while the archive on disk
// stays the same file with the same length and time (one changed is read again); a member's
// content is decoded when it is opened, into memory within kPackMostHeld. Safe to use from
// several threads: members of different archives are decoded at the same time.
//
//   PackFolders packs;
//   ArchiveFoldersInstalled installed(packs);
//   files.OpenForReading(file, "ART/PACK.ZIP/LOGO.ANS");  // the member's content
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pack/held_content.h"
#include "pack/member_overlay.h"
#include "pack/method_decoder.h"
#include "pack/pack_member.h"
#include "platform/dos/archive_folders.h"
#include "platform/dos/files.h"
#include "platform/dos/operation_stopper.h"

namespace kolvare {

// Where a path lies inside an archive folder.
struct MemberPlace {
  std::string archive;  // the path of the archive holding it, as given
  PackMember member;
  PackFormat format = PackFormat::None;
  int depth = 1;  // 1 inside an archive on disk, 2 inside a pack inside a pack
};

class PackFolders : public ArchiveFolders {
 public:
  PackFolders();
  ~PackFolders() override;

  bool IsFolder(const std::string& path) override;
  PathKind KindOf(const std::string& path) override;
  DirectoryListing List(const std::string& directory, std::string_view mask) override;
  int Open(const std::string& path, MemberAccess access,
           std::unique_ptr<MemberContent>& content) override;
  std::string WhyReadOnly(const std::string& path) override;
  std::string WhyUnreadable(const std::string& path) override;

  // The member at `path`, or none when the path is no member of an archive folder.
  std::optional<MemberPlace> PlaceOf(const std::string& path);
  // What is wrong with the archive at `path` (unreadable parts, members left out), for a note.
  std::vector<PackProblem> ProblemsOf(const std::string& path);
  // The pack's cover: the text of its FILE_ID.DIZ member, else its comment, as UTF-8; "" for none.
  std::string Cover(const std::string& path);

  // From StartBatch to EndBatch changes to members are held, and each archive changed is written
  // once at the end, with all its changes: several changes to one pack in one command are one
  // rewrite. EndBatch gives each archive that could not be written, with why.
  struct Unwritten {
    std::string archive;
    std::string why;
  };
  void StartBatch();
  std::vector<Unwritten> EndBatch();

  // What is wrong with each archive listed since the last call (once per archive and run), and
  // each pack found too deep to be entered, for the notes of a command that walks into archives.
  struct ArchiveNote {
    std::string archive;
    std::string text;
    bool unread = false;  // the archive was not read whole: a failure, as for a file
  };
  std::vector<ArchiveNote> TakeNotes();

 private:
  struct Archive;
  struct Place;
  // `onDisk`: the file at `path` as a stat just found it, when one did.
  std::shared_ptr<Archive> ArchiveAt(const std::string& path, int depth,
                                     std::optional<FileIdentity> onDisk = std::nullopt);
  std::shared_ptr<Archive> Build(const std::string& path, int depth);
  // With Reach::MembersOnly a path that is a file on disk is not looked into.
  enum class Reach { ArchivesToo, MembersOnly };
  std::optional<Place> Locate(std::string path, Reach reach = Reach::ArchivesToo);
  // Where the path's first component that is a kept archive ends (npos: the whole path is one).
  std::optional<std::size_t> KeptArchiveEnd(const std::string& path);
  std::string ReadMember(Archive& archive, const PackMember& member, const ContentSink& sink);
  // The member's whole content, held as a member opened keeps it.
  std::string ReadMember(Archive& archive, const PackMember& member, HeldContent& held);
  using Changes = std::unordered_map<std::string, MemberChange>;  // by member name
  int OpenToChange(const Place& place, const std::string& path,
                   std::unique_ptr<MemberContent>& content);
  // Changes to the archive as it was read at `readFrom`.
  struct Held {
    FileIdentity readFrom;
    Changes changes;
  };
  int Commit(const std::string& archive, const std::string& member, const MemberChange& change,
             const FileIdentity& readFrom, FileIdentity& identity);
  // Writes the archive anew with the changes: "" or why it is as it was.
  std::string Rewrite(const std::string& archive, const Held& held);
  // Whether no other program holds a lock on the archive at `path`.
  bool NoOtherHolder(const std::string& path);
  // Whether the member at `path` was read, `why` being ReadMember's answer; why not is kept.
  bool WasRead(const std::string& path, const std::string& why);
  // Why the member at `place` may not be changed, as its note; "" when it may.
  std::string ReadOnlyReason(const Place& place);
  bool Holds(const std::string& archive, const std::string& member);
  // Writes the changes held for the archive now: "" or why not.
  std::string WrittenHeld(const std::string& archive);
  // Runs `read` on the archive's reader in its turn, with the archive on disk open meanwhile.
  std::string TakeTurn(Archive& archive, const std::function<std::string()>& read);

  OperationStopper stopper_;  // a failed read of an archive ends only that read
  FileSystem files_{stopper_};
  std::mutex lock_;  // over archives_ and useCount_
  std::unordered_map<std::string, std::shared_ptr<Archive>> archives_;
  std::uint64_t useCount_ = 0;
  bool batching_ = false;
  std::unordered_set<std::string> listed_;  // archives whose problems were noted
  std::vector<ArchiveNote> notes_;
  std::unordered_map<std::string, std::string> unreadable_;  // why, by the path opened
  std::unordered_map<std::string, Held> held_;               // by archive, while batching
};

}  // namespace kolvare
