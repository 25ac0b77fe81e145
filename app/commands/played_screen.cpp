// The screen is cleared once at the start, so rows never drawn read blank as on the DOS screen.
#include "app/commands/played_screen.h"

#include <string>

#include "art/paced_feed.h"
#include "art/playback_window.h"
#include "art/printers/picture_text.h"
#include "platform/system/reset_on_ending.h"
#include "platform/terminal/terminal_capabilities.h"

namespace kolvare {

void PrintPlayedScreen(const ScriptCommand& command, ScriptRun& run, PictureReader& reader) {
  const ResetOnEnding reset(kTerminalReset);
  PlaybackWindow window(reader.Settings().width);
  PictureTextWriter writer(window.Screen(),
                           command.colours ? *command.colours : TerminalColourDepth());
  const int rows = window.Screen().grid.Height();
  std::string text = "\x1b[?25l\x1b[H\x1b[2J";
  const auto draw = [&] {
    if (window.Take(reader.Picture(), reader.CursorRow())) {
      const CellBox& changed = window.Changed();
      for (int row = changed.firstRow; row <= changed.lastRow; ++row) {
        text += "\x1b[" + std::to_string(row + 1) + ";1H";
        writer.AppendRow(text, row);
        text.back() = '\x1b';  // the row's newline becomes an erase of the rest of the line
        text += "[K";
      }
    }
    run.Write(text);
    text.clear();
    if (run.Flush()) return true;
    reset.OutputClosed();
    return false;
  };
  MachineSteadyTime time;
  const bool whole = FeedPaced(time, *command.baud, reader.PictureBytes(), [&](std::uint64_t due) {
    reader.ReadBytes(due);
    return draw() && !reader.Complete();
  });
  if (!whole && !reader.Complete()) return;  // the output is gone
  draw();
  text = "\x1b[" + std::to_string(rows) + ";1H\r\n" + std::string(kTerminalReset);
  run.Write(text);
  run.Flush();
}

}  // namespace kolvare
