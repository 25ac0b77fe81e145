// The member names follow the record's own field names in snake case; "tinfos" is the filler,
// which later versions of the format use for the name of a font. The decoded members follow the
// raw ones, null where the record's type has no such field. Both objects are made with all their
// members once, in order, so assigning a value later never moves a member.
#include "app/modes/trailer_json.h"

#include <cstdio>

#include "app/modes/field_text.h"
#include "trailer/record_decoder.h"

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

nlohmann::ordered_json NameOrNumber(std::optional<std::string_view> name, std::uint8_t number) {
  if (name) return std::string(*name);
  return number;
}

nlohmann::ordered_json Value(std::optional<std::uint16_t> value) {
  if (value) return *value;
  return nullptr;
}

nlohmann::ordered_json SpacingValue(LetterSpacing spacing) {
  if (spacing == LetterSpacing::EightPixels) return 8;
  if (spacing == LetterSpacing::NinePixels) return 9;
  return std::string(LetterSpacingName(spacing));
}

std::string DateText(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

void PutDecoded(nlohmann::ordered_json& object, const SauceRecord& record) {
  const DecodedRecord decoded = DecodeRecord(record);
  object["kind"] = NameOrNumber(decoded.dataTypeName, record.dataType);
  object["type"] = NameOrNumber(
      decoded.type ? std::optional<std::string_view>(decoded.type->name) : std::nullopt,
      record.fileType);
  const RecordMeasures& measures = decoded.measures;
  object["width"] = Value(measures.width);
  object["lines"] = Value(measures.lines);
  object["height"] = Value(measures.height);
  object["depth"] = Value(measures.depth);
  object["colors"] = Value(measures.colors);
  object["sample_rate"] = Value(measures.sampleRate);
  object["ice"] = nullptr;
  object["letter_spacing"] = nullptr;
  object["aspect"] = nullptr;
  if (decoded.flags) {
    object["ice"] = decoded.flags->iceColours;
    object["letter_spacing"] = SpacingValue(decoded.flags->letterSpacing);
    object["aspect"] = std::string(AspectName(decoded.flags->aspect));
  }
  object["font"] = nullptr;
  if (decoded.font)
    object["font"] =
        Utf8FromCp437(std::span(reinterpret_cast<const std::uint8_t*>(decoded.font->text.data()),
                                decoded.font->text.size()),
                      ControlBytes::Pictured);
  object["calendar_date"] = nullptr;
  if (decoded.date) object["calendar_date"] = DateText(*decoded.date);
}

}  // namespace

TrailerJson::TrailerJson() {
  withoutRecord_["path"] = "";
  withoutRecord_["sauce"] = false;
  for (const char* member :
       {"path",      "sauce",        "title",       "author", "group",          "date",
        "file_size", "data_type",    "file_type",   "tinfo",  "flags",          "tinfos",
        "comments",  "kind",         "type",        "width",  "lines",          "height",
        "depth",     "colors",       "sample_rate", "ice",    "letter_spacing", "aspect",
        "font",      "calendar_date"})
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
  PutDecoded(object, record);
  return object;
}

std::string TrailerJson::Line(const std::string& path, const std::optional<Trailer>& trailer) {
  return TerminalSafe(Object(path, trailer)
                          .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) +
         "\n";
}

}  // namespace kolvare
