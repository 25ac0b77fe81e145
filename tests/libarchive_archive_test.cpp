// Archives libarchive reads, read back: what bsdtar packed (tar, tar in gzip, bzip2 and xz, 7z with
// its methods) and what was laid out by hand (stored LHA, RAR 4 and RAR 5) must come out byte for
// byte, with names, sizes and dates, from memory and from a file alike; unsafe and repeated names,
// cut archives and bombs must be listed with a problem and never crash.
#include "pack/libarchive_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "pack/libarchive_content.h"
#include "tests/support/console_rig.h"
#include "tests/support/libarchive_fixture.h"
#include "tests/support/run_command.h"

namespace kolvare {
namespace {

using testing::NamedBytes;

// 1996-08-17 14:30:20 as DOS stamps it.
constexpr std::uint32_t kStamp = (16u << 9 | 8u << 5 | 17u) << 16 | (14u << 11 | 30u << 5 | 10u);
constexpr const char* kStampText = "1996-08-17 14:30:20";

// The same moment as Unix counts it, for RAR 5, which stamps that way.
std::uint32_t StampSeconds() {
  std::tm local{};
  local.tm_year = 96;
  local.tm_mon = 7;
  local.tm_mday = 17;
  local.tm_hour = 14;
  local.tm_min = 30;
  local.tm_sec = 20;
  local.tm_isdst = -1;
  return static_cast<std::uint32_t>(std::mktime(&local));
}

ArchiveSource Source(const std::string& bytes) {
  return ArchiveSource({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

struct Read {
  std::string content;
  std::string problem;
};

Read Content(const ArchiveSource& source, const LibarchiveMember& member) {
  Read read;
  read.problem = ReadLibarchiveContent(source, member, [&](std::span<const std::uint8_t> piece) {
    read.content.append(reinterpret_cast<const char*>(piece.data()), piece.size());
    return true;
  });
  return read;
}

// Shaded blocks in colour with runs and repeats, as art packs; and bytes that do not pack.
std::string Shaded(std::size_t size) {
  std::string art;
  for (unsigned line = 0; art.size() < size; ++line)
    art += "\x1b[1;3" + std::to_string(line % 8) + "m" + std::string(1 + line % 70, '\xB1') +
           std::string(line % 13, '\xDB') + "\r\n";
  art.resize(size);
  return art;
}

std::string Noise(std::size_t size) {
  std::string noise(size, '\0');
  unsigned state = 7;
  for (char& byte : noise) byte = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
  return noise;
}

std::vector<NamedBytes> Inputs() {
  return {{"NEON.ANS", Shaded(9000) + "\x1ASAUCE00"},
          {"EMPTY.ASC", ""},
          {"ART/LONG.ANS", Shaded(300000)},
          {"NOISE.BIN", Noise(70000)}};
}

// Every input comes back once, by name: 7z puts its empty members after the others.
void ExpectTheInputs(const std::vector<NamedBytes>& inputs, const LibarchiveArchive& read,
                     const ArchiveSource& source) {
  EXPECT_EQ(read.problem, "");
  ASSERT_EQ(read.members.size(), inputs.size());
  for (const NamedBytes& input : inputs) {
    SCOPED_TRACE(input.name);
    const auto member = std::find_if(read.members.begin(), read.members.end(),
                                     [&](const auto& member) { return member.name == input.name; });
    ASSERT_NE(member, read.members.end());
    EXPECT_EQ(member->nameText, input.name);
    EXPECT_EQ(member->problem, "");
    EXPECT_FALSE(member->encrypted);
    EXPECT_EQ(member->size, input.bytes.size());
    EXPECT_EQ(member->dosDateTime, kStamp);
    const Read content = Content(source, *member);
    EXPECT_EQ(content.problem, "");
    EXPECT_TRUE(content.content == input.bytes);
  }
}

class LibarchiveArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(testing::kBsdtarProgram)) GTEST_SKIP() << "bsdtar is missing";
  }
  std::string Packed(const std::vector<NamedBytes>& files, const std::string& options) {
    return testing::BsdtarPacked(directory_, files, options, kStampText);
  }
  testing::TempDir directory_;
};

TEST_F(LibarchiveArchiveTest, EveryFormatGivesBackTheBytesThatWentIn) {
  struct Case {
    const char* options;
    const char* format;
    const char* method;
  };
  const Case cases[] = {
      {"--format ustar", "POSIX ustar format", ""},
      {"--format pax -z", "POSIX pax interchange format", "gzip"},
      {"--format gnutar -j", "GNU tar format", "bzip2"},
      {"--format ustar -J", "POSIX ustar format", "xz"},
      {"--format 7zip", "7-Zip", ""},
      {"--format 7zip --options 7zip:compression=copy", "7-Zip", ""},
      {"--format 7zip --options 7zip:compression=bzip2", "7-Zip", ""},
      {"--format 7zip --options 7zip:compression=deflate", "7-Zip", ""},
      {"--format 7zip --options 7zip:compression=ppmd", "7-Zip", ""},
  };
  const std::vector<NamedBytes> inputs = Inputs();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.options);
    const std::string archive = Packed(inputs, test.options);
    const LibarchiveArchive read = ReadLibarchiveArchive(Source(archive));
    EXPECT_EQ(read.format, test.format);
    EXPECT_EQ(read.method, test.method);
    ExpectTheInputs(inputs, read, Source(archive));
  }
}

