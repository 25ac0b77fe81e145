// The member names follow the record's own field names in snake case; "tinfos" is the filler,
// which later versions of the format use for the name of a font. Both objects are made with all
// their members once, in order, so assigning a value later never moves a member.
#include "app/modes/trailer_json.h"

#include "app/modes/field_text.h"

namespace kolvare {
namespace {

std::string Text(std::span<const std::uint8_t> field) {
  return FieldText(field, ControlBytes::Pictured);
}

}  // namespace

TrailerJson::TrailerJson() {
  withoutRecord_["path"] = "";
  withoutRecord_["sauce"] = false;
  for (const char* member : {"path", "sauce", "title", "author", "group", "date", "file_size",
                             "data_type", "file_type", "tinfo", "flags", "tinfos", "comments"})
    withRecord_[member] = nullptr;
  withRecord_["sauce"] = true;
}

const nlohmann::ordered_json& TrailerJson::Object(const std::string& path,
                                                  const std::optional<Trailer>& trailer) {
  if (!trailer) {
    withoutRecord_["path"] = path;
    return withoutRecord_;
  }
  nlohmann::ordered_json& object = withRecord_;
  const SauceRecord& record = trailer->record;
  object["path"] = path;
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
  nlohmann::ordered_json& comments = object["comments"];
  comments = nlohmann::ordered_json::array();
  for (const CommentLine& line : trailer->lines) comments.push_back(Text(line));
  return object;
}

std::string TrailerJson::Line(const std::string& path, const std::optional<Trailer>& trailer) {
  return Object(path, trailer)
             .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
         "\n";
}

}  // namespace kolvare
