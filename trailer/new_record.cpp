// Every field but the three the user types is set here, so the editor never needs to know the
// record's layout.
#include "trailer/new_record.h"

#include <algorithm>

#include "platform/dos/date_stamp.h"
#include "trailer/trailer_layout.h"

namespace kolvare {

void StartNewRecord(SauceRecord& record, const Clock& clock,
                    std::optional<std::uint64_t> fileLength) {
  std::copy(kSauceId.begin(), kSauceId.end(), record.id.begin());
  record.version = {'0', '0'};
  MakeDateStamp(clock, record.date);
  if (fileLength) WriteLittleEndian32(record.fileSize, static_cast<std::uint32_t>(*fileLength + 1));
  record.dataType = 0;
  record.fileType = 0;
  WriteLittleEndian16(record.tInfo1, 0);
  WriteLittleEndian16(record.tInfo2, 0);
  WriteLittleEndian16(record.tInfo3, 0);
  WriteLittleEndian16(record.tInfo4, 0);
  record.comments = 0;
  record.flags = 0;
  record.filler.fill(' ');
}

}  // namespace kolvare
