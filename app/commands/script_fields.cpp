// An option's value is text and says what it means ("on", "legacy", "today"); a member's value is
// typed as --list --json writes it (true, 8, "1996-03-01"), so each row has a parser for each, but
// one target in the change and one set of limits. The rows are made by the kind of field.
#include "app/commands/script_fields.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/commands/field_values.h"

namespace kolvare {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::uint16_t kMostMeasure = 65535;

std::optional<std::uint32_t> Unsigned(const Json& value, std::uint32_t most) {
  if (!value.is_number_unsigned()) return std::nullopt;
  const auto number = value.get<std::uint64_t>();
  if (number > most) return std::nullopt;
  return static_cast<std::uint32_t>(number);
}

std::string NotA(const char* what) {
  return std::string("not ") + what;
}

std::string Invalid(std::string_view option, const std::string& value, std::string_view expected) {
  return "invalid " + std::string(option) + " '" + value + "' (" + std::string(expected) + ")";
}

// Either way in: a member that is a string, or an option's text.
template <class Store>
auto FromString(Store store) {
  return [store](const Json& value, TrailerChange& change) {
    return value.is_string() ? store(value.get<std::string>(), change) : NotA("a string");
  };
}

// The font field holds a name NUL-padded, whichever way it is given.
template <class Field>
auto StoreName(std::string_view fieldName, Field field) {
  return [fieldName, field](std::string_view text, TrailerChange& change) {
    Bytes<kFontNameBytes> bytes;
    std::string problem = ConvertText(text, fieldName, bytes);
    if (problem.empty()) field(change) = FontField(FontText(bytes));
    return problem;
  };
}

// A text field the option hands over as given, converted by CheckFields as the member is here.
template <std::size_t N>
ScriptField Text(std::string_view option, std::string_view member, std::string_view fieldName,
                 std::optional<Bytes<N>> TrailerChange::*bytes,
                 std::optional<std::string> FieldChanges::*given) {
  const auto store = [fieldName, bytes](std::string_view text, TrailerChange& change) {
    return ConvertText(text, fieldName, (change.*bytes).emplace());
  };
  return {option,
          member,
          [given](const std::string& text, FieldChanges& changes) {
            changes.*given = text;
            return std::string();
          },
          FromString(store),
          given,
          store};
}

ScriptField Measure(std::string_view option, std::string_view member,
                    std::optional<std::uint16_t> RecordMeasures::*measure) {
  ScriptField field{option, member, nullptr, [measure](const Json& value, TrailerChange& change) {
                      const std::optional<std::uint32_t> number = Unsigned(value, kMostMeasure);
                      if (!number) return NotA("a number of 0 to 65535");
                      change.measures.*measure = static_cast<std::uint16_t>(*number);
                      return std::string();
                    }};
  if (option.empty()) return field;
  field.fromOption = [option, measure](const std::string& text, FieldChanges& changes) {
    const std::optional<int> number = DecimalNumber(text, 0, kMostMeasure);
    if (!number) return Invalid(option, text, "a number, 0 to 65535");
    changes.values.measures.*measure = static_cast<std::uint16_t>(*number);
    return std::string();
  };
  return field;
}

ScriptField Byte(std::string_view member, std::optional<std::uint8_t> TrailerChange::*byte) {
  return {{}, member, nullptr, [byte](const Json& value, TrailerChange& change) {
            return ByteOfMember(value, change.*byte);
          }};
}

std::string DateOfOption(const std::string& text, FieldChanges& changes) {
  if (text == "today") {
    changes.dateToday = true;
    return {};
  }
  Bytes<8> digits{};
  if (text.size() == digits.size()) std::copy(text.begin(), text.end(), digits.begin());
  if (text.size() != digits.size() || !DecodeDate(digits))
    return Invalid("date", text, "YYYYMMDD, a day of the calendar, or today");
  changes.values.date = digits;
  return {};
}

std::string CalendarDateOfMember(const Json& value, TrailerChange& change) {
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

std::string TypeOfOption(const std::string& text, FieldChanges& changes) {
  const TypeLookup found = FindTypeByName(text);
  if (!found.row) return "--type: " + found.problem;
  changes.values.type = TypeNumbers{found.row->dataType, found.row->fileType};
  return {};
}

std::string CommentsOfMember(const Json& value, TrailerChange& change) {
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

std::string TInfoOfMember(const Json& value, TrailerChange& change) {
  if (!value.is_array() || value.size() != 4) return NotA("an array of four numbers");
  std::array<std::uint16_t, 4>& tInfo = change.tInfo.emplace();
  for (std::size_t index = 0; index < 4; ++index) {
    const std::optional<std::uint32_t> number = Unsigned(value[index], 65535);
    if (!number) return NotA("an array of four numbers of 0 to 65535");
    tInfo[index] = static_cast<std::uint16_t>(*number);
  }
  return {};
}

std::vector<ScriptField> MakeFields() {
  const auto font = StoreName(
      "the font name", [](TrailerChange & c) -> auto& { return c.font; });
  const auto tInfoS = StoreName(
      "TInfoS", [](TrailerChange & c) -> auto& { return c.tInfoS; });
  return {
      Text("title", "title", "a Title", &TrailerChange::title, &FieldChanges::title),
      Text("author", "author", "an Author", &TrailerChange::author, &FieldChanges::author),
      Text("group", "group", "a Group", &TrailerChange::group, &FieldChanges::group),
      {"comments-from", "comments",
       [](const std::string& text, FieldChanges& changes) {
         changes.commentsFrom = text;
         return std::string();
       },
       CommentsOfMember},
      Measure("width", "width", &RecordMeasures::width),
      {"date", "date", DateOfOption, FromString([](std::string_view text, TrailerChange& change) {
         return ConvertText(text, "a Date", change.date.emplace());
       })},
      // --apply names a type with "kind", which the object reader takes together with "type".
      {"type", {}, TypeOfOption, nullptr},
      Measure("lines", "lines", &RecordMeasures::lines),
      {"ice", "ice",
       [](const std::string& text, FieldChanges& changes) {
         if (text != "on" && text != "off") return Invalid("ice", text, "on or off");
         changes.values.iceColours = text == "on";
         return std::string();
       },
       [](const Json& value, TrailerChange& change) {
         if (value.is_boolean()) change.iceColours = value.get<bool>();
         return value.is_boolean() ? "" : NotA("true or false");
       }},
      {"letter-spacing", "letter_spacing",
       [](const std::string& text, FieldChanges& changes) {
         changes.values.letterSpacing = LetterSpacingByName(text);
         return changes.values.letterSpacing ? "" : Invalid("letter-spacing", text, "none, 8 or 9");
       },
       [](const Json& value, TrailerChange& change) {
         if (value == 8) change.letterSpacing = LetterSpacing::EightPixels;
         if (value == 9) change.letterSpacing = LetterSpacing::NinePixels;
         if (value == "none") change.letterSpacing = LetterSpacing::None;
         return change.letterSpacing ? "" : NotA("8, 9 or \"none\"");
       }},
      {"aspect", "aspect",
       [](const std::string& text, FieldChanges& changes) {
         changes.values.aspect = AspectByName(text);
         return changes.values.aspect ? "" : Invalid("aspect", text, "none, legacy or square");
       },
       [](const Json& value, TrailerChange& change) {
         if (value.is_string()) change.aspect = AspectByName(value.get<std::string>());
         return change.aspect ? "" : NotA("\"none\", \"legacy\" or \"square\"");
       }},
      // --font takes only the names the format lists; --font-text, like the member, any text.
      {"font",
       {},
       [](const std::string& text, FieldChanges& changes) {
         const std::optional<std::string_view> name = FontByName(text);
         if (!name)
           return "--font: '" + text +
                  "' is not a font name of the format (--font-text stores any)";
         changes.values.font = FontField(*name);
         return std::string();
       },
       nullptr},
      {"font-text", "font",
       [](const std::string& text, FieldChanges& changes) {
         changes.fontText = text;
         return std::string();
       },
       FromString(font), &FieldChanges::fontText, font},
      {{},
       "file_size",
       nullptr,
       [](const Json& value, TrailerChange& change) {
         const std::optional<std::uint32_t> size = Unsigned(value, 0xFFFFFFFF);
         if (size) change.fileSize = *size;
         return size ? "" : NotA("a number of 0 to 4294967295");
       }},
      Byte("data_type", &TrailerChange::dataType),
      Byte("file_type", &TrailerChange::fileType),
      {{}, "tinfo", nullptr, TInfoOfMember},
      Byte("flags", &TrailerChange::flags),
      {{}, "tinfos", nullptr, FromString(tInfoS)},
      Measure({}, "height", &RecordMeasures::height),
      Measure({}, "depth", &RecordMeasures::depth),
      Measure({}, "colors", &RecordMeasures::colors),
      Measure({}, "sample_rate", &RecordMeasures::sampleRate),
      {{}, "calendar_date", nullptr, CalendarDateOfMember},
  };
}

}  // namespace

std::span<const ScriptField> ScriptFields() {
  static const std::vector<ScriptField> fields = MakeFields();
  return fields;
}

const ScriptField* FieldOfMember(std::string_view member) {
  const std::span<const ScriptField> fields = ScriptFields();
  const auto found = std::find_if(fields.begin(), fields.end(), [&](const ScriptField& field) {
    return !member.empty() && field.member == member;
  });
  return found == fields.end() ? nullptr : &*found;
}

std::string ByteOfMember(const Json& value, std::optional<std::uint8_t>& byte) {
  const std::optional<std::uint32_t> number = Unsigned(value, 255);
  if (!number) return NotA("a number of 0 to 255");
  byte = static_cast<std::uint8_t>(*number);
  return {};
}

std::optional<int> DecimalNumber(const std::string& text, int least, int most) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < least || value > most) return std::nullopt;
  return value;
}

}  // namespace kolvare
