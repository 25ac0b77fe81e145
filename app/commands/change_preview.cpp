// The preview compares the JSON objects --list --json gives, so it names the fields as a script
// knows them and shows each value in the form it would be given back.
#include "app/commands/change_preview.h"

#include "app/commands/json_writer.h"
#include "app/commands/trailer_json.h"
#include "platform/text/utf8.h"

namespace kolvare {
namespace {

std::string Shown(const nlohmann::ordered_json* value) {
  if (!value) return "-";
  return JsonText(*value);
}

}  // namespace

std::string ChangePreview(const std::string& path, const std::optional<Trailer>& before,
                          const std::optional<Trailer>& after) {
  TrailerJson json;
  const nlohmann::ordered_json old = json.Object(path, before);
  const nlohmann::ordered_json& now = json.Object(path, after);
  const std::string name = PrintableUtf8(path);
  if (before && !after) return name + ": sauce: true -> false\n";
  std::string lines;
  for (const auto& [member, value] : now.items()) {
    const auto found = old.find(member);
    const nlohmann::ordered_json* was = found == old.end() ? nullptr : &*found;
    if (was && *was == value) continue;
    lines += name + ": " + member + ": " + Shown(was) + " -> " + Shown(&value) + "\n";
  }
  return lines.empty() ? name + ": no change\n" : lines;
}

}  // namespace kolvare
