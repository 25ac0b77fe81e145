// A trailer change killed with SIGKILL at every point of it: the test follows the child system
// call by system call and kills it at each stop in turn (before a call runs, and after; calls that
// only map memory excepted), from the first display pass to the end of the run, until a run gets
// through unkilled. Every change is
// reached as the program reaches it: the browser's keys in a whole session, the scripts' options
// through the command line's entry. Whatever the point, the file must
// be exactly its old bytes or its new ones, or, for a tail shorter than the old one, the stage of
// the new trailer byte for byte, which every reader takes for the new trailer (see
// trailer/tail_rewrite.cpp); a file a kill left staged may also be its old trailer with the stage
// cut. The tally of each run is printed and kept as test properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/browser/browser.h"
#include "app/commands/script_command.h"
#include "platform/dos/files.h"
#include "tests/support/archive_kills.h"
#include "tests/support/console_rig.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/run_command.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/session_rig.h"
#include "tests/support/stage_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/traced_child.h"
#include "trailer/examine_trailer.h"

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

// The session the change runs in: the browser's, over the directory holding the file alone, and
// a directory of its own for the inputs the scripts read.
struct Rig {
  SessionRig session;
  TempDir inputs;
};

// What runs on the file, and the file before and after.
struct Change {
  const char* name;
  std::string before;
  std::string completedBefore;  // for a file left staged: the old trailer with the stage cut
  std::string content;          // what stands in front of the new tail
  std::string newTrailer;       // the new block and record; with `content`, the file after
  std::string newTail;          // what follows `content`: the marker when added, then newTrailer
  std::function<void(Rig&, const std::string&)> run;

  std::string After() const { return content + newTail; }
  const std::string& OldPlain() const { return completedBefore.empty() ? before : completedBefore; }
  // The stage the shorter tail passes through; none when the new tail is not shorter.
  std::string Staged() const {
    if (newTail.empty() || After().size() >= OldPlain().size()) return "";
    return StagedFile(After(), newTrailer.size(), OldPlain().size());
  }
};

// The browser, given these keys and then Esc.
std::function<void(Rig&, const std::string&)> Browser(std::vector<KeyWord> keys) {
  keys.push_back(key::kEsc);
  return [keys](Rig& rig, const std::string&) {
    rig.session.rig.device.ThenType(keys);
    Browse(rig.session.session);
  };
}

std::vector<KeyWord> Enter(const std::string& title) {
  std::vector<KeyWord> keys = {key::kEnter};
  for (const KeyWord key : Keys(title + "\r\r\r")) keys.push_back(key);
  return keys;
}

// A command for scripts with these arguments: "@PATH" stands for the file's path, in them and in
// the inputs, and "@NAME" for the input NAME, put in a directory of its own.
std::function<void(Rig&, const std::string&)> Script(
    std::vector<std::string> options,
    std::vector<std::pair<std::string, std::string>> inputs = {}) {
  return [options, inputs](Rig& rig, const std::string& path) {
    std::vector<std::string> arguments;
    for (const std::string& option : options) {
      arguments.push_back(option);
      if (option == "@PATH")
        arguments.back() = path;
      else if (option.starts_with("@"))
        arguments.back() = rig.inputs / option.substr(1);
    }
    for (auto [name, text] : inputs) {
      if (const std::size_t at = text.find("@PATH"); at != text.npos) text.replace(at, 5, path);
      WriteWholeFile(rig.inputs / name, text);
    }
    std::ostringstream out, err;
    const std::optional<int> status = RunScriptCommand(arguments, {out, err}, rig.session.clock);
    if (status != 0)
      throw std::runtime_error("status " + std::to_string(status.value_or(-1)) + ": " + err.str());
  };
}

// The browser's Alt-U after a change that left the file as it is now, whose file had before
// what `before` holds: the journal is given that change as a write would have left it.
std::function<void(Rig&, const std::string&)> UndoTo(std::string before) {
  return [before](Rig& rig, const std::string& path) {
    const std::string earlier = rig.inputs / "EARLIER";
    WriteWholeFile(earlier, before);
    Session& session = rig.session.session;
    ChangeOutcome asLeft{ChangeResult::Changed};
    asLeft.left = ExamineTrailer(session.files, path).tail;
    session.undo.Record(path, ExamineTrailer(session.files, earlier).tail, asLeft);
    Browser({MakeKeyWord(scan_code::kAltU, 0)})(rig, path);
  };
}

std::string LinesText(int count) {
  std::string text;
  for (const std::string& line : NumberedLines(count)) text += line + "\n";
  return text;
}

