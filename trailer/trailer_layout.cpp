// Positions are unsigned: a block that would begin before the start of the file is tested by
// comparing sizes first, never by a subtraction that could wrap.
#include "trailer/trailer_layout.h"

#include <algorithm>
#include <cstring>

namespace kolvare {
namespace {

bool Spells(std::span<const std::uint8_t> bytes, std::string_view id) {
  return std::equal(id.begin(), id.end(), bytes.begin(), bytes.end());
}

}  // namespace

bool HasRecord(const FileTail& tail) {
  return tail.Length() > kRecordBytes &&
         Spells(tail.At(tail.Length() - kRecordBytes, kSauceId.size()), kSauceId);
}

SauceRecord RecordOf(const FileTail& tail) {
  SauceRecord record;
  std::memcpy(&record, tail.At(tail.Length() - kRecordBytes, kRecordBytes).data(), sizeof record);
  return record;
}

std::optional<std::uint64_t> CommentBlockInFront(const FileTail& tail, std::uint64_t recordStart,
                                                 std::uint8_t comments) {
  if (comments == 0) return std::nullopt;
  const std::uint64_t blockBytes = kCommentId.size() + kCommentLineBytes * comments;
  if (recordStart < blockBytes) return std::nullopt;
  const std::uint64_t start = recordStart - blockBytes;
  if (!Spells(tail.At(start, kCommentId.size()), kCommentId)) return std::nullopt;
  return start;
}

TrailerLayout LocateTrailer(const FileTail& tail, std::uint8_t comments) {
  const std::uint64_t recordStart = tail.Length() - kRecordBytes;
  const std::optional<std::uint64_t> block = CommentBlockInFront(tail, recordStart, comments);
  return {block.value_or(recordStart), block};
}

bool EndsInMarker(const FileTail& tail, std::uint64_t length) {
  return length > 0 && tail.At(length - 1, 1)[0] == kEndOfFileMarker;
}

}  // namespace kolvare
