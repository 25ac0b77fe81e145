// LHA archives read back: every method at every header level must give back the bytes that went
// in, with names, folders, sizes and dates, and lhasa (an independent reader) must agree with
// the tests' encoder; damaged and hostile archives (a bad sum or CRC, every cut, unsafe names,
// sizes that lie, a stub before the first header) must be listed with a problem and never give
// content that did not go in.
#include "pack/lha_archive.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "pack/lha_content.h"
#include "platform/dos/dos_date_time.h"
#include "tests/support/lha_encoders.h"
#include "tests/support/method_streams.h"
#include "tests/support/pack_contents.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace kolvare {
namespace {

using testing::LhaEntry;

std::span<const std::uint8_t> Bytes(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

struct Read {
  std::string content;
  std::string problem;
};

Read Content(const std::string& archive, const LhaMember& member) {
  Read read;
  read.problem = ReadLhaContent(Bytes(archive), member, [&](std::span<const std::uint8_t> piece) {
    read.content.append(reinterpret_cast<const char*>(piece.data()), piece.size());
    return true;
  });
  return read;
}

using testing::Noise;
using testing::Shaded;

// Art, a long run, noise repeated from 20,000 back (within the larger windows only) and nothing.
std::vector<LhaEntry> Inputs(const std::string& method, int level) {
  const std::string repeated = Noise(20000);
  std::vector<LhaEntry> entries = {
      {"NEON.ANS", Shaded(9000) + "\x1ASAUCE00"},
      {"ART/DEEP/RUNS.BIN", std::string(5000, '\xDB') + Noise(300, 3) + std::string(700, ' ')},
      {"NOISE.BIN", repeated + Noise(100, 5) + repeated},
      {"EMPTY.TXT", ""},
  };
  for (LhaEntry& entry : entries) {
    entry.method = method;
    entry.level = level;
    entry.modified += static_cast<std::int64_t>(entry.name.size()) * 3600;
  }
  return entries;
}

void ExpectTheInputs(const std::vector<LhaEntry>& inputs, const std::string& archive) {
  const LhaArchive read = ReadLhaArchive(Bytes(archive));
  EXPECT_EQ(read.problem, "");
  ASSERT_EQ(read.members.size(), inputs.size());
  for (std::size_t index = 0; index < inputs.size(); ++index) {
    const LhaMember& member = read.members[index];
    SCOPED_TRACE(inputs[index].name);
    EXPECT_EQ(member.name, inputs[index].name);
    EXPECT_EQ(member.method, inputs[index].method);
    EXPECT_EQ(member.size, inputs[index].content.size());
    EXPECT_EQ(member.dosDateTime, DosDateTime(inputs[index].modified));
    EXPECT_EQ(member.problem, "");
    const Read content = Content(archive, member);
    EXPECT_EQ(content.problem, "");
    EXPECT_TRUE(content.content == inputs[index].content) << "the content is what went in";
  }
}

class LhaArchiveTest : public ::testing::Test {
 protected:
  testing::TempDir directory_;
};

TEST_F(LhaArchiveTest, EveryMethodAtEveryLevelGivesBackItsMembers) {
  for (const std::string& method : testing::kLhaMethods) {
    for (int level = 0; level <= 3; ++level) {
      SCOPED_TRACE(method + " level " + std::to_string(level));
      const std::vector<LhaEntry> inputs = Inputs(method, level);
      ExpectTheInputs(inputs, testing::LhaArchiveBytes(inputs));
    }
  }
}

// lhasa reads every method but -lh3-.
TEST_F(LhaArchiveTest, LhasaExtractsWhatTheEncodersWrote) {
  std::vector<std::pair<std::string, int>> cases;
  for (const std::string& method : testing::kLhaMethods)
    if (method != "-lh3-") cases.emplace_back(method, 2);
  for (const int level : {0, 1, 3}) cases.emplace_back("-lh5-", level);
  for (const auto& [method, level] : cases) {
    SCOPED_TRACE(method + " level " + std::to_string(level));
    const std::vector<LhaEntry> inputs = Inputs(method, level);
    const std::string archive = directory_ / "pack.lzh";
    const std::string out = directory_ / (method + std::to_string(level));
    testing::WriteWholeFile(archive, testing::LhaArchiveBytes(inputs));
    std::filesystem::create_directories(out);
    const testing::CommandResult run = testing::RunCommand(
        "lhasa xq2fw=" + testing::ShellQuoted(out) + ' ' + testing::ShellQuoted(archive) + " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const LhaEntry& input : inputs) {
      // lhasa writes the names of levels 0 and 1, as DOS packed them, in lower case.
      std::string name = input.name;
      if (level <= 1)
        for (char& letter : name) letter = static_cast<char>(std::tolower(letter));
      EXPECT_TRUE(testing::ReadWholeFile(out + "/" + name) == input.content) << name;
    }
  }
}

// Streams that copy from what the older methods' rings hold before the first byte, worked out by
// hand: lhasa and this reader must agree on them.
TEST_F(LhaArchiveTest, LhasaAgreesOnTheRingsTheOlderMethodsStartOn) {
  auto hand = [](const char* name, const char* method, std::string stored, std::string content) {
    LhaEntry entry{name, std::move(content), method};
    entry.stored = std::move(stored);
    return entry;
  };
  using testing::FromBits;
  const std::vector<LhaEntry> inputs = {
      // Symbol 256 (a copy of 3), then distance 1: its top in "000", its low bits.
      hand("LH1.BIN", "-lh1-", FromBits("10001100 000 000000"), "   "),
      hand("RUNS.BIN", "-lz5-", std::string("\x00\x4D\x3A", 3), std::string(13, 'A')),
      hand("RISING.BIN", "-lz5-", std::string("\x00\x41\xDF", 3), "ABCDEFGHIJKLMNOPQR"),
      hand("FALLING.BIN", "-lz5-", std::string("\x00\xBE\xE0", 3), "A@?"),
      hand("ZEROS.BIN", "-lz5-", std::string("\x00\x00\xF0", 3), std::string(3, '\0')),
      hand("SPACES.BIN", "-lz5-", std::string("\x00\x80\xF0", 3), "   "),
      hand("LZS.BIN", "-lzs-", FromBits("0 00000000000 0000"), "  "),
  };
  const std::string archive = testing::LhaArchiveBytes(inputs);
  ExpectTheInputs(inputs, archive);
  testing::WriteWholeFile(directory_ / "rings.lzh", archive);
  const testing::CommandResult run =
      testing::RunCommand("lhasa xq2fw=" + testing::ShellQuoted(directory_.Path().string()) + ' ' +
                          testing::ShellQuoted(directory_ / "rings.lzh") + " 2>&1");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const LhaEntry& input : inputs)
    EXPECT_EQ(testing::ReadWholeFile(directory_ / input.name), input.content) << input.name;
}

TEST_F(LhaArchiveTest, AFolderEntryHasNoContent) {
  const std::vector<LhaEntry> inputs = {{"ART/DEEP", "", "-lhd-"}, {"ART/DEEP/X.ANS", "x"}};
  const std::string archive = testing::LhaArchiveBytes(inputs);
  const LhaArchive read = ReadLhaArchive(Bytes(archive));
  ASSERT_EQ(read.members.size(), 2u);
  EXPECT_TRUE(read.members[0].directory);
  EXPECT_EQ(read.members[0].name, "ART/DEEP");
  EXPECT_EQ(Content(archive, read.members[0]).content, "");
  EXPECT_FALSE(read.members[1].directory);
  EXPECT_EQ(Content(archive, read.members[1]).content, "x");
}

TEST_F(LhaArchiveTest, AStubBeforeTheFirstHeaderIsPassedOverWithinItsReach) {
  const std::vector<LhaEntry> inputs = Inputs("-lh5-", 1);
  const std::string archive = testing::LhaArchiveBytes(inputs);
  // A stub that holds a method's dashes, as a self-extractor's strings may.
  const std::string stub = "MZ" + Noise(3000) + "xx-lh5-" + Noise(3000, 9);
  const LhaArchive read = ReadLhaArchive(Bytes(stub + archive));
  EXPECT_EQ(read.start, stub.size());
  ExpectTheInputs(inputs, stub + archive);
  const std::string far = std::string(1024 * 1024, 'x') + archive;
  EXPECT_EQ(ReadLhaArchive(Bytes(far)).problem, "no LHA header was found");
  // False starts every 64 bytes, each a level 2 header of 65,535 bytes that fails its CRC: the
  // search gives up before it has read a gigabyte of them.
  std::string falseStart(64, '\0');
  falseStart.replace(0, 7, "\xFF\xFF-lh5-");
  falseStart[20] = 2;
  falseStart.replace(24, 5, std::string("\x05\x00\x00\x12\x34", 5));
  std::string falseStarts;
  while (falseStarts.size() < 1024 * 1024 - 70000) falseStarts += falseStart;
  EXPECT_EQ(ReadLhaArchive(Bytes(falseStarts + archive)).problem, "no LHA header was found");
}

TEST_F(LhaArchiveTest, UnsafeNamesAndMethodsItCannotReadAreListedAndNeverRead) {
  struct Case {
    LhaEntry entry;
    std::string name;
    std::string problem;
  };
  const Case cases[] = {
      {{"../UP.ANS", "x", "-lh5-", 0}, "../UP.ANS", "its name climbs out of the archive"},
      {{"../../UP.ANS", "x", "-lh5-", 2}, "../../UP.ANS", "its name climbs out of the archive"},
      {{"/ABS.ANS", "x", "-lh0-", 1}, "/ABS.ANS", "its name starts at a root"},
      {{"C:X.ANS", "x", "-lh0-", 0}, "C:X.ANS", "its name starts at a drive"},
      {{"BAD\x1B.ANS", "x", "-lh0-", 2}, "BAD\x1B.ANS", "its name holds control bytes"},
      {{"NEON.ANS", "x", "-lh0-", 2}, "NEON.ANS", "an earlier member has the same name"},
      {{"OLD.ANS", "x", "-lh2-", 0, 0, "x"},
       "OLD.ANS",
       "it is packed with method -lh2-, which this reader does not decode"},
      {{"NEW.ANS", "x", "-lhx-", 1, 0, "x"},
       "NEW.ANS",
       "it is packed with method -lhx-, which is unknown"},
      {{"BOMB.ANS", "", "-lh0-", 2, 0, "x", 0xFFFFFFFFu},
       "BOMB.ANS",
       "it unpacks to far more than its stored bytes"},
  };
  std::vector<LhaEntry> entries = {{"NEON.ANS", "first"}};
  for (const Case& test : cases) entries.push_back(test.entry);
  const std::string archive = testing::LhaArchiveBytes(entries);
  const LhaArchive read = ReadLhaArchive(Bytes(archive));
  EXPECT_EQ(read.problem, "");
  ASSERT_EQ(read.members.size(), entries.size());
  EXPECT_EQ(Content(archive, read.members[0]).content, "first");
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    const LhaMember& member = read.members[index + 1];
    SCOPED_TRACE(cases[index].name);
    EXPECT_EQ(member.name, cases[index].name);
    EXPECT_EQ(member.problem, cases[index].problem);
    const Read content = Content(archive, member);
    EXPECT_EQ(content.problem, cases[index].problem);
    EXPECT_EQ(content.content, "");
  }
}

