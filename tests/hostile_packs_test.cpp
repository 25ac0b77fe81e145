// Hostile packs through the program as a user meets them: bombs, names that leave the archive,
// lying directories, millions of entries, cut archives, archives in archives without end. Each is
// listed, checked, printed and given a title; what the user sees is a note and an exit status, the
// machine is not swamped (the child's peak memory), and no byte lands outside the archive changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "tests/support/zip_builder.h"

namespace kolvare {
namespace {

using testing::BuildZip;
using testing::BuiltArchive;
using testing::BuiltMember;
using testing::ProgramResult;
using testing::TempDir;

// Far above what listing an art pack takes, far below a machine thrown into swapping; more under
// AddressSanitizer, which holds freed memory back a while and shadows what is used.
#ifdef __SANITIZE_ADDRESS__
constexpr long kMostPeakKib = 512 * 1024;
#else
constexpr long kMostPeakKib = 200 * 1024;
#endif
constexpr std::uint32_t kGibibyte = 1u << 30;

const std::string kArt = "\x1b[1;33mSAFE\x1b[0m\r\n";

BuiltMember Safe() {
  return {.name = "SAFE.ANS", .content = kArt};
}

// A member of `mebibytes` MiB of zeros, deflated about 1,000:1 and stated as it is.
BuiltMember Zeros(const std::string& name, std::uint32_t mebibytes) {
  return {.name = name,
          .stored = testing::DeflatedZeros(mebibytes),
          .method = 8,
          .crc = testing::Crc32OfZeros(std::uint64_t{mebibytes} << 20),
          .size = mebibytes << 20};
}

std::string Zip(std::vector<BuiltMember> members) {
  BuiltArchive archive;
  archive.members = std::move(members);
  return BuildZip(archive);
}

// Members whose data all run on into one deflated kernel: each member's stored bytes quote the
// next member's local header in a stored block, then go on through the next member's data.
std::string OverlappingBomb(int count) {
  const std::string kernel = testing::DeflatedZeros(256);
  const std::uint16_t quoted = 30 + 5;  // a local header with a five-byte name
  const std::string block = {0x00, static_cast<char>(quoted), 0x00, static_cast<char>(~quoted),
                             static_cast<char>(0xff)};
  std::vector<BuiltMember> members;
  for (int i = 0; i < count; ++i) {
    const int after = count - 1 - i;
    BuiltMember member{.name = std::string(1, static_cast<char>('A' + i)) + ".ANS",
                       .stored = after == 0 ? kernel : block,
                       .method = 8,
                       .crc = 0,
                       .size = (256u << 20) + quoted * after};
    member.storedSize = static_cast<std::uint32_t>(kernel.size() + (block.size() + quoted) * after);
    members.push_back(member);
  }
  return Zip(members);
}

// A directory of `count` real entries, all of one empty stored member's data.
std::string ManyEntries(std::uint32_t count) {
  std::vector<BuiltMember> members;
  members.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i)
    members.push_back({.name = std::to_string(10'000'000 + i) + ".ANS"});
  return Zip(members);
}

// An archive holding the one below it `levels` times over, the innermost holding SAFE.ANS.
std::string Nested(int levels, BuiltMember innermost) {
  std::string archive = Zip({innermost});
  for (int level = 0; level < levels; ++level)
    archive = Zip({{.name = "LEVEL" + std::to_string(level) + ".ZIP", .content = archive}});
  return archive;
}

std::string Cut(const std::string& whole, std::size_t keep) {
  return whole.substr(0, keep);
}

struct HostileCase {
  std::string name;
  std::function<std::string()> archive;  // the bytes of PACK.ZIP
  std::string member;                    // printed and given a title
  int listStatus;
  std::vector<std::string> listed;  // the list's standard error, "kolvare: " before each line
  int titleStatus;                  // 0: the archive is written anew with the title
  bool listedOnly = false;          // for a case whose every read costs seconds
  std::string titled = {};          // the title's standard error when it is refused, if checked
  bool checkedAsListed = true;      // --check, without -r, says what the list said
};

std::map<std::string, std::string> FilesUnder(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    files[entry.path().lexically_relative(root).string()] =
        entry.is_regular_file() ? testing::ReadWholeFile(entry.path().string()) : "(folder)";
  return files;
}

class HostilePacksTest : public ::testing::TestWithParam<HostileCase> {
 protected:
  // GNU time measures the program's peak memory: the test's own, which a child forked from it
  // would count as its own, is not in it.
  ProgramResult Kolvare(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"/usr/bin/time", "-f", "%M", "-o", peak_, KOLVARE_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ProgramResult result = testing::RunProgram(command, dir_ / "art");
    // Its last line; one before it says when the program's status was not 0.
    const std::string measured = testing::ReadWholeFile(peak_);
    const long peakKib =
        std::stol(measured.substr(measured.find_last_of('\n', measured.size() - 2) + 1));
    EXPECT_LT(peakKib, kMostPeakKib) << arguments[0] << " " << arguments.back();
    return result;
  }
  TempDir dir_;
  TempDir scratch_;
  const std::string peak_ = scratch_ / "peak";
};

TEST_P(HostilePacksTest, IsReadWithinBoundsWithANoteAndWritesNothingElse) {
  const HostileCase& hostile = GetParam();
  std::filesystem::create_directories(dir_ / "art");
  testing::WriteWholeFile(dir_ / "art/PACK.ZIP", hostile.archive());
  testing::WriteWholeFile(dir_ / "art/KEEP.ANS", kArt);
  testing::WriteWholeFile(dir_ / "OUTSIDE.ANS", kArt);

  const ProgramResult list = Kolvare({"--list", "-r", "--json", "PACK.ZIP"});
  EXPECT_EQ(list.exitCode, hostile.listStatus) << list.out << list.err;
  std::string listed;
  for (const std::string& line : hostile.listed) listed += "kolvare: " + line + "\n";
  EXPECT_EQ(list.err, listed);
  if (hostile.listedOnly) return;

  // --check says what --list said; --print shows the member or says why not.
  const ProgramResult check = Kolvare({"--check", "PACK.ZIP"});
  EXPECT_EQ(check.exitCode, hostile.listStatus) << check.err;
  if (hostile.checkedAsListed) {
    EXPECT_EQ(check.err, listed);
  }
  const ProgramResult print = Kolvare({"--print", "PACK.ZIP/" + hostile.member});
  EXPECT_EQ(print.exitCode == 0, hostile.titleStatus == 0) << print.err;
  if (print.exitCode == 0) {
    EXPECT_NE(print.out.find("SAFE"), std::string::npos) << print.out;
  }

  const std::map<std::string, std::string> before = FilesUnder(dir_.Path());
  const ProgramResult title = Kolvare({"--title", "Tagged", "PACK.ZIP/" + hostile.member});
  EXPECT_EQ(title.exitCode, hostile.titleStatus) << title.err;
  if (!hostile.titled.empty()) {
    EXPECT_EQ(title.err, "kolvare: PACK.ZIP/" + hostile.member + ": " + hostile.titled + "\n");
  }
  std::map<std::string, std::string> after = FilesUnder(dir_.Path());
  if (hostile.titleStatus == 0) {
    EXPECT_NE(after["art/PACK.ZIP"], before.at("art/PACK.ZIP"));
    EXPECT_NE(Kolvare({"--list", "PACK.ZIP/" + hostile.member}).out.find("Tagged"),
              std::string::npos);
    after["art/PACK.ZIP"] = before.at("art/PACK.ZIP");
  }
  EXPECT_EQ(after, before);
}

const std::string kWhole = Zip({Safe(), {.name = "OTHER.ANS", .content = kArt}});

std::vector<std::string> Overlapping() {
  std::vector<std::string> lines;
  for (const char member : std::string("ABCDEFGH"))
    lines.push_back("PACK.ZIP: member " + std::string(1, member) +
                    ".ANS: its bytes overlap another member's");
  for (const char member : std::string("ABCDEFGH"))
    lines.push_back("PACK.ZIP/" + std::string(1, member) +
                    ".ANS: its bytes overlap another member's");
  return lines;
}

const std::string kPastTotal = "the archive's members decode to more than 4096 MiB";

const char kCut[] = "PACK.ZIP: it has no ZIP end record (not a ZIP archive, or cut short)";

INSTANTIATE_TEST_SUITE_P(
    Cases, HostilePacksTest,
    ::testing::Values(
        // A member holding more than is kept of it is listed from its tail; its middle, never
        // held, is not shown and so not changed.
        HostileCase{"RatioBomb",
                    [] {
                      return Zip({Safe(), Zeros("ZEROS.ANS", 1024)});
                    },
                    "ZEROS.ANS",
                    0,
                    {},
                    1},
        HostileCase{
            "ClaimedRatio",
            [] {
              BuiltMember claim = Zeros("CLAIM.ANS", 1);
              claim.size = kGibibyte;
              return Zip({Safe(), claim});
            },
            "CLAIM.ANS",
            1,
            {"PACK.ZIP: member CLAIM.ANS: it claims more than 1100 bytes per stored byte (a "
             "zip bomb)",
             "PACK.ZIP/CLAIM.ANS: it claims more than 1100 bytes per stored byte (a zip bomb)"},
            1,
            false,
            "it claims more than 1100 bytes per stored byte (a zip bomb)"},
        // Looks at each member's first bytes cost nothing of the archive's total.
        HostileCase{"TotalBomb",
                    [] {
                      std::vector<BuiltMember> members{Safe()};
                      for (int i = 0; i < 5; ++i)
                        members.push_back(Zeros("Z" + std::to_string(i) + ".ANS", 1024));
                      return Zip(members);
                    },
                    "Z4.ANS",
                    1,
                    {"PACK.ZIP/Z3.ANS: " + kPastTotal, "PACK.ZIP/Z4.ANS: " + kPastTotal},
                    1,
                    true},
        HostileCase{"OverlappingBomb", [] { return OverlappingBomb(8); }, "A.ANS", 1, Overlapping(),
                    1},
        HostileCase{"Names",
                    [] {
                      return Zip({Safe(),
                                  {.name = "../UP.ANS", .content = kArt},
                                  {.name = "/ROOT.ANS", .content = kArt},
                                  {.name = "C:\\DRIVE.ANS", .content = kArt},
                                  {.name = "..\\BACK.ANS", .content = kArt},
                                  {.name = std::string("NUL\0.ANS", 8), .content = kArt},
                                  {.name = "BELL\a.ANS", .content = kArt},
                                  {.name = "TWICE.ANS", .content = kArt},
                                  {.name = "TWICE.ANS", .content = "second"}});
                    },
                    "SAFE.ANS",
                    0,
                    {"PACK.ZIP: member ../UP.ANS left out: its name climbs out of the archive",
                     "PACK.ZIP: member /ROOT.ANS left out: its name starts at a root",
                     "PACK.ZIP: member C:\\DRIVE.ANS left out: its name starts at a drive",
                     "PACK.ZIP: member ..\\BACK.ANS left out: its name climbs out of the archive",
                     "PACK.ZIP: member NUL\xef\xbf\xbd.ANS left out: its name holds control bytes",
                     "PACK.ZIP: member BELL\xef\xbf\xbd.ANS left out: its name holds control bytes",
                     "PACK.ZIP: member TWICE.ANS left out: another member has the same name"},
                    0},
        HostileCase{"CrcMismatch",
                    [] {
                      return Zip({Safe(), {.name = "BAD.ANS", .content = kArt, .crc = 1}});
                    },
                    "BAD.ANS",
                    1,
                    {"PACK.ZIP/BAD.ANS: its CRC-32 does not match its content"},
                    1,
                    false,
                    "read-only: its CRC-32 does not match its content"},
        HostileCase{"EscapingPath",
                    [] { return Zip({{.name = "../UP.ANS", .content = kArt}}); },
                    "../UP.ANS",
                    0,
                    {"PACK.ZIP: member ../UP.ANS left out: its name climbs out of the archive"},
                    1},
        HostileCase{
            "DirectoryDisagrees",
            [] {
              return Zip({Safe(), {.name = "LIAR.ANS", .content = kArt, .localName = "../UP.ANS"}});
            },
            "LIAR.ANS",
            1,
            {"PACK.ZIP: member LIAR.ANS: its local header disagrees with the central "
             "directory",
             "PACK.ZIP/LIAR.ANS: its local header disagrees with the central directory"},
            1},
        HostileCase{"MillionsStated",
                    [] {
                      BuiltArchive archive{.members = {Safe()}, .zip64Entries = 5'000'000};
                      return BuildZip(archive);
                    },
                    "SAFE.ANS",
                    1,
                    {"PACK.ZIP: it holds more than 100000 members"},
                    1},
        HostileCase{"MillionEntries",
                    [] { return ManyEntries(1'000'000); },
                    "10000000.ANS",
                    1,
                    {"PACK.ZIP: its central directory is larger than 32 MiB"},
                    1},
        HostileCase{"CutInDirectory",
                    [] { return Cut(kWhole, kWhole.size() - 40); },
                    "SAFE.ANS",
                    1,
                    {kCut},
                    1},
        HostileCase{"CutInData", [] { return Cut(kWhole, 40); }, "SAFE.ANS", 1, {kCut}, 1},
        // Too short to be told an archive: a file of the list like any other.
        HostileCase{"CutToNothing", [] { return Cut(kWhole, 2); }, "SAFE.ANS", 0, {}, 1},
        HostileCase{"DeeperThanNesting",
                    [] { return Nested(4, Safe()); },
                    "LEVEL3.ZIP/LEVEL2.ZIP/LEVEL1.ZIP/LEVEL0.ZIP/SAFE.ANS",
                    0,
                    {"PACK.ZIP/LEVEL3.ZIP/LEVEL2.ZIP: a pack this deep is not opened"},
                    1,
                    false,
                    "",
                    false},
        HostileCase{"NestedBomb",
                    [] { return Nested(1, Zeros("ZEROS.ANS", 1024)); },
                    "LEVEL0.ZIP/ZEROS.ANS",
                    0,
                    {},
                    1}),
    [](const auto& info) { return info.param.name; });

// Of two members alike the one kept is shown but not changed: a rewrite could not tell them apart.
TEST(HostilePackNamesTest, AMemberWhoseNameRepeatsIsReadOnly) {
  TempDir dir;
  const std::string archive =
      Zip({{.name = "TWICE.ANS", .content = kArt}, {.name = "TWICE.ANS", .content = "second"}});
  testing::WriteWholeFile(dir / "PACK.ZIP", archive);
  const ProgramResult print =
      testing::RunProgram({KOLVARE_BINARY, "--print", "PACK.ZIP/TWICE.ANS"}, dir.Path());
  EXPECT_EQ(print.exitCode, 0) << print.err;
  EXPECT_NE(print.out.find("SAFE"), std::string::npos) << print.out;
  const ProgramResult title =
      testing::RunProgram({KOLVARE_BINARY, "--title", "Tagged", "PACK.ZIP/TWICE.ANS"}, dir.Path());
  EXPECT_EQ(title.exitCode, 1);
  EXPECT_EQ(title.err,
            "kolvare: PACK.ZIP/TWICE.ANS: read-only: another member has the same name\n");
  EXPECT_EQ(testing::ReadWholeFile(dir / "PACK.ZIP"), archive);
}

// The browser on a pack holding a bomb, unsafe names and a lying entry: it offers the members that
// can be named, keeps to its memory while it reads them all, and a title set with F2 lands in the
// archive alone.
TEST(HostilePackBrowserTest, OffersTheSafeMembersAndWritesOnlyTheArchive) {
  TempDir dir;
  std::filesystem::create_directories(dir / "art");
  testing::WriteWholeFile(dir / "art/PACK.ZIP",
                          Zip({Safe(),
                               Zeros("ZEROS.ANS", 1024),
                               {.name = "../UP.ANS", .content = kArt},
                               {.name = "BELL\a.ANS", .content = kArt},
                               {.name = "LIAR.ANS", .content = kArt, .localName = "../UP2.ANS"}}));
  testing::WriteWholeFile(dir / "OUTSIDE.ANS", kArt);
  const std::map<std::string, std::string> before = FilesUnder(dir.Path());

  const std::string peak = dir / "peak";
  testing::TmuxSession pane("/usr/bin/time -f %M -o " + testing::ShellQuoted(peak) + " " +
                                testing::ShellQuoted(KOLVARE_BINARY) + " PACK.ZIP",
                            {.directory = dir / "art"});
  ASSERT_TRUE(pane.WaitForText("3 Files Found", std::chrono::seconds(30)));
  ASSERT_TRUE(pane.WaitForText("File  :     LIAR.ANS"));
  // The note row, until the next key: what of the pack was left out, then why a member is unread.
  const auto noteRow = [&pane] {
    std::string row = pane.Row(11);  // its trailing blanks are not kept
    row.resize(80, ' ');
    return row.substr(10, 49);
  };
  EXPECT_EQ(noteRow(), "2 members left out, 1 unreadable: see --check    ");
  pane.SendKeys({"Down"});
  ASSERT_TRUE(pane.WaitForText("File  :     SAFE.ANS    ...Sauce Not Found"));
  EXPECT_EQ(noteRow(), std::string(49, ' '));
  pane.SendKeys({"Up"});
  ASSERT_TRUE(pane.WaitForText("File  :     LIAR.ANS"));
  EXPECT_EQ(noteRow(), "Not read: its local header disagrees with the ...");
  pane.SendKeys({"Down"});
  ASSERT_TRUE(pane.WaitForText("File  :     SAFE.ANS    ...Sauce Not Found"));
  pane.SendKeys({"F2"});
  ASSERT_TRUE(pane.WaitForText("SAFE.ANS  no record: this one is proposed"));
  pane.Type("Tagged");
  pane.SendKeys({"F2"});
  ASSERT_TRUE(pane.WaitForText("Record written", std::chrono::seconds(30)));
  EXPECT_EQ(pane.Row(8).substr(0, 16), "  Title : Tagged");
  pane.SendKeys({"Escape"});
  EXPECT_EQ(pane.WaitForExit(std::chrono::seconds(30)), 0);
  EXPECT_LT(std::stol(testing::ReadWholeFile(peak)), kMostPeakKib);

  std::map<std::string, std::string> after = FilesUnder(dir.Path());
  after.erase("peak");
  EXPECT_NE(after.at("art/PACK.ZIP"), before.at("art/PACK.ZIP"));
  after["art/PACK.ZIP"] = before.at("art/PACK.ZIP");
  EXPECT_EQ(after, before);
  const ProgramResult list =
      testing::RunProgram({KOLVARE_BINARY, "--list", "PACK.ZIP/SAFE.ANS"}, dir / "art");
  EXPECT_TRUE(list.out.starts_with("PACK.ZIP/SAFE.ANS\tTagged\t")) << list.out;
}

}  // namespace
}  // namespace kolvare
