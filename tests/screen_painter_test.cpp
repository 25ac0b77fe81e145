// What the painter sends, replayed on a small virtual terminal: every cell shows its code page 437
// glyph and its DOS colours, the cursor shows only in the CursorOn shape, only changed cells are
// sent, and no byte of the video memory ever reaches the terminal as a control.
#include "platform/terminal/screen_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/console/cp437.h"
#include "platform/text/utf8.h"
#include "tests/support/console_rig.h"

namespace kolvare {
namespace {

// The sequences built here are the vocabulary that VirtualTerminal::Sequence understands, so a
// change here needs its match there. With 0 colours both tables stay unset, with 8 only entries 0
// to 7 are filled, and from 16 on all sixteen are.
TerminalCapabilities AnsiTerminal(int colours) {
  TerminalCapabilities capabilities;
  capabilities.clearScreen = "\x1b[H\x1b[2J";
  capabilities.resetAttributes = "\x1b[0m";
  capabilities.bold = "\x1b[1m";
  capabilities.blink = "\x1b[5m";
  capabilities.reverse = "\x1b[7m";
  capabilities.cursorVisible = "\x1b[?25h";
  capabilities.cursorInvisible = "\x1b[?25l";
  capabilities.colours = colours;
  for (int colour = 0; colour < 16 && colours > 0; ++colour) {
    if (colour >= 8 && colours < 16) break;
    // The offset 82 carries the bright colours into the 90s: colour 3 gives 33, colour 11 gives 82
    // + 11 = 93.
    capabilities.foreground[colour] =
        "\x1b[" + std::to_string(colour < 8 ? 30 + colour : 82 + colour) + "m";
  }
  for (int colour = 0; colour < 16 && colours > 0; ++colour) {
    if (colour >= 8 && colours < 16) break;
    // Backgrounds lie ten above the foregrounds: colour 1 gives 41, its bright form 9 gives 92 + 9
    // = 101.
    capabilities.background[colour] =
        "\x1b[" + std::to_string(colour < 8 ? 40 + colour : 92 + colour) + "m";
  }
  // Takes row and column counted from 0, while the sequence counts from 1: row 13, column 0
  // becomes "14;1".
  capabilities.moveCursor = [](int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
  };
  return capabilities;
}

// A default-built ShownCell serves twice: as the blank cell a clear leaves behind and as the pen
// after an attribute reset.
struct ShownCell {
  char32_t glyph = U' ';
  int foreground = -1;  // ANSI index, -1 for the terminal's default
  int background = -1;
  bool bold = false, blink = false, reverse = false;
};

// Understands exactly the sequences of AnsiTerminal(); anything else is counted as stray.
class VirtualTerminal {
 public:
  VirtualTerminal(int rows, int columns, bool scrollsAtLastCell = false)
      : rows_(rows),
        columns_(columns),
        scrollsAtLastCell_(scrollsAtLastCell),
        cells_(rows * columns) {}

  // Pen, cursor and pending wrap live on between calls, so a later paint can be fed on top of an
  // earlier one. A sequence must arrive whole, though: one cut in two between calls fails the
  // assertion, since no partial input is kept.
  void Feed(std::string_view bytes) {
    while (!bytes.empty()) {
      const auto c = static_cast<unsigned char>(bytes[0]);
      if (c == 0x1B) {
        // The search starts behind "ESC [". For an ESC at the very end it starts past the end and
        // gives npos, which the assertion below turns into a failure.
        const std::size_t end = bytes.find_first_of("HJmhl", 2);
        ASSERT_TRUE(bytes.size() > 2 && bytes[1] == '[' && end != std::string_view::npos);
        Sequence(bytes.substr(2, end - 2), bytes[end]);
        bytes.remove_prefix(end + 1);
      } else if (c < 0x20 || c == 0x7F) {
        // A control is counted and skipped but not carried out, so a line feed would not move the
        // cursor here. Output that rightly ends in one, as in the LeaveBelowDrawing test, is
        // compared as text instead.
        ++strayControls;
        bytes.remove_prefix(1);
      } else {
        const Utf8Decoded decoded = DecodeUtf8(bytes);
        // A length of 0 would remove nothing from the input and loop for ever, so undecodable
        // bytes end the call as a failure.
        ASSERT_GT(decoded.length, 0u);
        if (decoded.character >= 0x80 && decoded.character < 0xA0) ++strayControls;
        Put(decoded.character);
        bytes.remove_prefix(decoded.length);
      }
    }
  }

