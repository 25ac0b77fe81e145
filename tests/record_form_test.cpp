// The whole-record form's editing keys as a table: a record and the keys typed in, the bytes of
// the field (or the comment lines) that a write would store, and what a refusal says.
#include "app/screens/record_form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/console_rig.h"
#include "tests/support/fixed_clock.h"

namespace kolvare::testing {
namespace {

KeyWord X(std::uint8_t scanCode) {
  return MakeKeyWord(scanCode, 0);
}
const KeyWord kLeft = X(scan_code::kLeft), kRight = X(scan_code::kRight),
              kHome = X(scan_code::kHome), kEnd = X(scan_code::kEnd), kDown = X(scan_code::kDown),
              kUp = X(scan_code::kUp), kDelete = X(scan_code::kDelete),
              kShiftTab = X(scan_code::kTab), kTab = MakeKeyWord(scan_code::kTab, '\t'),
              kCtrlY = MakeKeyWord(0x15, kCtrlYCharacter), kEuro = X(scan_code::kUnconvertible);

SauceRecord AnsiRecord() {
  SauceRecord record{};
  std::memcpy(record.id.data(), "SAUCE", 5);
  std::memcpy(record.version.data(), "00", 2);
  const auto put = [](auto& field, const std::string& text) {
    field.fill(' ');
    std::memcpy(field.data(), text.data(), text.size());
  };
  put(record.title, "Sunset");
  put(record.author, "Vex");
  put(record.group, "Blocktronics");
  put(record.date, "19960301");
  WriteLittleEndian32(record.fileSize, 4000);
  record.dataType = 1;
  record.fileType = 1;
  WriteLittleEndian16(record.tInfo1, 80);
  WriteLittleEndian16(record.tInfo2, 25);
  record.flags = 0x01;
  return record;
}

CommentLine Line(const std::string& text) {
  CommentLine line;
  line.fill(' ');
  std::memcpy(line.data(), text.data(), text.size());
  return line;
}

std::string Trim(std::string text) {
  return text.erase(text.find_last_not_of(' ') + 1);
}

// What a field of the record now holds, as text with its padding removed.
std::string Stored(const SauceRecord& record, FormField field) {
  const auto text = [](const auto& bytes) { return Trim(std::string(bytes.begin(), bytes.end())); };
  switch (field) {
    case FormField::Title:
      return text(record.title);
    case FormField::Author:
      return text(record.author);
    case FormField::Group:
      return text(record.group);
    case FormField::Date:
      return text(record.date);
    case FormField::FileSize:
      return std::to_string(ReadLittleEndian32(record.fileSize));
    case FormField::Type:
      return std::to_string(record.dataType) + "/" + std::to_string(record.fileType);
    case FormField::TInfo1:
      return std::to_string(ReadLittleEndian16(record.tInfo1));
    case FormField::Ice:
    case FormField::LetterSpacing:
    case FormField::Aspect:
      return std::to_string(record.flags);
    case FormField::Font:
      return std::string(FontText(record.filler));
    default:
      return "";
  }
}

struct KeyCase {
  const char* name;
  std::vector<KeyWord> keys;
  FormField field;
  std::string stored;
  std::string refusal = "";
};

class FormKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FormKeys, StoreTheFieldBytes) {
  const KeyCase& row = GetParam();
  FixedClock clock;
  clock.date = {2026, 12, 21};
  RecordForm form(AnsiRecord(), {}, clock);
  for (const KeyWord key : row.keys) form.Press(key);
  EXPECT_EQ(Stored(form.Edited().record, row.field), row.stored);
  EXPECT_EQ(form.Refusal(), row.refusal);
}

std::vector<KeyWord> Then(std::vector<KeyWord> first, const std::vector<KeyWord>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormKeys,
    ::testing::Values(
        KeyCase{"NothingTypedKeepsTheTitle", {}, FormField::Title, "Sunset"},
        KeyCase{"TypingAppendsAtTheEnd", Keys(" II"), FormField::Title, "Sunset II"},
        KeyCase{"HomeThenTypeInserts", Then({kHome}, Keys("A ")), FormField::Title, "A Sunset"},
        KeyCase{"LeftAndBackspace", {kLeft, kLeft, key::kBackspace}, FormField::Title, "Sunet"},
        KeyCase{"HomeDelete", {kHome, kDelete, kDelete}, FormField::Title, "nset"},
        KeyCase{"EndRightDeleteDoNothing", {kRight, kEnd, kDelete}, FormField::Title, "Sunset"},
        KeyCase{"CodePage437Letter", {MakeKeyWord(0, 0x82)}, FormField::Title, "Sunset\x82"},
        KeyCase{"CharacterWithoutCp437Refused",
                {kEuro},
                FormField::Title,
                "Sunset",
                "That character has no code page 437 form: refused"},
        KeyCase{"TitleFull", Keys(std::string(30, 'x')), FormField::Title,
                "Sunset" + std::string(29, 'x'), "Title is full: 35 characters"},
        KeyCase{"DownGoesToAuthor", Then({kDown}, Keys("!")), FormField::Author, "Vex!"},
        KeyCase{"TabGoesToAuthor", Then({kTab}, Keys("!")), FormField::Author, "Vex!"},
        KeyCase{"ShiftTabFromAuthorToTitle", Then({kTab, kShiftTab}, Keys("!")), FormField::Title,
                "Sunset!"},
        KeyCase{"DateTakesDigits", Then({kDown, kDown, kDown}, Keys("x")), FormField::Date,
                "19960301", "Date takes digits, CCYYMMDD (T: today)"},
        KeyCase{"DateRetyped",
                Then({kDown, kDown, kDown, key::kBackspace, key::kBackspace}, Keys("15")),
                FormField::Date, "19960315"},
        KeyCase{"TSetsToday", Then({kDown, kDown, kDown}, Keys("t")), FormField::Date, "20261221"},
        KeyCase{"FileSizeIsANumber", Then({kDown, kDown, kDown, kDown}, Keys("0")),
                FormField::FileSize, "40000"},
        KeyCase{"FileSizeRefusesOverflow",
                Then({kDown, kDown, kDown, kDown, kHome}, Keys("9999999")), FormField::FileSize,
                "999994000", "FileSize is at most 4294967295"},
        KeyCase{"TypeRightIsAnsiMation",
                {kDown, kDown, kDown, kDown, kDown, kRight},
                FormField::Type,
                "1/2"},
        KeyCase{"TypeSpaceLeftLeftIsAscii", Then({kDown, kDown, kDown, kDown, kDown}, Keys(" ")),
                FormField::Type, "1/2"},
        KeyCase{
            "TypeLeftIsAscii", {kDown, kDown, kDown, kDown, kDown, kLeft}, FormField::Type, "1/0"},
        KeyCase{"WidthRefusesOverflow",
                Then({kDown, kDown, kDown, kDown, kDown, kDown}, Keys("0000")), FormField::TInfo1,
                "8000", "Width is at most 65535"},
        KeyCase{"IceOff", Then(std::vector<KeyWord>(8, kDown), {kRight}), FormField::Ice, "0"},
        KeyCase{"LetterSpacingNine", Then(std::vector<KeyWord>(9, kDown), {kRight, kRight}),
                FormField::LetterSpacing, "5"},
        KeyCase{"AspectLegacy", Then(std::vector<KeyWord>(10, kDown), {kRight}), FormField::Aspect,
                "9"},
        KeyCase{"FontFirstListed", Then(std::vector<KeyWord>(11, kDown), {kRight}), FormField::Font,
                "IBM VGA"},
        KeyCase{"FontTypedFindsTheFirstBeginningSo",
                Then(std::vector<KeyWord>(11, kDown), Keys("amiga m")), FormField::Font,
                "Amiga MicroKnight"},
        KeyCase{"FontTypedOnPastASpace", Then(std::vector<KeyWord>(11, kDown), Keys("IBM EGA4")),
                FormField::Font, "IBM EGA43"},
        KeyCase{"FontTypingSlipBeginsANewName", Then(std::vector<KeyWord>(11, kDown), Keys("ibmc")),
                FormField::Font, "C64 PETSCII unshifted"},
        KeyCase{"FontTypedAfterAnotherKeyBeginsAgain",
                Then(std::vector<KeyWord>(11, kDown), Then(Keys("ibm"), Then({kRight}, Keys("x")))),
                FormField::Font, "IBM VGA 437", "No listed font begins with \"x\""},
        KeyCase{"FontSpaceAloneChoosesTheNext", Then(std::vector<KeyWord>(11, kDown), Keys(" ")),
                FormField::Font, "IBM VGA"},
        KeyCase{"UpFromTitleWrapsToComments", Then({kUp}, Keys("x")), FormField::Title, "Sunset"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LineCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<KeyWord> keys;
  std::vector<std::string> stored;
  std::string refusal = "";
};

class CommentKeys : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommentKeys, StoreTheLines) {
  const LineCase& row = GetParam();
  FixedClock clock;
  std::vector<CommentLine> lines;
  for (const std::string& text : row.lines) lines.push_back(Line(text));
  SauceRecord record = AnsiRecord();
  record.comments = static_cast<std::uint8_t>(lines.size());
  RecordForm form(record, lines, clock);
  form.Press(kShiftTab);  // from Title round to the comment lines
  for (const KeyWord key : row.keys) form.Press(key);
  const ChangedTrailer edited = form.Edited();
  std::vector<std::string> stored;
  for (const CommentLine& line : edited.lines)
    stored.push_back(Trim(std::string(line.begin(), line.end())));
  EXPECT_EQ(stored, row.stored);
  EXPECT_EQ(edited.record.comments, row.stored.size());
  EXPECT_EQ(form.Refusal(), row.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommentKeys,
    ::testing::Values(
        LineCase{"TypingIntoNoLinesMakesOne", {}, Keys("hello"), {"hello"}},
        LineCase{"EnterSplits",
                 {"left right"},
                 Then({kHome},
                      Then(Keys("....."), {kRight, kRight, kRight, kRight, kRight, key::kEnter})),
                 {".....left", "right"}},
        LineCase{
            "EnterAtTheEndAdds", {"one"}, Then({kEnd, key::kEnter}, Keys("two")), {"one", "two"}},
        LineCase{"BackspaceAtLineStartJoins",
                 {"one", "two"},
                 {kDown, kHome, key::kBackspace},
                 {"onetwo"}},
        LineCase{"DeleteAtLineEndJoins", {"one", "two"}, {kEnd, kDelete}, {"onetwo"}},
        LineCase{"JoinTooLongRefused",
                 {std::string(40, 'a'), std::string(30, 'b')},
                 {kDown, kHome, key::kBackspace},
                 {std::string(40, 'a'), std::string(30, 'b')},
                 "The lines are too long to join: 64 columns at most"},
        LineCase{"CtrlYDeletesTheLine", {"one", "two", "three"}, {kDown, kCtrlY}, {"one", "three"}},
        LineCase{"CtrlYOnTheOnlyLineLeavesNone", {"one"}, {kCtrlY}, {}},
        LineCase{"LineFull",
                 {std::string(63, 'a')},
                 Then({kEnd}, Keys("bc")),
                 {std::string(64, 'a').replace(63, 1, "b")},
                 "The line is full: 64 columns"},
        LineCase{"At255LinesEnterRefused",
                 std::vector<std::string>(255, "x"),
                 {key::kEnter},
                 std::vector<std::string>(255, "x"),
                 "255 comment lines at most"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvare::testing
