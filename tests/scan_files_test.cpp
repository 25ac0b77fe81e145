// The directory scan on real temporary directories: which files the argument selects, in which
// order, the paths later operations use, and the count line the user watches on row 5.
#include "catalogue/scan_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/browser/count_line.h"
#include "platform/dos/dos_error.h"
#include "tests/support/console_rig.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

// Works in `directory` for the life of the guard; a relative argument is read from there.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& directory)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~InDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

class ScanFilesTest : public ::testing::Test {
 protected:
  int Scan(std::vector<std::string> arguments) {
    const CommandLine commandLine(std::move(arguments));
    return ScanFiles(entries, heap, commandLine,
                     [this](int count) { ShowCount(rig.console, count, heap); });
  }

  // The paths of the listed entries in list order, as disk operations will use them.
  std::vector<std::string> ListedPaths() const {
    std::vector<std::string> paths;
    for (const FileEntry* entry = entries.head; entry != nullptr; entry = entry->next)
      paths.push_back(EntryPath(entries, *entry));
    return paths;
  }

  std::string CountLine() const { return CellsText(rig.video, 5, 15, 44); }

  void MakeFiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) WriteWholeFile(dir / name, name);
  }

  TempDir dir;
  ConsoleRig rig;
  Heap heap;
  EntryList entries;
};

TEST_F(ScanFilesTest, WithoutArgumentListsTheCurrentDirectoryInNameOrder) {
  MakeFiles({"zed.ans", "README", "Art.ANS", "readme.txt"});
  {
    InDirectory here(dir.Path());
    Scan({});
  }
  EXPECT_EQ(entries.listDirectory, "");
  EXPECT_EQ(ListedPaths(),
            (std::vector<std::string>{"Art.ANS", "README", "readme.txt", "zed.ans"}));
}

// Only regular files, and links to them, are listed; the link is listed under its own name.
TEST_F(ScanFilesTest, SkipsHiddenFilesDirectoriesFifosAndLinksToDirectories) {
  MakeFiles({"a.ans", ".hidden"});
  chmod((dir / "a.ans").c_str(), 0444);
  std::filesystem::create_directory(dir / "sub");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  std::filesystem::create_symlink(dir / "a.ans", dir / "b-link.ans");
  std::filesystem::create_directory_symlink(dir / "sub", dir / "c-link");
  Scan({dir.Path().string() + "/"});
  EXPECT_EQ(ListedPaths(), (std::vector<std::string>{dir / "a.ans", dir / "b-link.ans"}));
}

struct DirectoryCase {
  const char* name;
  std::string separator;
};

class DirectoryArgumentTest : public ScanFilesTest,
                              public ::testing::WithParamInterface<DirectoryCase> {};

// A trailing "/" or "\" names a directory, and so does a directory's bare name; the files are
// then reached in that directory.
TEST_P(DirectoryArgumentTest, ListsTheDirectoryAndReachesItsFiles) {
  std::filesystem::create_directory(dir / "art");
  WriteWholeFile(dir / "art/B.ANS", "bee");
  WriteWholeFile(dir / "art/a.ans", "ay");
  WriteWholeFile(dir / "outside.ans", "no");
  {
    InDirectory here(dir.Path());
    Scan({"art" + GetParam().separator});
    EXPECT_EQ(entries.listDirectory, "art/");
    EXPECT_EQ(ListedPaths(), (std::vector<std::string>{"art/a.ans", "art/B.ANS"}));
    EXPECT_EQ(ReadWholeFile(EntryPath(entries, *entries.head)), "ay");
  }
}

