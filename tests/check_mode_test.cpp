// --check and --fix on the built binary: one small file per problem (and clean files, this
// program's own new records among them), each against the exact text report, the code words of
// the JSON report, the exit status, and the bytes on disk after --fix --dry-run (unchanged) and
// after --fix.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/format_fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/sauce_fixture.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

constexpr const char* kContent = "art\x1a";  // three bytes of content and the marker

RecordFields Clean(std::uint32_t fileSize = 3) {
  RecordFields fields = Fields("Neon Harbour", "Lumen", "Mistral");
  fields.fileSize = fileSize;
  return fields;
}

RecordFields With(RecordFields fields, void (*change)(RecordFields&)) {
  change(fields);
  return fields;
}

std::string Record(const RecordFields& fields) {
  return RecordBytes(fields);
}

std::string WithVersion(std::string record, const std::string& version) {
  return record.replace(5, 2, version);
}

const std::string kClean = Record(Clean());
const std::string kBlock = CommentBlockBytes({"Drawn for the pack", "Greets"});

// An NFO whose text names "COMNT" where a block of two lines would begin, ended by 1Ah.
std::string NfoNamingComnt() {
  std::string text = "Greets to the COMNT crew\r\n";
  text.resize(text.find("COMNT") + 5 + 2 * 64 - 1, '-');
  return text + "\x1a";
}

// Art with an older trailer of two comment lines, then 20 more rows, the last a byte short so the
// older "COMNT" stands where a block of 24 lines would begin for a record after the 1Ah.
std::string ArtAroundAnOlderTrailer() {
  std::string bytes =
      kContent + kBlock + Record(With(Clean(), [](RecordFields& f) { f.comments = 2; }));
  for (int row = 0; row < 20; ++row) bytes += std::string(row == 19 ? 61 : 62, '\xdb') + "\r\n";
  return bytes + "\x1a";
}

// The content with its marker, then a record whose FileSize counts the content.
std::string Counted(const std::string& marked) {
  return marked + Record(Clean(static_cast<std::uint32_t>(marked.size() - 1)));
}

struct CheckCase {
  const char* name;
  std::string bytes;
  std::string report;  // of --check F.ANS
  std::vector<std::string> codes = {};
  std::string fixed = "";  // the bytes after --fix; empty: unchanged
  int fixStatus = 0;       // of --fix; --check answers 1 whenever a problem is reported
};

