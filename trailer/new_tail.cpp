/*
 * Composes the bytes that follow a file's kept content: a 1Ah marker where needed, the comment
 * block if there are lines, then the record.
 */
#include "trailer/new_tail.h"

#include "trailer/trailer_layout.h"

namespace kolvare {
namespace {

void Append(std::vector<std::uint8_t>& bytes, const void* data, std::size_t count) {
  const auto* first = static_cast<const std::uint8_t*>(data);
  bytes.insert(bytes.end(), first, first + count);
}

// With a Comments count but no lines, the marker would move the record one byte on, and content
// that happens to hold the block's id at the new distance would then pass for its comments.
bool MarkerWouldMakeABlock(const SauceRecord& record, bool ownsLines, const FileTail& tail,
                           std::uint64_t keptLength) {
  if (record.comments == 0 || ownsLines) return false;
  return CommentBlockInFront(tail, keptLength + 1, record.comments).has_value();
}

}  // namespace

NewTail ComposeTail(const SauceRecord& record, std::span<const std::uint8_t> lineBytes,
                    const FileTail& tail, std::uint64_t keptLength) {
  NewTail composed;
  const bool ownsLines = !lineBytes.empty();
  const bool addMarker = !EndsInMarker(tail, keptLength) &&
                         !MarkerWouldMakeABlock(record, ownsLines, tail, keptLength);
  if (addMarker) composed.bytes.push_back(kEndOfFileMarker);
  if (ownsLines) {
    Append(composed.bytes, kCommentId.data(), kCommentId.size());
    Append(composed.bytes, lineBytes.data(), lineBytes.size());
  }
  Append(composed.bytes, &record, sizeof record);
  // The marker is not counted: two lines give 5 + 128 + 128 = 261, though 262 bytes may be
  // written.
  composed.trailerBytes = composed.bytes.size() - (addMarker ? 1 : 0);
  return composed;
}

}  // namespace kolvare
