// A member's content replaced inside ZIP archives written by Info-ZIP zip: the new archive read
// back by Info-ZIP's unzip -t, Python's zipfile and our own reader, every other member's bytes
// (local header to the next member's) found unchanged at its new place, the file's owner, mode,
// times and extended attributes kept; and the cases where nothing may be written (refusals, a full
// disk, a run-time stop midway), each leaving the old archive byte for byte and no other file.
#include "pack/zip_rewrite.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pack/zip64_values.h"
#include "platform/dos/dos_error.h"
#include "tests/support/console_rig.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace kolvare {
namespace {

namespace fs = std::filesystem;
using testing::BuildZip;
using testing::BuiltArchive;
using testing::ReadWholeFile;
using testing::RunCommand;
using testing::ShellQuoted;
using testing::TempDir;
using testing::WriteWholeFile;

std::string ArtBytes(const std::string& title) {
  std::string art = "\x1b[0;1;44m" + title + "\x1b[0m\r\n";
  for (int row = 0; row < 80; ++row)
    art += "\xdb\xdb\xb2\xb1\xb0 row " + std::to_string(row) + "\r\n";
  return art + "\x1a" + "SAUCE00" + title + std::string(121 - title.size(), ' ');
}

std::string NoisyBytes(std::size_t count) {
  std::string noise;
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1103515245 + 12345;
    noise.push_back(static_cast<char>(state >> 24));
  }
  return noise;
}

struct OpenZip {
  explicit OpenZip(const std::string& path) {
    EXPECT_EQ(files.OpenForReading(file, path), 0);
    zip = std::make_unique<ZipReader>(files, file);
  }
  testing::ThrowingStopper stopper;
  FileSystem files{stopper};
  File file;
  std::unique_ptr<ZipReader> zip;

  std::size_t Index(const std::string& name) const {
    for (std::size_t i = 0; i < zip->Members().size(); ++i)
      if (zip->Members()[i].nameBytes == name) return i;
    ADD_FAILURE() << "no member " << name;
    return 0;
  }
  std::string Content(std::size_t index) {
    std::string content;
    const std::string problem = zip->ReadContent(index, [&](std::span<const std::uint8_t> piece) {
      content.append(piece.begin(), piece.end());
      return true;
    });
    EXPECT_EQ(problem, "") << zip->Members()[index].nameBytes;
    return content;
  }
  // Each member's bytes from its local header to the next member's (or the directory).
  std::vector<std::string> Spans(const std::string& bytes) const {
    std::vector<std::uint64_t> starts;
    for (const ZipMember& member : zip->Members()) starts.push_back(member.localHeaderOffset);
    std::sort(starts.begin(), starts.end());
    std::vector<std::string> spans;
    for (const ZipMember& member : zip->Members()) {
      const auto next = std::upper_bound(starts.begin(), starts.end(), member.localHeaderOffset);
      const std::uint64_t end = next == starts.end() ? zip->Directory().directoryStart : *next;
      spans.push_back(bytes.substr(member.localHeaderOffset, end - member.localHeaderOffset));
    }
    return spans;
  }
};

ContentSource Giving(const std::string& content) {
  return [content](const ContentSink& sink) {
    // In two pieces, as a reader of an overlay hands them.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    sink({bytes, content.size() / 2});
    sink({bytes + content.size() / 2, content.size() - content.size() / 2});
    return std::string();
  };
}

// Python's zipfile reads every member and checks its CRC; prints name and content length.
std::string PythonListing(const std::string& archive) {
  const char* script = R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
for i in z.infolist():
    print(i.filename, len(z.read(i)), i.compress_type)
print(z.comment.decode('cp437'))
)";
  const auto result = RunCommand("/usr/bin/python3 -c " + ShellQuoted(script) + " " +
                                 ShellQuoted(archive) + " 2>&1");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  return result.output;
}

