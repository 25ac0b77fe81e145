// The directory search on real directories: which entries count as files, that nothing blocks on a
// FIFO, and that a missing directory ends the search at once.
#include "platform/dos/directory_search.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

// Every name the search reports, sorted, so tests do not depend on the directory's order.
std::vector<std::string> FoundNames(const std::string& mask) {
  std::vector<std::string> names;
  DirectorySearch search;
  for (int code = SearchFirst(mask, SearchAttribute::kArchive, search); code == 0;
       code = SearchNext(search))
    names.push_back(search.Name());
  std::sort(names.begin(), names.end());
  return names;
}

void MakeSocket(const std::string& path) {
  const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(descriptor, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(descriptor);
}

// One directory with an entry of every kind; only art.ans, ro.ans and link.ans are files.
class MixedDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteWholeFile(dir / "art.ans", "art");
    WriteWholeFile(dir / "ro.ans", "read-only");
    chmod((dir / "ro.ans").c_str(), 0444);
    WriteWholeFile(dir / ".hidden.ans", "hidden");
    std::filesystem::create_directory(dir / "sub.ans");
    ASSERT_EQ(mkfifo((dir / "pipe.ans").c_str(), 0644), 0);
    MakeSocket(dir / "sock.ans");
    std::filesystem::create_symlink(dir / "art.ans", dir / "link.ans");
    std::filesystem::create_directory_symlink(dir / "sub.ans", dir / "dirlink.ans");
    std::filesystem::create_symlink(dir / "gone.ans", dir / "dead.ans");
  }

  TempDir dir;
};

TEST_F(MixedDirectory, FindsRegularFilesAndLinksToThemOnly) {
  const std::vector<std::string> expected{"art.ans", "link.ans", "ro.ans"};
  EXPECT_EQ(FoundNames(dir / "*.*"), expected);
  EXPECT_EQ(FoundNames(dir / "*.ANS"), expected);
}

// Named exactly, an entry that is not a file is still not found, and the FIFO is not opened.
TEST_F(MixedDirectory, NamingAnEntryThatIsNoFileFindsNothing) {
  for (const char* name :
       {".hidden.ans", "sub.ans", "pipe.ans", "sock.ans", "dirlink.ans", "dead.ans"}) {
    DirectorySearch search;
    EXPECT_NE(SearchFirst(dir / name, SearchAttribute::kArchive, search), 0) << name;
  }
  DirectorySearch search;
  EXPECT_NE(SearchFirst("/dev/null", SearchAttribute::kArchive, search), 0);
}

TEST_F(MixedDirectory, NamingAFileFindsItAndThenNoMore) {
  DirectorySearch search;
  ASSERT_EQ(SearchFirst(dir / "ro.ans", SearchAttribute::kArchive, search), 0);
  EXPECT_EQ(search.Name(), "ro.ans");
  EXPECT_NE(SearchNext(search), 0);
}

TEST(DirectorySearch, AMissingOrUnreadableDirectoryEndsTheSearchAtOnce) {
  TempDir dir;
  WriteWholeFile(dir / "file", "x");
  for (const std::string& mask : {dir / "missing/*.*", dir / "file/*.*", dir / "missing/README"}) {
    DirectorySearch search;
    EXPECT_NE(SearchFirst(mask, SearchAttribute::kArchive, search), 0) << mask;
    EXPECT_NE(SearchNext(search), 0) << mask;
  }
}

TEST(DirectorySearch, AnExactNameWinsOverOtherCases) {
  TempDir dir;
  WriteWholeFile(dir / "README", "upper");
  WriteWholeFile(dir / "readme", "lower");
  EXPECT_EQ(FoundNames(dir / "readme"), std::vector<std::string>{"readme"});
  EXPECT_EQ(FoundNames(dir / "ReadMe"), (std::vector<std::string>{"README", "readme"}));
}

TEST(DirectorySearch, ReportsLongAndUtf8NamesWhole) {
  TempDir dir;
  const std::string longName = std::string(200, 'x') + ".ans";
  const std::string utf8Name = "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.ans";
  WriteWholeFile(dir / longName, "");
  WriteWholeFile(dir / utf8Name, "");
  EXPECT_EQ(FoundNames(dir / "*.ans"), (std::vector<std::string>{utf8Name, longName}));
  EXPECT_EQ(FoundNames(dir / longName), std::vector<std::string>{longName});
}

}  // namespace
}  // namespace kolvare::testing
