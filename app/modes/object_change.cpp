// Each member has one converter; whether members agree is judged on the --list --json form of the
// trailer the change makes, so the rule that lists a field is the rule that checks it.
#include "app/modes/object_change.h"

#include <cstdio>
#include <functional>
#include <map>
#include <unordered_set>

#include "app/modes/field_values.h"
#include "app/modes/json_writer.h"
#include "app/modes/trailer_json.h"
#include "trailer/changed_trailer.h"

namespace kolvare {
namespace {

using Json = nlohmann::ordered_json;

std::optional<std::uint32_t> Unsigned(const Json& value, std::uint32_t most) {
  if (!value.is_number_unsigned()) return std::nullopt;
  const auto number = value.get<std::uint64_t>();
  if (number > most) return std::nullopt;
  return static_cast<std::uint32_t>(number);
}

std::string NotA(const char* what) {
  return std::string("not ") + what;
}

template <std::size_t N>
std::string TakeText(const Json& value, const char* fieldName, std::optional<Bytes<N>>& field) {
  if (!value.is_string()) return NotA("a string");
  return ConvertText(value.get<std::string>(), fieldName, field.emplace());
}

std::string TakeByte(const Json& value, std::optional<std::uint8_t>& field) {
  const std::optional<std::uint32_t> number = Unsigned(value, 255);
  if (!number) return NotA("a number of 0 to 255");
  field = static_cast<std::uint8_t>(*number);
  return {};
}

std::string TakeMeasure(const Json& value, std::optional<std::uint16_t>& field) {
  const std::optional<std::uint32_t> number = Unsigned(value, 65535);
  if (!number) return NotA("a number of 0 to 65535");
  field = static_cast<std::uint16_t>(*number);
  return {};
}

std::string TakeComments(const Json& value, TrailerChange& change) {
  if (!value.is_array()) return NotA("an array of strings");
  if (value.size() > kMostCommentLines)
    return std::to_string(value.size()) + " lines, but a record holds " +
           std::to_string(kMostCommentLines);
  std::vector<CommentLine>& lines = change.comments.emplace();
  for (const Json& line : value) {
    if (!line.is_string()) return NotA("an array of strings");
    if (std::string problem =
            ConvertText(line.get<std::string>(), "a comment line", lines.emplace_back());
        !problem.empty())
      return "line " + std::to_string(lines.size()) + ": " + problem;
  }
  return {};
}

std::string TakeTInfo(const Json& value, TrailerChange& change) {
  if (!value.is_array() || value.size() != 4) return NotA("an array of four numbers");
  std::array<std::uint16_t, 4>& tInfo = change.tInfo.emplace();
  for (std::size_t index = 0; index < 4; ++index) {
    const std::optional<std::uint32_t> number = Unsigned(value[index], 65535);
    if (!number) return NotA("an array of four numbers of 0 to 65535");
    tInfo[index] = static_cast<std::uint16_t>(*number);
  }
  return {};
}

std::string TakeFont(const Json& value, TrailerChange& change) {
  if (!value.is_string()) return NotA("a string");
  Bytes<kFontNameBytes> field;
  if (std::string problem = ConvertText(value.get<std::string>(), "the font name", field);
      !problem.empty())
    return problem;
  change.font = FontField(FontText(field));
  return {};
}

std::string TakeSpacing(const Json& value, TrailerChange& change) {
  if (value == 8) change.letterSpacing = LetterSpacing::EightPixels;
  if (value == 9) change.letterSpacing = LetterSpacing::NinePixels;
  if (value == "none") change.letterSpacing = LetterSpacing::None;
  return change.letterSpacing ? "" : NotA("8, 9 or \"none\"");
}

std::string TakeAspect(const Json& value, TrailerChange& change) {
  if (value.is_string()) change.aspect = AspectByName(value.get<std::string>());
  return change.aspect ? "" : NotA("\"none\", \"legacy\" or \"square\"");
}

std::string TakeCalendarDate(const Json& value, TrailerChange& change) {
  CalendarDate date;
  char end = 0;
  if (!value.is_string() ||
      std::sscanf(value.get<std::string>().c_str(), "%4d-%2d-%2d%c", &date.year, &date.month,
                  &date.day, &end) != 3 ||
      value.get<std::string>().size() != 10 || !IsCalendarDate(date))
    return NotA("a date YYYY-MM-DD");
  change.date = EncodeDate(date);
  return {};
}

// The numbers "kind" and "type" name together; either may be the file's own. A changed kind says
// where the type's name is looked up; the file's own only settles a name two kinds share.
std::string TakeType(const Json& kind, bool kindChanged, const Json& type, TrailerChange& change) {
  std::optional<std::uint8_t> dataType;
  if (kind.is_string()) {
    dataType = DataTypeByName(kind.get<std::string>());
    if (!dataType) return "\"kind\": no data type is called " + JsonText(kind);
  } else if (std::string problem = kind.is_null() ? "" : TakeByte(kind, dataType);
             !problem.empty()) {
    return "\"kind\": " + problem;
  }
  if (type.is_string()) {
    TypeLookup found =
        FindTypeByName(type.get<std::string>(), kindChanged ? dataType : std::nullopt);
    if (!found.row && !kindChanged && dataType) {
      if (TypeLookup within = FindTypeByName(type.get<std::string>(), dataType); within.row)
        found = within;
    }
    if (!found.row) return "\"type\": " + found.problem;
    change.type = TypeNumbers{found.row->dataType, found.row->fileType};
    return {};
  }
  if (!dataType) return "\"type\": a number needs a \"kind\"";
  change.dataType = dataType;
  if (std::string problem = TakeByte(type, change.fileType); !problem.empty())
    return "\"type\": " + problem;
  return {};
}

using Converter = std::function<std::string(const Json&, TrailerChange&)>;

const std::map<std::string, Converter, std::less<>>& Converters() {
  static const std::map<std::string, Converter, std::less<>> converters = {
      {"title", [](const Json& v, TrailerChange& c) { return TakeText(v, "a Title", c.title); }},
      {"author",
       [](const Json& v, TrailerChange& c) { return TakeText(v, "an Author", c.author); }},
      {"group", [](const Json& v, TrailerChange& c) { return TakeText(v, "a Group", c.group); }},
      {"date", [](const Json& v, TrailerChange& c) { return TakeText(v, "a Date", c.date); }},
      {"file_size",
       [](const Json& v, TrailerChange& c) {
         const std::optional<std::uint32_t> size = Unsigned(v, 0xFFFFFFFF);
         if (size) c.fileSize = *size;
         return size ? "" : NotA("a number of 0 to 4294967295");
       }},
      {"data_type", [](const Json& v, TrailerChange& c) { return TakeByte(v, c.dataType); }},
      {"file_type", [](const Json& v, TrailerChange& c) { return TakeByte(v, c.fileType); }},
      {"tinfo", TakeTInfo},
      {"flags", [](const Json& v, TrailerChange& c) { return TakeByte(v, c.flags); }},
      {"tinfos",
       [](const Json& v, TrailerChange& c) {
         std::string problem = TakeText(v, "TInfoS", c.tInfoS);
         if (c.tInfoS) c.tInfoS = FontField(FontText(*c.tInfoS));
         return problem;
       }},
      {"comments", TakeComments},
      {"width", [](const Json& v, TrailerChange& c) { return TakeMeasure(v, c.measures.width); }},
      {"lines", [](const Json& v, TrailerChange& c) { return TakeMeasure(v, c.measures.lines); }},
      {"height", [](const Json& v, TrailerChange& c) { return TakeMeasure(v, c.measures.height); }},
      {"depth", [](const Json& v, TrailerChange& c) { return TakeMeasure(v, c.measures.depth); }},
      {"colors", [](const Json& v, TrailerChange& c) { return TakeMeasure(v, c.measures.colors); }},
      {"sample_rate",
       [](const Json& v, TrailerChange& c) { return TakeMeasure(v, c.measures.sampleRate); }},
      {"ice",
       [](const Json& v, TrailerChange& c) {
         if (v.is_boolean()) c.iceColours = v.get<bool>();
         return v.is_boolean() ? "" : NotA("true or false");
       }},
      {"letter_spacing", TakeSpacing},
      {"aspect", TakeAspect},
      {"font", TakeFont},
      {"calendar_date", TakeCalendarDate},
  };
  return converters;
}

bool IsTypeMember(const std::string& member) {
  return member == "kind" || member == "type";
}

// The members the object would change, converted; the first problem stops.
std::string Convert(const Json& object, const nlohmann::ordered_json& shown, TrailerChange& change,
                    bool& changes) {
  bool typeChanges = false;
  bool kindChanges = false;
  for (const auto& [member, value] : object.items()) {
    if (member == "path" || member == "sauce") continue;
    const bool known = Converters().contains(member) || IsTypeMember(member);
    if (!known) return "unknown member " + JsonText(member);
    const auto found = shown.find(member);
    if (value.is_null() || (found != shown.end() && *found == value)) continue;
    changes = true;
    if (IsTypeMember(member)) {
      typeChanges = true;
      kindChanges = kindChanges || member == "kind";
      continue;
    }
    if (std::string problem = Converters().find(member)->second(value, change); !problem.empty())
      return "\"" + member + "\": " + problem;
  }
  if (!typeChanges) return {};
  const auto either = [&](const char* member) {
    const auto found = object.find(member);
    return found != object.end() && !found->is_null() ? *found : Json(shown.value(member, Json()));
  };
  return TakeType(either("kind"), kindChanges, either("type"), change);
}

// The first member the object changes that the trailer made does not show as given. Members the
// object holds as the file shows them ask for nothing and are not held against the others.
std::string Disagreement(const Json& object, const Json& shown, const Json& made) {
  for (const auto& [member, value] : object.items()) {
    if (member == "path" || member == "sauce" || IsTypeMember(member) || value.is_null()) continue;
    if (const auto was = shown.find(member); was != shown.end() && *was == value) continue;
    const auto found = made.find(member);
    if (found != made.end() && *found != value) {
      return "\"" + member + "\" " + JsonText(value) +
             " disagrees with the other members, which make it " + JsonText(*found);
    }
  }
  return {};
}

bool HoldsFields(const Json& object) {
  for (const auto& [member, value] : object.items())
    if (member != "path" && member != "sauce" && !value.is_null()) return true;
  return false;
}

}  // namespace

ParsedObject ParseObject(std::string_view line) {
  std::unordered_set<std::string> members;
  std::optional<std::string> twice;
  const Json::parser_callback_t noteMember = [&](int depth, Json::parse_event_t event,
                                                 Json& parsed) {
    if (depth == 1 && event == Json::parse_event_t::key && !twice &&
        !members.insert(parsed.get<std::string>()).second)
      twice = parsed.get<std::string>();
    return true;
  };
  ParsedObject parsed{Json::parse(line, noteMember, false), {}};
  if (!parsed.object.is_object()) {
    parsed.problem = "not a JSON object";
  } else if (twice) {
    parsed.problem = "duplicate member " + JsonText(*twice);
  }
  return parsed;
}

ObjectChange ChangeOfObject(const Json& object, const std::string& path,
                            const std::optional<Trailer>& current, std::uint64_t length,
                            const RecordMaker& newRecord, const Clock& clock) {
  ObjectChange result;
  result.change.newRecord = newRecord;
  const auto sauce = object.find("sauce");
  if (sauce != object.end() && !sauce->is_boolean()) {
    result.problem = "\"sauce\": not true or false";
    return result;
  }
  // false is a change only for a file with a record; for one without, it is what the file shows.
  if (sauce != object.end() && *sauce == false && current) {
    if (HoldsFields(object)) result.problem = "\"sauce\" is false but fields are given";
    result.action = ObjectAction::Remove;
    return result;
  }
  TrailerJson json;
  const nlohmann::ordered_json shown = json.Object(path, current);
  bool changes = sauce != object.end() && *sauce == true && !current;
  result.problem = Convert(object, shown, result.change, changes);
  if (!result.problem.empty() || !changes) return result;
  const ChangedTrailer changed = ChangeOf(current, length, result.change, clock);
  result.problem = changed.problem;
  if (!result.problem.empty()) return result;
  result.result = Trailer{changed.record, changed.lines, {}};
  result.problem = Disagreement(object, shown, json.Object(path, result.result));
  result.action = ObjectAction::Change;
  return result;
}

}  // namespace kolvare