std::vector<std::string> NamesIn(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct Made {
  const char* name;
  const char* command;  // run in a directory holding A.ANS, B.BIN, SUB/C.ANS; writes out.zip
  const char* replaced;
  int method;  // of the replaced member afterwards
};

class RewriteOfInfoZip : public ::testing::TestWithParam<Made> {};

TEST_P(RewriteOfInfoZip, KeepsEveryOtherMemberByteForByteAndReadsBackEverywhere) {
  const Made& made = GetParam();
  TempDir dir;
  fs::create_directory(dir.Path() / "SUB");
  WriteWholeFile(dir / "A.ANS", ArtBytes("First"));
  WriteWholeFile(dir / "B.BIN", NoisyBytes(70000));
  WriteWholeFile(dir / "SUB/C.ANS", ArtBytes("Third"));
  ASSERT_EQ(RunCommand("cd " + ShellQuoted(dir.Path().string()) + " && " + made.command).exitCode,
            0);
  const std::string path = dir / "out.zip";
  const std::string before = ReadWholeFile(path);
  const std::string fresh = ArtBytes("Changed title, longer than before");

  std::vector<std::string> oldSpans;
  std::string expectedListing;
  {
    OpenZip old(path);
    ASSERT_EQ(old.zip->Problem(), "");
    const std::size_t index = old.Index(made.replaced);
    oldSpans = old.Spans(before);
    old.Content(index);
    const MemberReplacement change{index, Giving(fresh)};
    ASSERT_EQ(RewriteZip(old.files, path, old.file, *old.zip, {&change, 1}), "");
  }
  const std::string after = ReadWholeFile(path);
  OpenZip now(path);
  ASSERT_EQ(now.zip->Problem(), "");
  const std::vector<std::string> newSpans = now.Spans(after);
  ASSERT_EQ(newSpans.size(), oldSpans.size());
  for (std::size_t i = 0; i < newSpans.size(); ++i) {
    const ZipMember& member = now.zip->Members()[i];
    if (member.nameBytes == made.replaced) {
      EXPECT_EQ(now.Content(i), fresh);
      EXPECT_EQ(member.method, made.method);
      EXPECT_FALSE(member.HasDataDescriptor());
    } else {
      EXPECT_EQ(newSpans[i], oldSpans[i]) << member.nameBytes << " was not copied byte for byte";
      now.Content(i);
    }
  }
  const auto tested = RunCommand("unzip -tq " + ShellQuoted(path) + " 2>&1");
  EXPECT_EQ(tested.exitCode, 0) << tested.output;
  const std::string listing = PythonListing(path);
  EXPECT_NE(listing.find(std::string(made.replaced) + " " + std::to_string(fresh.size()) + " " +
                         std::to_string(made.method)),
            std::string::npos)
      << listing;
  EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"A.ANS", "B.BIN", "SUB", "out.zip"}));
}

