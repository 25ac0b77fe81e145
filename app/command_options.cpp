// The usage and version texts. The usage lists the argument forms and the keys in a form that fits
// an 80-column terminal; the manual page holds the full story.
#include "app/command_options.h"

#include <cerrno>
#include <cstring>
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

// Flushed at once, so a full disk or a closed output is noticed while errno still tells why.
int Answer(std::string_view text, std::ostream& out, std::ostream& errors) {
  errno = 0;
  out << text << std::flush;
  if (out) return 0;
  errors << "kolvare: write error";
  if (errno != 0) errors << ": " << std::strerror(errno);
  errors << "\n";
  return 1;
}

}  // namespace

std::optional<int> AnswerInformationOption(const std::vector<std::string>& arguments,
                                           std::ostream& out, std::ostream& errors) {
  if (arguments.empty()) return std::nullopt;
  const std::string& first = arguments.front();
  if (first == "--help" || first == "-h") return Answer(kUsageText, out, errors);
  if (first == "--version") return Answer(kVersionText, out, errors);
  return std::nullopt;
}

}  // namespace kolvare
