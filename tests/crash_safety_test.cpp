// A trailer change killed with SIGKILL at every point of it: the test follows the child system
// call by system call and kills it at each stop in turn (before a call runs, and after), from the
// display pass to the flush, until a run gets through unkilled. Whatever the point, the file must
// be exactly its old bytes or its new ones, or, for a tail shorter than the old one, the stage of
// the new trailer byte for byte, which every reader takes for the new trailer (see
// trailer/tail_rewrite.cpp); a file a kill left staged may also be its old trailer with the stage
// cut. The tally of each run is printed and kept as test properties.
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
#include "tests/support/fixed_clock.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/stage_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/traced_child.h"
#include "trailer/examine_trailer.h"
#include "trailer/trailer_change.h"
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

// What runs on the file, and the file before and after.
struct Change {
  const char* name;
  std::string before;
  std::string completedBefore;  // for a file left staged: the old trailer with the stage cut
  std::string content;          // what stands in front of the new tail
  std::string newTrailer;       // the new block and record; with `content`, the file after
  std::string newTail;          // what follows `content`: the marker when added, then newTrailer
  std::function<void(FileSystem&, const std::string&)> run;

  std::string After() const { return content + newTail; }
  const std::string& OldPlain() const { return completedBefore.empty() ? before : completedBefore; }
  // The stage the shorter tail passes through; none when the new tail is not shorter.
  std::string Staged() const {
    if (newTail.empty() || After().size() >= OldPlain().size()) return "";
    return StagedFile(After(), newTrailer.size(), OldPlain().size());
  }
};

// The display pass, then the change of the file as shown.
std::function<void(FileSystem&, const std::string&)> Browser(TrailerEdit edit) {
  return [edit](FileSystem& files, const std::string& path) {
    TrailerStore store(files);
    store.ReadSauce(path);
    const FixedClock clock;
    ChangeTrailer(files, path, edit, clock, store.ShownTail());
  };
}

// A command for scripts, as --title, --comments-from and --strip run it.
std::function<void(FileSystem&, const std::string&)> Script(TrailerEdit change) {
  return [change](FileSystem& files, const std::string& path) {
    const FixedClock clock;
    ChangeTrailer(files, path, change, clock);
  };
}

std::vector<CommentLine> ScriptLines(int count) {
  std::vector<CommentLine> lines;
  for (const std::string& text : NumberedLines(count)) {
    const std::string padded = Padded(text, kCommentLineBytes);
    CommentLine& line = lines.emplace_back();
    std::memcpy(line.data(), padded.data(), line.size());
  }
  return lines;
}

std::vector<Change> Changes() {
  const std::string content = Content();
  const std::string marked = content + "\x1A";
  const std::string retitled = Trailer("Retitled", 3);
  RecordFields fresh = NewRecordFields(content.size());
  fresh.title = "Fresh";
  const std::string freshRecord = RecordBytes(fresh);
  TrailerChange threeLines;
  threeLines.comments = ScriptLines(3);
  TrailerChange oneLine;
  oneLine.comments = ScriptLines(1);
  TrailerChange titled;
  titled.title = kolvare::Bytes<35>{};
  std::memcpy(titled.title->data(), Padded("Retitled", 35).data(), 35);
  TrailerChange freshTitle;
  freshTitle.title = kolvare::Bytes<35>{};
  std::memcpy(freshTitle.title->data(), Padded("Fresh", 35).data(), 35);
  TrailerChange noLines;
  noLines.comments.emplace();
  // The stage a kill left when lowering 40 lines to 3.
  const std::string threeOfForty = marked + Trailer("Title", 3);
  const std::string staged =
      StagedFile(threeOfForty, Trailer("Title", 3).size(), (marked + Trailer("Title", 40)).size());
  return {
      {"removal", marked + Trailer("Title", 3), "", marked, "", "", Browser(TrailerRemoval{})},
      {"replacement", marked + Trailer("Title", 3), "", marked, retitled, retitled,
       Browser(titled)},
      {"replacement adding the marker", content + Trailer("Title", 3), "", content, retitled,
       "\x1A" + retitled, Browser(titled)},
      {"new record", content, "", content, freshRecord, "\x1A" + freshRecord, Browser(freshTitle)},
      {"shorter tail in the browser: Comments lowered to 0", marked + Trailer("Title", 3), "",
       marked, Trailer("Title", 0), Trailer("Title", 0), Browser(noLines)},
      {"shorter tail from a script: 40 lines lowered to 3", marked + Trailer("Title", 40), "",
       marked, Trailer("Title", 3), Trailer("Title", 3), Script(threeLines)},
      {"the browser's Enter on a file left staged", staged, threeOfForty, marked, retitled,
       retitled, Browser(titled)},
      {"the browser's Alt-E on a file left staged", staged, "", marked, "", "",
       Browser(TrailerRemoval{})},
      {"a script's title on a file left staged", staged, threeOfForty, marked, retitled, retitled,
       Script(titled)},
      {"a script lowering a file left staged again, to 1 line", staged, threeOfForty, marked,
       Trailer("Title", 1), Trailer("Title", 1), Script(oneLine)},
  };
}

