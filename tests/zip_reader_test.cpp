// The ZIP reader on archives written by Info-ZIP zip and 7-Zip (every member compared with the
// bytes that went in, the listing with Python's zipfile module) and on archives built byte by byte
// with the faults of damaged and hostile packs, each reported on its member or on the archive.
#include "pack/zip_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pack/deflate64_decoder.h"
#include "pack/library_decoders.h"
#include "pack/stored_decoder.h"
#include "tests/support/console_rig.h"
#include "tests/support/open_zip.h"
#include "tests/support/pkzip1_encoders.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace kolvare {
namespace {

using testing::BuildZip;
using testing::BuiltArchive;
using testing::BuiltMember;
using testing::OpenZip;
using testing::ReadWholeFile;
using testing::RunCommand;
using testing::ShellQuoted;
using testing::TempDir;
using testing::WriteWholeFile;

struct Read {
  std::string problem;
  std::string content;
};

Read ReadMember(ZipReader& zip, std::size_t index) {
  Read read;
  read.problem = zip.ReadContent(index, [&](std::span<const std::uint8_t> piece) {
    read.content.append(piece.begin(), piece.end());
    return true;
  });
  return read;
}

std::string ArtBytes() {
  std::string art = "\x1b[0;1;44mKOLVARE\x1b[0m\r\n";
  for (int row = 0; row < 60; ++row)
    art += "\xdb\xdb\xb2\xb1\xb0 row " + std::to_string(row) + "\r\n";
  return art + "\x1a" + "SAUCE00" + std::string(121, ' ');
}

// Bytes of every value, in no order, that still compress.
std::string NoisyBytes(int count = 5000) {
  std::string noise;
  std::uint32_t state = 12345;
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245 + 12345;
    noise.push_back(static_cast<char>(i % 7 == 0 ? state >> 24 : state >> 29));
  }
  return noise;
}

// Python's zipfile's listing of the archive, one line per member and the comment last, in the
// form ListingOf gives the reader's.
std::string OracleListing(const std::string& archive) {
  const char* script = R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
for i in z.infolist():
    name = i.orig_filename.encode('utf-8' if i.flag_bits & 0x800 else 'cp437')
    print(name.hex(), i.file_size, i.compress_size, '%08x' % i.CRC, i.compress_type,
          '%d-%d-%d %d:%d:%d' % i.date_time)
print(z.comment.hex())
)";
  const auto result =
      RunCommand("/usr/bin/python3 -c " + ShellQuoted(script) + " " + ShellQuoted(archive));
  EXPECT_EQ(result.exitCode, 0);
  return result.output;
}

std::string Hex(const std::string& bytes) {
  std::string hex;
  char digits[3];
  for (const unsigned char byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", byte);
    hex += digits;
  }
  return hex;
}

std::string ListingOf(const ZipReader& zip) {
  std::ostringstream out;
  for (const ZipMember& m : zip.Members()) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", m.crc);
    out << Hex(m.nameBytes) << ' ' << m.size << ' ' << m.storedSize << ' ' << crc << ' ' << m.method
        << ' ' << (m.dosDate >> 9) + 1980 << '-' << (m.dosDate >> 5 & 15) << '-' << (m.dosDate & 31)
        << ' ' << (m.dosTime >> 11) << ':' << (m.dosTime >> 5 & 63) << ':' << (m.dosTime & 31) * 2
        << '\n';
  }
  out << Hex(zip.Comment()) << '\n';
  return out.str();
}

struct Input {
  std::string name;  // as the member is named
  std::string file;  // the file that went in
};

class ToolArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteWholeFile(dir / "A.ANS", ArtBytes());
    WriteWholeFile(dir / "B.BIN", NoisyBytes());
    WriteWholeFile(dir / "E.TXT", "");
    // Repeats further back than 32 KiB, and a run longer than 258 bytes.
    WriteWholeFile(dir / "FAR.BIN",
                   NoisyBytes(40000) + NoisyBytes(40000) + std::string(70000, ' '));
    WriteWholeFile(dir / "\xc3\x84RT.ANS", ArtBytes() + "\xc3\x84");
    std::filesystem::create_directory(dir.Path() / "SUB");
    WriteWholeFile(dir / "SUB/C.ANS", ArtBytes() + ArtBytes());
  }
  TempDir dir;
};

