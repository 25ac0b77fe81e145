// Rows settling as a picture is read: the scan that finds where drawing last reaches back up, and
// the interpreter handing on rows above the cursor past it. Each scan case is fed whole and one
// byte at a time; the scan must never miss a command the decoder obeys by reaching up.
#include "art/upward_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "art/art_format.h"
#include "art/art_interpreter.h"

namespace kolvare {
namespace {

std::uint64_t SettledFrom(TextDialect dialect, std::string_view bytes, std::size_t chunk) {
  UpwardScan scan(dialect);
  for (std::size_t at = 0; at < bytes.size(); at += chunk) scan.Feed(bytes.substr(at, chunk));
  return scan.SettledFrom();
}

std::uint64_t SettledFromEnd(TextDialect dialect, std::string_view bytes, std::size_t block) {
  const auto read = [bytes](std::uint64_t offset, char* into, std::size_t count) {
    ASSERT_LE(offset + count, bytes.size());
    bytes.copy(into, count, static_cast<std::size_t>(offset));
  };
  return UpwardScan(dialect).SettledFromEnd(bytes.size(), read, block);
}

ArtSettings Settings(ArtFormat format, int width = 80) {
  return {format, width, IceColours::Blink};
}

std::string GlyphsOfRow(const ArtGrid& grid, int row, int columns) {
  std::string glyphs;
  for (int column = 0; column < columns; ++column)
    glyphs += static_cast<char>(grid.At(column, row).Glyph());
  return glyphs;
}

TEST(UpwardScanTest, FindsTheEndOfTheLastCommandReachingUp) {
  const struct {
    TextDialect dialect;
    std::string bytes;
    std::uint64_t settledFrom;
  } cases[] = {
      {TextDialect::Ansi, "\x1b[1;31mHello\r\nHAJfu\x1b[0m\x1b[5C\x1b[2B\x1b[K\x1b[s", 0},
      {TextDialect::Ansi, "ab\x1b[2Jcd", 6},
      {TextDialect::Ansi, std::string(100, 'x') + "\x1b[2J" + std::string(100, 'H'), 104},
      {TextDialect::Ansi, "ab\x1b[10;5Hcd\x1b[Aef", 14},
      {TextDialect::Ansi, "\x1b[1;1fx\x1b[uy", 10},
      {TextDialect::Ansi, "x\x1b[ ?1Hy", 7},  // intermediates and markers are read through
      {TextDialect::Ansi, "x[2Jy\x1b 2H\x1b[2\rJ", 0},
      // A string hides what it holds; an ESC within opens a sequence that is obeyed.
      {TextDialect::Ansi, "x\x1b]0;[2J\x07y\x1bP[1;1H\x1b\\", 0},
      {TextDialect::Ansi, "x\x1b]0;t\x1b[2Jy", 10},
      {TextDialect::PcBoard, "@X1FHi@CLS@there", 11},
      {TextDialect::PcBoard, "@CLX@ CLS", 0},
      {TextDialect::Avatar,
       "\x16\x01\x03"
       "ab\x16\x06\x0c"
       "cd",
       8},
      {TextDialect::Avatar,
       "ab\x16\x08\x02\x03"
       "cd\x16\x03"
       "ef",
       12},
      {TextDialect::Avatar,
       "ab\x16\x02"
       "cd\x19"
       "A\x05",
       0},
      // The position's end lies past the clear its row argument looks like.
      {TextDialect::Avatar,
       "x\x16\x08\x0c\x05"
       "yz",
       5},
  };
  for (const auto& test : cases) {
    for (const std::size_t chunk : {test.bytes.size(), std::size_t{1}})
      EXPECT_EQ(SettledFrom(test.dialect, test.bytes, chunk), test.settledFrom)
          << test.bytes << " in chunks of " << chunk;
    // From the end back, as --print scans: blocks of every size find the same.
    for (const std::size_t block :
         {test.bytes.size(), std::size_t{1}, std::size_t{2}, std::size_t{5}})
      EXPECT_EQ(SettledFromEnd(test.dialect, test.bytes, block), test.settledFrom)
          << test.bytes << " from the end in blocks of " << block;
  }
}

// A sequence's opening further back than the scan keeps of earlier chunks counts as reaching up.
TEST(UpwardScanTest, WhatItCannotSeeCountsAsReachingUp) {
  const std::string longSequence = "\x1b[" + std::string(200, '1') + "A" + "xyz";
  EXPECT_EQ(SettledFrom(TextDialect::Ansi, longSequence, longSequence.size()), 203u);
  EXPECT_EQ(SettledFrom(TextDialect::Ansi, longSequence, 100), 203u);
  const std::string spaces = std::string(200, ' ') + "Hello";
  EXPECT_EQ(SettledFrom(TextDialect::Ansi, spaces, spaces.size()), 0u);
  EXPECT_EQ(SettledFrom(TextDialect::Ansi, spaces, 100), 201u);
  EXPECT_FALSE(UpwardScan(TextDialect::Ascii).NeedsContent());
  EXPECT_FALSE(UpwardScanFor(ArtFormat::TundraDraw).has_value());
}

// Every command the scan lets pass must leave the row above the cursor as it was: each final
// byte of a sequence, and each Avatar command, is tried with its arguments on a picture whose
// cursor stands on its second row.
TEST(UpwardScanTest, WhatItLetsPassLeavesTheRowsAboveAlone) {
  const auto leavesRowZero = [](ArtFormat format, const std::string& command) {
    const std::string before = "AAAA\r\nBB";
    const std::string bytes = before + command + "XY";
    ArtInterpreter art(Settings(format));
    art.Feed(bytes);
    const std::uint64_t settledFrom = SettledFrom(*FormatRowOf(format).textDialect, bytes, 1);
    if (settledFrom <= before.size()) {
      EXPECT_EQ(GlyphsOfRow(art.Picture().grid, 0, 4), "AAAA") << command;
    }
  };
  for (const ArtFormat format : {ArtFormat::Ansi, ArtFormat::PcBoard, ArtFormat::Avatar}) {
    for (int final = 0x40; final <= 0x7E; ++final) {
      leavesRowZero(format, "\x1b[1;1" + std::string(1, static_cast<char>(final)));
      leavesRowZero(format, "\x1b[2" + std::string(1, static_cast<char>(final)));
    }
  }
  for (int command = 0; command < 256; ++command)
    leavesRowZero(ArtFormat::Avatar, std::string("\x16") + static_cast<char>(command) + "\x01\x01");
  for (const ArtFormat format : {ArtFormat::Ansi, ArtFormat::PcBoard, ArtFormat::Avatar}) {
    for (const char* string : {"\x1b]0;\x1b[A\x07", "\x1b]8;;f\x1b\\", "\x1bP\x0c@CLS@\x1b\\"})
      leavesRowZero(format, string);
  }
  leavesRowZero(ArtFormat::Avatar, "\x0c");
  leavesRowZero(ArtFormat::PcBoard, "@CLS@");
}

// Rows settle as the cursor leaves them, only past the last command reaching up, never past
// the height; released rows change nothing of what is still to be drawn.
TEST(SettledRowsTest, RowsAboveTheCursorSettlePastTheLastReachUp) {
  const std::string bytes = "r0\r\nr1\x1b[1;1HR\r\nr1\r\nr2\r\n\r\nr4\r\n";
  ArtInterpreter art(Settings(ArtFormat::Ansi));
  art.SettleFrom(SettledFrom(TextDialect::Ansi, bytes, bytes.size()));
  std::string counts;
  std::string rows;  // each row as it was when it settled
  for (const char byte : bytes) {
    art.Feed(std::string_view(&byte, 1));
    const int settled = art.SettledRows();
    for (int row = static_cast<int>(rows.size()) / 3; row < settled; ++row)
      rows += GlyphsOfRow(art.Picture().grid, row, 2) + "|";
    art.ReleaseRowsAbove(settled);
    counts += std::to_string(settled);
  }
  EXPECT_EQ(counts, "00000000000000111122223334445");
  EXPECT_EQ(rows, "R0|r1|r2|  |r4|");
  EXPECT_EQ(art.Picture().grid.Height(), 5);
  EXPECT_EQ(art.Picture().grid.RowOrNull(0), nullptr);
}

// Past the last reach up, a picture cut at the budget with its cursor below the rows kept can
// take nothing more: it is full. Before it, drawing that comes back up is still drawn.
TEST(SettledRowsTest, APictureCutAtTheBudgetIsFullOnceSettledBelowIt) {
  const std::string cut = "a\x1b[999999Bb";
  const struct {
    std::string bytes;
    bool full;
    int settled;
    const char* rowZero;
  } cases[] = {{cut + "c", true, 1, "a  "}, {cut + "\x1b[1;2HZ" + "c", false, 0, "aZc"}};
  for (const auto& test : cases) {
    ArtInterpreter settling(Settings(ArtFormat::Ansi));
    settling.SettleFrom(SettledFrom(TextDialect::Ansi, test.bytes, test.bytes.size()));
    for (const char byte : test.bytes) settling.Feed(std::string_view(&byte, 1));
    EXPECT_EQ(settling.Full(), test.full);
    EXPECT_TRUE(settling.Picture().grid.RowsCut());
    EXPECT_EQ(settling.SettledRows(), test.settled);
    EXPECT_EQ(GlyphsOfRow(settling.Picture().grid, 0, 3), test.rowZero);
  }
}

}  // namespace
}  // namespace kolvare
