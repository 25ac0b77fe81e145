// Each member is read by its field's row; whether members agree is judged on the --list --json form
// of the trailer the change makes, so the rule that lists a field is the rule that checks it.
#include "app/commands/object_change.h"

#include <unordered_set>

#include "app/commands/json_writer.h"
#include "app/commands/script_fields.h"
#include "app/commands/trailer_json.h"
#include "trailer/changed_trailer.h"

namespace kolvare {
namespace {

using Json = nlohmann::ordered_json;

// The numbers "kind" and "type" name together; either may be the file's own. A changed kind says
// where the type's name is looked up; the file's own only settles a name two kinds share.
std::string TakeType(const Json& kind, bool kindChanged, const Json& type, TrailerChange& change) {
  std::optional<std::uint8_t> dataType;
  if (kind.is_string()) {
    dataType = DataTypeByName(kind.get<std::string>());
    if (!dataType) return "\"kind\": no data type is called " + JsonText(kind);
  } else if (std::string problem = kind.is_null() ? "" : ByteOfMember(kind, dataType);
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
  if (std::string problem = ByteOfMember(type, change.fileType); !problem.empty())
    return "\"type\": " + problem;
  return {};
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
    const ScriptField* field = FieldOfMember(member);
    if (!field && !IsTypeMember(member)) return "unknown member " + JsonText(member);
    const auto found = shown.find(member);
    if (value.is_null() || (found != shown.end() && *found == value)) continue;
    changes = true;
    if (IsTypeMember(member)) {
      typeChanges = true;
      kindChanges = kindChanges || member == "kind";
      continue;
    }
    if (std::string problem = field->fromMember(value, change); !problem.empty())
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
