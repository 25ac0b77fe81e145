// Positions are unsigned: a block that would begin before the start of the file is tested by
// comparing sizes first, never by a subtraction that could wrap.
#include "trailer/trailer_layout.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "trailer/tail_stage.h"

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
  assert(HasRecord(tail));
  SauceRecord record;
  std::memcpy(&record, tail.At(tail.Length() - kRecordBytes, kRecordBytes).data(), sizeof record);
  return record;
}

std::optional<std::uint64_t> CommentBlockInFront(const FileTail& tail, std::uint64_t recordStart,
                                                 std::uint8_t comments) {
  assert(recordStart <= tail.Length() + 1);
  if (comments == 0) return std::nullopt;
  const std::uint64_t blockBytes = kCommentId.size() + kCommentLineBytes * comments;
  if (recordStart < blockBytes) return std::nullopt;
  const std::uint64_t start = recordStart - blockBytes;
  if (!Spells(tail.At(start, kCommentId.size()), kCommentId)) return std::nullopt;
  return start;
}

namespace {

TrailerLayout EndingAt(const FileTail& tail, std::uint64_t end, std::uint8_t comments) {
  const std::uint64_t recordStart = end - kRecordBytes;
  const std::optional<std::uint64_t> block = CommentBlockInFront(tail, recordStart, comments);
  return {block.value_or(recordStart), block, end};
}

}  // namespace

// A stage counts only when the file it is cut to has a record, and its first copy, read by the
// rule there, is the same trailer as the second, so cutting it changes nothing a reader sees.
TrailerLayout LocateTrailer(const FileTail& tail, std::uint8_t comments) {
  const TrailerLayout atEnd = EndingAt(tail, tail.Length(), comments);
  const std::optional<std::uint64_t> cutLength = StagedCutLength(tail, atEnd.keptLength);
  if (!cutLength || *cutLength <= kRecordBytes) return atEnd;
  const TrailerLayout staged = EndingAt(tail, *cutLength, comments);
  if (*cutLength - staged.keptLength != tail.Length() - atEnd.keptLength) return atEnd;
  return staged;
}

bool MayEndInStage(const FileTail& tail) {
  if (!HasRecord(tail)) return false;
  const TrailerLayout atEnd = EndingAt(tail, tail.Length(), RecordOf(tail).comments);
  return StageMagicInFront(tail, atEnd.keptLength);
}

TrailerLayout LayoutOf(const FileTail& tail) {
  if (!HasRecord(tail)) return {tail.Length(), std::nullopt, tail.Length()};
  return LocateTrailer(tail, RecordOf(tail).comments);
}

bool EndsInMarker(const FileTail& tail, std::uint64_t length) {
  return length > 0 && tail.At(length - 1, 1)[0] == kEndOfFileMarker;
}

}  // namespace kolvare
