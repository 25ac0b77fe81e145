// A member opened for reading through the file services: reads come from its content held in
// memory, and its identity is the one it had when opened, so a later open of a changed member
// tells them apart. It is never written (a change opens the member again, with the tested open).
#pragma once

#include "pack/held_content.h"
#include "platform/dos/archive_folders.h"

namespace kolvare {

// Whether the member may be changed by a tested open of its own, as a file's write bit says.
enum class Changeable { No, Yes };

class MemberFile : public MemberContent {
 public:
  MemberFile(HeldContent content, const FileIdentity& identity, Changeable changeable)
      : content_(std::move(content)), identity_(identity), changeable_(changeable) {}

  FileIdentity Identify() override { return identity_; }
  int ReadAt(std::uint64_t position, void* buffer, std::size_t count) override;
  int WriteAt(std::uint64_t position, const void* buffer, std::size_t count) override;
  int CutTo(std::uint64_t length) override;
  int Commit() override;
  bool LockHolder() override { return true; }
  bool RefusesWriting() override { return changeable_ == Changeable::No; }

 private:
  HeldContent content_;
  FileIdentity identity_;
  Changeable changeable_;
};

}  // namespace kolvare
