// A rewrite of a large file's trailer killed with SIGKILL at many moments: before it starts, at
// every twentieth of the copy's growth, while the complete copy is flushed and renamed, and after.
// Whatever the moment, the file must exist under its own name, whole, holding either its old bytes
// or its new ones. A partial copy beside it is allowed (nothing can remove it after SIGKILL) and
// counted. The tally of each run is printed and kept as test properties.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/files.h"
#include "tests/support/console_rig.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"
#include "trailer/trailer_store.h"

namespace kolvare::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

constexpr std::size_t kFileBytes = 32 * 1024 * 1024;
constexpr int kCopySteps = 20;
constexpr const char* kName = "ART.ANS";

std::string Content() {
  std::string content(kFileBytes - 1 - 5 - 3 * 64 - 128, '\xB1');
  for (std::size_t i = 80; i < content.size(); i += 81) content[i] = '\n';
  return content + "\x1A";
}

std::string Trailer(const std::string& title) {
  RecordFields fields;
  fields.title = title;
  fields.comments = 3;
  return CommentBlockBytes(NumberedLines(3)) + RecordBytes(fields);
}

// The whole file in one read; ReadWholeFile's character loop is too slow for 32 MiB many times.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(fs::file_size(path), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// When the kill comes: once the copy beside the file holds `copyBytes` (when set), after `delay`.
struct KillPoint {
  std::optional<std::uintmax_t> copyBytes;
  microseconds delay;
};

// From before the rewrite starts, through the copy, to the flush, rename and after.
std::vector<KillPoint> KillPoints(std::uintmax_t copyBytes) {
  std::vector<KillPoint> points;
  for (const int us : {0, 200, 500, 1000}) points.push_back({std::nullopt, microseconds(us)});
  for (int step = 0; step < kCopySteps; ++step)
    points.push_back({copyBytes * step / kCopySteps, microseconds(0)});
  for (const int us : {0, 1000, 3000, 10000, 30000, 100000})
    points.push_back({copyBytes, microseconds(us)});
  return points;
}

// What the program does for the key: the panel's display pass, then the rewrite.
using Rewrite = std::function<void(TrailerStore&, const std::string&)>;

struct Tally {
  int tried = 0;
  int oldBytes = 0;
  int newBytes = 0;
  int copiesLeft = 0;
  int missed = 0;  // copy sizes the rewrite passed unseen
};

class KilledRewrite {
 public:
  // The untouched file stays linked in a directory of its own: a rewrite never writes into the
  // file it replaces, so linking it back gives each kill a fresh file at no cost.
  KilledRewrite(const std::string& before, std::string after, Rewrite rewrite)
      : before_(before), after_(std::move(after)), rewrite_(std::move(rewrite)) {
    fs::create_directory(keep_);
    WriteWholeFile(keep_ / kName, before);
  }

  // A rewrite that wrote into the file it replaces would spoil every later kill point.
  bool UntouchedIsWhole() const { return Bytes(keep_ / kName) == before_; }

  void Kill(const KillPoint& point, Tally& tally) {
    fs::remove(path_);
    fs::create_hard_link(keep_ / kName, path_);
    const pid_t child = Start();
    // On a busy machine the rewrite may finish between two looks; the kill then comes after it.
    if (point.copyBytes && !CopyReaches(child, *point.copyBytes)) ++tally.missed;
    std::this_thread::sleep_for(point.delay);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ++tally.tried;

    ASSERT_TRUE(fs::is_regular_file(path_)) << "the file is gone";
    const std::uintmax_t size = fs::file_size(path_);
    if (size == before_.size() && Bytes(path_) == before_) {
      ++tally.oldBytes;
    } else if (size == after_.size() && Bytes(path_) == after_) {
      ++tally.newBytes;
    } else {
      ADD_FAILURE() << "a kill left " << size << " bytes, neither the old file (" << before_.size()
                    << ") nor the new one (" << after_.size() << ")";
    }
    for (const auto& entry : fs::directory_iterator(directory_.Path())) {
      if (entry.path() == path_ || entry.path() == keep_) continue;
      ++tally.copiesLeft;
      fs::remove(entry.path());
    }
  }

