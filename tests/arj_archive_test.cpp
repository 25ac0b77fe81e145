// ARJ archives read back: what arj packed with every method must come out byte for byte, with the
// members' names and sizes; what no packer writes (unsafe names, garbled or split members, broken
// headers, cut archives) must be listed with a problem, never read, never crash.
#include "pack/arj_archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "pack/arj_content.h"
#include "tests/support/arj_fixture.h"
#include "tests/support/pack_contents.h"
#include "tests/support/sauce_fixture.h"

namespace kolvare {
namespace {

using testing::HandArchive;
using testing::HandMember;
using testing::NamedBytes;

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct Read {
  std::string content;
  std::string problem;
};

Read Content(const std::string& archive, const ArjMember& member) {
  Read read;
  read.problem = ReadArjContent(Bytes(archive), member, [&](std::span<const std::uint8_t> piece) {
    read.content.append(reinterpret_cast<const char*>(piece.data()), piece.size());
    return true;
  });
  return read;
}

// Bytes that compress as art does: runs, repeats from near and far, and a little noise.
std::string ArtLike(std::size_t size, unsigned seed) {
  std::string art;
  unsigned state = seed;
  while (art.size() < size) {
    state = state * 1103515245u + 12345u;
    const unsigned pick = state >> 16;
    if (pick % 5 == 0)
      art += "\x1b[" + std::to_string(pick % 2) + ";3" + std::to_string(pick % 8) + "m";
    else if (pick % 5 == 1 && art.size() > 30000)
      art += art.substr(art.size() - 30000 + pick % 3000, 40 + pick % 200);  // past the window
    else if (pick % 5 == 2 && art.size() > 300)
      art += art.substr(art.size() - 1 - pick % 300, 3 + pick % 254);
    else
      art += std::string(1 + pick % 20, static_cast<char>(0xB0 + pick % 4));
  }
  art.resize(size);
  return art;
}

using testing::Noise;

std::vector<NamedBytes> Inputs() {
  const std::string art = ArtLike(9000, 1) + '\x1A' +
                          testing::CommentBlockBytes(testing::NumberedLines(2)) +
                          testing::RecordBytes(testing::Fields("Neon", "Artist", "Group", 2));
  return {{"NEON.ANS", art},
          {"EMPTY.ASC", ""},
          {"ONE.ASC", "x"},
          {"WINDOW-1.BIN", ArtLike(26623, 2)},
          {"WINDOW.BIN", ArtLike(26624, 3)},
          {"WINDOW+1.BIN", ArtLike(26625, 4)},
          {"LONG.ANS", ArtLike(400000, 5)},
          {"RUN.ASC", std::string(200000, ' ')},
          {"NOISE.BIN", Noise(70000, 6)},
          {"ART/NESTED.ANS", ArtLike(5000, 7)}};
}

class ArjArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(testing::kArjProgram)) GTEST_SKIP() << "arj is not installed";
  }
  testing::TempDir directory_;
};

TEST_F(ArjArchiveTest, EveryMethodGivesBackTheBytesThatWentIn) {
  const std::vector<NamedBytes> inputs = Inputs();
  for (int method = 0; method <= 4; ++method) {
    SCOPED_TRACE("method " + std::to_string(method));
    const std::string archive = ArjPacked(directory_, inputs, "-m" + std::to_string(method));
    const ArjArchive read = ReadArjArchive(Bytes(archive));
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.main.name, "PACK.ARJ");
    ASSERT_EQ(read.members.size(), inputs.size());
    for (std::size_t index = 0; index < inputs.size(); ++index) {
      const ArjMember& member = read.members[index];
      SCOPED_TRACE(inputs[index].name);
      EXPECT_EQ(member.name, inputs[index].name);
      EXPECT_EQ(member.problem, "");
      EXPECT_EQ(member.size, inputs[index].bytes.size());
      const Read content = Content(archive, member);
      EXPECT_EQ(content.problem, "");
      EXPECT_TRUE(content.content == inputs[index].bytes);
    }
    EXPECT_EQ(read.members[0].method, method) << "the art was packed with the method asked for";
  }
}

TEST_F(ArjArchiveTest, ASinkThatStopsGetsTheContentUpToThere) {
  const std::string long_ = ArtLike(300000, 9);
  for (const char* method : {"-m0", "-m1", "-m4"}) {
    const std::string archive = ArjPacked(directory_, {{"LONG.ANS", long_}}, method);
    const ArjArchive read = ReadArjArchive(Bytes(archive));
    ASSERT_EQ(read.members.size(), 1u);
    std::string got;
    const std::string problem =
        ReadArjContent(Bytes(archive), read.members[0], [&](std::span<const std::uint8_t> piece) {
          got.append(reinterpret_cast<const char*>(piece.data()), piece.size());
          return got.size() < 100000;
        });
    EXPECT_EQ(problem, "") << method;
    EXPECT_GE(got.size(), 100000u) << method;
    EXPECT_LT(got.size(), long_.size()) << method;
    EXPECT_TRUE(long_.starts_with(got)) << method;
  }
}

