// Trailer bytes built by hand for tests: a 128-byte record with chosen fields and a comment block,
// laid out exactly as they stand at the end of a file, independent of the program's own types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kolvare::testing {

struct RecordFields {
  std::string title = "Title";    // padded with spaces to 35
  std::string author = "Author";  // padded to 20
  std::string group = "Group";    // padded to 20
  std::string date = "19960704";
  std::uint32_t fileSize = 1234;
  std::uint8_t dataType = 1;
  std::uint8_t fileType = 1;
  std::uint16_t tInfo1 = 80, tInfo2 = 25, tInfo3 = 0, tInfo4 = 0;
  std::uint8_t comments = 0;
  std::uint8_t flags = 1;
  std::string filler = std::string(22, '\0');
};

// The default fields with these texts and comment count.
RecordFields Fields(const std::string& title, const std::string& author, const std::string& group,
                    int comments = 0);
// The fields of the record a change starts for a file of `fileLength` bytes that has none, dated
// as FixedClock is by default (2026-03-05), its texts blank.
RecordFields NewRecordFields(std::size_t fileLength);
// The 128 record bytes.
std::string RecordBytes(const RecordFields& fields);
// "COMNT" and each line padded with spaces to 64 bytes.
std::string CommentBlockBytes(const std::vector<std::string>& lines);
// `count` distinct lines: "comment 1", "comment 2", ...
std::vector<std::string> NumberedLines(int count);
// `text` padded with spaces (or cut) to `width`.
std::string Padded(const std::string& text, std::size_t width);

}  // namespace kolvare::testing