  // Column and row count from 1, column first, while the cells are stored row by row from 0: At(5,
  // 3) on 80 columns reads cell 2 * 80 + 4 = 164.
  const ShownCell& At(int column, int row) const {
    return cells_[(row - 1) * columns_ + column - 1];
  }

  int cursorColumn = 1, cursorRow = 1;
  bool cursorVisible = true;
  int strayControls = 0, scrolls = 0, glyphsWritten = 0;

 private:
  // Gets the text between "ESC [" and the final letter. A failed assertion in here leaves this
  // method alone; Feed goes on with the bytes that follow.
  void Sequence(std::string_view parameters, char final) {
    if (final == 'H') {
      std::sscanf(std::string(parameters).c_str(), "%d;%d", &cursorRow, &cursorColumn);
      // An explicit move cancels the wrap left by a glyph in the last column; otherwise the next
      // glyph would start a new row instead of landing on the addressed cell.
      pendingWrap_ = false;
    } else if (final == 'J') {
      // Cleared cells take the terminal's default colours (-1), not those of the pen, so a cell
      // that was never painted can be told from one painted in black.
      for (ShownCell& cell : cells_) cell = ShownCell{};
    } else if (final == 'h' || final == 'l') {
      ASSERT_EQ(parameters, "?25");
      cursorVisible = final == 'h';
    } else {
      // Reads the first number and ignores the rest, so each attribute needs a sequence of its
      // own. The picture view's "38;5;208" reads as 38, matches no branch and counts as stray,
      // which is why that test searches the text.
      const int code = std::stoi(std::string(parameters));
      if (code == 0)
        pen_ = ShownCell{};
      else if (code == 1)
        pen_.bold = true;
      else if (code == 5)
        pen_.blink = true;
      else if (code == 7)
        pen_.reverse = true;
      else if (code >= 30 && code <= 37)
        pen_.foreground = code - 30;
      else if (code >= 90 && code <= 97)
        pen_.foreground = code - 82;
      else if (code >= 40 && code <= 47)
        pen_.background = code - 40;
      else if (code >= 100 && code <= 107)
        pen_.background = code - 92;
      else
        ++strayControls;
    }
  }

  // The wrap is deferred: a glyph in the last column leaves the cursor there, and the next glyph
  // moves it on. So 2000 glyphs fill 80 by 25 without a scroll; one more would step to row 26, be
  // set back to row 25 and count one.
  void Put(char32_t glyph) {
    if (pendingWrap_) {
      cursorColumn = 1;
      if (++cursorRow > rows_) {
        cursorRow = rows_;
        // A scroll is counted but the rows are not shifted, so the cells keep their places even in
        // a test that fails on it.
        ++scrolls;
      }
      pendingWrap_ = false;
    }
    ShownCell& cell = cells_[(cursorRow - 1) * columns_ + cursorColumn - 1];
    // Copying the pen replaces all attributes of the cell at once. It brings the pen's blank
    // along, so the glyph has to be set afterwards.
    cell = pen_;
    cell.glyph = glyph;
    ++glyphsWritten;
    if (cursorColumn < columns_) {
      ++cursorColumn;
    } else if (scrollsAtLastCell_ && cursorRow == rows_) {
      // The other kind of terminal scrolls as soon as its bottom right cell is written, without
      // waiting for a further glyph.
      ++scrolls;
    } else {
      pendingWrap_ = true;
    }
  }

