// The member names follow the record's own field names in snake case; "tinfos" is the filler,
// which later versions of the format use for the name of a font.
#include "app/modes/trailer_json.h"

#include "app/modes/field_text.h"

namespace kolvare {
namespace {

std::string Text(std::span<const std::uint8_t> field) {
  return FieldText(field, ControlBytes::Pictured);
}

}  // namespace

nlohmann::ordered_json TrailerObject(const std::string& path,
                                     const std::optional<Trailer>& trailer) {
  nlohmann::ordered_json object;
  object["path"] = path;
  object["sauce"] = trailer.has_value();
  if (!trailer) return object;
  const SauceRecord& record = trailer->record;
  object["title"] = Text(record.title);
  object["author"] = Text(record.author);
  object["group"] = Text(record.group);
  object["date"] = Text(record.date);
  object["file_size"] = ReadLittleEndian32(record.fileSize);
  object["data_type"] = record.dataType;
  object["file_type"] = record.fileType;
  object["tinfo"] = {ReadLittleEndian16(record.tInfo1), ReadLittleEndian16(record.tInfo2),
                     ReadLittleEndian16(record.tInfo3), ReadLittleEndian16(record.tInfo4)};
  object["flags"] = record.flags;
  object["tinfos"] = Text(record.filler);
  nlohmann::ordered_json comments = nlohmann::ordered_json::array();
  for (const CommentLine& line : trailer->lines) comments.push_back(Text(line));
  object["comments"] = std::move(comments);
  return object;
}

std::string TrailerJsonLine(const std::string& path, const std::optional<Trailer>& trailer) {
  return TrailerObject(path, trailer)
             .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
         "\n";
}

}  // namespace kolvare
