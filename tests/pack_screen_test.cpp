// F4's list of the pack on the scripted console: rows sorted by a column and narrowed by a filter
// as pictures, Enter taking the browser to the row's entry, and the browser's screen given back.
#include "app/screens/pack_screen.h"

#include <gtest/gtest.h>

#include "app/browser/browser.h"
#include "pack/pack_folders.h"
#include "tests/support/format_fixtures.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/session_rig.h"
#include "tests/support/zip_builder.h"

namespace kolvare::testing {
namespace {

std::string Picture(const VideoMemory& video, int first, int last) {
  return LayerRows(video.picture, first, last);
}

std::string Tagged(const std::string& title, const std::string& author, const std::string& group,
                   const std::string& date, const std::vector<std::string>& lines = {}) {
  RecordFields fields = Fields(title, author, group, static_cast<int>(lines.size()));
  fields.date = date;
  return "art\x1a" + (lines.empty() ? "" : CommentBlockBytes(lines)) + RecordBytes(fields);
}

struct Pack {
  Pack() {
    s.AddFile("ALPHA.ANS", Tagged("Zebra", "Mira", "Kolvare", "19960301"));
    s.AddFile("beta.ans", Tagged("Apple", "Vex", "Blocktronics", "20010911", {"made in Oslo"}));
    s.AddFile("CITY\xff",
              "XBIN\x1a" + std::string("\x50\x00\x01\x00\x10\x00", 6));  // by its header
    s.AddFile("DELTA.ASC", Tagged("Mango", "Ansi Robot", "Kolvare", "19991231"));
    s.session.entries.current = s.session.entries.head->next;  // beta.ans
  }
  SessionRig s;
};

// A file without a record is typed as the art engine reads it, a binary format by its structure
// and a file that is no text art by its kind, as F3 and --print name them.
TEST(PackScreen, AFileWithoutARecordShowsWhatItHolds) {
  SessionRig s;
  std::vector<NamedBytes> files = TwoCellPictures();
  for (const NamedBytes& file : NotTextFiles()) files.push_back(file);
  for (std::size_t at = 0; at < files.size(); ++at)
    s.AddFile("F" + std::to_string(at) + ".ANS", files[at].bytes);
  s.session.entries.current = s.session.entries.head;
  s.rig.device.size = {132, 25};  // the type's column at its widest: 20 characters and "…"
  s.rig.device.ThenType({key::kEsc});
  ListPack(s.session);
  const VideoMemory& screen = s.rig.device.screensAtWait.at(0);
  for (std::size_t at = 0; at < files.size(); ++at)
    EXPECT_NE(Picture(screen, static_cast<int>(at) + 2, static_cast<int>(at) + 2)
                  .find((files[at].name + ", no record").substr(0, 20)),
              std::string::npos)
        << Picture(screen, static_cast<int>(at) + 2, static_cast<int>(at) + 2);
}

TEST(PackScreen, SortsByAColumnAndAgainReverses) {
  Pack pack;
  pack.s.rig.device.ThenType(Keys("t"));
  pack.s.rig.device.ThenType(Keys("t"));
  pack.s.rig.device.ThenType({key::kEsc});
  ListPack(pack.s.session);
  const std::vector<VideoMemory>& screens = pack.s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(Picture(screens[0], 1, 6),
            "  Name ▲       Title        Author   Group   Date       Type             Size\n"
            "  ALPHA.ANS    Zebra        Mira     Kolvare 1996-03-01 ANSi                 132\n"
            "► beta.ans     Apple        Vex      Blockt… 2001-09-11 ANSi                 201\n"
            "  CITY�                                                 XBin, no record       11\n"
            "  DELTA.ASC    Mango        Ansi Ro… Kolvare 1999-12-31 ANSi                 132\n"
            "\n");
  EXPECT_EQ(Picture(screens[1], 1, 5),
            "  Name         Title ▲      Author   Group   Date       Type             Size\n"
            "  CITY�                                                 XBin, no record       11\n"
            "► beta.ans     Apple        Vex      Blockt… 2001-09-11 ANSi                 201\n"
            "  DELTA.ASC    Mango        Ansi Ro… Kolvare 1999-12-31 ANSi                 132\n"
            "  ALPHA.ANS    Zebra        Mira     Kolvare 1996-03-01 ANSi                 132\n");
  EXPECT_EQ(Picture(screens[2], 1, 5),
            "  Name         Title ▼      Author   Group   Date       Type             Size\n"
            "  ALPHA.ANS    Zebra        Mira     Kolvare 1996-03-01 ANSi                 132\n"
            "  DELTA.ASC    Mango        Ansi Ro… Kolvare 1999-12-31 ANSi                 132\n"
            "► beta.ans     Apple        Vex      Blockt… 2001-09-11 ANSi                 201\n"
            "  CITY�                                                 XBin, no record       11\n");
  EXPECT_EQ(Picture(screens[0], 25, 25),
            " ↑↓ PgUp PgDn Home End  n t a g d s sort  / filter  Enter  F2  F3  Esc  4/4\n");
  // The cursor's row is the browser's current entry.
  EXPECT_EQ(screens[0].picture.At(3, 3).background, ScreenColour::Indexed(1));
  EXPECT_EQ(screens[2].picture.At(3, 4).background, ScreenColour::Indexed(1));
}

TEST(PackScreen, AFilterNarrowsAsItIsTypedAndEscClearsIt) {
  Pack pack;
  pack.s.rig.device.ThenType(Keys("/"));
  pack.s.rig.device.ThenType(Keys("KOL"));
  pack.s.rig.device.ThenType(Keys("v"));
  pack.s.rig.device.ThenType({key::kBackspace, key::kBackspace, key::kBackspace});
  pack.s.rig.device.ThenType(
      {key::kBackspace, Keys("OSLO")[0], Keys("OSLO")[1], Keys("OSLO")[2], Keys("OSLO")[3]});
  pack.s.rig.device.ThenType({key::kEsc});
  pack.s.rig.device.ThenType({key::kEsc});
  ListPack(pack.s.session);
  const std::vector<VideoMemory>& screens = pack.s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 7u);
  EXPECT_EQ(Picture(screens[2], 2, 4) + Picture(screens[2], 25, 25),
            "  ALPHA.ANS    Zebra        Mira     Kolvare 1996-03-01 ANSi                 132\n"
            "  DELTA.ASC    Mango        Ansi Ro… Kolvare 1999-12-31 ANSi                 132\n"
            "\n"
            "/KOL_   Enter keep  Esc clear  2/4\n");
  EXPECT_EQ(Picture(screens[3], 2, 3) + Picture(screens[3], 25, 25),
            "  ALPHA.ANS    Zebra        Mira     Kolvare 1996-03-01 ANSi                 132\n"
            "  DELTA.ASC    Mango        Ansi Ro… Kolvare 1999-12-31 ANSi                 132\n"
            "/KOLv_   Enter keep  Esc clear  2/4\n");
  // Backspace widens again: "K" is in every name or text but CITY's.
  EXPECT_EQ(Picture(screens[4], 25, 25), "/K_   Enter keep  Esc clear  3/4\n");
  // The comment lines count too.
  EXPECT_EQ(Picture(screens[5], 2, 3) + Picture(screens[5], 25, 25),
            "► beta.ans     Apple        Vex      Blockt… 2001-09-11 ANSi                 201\n"
            "\n"
            "/OSLO_   Enter keep  Esc clear  1/4\n");
  EXPECT_EQ(Picture(screens[6], 25, 25),
            " ↑↓ PgUp PgDn Home End  n t a g d s sort  / filter  Enter  F2  F3  Esc  4/4\n");
}

TEST(PackScreen, F2AndF3OpenTheRowsFileAndTheRowShowsWhatF2Wrote) {
  Pack pack;
  SessionRig& s = pack.s;
  s.rig.device.ThenType({key::kDown, key::kDown, MakeKeyWord(scan_code::kF3, 0)});
  s.rig.device.ThenType({key::kEsc});
  s.rig.device.ThenType({MakeKeyWord(scan_code::kF2, 0)});
  s.rig.device.ThenType({Keys("!")[0], MakeKeyWord(scan_code::kF2, 0)});
  s.rig.device.ThenType({key::kEsc});
  ListPack(s.session);
  const std::vector<VideoMemory>& screens = s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 5u);
  EXPECT_TRUE(Picture(screens[1], 25, 25).starts_with(" DELTA.ASC")) << Picture(screens[1], 25, 25);
  EXPECT_EQ(Picture(screens[3], 1, 2),
            " DELTA.ASC  SAUCE version 00\n"
            "  Title          : Mango\n");
  EXPECT_EQ(Picture(screens[4], 5, 5),
            "  DELTA.ASC    Mango!       Ansi Ro… Kolvare 1999-12-31 ANSi                 132\n");
  RecordFields fields = Fields("Mango!", "Ansi Robot", "Kolvare");
  fields.date = "19991231";
  EXPECT_EQ(s.FileBytes("DELTA.ASC"), "art\x1a" + RecordBytes(fields));
  EXPECT_EQ(s.session.entries.current, s.session.entries.head->next);  // Esc: where it was
}

