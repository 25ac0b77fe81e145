// Setting fields and comment lines with the built binary, judged by the bytes on disk: a new record
// typed by the file's art, a record whose other bytes stay as they were, comment blocks
// replaced, removed or kept whole past line 100, code page 437 letters; files that are missing,
// read-only or locked; and every text that does not fit, after which no file has changed at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/today.h"

namespace kolvare::testing {
namespace {

namespace fs = std::filesystem;

// What the art engine reads a file's art as, for the record a command makes for it.
struct ArtRead {
  std::uint8_t dataType = 1;  // Character/ANSi
  std::uint8_t fileType = 1;
  std::uint16_t width = 80;
  std::uint16_t lines = 1;
  std::uint8_t flags = 0;  // 1: iCE
};

// The record a command makes for a file of `length` bytes without one, with the texts given.
std::string NewRecord(std::uint32_t length, const std::string& title, const std::string& author,
                      const std::string& group, const ArtRead& art = {}) {
  RecordFields fields;
  fields.title = title;
  fields.author = author;
  fields.group = group;
  fields.date = Today();
  fields.fileSize = length + 1;
  fields.dataType = art.dataType;
  fields.fileType = art.fileType;
  fields.tInfo1 = art.width;
  fields.tInfo2 = art.lines;
  fields.flags = art.flags;
  fields.filler = std::string(22, ' ');
  return RecordBytes(fields);
}

RecordFields Tagged(int comments = 0) {
  RecordFields fields;
  fields.title = "Neon Harbour";
  fields.author = "Lumen";
  fields.group = "Mistral";
  fields.comments = static_cast<std::uint8_t>(comments);
  fields.filler = "IBM VGA";
  return fields;
}

class SetModeTest : public ::testing::Test {
 protected:
  ProgramResult Kolvare(std::vector<std::string> arguments, std::string_view input = "") {
    arguments.insert(arguments.begin(), KOLVARE_BINARY);
    return RunProgram(arguments, directory.Path().string(), input);
  }
  std::string Bytes(const std::string& name) const { return ReadWholeFile(directory / name); }
  void Write(const std::string& name, const std::string& bytes) const {
    WriteWholeFile(directory / name, bytes);
  }