  int rows_, columns_;
  bool scrollsAtLastCell_;
  std::vector<ShownCell> cells_;
  ShownCell pen_;
  bool pendingWrap_ = false;
};

TEST(ScreenPainter, EveryByteShowsItsCp437GlyphAndNoneActsAsAControl) {
  VideoMemory video;
  // The cells are filled in storage order, 80 to a row, so byte 200 is found at column 200 % 80 +
  // 1 = 41, row 200 / 80 + 1 = 3.
  for (int byte = 0; byte < 256; ++byte)
    video.cells[byte] = Cell{static_cast<std::uint8_t>(byte), 0x07};
  ScreenPainter painter(AnsiTerminal(256));
  VirtualTerminal terminal(25, 80);
  terminal.Feed(painter.Paint(video));
  EXPECT_EQ(terminal.strayControls, 0);  // a 07h cell is the bullet glyph, not a bell
  EXPECT_EQ(terminal.scrolls, 0);
  for (int byte = 0; byte < 256; ++byte) {
    const ShownCell& cell = terminal.At(byte % 80 + 1, byte / 80 + 1);
    // Byte 0 is expected as a blank, whatever the table holds for it; the other 255 must match the
    // table.
    EXPECT_EQ(cell.glyph, byte == 0 ? U' ' : Cp437Glyph(static_cast<std::uint8_t>(byte))) << byte;
  }
  // The loop above takes its expected glyphs from Cp437Glyph, so an error in that table would pass
  // there. These samples are written out by hand to pin the table itself.
  const struct {
    std::uint8_t byte;
    char32_t glyph;
  } samples[] = {{0x01, U'☺'}, {0x07, U'•'}, {0x0A, U'◙'}, {0x1B, U'←'},     {0x7F, U'⌂'},
                 {0x82, U'é'}, {0xB0, U'░'}, {0xDB, U'█'}, {0xFF, U'\u00A0'}};
  for (const auto& sample : samples)
    EXPECT_EQ(GlyphText(sample.byte), [&] {
      std::string text;
      AppendUtf8(text, sample.glyph);
      return text;
    }()) << int(sample.byte);
}

// The bytes below 20h in `sent` that are not the ESC of a sequence "ESC [ parameters final", and
// every DEL and C1 character: what a terminal would act on.
std::string RawControls(std::string_view sent) {
  std::string raw;
  while (!sent.empty()) {
    const auto c = static_cast<unsigned char>(sent[0]);
    if (c == 0x1B && sent.size() > 1 && sent[1] == '[') {
      // Skips the parameters to find the final letter. Without one the ESC is not taken as a
      // sequence and falls through to be reported like any other control.
      const std::size_t final = sent.find_first_not_of("0123456789;?", 2);
      if (final != std::string_view::npos &&
          std::isalpha(static_cast<unsigned char>(sent[final]))) {
        sent.remove_prefix(final + 1);
        continue;
      }
    }
    const Utf8Decoded decoded = DecodeUtf8(sent);
    // Where decoding fails, the raw byte stands in for the character, so a lone byte from 80h to
    // 9Fh is still reported. One byte is dropped even then, which keeps the loop moving.
    const char32_t character = decoded.length == 0 ? c : decoded.character;
    if (character < 0x20 || (character >= 0x7F && character < 0xA0)) AppendUtf8(raw, character);
    sent.remove_prefix(std::max<std::size_t>(decoded.length, 1));
  }
  return raw;
}

// A Title holding every C0 byte and DEL, written by teletype output as the panel writes it: the
// terminal receives none of them, only glyphs and the painter's own sequences.
TEST(ScreenPainter, NoControlByteOfATitleReachesTheTerminal) {
  std::string title = "\x07";  // first, before the bytes that move the cursor
  // Adding single characters keeps the NUL byte, which a C string would end at. The finished title
  // has 1 + 31 + 1 = 33 characters.
  for (int byte = 0; byte < 0x20; ++byte)
    if (byte != 0x07) title += static_cast<char>(byte);
  title += '\x7F';
  for (const int colours : {256, 8, 0}) {
    testing::ConsoleRig rig;
    rig.console.MoveCursor(1, 8);
    rig.console.WriteText(title);
    ScreenPainter painter(AnsiTerminal(colours));
    const std::string sent = painter.Paint(rig.video);
    EXPECT_EQ(RawControls(sent), "") << colours << " colours";
    // Looks for the bell directly, so this check does not depend on how RawControls splits the
    // text.
    EXPECT_EQ(sent.find('\a'), std::string::npos);
    VirtualTerminal terminal(25, 80);
    terminal.Feed(sent);
    EXPECT_EQ(terminal.strayControls, 0);
    EXPECT_EQ(terminal.At(1, 8).glyph, U'•');
  }
  // Tests the helper itself: one that returned nothing for every input would let the loop above
  // pass. The two sequences and the x are dropped, while BEL, DEL and the C1 character stay.
  EXPECT_EQ(RawControls("\x1b[0m\x07\x1b[1;1Hx\x7f\u009b"), "\x07\x7f\u009b");
}

struct ColourCase {
  std::uint8_t attribute;
  int colours;
  int foreground, background;
  bool bold, blink, reverse;
};

TEST(ScreenPainter, DosAttributesBecomeTerminalColours) {
  const ColourCase cases[] = {
      // 16 and more colours: the DOS order (blue in bit 0) turned into ANSI (red in bit 0).
      {0x07, 256, 7, 0, false, false, false},
      {0x70, 256, 0, 7, false, false, false},
      {0x0F, 256, 15, 0, false, false, false},
      {0x1E, 256, 11, 4, false, false, false},  // yellow on blue
      {0x4C, 256, 9, 1, false, false, false},   // light red on red
      {0x36, 256, 3, 6, false, false, false},   // brown on cyan
      {0x09, 256, 12, 0, false, false, false},  // light blue
      {0x8A, 256, 10, 0, false, true, false},   // blinking light green
      // 8 colours: bright foregrounds through bold.
      {0x0F, 8, 7, 0, true, false, false},
      {0x07, 8, 7, 0, false, false, false},
      {0x1B, 8, 6, 4, true, false, false},
      {0xC1, 8, 4, 1, false, true, false},  // blinking blue on red
      // No colour at all: brightness and a light background still show.
      {0x70, 0, -1, -1, false, false, true},
      {0x0F, 0, -1, -1, true, false, false},
  };
  for (const ColourCase& c : cases) {
    VideoMemory video;
    video.At(5, 3) = Cell{'x', c.attribute};
    ScreenPainter painter(AnsiTerminal(c.colours));
    VirtualTerminal terminal(25, 80);
    terminal.Feed(painter.Paint(video));
    const ShownCell& cell = terminal.At(5, 3);
    SCOPED_TRACE(::testing::Message() << "attribute " << std::hex << int(c.attribute) << " on "
                                      << std::dec << c.colours << " colours");
    EXPECT_EQ(cell.glyph, U'x');
    EXPECT_EQ(cell.foreground, c.foreground);
    EXPECT_EQ(cell.background, c.background);
    EXPECT_EQ(cell.bold, c.bold);
    EXPECT_EQ(cell.blink, c.blink);
    EXPECT_EQ(cell.reverse, c.reverse);
  }
}

TEST(ScreenPainter, SendsOnlyWhatChanged) {
  VideoMemory video;
  ScreenPainter painter(AnsiTerminal(256));
  VirtualTerminal terminal(25, 80);
  terminal.Feed(painter.Paint(video));
  // The first paint sends blank cells too: 80 * 25 = 2000.
  EXPECT_EQ(terminal.glyphsWritten, 2000);

  video.At(15, 6) = Cell{'A', 0x70};
  video.At(16, 6) = Cell{'B', 0x70};
  const int before = terminal.glyphsWritten;
  const std::string second = painter.Paint(video);
  terminal.Feed(second);
  EXPECT_EQ(terminal.glyphsWritten - before, 2);
  EXPECT_EQ(terminal.At(15, 6).glyph, U'A');
  EXPECT_EQ(terminal.At(16, 6).background, 7);
  EXPECT_EQ(terminal.At(16, 6).foreground, 0);
  // The neighbours on both sides must keep their look: the colours of 70h may not spill over onto
  // cells that did not change.
  EXPECT_EQ(terminal.At(14, 6).background, 0);
  EXPECT_EQ(terminal.At(17, 6).glyph, U' ');

  EXPECT_EQ(painter.Paint(video), "");  // nothing changed, nothing sent
}

TEST(ScreenPainter, ForgetPaintsEverythingAgain) {
  VideoMemory video;
  video.At(1, 1) = Cell{'K', 0x0F};
  ScreenPainter painter(AnsiTerminal(256));
  // The output is thrown away on purpose. The painter now takes the screen as painted, and without
  // Forget the next Paint would have nothing to send.
  painter.Paint(video);
  painter.Forget();
  VirtualTerminal terminal(25, 80);
  // Seven letters in the first row stand for what another program left there. The r in column 3
  // must be gone after the repaint.
  terminal.Feed("garbage");
  terminal.Feed(painter.Paint(video));
  EXPECT_EQ(terminal.At(1, 1).glyph, U'K');
  EXPECT_EQ(terminal.At(3, 1).glyph, U' ');
  EXPECT_EQ(terminal.glyphsWritten, 7 + 2000);
}

TEST(ScreenPainter, CursorShowsOnlyInTheCursorOnShape) {
  const struct {
    std::uint16_t shape;
    bool visible;
  } cases[] = {{kCursorVisibleShape, true}, {kCursorHiddenShape, false}, {0x0607, false}};
  for (const auto& c : cases) {
    VideoMemory video;
    video.cursorShape = c.shape;
    video.cursorColumn = 1;
    video.cursorRow = 14;
    ScreenPainter painter(AnsiTerminal(8));
    VirtualTerminal terminal(25, 80);
    terminal.Feed(painter.Paint(video));
    EXPECT_EQ(terminal.cursorVisible, c.visible) << std::hex << c.shape;
    // The position is checked for a visible cursor only; where a hidden one rests is left open.
    if (c.visible) {
      EXPECT_EQ(terminal.cursorColumn, 1);
      EXPECT_EQ(terminal.cursorRow, 14);
    }
  }
}

TEST(ScreenPainter, TerminalOf24RowsShowsRowsOneTo24) {
  VideoMemory video;
  video.At(1, 24) = Cell{'y', 0x07};
  video.At(1, 25) = Cell{'z', 0x07};
  video.cursorShape = kCursorVisibleShape;
  video.cursorRow = 25;
  ScreenPainter painter(AnsiTerminal(8));
  // Resize takes rows before columns, the reverse of At and of the picture's own Resize. It comes
  // before the first Paint, so row 25, with its z and the cursor, is already off the screen.
  painter.Resize(24, 80);
  VirtualTerminal terminal(24, 80);
  terminal.Feed(painter.Paint(video));
  EXPECT_EQ(terminal.At(1, 24).glyph, U'y');
  EXPECT_EQ(terminal.scrolls, 0);
  EXPECT_EQ(terminal.cursorRow, 24);
}

// A terminal shrunk below the program's size shows the screen's top left corner, as much of it as
// fits, and the whole screen again once it is 80x25: the text screen (the browser, its help box)
// and a view laid over it at the terminal's size alike.
TEST(ScreenPainter, ASmallTerminalShowsWhatFitsAndAllOfItAgainWhenItGrows) {
  VideoMemory video;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      video.At(column, row) = Cell{static_cast<std::uint8_t>('A' + (row + column) % 26),
                                   static_cast<std::uint8_t>(row % 8 << 4 | column % 16)};
  const auto expectShown = [&video](const VirtualTerminal& terminal, int rows, int columns) {
    for (int row = 1; row <= rows; ++row)
      for (int column = 1; column <= columns; ++column)
        ASSERT_EQ(terminal.At(column, row).glyph, Cp437Glyph(video.At(column, row).character))
            << column << "," << row;
    EXPECT_EQ(terminal.scrolls, 0);
    EXPECT_EQ(terminal.strayControls, 0);
  };
  for (const auto& [rows, columns] : {std::pair{1, 1}, {2, 10}, {5, 80}, {12, 80}, {24, 20}}) {
    for (const bool picture : {false, true}) {
      SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(columns) +
                   (picture ? " picture" : " text"));
      video.picture.shown = picture;
      ScreenPainter painter(AnsiTerminal(16));
      const auto paintAt = [&](int height, int width) {
        painter.Resize(height, width);
        if (picture) {  // the view draws itself again at the new size
          video.picture.Resize(width, height);
          for (int row = 1; row <= height; ++row)
            for (int column = 1; column <= width; ++column)
              video.picture.At(column, row).glyph = Cp437Glyph(video.At(column, row).character);
        }
        VirtualTerminal terminal(height, width);
        terminal.Feed(painter.Paint(video));
        return terminal;
      };
      paintAt(25, 80);
      expectShown(paintAt(rows, columns), rows, columns);
      expectShown(paintAt(25, 80), 25, 80);
    }
  }
}

TEST(ScreenPainter, LastCellIsLeftAloneWhereWritingItScrolls) {
  VideoMemory video;
  video.At(80, 25) = Cell{'Q', 0x07};
  TerminalCapabilities capabilities = AnsiTerminal(8);
  // The capability tells the painter about the behaviour and the flag below makes the terminal
  // behave so. Both are needed: without the flag, writing the Q would count no scroll and the test
  // would prove nothing.
  capabilities.lastCellScrolls = true;
  ScreenPainter painter(capabilities);
  VirtualTerminal terminal(25, 80, /*scrollsAtLastCell=*/true);
  terminal.Feed(painter.Paint(video));
  EXPECT_EQ(terminal.scrolls, 0);
  EXPECT_EQ(terminal.At(79, 25).glyph, U' ');
}

TEST(ScreenPainter, LeaveResetsColoursAndShowsTheCursorAtTheVideoCursor) {
  VideoMemory video;
  video.cursorColumn = 1;
  video.cursorRow = 14;
  // The cursor was hidden while the screen was up, yet leaving must show it again. No Paint comes
  // first, so the position can come from the video memory alone.
  video.cursorShape = kCursorHiddenShape;
  ScreenPainter painter(AnsiTerminal(8));
  EXPECT_EQ(painter.Leave(video), "\x1b[0m\x1b[?25h\x1b[14;1H");
}

TEST(ScreenPainter, LeaveBelowDrawingPutsTheCursorUnderTheLastDrawnRow) {
  const struct {
    int lastDrawnRow;
    int terminalRows;
    std::string expectedMove;
  } cases[] = {
      {13, 25, "\x1b[14;1H"},    // the logo only
      {0, 25, "\x1b[1;1H"},      // nothing drawn
      {24, 25, "\x1b[25;1H"},    // a ten-line comment box
      {25, 25, "\x1b[25;1H\n"},  // drawn to the bottom: one line scrolls
      {24, 24, "\x1b[24;1H\n"},
  };
  for (const auto& c : cases) {
    VideoMemory video;
    // Rows count from 1, so 0 stands for an empty screen and no cell is set.
    if (c.lastDrawnRow > 0) video.At(40, c.lastDrawnRow) = Cell{'|', 0x07};
    video.At(1, 1).attribute = 0x07;  // blank cells in 07h are not drawing
    video.cursorColumn = 1;
    // The video cursor sits in row 2, which no expected move names; a result taken from it, as
    // Leave does, would fail every case.
    video.cursorRow = 2;
    ScreenPainter painter(AnsiTerminal(8));
    painter.Resize(c.terminalRows, 80);
    EXPECT_EQ(painter.LeaveBelowDrawing(video), "\x1b[0m\x1b[?25h" + c.expectedMove)
        << c.lastDrawnRow << " of " << c.terminalRows;
  }
}

// A picture view's 24-bit colours as each kind of terminal can show them; its 16 DOS colours
// as the text screen's are, on every kind.
TEST(ScreenPainter, PictureColoursAtEachDepth) {
  // In the 256-colour cube with levels 0, 95, 135, 175, 215 and 255, 128 is nearest to 135, step
  // 2. Orange is 16 + 36 * 5 + 6 * 2 = 208 and navy 16 + 2 = 18.
  const struct {
    ColourDepth depth;
    std::string orange;  // foreground 255,128,0
    std::string navy;    // background 0,0,128
  } cases[] = {
      {ColourDepth::TrueColour, "\x1b[38;2;255;128;0m", "\x1b[48;2;0;0;128m"},
      {ColourDepth::TwoFiftySix, "\x1b[38;5;208m", "\x1b[48;5;18m"},
      {ColourDepth::Sixteen, "\x1b[33m", "\x1b[44m"},  // brown, blue
  };
  for (const auto& c : cases) {
    TerminalCapabilities capabilities = AnsiTerminal(256);
    capabilities.depth = c.depth;
    capabilities.foreground256 = [](int n) { return "\x1b[38;5;" + std::to_string(n) + "m"; };
    capabilities.background256 = [](int n) { return "\x1b[48;5;" + std::to_string(n) + "m"; };
    ScreenPainter painter(capabilities);
    VideoMemory video;
    video.picture.shown = true;
    video.picture.Resize(80, 25);
    video.picture.At(1, 1) = {U'é', ScreenColour::OfRgb({255, 128, 0}),
                              ScreenColour::OfRgb({0, 0, 128}), false};
    // Indexed colours keep the DOS order: 4, red, becomes ANSI 1 and code 31; 9, light blue,
    // becomes ANSI 12 and code 92 + 12 = 104. The last field is blinking. The expected text is the
    // same at all three depths.
    video.picture.At(2, 1) = {U'█', ScreenColour::Indexed(4), ScreenColour::Indexed(9), true};
    const std::string out = painter.Paint(video);
    EXPECT_NE(out.find("\x1b[0m" + c.orange + c.navy + "é"), std::string::npos) << out;
    EXPECT_NE(out.find("\x1b[0m\x1b[31m\x1b[104m\x1b[5m█"), std::string::npos) << out;
  }
}

// Leaving the picture view paints the text screen whole, exactly as a first paint of it does.
TEST(ScreenPainter, TextScreenComesBackWholeAfterAPictureView) {
  VideoMemory video;
  video.At(3, 2) = Cell{'B', 0x1E};
  ScreenPainter fresh(AnsiTerminal(256));
  const std::string firstPaint = fresh.Paint(video);

  ScreenPainter painter(AnsiTerminal(256));
  painter.Paint(video);
  video.picture.shown = true;
  video.picture.Resize(100, 30);
  // No sequence of AnsiTerminal and no cell of the text screen holds a P, so finding one proves
  // that the picture was sent.
  video.picture.At(1, 1).glyph = U'P';
  painter.Resize(30, 100);
  EXPECT_NE(painter.Paint(video).find('P'), std::string::npos);
  video.picture.shown = false;
  painter.Resize(25, 80);
  // Equal to the last byte: cells still remembered from the paint before the picture would be
  // missing from this output.
  EXPECT_EQ(painter.Paint(video), firstPaint);
}

// A page's tiles go each to its own cell once; one more is sent alone, and a page without one of
// them clears the sixel pixels and sends the rest again. Kitty's are deleted instead.
TEST(ScreenPainter, TilesAreSentOnceEachWhereTheySay) {
  ScreenPainter painter(AnsiTerminal(256));
  VideoMemory video;
  video.picture.shown = true;
  video.picture.Resize(80, 25);
  const auto tile = [](ImageKind kind, const char* bytes, int serial, int column, int row) {
    return PictureImage{kind, bytes, serial, column, row};
  };
  video.picture.tiles = {tile(ImageKind::Sixel, "<one>", 1, 1, 2),
                         tile(ImageKind::Sixel, "<two>", 2, 21, 2)};
  const std::string first = painter.Paint(video);
  EXPECT_NE(first.find("\x1b[0m\x1b[2;1H<one>"), std::string::npos) << first;
  EXPECT_NE(first.find("\x1b[0m\x1b[2;21H<two>"), std::string::npos) << first;
  EXPECT_EQ(painter.Paint(video), "");
  video.picture.tiles.push_back(tile(ImageKind::Sixel, "<three>", 3, 41, 2));
  EXPECT_EQ(painter.Paint(video), "\x1b[0m\x1b[2;41H<three>");
  video.picture.tiles.erase(video.picture.tiles.begin());
  const std::string fewer = painter.Paint(video);
  EXPECT_TRUE(fewer.starts_with("\x1b[0m\x1b[H\x1b[2J")) << fewer;
  EXPECT_EQ(fewer.find("<one>"), std::string::npos);
  EXPECT_NE(fewer.find("<two>"), std::string::npos);
  EXPECT_NE(fewer.find("<three>"), std::string::npos);

  video.picture.tiles = {tile(ImageKind::Kitty, "<k>", 1, 1, 2)};
  painter.Paint(video);
  video.picture.tiles.clear();
  EXPECT_EQ(painter.Paint(video), "\x1b_Ga=d,d=A,q=2\x1b\\");
}

TEST(TerminalCapabilities, ColourDepthFromTheEnvironmentAndTerminfo) {
  // The environment's word outranks the colour count, even one of 8, but only if it is one of the
  // two known words: "yes" changes nothing. A terminal with 0 colours stays at the lowest depth
  // whatever the environment says.
  EXPECT_EQ(ChooseColourDepth(256, "truecolor", false), ColourDepth::TrueColour);
  EXPECT_EQ(ChooseColourDepth(8, "24bit", false), ColourDepth::TrueColour);
  EXPECT_EQ(ChooseColourDepth(16777216, "", true), ColourDepth::TrueColour);  // RGB or Tc
  EXPECT_EQ(ChooseColourDepth(256, "", false), ColourDepth::TwoFiftySix);
  EXPECT_EQ(ChooseColourDepth(256, "yes", false), ColourDepth::TwoFiftySix);
  EXPECT_EQ(ChooseColourDepth(8, "", false), ColourDepth::Sixteen);
  EXPECT_EQ(ChooseColourDepth(0, "truecolor", false), ColourDepth::Sixteen);
}

}  // namespace
}  // namespace kolvare