void PrintTo(const CheckCase& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<CheckCase> kCases = {
    {"Clean", kContent + kClean, ""},
    {"CleanCountingTheMarker", kContent + Record(Clean(4)), ""},
    {"ThisProgramsOwnNewRecord", kContent + Record(Clean(5)), ""},
    {"NoRecord", "art", ""},
    {"CleanWithItsBlock",
     kContent + kBlock + Record(With(Clean(), [](RecordFields& f) { f.comments = 2; })), ""},
    {"FileSizeNotSetIsANote",
     kContent + Record(Clean(0)),
     "F.ANS: note: FileSize is not set (0)\n",
     {"file_size_unset"}},
    {"FileSizeWrong",
     kContent + Record(Clean(1234)),
     "F.ANS: FileSize is 1234, but the content in front of the trailer is 3 bytes long\n",
     {"file_size"},
     kContent + kClean},
    {"NoMarker",
     "art" + kClean,
     "F.ANS: no end-of-file marker (1Ah) in front of the trailer\n",
     {"no_eof_marker"},
     kContent + kClean},
    {"SameRecordTwice",
     kContent + kClean + kClean,
     "F.ANS: a second record stands in front of the trailer\n",
     {"second_record"},
     kContent + kClean},
    {"SameTrailerTwiceWithAMarkerBetween",
     kContent + kBlock + Record(With(Clean(), [](RecordFields& f) { f.comments = 2; })) + "\x1a" +
         kBlock + Record(With(Clean(), [](RecordFields& f) { f.comments = 2; })),
     "F.ANS: a second record stands in front of the trailer\n",
     {"second_record"},
     kContent + kBlock + Record(With(Clean(), [](RecordFields& f) { f.comments = 2; }))},
    {"SameRecordTwiceCountedAsContentIsLeftAlone",
     kContent + Record(Clean(132)) + Record(Clean(132)),
     "F.ANS: a second record stands in front of the trailer\n",
     {"second_record"},
     "",
     1},
    {"TwoDifferentRecordsAreLeftAlone",
     kContent + kClean + "\x1a" + Record(With(Clean(), [](RecordFields& f) { f.title = "New"; })),
     "F.ANS: a second record stands in front of the trailer\n",
     {"second_record"},
     "",
     1},
    // Adding 1Ah would put the "COMNT" of the content where a one-line block begins.
    {"AMarkerThatWouldMakeABlockStaysOut",
     "art COMNT" + std::string(63, '-') + Record(Clean(72)),
     "F.ANS: no end-of-file marker (1Ah) in front of the trailer\n",
     {"no_eof_marker"},
     "",
     1},
    {"CommentsWithoutBlock",
     kContent + Record(With(Clean(), [](RecordFields& f) { f.comments = 2; })),
     "F.ANS: Comments is 2, but no COMNT block stands in front of the record\n",
     {"comments_without_block"},
     kContent + kClean},
    {"UncountedBlock",
     kContent + kBlock + kClean,
     "F.ANS: Comments is 0, but a COMNT block in front of the record holds 2\n",
     {"uncounted_block"},
     kContent + kBlock + Record(With(Clean(), [](RecordFields& f) { f.comments = 2; }))},
    // FileSize says where the content ends: a "COMNT" in front of it is content.
    {"ContentNamingComntAtABlocksPlace", Counted(NfoNamingComnt()), ""},
    {"AnOlderTrailerInsideTheArt", Counted(ArtAroundAnOlderTrailer()), ""},
    {"UncountedBlockWhereFileSizeEnds",
     "art" + kBlock + kClean,
     "F.ANS: no end-of-file marker (1Ah) in front of the trailer\n"
     "F.ANS: Comments is 0, but a COMNT block in front of the record holds 2\n",
     {"no_eof_marker", "uncounted_block"},
     kContent + kBlock + Record(With(Clean(), [](RecordFields& f) { f.comments = 2; }))},
    // Without a FileSize nothing says whether the block is content.
    {"UncountedBlockWithoutFileSizeIsLeftAlone",
     kContent + kBlock + Record(Clean(0)),
     "F.ANS: Comments is 0, but a COMNT block in front of the record holds 2\n",
     {"uncounted_block"},
     "",
     1},
    {"TwoBlocksFitAndNeitherIsChosen",
     kContent + CommentBlockBytes({std::string(59, '-') + "COMNT", "two"}) + kClean,
     "F.ANS: Comments is 0, but a COMNT block in front of the record holds 1\n",
     {"uncounted_block"},
     "",
     1},
    {"BlockCountedWrong",
     kContent + kBlock + Record(With(Clean(), [](RecordFields& f) { f.comments = 3; })),
     "F.ANS: Comments is 3, but no COMNT block stands in front of the record\n"
     "F.ANS: Comments is 3, but a COMNT block in front of the record holds 2\n",
     {"comments_without_block", "uncounted_block"},
     kContent + kBlock + Record(With(Clean(), [](RecordFields& f) { f.comments = 2; }))},
    {"Utf8Texts",
     kContent +
         CommentBlockBytes({"Gr\xc3\xbc\xc3\x9f"
                            "e \xe2\x96\x91"}) +
         Record(With(Clean(),
                     [](RecordFields& f) {
                       f.title = "Caf\xc3\xa9";
                       f.comments = 1;
                     })),
     "F.ANS: Title is UTF-8, not code page 437\n"
     "F.ANS: comment line 1 is UTF-8, not code page 437\n",
     {"utf8_text", "utf8_text"},
     kContent +
         CommentBlockBytes({"Gr\x81\xe1"
                            "e \xb0"}) +
         Record(With(Clean(),
                     [](RecordFields& f) {
                       f.title = "Caf\x82";
                       f.comments = 1;
                     }))},
    {"Utf8WithoutACodePageForm",
     kContent + Record(With(Clean(), [](RecordFields& f) { f.author = "\xe2\x82\xac uro"; })),
     "F.ANS: Author is UTF-8, not code page 437\n",
     {"utf8_text"},
     "",
     1},
    {"CodePageLettersAreNoUtf8",
     kContent + Record(With(Clean(), [](RecordFields& f) { f.title = "Caf\x82 \xc9\xcd\xbb"; })),
     ""},
    {"InvalidFlagPairs",
     kContent + Record(With(Clean(), [](RecordFields& f) { f.flags = 0x1f; })),
     "F.ANS: the letter spacing bits of Flags are 11 (invalid)\n"
     "F.ANS: the aspect ratio bits of Flags are 11 (invalid)\n",
     {"invalid_flags", "invalid_flags"},
     kContent + Record(With(Clean(), [](RecordFields& f) { f.flags = 0x01; }))},
    {"FlagsOfATypeWithoutThemAreNotJudged",
     kContent + Record(With(Clean(),
                            [](RecordFields& f) {
                              f.dataType = 6;
                              f.fileType = 0;
                              f.flags = 0x1f;
                            })),
     ""},
    {"ListedFontNames",
     kContent + Record(With(Clean(), [](RecordFields& f) { f.filler = "IBM VGA 437"; })) + "\x1a" +
         Record(With(Clean(131), [](RecordFields& f) { f.filler = "Amiga Topaz 1+"; })),
     "F.ANS: a second record stands in front of the trailer\n",
     {"second_record"},
     "",
     1},
    {"UnknownFont",
     kContent + Record(With(Clean(), [](RecordFields& f) { f.filler = "IBM VGB"; })),
     "F.ANS: the font name \"IBM VGB\" is not one of the SAUCE 00.5 names\n",
     {"unknown_font"},
     "",
     1},
    {"BadDate",
     kContent + Record(With(Clean(), [](RecordFields& f) { f.date = "19961332"; })),
     "F.ANS: Date \"19961332\" is not a date (CCYYMMDD)\n",
     {"bad_date"},
     "",
     1},
    {"UnknownFileType",
     kContent + Record(With(Clean(), [](RecordFields& f) { f.fileType = 42; })),
     "F.ANS: Character FileType 42 is not a known type\n",
     {"unknown_type"},
     "",
     1},
    {"UnknownDataType",
     kContent + Record(With(Clean(), [](RecordFields& f) { f.dataType = 12; })),
     "F.ANS: DataType 12 is not a known type\n",
     {"unknown_type"},
     "",
     1},
    {"BinaryTextOfTheWidth",
     std::string(320, 'b') + "\x1a" +
         Record(With(Clean(320),
                     [](RecordFields& f) {
                       f.dataType = 5;
                       f.fileType = 80;
                     })),
     ""},
    {
        "BinaryTextOfTwoRows",
        std::string(320, 'b') + "\x1a" +
            Record(With(Clean(320),
                        [](RecordFields& f) {
                          f.dataType = 5;
                          f.fileType = 40;
                          f.tInfo1 = f.tInfo2 = 0;
                        })),
        "",
    },
    {"BinaryTextThatDoesNotFit",
     kContent + Record(With(Clean(),
                            [](RecordFields& f) {
                              f.dataType = 5;
                              f.fileType = 80;
                            })),
     "F.ANS: BinaryText FileType 80 (160 columns) does not fit the content's length\n",
     {"binary_text_width"},
     "",
     1},
    {"WrongVersion",
     kContent + WithVersion(kClean, "01"),
     "F.ANS: Version is \"01\", not \"00\"\n",
     {"version"},
     kContent + kClean},
};

class CheckModeTest : public ::testing::TestWithParam<CheckCase> {
 protected:
  ProgramResult Kolvare(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), KOLVARE_BINARY);
    arguments.push_back("F.ANS");
    return RunProgram(arguments, directory_.Path().string());
  }
  std::string Bytes() const { return ReadWholeFile(directory_ / "F.ANS"); }

  TempDir directory_;
};