TEST_F(LhaArchiveTest, SizesAndChecksThatLieAreProblems) {
  const std::string art = Shaded(3000);
  struct Case {
    LhaEntry entry;
    std::string problem;
  };
  const Case cases[] = {
      {{"LONGER.ANS", art, "-lh5-", 2, 0, std::nullopt, 3010},
       "its data ends before its stated size"},
      {{"SHORTER.ANS", art, "-lh0-", 0, 0, std::nullopt, 2990},
       "its data decodes to more than its stated size"},
      {{"CRC.ANS", art, "-lh1-", 1, 0, std::nullopt, std::nullopt, 0x1234},
       "its content fails its CRC check"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.entry.name);
    const std::string archive = testing::LhaArchiveBytes({test.entry});
    const LhaArchive read = ReadLhaArchive(Bytes(archive));
    ASSERT_EQ(read.members.size(), 1u);
    const Read content = Content(archive, read.members[0]);
    EXPECT_EQ(content.problem, test.problem);
    EXPECT_LE(content.content.size(), read.members[0].size);
    EXPECT_TRUE(art.starts_with(content.content)) << "never a byte that did not go in";
  }
}

TEST_F(LhaArchiveTest, AHeaderThatFailsItsCheckStopsTheListing) {
  for (int level = 0; level <= 3; ++level) {
    SCOPED_TRACE(level);
    const std::vector<LhaEntry> inputs = Inputs("-lh5-", level);
    std::string archive = testing::LhaArchiveBytes(inputs);
    const std::size_t second = testing::LhaMemberBytes(inputs[0]).size();
    const std::size_t name = archive.find("RUNS", second);
    ASSERT_NE(name, std::string::npos);
    archive[name] = 'r';
    const LhaArchive read = ReadLhaArchive(Bytes(archive));
    ASSERT_EQ(read.members.size(), 1u);
    EXPECT_EQ(read.problem, "the header at byte " + std::to_string(second) +
                                (level <= 1 ? " fails its check sum" : " fails its CRC check"));
    EXPECT_EQ(Content(archive, read.members[0]).content, inputs[0].content);
  }
  // A level 0 header whose size leaves no room for its own fields.
  const std::string first = testing::LhaMemberBytes({"NEON.ANS", "art", "-lh0-", 0});
  const std::string small = first + std::string("\x05\x00-lh0-", 7) + std::string(20, '\0');
  EXPECT_EQ(ReadLhaArchive(Bytes(small)).problem,
            "the header at byte " + std::to_string(first.size()) + " is malformed");
}

