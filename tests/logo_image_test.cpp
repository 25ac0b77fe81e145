// Every constraint the screen layout puts on the generated logo image: its size, the labels and
// the help hint, the program's name and version, and the blank cells the program writes later.
#include "assets/logo_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "tests/support/console_rig.h"

namespace kolvare::testing {
namespace {

VideoMemory LogoOnScreen() {
  ConsoleRig rig;
  rig.console.CopyToScreen(LogoImage.data(), LogoImage.size());
  return rig.video;
}

TEST(LogoImage, IsThirteenRowsOfEightyCells) {
  EXPECT_EQ(LogoImage.size(), 2080u);
}

TEST(LogoImage, LabelsHaveTheirColonInWhite) {
  const VideoMemory video = LogoOnScreen();
  const struct {
    int row;
    const char* label;
  } labels[] = {{8, "Title :"}, {9, "Author:"}, {10, "Group :"}};
  for (const auto& label : labels) {
    EXPECT_EQ(CellsText(video, label.row, 3, 9), label.label);
    EXPECT_EQ(RowAttributes(video, label.row, 3, 9), "07 07 07 07 07 07 0F") << label.label;
  }
}

TEST(LogoImage, RowTwelveHintsAtF1ForHelp) {
  const VideoMemory video = LogoOnScreen();
  EXPECT_EQ(CellsText(video, 12, 3, 4), "F1");
  EXPECT_EQ(RowAttributes(video, 12, 3, 4), "0F 0F");
  std::string row = RowText(video, 12);
  std::transform(row.begin(), row.end(), row.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  EXPECT_NE(row.find("help"), std::string::npos) << RowText(video, 12);
}

// Where `text` stands in rows 1-4, drawn in 07h and 0Fh only; false when it is nowhere so.
bool ShownPlainlyInUpperRows(const VideoMemory& video, const std::string& text) {
  for (int row = 1; row <= 4; ++row) {
    const std::string cells = RowText(video, row);
    for (std::size_t at = cells.find(text); at != std::string::npos;
         at = cells.find(text, at + 1)) {
      bool plain = true;
      for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t attribute = video.At(static_cast<int>(at + i) + 1, row).attribute;
        plain = plain && (attribute == 0x07 || attribute == 0x0F);
      }
      if (plain) return true;
    }
  }
  return false;
}

TEST(LogoImage, ShowsNameAndVersionInUpperRows) {
  const VideoMemory video = LogoOnScreen();
  EXPECT_TRUE(ShownPlainlyInUpperRows(video, "Kolvare"));
  EXPECT_TRUE(ShownPlainlyInUpperRows(video, "1.0"));
}

TEST(LogoImage, CellsWrittenLaterAreBlank) {
  const VideoMemory video = LogoOnScreen();
  const struct {
    int row, first, last;
  } regions[] = {{5, 15, 44},  {6, 15, 56},  {7, 15, 79},  {8, 11, 45}, {9, 11, 30},
                 {10, 11, 30}, {11, 11, 59}, {12, 79, 79}, {13, 79, 79}};
  for (const auto& region : regions) {
    for (int column = region.first; column <= region.last; ++column) {
      const Cell& cell = video.At(column, region.row);
      EXPECT_TRUE(cell.character == 0x00 || cell.character == ' ')
          << "row " << region.row << " column " << column;
      EXPECT_EQ(cell.attribute, 0x07) << "row " << region.row << " column " << column;
    }
  }
}

}  // namespace
}  // namespace kolvare::testing
