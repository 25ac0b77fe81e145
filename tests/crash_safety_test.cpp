// A trailer change killed with SIGKILL at every point of it: the test follows the child system
// call by system call and kills it at each stop in turn (before a call runs, and after), from the
// display pass to the flush, until a run gets through unkilled. Whatever the point, the file must
// end in its old trailer or its new one with the content in front untouched: exactly its old bytes
// or its new ones, or, only for a tail shorter than the old one, the new trailer with the content
// and the staged bytes still in front (see trailer/tail_rewrite.cpp). The tally of each run is
// printed and kept as test properties.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos/files.h"
#include "tests/support/console_rig.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/traced_child.h"
#include "trailer/trailer_store.h"

namespace kolvare::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kContentBytes = 64 * 1024;

std::string Content() {
  std::string content(kContentBytes, '\xB1');
  for (std::size_t i = 80; i < content.size(); i += 81) content[i] = '\n';
  return content;
}

std::string Trailer(const std::string& title, int lines) {
  RecordFields fields;
  fields.title = title;
  fields.comments = static_cast<std::uint8_t>(lines);
  return (lines > 0 ? CommentBlockBytes(NumberedLines(lines)) : "") + RecordBytes(fields);
}

void PutFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(fs::file_size(path), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// What the keys do after the display, and the file before and after.
struct Change {
  const char* name;
  std::string before;
  std::string content;     // what stands in front of the new tail
  std::string newTrailer;  // the new block and record; with `content`, the file after
  std::string newTail;     // what follows `content`: the marker when added, then newTrailer
  std::function<void(TrailerStore&, const std::string&)> keys;

  std::string After() const { return content + newTail; }
};

void Retitle(TrailerStore& store, const std::string& path) {
  std::memcpy(store.record.title.data(), "Retitled", 8);
  store.WriteSauce(path);
}

std::vector<Change> Changes() {
  const std::string content = Content();
  const std::string marked = content + "\x1A";
  const std::string retitled = Trailer("Retitled", 3);
  RecordFields fresh;
  fresh.title = "Fresh";
  const std::string freshRecord = RecordBytes(fresh);
  return {
      {"removal", marked + Trailer("Title", 3), marked, "", "",
       [](TrailerStore& store, const std::string& path) { store.StripSauce(path); }},
      {"replacement", marked + Trailer("Title", 3), marked, retitled, retitled, Retitle},
      {"replacement adding the marker", content + Trailer("Title", 3), content, retitled,
       "\x1A" + retitled, Retitle},
      {"new record", content, content, freshRecord, "\x1A" + freshRecord,
       [freshRecord](TrailerStore& store, const std::string& path) {
         std::memcpy(&store.record, freshRecord.data(), freshRecord.size());
         store.WriteSauce(path);
       }},
      {"shorter tail: Comments lowered to 0", marked + Trailer("Title", 3), marked,
       Trailer("Title", 0), Trailer("Title", 0),
       [](TrailerStore& store, const std::string& path) {
         store.record.comments = 0;
         store.WriteSauce(path);
       }},
  };
}

struct Tally {
  int tried = 0;
  int oldBytes = 0;
  int newBytes = 0;
  int staged = 0;  // the new trailer, the staged bytes still in front of it
};

void Judge(const Change& change, const std::string& left, Tally& tally) {
  if (left == change.before) {
    ++tally.oldBytes;
  } else if (left == change.After()) {
    ++tally.newBytes;
  } else if (change.newTail.size() < change.before.size() - change.content.size() &&
             left.size() > change.After().size() &&
             left.compare(0, change.After().size(), change.After()) == 0 &&
             left.compare(left.size() - change.newTrailer.size(), std::string::npos,
                          change.newTrailer) == 0) {
    ++tally.staged;
  } else {
    ADD_FAILURE() << "a kill left " << left.size() << " bytes, neither the old file ("
                  << change.before.size() << ") nor the new one (" << change.After().size() << ")";
  }
}

void PrintTo(const Change& change, std::ostream* out) {
  *out << change.name;
}

class CrashSafety : public ::testing::TestWithParam<Change> {};

TEST_P(CrashSafety, KilledAtAnyPointTheFileEndsInItsOldTrailerOrItsNewOne) {
  const Change& change = GetParam();
  {
    TempDir directory;
    const std::string path = directory / "ART.ANS";
    Tally tally;
    for (int killAt = 0;; ++killAt) {
      PutFile(path, change.before);
      const TracedResult run = RunTraced(
          [&] {
            ThrowingStopper stopper;
            FileSystem files(stopper);
            TrailerStore store(files);
            store.ReadSauce(path);
            change.keys(store, path);
          },
          [&](const SystemCallStop& stop) {
            return stop.index == killAt ? AtStop::Kill : AtStop::Continue;
          });
      if (!run.traced) GTEST_SKIP() << "tracing is not allowed here";
      ++tally.tried;
      Judge(change, Bytes(path), tally);
      EXPECT_EQ(fs::directory_iterator(directory.Path())->path(), path) << "another name appeared";
      if (!run.killed) {
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(Bytes(path), change.After()) << "the change did not finish";
        break;
      }
    }
    std::printf("%s: %d kill points: %d left the old file, %d the new one, %d the staged one\n",
                change.name, tally.tried, tally.oldBytes, tally.newBytes, tally.staged);
    ::testing::Test::RecordProperty("kill_points", tally.tried);
    ::testing::Test::RecordProperty("old_file", tally.oldBytes);
    ::testing::Test::RecordProperty("new_file", tally.newBytes);
    ::testing::Test::RecordProperty("staged", tally.staged);
    EXPECT_GT(tally.oldBytes, 0) << "no kill landed before the change";
    EXPECT_GT(tally.newBytes, 1) << "no kill landed after the change";
  }
}

INSTANTIATE_TEST_SUITE_P(CrashSafety, CrashSafety, ::testing::ValuesIn(Changes()),
                         [](const auto& info) {
                           std::string name;
                           for (const char c : std::string(info.param.name))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

}  // namespace
}  // namespace kolvare::testing
