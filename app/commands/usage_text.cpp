// Written by hand, not from the option table: the help groups the options by what they do and
// tells a few of them twice, once for each mode they serve.
#include "app/commands/usage_text.h"

namespace kolvare {
namespace {

constexpr std::string_view kVersionText = "Kolvare " KOLVARE_VERSION "\n";

constexpr std::string_view kUsageText =
    "Usage: kolvare [DIRECTORY | MASK | FILE]\n"
    "       kolvare --list [-r] [--json] [-j N] [PATH...]\n"
    "       kolvare --check [-r] [--json] [--fix [--dry-run]] [-j N] [PATH...]\n"
    "       kolvare [--title TEXT] [--author TEXT] [--group TEXT]\n"
    "               [--comments-from FILE|-] [--date YYYYMMDD|today] [--type NAME]\n"
    "               [--width N] [--lines N] [--ice on|off] [--letter-spacing S]\n"
    "               [--aspect A] [--font NAME | --font-text TEXT]\n"
    "               [-r] [--dry-run] PATH...\n"
    "       kolvare --strip [-r] [--dry-run] PATH...\n"
    "       kolvare --apply FILE|- [--dry-run]\n"
    "       kolvare --print [--width N] [--colors auto|16|256|truecolor] [--baud N]\n"
    "               [--graphics text|kitty|sixel|iterm [--image-width N]] FILE\n"
    "       kolvare --render [-o OUT.png] [--font NAME] [--letter-spacing 8|9]\n"
    "               [--aspect none|legacy|square] [--thumbnail N]\n"
    "               [--animate [--baud N]] FILE\n"
    "       kolvare --fonts\n"
    "       kolvare --help | --version\n"
    "\n"
    "Browse text-art files and view or edit their SAUCE trailer (Title, Author,\n"
    "Group and comment lines) on an 80x25 screen, or, with the options for\n"
    "scripts, list and change trailers without a screen.\n"
    "\n"
    "  (no argument)  every file of the current directory\n"
    "  DIRECTORY      every file of that directory (\"art\" or \"art/\")\n"
    "  MASK           the files that match, e.g. '*.ANS' or 'art/*.ans'\n"
    "                 (quote it, or the shell expands it)\n"
    "  FILE           that one file\n"
    "Only the first argument counts; a mistyped option (one beginning with \"--\"\n"
    "that names nothing) is refused, and \"-- NAME\" always browses NAME.\n"
    "\n"
    "Keys: Up/Down move, a letter or digit jumps to the first name beginning\n"
    "with it, F1 help, F2 shows and edits the whole record, F3 shows the art,\n"
    "F4 lists the pack, Enter edits Title/Author/Group, Alt-E erases the trailer,\n"
    "Alt-U undoes the last change, Esc or Alt-X quits.\n"
    "\n"
    "For scripts (a PATH is a FILE, a MASK, or a DIRECTORY with or without \"/\"):\n"
    "      --list              a line per file: its path, then \"-\" for no record\n"
    "                          or Title, Author, Group, Date, comment count\n"
    "  -r, --recursive         subdirectories too\n"
    "      --json              with --list, --check: one JSON object per line\n"
    "  -j, --jobs N            with --list, --check: N files at a time\n"
    "                          (default: one per processor)\n"
    "      --check             report each file's trailer problems\n"
    "      --fix               with --check: repair those with one sound repair\n"
    "      --title TEXT        set the Title (35 characters at most)\n"
    "      --author TEXT       set the Author (20 at most)\n"
    "      --group TEXT        set the Group (20 at most)\n"
    "      --comments-from F   make the lines of file F the comment lines\n"
    "                          (\"-\" standard input; empty input: none)\n"
    "      --date D            set the Date: YYYYMMDD or today\n"
    "      --type NAME         set DataType and FileType by name (ANSi, XBin,\n"
    "                          bin with --width ...; any case)\n"
    "      --width N           set the width (characters, or pixels for bitmaps)\n"
    "      --lines N           set the number of lines\n"
    "      --ice on|off        set the flag for bright backgrounds (iCE colours)\n"
    "      --letter-spacing S  none, 8 or 9 (pixels)\n"
    "      --aspect A          none, legacy or square\n"
    "      --font NAME         set the font name (\"IBM VGA\", \"Amiga Topaz 1\" ...)\n"
    "      --font-text TEXT    set the font field to any text (22 at most)\n"
    "      --strip             remove the trailer, as Alt-E does\n"
    "      --apply F           set the fields of the JSON Lines of file F\n"
    "                          (\"-\" standard input), in the form --list gives\n"
    "      --dry-run           show what would change (old -> new), write nothing\n"
    "      --print             write the art as UTF-8 text with colours\n"
    "      --width N           with --print: N columns, whatever the record says\n"
    "      --colors WHICH      with --print: auto (as the terminal has), 16, 256 or\n"
    "                          truecolor\n"
    "      --graphics KIND     with --print: text (the default), or pixels as an\n"
    "                          inline image for kitty, sixel or iterm terminals\n"
    "                          (fitted to the terminal's width in pixels)\n"
    "      --image-width N     with --graphics: the image N pixels wide\n"
    "      --render            draw the art as a PNG image, in the record's font\n"
    "  -o, --output OUT.png    with --render: the image's name (FILE.png unless\n"
    "                          given; \"-\" standard output)\n"
    "      --animate           with --render: the art as it arrives, frame by frame,\n"
    "                          as OUT.gif, OUT.webp or OUT.png (APNG)\n"
    "      --baud N            N bits a second (or unlimited): --print writes at\n"
    "                          that pace, --animate plays at it (default 9600)\n"
    "      --thumbnail N       with --render: the first screen (25 rows) N pixels\n"
    "                          wide\n"
    "      --font NAME         with --render or --print: a SAUCE font name instead\n"
    "                          of the record's, e.g. \"IBM VGA50\" or \"IBM EGA 850\"\n"
    "      --letter-spacing N  8 or 9 pixels a character, whatever the record says\n"
    "      --aspect WHICH      legacy (rows 1.35 times as tall), square or none\n"
    "      --fonts             list the SAUCE font names, what draws each here\n"
    "                          and the package its font file comes from\n"
    "  -h, --help              show this text and exit\n"
    "      --version           show the version and exit\n"
    "Exit status for scripts: 0 every file handled, 1 a file could not be read or\n"
    "written (or --check found problems it did not fix), 2 a usage error.\n"
    "\n"
    "See kolvare(1) for the editor, the bytes written to files and the exit status.\n";

}  // namespace

std::string_view UsageText() {
  return kUsageText;
}

std::string_view VersionText() {
  return kVersionText;
}

}  // namespace kolvare
