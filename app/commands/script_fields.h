// The fields of the record that commands for scripts set, a row each: the option that sets it on
// the command line, the member that sets it in --apply's objects (as --list --json names it), and
// the parsers of both, which share the field's rule and its limits. A field only one of them sets
// leaves the other name empty. A new field for scripts is a row here, plus its words in the help
// text and the manual, which the tests hold to the option table.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "trailer/trailer_change.h"

namespace kolvare {

// What the options of a command ask to store; none for a field it leaves as it is. The texts stay
// as given until CheckFields converts them (a text that does not fit is the run's problem, not a
// usage problem); the values set by name or number stand checked in `values`.
struct FieldChanges {
  std::optional<std::string> title;
  std::optional<std::string> author;
  std::optional<std::string> group;
  std::optional<std::string> commentsFrom;  // a file name, "-" for standard input
  std::optional<std::string> fontText;      // stored as code page 437 bytes
  bool dateToday = false;                   // --date today: the clock's date
  TrailerChange values;
};

struct ScriptField {
  std::string_view option;  // without the leading "--"
  std::string_view member;
  // The option's value into `changes`; the usage problem when the value is unusable.
  std::function<std::string(const std::string& text, FieldChanges& changes)> fromOption;
  // The member's value into `change`; when it is unusable, why ("not a string").
  std::function<std::string(const nlohmann::ordered_json& value, TrailerChange& change)> fromMember;
  // A text the option keeps as given, and how CheckFields stores it: as the member's text is.
  std::optional<std::string> FieldChanges::*given = nullptr;
  std::function<std::string(std::string_view text, TrailerChange& change)> store{};
};

// In the order the options take among the others on the command line.
std::span<const ScriptField> ScriptFields();
// The field an --apply member sets; null when none does.
const ScriptField* FieldOfMember(std::string_view member);

// A byte (0 to 255) from a JSON number; why not, else.
std::string ByteOfMember(const nlohmann::ordered_json& value, std::optional<std::uint8_t>& byte);
// `text` as a whole decimal number of `least` to `most`; none for any other text.
std::optional<int> DecimalNumber(const std::string& text, int least, int most);

}  // namespace kolvare