  TempDir directory;
};

// The record F2 proposes: type, width, lines and iCE as the art engine reads the art, by name or
// content, today's date, FileSize the length plus one.
TEST_F(SetModeTest, AFileWithoutARecordGetsTheProposedRecordWithTheOtherTextsBlank) {
  struct Case {
    const char* name;
    std::string content;
    ArtRead art;
  };
  std::string xbin = std::string("XBIN\x1a\x28\x00\x02\x00\x10\x00", 11);
  for (int cell = 0; cell < 40 * 2; ++cell) xbin += "A\x07";
  const std::vector<Case> cases = {
      {"PLAIN.ANS", "art", {}},
      {"MARKED.ANS", "art\x1a", {}},
      {"HOT.ANS", "\x1b[5;41mHot\x1b[0m\r\ntwo\r\nthree", {.lines = 3, .flags = 1}},
      {"NOTES.TXT", "one\r\ntwo", {.fileType = 0, .lines = 2}},
      {"WIDE", xbin, {.dataType = 6, .fileType = 0, .width = 40, .lines = 2}},
  };
  std::vector<std::string> arguments = {"--title", "Neon Harbour", "--author=Lumen"};
  for (const Case& one : cases) {
    Write(one.name, one.content);
    arguments.push_back(one.name);
  }
  const ProgramResult run = Kolvare(arguments);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  for (const Case& one : cases) {
    const std::string kept = one.content.ends_with('\x1a') ? one.content : one.content + "\x1a";
    const auto length = static_cast<std::uint32_t>(one.content.size());
    EXPECT_EQ(Bytes(one.name), kept + NewRecord(length, "Neon Harbour", "Lumen", "", one.art))
        << one.name;
  }
}

TEST_F(SetModeTest, ARecordChangesInTheGivenFieldsOnly) {
  const std::string block = CommentBlockBytes({"Drawn for the pack", "Greets"});
  Write("A.ANS", "art\x1a" + block + RecordBytes(Tagged(2)));
  const ProgramResult run = Kolvare({"--group", "Crew", "A.ANS"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  RecordFields expected = Tagged(2);
  expected.group = "Crew";
  EXPECT_EQ(Bytes("A.ANS"), "art\x1a" + block + RecordBytes(expected));
}

TEST_F(SetModeTest, CodePage437LettersAreStoredAsTheirBytes) {
  Write("A.ANS", "art\x1a" + RecordBytes(Tagged()));
  const ProgramResult run =
      Kolvare({"--title", "Café ░▒▓ ß ☺", "--author", "ÄÖÜ", "--group", "╔═╗", "A.ANS"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  RecordFields expected = Tagged();
  expected.title = "Caf\x82 \xb0\xb1\xb2 \xe1 \x01";
  expected.author = "\x8e\x99\x9a";
  expected.group = "\xc9\xcd\xbb";
  EXPECT_EQ(Bytes("A.ANS"), "art\x1a" + RecordBytes(expected));
}

TEST_F(SetModeTest, CommentLinesReplaceTheBlockAndSetComments) {
  Write("A.ANS", "art\x1a" + CommentBlockBytes({"old one", "old two"}) + RecordBytes(Tagged(2)));
  Write("NEW.ANS", "new");
  Write("notes.txt", "first\r\nsecond\n\nfourth, no line end");
  const ProgramResult run = Kolvare({"--comments-from", "notes.txt", "A.ANS", "NEW.ANS"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string block = CommentBlockBytes({"first", "second", "", "fourth, no line end"});
  EXPECT_EQ(Bytes("A.ANS"), "art\x1a" + block + RecordBytes(Tagged(4)));
  std::string record = NewRecord(3, "", "", "");
  record[104] = 4;
  EXPECT_EQ(Bytes("NEW.ANS"), "new\x1a" + block + record);
}

TEST_F(SetModeTest, AnEmptyInputRemovesTheBlock) {
  Write("A.ANS", "art\x1a" + CommentBlockBytes({"old one", "old two"}) + RecordBytes(Tagged(2)));
  const ProgramResult run = Kolvare({"--comments-from", "-", "A.ANS"}, "");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Bytes("A.ANS"), "art\x1a" + RecordBytes(Tagged(0)));
}

TEST_F(SetModeTest, ABlockOfMoreThan100LinesStaysWhole) {
  const std::string block = CommentBlockBytes(NumberedLines(150));
  Write("A.ANS", "art\x1a" + block + RecordBytes(Tagged(150)));
  const ProgramResult run = Kolvare({"--title", "Retitled", "A.ANS"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  RecordFields expected = Tagged(150);
  expected.title = "Retitled";
  EXPECT_EQ(Bytes("A.ANS"), "art\x1a" + block + RecordBytes(expected));
}

TEST_F(SetModeTest, LinesFromStandardInputUpTo255) {
  std::string input;
  for (const std::string& line : NumberedLines(255)) input += line + "\n";
  Write("A.ANS", "art\x1a" + RecordBytes(Tagged()));
  const ProgramResult run = Kolvare({"--comments-from", "-", "A.ANS"}, input);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Bytes("A.ANS"),
            "art\x1a" + CommentBlockBytes(NumberedLines(255)) + RecordBytes(Tagged(255)));
}

TEST_F(SetModeTest, ARecordDeclaringLinesWithoutABlockKeepsItsCount) {
  Write("A.ANS", "art\x1a" + RecordBytes(Tagged(2)));
  const ProgramResult run = Kolvare({"--title", "Retitled", "A.ANS"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  RecordFields expected = Tagged(2);
  expected.title = "Retitled";
  EXPECT_EQ(Bytes("A.ANS"), "art\x1a" + RecordBytes(expected));
}

TEST_F(SetModeTest, FilesThatCannotBeChangedAreReportedAndTheOthersStillChanged) {
  const std::string tagged = "art\x1a" + RecordBytes(Tagged());
  Write("RO.ANS", tagged);
  fs::permissions(directory.Path() / "RO.ANS", fs::perms::owner_read | fs::perms::group_read);
  Write("BUSY.ANS", tagged);
  Write("OK.ANS", tagged);
  ASSERT_EQ(mkfifo((directory / "PIPE.ANS").c_str(), 0600), 0);
  const int held = open((directory / "BUSY.ANS").c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  const ProgramResult run =
      Kolvare({"--title", "Changed", "RO.ANS", "MISSING.ANS", "BUSY.ANS", "PIPE.ANS", "OK.ANS"});
  close(held);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "kolvare: RO.ANS: read-only, left unchanged\n"
            "kolvare: MISSING.ANS: file not found\n"
            "kolvare: BUSY.ANS: locked by another program, left unchanged\n"
            "kolvare: PIPE.ANS: not a regular file\n");
  EXPECT_EQ(Bytes("RO.ANS"), tagged);
  EXPECT_EQ(Bytes("BUSY.ANS"), tagged);
  RecordFields changed = Tagged();
  changed.title = "Changed";
  EXPECT_EQ(Bytes("OK.ANS"), "art\x1a" + RecordBytes(changed));
}

TEST_F(SetModeTest, EveryFieldAtOnceIsOneChangeOfTheRecord) {
  const std::string block = CommentBlockBytes({"Drawn for the pack"});
  Write("A.ANS", "art\x1a" + block + RecordBytes(Tagged(1)));
  Write("NEW.ANS", "new");
  const ProgramResult run = Kolvare(
      {"--type", "ansimation",       "--width", "132",      "--lines", "50",     "--ice",
       "off",    "--letter-spacing", "9",       "--aspect", "square",  "--font", "ibm ega43 850",
       "--date", "20000229",         "--title", "Both",     "A.ANS",   "NEW.ANS"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  RecordFields expected = Tagged(1);
  expected.title = "Both";
  expected.date = "20000229";
  expected.fileType = 2;
  expected.tInfo1 = 132;
  expected.tInfo2 = 50;
  expected.flags = 0x14;
  expected.filler = "IBM EGA43 850";
  EXPECT_EQ(Bytes("A.ANS"), "art\x1a" + block + RecordBytes(expected));
  RecordFields fresh;
  fresh.title = "Both";
  fresh.author = fresh.group = "";
  fresh.date = "20000229";
  fresh.fileSize = 4;
  fresh.dataType = 1;
  fresh.fileType = 2;
  fresh.tInfo1 = 132;
  fresh.tInfo2 = 50;
  fresh.flags = 0x14;
  fresh.filler = "IBM EGA43 850";
  EXPECT_EQ(Bytes("NEW.ANS"), "new\x1a" + RecordBytes(fresh));
}

TEST_F(SetModeTest, FieldsLandWhereTheTypeKeepsThem) {
  struct Case {
    std::vector<std::string> options;
    std::function<void(RecordFields&)> expect;
  };
  const std::vector<Case> cases = {
      {{"--type", "bin", "--width", "160"},
       [](RecordFields& f) { f.dataType = 5, f.fileType = 80; }},
      {{"--type", "png", "--width", "640", "--lines", "480"},
       [](RecordFields& f) { f.dataType = 2, f.fileType = 10, f.tInfo1 = 640; }},
      {{"--type", "xbin", "--lines", "60"},
       [](RecordFields& f) { f.dataType = 6, f.fileType = 0, f.tInfo2 = 60; }},
      {{"--font-text", "Blocky \xe2\x96\x91"}, [](RecordFields& f) { f.filler = "Blocky \xb0"; }},
      {{"--date", "today", "--ice", "off"},
       [](RecordFields& f) {
         f.date = Today();
         f.flags = 0;
       }},
  };
  for (const Case& one : cases) {
    Write("A.ANS", "art\x1a" + RecordBytes(Tagged()));
    std::vector<std::string> arguments = one.options;
    arguments.push_back("A.ANS");
    const ProgramResult run = Kolvare(arguments);
    RecordFields expected = Tagged();
    one.expect(expected);
    const bool bitmap = one.options[1] == "png";
    EXPECT_EQ(run.exitCode, bitmap ? 1 : 0) << one.options[1] << run.err;
    if (bitmap) {
      // A bitmap keeps its height in TInfo2, not a number of lines: the file stays as it was.
      EXPECT_EQ(run.err, "kolvare: A.ANS: a PNG record has no lines, left unchanged\n");
      EXPECT_EQ(Bytes("A.ANS"), "art\x1a" + RecordBytes(Tagged()));
      continue;
    }
    EXPECT_EQ(Bytes("A.ANS"), "art\x1a" + RecordBytes(expected)) << one.options[1];
  }
}

TEST_F(SetModeTest, AFieldTheTypeLacksLeavesThatFileAloneAndTheOthersChange) {
  RecordFields sound = Tagged();
  sound.dataType = 4;
  sound.fileType = 3;
  Write("SONG.S3M", "mod\x1a" + RecordBytes(sound));
  Write("NEW.ANS", "new");
  Write("A.ANS", "art\x1a" + RecordBytes(Tagged()));
  const ProgramResult run =
      Kolvare({"--width", "100", "--font", "IBM VGA", "SONG.S3M", "NEW.ANS", "A.ANS"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "kolvare: SONG.S3M: a S3M record has no width, left unchanged\n");
  EXPECT_EQ(Bytes("SONG.S3M"), "mod\x1a" + RecordBytes(sound));
  std::string fresh = NewRecord(3, "", "", "", {.width = 100});
  fresh.replace(106, 22, std::string("IBM VGA") + std::string(15, '\0'));
  EXPECT_EQ(Bytes("NEW.ANS"), "new\x1a" + fresh);
  RecordFields expected = Tagged();
  expected.tInfo1 = 100;
  EXPECT_EQ(Bytes("A.ANS"), "art\x1a" + RecordBytes(expected));
  const ProgramResult bin = Kolvare({"--type", "bin", "A.ANS"});
  EXPECT_EQ(bin.err, "kolvare: A.ANS: a BinaryText record needs a width, left unchanged\n");
  const ProgramResult odd = Kolvare({"--type", "bin", "--width", "81", "A.ANS"});
  EXPECT_EQ(odd.err,
            "kolvare: A.ANS: a BinaryText width is even, 2 to 510, not 81, left unchanged\n");
  EXPECT_EQ(Bytes("A.ANS"), "art\x1a" + RecordBytes(expected));
}

TEST_F(SetModeTest, PathsAreWalkedAsListWalksThem) {
  fs::create_directories(directory.Path() / "pack/sub");
  Write("pack/A.ANS", "a");
  Write("pack/sub/B.ANS", "b");
  Write("pack/C.TXT", "c");
  const ProgramResult run = Kolvare({"--group", "Mistral", "-r", "pack/*.ans"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Bytes("pack/A.ANS"), "a\x1a" + NewRecord(1, "", "", "Mistral"));
  EXPECT_EQ(Bytes("pack/sub/B.ANS"), "b\x1a" + NewRecord(1, "", "", "Mistral"));
  EXPECT_EQ(Bytes("pack/C.TXT"), "c");
  const ProgramResult strip = Kolvare({"--strip", "-r", "pack"});
  EXPECT_EQ(strip.exitCode, 0) << strip.err;
  EXPECT_EQ(Bytes("pack/A.ANS"), "a\x1a");
  EXPECT_EQ(Bytes("pack/sub/B.ANS"), "b\x1a");
}

TEST_F(SetModeTest, ADryRunShowsEachChangeAndWritesNothing) {
  const std::string tagged = "art\x1a" + RecordBytes(Tagged());
  Write("A.ANS", tagged);
  Write("NEW.ANS", "new");
  const ProgramResult run =
      Kolvare({"--dry-run", "--title", "Other", "--aspect", "legacy", "A.ANS"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "A.ANS: title: \"Neon Harbour\" -> \"Other\"\n"
            "A.ANS: flags: 1 -> 9\n"
            "A.ANS: aspect: \"none\" -> \"legacy\"\n");
  const ProgramResult fresh = Kolvare({"--title", "Other", "--dry-run", "NEW.ANS"});
  EXPECT_EQ(fresh.out.rfind("NEW.ANS: sauce: false -> true\nNEW.ANS: title: - -> \"Other\"\n", 0),
            0u)
      << fresh.out;
  const ProgramResult same = Kolvare({"--dry-run", "--title", "Neon Harbour", "A.ANS"});
  EXPECT_EQ(same.out, "A.ANS: no change\n");
  const ProgramResult strip = Kolvare({"--strip", "--dry-run", "A.ANS", "NEW.ANS"});
  EXPECT_EQ(strip.out, "A.ANS: sauce: true -> false\nNEW.ANS: no change\n");
  Write("RO.ANS", tagged);
  fs::permissions(directory.Path() / "RO.ANS", fs::perms::owner_read);
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--title", "Other"}, std::vector<std::string>{"--strip"}}) {
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {"--dry-run", "RO.ANS"});
    const ProgramResult readOnly = Kolvare(arguments);
    EXPECT_EQ(readOnly.exitCode, 1) << options[0];
    EXPECT_EQ(readOnly.out, "") << options[0];
    EXPECT_EQ(readOnly.err, "kolvare: RO.ANS: read-only, left unchanged\n") << options[0];
  }
  EXPECT_EQ(Bytes("A.ANS"), tagged);
  EXPECT_EQ(Bytes("NEW.ANS"), "new");
  EXPECT_EQ(Bytes("RO.ANS"), tagged);
}

struct BadInput {
  const char* name;
  std::vector<std::string> options;
  std::string input;  // standard input, and the file notes.txt
  std::string message;
};

void PrintTo(const BadInput& c, std::ostream* out) {
  *out << c.name;
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, IsNamedAndNoFileChanges) {
  const BadInput& c = GetParam();
  TempDir directory;
  const std::string tagged = "art\x1a" + RecordBytes(Tagged());
  WriteWholeFile(directory / "A.ANS", tagged);
  WriteWholeFile(directory / "B.ANS", "plain");
  WriteWholeFile(directory / "notes.txt", c.input);
  std::vector<std::string> command = {KOLVARE_BINARY};
  command.insert(command.end(), c.options.begin(), c.options.end());
  command.insert(command.end(), {"A.ANS", "B.ANS"});
  const ProgramResult run = RunProgram(command, directory.Path().string(), c.input);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kolvare: " + c.message + "; no file was changed\n");
  EXPECT_EQ(ReadWholeFile(directory / "A.ANS"), tagged);
  EXPECT_EQ(ReadWholeFile(directory / "B.ANS"), "plain");
}

std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\n";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    SetMode, BadInputTest,
    ::testing::Values(
        BadInput{"LetterOutsideTheCodePage",
                 {"--title", "Euro \xe2\x82\xac"},
                 "",
                 "--title: '\xe2\x82\xac' (U+20AC) is not in code page 437"},
        BadInput{"ControlCharacter",
                 {"--author", "tab\there"},
                 "",
                 "--author: '\xef\xbf\xbd' (U+0009) is not in code page 437"},
        BadInput{"NotUtf8", {"--group", "caf\xe9"}, "", "--group: the byte E9h is not UTF-8"},
        BadInput{"TitleTooLong",
                 {"--title", std::string(36, 'T')},
                 "",
                 "--title: 36 characters, but a Title holds 35"},
        BadInput{"AuthorTooLongInLetters",
                 {"--title", "fine", "--author", "\xc3\xa9\xc3\xa9" + std::string(19, 'e')},
                 "",
                 "--author: 21 characters, but an Author holds 20"},
        BadInput{"CommentLineTooLong",
                 {"--comments-from", "notes.txt"},
                 "fine\n" + std::string(65, 'c') + "\n",
                 "notes.txt: line 2: 65 characters, but a comment line holds 64"},
        BadInput{"CommentLetterOutsideTheCodePage",
                 {"--comments-from", "-"},
                 "one\ntwo\nthree \xe2\x82\xac\n",
                 "standard input: line 3: '\xe2\x82\xac' (U+20AC) is not in code page 437"},
        BadInput{"TooManyCommentLines",
                 {"--comments-from", "-"},
                 Lines(256, "line"),
                 "standard input: 256 lines, but a record holds 255"},
        BadInput{"CommentsFileMissing",
                 {"--title", "fine", "--comments-from", "nosuch.txt"},
                 "",
                 "nosuch.txt: file not found"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvare::testing