TEST_F(ArjArchiveTest, AGarbledMemberIsRefusedWithANote) {
  const std::string archive =
      ArjPacked(directory_, {{"SECRET.ANS", ArtLike(3000, 11)}}, "-m1 -gsecret");
  const ArjArchive read = ReadArjArchive(Bytes(archive));
  ASSERT_EQ(read.members.size(), 1u);
  EXPECT_EQ(read.members[0].problem, "it is encrypted (garbled with a password)");
  const Read content = Content(archive, read.members[0]);
  EXPECT_EQ(content.problem, read.members[0].problem);
  EXPECT_EQ(content.content, "");
}

TEST_F(ArjArchiveTest, AMemberSplitAcrossVolumesIsRefusedInEach) {
  const std::vector<std::string> volumes =
      ArjVolumes(directory_, {{"NOISE.BIN", Noise(150000, 12)}}, "-m0 -v60K");
  ASSERT_GE(volumes.size(), 2u);
  const ArjArchive first = ReadArjArchive(Bytes(volumes[0]));
  EXPECT_NE(first.main.flags & kArjVolume, 0);
  ASSERT_EQ(first.members.size(), 1u);
  EXPECT_EQ(first.members[0].problem, "it continues in the next volume");
  const ArjArchive second = ReadArjArchive(Bytes(volumes[1]));
  ASSERT_EQ(second.members.size(), 1u);
  EXPECT_EQ(second.members[0].problem, "it begins in an earlier volume");
}

TEST_F(ArjArchiveTest, ACutArchiveSaysSoAtEveryLength) {
  const std::string a = ArtLike(2000, 13);
  const std::string b = ArtLike(1500, 14);
  const std::string archive = ArjPacked(directory_, {{"A.ANS", a}, {"B.ANS", b}}, "-m1");
  ASSERT_EQ(ReadArjArchive(Bytes(archive)).problem, "");
  for (std::size_t length = 0; length < archive.size(); ++length) {
    const std::string cut = archive.substr(0, length);
    const ArjArchive read = ReadArjArchive(Bytes(cut));
    EXPECT_NE(read.problem, "") << "cut at " << length;
    for (const ArjMember& member : read.members) {
      const Read content = Content(cut, member);
      const std::string& input = member.name == "A.ANS" ? a : b;
      EXPECT_TRUE(content.problem != "" || content.content == input) << "cut at " << length;
    }
  }
}

TEST_F(ArjArchiveTest, AChangedByteOfAStreamIsAProblemNeverWrongContent) {
  const std::string art = ArtLike(20000, 15);
  for (int method = 0; method <= 4; ++method) {
    const std::string archive =
        ArjPacked(directory_, {{"ART.ANS", art}}, "-m" + std::to_string(method));
    const ArjMember member = ReadArjArchive(Bytes(archive)).members.at(0);
    int problems = 0;
    for (std::uint32_t at = 0; at < member.storedSize; at += 97) {
      std::string changed = archive;
      changed[member.dataOffset + at] ^= 0x21;
      const Read content = Content(changed, member);
      problems += content.problem != "";
      EXPECT_TRUE(content.problem != "" || content.content == art)
          << "method " << method << ", byte " << at;
    }
    EXPECT_GT(problems, static_cast<int>(member.storedSize / 97) / 2) << "method " << method;
  }
}

TEST(ArjHandArchiveTest, MembersLaidOutByHandReadBack) {
  const std::string archive = HandArchive({{.name = "FIRST.ANS", .content = "first"},
                                           {.name = "DIR\\SECOND.ASC", .content = ""},
                                           {.name = "ART", .fileType = 3}});
  const ArjArchive read = ReadArjArchive(Bytes(archive));
  EXPECT_EQ(read.problem, "");
  EXPECT_EQ(read.main.comment, "made by hand");
  ASSERT_EQ(read.members.size(), 3u);
  EXPECT_EQ(read.members[0].name, "FIRST.ANS");
  EXPECT_EQ(Content(archive, read.members[0]).content, "first");
  EXPECT_EQ(read.members[1].name, "DIR/SECOND.ASC");
  EXPECT_EQ(read.members[2].fileType, ArjFileType::Directory);
  EXPECT_EQ(read.members[0].dosDateTime, 0x2C8B5A21u);
}

TEST(ArjHandArchiveTest, ASelfExtractingStubIsSkipped) {
  const std::string stub = "MZ" + std::string(3000, '\x60') + "\x60\xEA\x10\x00 no header here";
  const std::string archive = HandArchive({{.name = "ART.ANS", .content = "art"}});
  const ArjArchive read = ReadArjArchive(Bytes(stub + archive));
  EXPECT_EQ(read.problem, "");
  EXPECT_EQ(read.start, stub.size());
  ASSERT_EQ(read.members.size(), 1u);
  EXPECT_EQ(Content(stub + archive, read.members[0]).content, "art");
}