TEST_F(ToolArchiveTest, EveryMemberReadsAsTheBytesThatWentIn) {
  struct Case {
    std::string label;
    std::string command;  // makes out.zip in the test's directory
    std::uint16_t method;
    std::vector<Input> members;
    std::string comment;
  };
  const std::vector<Input> three = {{"A.ANS", "A.ANS"}, {"B.BIN", "B.BIN"}, {"E.TXT", "E.TXT"}};
  const std::vector<Case> cases = {
      {"stored", "zip -q -0 out.zip A.ANS B.BIN E.TXT", 0, three, ""},
      {"deflated", "zip -q -9 out.zip A.ANS B.BIN E.TXT", 8, three, ""},
      {"bzip2", "zip -q -Z bzip2 out.zip A.ANS B.BIN", 12, {three[0], three[1]}, ""},
      {"Zip64 records", "zip -q -fz out.zip A.ANS B.BIN", 8, {three[0], three[1]}, ""},
      {"data descriptor", "cat A.ANS | zip -q - - | cat > out.zip", 8, {{"-", "A.ANS"}}, ""},
      {"Zip64 data descriptor",
       "cat B.BIN | zip -q -fz - - | cat > out.zip",
       8,
       {{"-", "B.BIN"}},
       ""},
      {"comment",
       "zip -q out.zip A.ANS && printf 'THE PACK\\n' | zip -q -z out.zip",
       8,
       {three[0]},
       "THE PACK"},
      {"folders", "zip -q -r out.zip SUB", 8, {{"SUB/", ""}, {"SUB/C.ANS", "SUB/C.ANS"}}, ""},
      {"LZMA", "7z a -tzip -mm=LZMA out.zip A.ANS B.BIN >/dev/null", 14, {three[0], three[1]}, ""},
      {"Deflate64",
       "7z a -tzip -mm=Deflate64 out.zip A.ANS FAR.BIN E.TXT >/dev/null",
       9,
       {three[0], three[2], {"FAR.BIN", "FAR.BIN"}},
       ""},
      {"UTF-8 name",
       "7z a -tzip -mcu=on out.zip \xc3\x84RT.ANS >/dev/null",
       8,
       {{"\xc3\x84RT.ANS", "\xc3\x84RT.ANS"}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove(dir.Path() / "out.zip");
    ASSERT_EQ(RunCommand("cd " + ShellQuoted(dir.Path().string()) + " && " + c.command).exitCode,
              0);
    OpenZip open(dir / "out.zip");
    ZipReader& zip = *open.zip;
    EXPECT_EQ(zip.Problem(), "");
    EXPECT_EQ(zip.Comment(), c.comment);
    ASSERT_EQ(zip.Members().size(), c.members.size());
    for (std::size_t i = 0; i < c.members.size(); ++i) {
      const ZipMember& member = zip.Members()[i];
      EXPECT_EQ(member.nameBytes, c.members[i].name);
      EXPECT_EQ(member.problem, "");
      if (member.IsDirectory()) continue;
      const std::string content = ReadWholeFile(dir / c.members[i].file);
      if (!content.empty()) {
        EXPECT_EQ(member.method, c.method);
      }
      const Read read = ReadMember(zip, i);
      EXPECT_EQ(read.problem, "");
      EXPECT_EQ(read.content, content);
    }
    EXPECT_EQ(ListingOf(zip), OracleListing(dir / "out.zip"));
  }
}

TEST_F(ToolArchiveTest, NamesKeepTheirBytesAndGiveTheirText) {
  ASSERT_EQ(RunCommand("cd " + ShellQuoted(dir.Path().string()) +
                       " && 7z a -tzip -mcu=on utf8.zip \xc3\x84RT.ANS >/dev/null")
                .exitCode,
            0);
  OpenZip utf8(dir / "utf8.zip");
  ASSERT_EQ(utf8.zip->Members().size(), 1u);
  EXPECT_EQ(utf8.zip->Members()[0].encoding, NameEncoding::Utf8);
  EXPECT_EQ(utf8.zip->Members()[0].utf8Name, "\xc3\x84RT.ANS");

  // A DOS name in code page 437 (8Eh is Ä), and one with a Unicode path that still matches it
  // and one whose stored name changed since the path was written.
  const std::string unicodePath = std::string(1, '\x01') + [] {
    std::string crc;
    for (int i = 0; i < 4; ++i) crc.push_back(static_cast<char>(testing::Crc32("RT.ANS") >> 8 * i));
    return crc;
  }() + "\xc3\x84RT.ANS";
  BuiltArchive archive;
  archive.members = {
      {.name = "\x8eRT.ANS", .content = "a"},
      {.name = "RT.ANS", .content = "b", .extra = testing::ExtraField(0x7075, unicodePath)},
      {.name = "XRT.ANS", .content = "c", .extra = testing::ExtraField(0x7075, unicodePath)}};
  WriteWholeFile(dir / "dos.zip", BuildZip(archive));
  OpenZip dos(dir / "dos.zip");
  const auto& members = dos.zip->Members();
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].encoding, NameEncoding::Cp437);
  EXPECT_EQ(members[0].nameBytes, "\x8eRT.ANS");
  EXPECT_EQ(members[0].utf8Name, "");
  EXPECT_EQ(members[1].nameBytes, "RT.ANS");
  EXPECT_EQ(members[1].utf8Name, "\xc3\x84RT.ANS");
  EXPECT_EQ(members[2].utf8Name, "");
  for (const ZipMember& member : members) EXPECT_EQ(member.problem, "") << member.nameBytes;
}

