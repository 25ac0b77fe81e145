#include "tests/support/animation_fixture.h"

#include <cstdio>

#include "tests/support/sauce_fixture.h"

namespace kolvare::testing {

AnimationFixture MakeAnimationFixture() {
  AnimationFixture fixture;
  std::string& bytes = fixture.content;
  bytes = "\x1b[0m";
  for (int line = 1; line <= 30; ++line) {
    char text[32];
    std::snprintf(text, sizeof text, "\x1b[%dmLine %02d\r\n", 31 + line % 7, line);
    bytes += text;
    if (line == 10) fixture.tenLines = bytes.size();
  }
  fixture.allLines = bytes.size();
  bytes += "\x1b[2J\x1b[H";
  fixture.cleared = bytes.size();
  bytes += "\x1b[1;33mFRAME TWO \x1b[5;44mB\x1b[0m\x1b[12;40H\x1b[1;31m*\x1b[0m";
  fixture.withRecord = WithAnimationRecord(bytes);
  return fixture;
}

std::string WithAnimationRecord(const std::string& content) {
  RecordFields fields;
  fields.dataType = 1;  // Character
  fields.fileType = 2;  // ANSiMation
  fields.flags = 0;     // blink, not iCE colours
  fields.fileSize = static_cast<std::uint32_t>(content.size());
  return content + "\x1a" + RecordBytes(fields);
}

}  // namespace kolvare::testing
