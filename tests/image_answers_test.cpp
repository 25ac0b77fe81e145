// The terminal's answers to the image queries, picked out of what it sent: which kind of images
// it shows, whether the wait is over, and the keys typed meanwhile kept in order.
#include "platform/terminal/image_answers.h"

#include <gtest/gtest.h>

namespace kolvare {
namespace {

struct Case {
  std::string sent;
  bool complete;
  ImageKind kind;
  std::string rest;
  int colourRegisters = 0;
};

TEST(ImageAnswers, ReadFromWhatTheTerminalSent) {
  const Case cases[] = {
      {"\x1b[?62;4;22c", true, ImageKind::Sixel, ""},                // xterm -ti vt340
      {"\x1b[?1;0;16S\x1b[?63;4c", true, ImageKind::Sixel, "", 16},  // with its registers
      {"\x1b[?1;0;1024S\x1b[?62;4c", true, ImageKind::Sixel, "", 1024},
      {"\x1b[?1;3;0S\x1b[?62;4c", true, ImageKind::Sixel, ""},  // a failure says nothing
      {"\x1b[?1;0;16", false, ImageKind::None, ""},
      {"\x1b[?1;2c", true, ImageKind::None, ""},                      // tmux
      {"\x1b[?64;1;2;6;9;15;18;21;22c", true, ImageKind::None, ""},   // 14 is not 4
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;c", true, ImageKind::Kitty, ""},  // kitty
      {"\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?62;4c", true, ImageKind::Sixel, ""},
      {"a\x1b_Gi=31;OK\x1b\\b\x1b[?62;4cc", true, ImageKind::Kitty, "abc"},  // keys around them
      {"\x1b[?62;4", false, ImageKind::None, ""},  // the rest is on its way
      {"\x1b_Gi=31;O", false, ImageKind::None, ""},
      {"\x1b[A", false, ImageKind::None, "\x1b[A"},  // a key, no answer
      {"", false, ImageKind::None, ""},
  };
  for (const Case& each : cases) {
    const ImageAnswers answers = ReadImageAnswers(each.sent);
    EXPECT_EQ(answers.complete, each.complete) << each.sent;
    EXPECT_EQ(answers.Kind(), each.kind) << each.sent;
    EXPECT_EQ(answers.rest, each.rest) << each.sent;
    EXPECT_EQ(answers.colourRegisters, each.colourRegisters) << each.sent;
  }
}

}  // namespace
}  // namespace kolvare
