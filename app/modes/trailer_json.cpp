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

// JSON escapes only C0 itself; DEL and the C1 controls (U+009B is a CSI to many terminals) can only
// stand inside strings, and are escaped there too, so a listing can be shown on a terminal as it
// is. In valid UTF-8 the lead byte C2h followed by 80h-9Fh is exactly U+0080-U+009F.
std::string TerminalSafe(const std::string& json) {
  std::string safe;
  safe.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    const auto byte = static_cast<unsigned char>(json[i]);
    const auto next = i + 1 < json.size() ? static_cast<unsigned char>(json[i + 1]) : 0;
    if (byte == 0x7F) {
      safe += "\\u007f";
    } else if (byte == 0xC2 && next >= 0x80 && next < 0xA0) {
      constexpr char kHex[] = "0123456789abcdef";
      safe += "\\u00";
      safe += kHex[next >> 4];
      safe += kHex[next & 0x0F];
      ++i;
    } else {
      safe += json[i];
    }
  }
  return safe;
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
  return TerminalSafe(Object(path, trailer)
                          .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) +
         "\n";
}

}  // namespace kolvare
