// A member opened through the file services: reads come from its content held in memory, and its
// identity is the one it had when opened, so a later open of a changed member tells them apart.
#pragma once

#include "pack/held_content.h"
#include "platform/dos/archive_folders.h"

namespace kolvare {

class MemberFile : public MemberContent {
 public:
  MemberFile(HeldContent content, const FileIdentity& identity)
      : content_(std::move(content)), identity_(identity) {}

  FileIdentity Identify() override { return identity_; }
  int ReadAt(std::uint64_t position, void* buffer, std::size_t count) override;
  int WriteAt(std::uint64_t position, const void* buffer, std::size_t count) override;
  int CutTo(std::uint64_t length) override;
  int Commit() override;
  bool LockHolder() override { return true; }
  bool RefusesWriting() override { return true; }

 private:
  HeldContent content_;
  FileIdentity identity_;
};

}  // namespace kolvare