struct Tally {
  int tried = 0;
  int oldBytes = 0;
  int completed = 0;  // the old trailer with its stage cut
  int newBytes = 0;
  int staged = 0;  // the stage of the new trailer
};

// A stage must also read as the new trailer, with the content and the marker in front of it.
void ExpectReadAsTheNewTrailer(const Change& change, const std::string& path) {
  ThrowingStopper stopper;
  FileSystem files(stopper);
  const std::optional<kolvare::Trailer> trailer = ExamineTrailer(files, path).trailer;
  ASSERT_TRUE(trailer);
  EXPECT_EQ(trailer->layout.keptLength, change.After().size() - change.newTrailer.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&trailer->record), 128),
            change.newTrailer.substr(change.newTrailer.size() - 128));
}

void Judge(const Change& change, const std::string& path, Tally& tally) {
  const std::string left = Bytes(path);
  if (left == change.before) {
    ++tally.oldBytes;
  } else if (left == change.completedBefore) {
    ++tally.completed;
  } else if (left == change.After()) {
    ++tally.newBytes;
  } else if (!change.Staged().empty() && left == change.Staged()) {
    ++tally.staged;
    ExpectReadAsTheNewTrailer(change, path);
  } else {
    ADD_FAILURE() << "a kill left " << left.size() << " bytes, neither the old file ("
                  << change.before.size() << ") nor the new one (" << change.After().size()
                  << ") nor its stage";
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
            change.run(files, path);
          },
          [&](const SystemCallStop& stop) {
            return stop.index == killAt ? AtStop::Kill : AtStop::Continue;
          });
      if (!run.traced) GTEST_SKIP() << "tracing is not allowed here";
      ++tally.tried;
      Judge(change, path, tally);
      EXPECT_EQ(fs::directory_iterator(directory.Path())->path(), path) << "another name appeared";
      if (!run.killed) {
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(Bytes(path), change.After()) << "the change did not finish";
        break;
      }
    }
    std::printf(
        "%s: %d kill points: %d left the old file, %d its trailer with the stage cut, %d the new "
        "one, %d its stage\n",
        change.name, tally.tried, tally.oldBytes, tally.completed, tally.newBytes, tally.staged);
    ::testing::Test::RecordProperty("kill_points", tally.tried);
    ::testing::Test::RecordProperty("old_file", tally.oldBytes);
    ::testing::Test::RecordProperty("stage_cut", tally.completed);
    ::testing::Test::RecordProperty("new_file", tally.newBytes);
    ::testing::Test::RecordProperty("staged", tally.staged);
    EXPECT_GT(tally.oldBytes, 0) << "no kill landed before the change";
    EXPECT_GT(tally.newBytes, 1) << "no kill landed after the change";
    if (!change.Staged().empty()) {
      EXPECT_GT(tally.staged, 0) << "no kill landed on the stage";
    }
    if (!change.completedBefore.empty()) {
      EXPECT_GT(tally.completed, 0) << "no kill landed between the stage's cut and the change";
    }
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
