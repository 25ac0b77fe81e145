#include "pack/member_overlay.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/dos_error.h"

namespace kolvare {

FileIdentity MemberOverlay::Identify() {
  FileIdentity identity = identity_;
  if (changed_) identity.length = Length();
  return identity;
}

bool MemberOverlay::Uncover(std::uint64_t position) {
  if (position >= change_.kept) return true;
  const auto count = static_cast<std::size_t>(change_.kept - position);
  std::vector<std::uint8_t> tail(count + change_.tail.size());
  if (!base_.CopyOut(position, tail.data(), count)) return false;
  std::copy(change_.tail.begin(), change_.tail.end(), tail.begin() + static_cast<long>(count));
  change_.tail = std::move(tail);
  change_.kept = position;
  return true;
}

int MemberOverlay::ReadAt(std::uint64_t position, void* buffer, std::size_t count) {
  if (position > Length() || count > Length() - position) return kShortRead;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  const auto fromBase = static_cast<std::size_t>(
      position < change_.kept ? std::min<std::uint64_t>(count, change_.kept - position) : 0);
  if (fromBase > 0 && !base_.CopyOut(position, bytes, fromBase)) return kShortRead;
  if (fromBase < count)
    std::memcpy(bytes + fromBase, change_.tail.data() + (position + fromBase - change_.kept),
                count - fromBase);
  return 0;
}

int MemberOverlay::WriteAt(std::uint64_t position, const void* buffer, std::size_t count) {
  if (!Uncover(std::min(position, Length()))) return kReadFault;
  const std::uint64_t end = position + count - change_.kept;
  if (change_.tail.size() < end) change_.tail.resize(static_cast<std::size_t>(end));
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  std::copy(bytes, bytes + count,
            change_.tail.begin() + static_cast<long>(position - change_.kept));
  changed_ = true;
  return 0;
}

int MemberOverlay::CutTo(std::uint64_t length) {
  if (length <= change_.kept) {
    change_.kept = length;
    change_.tail.clear();
  } else {
    change_.tail.resize(static_cast<std::size_t>(length - change_.kept));
  }
  changed_ = true;
  return 0;
}

int MemberOverlay::Commit() {
  if (!changed_) return 0;
  if (const int code = commit_(change_, identity_)) return code;
  changed_ = false;
  return 0;
}

}  // namespace kolvare