INSTANTIATE_TEST_SUITE_P(
    InfoZip, RewriteOfInfoZip,
    ::testing::Values(
        Made{"deflated", "zip -q -r out.zip A.ANS B.BIN SUB", "A.ANS", 8},
        Made{"deflated_last", "zip -q -r out.zip A.ANS B.BIN SUB", "SUB/C.ANS", 8},
        Made{"stored", "zip -q -0 -r out.zip A.ANS B.BIN SUB", "A.ANS", 0},
        Made{"bzip2_to_deflate", "zip -q -Z bzip2 out.zip A.ANS B.BIN", "A.ANS", 8},
        Made{"zip64", "zip -q -fz -r out.zip A.ANS B.BIN SUB", "A.ANS", 8},
        Made{"data_descriptor", "cat A.ANS | zip -q - - | cat > out.zip", "-", 8},
        Made{"data_descriptor_zip64", "cat A.ANS | zip -q -fz - - | cat > out.zip", "-", 8},
        Made{"with_comment",
             "zip -q out.zip A.ANS B.BIN && printf 'THE PACK\\n' | zip -q -z out.zip", "B.BIN", 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZipRewrite, ReplacesSeveralMembersInOneWriteAndKeepsTheComment) {
  TempDir dir;
  WriteWholeFile(dir / "A.ANS", ArtBytes("First"));
  WriteWholeFile(dir / "B.ANS", ArtBytes("Second"));
  WriteWholeFile(dir / "C.ANS", ArtBytes("Third"));
  ASSERT_EQ(
      RunCommand("cd " + ShellQuoted(dir.Path().string()) +
                 " && zip -q out.zip A.ANS B.ANS C.ANS && printf 'PACK\\n' | zip -q -z out.zip")
          .exitCode,
      0);
  const std::string path = dir / "out.zip";
  std::string comment;
  {
    OpenZip old(path);
    comment = old.zip->Comment();
    ASSERT_EQ(comment.substr(0, 4), "PACK");
    const MemberReplacement changes[] = {{2, Giving("short")}, {0, Giving(NoisyBytes(9000))}};
    ASSERT_EQ(RewriteZip(old.files, path, old.file, *old.zip, changes), "");
  }
  OpenZip now(path);
  EXPECT_EQ(now.Content(0), NoisyBytes(9000));
  EXPECT_EQ(now.Content(1), ArtBytes("Second"));
  EXPECT_EQ(now.Content(2), "short");
  EXPECT_EQ(now.zip->Comment(), comment);
  EXPECT_EQ(RunCommand("unzip -tq " + ShellQuoted(path)).exitCode, 0);
}

TEST(ZipRewrite, GivesTheNewArchiveTheOldOnesOwnerModeTimesAndAttributes) {
  TempDir dir;
  const std::string path = dir / "ART.ZIP";
  WriteWholeFile(path, BuildZip({{{"A.ANS", ArtBytes("First")}, {"B.ANS", ArtBytes("Second")}}}));
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
  }
  const bool attributes = setxattr(path.c_str(), "user.kolvare", "kept", 4, 0) == 0;
  const struct timespec times[2] = {{1'000'000'000, 123'456'789}, {978'307'200, 987'654'321}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  // A link keeps the old archive, whose access time the rewrite's own reading sets.
  const std::string link = dir / "OLD.ZIP";
  ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
  const std::string before = ReadWholeFile(path);
  {
    OpenZip zip(path);
    const MemberReplacement change{1, Giving("new")};
    ASSERT_EQ(RewriteZip(zip.files, path, zip.file, *zip.zip, {&change, 1}), "");
  }
  struct stat old;
  ASSERT_EQ(stat(link.c_str(), &old), 0);
  EXPECT_EQ(ReadWholeFile(link), before);
  struct stat now;
  ASSERT_EQ(stat(path.c_str(), &now), 0);
  EXPECT_NE(now.st_ino, old.st_ino);
  EXPECT_EQ(now.st_mode, old.st_mode);
  EXPECT_EQ(now.st_uid, old.st_uid);
  EXPECT_EQ(now.st_gid, old.st_gid);
  EXPECT_EQ(now.st_mtim.tv_sec, old.st_mtim.tv_sec);
  EXPECT_EQ(now.st_mtim.tv_nsec, old.st_mtim.tv_nsec);
  EXPECT_EQ(now.st_mtim.tv_sec, times[1].tv_sec);
  EXPECT_EQ(now.st_atim.tv_sec, old.st_atim.tv_sec);
  EXPECT_EQ(now.st_atim.tv_nsec, old.st_atim.tv_nsec);
  if (attributes) {
    char value[8] = {};
    EXPECT_EQ(getxattr(path.c_str(), "user.kolvare", value, sizeof value), 4);
    EXPECT_EQ(std::string(value), "kept");
  }
  if (!root || !attributes) GTEST_SKIP() << "owner or user attributes not testable here";
}

BuiltArchive Plain() {
  return {{{"A.ANS", ArtBytes("First")}, {"B.ANS", ArtBytes("Second")}}};
}

TEST(ZipRewrite, ThroughASymbolicLinkReplacesTheFileAndKeepsTheLink) {
  TempDir dir;
  const std::string path = dir / "ART.ZIP";
  WriteWholeFile(path, BuildZip(Plain()));
  fs::create_symlink("ART.ZIP", dir / "LINK.ZIP");
  {
    OpenZip zip(dir / "LINK.ZIP");
    const MemberReplacement change{0, Giving("new")};
    ASSERT_EQ(RewriteZip(zip.files, dir / "LINK.ZIP", zip.file, *zip.zip, {&change, 1}), "");
  }
  EXPECT_TRUE(fs::is_symlink(dir / "LINK.ZIP"));
  OpenZip now(path);
  EXPECT_EQ(now.Content(0), "new");
  EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"ART.ZIP", "LINK.ZIP"}));
}