INSTANTIATE_TEST_SUITE_P(Scan, DirectoryArgumentTest,
                         ::testing::Values(DirectoryCase{"Slash", "/"},
                                           DirectoryCase{"Backslash", "\\"},
                                           DirectoryCase{"NoSeparator", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanFilesTest, BackslashesAnywhereInTheArgumentSeparateDirectories) {
  std::filesystem::create_directories(dir / "art/old");
  WriteWholeFile(dir / "art/old/x.ans", "");
  Scan({(dir.Path() / "art").string() + "\\old\\*.ANS"});
  EXPECT_EQ(entries.listDirectory, dir / "art/old/");
  EXPECT_EQ(ListedPaths(), std::vector<std::string>{dir / "art/old/x.ans"});
}

TEST_F(ScanFilesTest, AMaskSelectsByExtensionInAnyCase) {
  MakeFiles({"one.ans", "TWO.ANS", "three.asc", "four.ans.bak"});
  {
    InDirectory here(dir.Path());
    Scan({"*.ANS"});
  }
  EXPECT_EQ(entries.listDirectory, "");
  EXPECT_EQ(ListedPaths(), (std::vector<std::string>{"one.ans", "TWO.ANS"}));
}

TEST_F(ScanFilesTest, AMaskEndingInADotListsNamesWithoutAnExtension) {
  MakeFiles({"README", "EMPTY", "README.TXT", "ART.ANS"});
  const std::string directory = dir.Path().string() + "/";
  Scan({directory + "*."});
  EXPECT_EQ(ListedPaths(), (std::vector<std::string>{directory + "EMPTY", directory + "README"}));
  entries = {};
  Scan({directory + "READ*."});
  EXPECT_EQ(ListedPaths(), (std::vector<std::string>{directory + "README"}));
}

TEST_F(ScanFilesTest, AMaskWithADirectoryListsThereAndKeepsTheDirectory) {
  std::filesystem::create_directory(dir / "art");
  MakeFiles({"art/one.ans", "art/two.txt", "top.ans"});
  const std::string art = dir / "art/";
  Scan({art + "*.ans"});
  EXPECT_EQ(entries.listDirectory, art);
  EXPECT_EQ(ListedPaths(), std::vector<std::string>{art + "one.ans"});
}

TEST_F(ScanFilesTest, ASingleNameListsThatFileInAnyCase) {
  MakeFiles({"README", "README.TXT"});
  Scan({dir / "readme"});
  EXPECT_EQ(ListedPaths(), std::vector<std::string>{dir / "README"});
}

// A name with wildcards is a mask, whatever directory bears it; a plain name that is neither a
// file nor a directory is a mask that matches nothing, not a failed search.
TEST_F(ScanFilesTest, OnlyAPlainNameOfADirectoryIsTakenForIt) {
  std::filesystem::create_directory(dir / "a*");
  MakeFiles({"a*/inside.ans", "apple.ans"});
  EXPECT_EQ(Scan({dir / "a*"}), 0);
  EXPECT_EQ(ListedPaths(), std::vector<std::string>{dir / "apple.ans"});
  entries = {};
  EXPECT_EQ(Scan({dir / "missing"}), 0);
  EXPECT_EQ(entries.head, nullptr);
}

TEST_F(ScanFilesTest, AMissingDirectoryListsNothingAndSaysThePathIsNotFound) {
  MakeFiles({"file.ans"});
  const std::string directory = dir.Path().string() + "/";
  for (const std::string& argument :
       {directory + "missing/", directory + "missing/*.ans", directory + "file.ans/"}) {
    entries = {};
    EXPECT_EQ(Scan({argument}), kPathNotFound) << argument;
    EXPECT_EQ(entries.head, nullptr);
    EXPECT_EQ(CountLine(), "   0 Files Found : Mem - 65520");
  }
}

// Names are shown cut to 12 characters in code page 437, and used whole on disk; two names
// alike in their first 12 characters are still two entries.
TEST_F(ScanFilesTest, LongUtf8AndLowerCaseNamesAreShownCutAndUsedWhole) {
  const std::string longName = "a rather long file name.ans";
  const std::string twinName = "a rather long story.ans";
  const std::string utf8Name = "\xC3\xA9t\xC3\xA9.ans";
  MakeFiles({twinName, longName, utf8Name, "lower.ans"});
  Scan({dir.Path().string() + "/"});
  std::vector<std::string> shown;
  for (const FileEntry* entry = entries.head; entry != nullptr; entry = entry->next)
    shown.emplace_back(entry->name.begin(), entry->name.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"a rather lon", "a rather lon", "lower.ans   ",
                                             "\x82t\x82.ans     "}));
  EXPECT_EQ(ListedPaths(), (std::vector<std::string>{dir / longName, dir / twinName,
                                                     dir / "lower.ans", dir / utf8Name}));
  EXPECT_EQ(ReadWholeFile(EntryPath(entries, *entries.head->next)), twinName);
}

