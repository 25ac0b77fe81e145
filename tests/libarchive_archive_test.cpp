// Archives libarchive reads, read back: what bsdtar packed (tar, tar in gzip, bzip2 and xz, 7z with
// its methods) and what was laid out by hand (stored LHA and RAR 4) must come out byte for byte,
// with names, sizes and dates, from memory and from a file alike; unsafe, repeated and linked
// members, cut archives and bombs must be listed with a problem and never crash.
#include "pack/libarchive_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

TEST_F(LibarchiveArchiveTest, HandLaidLhaAndRarGiveBackTheirMembers) {
  const std::vector<NamedBytes> inputs = Inputs();
  struct Case {
    std::string archive;
    const char* format;
  };
  const Case cases[] = {{testing::LhaStored(inputs, kStamp), "lha -lh0-"},
                        {testing::Rar4Stored(inputs, kStamp), "RAR"}};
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

}  // namespace
}  // namespace kolvare