TEST_F(LhaArchiveTest, ACutArchiveNeverGivesContentThatDidNotGoIn) {
  std::vector<LhaEntry> inputs = {{"NEON.ANS", Shaded(700), "-lh5-", 0},
                                  {"ART/RUN.ANS", Shaded(300) + Noise(50), "-lh1-", 1},
                                  {"LZ5.ANS", Shaded(200), "-lz5-", 2}};
  const std::string whole = testing::LhaArchiveBytes(inputs);
  for (std::size_t length = 0; length + 1 < whole.size(); ++length) {
    SCOPED_TRACE(length);
    const std::string cut = whole.substr(0, length);
    const LhaArchive read = ReadLhaArchive(Bytes(cut));
    std::size_t wholeMembers = 0;
    for (std::size_t index = 0; index < read.members.size(); ++index) {
      const Read content = Content(cut, read.members[index]);
      if (!content.problem.empty()) continue;
      EXPECT_EQ(read.members[index].name, inputs[index].name);
      EXPECT_TRUE(content.content == inputs[index].content);
      ++wholeMembers;
    }
    // A cut between members reads as the end; a cut inside one is a problem.
    EXPECT_TRUE(!read.problem.empty() || wholeMembers == read.members.size());
    EXPECT_LE(wholeMembers, inputs.size());
  }
}

}  // namespace
}  // namespace kolvare
