// The sentences put the values in: "{field}" is the field at fault (its code page 437 bytes as
// UTF-8, control bytes replaced), "{found}" and "{wanted}" the numbers of the finding. A code
// word, once published, never changes.
#include "app/commands/check_report.h"

#include <array>
#include <nlohmann/json.hpp>

#include "app/commands/json_writer.h"
#include "platform/console/cp437_text.h"
#include "platform/text/utf8.h"

namespace kolvare {
namespace {

struct ProblemWords {
  TrailerProblem problem;
  const char* code;
  const char* sentence;
  const char* repair;  // what --fix does, for the kinds it can repair
};

constexpr std::array<ProblemWords, 14> kWords{{
    {TrailerProblem::FileSizeUnset, "file_size_unset", "FileSize is not set (0)", ""},
    {TrailerProblem::FileSizeWrong, "file_size",
     "FileSize is {found}, but the content in front of the trailer is {wanted} bytes long",
     "FileSize set to {wanted}"},
    {TrailerProblem::NoMarker, "no_eof_marker",
     "no end-of-file marker (1Ah) in front of the trailer", "1Ah added in front of the trailer"},
    {TrailerProblem::SecondRecord, "second_record",
     "a second record stands in front of the trailer",
     "the later of the two equal trailers removed"},
    {TrailerProblem::CommentsWithoutBlock, "comments_without_block",
     "Comments is {found}, but no COMNT block stands in front of the record",
     "Comments set to {wanted}"},
    {TrailerProblem::UncountedBlock, "uncounted_block",
     "Comments is {found}, but a COMNT block in front of the record holds {wanted}",
     "Comments set to {wanted}"},
    {TrailerProblem::InvalidFlags, "invalid_flags", "the {field} bits of Flags are 11 (invalid)",
     "{field} set to none"},
    {TrailerProblem::UnknownFont, "unknown_font",
     "the font name \"{field}\" is not one of the SAUCE 00.5 names", ""},
    {TrailerProblem::Utf8Text, "utf8_text", "{field} is UTF-8, not code page 437",
     "{field} stored as code page 437"},
    {TrailerProblem::BadDate, "bad_date", "Date \"{field}\" is not a date (CCYYMMDD)", ""},
    {TrailerProblem::UnknownType, "unknown_type", "{field} is not a known type", ""},
    {TrailerProblem::RecordTypeMismatch, "record_type_mismatch",
     "the content is {field}, not the type the record names", ""},
    {TrailerProblem::BinaryTextWidth, "binary_text_width",
     "BinaryText FileType {found} ({wanted} columns) does not fit the content's length", ""},
    {TrailerProblem::WrongVersion, "version", "Version is \"{field}\", not \"00\"",
     "Version set to 00"},
}};

const ProblemWords& WordsFor(TrailerProblem problem) {
  for (const ProblemWords& words : kWords)
    if (words.problem == problem) return words;
  return kWords.front();
}

std::string Filled(std::string_view pattern, const TrailerFinding& finding) {
  std::string text;
  while (!pattern.empty()) {
    const std::size_t open = pattern.find('{');
    text += pattern.substr(0, open);
    if (open == pattern.npos) break;
    const std::size_t close = pattern.find('}', open);
    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    if (name == "field") {
      text += Utf8FromCp437(
          {reinterpret_cast<const std::uint8_t*>(finding.field.data()), finding.field.size()},
          ControlBytes::Replaced);
    } else {
      text += std::to_string(name == "found" ? finding.found : finding.wanted);
    }
    pattern.remove_prefix(close + 1);
  }
  return text;
}

}  // namespace

bool Remains(const TrailerFinding& finding, RepairState state) {
  return !IsNote(finding.problem) && !(state == RepairState::Written && finding.repairable);
}

std::string CheckLines(const std::string& path, const TrailerDiagnosis& diagnosis,
                       RepairState state) {
  std::string lines;
  const std::string name = PrintableUtf8(path);
  for (const TrailerFinding& finding : diagnosis.findings) {
    const ProblemWords& words = WordsFor(finding.problem);
    lines +=
        name + ": " + (IsNote(finding.problem) ? "note: " : "") + Filled(words.sentence, finding);
    if (state != RepairState::NotAsked && finding.repairable) {
      lines += state == RepairState::Written ? "; fixed: " : "; would fix: ";
      lines += Filled(words.repair, finding);
    }
    lines += '\n';
  }
  return lines;
}

std::string CheckJson(const std::string& path, bool hasRecord, const TrailerDiagnosis& diagnosis,
                      RepairState state) {
  nlohmann::ordered_json object;
  object["path"] = path;
  object["sauce"] = hasRecord;
  nlohmann::ordered_json& problems = object["problems"] = nlohmann::ordered_json::array();
  nlohmann::ordered_json& notes = object["notes"] = nlohmann::ordered_json::array();
  for (const TrailerFinding& finding : diagnosis.findings) {
    const ProblemWords& words = WordsFor(finding.problem);
    nlohmann::ordered_json entry;
    entry["code"] = words.code;
    entry["text"] = Filled(words.sentence, finding);
    if (IsNote(finding.problem)) {
      notes.push_back(std::move(entry));
      continue;
    }
    entry["repair"] = finding.repairable ? nlohmann::ordered_json(Filled(words.repair, finding))
                                         : nlohmann::ordered_json();
    if (state != RepairState::NotAsked)
      entry["fixed"] = state == RepairState::Written && finding.repairable;
    problems.push_back(std::move(entry));
  }
  return JsonText(object) + "\n";
}

}  // namespace kolvare