TEST_F(LibarchiveArchiveTest, AFileIsReadThroughTheFileServices) {
  const std::vector<NamedBytes> inputs = Inputs();
  for (const char* options : {"--format 7zip", "--format ustar -z", "--format ustar"}) {
    SCOPED_TRACE(options);
    const std::string archive = Packed(inputs, options);
    testing::WriteWholeFile(directory_ / "PACK", archive);
    testing::ThrowingStopper stopper;
    FileSystem files(stopper);
    File file;
    ASSERT_EQ(files.OpenForReading(file, directory_ / "PACK"), 0);
    const ArchiveSource source(files, file);
    ExpectTheInputs(inputs, ReadLibarchiveArchive(source), source);
  }
}

TEST_F(LibarchiveArchiveTest, HandLaidLhaAndRarOfBothKindsGiveBackTheirMembers) {
  const std::vector<NamedBytes> inputs = Inputs();
  struct Case {
    std::string archive;
    const char* format;
  };
  const Case cases[] = {{testing::LhaStored(inputs, kStamp), "lha -lh0-"},
                        {testing::Rar4Stored(inputs, kStamp), "RAR"},
                        {testing::Rar5Stored(inputs, StampSeconds()), "RAR5"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.format);
    const LibarchiveArchive read = ReadLibarchiveArchive(Source(test.archive));
    EXPECT_EQ(read.format, test.format);
    ExpectTheInputs(inputs, read, Source(test.archive));
  }
}

TEST_F(LibarchiveArchiveTest, ASinkThatStopsGetsTheContentUpToThere) {
  const std::string long_ = Shaded(3000000);
  for (const char* options : {"--format ustar -z", "--format 7zip"}) {
    const std::string archive = Packed({{"LONG.ANS", long_}}, options);
    const LibarchiveArchive read = ReadLibarchiveArchive(Source(archive));
    ASSERT_EQ(read.members.size(), 1u);
    std::string got;
    const std::string problem = ReadLibarchiveContent(
        Source(archive), read.members[0], [&](std::span<const std::uint8_t> piece) {
          got.append(reinterpret_cast<const char*>(piece.data()), piece.size());
          return got.size() < 100000;
        });
    EXPECT_EQ(problem, "");
    EXPECT_GE(got.size(), 100000u);
    EXPECT_LT(got.size(), long_.size());
    EXPECT_TRUE(got == long_.substr(0, got.size()));
  }
}

TEST_F(LibarchiveArchiveTest, A7zStatingADirectoryPastItsEndIsRefusedBeforeLibarchiveAllocatesIt) {
  std::string archive = Packed({{"NEON.ANS", Shaded(500)}}, "--format 7zip");
  archive.replace(20, 8, "\x22\x00\x00\xdb\xba\x5e\x0f\xb7");  // about 13 EiB
  const LibarchiveArchive read = ReadLibarchiveArchive(Source(archive));
  EXPECT_EQ(read.problem, "its directory lies past the end of the file (cut short)");
  EXPECT_TRUE(read.members.empty());
}