TEST(ArjHandArchiveTest, UnsafeNamesAreListedButNeverRead) {
  struct Case {
    std::string name;
    std::string problem;
  };
  const Case cases[] = {
      {"../EVIL.ANS", "its name climbs out of the archive"},
      {"ART\\..\\..\\EVIL.ANS", "its name climbs out of the archive"},
      {"/etc/passwd", "its name starts at a root"},
      {"\\AUTOEXEC.BAT", "its name starts at a root"},
      {"C:AUTOEXEC.BAT", "its name starts at a drive"},
      {"ART\x1b[2J.ANS", "its name holds control bytes"},
      {"TAB\tNAME", "its name holds control bytes"},
      {"", "its name is empty"},
  };
  for (const Case& item : cases) {
    const std::string archive = HandArchive({{.name = item.name, .content = "x"}});
    const ArjArchive read = ReadArjArchive(Bytes(archive));
    ASSERT_EQ(read.members.size(), 1u) << item.name;
    EXPECT_EQ(read.members[0].problem, item.problem) << item.name;
    EXPECT_EQ(Content(archive, read.members[0]).problem, item.problem) << item.name;
  }
  for (const char* safe : {"..ANS", "A..B/C.ANS", "ART/.../X"}) {
    const std::string archive = HandArchive({{.name = safe, .content = "x"}});
    EXPECT_EQ(ReadArjArchive(Bytes(archive)).members.at(0).problem, "") << safe;
  }
}

TEST(ArjHandArchiveTest, BrokenArchivesYieldAProblem) {
  const std::string good = HandArchive({{.name = "A.ANS", .content = "aaaa"}});
  const std::size_t member = good.find("\x60\xEA", 4);
  auto changed = [&](std::size_t at, char value) {
    std::string bytes = good;
    bytes[at] = value;
    return bytes;
  };
  struct Case {
    const char* what;
    std::string archive;
    std::string problem;
  };
  std::string withExtended = HandArchive({{.name = "A.ANS", .content = "a", .extended = "ext"}});
  const std::size_t extended = withExtended.find("ext") - 2;
  withExtended[extended + 2] = 'E';
  const std::string longName = HandArchive({{.name = std::string(2600, 'N'), .content = ""}});
  const Case cases[] = {
      {"empty", "", "no ARJ main header was found"},
      {"not an archive", "PK\x03\x04 and so on", "no ARJ main header was found"},
      {"main header's CRC", changed(10, 'x'), "no ARJ main header was found"},
      {"member header's CRC", changed(member + 14, 'x'),
       "the header at byte " + std::to_string(member) + " fails its CRC check"},
      {"member header's id", changed(member + 1, 'x'),
       "no header stands at byte " + std::to_string(member)},
      {"header too large", longName,
       "the header at byte " + std::to_string(member) + " is too large"},
      {"no end marker", good.substr(0, good.size() - 4),
       "the archive is cut short at byte " + std::to_string(good.size() - 4)},
      {"extended header's CRC", withExtended,
       "the extended header at byte " + std::to_string(extended) + " fails its CRC check"},
  };
  for (const Case& item : cases) {
    const ArjArchive read = ReadArjArchive(Bytes(item.archive));
    EXPECT_EQ(read.problem.substr(0, item.problem.size()), item.problem) << item.what;
  }
}

TEST(ArjHandArchiveTest, BrokenMembersYieldAProblem) {
  struct Case {
    const char* what;
    HandMember member;
    std::string problem;
  };
  const Case cases[] = {
      {"CRC", {.name = "A", .content = "art", .crc32 = 1}, "its content fails its CRC check"},
      {"stored longer than its size",
       {.name = "A", .content = "art", .size = 2},
       "its data decodes to more than its stated size"},
      {"stored shorter than its size",
       {.name = "A", .content = "art", .size = 4},
       "its data ends before its stated size"},
      {"unknown method",
       {.name = "A", .content = "art", .method = 7},
       "it is packed with method 7, which is unknown"},
      {"garbled",
       {.name = "A", .content = "art", .flags = kArjGarbled},
       "it is encrypted (garbled with a password)"},
      {"Huffman stream cut",
       {.name = "A", .content = "\x00", .method = 1, .size = 10},
       "its data ends before its stated size"},
      {"fast stream cut",
       {.name = "A", .content = "\x00", .method = 4, .size = 10},
       "its data ends before its stated size"},
      // Length 1 (bits 10, then 1 bit 0) at once: a copy before anything was written.
      {"fast copy before the start",
       {.name = "A", .content = std::string("\x80\x00\x00", 3), .method = 4, .size = 10},
       "a copy reaches back before the content's start"},
  };
  for (const Case& item : cases) {
    const std::string archive = HandArchive({item.member});
    const ArjArchive read = ReadArjArchive(Bytes(archive));
    ASSERT_EQ(read.members.size(), 1u) << item.what;
    EXPECT_EQ(Content(archive, read.members[0]).problem, item.problem) << item.what;
  }
}

}  // namespace
}  // namespace kolvare