std::vector<Change> Changes() {
  const std::string content = Content();
  const std::string marked = content + "\x1A";
  const std::string retitled = Trailer("Retitled", 3);
  RecordFields typed = NewRecordFields(content.size());
  typed.title = "Fresh";
  typed.author = typed.group = std::string(20, '\0');  // no record shown before in this run
  // A script's new record is typed by the art: 80-column ANSI, where a line feed after a full row
  // of 80 starts one row more.
  RecordFields scripted = NewRecordFields(content.size());
  scripted.title = "Fresh";
  scripted.dataType = scripted.fileType = 1;
  scripted.tInfo1 = 80;
  scripted.tInfo2 =
      static_cast<std::uint16_t>(2 * std::count(content.begin(), content.end(), '\n') + 1);
  RecordFields everyField = Fields("Title", "Maker", "Crew", 3);
  everyField.date = "19991231";
  everyField.fileType = 0;  // ASCII
  everyField.tInfo1 = 132;
  everyField.tInfo2 = 50;
  everyField.flags = 0x04 | 0x10;  // iCE off, 9-pixel letters, square pixels
  everyField.filler = "IBM VGA 437";
  const std::string everyFieldTrailer =
      CommentBlockBytes(NumberedLines(3)) + RecordBytes(everyField);
  RecordFields repaired = Fields("Title", "Author", "Group", 3);
  repaired.fileSize = static_cast<std::uint32_t>(content.size());
  const std::string repairedTrailer = CommentBlockBytes(NumberedLines(3)) + RecordBytes(repaired);
  RecordFields applied = Fields("Applied", "Author", "Group", 3);
  const std::string appliedTrailer = CommentBlockBytes(NumberedLines(3)) + RecordBytes(applied);
  // The stage a kill left when lowering 40 lines to 3.
  const std::string threeOfForty = marked + Trailer("Title", 3);
  const std::string staged =
      StagedFile(threeOfForty, Trailer("Title", 3).size(), (marked + Trailer("Title", 40)).size());
  const auto lines = [](int count) { return std::pair{std::string("LINES"), LinesText(count)}; };
  return {
      {"the browser's Alt-E", marked + Trailer("Title", 3), "", marked, "", "",
       Browser({key::kAltE})},
      {"the browser's Enter", marked + Trailer("Title", 3), "", marked, retitled, retitled,
       Browser(Enter("Retitled"))},
      {"the browser's Enter adding the marker", content + Trailer("Title", 3), "", content,
       retitled, "\x1A" + retitled, Browser(Enter("Retitled"))},
      {"the browser's Enter making a new record", content, "", content, RecordBytes(typed),
       "\x1A" + RecordBytes(typed), Browser(Enter("Fresh"))},
      {"the browser's Enter on a file left staged", staged, threeOfForty, marked, retitled,
       retitled, Browser(Enter("Retitled"))},
      {"the browser's Alt-E on a file left staged", staged, "", marked, "", "",
       Browser({key::kAltE})},
      {"the browser's Alt-U putting back the trailer Alt-E removed", marked, "", marked,
       Trailer("Title", 3), Trailer("Title", 3), UndoTo(marked + Trailer("Title", 3))},
      {"the browser's Alt-U putting back 40 lines where 3 stand", marked + Trailer("Title", 3), "",
       marked, Trailer("Title", 40), Trailer("Title", 40), UndoTo(marked + Trailer("Title", 40))},
      {"the browser's Alt-U putting back 3 lines where 40 stand", marked + Trailer("Title", 40), "",
       marked, Trailer("Title", 3), Trailer("Title", 3), UndoTo(marked + Trailer("Title", 3))},
      {"the browser's Alt-U taking a new record and its marker off",
       content + "\x1A" + RecordBytes(typed), "", content, "", "", UndoTo(content)},
      {"a script setting every other field at once", marked + Trailer("Title", 3), "", marked,
       everyFieldTrailer, everyFieldTrailer,
       Script({"--author", "Maker",    "--group", "Crew",    "--date",
               "19991231", "--type",   "ascii",   "--width", "132",
               "--lines",  "50",       "--ice",   "off",     "--letter-spacing",
               "9",        "--aspect", "square",  "--font",  "IBM VGA 437",
               "@PATH"})},
      {"a script making a new record", content, "", content, RecordBytes(scripted),
       "\x1A" + RecordBytes(scripted), Script({"--title", "Fresh", "@PATH"})},
      {"a script raising 3 lines to 40", marked + Trailer("Title", 3), "", marked,
       Trailer("Title", 40), Trailer("Title", 40),
       Script({"--comments-from", "@LINES", "@PATH"}, {lines(40)})},
      {"a script lowering 40 lines to 3", marked + Trailer("Title", 40), "", marked,
       Trailer("Title", 3), Trailer("Title", 3),
       Script({"--comments-from", "@LINES", "@PATH"}, {lines(3)})},
      {"a script's --strip", marked + Trailer("Title", 3), "", marked, "", "",
       Script({"--strip", "@PATH"})},
      {"a script's --apply", marked + Trailer("Title", 3), "", marked, appliedTrailer,
       appliedTrailer,
       Script({"--apply", "@OBJECTS"}, {{"OBJECTS", R"({"path":"@PATH","title":"Applied"})"
                                                    "\n"}})},
      {"a script's --check --fix mending FileSize", marked + Trailer("Title", 3), "", marked,
       repairedTrailer, repairedTrailer, Script({"--check", "--fix", "-j", "1", "@PATH"})},
      {"a script's --check --fix on a file left staged", staged, threeOfForty, marked,
       repairedTrailer, repairedTrailer, Script({"--check", "--fix", "-j", "1", "@PATH"})},
      {"a script's title on a file left staged", staged, threeOfForty, marked, retitled, retitled,
       Script({"--title", "Retitled", "@PATH"})},
      {"a script lowering a file left staged again, to 1 line", staged, threeOfForty, marked,
       Trailer("Title", 1), Trailer("Title", 1),
       Script({"--comments-from", "@LINES", "@PATH"}, {lines(1)})},
      {"a script's --strip on a file left staged", staged, "", marked, "", "",
       Script({"--strip", "@PATH"})},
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
    Rig rig;
    rig.session.AddFile("ART.ANS", change.before);
    const TempDir& directory = rig.session.directory;
    const std::string path = rig.session.Path("ART.ANS");
    Tally tally;
    for (int killAt = 0;; ++killAt) {
      PutFile(path, change.before);
      int point = -1;
      const TracedResult run =
          RunTraced([&] { change.run(rig, path); },
                    [&](const SystemCallStop& stop) {
                      if (MapsMemoryOnly(stop.number)) return AtStop::Continue;
                      return ++point == killAt ? AtStop::Kill : AtStop::Continue;
                    });
      if (!run.traced) GTEST_SKIP() << "tracing is not allowed here";
      ++tally.tried;
      Judge(change, path, tally);
      EXPECT_EQ(fs::directory_iterator(directory.Path())->path(), path) << "another name appeared";
      if (!run.killed) {
        EXPECT_EQ(run.exitCode, 0) << run.output;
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

// A title set on a member inside a ZIP goes through the pack folders and the archive's rewrite:
// whatever the point of the kill, the archive is its old bytes or its new ones, and nothing but
// the rewrite's new file (named after the archive, hidden) is ever left beside it.
TEST(CrashSafetyInAZip, KilledAtAnyPointTheArchiveIsItsOldBytesOrItsNewOnes) {
  TempDir dir;
  const std::string content = Content() + "\x1A" + Trailer("Title", 3);
  WriteWholeFile(dir / "ART.ANS", content);
  WriteWholeFile(dir / "OTHER.ANS", Content());
  ASSERT_EQ(RunCommand("cd " + ShellQuoted(dir.Path().string()) +
                       " && zip -q PACK.ZIP ART.ANS OTHER.ANS && rm ART.ANS OTHER.ANS")
                .exitCode,
            0);
  const std::string path = dir / "PACK.ZIP";
  const std::string before = Bytes(path);
  const std::vector<std::string> arguments = {"--title", "Retitled", path + "/ART.ANS"};
  const auto change = [&] {
    std::ostringstream out, err;
    const FixedClock clock;
    if (RunScriptCommand(arguments, {out, err}, clock) != 0)
      throw std::runtime_error("the change failed: " + err.str());
  };
  change();
  const std::string after = Bytes(path);
  ASSERT_NE(after, before);
  ASSERT_NE(RunCommand("unzip -p " + ShellQuoted(path) + " ART.ANS").output.find("Retitled"),
            std::string::npos);

  const ArchiveKills kills = KillAtEveryCall(path, before, after, change);
  if (!kills.traced) GTEST_SKIP() << "tracing is not allowed here";
  std::printf("a title inside a ZIP: %d kill points: %d left the old archive, %d the new one\n",
              kills.tried, kills.oldBytes, kills.newBytes);
  EXPECT_GT(kills.oldBytes, 0);
  EXPECT_GT(kills.newBytes, 0);
}

}  // namespace
}  // namespace kolvare::testing
