// Every problem is found before anything is written, so a command with one bad text changes no
// file at all. A character is shown in a problem through PrintableUtf8, with its code point, since
// the character at fault may itself be a control character.
#include "app/commands/field_values.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/commands/script_fields.h"
#include "platform/console/cp437_text.h"
#include "platform/dos/date_stamp.h"
#include "platform/dos/dos_error.h"
#include "platform/system/whole_input.h"
#include "platform/text/utf8.h"
#include "sauce/field_text.h"

namespace kolvare {
namespace {

std::string CharacterProblem(const Unconvertible& bad) {
  char text[48];
  if (bad.codePoint == 0) {
    std::snprintf(text, sizeof text, "the byte %02Xh is not UTF-8",
                  static_cast<unsigned>(static_cast<unsigned char>(bad.character[0])));
    return text;
  }
  std::snprintf(text, sizeof text, "' (U+%04X) is not in code page 437",
                static_cast<unsigned>(bad.codePoint));
  std::string problem(1, '\'');
  problem += PrintableUtf8(bad.character);
  problem += text;
  return problem;
}

template <std::size_t N>
std::string Convert(std::string_view text, std::string_view fieldName, Bytes<N>& field) {
  return ConvertText(text, fieldName, field);
}

// The longest input that could still be 255 comment lines: every character three bytes of UTF-8
// (a code page 437 glyph never needs more), every line ended by CR LF.
constexpr std::size_t kMostInputBytes = kMostCommentLines * (kCommentLineBytes * 3 + 2);

}  // namespace

std::string ConvertText(std::string_view text, std::string_view fieldName,
                        std::span<std::uint8_t> field) {
  const Cp437Conversion conversion = Cp437FromUtf8(text);
  if (conversion.problem) return CharacterProblem(*conversion.problem);
  if (conversion.bytes.size() > field.size()) {
    return std::to_string(conversion.bytes.size()) + " characters, but " + std::string(fieldName) +
           " holds " + std::to_string(field.size());
  }
  PutPadded(field, conversion.bytes);
  return {};
}

std::string InputName(const std::string& name) {
  return name == "-" ? "standard input" : PrintableUtf8(name);
}

std::string InputFailure(const std::string& name, InputStep step, int error) {
  if (step == InputStep::Open)
    return InputName(name) + ": " + DosErrorText(DosErrorCode(error, Access::Reading));
  return InputName(name) + ": read error: " + std::strerror(error);
}

Input ReadInput(const std::string& name, std::size_t most, std::string_view limit) {
  WholeInput whole = name == "-" ? ReadStandardInput(most) : ReadInputFile(name, most);
  switch (whole.end) {
    case InputEnd::Complete:
      return {std::move(whole.bytes), {}};
    case InputEnd::TooLong:
      return {{},
              InputName(name) + ": longer than " + std::string(limit) + " (" +
                  std::to_string(most) + " bytes)"};
    case InputEnd::NotOpened:
      return {{}, InputFailure(name, InputStep::Open, whole.error)};
    case InputEnd::ReadFailed:
      break;
  }
  return {{}, InputFailure(name, InputStep::Read, whole.error)};
}

FieldCheck CheckCommentLines(std::string_view input, std::string_view source) {
  FieldCheck check;
  std::vector<CommentLine>& lines = check.change.comments.emplace();
  for (std::size_t number = 1; !input.empty(); ++number) {
    const std::size_t end = std::min(input.find('\n'), input.size());
    std::string_view line = input.substr(0, end);
    input.remove_prefix(std::min(end + 1, input.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (lines.size() == kMostCommentLines) {
      const std::size_t total = lines.size() + 1 + std::count(input.begin(), input.end(), '\n') +
                                (!input.empty() && !input.ends_with('\n'));
      check.problem = std::string(source) + ": " + std::to_string(total) +
                      " lines, but a record holds " + std::to_string(kMostCommentLines);
      return check;
    }
    if (std::string problem = Convert(line, "a comment line", lines.emplace_back());
        !problem.empty()) {
      check.problem = std::string(source) + ": line " + std::to_string(number) + ": " + problem;
      return check;
    }
  }
  return check;
}

FieldCheck CheckFields(const FieldChanges& changes, const Clock& clock) {
  FieldCheck check;
  TrailerChange& fields = check.change;
  fields = changes.values;
  if (changes.dateToday) MakeDateStamp(clock, fields.date.emplace());
  for (const ScriptField& field : ScriptFields()) {
    if (!field.given || !(changes.*field.given)) continue;
    check.problem = field.store(*(changes.*field.given), fields);
    if (!check.problem.empty()) {
      check.problem = "--" + std::string(field.option) + ": " + check.problem;
      return check;
    }
  }
  if (!changes.commentsFrom) return check;
  const std::string source = InputName(*changes.commentsFrom);
  const Input input = ReadInput(*changes.commentsFrom, kMostInputBytes,
                                std::to_string(kMostCommentLines) + " comment lines can be");
  if (!input.problem.empty()) {
    check.problem = input.problem;
    return check;
  }
  FieldCheck lines = CheckCommentLines(input.bytes, source);
  check.problem = std::move(lines.problem);
  fields.comments = std::move(lines.change.comments);
  return check;
}

}  // namespace kolvare