TEST_F(ScanFilesTest, TheCountLineShowsFilesAndFreeMemoryInTheCurrentAttribute) {
  MakeFiles({"a", "b", "c"});
  rig.console.SetForeground(14);
  rig.console.SetBackground(1);
  Scan({dir.Path().string() + "/"});
  EXPECT_EQ(CountLine(), "   3 Files Found : Mem - 65448");
  std::string yellowOnBlue = "1E";
  for (int column = 16; column <= 44; ++column) yellowOnBlue += " 1E";
  EXPECT_EQ(RowAttributes(rig.video, 5, 15, 44), yellowOnBlue);
  EXPECT_EQ(CellsText(rig.video, 5, 1, 14) + CellsText(rig.video, 5, 45, 80), std::string(50, ' '));
  EXPECT_EQ(rig.device.progressCalls, 4);  // the line is painted before the search and per file
}

// The directory gives its names in hash order, never sorted: every name must still land in its
// place, once, with both links right, however far from the head that place is.
TEST_F(ScanFilesTest, AFullHeapOfNamesInShuffledOrderIsListedInNameOrderLinkedBothWays) {
  std::vector<std::string> names;
  for (int i = 0; i < 2730; ++i) {
    const std::string stem = (i % 3 == 0 ? "art" : i % 3 == 1 ? "ART" : "Art") + std::to_string(i);
    names.push_back(i % 7 == 0 ? stem : stem + ".ANS");
  }
  std::shuffle(names.begin(), names.end(), std::mt19937(7));
  MakeFiles(names);
  Scan({dir.Path().string() + "/"});

  std::vector<std::string> listed;
  const FileEntry* previous = nullptr;
  for (const FileEntry* entry = entries.head; entry != nullptr; entry = entry->next) {
    ASSERT_EQ(entry->prev, previous) << entry->fileName;
    if (previous != nullptr) {
      ASSERT_LT(CompareNames(*previous, *entry), 0) << entry->fileName;
    }
    listed.push_back(entry->fileName);
    previous = entry;
  }
  std::sort(names.begin(), names.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, names);
}

// The pool only sets the Mem figure: past it every file is still listed and Mem stays at 0.
TEST_F(ScanFilesTest, PastTheDosEntryPoolEveryFileIsListedWithMemAtZero) {
  for (int i = 0; i < 2731; ++i) WriteWholeFile(dir / ("F" + std::to_string(i) + ".ANS"), "");
  std::map<int, std::string> lines;
  const CommandLine commandLine({dir.Path().string() + "/"});
  ScanFiles(entries, heap, commandLine, [this, &lines](int count) {
    ShowCount(rig.console, count, heap);
    if (count >= 2729) lines[count] = CountLine();
  });
  EXPECT_EQ(lines, (std::map<int, std::string>{{2729, "2729 Files Found : Mem -    24"},
                                               {2730, "2730 Files Found : Mem -     0"},
                                               {2731, "2731 Files Found : Mem -     0"}}));
  EXPECT_EQ(ListedPaths().size(), 2731u);
}

// A count of more than 4 digits widens its field and moves the rest of the line along.
TEST_F(ScanFilesTest, ASixDigitCountWidensTheCountLine) {
  const int count = 123456;
  for (int i = 0; i < count; ++i) NewEntry(heap, "F");
  ShowCount(rig.console, count, heap);
  EXPECT_EQ(CellsText(rig.video, 5, 15, 47), "123456 Files Found : Mem -     0 ");
}

}  // namespace
}  // namespace kolvare::testing
