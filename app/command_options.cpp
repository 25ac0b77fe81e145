// The usage and version texts. The usage lists the argument forms and the keys in a form that fits
// an 80-column terminal; the manual page holds the full story.
#include "app/command_options.h"

#include <string_view>

namespace kolvare {
namespace {

constexpr std::string_view kVersionText = "Kolvare 1.0\n";

constexpr std::string_view kUsageText =
    "Usage: kolvare [DIRECTORY/ | MASK | FILE]\n"
    "       kolvare --help | --version\n"
    "\n"
    "Browse text-art files and view or edit their SAUCE trailer (Title, Author,\n"
    "Group and comment lines) on an 80x25 screen.\n"
    "\n"
    "  (no argument)  every file of the current directory\n"
    "  DIRECTORY/     every file of that directory (note the trailing \"/\")\n"
    "  MASK           the files that match, e.g. '*.ANS' or 'art/*.ans'\n"
    "                 (quote it, or the shell expands it)\n"
    "  FILE           that one file\n"
    "Only the first argument counts.\n"
    "\n"
    "Keys: Up/Down move, a letter or digit jumps to the first name beginning\n"
    "with it, F1 help, Enter edits Title/Author/Group, Alt-E erases the trailer,\n"
    "Esc or Alt-X quits.\n"
    "\n"
    "  -h, --help     show this text and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "See kolvare(1) for the editor, the bytes written to files and the exit status.\n";

}  // namespace

std::optional<int> AnswerInformationOption(const std::vector<std::string>& arguments,
                                           std::ostream& out) {
  if (arguments.empty()) return std::nullopt;
  const std::string& first = arguments.front();
  if (first == "--help" || first == "-h") {
    out << kUsageText;
    return 0;
  }
  if (first == "--version") {
    out << kVersionText;
    return 0;
  }
  return std::nullopt;
}

}  // namespace kolvare
