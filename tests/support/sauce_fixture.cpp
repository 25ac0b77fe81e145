// Field offsets are written out here on purpose rather than taken from the program's record type,
// so a layout mistake in the program cannot hide in the fixture.
#include "tests/support/sauce_fixture.h"

namespace kolvare::testing {

RecordFields Fields(const std::string& title, const std::string& author, const std::string& group,
                    int comments) {
  RecordFields fields;
  fields.title = title;
  fields.author = author;
  fields.group = group;
  // The count is kept in one byte, so 256 would wrap to 0.
  fields.comments = static_cast<std::uint8_t>(comments);
  return fields;
}

RecordFields NewRecordFields(std::size_t fileLength) {
  RecordFields fields = Fields("", "", "");
  fields.date = "20260305";
  // One more than the file's length: 100 bytes give 101.
  fields.fileSize = static_cast<std::uint32_t>(fileLength + 1);
  fields.dataType = fields.fileType = 0;
  fields.tInfo1 = fields.tInfo2 = 0;
  fields.flags = 0;
  fields.filler = std::string(22, ' ');
  return fields;
}

namespace {
void AppendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  // Lowest byte first: 1234 (04D2h) in 4 bytes becomes D2 04 00 00.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}
}  // namespace

std::string Padded(const std::string& text, std::size_t width) {
  // The cut must come first, since resize alone would also shorten but substr keeps the caller's
  // text unchanged.
  std::string result = text.substr(0, width);
  result.resize(width, ' ');
  return result;
}

// Appends the fields strictly in file order, so each offset follows from the widths before it: the
// texts end at 90, the numbers at 106 and the filler at 128. A changed width or a swapped line
// shifts everything after it.
std::string RecordBytes(const RecordFields& fields) {
  std::string out = "SAUCE00";
  out += Padded(fields.title, 35);
  out += Padded(fields.author, 20);
  out += Padded(fields.group, 20);
  out += Padded(fields.date, 8);
  AppendLittleEndian(out, fields.fileSize, 4);
  out.push_back(static_cast<char>(fields.dataType));
  out.push_back(static_cast<char>(fields.fileType));
  AppendLittleEndian(out, fields.tInfo1, 2);
  AppendLittleEndian(out, fields.tInfo2, 2);
  AppendLittleEndian(out, fields.tInfo3, 2);
  AppendLittleEndian(out, fields.tInfo4, 2);
  out.push_back(static_cast<char>(fields.comments));
  out.push_back(static_cast<char>(fields.flags));
  // Filled up with zero bytes, not spaces, which is why Padded is not used here.
  std::string filler = fields.filler.substr(0, 22);
  filler.resize(22, '\0');
  out += filler;
  return out;
}

std::string CommentBlockBytes(const std::vector<std::string>& lines) {
  std::string out = "COMNT";
  // Lines carry no terminator, so two of them make a block of 5 + 2 * 64 = 133 bytes.
  for (const std::string& line : lines) out += Padded(line, 64);
  return out;
}

std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("comment " + std::to_string(i));
  return lines;
}

}  // namespace kolvare::testing