// Every library decoder keeps to exactly the stated size, on the stored bytes the tools wrote.
TEST_F(ToolArchiveTest, DecodersStopAtTheStatedSize) {
  struct Case {
    std::string command;
    MethodDecoder decoder;
  };
  const std::vector<Case> cases = {
      {"zip -q -0 out.zip A.ANS", &DecodeStored},
      {"zip -q -9 out.zip A.ANS", &DecodeDeflate},
      {"zip -q -Z bzip2 out.zip A.ANS", &DecodeBzip2},
      {"7z a -tzip -mm=LZMA out.zip A.ANS >/dev/null", &DecodeLzma},
      {"7z a -tzip -mm=LZMA -meos=off out.zip A.ANS >/dev/null", &DecodeLzma},
      {"7z a -tzip -mm=Deflate64 out.zip A.ANS >/dev/null", &DecodeDeflate64},
  };
  const std::string art = ArtBytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::filesystem::remove(dir.Path() / "out.zip");
    ASSERT_EQ(RunCommand("cd " + ShellQuoted(dir.Path().string()) + " && " + c.command).exitCode,
              0);
    OpenZip open(dir / "out.zip");
    ASSERT_EQ(open.zip->Members().size(), 1u);
    const ZipMember& member = open.zip->Members()[0];
    const std::string whole = ReadWholeFile(dir / "out.zip");
    const std::string storedText = whole.substr(member.dataOffset, member.storedSize);
    const std::span<const std::uint8_t> stored(
        reinterpret_cast<const std::uint8_t*>(storedText.data()), storedText.size());
    auto decode = [&](std::span<const std::uint8_t> input, std::uint64_t size) {
      Read read;
      read.problem = c.decoder(input, size, [&](std::span<const std::uint8_t> piece) {
        read.content.append(piece.begin(), piece.end());
        return true;
      });
      EXPECT_LE(read.content.size(), size);
      return read;
    };
    const Read exact = decode(stored, art.size());
    EXPECT_EQ(exact.problem, "");
    EXPECT_EQ(exact.content, art);
    EXPECT_NE(decode(stored, art.size() - 1).problem, "");
    EXPECT_NE(decode(stored, art.size() + 1).problem, "");
    EXPECT_NE(decode(stored.first(stored.size() / 2), art.size()).problem, "");
    int pieces = 0;
    EXPECT_EQ(c.decoder(stored, art.size(), [&](auto) { return ++pieces, false; }), "");
    EXPECT_EQ(pieces, 1);
  }
}