 private:
  pid_t Start() {
    const pid_t child = fork();
    if (child == 0) {
      ThrowingStopper stopper;
      FileSystem files(stopper);
      TrailerStore store(files);
      try {
        rewrite_(store, path_);
      } catch (...) {
        _exit(1);
      }
      _exit(0);
    }
    return child;
  }

  // Watches the directory for the copy until it holds `bytes`; false when the rewrite ended first.
  bool CopyReaches(pid_t child, std::uintmax_t bytes) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      for (const auto& entry : fs::directory_iterator(directory_.Path())) {
        if (entry.path() == path_ || entry.path() == keep_) continue;
        std::error_code gone;
        const std::uintmax_t size = fs::file_size(entry.path(), gone);
        if (!gone && size >= bytes) return true;
      }
      int status;
      if (waitpid(child, &status, WNOHANG) == child) return false;
    }
    return false;
  }

  TempDir directory_;
  fs::path keep_ = directory_.Path() / "untouched";
  std::string path_ = directory_ / kName;
  std::string before_;
  std::string after_;
  Rewrite rewrite_;
};

Tally KillAtEveryPoint(KilledRewrite& rewrite, std::uintmax_t copyBytes, const char* what) {
  Tally tally;
  for (const KillPoint& point : KillPoints(copyBytes)) {
    rewrite.Kill(point, tally);
    if (::testing::Test::HasFatalFailure()) break;
  }
  EXPECT_TRUE(rewrite.UntouchedIsWhole()) << "the replaced file was written into";
  std::printf(
      "%s: %d kill points: %d left the old file, %d the new one, %d a partial copy (%d missed)\n",
      what, tally.tried, tally.oldBytes, tally.newBytes, tally.copiesLeft, tally.missed);
  ::testing::Test::RecordProperty("kill_points", tally.tried);
  ::testing::Test::RecordProperty("old_file", tally.oldBytes);
  ::testing::Test::RecordProperty("new_file", tally.newBytes);
  ::testing::Test::RecordProperty("copies_left", tally.copiesLeft);
  ::testing::Test::RecordProperty("missed", tally.missed);
  return tally;
}

void ShowThenStrip(TrailerStore& store, const std::string& path) {
  if (!store.HasSauce(path)) return;
  store.ReadSauce(path);
  store.StripSauce(path);
}

void ShowEditThenWrite(TrailerStore& store, const std::string& path) {
  if (!store.HasSauce(path)) return;
  store.ReadSauce(path);
  std::memcpy(store.record.title.data(), "Retitled", 8);
  store.WriteSauce(path);
}

void ExpectEveryOutcome(const Tally& tally) {
  EXPECT_EQ(tally.tried, static_cast<int>(KillPoints(1).size()));
  EXPECT_GT(tally.oldBytes, 0) << "no kill landed before the rename";
  EXPECT_GT(tally.newBytes, 0) << "no kill landed after the rename";
  EXPECT_GE(tally.copiesLeft, kCopySteps / 2) << "the kills missed the copy";
}

TEST(CrashSafety, RemovalKilledAnywhereLeavesTheOldFileOrTheNewOne) {
  const std::string content = Content();
  KilledRewrite removal(content + Trailer("Title"), content, ShowThenStrip);
  ExpectEveryOutcome(KillAtEveryPoint(removal, content.size(), "removal"));
}

TEST(CrashSafety, ReplacementKilledAnywhereLeavesTheOldFileOrTheNewOne) {
  const std::string content = Content();
  const std::string after = content + Trailer("Retitled");
  KilledRewrite replacement(content + Trailer("Title"), after, ShowEditThenWrite);
  ExpectEveryOutcome(KillAtEveryPoint(replacement, after.size(), "replacement"));
}

}  // namespace
}  // namespace kolvare::testing