TEST(PackScreen, EnterReturnsToTheBrowserOnTheRowsEntryAndItsScreen) {
  Pack pack;
  SessionRig& s = pack.s;
  s.rig.device.ThenType({MakeKeyWord(scan_code::kF4, 0)});
  s.rig.device.ThenType({key::kDown, key::kDown, key::kDown, key::kEnter});
  s.rig.device.ThenType({key::kEsc});
  s.session.entries.current = nullptr;
  Browse(s.session);
  const std::vector<VideoMemory>& screens = s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(CellsText(screens[0], 6, 15, 26), "ALPHA.ANS   ");
  EXPECT_EQ(CellsText(screens[2], 6, 15, 26), "DELTA.ASC   ");
  EXPECT_EQ(CellsText(screens[2], 8, 11, 15), "Mango");
  // Rows 1-5 and 7-25 as before F4: the logo, the count line and the panel's frame.
  for (int row : {1, 2, 3, 4, 5, 12, 13, 25})
    EXPECT_EQ(RowText(screens[2], row), RowText(screens[0], row)) << row;
}

// The members of the packs opened (PACK.ZIP and INNER.ZIP inside it) stay under their pack, in
// name order, whichever column sorts; Enter on the member of the inner pack opens both on it.
TEST(PackScreen, MembersStayUnderTheirPackAndEnterOpensAPackInsideAPackOnItsMember) {
  PackFolders packs;
  ArchiveFoldersInstalled installed(packs);
  SessionRig s;
  const std::string inner = BuildZip({.members = {{.name = "DEEP.ANS", .content = "deep"}}});
  s.AddFile("AAA.ANS", Tagged("Mango", "Mira", "Kolvare", "19960301"));
  s.AddFile("PACK.ZIP",
            BuildZip({.members = {{.name = "B.ANS", .content = Tagged("Zebra", "", "", "20000101")},
                                  {.name = "INNER.ZIP", .content = inner}}}));
  s.AddFile("ZZZ.ANS", Tagged("Apple", "Vex", "Kolvare", "19960301"));
  constexpr KeyWord kRight = MakeKeyWord(scan_code::kRight, 0);
  s.rig.device.ThenType({key::kDown, kRight, key::kDown, kRight});
  s.rig.device.ThenType({key::kBackspace, key::kBackspace, MakeKeyWord(scan_code::kF4, 0)});
  s.rig.device.ThenType({Keys("/")[0], Keys(".")[0], key::kEnter, Keys("t")[0]});
  s.rig.device.ThenType(Keys("t"));
  s.rig.device.ThenType(
      {key::kEsc, Keys("/")[0], Keys("D")[0], Keys("E")[0], key::kEnter, key::kEnter});
  s.rig.device.ThenType({key::kEsc});
  s.session.entries.current = nullptr;
  Browse(s.session);
  const std::vector<VideoMemory>& screens = s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 6u);
  EXPECT_EQ(Picture(screens[3], 1, 7),
            "  Name         Title ▲      Author   Group   Date       Type             Size\n"
            "► PACK.ZIP                                              Pack, 2 members      452\n"
            "  PACK.ZIP/B.… Zebra                         2000-01-01 ANSi                 132\n"
            "  PACK.ZIP/IN…                                          Pack, 1 member       118\n"
            "  PACK.ZIP/IN…                                          ANSI, no record        4\n"
            "  ZZZ.ANS      Apple        Vex      Kolvare 1996-03-01 ANSi                 132\n"
            "  AAA.ANS      Mango        Mira     Kolvare 1996-03-01 ANSi                 132\n");
  EXPECT_EQ(Picture(screens[4], 1, 7),
            "  Name         Title ▼      Author   Group   Date       Type             Size\n"
            "  AAA.ANS      Mango        Mira     Kolvare 1996-03-01 ANSi                 132\n"
            "  ZZZ.ANS      Apple        Vex      Kolvare 1996-03-01 ANSi                 132\n"
            "► PACK.ZIP                                              Pack, 2 members      452\n"
            "  PACK.ZIP/B.… Zebra                         2000-01-01 ANSi                 132\n"
            "  PACK.ZIP/IN…                                          Pack, 1 member       118\n"
            "  PACK.ZIP/IN…                                          ANSI, no record        4\n");
  EXPECT_EQ(CellsText(screens[5], 5, 15, 30), "   1 Files Found");
  EXPECT_EQ(CellsText(screens[5], 6, 15, 26), "DEEP.ANS    ");
}