// The 32-bit fields and extra block of a header after PutZip64Values, as bytes.
struct Zip64Case {
  const char* name;
  std::uint64_t size32, stored32, offset32;  // as the header stated them
  std::string extra;
  Zip64Values values;
  std::uint64_t wantSize32, wantStored32, wantOffset32;
  std::string wantExtra;
};

std::string Le(std::uint64_t value, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
  return bytes;
}

TEST(ZipRewrite, PutsSizesAndOffsetWhereTheyFit) {
  const std::uint64_t marker = 0xFFFFFFFF;
  const std::string time = testing::ExtraField(0x5455, std::string("\x01\x00\x00\x00\x00", 5));
  const Zip64Case cases[] = {
      {"all fit: the 32-bit fields, the extra block untouched",
       10,
       5,
       100,
       time,
       {20, 9, 300},
       20,
       9,
       300,
       time},
      {"an offset past 4 GiB: a Zip64 field added for it alone",
       10,
       5,
       100,
       time,
       {20, 9, 5ull << 30},
       20,
       9,
       marker,
       time + Le(1, 2) + Le(8, 2) + Le(5ull << 30, 8)},
      {"deferred sizes stay deferred, and the disk number after them stays",
       marker,
       marker,
       100,
       Le(1, 2) + Le(20, 2) + Le(7, 8) + Le(6, 8) + Le(0, 4) + time,
       {30, 25, 200},
       marker,
       marker,
       200,
       Le(1, 2) + Le(20, 2) + Le(30, 8) + Le(25, 8) + Le(0, 4) + time},
  };
  for (const Zip64Case& c : cases) {
    ZipInteger<4> size, stored, offset;
    WriteZipInteger(size, c.size32);
    WriteZipInteger(stored, c.stored32);
    WriteZipInteger(offset, c.offset32);
    std::vector<std::uint8_t> extra(c.extra.begin(), c.extra.end());
    PutZip64Values(c.values, size, stored, &offset, extra);
    EXPECT_EQ(ReadZipInteger(size), c.wantSize32) << c.name;
    EXPECT_EQ(ReadZipInteger(stored), c.wantStored32) << c.name;
    EXPECT_EQ(ReadZipInteger(offset), c.wantOffset32) << c.name;
    EXPECT_EQ(std::string(extra.begin(), extra.end()), c.wantExtra) << c.name;
  }
}

// What the change meets, run just before RewriteZip (or inside the new content's source).
struct Refused {
  const char* name;
  BuiltArchive archive;
  std::function<void(const std::string& path, OpenZip& zip)> meanwhile;
  bool duringWrite;  // `meanwhile` runs while the new content is given
  const char* reason;
};

class RefusedRewrite : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedRewrite, LeavesTheOldArchiveAndNoOtherFile) {
  const Refused& refused = GetParam();
  TempDir dir;
  const std::string path = dir / "ART.ZIP";
  WriteWholeFile(path, BuildZip(refused.archive));
  const std::string before = ReadWholeFile(path);
  {
    OpenZip zip(path);
    if (!refused.duringWrite) refused.meanwhile(path, zip);
    const MemberReplacement change{0, [&](const ContentSink& sink) {
                                     if (refused.duringWrite) refused.meanwhile(path, zip);
                                     return Giving("new")(sink);
                                   }};
    EXPECT_EQ(RewriteZip(zip.files, path, zip.file, *zip.zip, {&change, 1}), refused.reason);
  }
  // The old archive stands as it was left: a change by another program included.
  const bool changed = std::string(refused.reason).starts_with("it changed");
  EXPECT_EQ(ReadWholeFile(path), changed ? before + '\0' : before);
  EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"ART.ZIP"});
}

void Nothing(const std::string&, OpenZip&) {}

