// Alt-U after several changes to one file: each undo finds the file as the undo after it left it,
// so the original bytes come back whole; another program's write stops every older undo of that
// file, also one made the instant Kolvare's change released the file.
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <cstdio>
#include <functional>

#include "app/browser/browser.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/session_rig.h"
#include "tests/support/traced_child.h"

namespace kolvare::testing {
namespace {

const KeyWord kAltU = MakeKeyWord(scan_code::kAltU, 0);

std::string ArtWithLines(const std::string& title, int lines) {
  return "art\x1a" + CommentBlockBytes(NumberedLines(lines)) +
         RecordBytes(Fields(title, "Mira", "Kolvare", lines));
}

// Enter on the browser, a new Title, and Author and Group kept.
std::vector<KeyWord> EditTitle(std::string_view title) {
  std::vector<KeyWord> keys = {key::kEnter};
  for (const KeyWord key : Keys(title)) keys.push_back(key);
  keys.insert(keys.end(), {key::kEnter, key::kEnter, key::kEnter});
  return keys;
}

// F2, text added to the Title, F2 again to write.
std::vector<KeyWord> WholeRecordTitle(std::string_view added) {
  const KeyWord f2 = MakeKeyWord(scan_code::kF2, 0);
  std::vector<KeyWord> keys = {f2};
  for (const KeyWord key : Keys(added)) keys.push_back(key);
  keys.push_back(f2);
  return keys;
}

std::string Note(const VideoMemory& video) {
  std::string text = CellsText(video, 11, 11, 59);
  return text.erase(text.find_last_not_of(' ') + 1);
}

const std::string kUndone = "Last change undone";
const std::string kNotAsLeft = "File changed since that change: not undone";

// Another program's write: the art in front of the trailer changes.
void ChangeArt(SessionRig& s) {
  std::string bytes = s.FileBytes("A.ANS");
  bytes.replace(0, 3, "ART");
  WriteWholeFile(s.Path("A.ANS"), bytes);
}

struct Step {
  std::vector<KeyWord> keys;
  std::function<void(SessionRig&)> otherProgram = {};  // just before the keys arrive
};

struct ChainCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> undoNotes;  // after each Alt-U, in turn
  bool originalBack;                   // else A.ANS is as the other program left it
};

void PrintTo(const ChainCase& chain, std::ostream* out) {
  *out << chain.name;
}

class UndoChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(UndoChain, EachUndoFindsTheFileAsTheOneAfterItLeftIt) {
  const ChainCase& chain = GetParam();
  SessionRig s;
  s.AddFile("A.ANS", ArtWithLines("Harbour", 40));
  s.AddFile("B.ANS", ArtWithLines("Beacon", 2));
  const std::string originalA = s.FileBytes("A.ANS");
  const std::string originalB = s.FileBytes("B.ANS");
  std::string otherProgramsA;
  std::vector<std::string> notes;
  bool afterUndo = false;
  for (const Step& step : chain.steps) {
    s.rig.device.ThenType(step.keys, [&, afterUndo, other = step.otherProgram] {
      if (afterUndo) notes.push_back(Note(s.rig.video));
      if (other) {
        other(s);
        otherProgramsA = s.FileBytes("A.ANS");
      }
    });
    afterUndo = step.keys == std::vector<KeyWord>{kAltU};
  }
  s.rig.device.ThenType({key::kEsc}, [&, afterUndo] {
    if (afterUndo) notes.push_back(Note(s.rig.video));
  });
  Browse(s.session);

  EXPECT_EQ(notes, chain.undoNotes);
  EXPECT_EQ(s.FileBytes("A.ANS"), chain.originalBack ? originalA : otherProgramsA);
  EXPECT_EQ(s.FileBytes("B.ANS"), originalB);
}

INSTANTIATE_TEST_SUITE_P(
    AltU, UndoChain,
    ::testing::Values(
        // Erased, then given a new record by Enter: both undone, the 40 lines back.
        ChainCase{"EraseThenEdit",
                  {{{key::kAltE}}, {EditTitle("")}, {{kAltU}}, {{kAltU}}},
                  {kUndone, kUndone},
                  true},
        ChainCase{"WholeRecordThenErase",
                  {{WholeRecordTitle(" II")}, {{key::kAltE}}, {{kAltU}}, {{kAltU}}},
                  {kUndone, kUndone},
                  true},
        ChainCase{"EditThenEdit",
                  {{EditTitle("One")}, {EditTitle("Two")}, {{kAltU}}, {{kAltU}}},
                  {kUndone, kUndone},
                  true},
        // A change to another file in between does not break the chain of A's.
        ChainCase{"OtherFileBetween",
                  {{EditTitle("One")},
                   {{key::kDown}},
                   {EditTitle("Lamp")},
                   {{key::kUp}},
                   {{key::kAltE}},
                   {{kAltU}},
                   {{kAltU}},
                   {{kAltU}}},
                  {kUndone, kUndone, kUndone},
                  true},
        // Another program changes A after the first undo: neither older undo overwrites it.
        ChainCase{"MiddleUndoRefused",
                  {{EditTitle("One")},
                   {EditTitle("Two")},
                   {{key::kAltE}},
                   {{kAltU}},
                   {{kAltU}, ChangeArt},
                   {{kAltU}},
                   {{kAltU}}},
                  {kUndone, kNotAsLeft, kNotAsLeft, "Nothing to undo"},
                  false},
        // Another program's write between the two changes: the second undone, the first refused.
        ChainCase{"WriteBetweenTheChanges",
                  {{EditTitle("One")},
                   {{key::kUp}, ChangeArt},  // stays on A: shown anew
                   {EditTitle("Two")},
                   {{kAltU}},
                   {{kAltU}}},
                  {kUndone, kNotAsLeft},
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// Another program writes A.ANS at the moment Alt-E's change closes the file, before anything else
// of Kolvare runs: that write is not taken for Kolvare's, and Alt-U leaves it.
TEST(UndoRace, AWriteRightAfterTheChangeIsNotUndone) {
  SessionRig s;
  s.AddFile("A.ANS", ArtWithLines("Harbour", 40));
  const std::string otherRecord = "art\x1a" + RecordBytes(Fields("Other", "Someone", ""));
  s.rig.device.ThenType({key::kAltE});
  s.rig.device.ThenType({kAltU});
  s.rig.device.ThenType({key::kEsc}, [&] { std::fputs(Note(s.rig.video).c_str(), stdout); });
  bool flushed = false;
  bool written = false;
  const TracedResult run = RunTraced([&] { Browse(s.session); },
                                     [&](const SystemCallStop& stop) {
                                       if (stop.entering || written) return AtStop::Continue;
                                       if (stop.number == SYS_fsync) flushed = true;
                                       if (flushed && stop.number == SYS_close) {
                                         WriteWholeFile(s.Path("A.ANS"), otherRecord);
                                         written = true;
                                       }
                                       return AtStop::Continue;
                                     });
  if (!run.traced) GTEST_SKIP() << "tracing is not allowed here";
  ASSERT_TRUE(written) << "the change never closed the file after flushing it";
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, kNotAsLeft);
  EXPECT_EQ(s.FileBytes("A.ANS"), otherRecord);
}

}  // namespace
}  // namespace kolvare::testing