std::vector<std::string> Codes(const std::string& line) {
  std::vector<std::string> codes;
  const nlohmann::json object = nlohmann::json::parse(line);
  for (const char* member : {"problems", "notes"})
    for (const auto& finding : object[member]) codes.push_back(finding["code"]);
  return codes;
}

TEST_P(CheckModeTest, ReportsAndRepairsOnDisk) {
  const CheckCase& c = GetParam();
  WriteWholeFile(directory_ / "F.ANS", c.bytes);
  const bool faulty = c.report.find(": note: ") == std::string::npos && !c.report.empty();

  const ProgramResult check = Kolvare({"--check"});
  EXPECT_EQ(check.out, c.report);
  EXPECT_EQ(check.err, "");
  EXPECT_EQ(check.exitCode, faulty ? 1 : 0);

  const ProgramResult json = Kolvare({"--check", "--json"});
  EXPECT_EQ(Codes(json.out), c.codes);
  EXPECT_EQ(json.exitCode, faulty ? 1 : 0);

  const ProgramResult dryRun = Kolvare({"--check", "--fix", "--dry-run"});
  EXPECT_EQ(dryRun.exitCode, faulty ? 1 : 0);
  EXPECT_EQ(Bytes(), c.bytes);

  const ProgramResult fix = Kolvare({"--check", "--fix"});
  EXPECT_EQ(fix.err, "");
  EXPECT_EQ(fix.exitCode, c.fixStatus);
  EXPECT_EQ(Bytes(), c.fixed.empty() ? c.bytes : c.fixed);
  if (!c.fixed.empty()) {
    EXPECT_EQ(Kolvare({"--check"}).out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(CheckMode, CheckModeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A binary format under the ASCII type, as programs that know no type for it write it: ArtWorx
// and iCE Draw have none, so the record has no value to take.
CheckCase Mismatch(const char* name, std::size_t picture) {
  const NamedBytes art = TwoCellPictures().at(picture);
  return {name,
          art.bytes + "\x1a" +
              Record(With(Clean(static_cast<std::uint32_t>(art.bytes.size())),
                          [](RecordFields& f) { f.fileType = 0; })),
          "F.ANS: the content is " + art.name + ", not the type the record names\n",
          {"record_type_mismatch"},
          "",
          1};
}

INSTANTIATE_TEST_SUITE_P(RecordTypeMismatch, CheckModeTest,
                         ::testing::Values(Mismatch("ArtWorx", 0), Mismatch("XBin", 1),
                                           Mismatch("IceDraw", 2), Mismatch("TundraDraw", 3)),
                         [](const auto& info) { return std::string(info.param.name); });

// What --fix and --dry-run add to the report, for a file with one repairable problem and one
// without a repair.
TEST(CheckMode, TheReportNamesEachRepair) {
  TempDir directory;
  const std::string bytes =
      "art" + Record(With(Clean(1234), [](RecordFields& f) { f.group = "\xe2\x82\xac"; }));
  WriteWholeFile(directory / "F.ANS", bytes);
  const auto run = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), KOLVARE_BINARY);
    return RunProgram(arguments, directory.Path().string());
  };
  const std::string unfixable = "F.ANS: Group is UTF-8, not code page 437\n";
  EXPECT_EQ(run({"--check", "--fix", "--dry-run", "F.ANS"}).out,
            "F.ANS: FileSize is 1234, but the content in front of the trailer is 3 bytes long; "
            "would fix: FileSize set to 3\n"
            "F.ANS: no end-of-file marker (1Ah) in front of the trailer; would fix: 1Ah added in "
            "front of the trailer\n" +
                unfixable);
  EXPECT_EQ(run({"--check", "--json", "--fix", "--dry-run", "F.ANS"}).out,
            R"({"path":"F.ANS","sauce":true,"problems":[)"
            R"({"code":"file_size","text":"FileSize is 1234, but the content in front of the )"
            R"(trailer is 3 bytes long","repair":"FileSize set to 3","fixed":false},)"
            R"({"code":"no_eof_marker","text":"no end-of-file marker (1Ah) in front of the )"
            R"(trailer","repair":"1Ah added in front of the trailer","fixed":false},)"
            R"({"code":"utf8_text","text":"Group is UTF-8, not code page 437","repair":null,)"
            R"("fixed":false}],"notes":[]})"
            "\n");
  const ProgramResult fix = run({"--check", "--fix", "F.ANS"});
  EXPECT_EQ(fix.out,
            "F.ANS: FileSize is 1234, but the content in front of the trailer is 3 bytes long; "
            "fixed: FileSize set to 3\n"
            "F.ANS: no end-of-file marker (1Ah) in front of the trailer; fixed: 1Ah added in "
            "front of the trailer\n" +
                unfixable);
  EXPECT_EQ(fix.exitCode, 1);
  EXPECT_EQ(run({"--check", "F.ANS"}).out, unfixable);
}

TEST(CheckMode, AReadOnlyFileIsCheckedButNeverRepaired) {
  TempDir directory;
  const std::string bytes = kContent + Record(Clean(1234));
  WriteWholeFile(directory / "F.ANS", bytes);
  chmod((directory / "F.ANS").c_str(), 0444);
  const ProgramResult fix =
      RunProgram({KOLVARE_BINARY, "--check", "--fix", "F.ANS"}, directory.Path().string());
  EXPECT_EQ(fix.out,
            "F.ANS: FileSize is 1234, but the content in front of the trailer is 3 bytes long; "
            "would fix: FileSize set to 3\n");
  EXPECT_EQ(fix.err, "kolvare: F.ANS: read-only, left unchanged\n");
  EXPECT_EQ(fix.exitCode, 1);
  EXPECT_EQ(ReadWholeFile(directory / "F.ANS"), bytes);
}

}  // namespace
}  // namespace kolvare::testing
