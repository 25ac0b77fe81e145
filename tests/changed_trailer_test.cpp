// The composer's rules as tables: a file's trailer (or none) and a change, the record bytes and
// comment lines composed, or the problem that refuses the change. The expected bytes come from the
// hand-made fixture, not from the program's record type.
#include "trailer/changed_trailer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fixed_clock.h"
#include "tests/support/sauce_fixture.h"

namespace kolvare::testing {
namespace {

constexpr std::uint64_t kFileLength = 3;

template <std::size_t N>
Bytes<N> Field(const std::string& text) {
  const std::string padded = Padded(text, N);
  Bytes<N> field;
  std::memcpy(field.data(), padded.data(), N);
  return field;
}

Trailer OldTrailer(const RecordFields& fields, const std::vector<std::string>& lines = {}) {
  Trailer trailer{};
  const std::string bytes = RecordBytes(fields);
  std::memcpy(&trailer.record, bytes.data(), sizeof trailer.record);
  for (const std::string& text : lines) trailer.lines.push_back(Field<kCommentLineBytes>(text));
  return trailer;
}

std::string BytesOf(const SauceRecord& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

std::vector<std::string> TextsOf(const std::vector<CommentLine>& lines) {
  std::vector<std::string> texts;
  for (const CommentLine& line : lines) texts.emplace_back(line.begin(), line.end());
  return texts;
}

RecordFields OfType(std::uint8_t dataType, std::uint8_t fileType) {
  RecordFields fields;
  fields.dataType = dataType;
  fields.fileType = fileType;
  return fields;
}

ChangedTrailer Composed(const std::optional<RecordFields>& old,
                        const std::function<void(TrailerChange&)>& make,
                        std::uint64_t fileLength = kFileLength) {
  TrailerChange change;
  make(change);
  const std::optional<Trailer> trailer =
      old ? std::optional(OldTrailer(*old)) : std::optional<Trailer>();
  return ChangeOf(trailer, fileLength, change, FixedClock());
}

struct StoreCase {
  const char* name;
  std::optional<RecordFields> old;  // none: the file has no record
  std::function<void(TrailerChange&)> change;
  std::function<void(RecordFields&)> expect;  // applied to `old`, or to the new record
  std::uint64_t fileLength = kFileLength;
};

TEST(ChangeOf, StoresEachFieldWhereItsRulePutsIt) {
  const RecordFields ansi;  // ANSi, 80 x 25, iCE colours, Filler all NUL
  const StoreCase cases[] = {
      {"NewRecordHasOnlyTheChangedTexts", std::nullopt,
       [](TrailerChange& c) { c.author = Field<20>("Lumen"); },
       [](RecordFields& f) { f.author = "Lumen"; }},
      {"NewRecordKeepsTheLowBitsOfAHugeLength", std::nullopt, [](TrailerChange&) {},
       [](RecordFields& f) { f.fileSize = 0x11; }, 0x1'0000'0010},
      {"ByNumberAsGivenWhateverTheType", ansi,
       [](TrailerChange& c) {
         c.title = Field<35>("Neon Harbour");
         c.group = Field<20>("Mistral");
         c.date = Field<8>("20000229");
         c.fileSize = 99;
         c.dataType = 2;
         c.fileType = 10;
         c.tInfo = {{1, 2, 3, 4}};
         c.flags = 0xFF;
         c.tInfoS = Field<22>("raw");
       },
       [](RecordFields& f) {
         f.title = "Neon Harbour";
         f.group = "Mistral";
         f.date = "20000229";
         f.fileSize = 99;
         f.dataType = 2, f.fileType = 10;
         f.tInfo1 = 1, f.tInfo2 = 2, f.tInfo3 = 3, f.tInfo4 = 4;
         f.flags = 0xFF;
         f.filler = Padded("raw", 22);
       }},
      {"ATypeKeepsTheMeasures", ansi,
       [](TrailerChange& c) {
         c.type = TypeNumbers{1, 2};
       },
       [](RecordFields& f) { f.fileType = 2; }},
      {"CharacterMeasures", ansi,
       [](TrailerChange& c) {
         c.measures.width = 132;
         c.measures.lines = 50;
       },
       [](RecordFields& f) { f.tInfo1 = 132, f.tInfo2 = 50; }},
      {"MeasuresFollowTheNewType", ansi,
       [](TrailerChange& c) {
         c.type = TypeNumbers{2, 10};
         c.measures.width = 640;
         c.measures.height = 480;
         c.measures.depth = 24;
       },
       [](RecordFields& f) {
         f.dataType = 2, f.fileType = 10, f.tInfo1 = 640, f.tInfo2 = 480, f.tInfo3 = 24;
       }},
      {"ColoursOfARipScript", OfType(1, 3), [](TrailerChange& c) { c.measures.colors = 16; },
       [](RecordFields& f) { f.tInfo3 = 16; }},
      {"SampleRate", OfType(4, 18), [](TrailerChange& c) { c.measures.sampleRate = 44100; },
       [](RecordFields& f) { f.tInfo1 = 44100; }},
      {"ByNumberFirstThenByMeaning", ansi,
       [](TrailerChange& c) {
         c.dataType = 6, c.fileType = 0;
         c.tInfo = {{1, 2, 3, 4}};
         c.measures.lines = 60;
       },
       [](RecordFields& f) {
         f.dataType = 6, f.fileType = 0, f.tInfo1 = 1, f.tInfo2 = 60, f.tInfo3 = 3, f.tInfo4 = 4;
       }},
      {"BinaryTextKeepsHalfItsWidthInFileType", ansi,
       [](TrailerChange& c) {
         c.type = TypeNumbers{5, 0};
         c.measures.width = 160;
       },
       [](RecordFields& f) { f.dataType = 5, f.fileType = 80; }},
      {"BinaryTextAtItsWidest", OfType(5, 80), [](TrailerChange& c) { c.measures.width = 510; },
       [](RecordFields& f) { f.fileType = 255; }},
      {"BinaryTextKeepsItsWidthWhenItsTypeIsSetAgain", OfType(5, 80),
       [](TrailerChange& c) {
         c.type = TypeNumbers{5, 0};
       },
       [](RecordFields&) {}},
      {"BinaryTextLeftForAnsi", OfType(5, 80),
       [](TrailerChange& c) {
         c.type = TypeNumbers{1, 1};
       },
       [](RecordFields& f) { f.dataType = 1, f.fileType = 1; }},
      {"BinaryTextOfAnyWidthCarriesFlags", OfType(5, 80),
       [](TrailerChange& c) { c.iceColours = false; }, [](RecordFields& f) { f.flags = 0; }},
      {"FlagsBitByBit", ansi,
       [](TrailerChange& c) {
         c.iceColours = false;
         c.letterSpacing = LetterSpacing::NinePixels;
         c.aspect = AspectRatio::Square;
       },
       [](RecordFields& f) { f.flags = 0x14; }},
      {"FlagsKeepTheBitsAbove",
       [] {
         RecordFields f;
         f.flags = 0xE1;
         return f;
       }(),
       [](TrailerChange& c) { c.iceColours = false; }, [](RecordFields& f) { f.flags = 0xE0; }},
      {"AnotherFontReplacesTInfoS", ansi,
       [](TrailerChange& c) { c.font = Field<22>("IBM EGA43 850"); },
       [](RecordFields& f) { f.filler = Padded("IBM EGA43 850", 22); }},
      {"TheSameFontLeavesTInfoSAsItWas",
       [] {
         RecordFields f;
         f.filler = "IBM VGA";  // NUL-padded; the change's is space-padded
         return f;
       }(),
       [](TrailerChange& c) { c.font = Field<22>("IBM VGA"); }, [](RecordFields&) {}},
  };
  for (const StoreCase& one : cases) {
    SCOPED_TRACE(one.name);
    RecordFields expected = one.old ? *one.old : NewRecordFields(one.fileLength);
    one.expect(expected);
    const ChangedTrailer changed = Composed(one.old, one.change, one.fileLength);
    EXPECT_EQ(changed.problem, "");
    EXPECT_EQ(BytesOf(changed.record), RecordBytes(expected));
    EXPECT_TRUE(changed.lines.empty());
  }
}

struct RefusalCase {
  std::optional<RecordFields> old;
  std::function<void(TrailerChange&)> change;
  std::string problem;
};

TEST(ChangeOf, RefusesAFieldTheTypeLacks) {
  const RecordFields ansi;
  const RefusalCase cases[] = {
      {std::nullopt, [](TrailerChange& c) { c.measures.width = 100; },
       "a None record has no width"},
      {OfType(4, 3), [](TrailerChange& c) { c.measures.width = 100; }, "a S3M record has no width"},
      {OfType(1, 200), [](TrailerChange& c) { c.measures.width = 100; },
       "a record of type 1/200 has no width"},
      {OfType(2, 10), [](TrailerChange& c) { c.measures.lines = 25; }, "a PNG record has no lines"},
      {ansi, [](TrailerChange& c) { c.measures.height = 25; }, "a ANSi record has no height"},
      {ansi, [](TrailerChange& c) { c.measures.depth = 8; }, "a ANSi record has no depth"},
      {ansi, [](TrailerChange& c) { c.measures.colors = 16; }, "a ANSi record has no colors"},
      {ansi, [](TrailerChange& c) { c.measures.sampleRate = 8000; },
       "a ANSi record has no sample rate"},
      {ansi,
       [](TrailerChange& c) {
         c.type = TypeNumbers{5, 0};
       },
       "a BinaryText record needs a width"},
      {ansi,
       [](TrailerChange& c) {
         c.type = TypeNumbers{5, 0};
         c.measures.width = 81;
       },
       "a BinaryText width is even, 2 to 510, not 81"},
      {OfType(5, 80), [](TrailerChange& c) { c.measures.width = 512; },
       "a BinaryText width is even, 2 to 510, not 512"},
      {OfType(5, 80), [](TrailerChange& c) { c.measures.width = 0; },
       "a BinaryText width is even, 2 to 510, not 0"},
      {OfType(6, 0), [](TrailerChange& c) { c.iceColours = true; }, "a XBin record has no flags"},
      {OfType(2, 10), [](TrailerChange& c) { c.aspect = AspectRatio::Legacy; },
       "a PNG record has no flags"},
      {OfType(2, 10), [](TrailerChange& c) { c.font = Field<22>("IBM VGA"); },
       "a PNG record has no font"},
      {ansi,
       [](TrailerChange& c) {
         c.type = TypeNumbers{2, 10};
         c.letterSpacing = LetterSpacing::EightPixels;
       },
       "a PNG record has no flags"},
  };
  for (const RefusalCase& one : cases) {
    SCOPED_TRACE(one.problem);
    EXPECT_EQ(Composed(one.old, one.change).problem, one.problem);
  }
}

struct LinesCase {
  const char* name;
  std::optional<RecordFields> old;
  std::vector<std::string> oldLines;
  std::optional<std::vector<std::string>> lines;  // the change's; none leaves the block alone
  std::uint8_t expectedComments;
};

TEST(ChangeOf, CommentLinesReplaceTheBlockAndSetComments) {
  const RecordFields twoLines = Fields("Title", "Author", "Group", 2);
  const RecordFields declaresThree = Fields("Title", "Author", "Group", 3);
  const LinesCase cases[] = {
      {"Replaced", twoLines, {"one", "two"}, {{"three"}}, 1},
      {"Removed", twoLines, {"one", "two"}, {{}}, 0},
      {"Kept", twoLines, {"one", "two"}, std::nullopt, 2},
      {"ACountWithoutABlockStays", declaresThree, {}, std::nullopt, 3},
      {"ANewRecordCountsItsLines", std::nullopt, {}, {{"new"}}, 1},
      {"AsManyAsTheByteHolds", twoLines, {"one", "two"}, NumberedLines(255), 255},
  };
  for (const LinesCase& one : cases) {
    SCOPED_TRACE(one.name);
    TrailerChange change;
    if (one.lines) {
      change.comments.emplace();
      for (const std::string& text : *one.lines)
        change.comments->push_back(Field<kCommentLineBytes>(text));
    }
    const std::optional<Trailer> old =
        one.old ? std::optional(OldTrailer(*one.old, one.oldLines)) : std::optional<Trailer>();
    const ChangedTrailer changed = ChangeOf(old, kFileLength, change, FixedClock());
    RecordFields expected = one.old ? *one.old : NewRecordFields(kFileLength);
    expected.comments = one.expectedComments;
    EXPECT_EQ(changed.problem, "");
    EXPECT_EQ(BytesOf(changed.record), RecordBytes(expected));
    std::vector<std::string> expectedLines;
    for (const std::string& text : one.lines ? *one.lines : one.oldLines)
      expectedLines.push_back(Padded(text, kCommentLineBytes));
    EXPECT_EQ(TextsOf(changed.lines), expectedLines);
  }
}

}  // namespace
}  // namespace kolvare::testing