TEST_F(LibarchiveArchiveTest, UnsafeAndRepeatedNamesAreListedAndNeverRead) {
  const std::string art = Shaded(500);
  const std::vector<NamedBytes> inputs = {{"NEON.ANS", art},
                                          {"UP.ANS", art},
                                          {"ABS.ANS", art},
                                          {"BAD\x01.ANS", art},
                                          {"NEON.ANS", art}};
  const std::string archive = Packed(inputs, "--format ustar -P -s ,^UP,../UP, -s ,^ABS,/ABS,");
  const LibarchiveArchive read = ReadLibarchiveArchive(Source(archive));
  EXPECT_EQ(read.problem, "");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"NEON.ANS", ""},
      {"../UP.ANS", "its name climbs out of the archive"},
      {"/ABS.ANS", "its name starts at a root"},
      {"BAD\x01.ANS", "its name holds control bytes"},
      {"NEON.ANS", "an earlier member has the same name"}};
  ASSERT_EQ(read.members.size(), expected.size());
  for (std::size_t index = 0; index < expected.size(); ++index) {
    SCOPED_TRACE(expected[index].first);
    EXPECT_EQ(read.members[index].name, expected[index].first);
    EXPECT_EQ(read.members[index].problem, expected[index].second);
    const Read content = Content(Source(archive), read.members[index]);
    EXPECT_EQ(content.problem, expected[index].second);
    EXPECT_EQ(content.content, expected[index].second.empty() ? art : "");
  }
}

TEST_F(LibarchiveArchiveTest, AnEncryptedMemberIsListedAndNeverRead) {
  const std::string archive =
      testing::Rar4Stored({{"NEON.ANS", Shaded(500)}}, kStamp, testing::kRar4Password);
  const LibarchiveArchive read = ReadLibarchiveArchive(Source(archive));
  ASSERT_EQ(read.members.size(), 1u);
  EXPECT_TRUE(read.members[0].encrypted);
  EXPECT_EQ(read.members[0].problem, "it is encrypted");
  EXPECT_EQ(Content(Source(archive), read.members[0]).content, "");
}

TEST_F(LibarchiveArchiveTest, ACutArchiveNeverGivesContentThatDidNotGoIn) {
  const std::vector<NamedBytes> inputs = Inputs();
  const std::string archives[] = {
      Packed(inputs, "--format ustar"), Packed(inputs, "--format ustar -z"),
      Packed(inputs, "--format 7zip"), testing::LhaStored(inputs, kStamp),
      testing::Rar4Stored(inputs, kStamp)};
  for (const std::string& whole : archives) {
    // Cut into the content: a cut in a tar's padding or past RAR's end block loses nothing.
    for (const std::size_t length :
         {whole.size() * 2 / 3, whole.size() / 3, std::size_t{40}, std::size_t{0}}) {
      SCOPED_TRACE(whole.substr(0, 4) + " cut to " + std::to_string(length));
      const std::string cut = whole.substr(0, length);
      const LibarchiveArchive read = ReadLibarchiveArchive(Source(cut));
      std::size_t whole_members = 0;
      for (const LibarchiveMember& member : read.members) {
        const Read content = Content(Source(cut), member);
        if (!content.problem.empty()) continue;
        const auto input = std::find_if(inputs.begin(), inputs.end(), [&](const auto& input) {
          return input.name == member.name;
        });
        ASSERT_NE(input, inputs.end()) << member.name;
        EXPECT_TRUE(content.content == input->bytes) << member.name;
        ++whole_members;
      }
      EXPECT_TRUE(!read.problem.empty() || whole_members < inputs.size())
          << "a cut archive is not taken for a whole one";
    }
  }
}

TEST_F(LibarchiveArchiveTest, BombsStopAtThePackLimits) {
  const std::vector<NamedBytes> bomb = {{"ZEROS.BIN", std::string(64 << 20, '\0')},
                                        {"AFTER.ANS", "after"}};
  for (const char* options : {"--format ustar -J", "--format 7zip"}) {
    SCOPED_TRACE(options);
    const std::string archive = Packed(bomb, options);
    const LibarchiveArchive read = ReadLibarchiveArchive(Source(archive));
    EXPECT_EQ(read.problem, "it unpacks to far more than its own size");
    ASSERT_EQ(read.members.size(), 1u) << "the listing stops in the bomb";
    std::uint64_t content = 0;
    const std::string problem = ReadLibarchiveContent(Source(archive), read.members[0],
                                                      [&](std::span<const std::uint8_t> piece) {
                                                        content += piece.size();
                                                        return true;
                                                      });
    EXPECT_EQ(problem, "it unpacks to far more than its archive");
    EXPECT_LE(content, 1000 * archive.size());
  }
}

TEST_F(LibarchiveArchiveTest, WhatItDoesNotReadIsAProblemNotAListing) {
  const std::string rar5 = std::string("Rar!\x1A\x07\x01\x00", 8) + Noise(200);
  for (const std::string& bytes :
       {Packed(Inputs(), "--format zip"), rar5, Noise(5000), std::string()}) {
    const LibarchiveArchive read = ReadLibarchiveArchive(Source(bytes));
    EXPECT_NE(read.problem, "");
    EXPECT_TRUE(read.members.empty());
  }
}

}  // namespace
}  // namespace kolvare