// No Debian tool writes PKZIP 1.x's methods: the tests' encoders make each member, and the
// reader must pick the decoder by method and, for Implode, by the member's flags.
TEST(ZipReaderTest, ThePkzip1MethodsReadAsTheBytesThatWentIn) {
  const std::string art = ArtBytes();
  const std::span<const std::uint8_t> content(reinterpret_cast<const std::uint8_t*>(art.data()),
                                              art.size());
  const auto text = [](const testing::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
  };
  BuiltArchive archive;
  archive.members.push_back({.name = "SHRUNK.ANS",
                             .content = art,
                             .stored = text(testing::ShrinkBytes(content, 300)),
                             .method = 1});
  for (int factor = 1; factor <= 4; ++factor)
    archive.members.push_back({.name = "REDUCED" + std::to_string(factor) + ".ANS",
                               .content = art,
                               .stored = text(testing::ReduceBytes(content, factor)),
                               .method = static_cast<std::uint16_t>(1 + factor)});
  for (const std::uint16_t flags : {0, 2, 4, 6})
    archive.members.push_back({.name = "IMPLODE" + std::to_string(flags) + ".ANS",
                               .content = art,
                               .stored = text(testing::ImplodeBytes(content, flags)),
                               .method = 6,
                               .flags = flags});
  TempDir dir;
  WriteWholeFile(dir / "old.zip", BuildZip(archive));
  OpenZip open(dir / "old.zip");
  ASSERT_EQ(open.zip->Problem(), "");
  ASSERT_EQ(open.zip->Members().size(), archive.members.size());
  for (std::size_t i = 0; i < archive.members.size(); ++i) {
    SCOPED_TRACE(archive.members[i].name);
    const Read read = ReadMember(*open.zip, i);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.content, art);
  }
}

TEST(ZipReaderTest, NamesThatCouldLeaveTheArchiveAreRefused) {
  struct Case {
    std::string name;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {"ART/NEON.ANS", ""},
      {"...", ""},
      {"A..B/C", ""},
      {"SUB/", ""},
      {"../X.ANS", "its name climbs out of the archive"},
      {"A/../../X.ANS", "its name climbs out of the archive"},
      {"A\\..\\..\\X.ANS", "its name climbs out of the archive"},
      {"A/..", "its name climbs out of the archive"},
      {"/etc/passwd", "its name starts at a root"},
      {"\\X.ANS", "its name starts at a root"},
      {"C:X.ANS", "its name starts at a drive"},
      {std::string("A\0B.ANS", 7), "its name holds control bytes"},
      {"A\x1b[2J.ANS", "its name holds control bytes"},
      {"A\x7f.ANS", "its name holds control bytes"},
      {"", "its name is empty"},
  };
  BuiltArchive archive;
  for (const Case& c : cases) archive.members.push_back({.name = c.name, .content = "x"});
  TempDir dir;
  WriteWholeFile(dir / "names.zip", BuildZip(archive));
  OpenZip open(dir / "names.zip");
  ASSERT_EQ(open.zip->Problem(), "");
  ASSERT_EQ(open.zip->Members().size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(Hex(cases[i].name));
    EXPECT_EQ(open.zip->Members()[i].problem, cases[i].problem);
    const Read read = ReadMember(*open.zip, i);
    EXPECT_EQ(read.problem, cases[i].problem);
    EXPECT_EQ(read.content, cases[i].problem.empty() ? "x" : "");
  }
}

