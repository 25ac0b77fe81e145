// The input is bounded so that a runaway pipe ends in a message rather than in all the memory;
// the bound is far above the largest listing a file tree gives per object (about 17 KiB).
#include "app/modes/apply_mode.h"

#include "app/modes/change_preview.h"
#include "app/modes/change_report.h"
#include "app/modes/field_values.h"
#include "app/modes/object_change.h"
#include "app/proposed_record.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/utf8.h"
#include "trailer/examine_trailer.h"

namespace kolvare {
namespace {

constexpr std::size_t kMostInputBytes = std::size_t{1} << 30;

struct Planned {
  std::string path;
  ObjectChange change;
  std::string preview;  // what --dry-run shows
};

// The object on one line, checked against its file; a problem when it is bad.
std::string Plan(std::string_view line, ScriptRun& run, std::vector<Planned>& plans) {
  const nlohmann::ordered_json object = nlohmann::ordered_json::parse(line, nullptr, false);
  if (!object.is_object()) return "not a JSON object";
  const auto path = object.find("path");
  if (path == object.end() || !path->is_string() || path->get<std::string>().empty())
    return "no \"path\"";
  Planned plan{path->get<std::string>(), {}, {}};
  if (std::string problem = FileOperandProblem(plan.path); !problem.empty())
    return PrintableUtf8(plan.path) + ": " + problem;
  const TrailerExamination examination = ExamineTrailer(run.Files(), plan.path);
  if (examination.openCode != 0)
    return PrintableUtf8(plan.path) + ": " + DosErrorText(examination.openCode);
  plan.change =
      ChangeOfObject(object, plan.path, examination.trailer, examination.length,
                     ProposalFor(run.Files(), plan.path, run.TodaysClock()), run.TodaysClock());
  if (!plan.change.problem.empty()) return PrintableUtf8(plan.path) + ": " + plan.change.problem;
  const bool untouched = plan.change.action == ObjectAction::Nothing;
  if (std::string refusal = untouched ? "" : RefusalOf(run, plan.path); !refusal.empty())
    return PrintableUtf8(plan.path) + ": " + refusal;
  plan.preview = ChangePreview(plan.path, examination.trailer,
                               untouched ? examination.trailer : plan.change.result);
  plans.push_back(std::move(plan));
  return {};
}

void Carry(ScriptRun& run, const Planned& plan, Rehearsal rehearsal) {
  if (rehearsal == Rehearsal::DryRun) {
    run.Write(plan.preview);
    return;
  }
  if (plan.change.action == ObjectAction::Nothing) return;
  const TrailerEdit edit = plan.change.action == ObjectAction::Remove
                               ? TrailerEdit{TrailerRemoval{}}
                               : TrailerEdit{plan.change.change};
  ReportUnchanged(run, plan.path, ChangeTrailer(run.Files(), plan.path, edit, run.TodaysClock()));
}

}  // namespace

void ApplyObjects(const ScriptCommand& command, ScriptRun& run) {
  const Input input = ReadInput(command.applyFrom, kMostInputBytes, "1 GiB of JSON Lines");
  if (!input.problem.empty()) {
    run.Problem(input.problem + "; no file was changed");
    return;
  }
  const std::string source =
      command.applyFrom == "-" ? "standard input" : PrintableUtf8(command.applyFrom);
  std::vector<Planned> plans;
  bool bad = false;
  std::string_view rest = input.bytes;
  for (std::size_t number = 1; !rest.empty(); ++number) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    std::string problem;
    bool read = false;
    run.ForFile(source, [&] {
      problem = Plan(line, run, plans);
      read = true;
    });
    if (!read) bad = true;
    if (problem.empty()) continue;
    run.Problem(source + ": line " + std::to_string(number) + ": " + problem);
    bad = true;
  }
  if (bad) {
    run.Problem("no file was changed");
    return;
  }
  for (const Planned& plan : plans)
    run.ForFile(plan.path, [&] { Carry(run, plan, command.rehearsal); });
}

}  // namespace kolvare
