// The bytes terminals send for keys, decoded into BIOS key words, and the timing that tells a lone
// Esc from the start of a sequence.
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/support/temp_dir.h"

namespace kolvare {
namespace {

using namespace std::chrono_literals;

TerminalInput Key(KeyWord key) {
  return {InputKind::Key, key};
}
constexpr TerminalInput kBreak{InputKind::Break};
constexpr TerminalInput kSuspend{InputKind::Suspend};

std::string Describe(const std::vector<TerminalInput>& inputs) {
  std::string text;
  for (const TerminalInput& input : inputs) {
    char word[16];
    if (input.kind == InputKind::Break)
      std::snprintf(word, sizeof word, "break ");
    else if (input.kind == InputKind::Suspend)
      std::snprintf(word, sizeof word, "suspend ");
    else
      std::snprintf(word, sizeof word, "%04X ", input.key);
    text += word;
  }
  return text;
}

// Everything arrives at once; whatever is still unfinished is then settled by the timeout.
std::vector<TerminalInput> DecodeAll(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<TerminalInput> inputs = decoder.Feed(bytes, 0ms);
  for (const TerminalInput& input : decoder.Expire(1000ms)) inputs.push_back(input);
  EXPECT_FALSE(decoder.Deadline().has_value());
  return inputs;
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<TerminalInput> expected;
};

class KeyDecoderTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderTable, GivesBiosKeyWords) {
  EXPECT_EQ(Describe(DecodeAll(GetParam().bytes)), Describe(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDecoderTable,
    ::testing::Values(
        // The keys the program acts on, in every form terminals send them.
        DecodeCase{"UpNormalMode", "\x1b[A", {Key(0x4800)}},
        DecodeCase{"UpApplicationMode", "\x1bOA", {Key(0x4800)}},
        DecodeCase{"DownNormalMode", "\x1b[B", {Key(0x5000)}},
        DecodeCase{"DownApplicationMode", "\x1bOB", {Key(0x5000)}},
        DecodeCase{"F1Xterm", "\x1bOP", {Key(0x3B00)}},
        DecodeCase{"F1Vt220", "\x1b[11~", {Key(0x3B00)}},
        DecodeCase{"F1LinuxConsole", "\x1b[[A", {Key(0x3B00)}},
        DecodeCase{"AltEAsEscapeLetter",
                   "\x1b"
                   "e",
                   {Key(0x1200)}},
        DecodeCase{"AltShiftE",
                   "\x1b"
                   "E",
                   {Key(0x1200)}},
        DecodeCase{"AltXAsEscapeLetter", "\x1bx", {Key(0x2D00)}},
        DecodeCase{"AltXAsEighthBit", "\xf8", {Key(0x2D00)}},
        DecodeCase{"AltEAsEighthBitThenA",
                   "\xe5"
                   "a",
                   {Key(0x1200), Key(0x1E61)}},
        DecodeCase{"AltEAsEighthBitAlone", "\xe5", {Key(0x1200)}},
        DecodeCase{"Enter", "\r", {Key(0x1C0D)}},
        DecodeCase{"KeypadEnter", "\x1bOM", {Key(0x1C0D)}},
        DecodeCase{"EscAlone", "\x1b", {Key(0x011B)}},
        DecodeCase{"EscTwice", "\x1b\x1b", {Key(0x011B), Key(0x011B)}},
        DecodeCase{"EscThenEnter", "\x1b\r", {Key(0x011B), Key(0x1C0D)}},
        DecodeCase{"BackspaceDel", "\x7f", {Key(0x0E08)}},
        DecodeCase{"BackspaceCtrlH", "\x08", {Key(0x0E08)}},
        // Printable keys carry their PC scan code; other characters their code page 437 byte.
        DecodeCase{"Letters", "aZ", {Key(0x1E61), Key(0x2C5A)}},
        DecodeCase{"DigitAndShiftedDigit", "1!", {Key(0x0231), Key(0x0221)}},
        DecodeCase{"SpaceAndPunctuation", " _~", {Key(0x3920), Key(0x0C5F), Key(0x297E)}},
        DecodeCase{"EAcute", "\xc3\xa9", {Key(0x0082)}},
        DecodeCase{"CCedillaAndShade", "\xc3\x87\xe2\x96\x91", {Key(0x0080), Key(0x00B0)}},
        DecodeCase{"EuroHasNoCp437Form", "\xe2\x82\xac", {Key(0xFE00)}},
        DecodeCase{"EmojiHasNoCp437Form",
                   "\xf0\x9f\x98\x80"
                   "a",
                   {Key(0xFE00), Key(0x1E61)}},
        DecodeCase{"OverlongIsNoKey", "\xc0\xaf", {}},
        // Controls.
        DecodeCase{"CtrlCIsBreak", "\x03", {kBreak}},
        DecodeCase{"CtrlZSuspends", "\x1a", {kSuspend}}, DecodeCase{"CtrlA", "\x01", {Key(0x1E01)}},
        DecodeCase{"Tab", "\t", {Key(0x0F09)}},
        DecodeCase{"NulIsDropped", std::string(1, '\0'), {}},
        // Other keys become their extended key words.
        DecodeCase{"LeftRight", "\x1b[D\x1bOC", {Key(0x4B00), Key(0x4D00)}},
        DecodeCase{"HomeEndForms",
                   "\x1b[H\x1b[1~\x1b[F\x1b[4~",
                   {Key(0x4700), Key(0x4700), Key(0x4F00), Key(0x4F00)}},
        DecodeCase{"PageUpPageDown", "\x1b[5~\x1b[6~", {Key(0x4900), Key(0x5100)}},
        DecodeCase{"InsertDelete", "\x1b[2~\x1b[3~", {Key(0x5200), Key(0x5300)}},
        DecodeCase{"F2AndF4", "\x1bOQ\x1b[14~", {Key(0x3C00), Key(0x3E00)}},
        DecodeCase{"F3EveryForm", "\x1bOR\x1b[13~\x1b[[C", {Key(0x3D00), Key(0x3D00), Key(0x3D00)}},
        DecodeCase{"F5ToF12",
                   "\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~",
                   {Key(0x3F00), Key(0x4000), Key(0x4400), Key(0x8500), Key(0x8600)}},
        DecodeCase{"ShiftTab", "\x1b[Z", {Key(0x0F00)}},
        DecodeCase{"AltDigits",
                   "\x1b"
                   "1\x1b"
                   "0",
                   {Key(0x7800), Key(0x8100)}},
        // Sequences with no key word are dropped whole: nothing leaks as characters.
        DecodeCase{"ModifiedArrow",
                   "\x1b[1;5A"
                   "a",
                   {Key(0x1E61)}},
        DecodeCase{"ModifiedF1", "\x1b[1;2P\x1bO2P", {}},
        DecodeCase{"UnknownTilde", "\x1b[99~", {}},
        DecodeCase{"PasteMarkers", "\x1b[200~x\x1b[201~", {Key(0x2D78)}},
        DecodeCase{"DeviceAttributes", "\x1b[?1;2c", {}},
        DecodeCase{"SgrMouse", "\x1b[<0;12;5M", {}},
        DecodeCase{"LongParameters", "\x1b[" + std::string(40, '1') + "~", {}},
        DecodeCase{"AltPunctuation", "\x1b;\x1b[", {}},
        DecodeCase{"AltNonAscii", "\x1b\xc3\xa9", {}},
        DecodeCase{"EscOAloneIsAltO", "\x1bO", {Key(0x1800)}},
        // A control inside a sequence breaks it off and counts on its own.
        DecodeCase{"BreakInsideSequence", "\x1b[1\x03", {kBreak}},
        DecodeCase{"Mixed",
                   "ab\x1b[Ac\r",
                   {Key(0x1E61), Key(0x3062), Key(0x4800), Key(0x2E63), Key(0x1C0D)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoderTiming, LoneEscIsSettledAtTheTimeout) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b", 100ms).empty());
  ASSERT_TRUE(decoder.Deadline().has_value());
  EXPECT_EQ(*decoder.Deadline(), 100ms + KeyDecoder::kSequenceTimeout);
  EXPECT_LT(KeyDecoder::kSequenceTimeout, 50ms);  // Esc must be recognised within 50 ms
  EXPECT_TRUE(decoder.Expire(100ms + KeyDecoder::kSequenceTimeout - 1ms).empty());
  EXPECT_EQ(Describe(decoder.Expire(100ms + KeyDecoder::kSequenceTimeout)), "011B ");
  EXPECT_FALSE(decoder.Deadline().has_value());
}

// A document's text with its lines joined, as a reader sees it.
std::string DocumentText(const char* path) {
  std::string text = testing::ReadWholeFile(path);
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// What the user reads about Esc is what the decoder does.
TEST(KeyDecoderTiming, ManualAndReadmeGiveTheTimeout) {
  const std::string timeout = std::to_string(KeyDecoder::kSequenceTimeout.count()) + " ms";
  const std::string manual = DocumentText(KOLVARE_SOURCE_DIR "/docs/kolvare.1");
  const std::string readme = DocumentText(KOLVARE_SOURCE_DIR "/README.md");
  EXPECT_NE(manual.find("a lone Esc is recognised within " + timeout), std::string::npos);
  EXPECT_NE(readme.find("Esc alone is recognised after " + timeout), std::string::npos);
}

TEST(KeyDecoderTiming, SequenceSplitAcrossReadsIsJoined) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b", 0ms).empty());
  EXPECT_TRUE(decoder.Feed("[1", 20ms).empty());
  EXPECT_TRUE(decoder.Expire(40ms).empty());  // the timeout runs from the latest byte
  EXPECT_EQ(Describe(decoder.Feed("1~", 50ms)), "3B00 ");
}

TEST(KeyDecoderTiming, LetterLongAfterEscIsNotAlt) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b", 0ms).empty());
  EXPECT_EQ(Describe(decoder.Expire(40ms)), "011B ");
  EXPECT_EQ(Describe(decoder.Feed("x", 200ms)), "2D78 ");
}

// What the terminal does: a read at `at`, or (no bytes) a look at `at` that found none waiting.
struct Arrival {
  std::string bytes;
  Milliseconds at;
};

struct SplitCase {
  const char* name;
  std::vector<Arrival> arrivals;
  std::string expected;
};

void PrintTo(const SplitCase& split, std::ostream* out) {
  *out << split.name;
}

class KeyDecoderSplit : public ::testing::TestWithParam<SplitCase> {};

// However long the program was busy between two reads, bytes read after an Esc continue it; only
// a look that finds nothing once its time is up makes it the Esc key.
TEST_P(KeyDecoderSplit, EscIsLoneOnlyWhenNothingWasWaiting) {
  KeyDecoder decoder;
  std::vector<TerminalInput> inputs;
  for (const Arrival& arrival : GetParam().arrivals)
    for (const TerminalInput& input : arrival.bytes.empty()
                                          ? decoder.Expire(arrival.at)
                                          : decoder.Feed(arrival.bytes, arrival.at))
      inputs.push_back(input);
  EXPECT_EQ(Describe(inputs), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Timing, KeyDecoderSplit,
    ::testing::Values(
        // A full block of Down keys that ends in ESC, the rest read 500 ms later.
        SplitCase{"BlockEndsInEscReadLate",
                  {{"\x1b[B\x1b[B\x1b", 0ms}, {"[B\x1b[B", 500ms}},
                  "5000 5000 5000 5000 "},
        SplitCase{"EscThenBracketLate", {{"\x1b", 0ms}, {"[", 90ms}, {"B", 95ms}}, "5000 "},
        SplitCase{"EscLookedAtTooSoon", {{"\x1b", 0ms}, {"", 39ms}, {"[B", 45ms}}, "5000 "},
        SplitCase{"LetterWaitingBehindEscIsAlt", {{"\x1b", 0ms}, {"x", 200ms}}, "2D00 "},
        // A look that found nothing after the time-out: Esc, and what follows is its own.
        SplitCase{"NothingWaitingAtTheTimeOut",
                  {{"\x1b", 0ms}, {"", 40ms}, {"[B", 45ms}},
                  "011B 1A5B 3042 "},
        SplitCase{"TimeOutFromTheLastRead",
                  {{"\x1b[B\x1b", 0ms}, {"", 100ms}, {"\x1b", 200ms}, {"", 239ms}, {"", 240ms}},
                  "5000 011B 011B "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoderTiming, Utf8SplitAcrossReadsIsOneCharacter) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\xc3", 0ms).empty());
  EXPECT_EQ(Describe(decoder.Feed("\xa9", 5ms)), "0082 ");
}

TEST(KeyDecoderTiming, CutOffSequenceIsDroppedAtTheTimeout) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b[12", 0ms).empty());
  EXPECT_TRUE(decoder.Expire(1000ms).empty());
  EXPECT_EQ(Describe(decoder.Feed("a", 1001ms)), "1E61 ");
}

}  // namespace
}  // namespace kolvare
