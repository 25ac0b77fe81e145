// A directory far larger than the DOS entry pool held, through Main with scripted keys: every
// file listed in name order and linked both ways, the count line past a 16-bit count, and the
// last file reached by Down and shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "tests/support/console_rig.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

constexpr int kFiles = 50000;

std::string NumberedName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "F%05d.ANS", number);
  return name;
}

TEST(LargeDirectory, EveryFileIsListedInOrderAndDownReachesTheLast) {
  TempDir directory;
  for (int number = kFiles - 1; number >= 0; --number)
    WriteWholeFile(directory / NumberedName(number), "");
  ConsoleRig rig;
  FileSystem files{rig.stopper};
  Heap heap;
  FixedClock clock;
  const CommandLine commandLine({directory.Path().string() + "/"});
  Session session{rig.console, files, heap, clock, commandLine};
  rig.device.ThenType(std::vector<KeyWord>(kFiles - 1, key::kDown));
  rig.device.ThenType({key::kDown});
  rig.device.ThenType({key::kEsc});
  Main(session);

  int listed = 0;
  const FileEntry* previous = nullptr;
  for (const FileEntry* entry = session.entries.head; entry != nullptr; entry = entry->next) {
    ASSERT_EQ(entry->fileName, NumberedName(listed));
    ASSERT_EQ(entry->prev, previous) << entry->fileName;
    previous = entry;
    ++listed;
  }
  EXPECT_EQ(listed, kFiles);

  const std::vector<VideoMemory>& screens = rig.device.screensAtWait;
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(CellsText(screens[0], 5, 15, 45), "50000 Files Found : Mem -     0");
  EXPECT_EQ(CellsText(screens[0], 6, 15, 26), "F00000.ANS  ");
  EXPECT_EQ(CellsText(screens[1], 6, 15, 26), "F49999.ANS  ");
  EXPECT_EQ(CellsText(screens[2], 6, 15, 26), "F49999.ANS  ");  // Down on the last stays
}

}  // namespace
}  // namespace kolvare::testing
