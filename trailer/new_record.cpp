/*
 * Composes a blank record by zeroing it whole, then setting the fields that must not be zero.
 */
#include "trailer/new_record.h"

#include <algorithm>

#include "platform/dos/date_stamp.h"
#include "trailer/trailer_layout.h"

namespace kolvare {

SauceRecord NewRecord(const Clock& clock, std::uint64_t fileLength) {
  SauceRecord record{};
  std::copy(kSauceId.begin(), kSauceId.end(), record.id.begin());
  record.version = {'0', '0'};
  record.title.fill(' ');
  record.author.fill(' ');
  record.group.fill(' ');
  MakeDateStamp(clock, record.date);
  // Added in 64 bits, then cut: a length of 4,294,967,295 is stored as 0.
  WriteLittleEndian32(record.fileSize, static_cast<std::uint32_t>(fileLength + 1));
  record.filler.fill(' ');
  return record;
}

}  // namespace kolvare
