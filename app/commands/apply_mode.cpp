// The input is read a line at a time and each object checked as it comes, so that what is held
// until the writes is only what they need: for each object that changes its file, the path, the
// change and the fingerprint of the tail it was checked against, which the write must find again
// (a file renamed over the path since, or changed, is left alone and reported). A line is refused
// as soon as it passes the longest object a record allows; the whole input is bounded as well.
#include "app/commands/apply_mode.h"

#include <deque>
#include <map>
#include <utility>

#include "app/commands/change_preview.h"
#include "app/commands/change_report.h"
#include "app/commands/field_values.h"
#include "app/commands/object_change.h"
#include "app/shared/proposed_record.h"
#include "platform/dos/archive_folders.h"
#include "platform/system/input_lines.h"
#include "platform/text/utf8.h"
#include "trailer/examine_trailer.h"

namespace kolvare {
namespace {

constexpr std::uint64_t kMostInputBytes = std::uint64_t{1} << 30;

struct Planned {
  std::string path;
  TrailerEdit edit;
  TailFingerprint expected;
};

// What the objects checked so far leave to do.
struct Plans {
  std::deque<Planned> writes;         // grows without moving what it holds
  std::vector<std::string> previews;  // a dry run's, one per object
  // The line that named each file, by its device and inode.
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> named;
};

// The object on line `number`, checked against its file; a problem when it is bad.
std::string Plan(std::string_view line, std::size_t number, Rehearsal rehearsal, ScriptRun& run,
                 Plans& plans) {
  const ParsedObject parsed = ParseObject(line);
  if (!parsed.problem.empty()) return parsed.problem;
  const nlohmann::ordered_json& object = parsed.object;
  const auto found = object.find("path");
  if (found == object.end() || !found->is_string() || found->get<std::string>().empty())
    return "no \"path\"";
  const std::string path = found->get<std::string>();
  const std::string name = PrintableUtf8(path);
  if (path.find('\0') != std::string::npos)
    return name + ": \"path\": holds U+0000, which no file name can";
  if (std::string problem = FileOperandProblem(path); !problem.empty())
    return name + ": " + problem;
  const TrailerExamination examination = ExamineTrailer(run.Files(), path);
  if (examination.openCode != 0) return name + ": " + WhyNotOpened(path, examination.openCode);
  const FileTail& tail = examination.tail;
  const std::optional<Trailer>& trailer = examination.trailer;
  ObjectChange change =
      ChangeOfObject(object, path, trailer, tail.Length(),
                     ProposalFor(run.Files(), path, run.TodaysClock()), run.TodaysClock());
  if (!change.problem.empty()) return name + ": " + change.problem;
  const bool untouched = change.action == ObjectAction::Nothing;
  if (std::string refusal = untouched ? "" : RefusalOf(run, path); !refusal.empty())
    return name + ": " + refusal;
  // Last, so that an object bad in itself is reported for that.
  const auto [first, fresh] =
      plans.named.try_emplace({tail.identity.device, tail.identity.inode}, number);
  if (!fresh) return name + ": named twice (also on line " + std::to_string(first->second) + ")";
  if (rehearsal == Rehearsal::DryRun) {
    plans.previews.push_back(ChangePreview(path, trailer, untouched ? trailer : change.result));
  } else if (!untouched) {
    plans.writes.push_back({path,
                            change.action == ObjectAction::Remove
                                ? TrailerEdit{TrailerRemoval{}}
                                : TrailerEdit{std::move(change.change)},
                            FingerprintOf(tail)});
  }
  return {};
}

// Why the input ended before its end; empty when it was read whole.
std::string InputProblem(const InputLines& lines, const std::string& from, std::size_t number) {
  switch (lines.End()) {
    case LinesEnd::Complete:
      return {};
    case LinesEnd::LineTooLong:
      return InputName(from) + ": line " + std::to_string(number) +
             ": longer than an object can be (" + std::to_string(kLongestObjectBytes) + " bytes)";
    case LinesEnd::InputTooLong:
      return InputName(from) + ": longer than 1 GiB of JSON Lines (" +
             std::to_string(kMostInputBytes) + " bytes)";
    case LinesEnd::NotOpened:
      return InputFailure(from, InputStep::Open, lines.Error());
    case LinesEnd::ReadFailed:
      break;
  }
  return InputFailure(from, InputStep::Read, lines.Error());
}

}  // namespace

void ApplyObjects(const ScriptCommand& command, ScriptRun& run) {
  const LineBounds bounds{kLongestObjectBytes, kMostInputBytes};
  InputLines lines =
      command.applyFrom == "-" ? InputLines(bounds) : InputLines(command.applyFrom, bounds);
  const std::string source = InputName(command.applyFrom);
  Plans plans;
  bool bad = false;
  std::size_t number = 0;
  while (const std::optional<std::string_view> line = lines.Next()) {
    ++number;
    if (line->find_first_not_of(" \t\r") == std::string_view::npos) continue;
    std::string problem;
    bool read = false;
    run.ForFile(source, [&] {
      problem = Plan(*line, number, command.rehearsal, run, plans);
      read = true;
    });
    if (!read) bad = true;
    if (problem.empty()) continue;
    run.Problem(PrintableUtf8(source + ": line " + std::to_string(number) + ": " + problem));
    bad = true;
  }
  if (std::string problem = InputProblem(lines, command.applyFrom, number + 1); !problem.empty()) {
    run.Problem(problem + "; no file was changed");
    return;
  }
  if (bad) {
    run.Problem("no file was changed");
    return;
  }
  for (const std::string& preview : plans.previews) run.Write(preview);
  for (const Planned& plan : plans.writes) {
    run.ForFile(plan.path, [&] {
      ReportUnchanged(
          run, plan.path,
          ChangeTrailer(run.Files(), plan.path, plan.edit, run.TodaysClock(), plan.expected));
    });
  }
}

}  // namespace kolvare
