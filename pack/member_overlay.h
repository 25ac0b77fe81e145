// A member opened to be changed: its content as decoded (held within kPackMostHeld), with the
// changes made to it in memory. A trailer's change writes and cuts only near the end, so the
// overlay keeps the content's first `kept` bytes as they were and the new bytes after them; the
// whole new content is streamed at the commit from the member's own decoded bytes and the new
// tail. Commit hands it to the committer, which writes the archive anew (or holds it for a batch).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pack/held_content.h"
#include "pack/method_decoder.h"
#include "platform/dos/archive_folders.h"

namespace kolvare {

// What a commit writes: the first `kept` bytes of the member's old content, then `tail`.
struct MemberChange {
  std::uint64_t kept = 0;
  std::vector<std::uint8_t> tail;
};

class MemberOverlay : public MemberContent {
 public:
  // Makes the change lasting: 0, or the DOS code of why it could not be; sets the identity the
  // member has once written.
  using Committer = std::function<int(const MemberChange& change, FileIdentity& identity)>;

  // Whether no other program holds what holds the member.
  using HolderCheck = std::function<bool()>;

  MemberOverlay(HeldContent content, const FileIdentity& identity, Committer commit,
                HolderCheck holderFree)
      : base_(std::move(content)),
        identity_(identity),
        commit_(std::move(commit)),
        holderFree_(std::move(holderFree)),
        change_{base_.Length(), {}} {}

  FileIdentity Identify() override;
  int ReadAt(std::uint64_t position, void* buffer, std::size_t count) override;
  int WriteAt(std::uint64_t position, const void* buffer, std::size_t count) override;
  int CutTo(std::uint64_t length) override;
  int Commit() override;
  // Refused when another program holds the archive; the rewrite itself locks it while it writes,
  // and refuses one taken or changed since.
  bool LockHolder() override { return holderFree_(); }
  bool RefusesWriting() override { return false; }

 private:
  std::uint64_t Length() const { return change_.kept + change_.tail.size(); }
  // Brings the old bytes from `position` on into the tail; false when they are not held.
  bool Uncover(std::uint64_t position);

  HeldContent base_;
  FileIdentity identity_;
  Committer commit_;
  HolderCheck holderFree_;
  MemberChange change_;
  bool changed_ = false;
};

}  // namespace kolvare
