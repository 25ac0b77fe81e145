// F4's tile of an archive: its FILE_ID.DIZ drawn as text art, else its first member named as art
// that shows a picture, each the very image the same file outside the pack gives.
#include "app/screens/pack_thumbnail.h"

#include <gtest/gtest.h>

#include "pack/pack_folders.h"
#include "tests/support/console_rig.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace kolvare::testing {
namespace {

const std::string kDiz = "BEST PACK 1996\r\n\xDB\xDB art by Mira\r\n";
const std::string kArt = "\x1b[1;31m\xDB\xDB\xB2\xB1\xB0 harbour\r\n";

struct Tiles {
  std::string Of(const std::string& path, const std::string& fileName) {
    return PackOrFirstScreenTile(workshop, path, fileName, kTile);
  }
  std::string Loose(const std::string& name, const std::string& bytes) {
    WriteWholeFile(dir / name, bytes);
    return FirstScreenTile(workshop, dir / name, name, kTile);
  }
  std::string Pack(const std::string& name, const BuiltArchive& archive) {
    WriteWholeFile(dir / name, BuildZip(archive));
    return Of(dir / name, name);
  }

  static constexpr TileRequest kTile{152, 96, ImageKind::Sixel, 256};
  PackFolders packs;
  ArchiveFoldersInstalled installed{packs};
  ThrowingStopper stopper;
  FileSystem files{stopper};
  SharedCellFonts fonts;
  TileWorkshop workshop{files, fonts};
  TempDir dir;
};

TEST(PackThumbnail, ThePacksDizElseItsFirstArtMemberElseNothing) {
  Tiles tiles;
  const std::string diz = tiles.Loose("FILE_ID.DIZ", kDiz);
  const std::string art = tiles.Loose("HARBOUR.ANS", kArt);
  ASSERT_TRUE(diz.starts_with("\x1bPq")) << diz.substr(0, 10);
  ASSERT_NE(diz, art);
  EXPECT_EQ(tiles.Pack("WITH.ZIP", {.members = {{.name = "HARBOUR.ANS", .content = kArt},
                                                {.name = "FILE_ID.DIZ", .content = kDiz}}}),
            diz);
  EXPECT_EQ(tiles.Pack("ART.ZIP", {.members = {{.name = "SETUP.EXE", .content = "MZ\x90\x00"},
                                               {.name = "SUB/HARBOUR.ANS", .content = kArt}}}),
            art);
  EXPECT_EQ(tiles.Pack("NONE.ZIP", {.members = {{.name = "SETUP.EXE", .content = "MZ\x90"}}}), "");
  // Not a pack: its own first screen.
  EXPECT_EQ(tiles.Of(tiles.dir / "HARBOUR.ANS", "HARBOUR.ANS"), art);
}

}  // namespace
}  // namespace kolvare::testing