INSTANTIATE_TEST_SUITE_P(
    ZipRewrite, RefusedRewrite,
    ::testing::Values(
        Refused{"encrypted", {{{"A.ANS", "x", {}, 0, 1}}}, Nothing, false, "it is encrypted"},
        Refused{"self_extracting",
                [] {
                  BuiltArchive archive = Plain();
                  archive.prefix = std::string(4096, '\x90');
                  return archive;
                }(),
                Nothing, false, "the archive is self-extracting (a program stands before it)"},
        Refused{"several_disks",
                [] {
                  BuiltArchive archive = Plain();
                  archive.disk = 1;
                  return archive;
                }(),
                Nothing, false, "the archive spans several disks"},
        Refused{"crc_mismatch",
                {{{"A.ANS", ArtBytes("First"), {}, 0, 0, {}, 0x12345678}}},
                [](const std::string&, OpenZip& zip) {
                  zip.zip->ReadContent(0, [](auto) { return true; });
                },
                false,
                "its CRC-32 does not match its content"},
        Refused{"locked_by_another", Plain(),
                [](const std::string& path, OpenZip&) {
                  const int other = open(path.c_str(), O_RDONLY | O_CLOEXEC);
                  ASSERT_EQ(flock(other, LOCK_EX), 0);  // left open: closed with the process
                },
                false, "another program is using the archive"},
        Refused{"changed_since_read", Plain(),
                [](const std::string& path, OpenZip&) {
                  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(fs::file_size(path) + 1)), 0);
                },
                false, "it changed on disk since it was read"},
        Refused{"changed_while_written", Plain(),
                [](const std::string& path, OpenZip&) {
                  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(fs::file_size(path) + 1)), 0);
                },
                true, "it changed on disk since it was read"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZipRewrite, LeavesAReadOnlyArchiveAlone) {
  TempDir dir;
  const std::string path = dir / "ART.ZIP";
  WriteWholeFile(path, BuildZip(Plain()));
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  const std::string before = ReadWholeFile(path);
  {
    OpenZip zip(path);
    const MemberReplacement change{0, Giving("new")};
    EXPECT_EQ(RewriteZip(zip.files, path, zip.file, *zip.zip, {&change, 1}),
              "the archive is read-only");
  }
  EXPECT_EQ(ReadWholeFile(path), before);
  EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"ART.ZIP"});
}

TEST(ZipRewrite, FullDiskLeavesTheOldArchiveAndAReasonToShow) {
  // On a disk of 256 KiB: a new archive that outgrows the space while it is written, and an old
  // one too large for a second copy at all.
  const struct {
    std::size_t oldNoise;
    std::size_t newContent;
  } disks[] = {{100'000, 120'000}, {150'000, 10}};
  for (const auto& sizes : disks) {
    TempDir dir;
    const std::string mountPoint = dir / "disk";
    fs::create_directory(mountPoint);
    testing::ScratchMount disk(mountPoint, 256 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
    const std::string path = mountPoint + "/ART.ZIP";
    WriteWholeFile(
        path, BuildZip({{{"A.ANS", ArtBytes("First")}, {"B.BIN", NoisyBytes(sizes.oldNoise)}}}));
    const std::string before = ReadWholeFile(path);
    {
      OpenZip zip(path);
      const MemberReplacement change{0, Giving(NoisyBytes(sizes.newContent))};
      EXPECT_EQ(RewriteZip(zip.files, path, zip.file, *zip.zip, {&change, 1}),
                "short write: the disk is full or the file too large");
    }
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(NamesIn(mountPoint), std::vector<std::string>{"ART.ZIP"});
  }
}

TEST(ZipRewrite, RunTimeStopMidwayRemovesTheNewFile) {
  TempDir dir;
  const std::string path = dir / "ART.ZIP";
  WriteWholeFile(path, BuildZip(Plain()));
  const std::string before = ReadWholeFile(path);
  {
    OpenZip zip(path);
    const MemberReplacement change{1, [&](const ContentSink&) -> std::string {
                                     zip.files.Fail(kReadFault, Where::current());
                                   }};
    EXPECT_EQ(testing::StopCode([&] {
                RewriteZip(zip.files, path, zip.file, *zip.zip, {&change, 1});
              }),
              kReadFault);
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"ART.ZIP"});
  }
  EXPECT_EQ(ReadWholeFile(path), before);
}

}  // namespace
}  // namespace kolvare