TEST(ZipReaderTest, DamagedAndHostileArchivesAreReportedWhereTheFaultIs) {
  struct Case {
    std::string label;
    BuiltArchive archive;
    std::string archiveProblem;
    // What reading each member gives: "" when its content is the one built.
    std::vector<std::string> reads;
    std::size_t cutBytes = 0;
    std::string appended = {};
  };
  const BuiltMember a{.name = "A.ANS", .content = "first member"};
  const BuiltMember b{.name = "B.ANS", .content = "second member"};
  constexpr const char* kOverlap = "its bytes overlap another member's";
  constexpr const char* kSame = "another member has the same name";
  std::string fakeEnd = BuildZip({});
  const std::vector<Case> cases = {
      {"sound", {.members = {a, b}}, "", {"", ""}},
      {"self-extractor's program before it",
       {.members = {a, b}, .prefix = "MZ stub"},
       "",
       {"", ""}},
      {"SAUCE record after it",
       {.members = {a}},
       "",
       {""},
       0,
       "\x1aSAUCE00" + std::string(121, ' ')},
      {"end record inside the comment", {.members = {a}, .comment = "PK" + fakeEnd}, "", {""}},
      {"duplicate names",
       {.members = {a,
                    {.name = "a.ans", .content = "x"},
                    {.name = "A.ANS", .content = "y"},
                    {.name = "SUB\\C", .content = "z"},
                    {.name = "SUB/C", .content = "w"}}},
       "",
       {"", "", kSame, "", kSame}},
      {"local header names another member",
       {.members = {a, {.name = "B.ANS", .content = "b", .localName = "C.ANS"}}},
       "",
       {"", "its local header disagrees with the central directory"}},
      {"CRC-32 that does not match",
       {.members = {{.name = "A.ANS", .content = "a", .crc = 1}}},
       "",
       {"its CRC-32 does not match its content"}},
      {"stated size past its data",
       {.members = {{.name = "A.ANS", .content = "a", .size = 2}}},
       "",
       {"its data ends before its stated size"}},
      {"data reaching into the next member",
       {.members = {{.name = "A.ANS", .content = "a", .storedSize = 20}, b}},
       "",
       {kOverlap, kOverlap}},
      {"data reaching into the directory",
       {.members = {a, {.name = "B.ANS", .content = "b", .storedSize = 500}}},
       "",
       {"", "its data runs past the end of the members"}},
      {"local header outside the archive",
       {.members = {{.name = "A.ANS", .content = "a", .localOffset = 0xFFFFFF00}}},
       "",
       {"its local header lies outside the archive"}},
      {"encrypted",
       {.members = {{.name = "A.ANS", .content = "a", .flags = 1}}},
       "",
       {"it is encrypted"}},
      {"unknown method",
       {.members = {{.name = "U", .content = "a", .method = 99}}},
       "",
       {"unknown method 99"}},
      {"bomb by ratio",
       {.members = {{.name = "BOMB",
                     .content = "",
                     .stored = std::string(100, 'x'),
                     .method = 8,
                     .size = 200u << 20}}},
       "",
       {"it claims more than 1100 bytes per stored byte (a zip bomb)"}},
      {"bomb by size",
       {.members =
            {{.name = "BOMB", .content = "", .stored = "x", .method = 8, .size = 0x7FFFFFFF}}},
       "",
       {"it is larger than 1024 MiB"}},
      {"cut short",
       {.members = {a}},
       "it has no ZIP end record (not a ZIP archive, or cut short)",
       {},
       10},
      {"several disks", {.members = {a}, .disk = 1}, "it spans several disks", {}},
      {"millions of entries",
       {.members = {a}, .zip64Entries = 5'000'000},
       "it holds more than 100000 members",
       {}},
      {"end record miscounting",
       {.members = {a}, .entries = 3},
       "its end record counts 3 members, its central directory 1",
       {""}},
      {"directory of gigabytes",
       {.members = {a}, .directorySize = 0x7FFFFFFF},
       "its central directory is larger than 32 MiB",
       {}},
      {"directory before the file's start",
       {.members = {a}, .directorySize = 1'000'000},
       "its central directory lies past the end of the file (cut short)",
       {}},
      {"directory misplaced",
       {.members = {a}, .directorySize = 45},
       "its central directory is damaged",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    std::string bytes = BuildZip(c.archive) + c.appended;
    bytes.resize(bytes.size() - c.cutBytes);
    WriteWholeFile(dir / "case.zip", bytes);
    OpenZip open(dir / "case.zip");
    EXPECT_EQ(open.zip->Problem(), c.archiveProblem);
    if (c.archiveProblem.empty()) {
      EXPECT_EQ(open.zip->PrefixBytes(), c.archive.prefix.size());
    }
    ASSERT_EQ(open.zip->Members().size(), c.reads.size());
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
      const Read read = ReadMember(*open.zip, i);
      EXPECT_EQ(read.problem, c.reads[i]) << "member " << i;
      if (c.reads[i].empty()) {
        EXPECT_EQ(read.content, c.archive.members[i].content);
      }
    }
  }
}

// Members that each pass the ratio stay bounded together.
TEST(ZipReaderTest, AnArchiveDecodesAtMostItsTotalAndALookAtAHeadCostsLittle) {
  BuiltArchive archive;
  for (const char* name : {"1", "2", "3", "4", "5"})
    archive.members.push_back({.name = name,
                               .stored = testing::DeflatedZeros(1024),
                               .method = 8,
                               .crc = testing::Crc32OfZeros(1u << 30),
                               .size = 1u << 30});
  TempDir dir;
  WriteWholeFile(dir / "total.zip", BuildZip(archive));
  OpenZip open(dir / "total.zip");
  const auto read = [&](std::size_t index, bool whole) {
    return open.zip->ReadContent(index, [whole](std::span<const std::uint8_t>) { return whole; });
  };
  // The looks leave room for three whole members, not four.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(read(i, false), "");
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(read(i, true), "");
  EXPECT_EQ(read(3, true), "the archive's members decode to more than 4096 MiB");
}

}  // namespace
}  // namespace kolvare