// V on a terminal that draws sixel: the pack as tiles of 20 columns, each an image over its cells
// with the name under it and the cursor's name lit, the arrows moving across; V again gives the
// list back. On a terminal without pixels V only says why, and the list stays as it was.
TEST(PackScreen, VShowsThumbnailsWherePixelsAreShown) {
  Pack pack;
  pack.s.rig.device.size = {80, 25, 640, 400};
  pack.s.rig.device.images = ImageKind::Sixel;
  for (const std::string keys : {"v", "\x01", "v"}) {
    if (keys == "\x01")
      pack.s.rig.device.ThenType({MakeKeyWord(scan_code::kRight, 0)});
    else
      pack.s.rig.device.ThenType(Keys(keys));
  }
  pack.s.rig.device.ThenType({key::kEsc});
  ListPack(pack.s.session);
  const std::vector<VideoMemory>& screens = pack.s.rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 4u);
  const std::string names = "ALPHA.ANS           beta.ans            CITY\uFFFD";
  for (const std::size_t at : {1u, 2u}) {
    const PictureScreen& grid = screens[at].picture;
    // 6 rows of 16 pixels for a 152-pixel image of the first screen's shape, then the names.
    EXPECT_EQ(LayerRows(grid, 8, 8).substr(0, names.size()), names);
    ASSERT_EQ(grid.tiles.size(), 4u);
    for (std::size_t tile = 0; tile < 4; ++tile) {
      EXPECT_EQ(grid.tiles[tile].column, 1 + 20 * static_cast<int>(tile));
      EXPECT_EQ(grid.tiles[tile].row, 2);
      EXPECT_TRUE(grid.tiles[tile].sequence.starts_with("\x1bPq\"1;1;152;"))
          << grid.tiles[tile].sequence.substr(0, 20);
    }
    const int lit = at == 1 ? 21 : 41;  // beta.ans, then CITY
    EXPECT_EQ(grid.At(lit, 8).background, ScreenColour::Indexed(1));
    EXPECT_EQ(grid.At(lit == 21 ? 41 : 21, 8).background, ScreenColour::Indexed(0));
  }
  EXPECT_EQ(Picture(screens[3], 1, 6), Picture(screens[0], 1, 6));
  EXPECT_TRUE(screens[3].picture.tiles.empty());
  // The list names V where the terminal shows pixels, and only there.
  EXPECT_NE(Picture(screens[0], 25, 25).find("  V grid  Enter F2 F3  Esc  4/4"), std::string::npos)
      << Picture(screens[0], 25, 25);

  Pack text;
  text.s.rig.device.size = {80, 25, 640, 400};
  text.s.rig.device.ThenType(Keys("v"));
  text.s.rig.device.ThenType({key::kEsc});
  ListPack(text.s.session);
  const std::vector<VideoMemory>& list = text.s.rig.device.screensAtWait;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(Picture(list[1], 1, 24), Picture(list[0], 1, 24));
  EXPECT_EQ(Picture(list[0], 25, 25).find("V grid"), std::string::npos);
  EXPECT_NE(Picture(list[1], 25, 25).find("The thumbnail view needs a terminal that shows pixels"),
            std::string::npos);
  EXPECT_TRUE(list[1].picture.tiles.empty());
}

}  // namespace
}  // namespace kolvare::testing
