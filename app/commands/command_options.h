// The command line as the program reads it. A first argument that is an option of the table
// (or --help, -h, --version), or a unique abbreviation of one, makes the run a command for
// scripts, parsed the GNU way; any other first argument is the browser's directory or mask, "-x"
// included, and so is one beginning with "--" only when it names a file or directory (else it is
// a usage problem: a mistyped option). A first "--" hands the argument after it to the browser.
// Parsing prints nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/script_fields.h"
#include "art/art_settings.h"
#include "art/line_speed.h"
#include "catalogue/path_walk.h"
#include "platform/console/screen_colour.h"

namespace kolvare {

enum class ScriptMode { Help, Version, List, SetFields, Strip, Print, Apply, Check, Render, Fonts };
// What --print writes: text with colours, or pixels as an inline image of one terminal kind.
enum class Graphics { Text, Kitty, Sixel, Iterm };
enum class ListFormat { Text, Json };
enum class Rehearsal { Write, DryRun };

struct ScriptCommand {
  ScriptMode mode = ScriptMode::Help;
  ListFormat format = ListFormat::Text;
  Descent descent = Descent::ThisDirectory;
  Rehearsal rehearsal = Rehearsal::Write;
  FieldChanges changes;
  std::optional<int> width;            // --print's columns
  std::string applyFrom;               // --apply's file, "-" for standard input
  std::optional<ColourDepth> colours;  // --colors; none: as the terminal has
  bool fix = false;                    // --check repairs what it can
  int jobs = 0;                        // files handled at a time; 0: one per processor
  Graphics graphics = Graphics::Text;
  std::string output;                          // --output; empty: FILE.png
  std::string fontName;                        // --font; empty: the file's own, else the record's
  std::optional<LetterSpacing> letterSpacing;  // none: as the record says
  std::optional<AspectRatio> aspect;
  bool animate = false;               // --render writes the picture as it arrives, frame by frame
  std::optional<LineSpeed> baud;      // --print's pace, --animate's speed
  std::optional<int> imageWidth;      // --image-width: --print's image this wide in pixels
  std::optional<int> thumbnailWidth;  // --thumbnail: --render's first screen this wide
  std::vector<std::string> paths;
};

// Either a command or what is wrong with the command line, as one line without the program name.
struct ParsedCommand {
  std::optional<ScriptCommand> command;
  std::string usageProblem;
};

bool StartsScriptCommand(const std::vector<std::string>& arguments);
// When the first argument begins with "--" but is no option (unknown, or an abbreviation of
// several), the line that says so, for when it names nothing on disk either; else empty.
std::string FirstArgumentProblem(const std::vector<std::string>& arguments);
// For a command line StartsScriptCommand accepts; any other parses by the same rules.
ParsedCommand ParseScriptCommand(const std::vector<std::string>& arguments);
// The browser's arguments: all of them, less a first "--".
std::vector<std::string> BrowserArguments(const std::vector<std::string>& arguments);

}  // namespace kolvare
