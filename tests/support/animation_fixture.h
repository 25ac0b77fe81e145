// A small ANSiMation for the playback tests: thirty numbered lines that scroll a 25-row screen,
// then the screen cleared and redrawn at home with a blinking cell, a bright one and one placed
// mid-screen. The places where each part ends are named, so a test can stop playback at them.
#pragma once

#include <cstddef>
#include <string>

namespace kolvare::testing {

struct AnimationFixture {
  std::string content;       // the picture's bytes, no trailer
  std::size_t tenLines = 0;  // after "Line 01" to "Line 10", each ended by CR LF
  std::size_t allLines = 0;  // after all thirty: the cursor is on row 30
  std::size_t cleared = 0;   // after the clear and the move home
  std::string withRecord;    // content, 1Ah and a Character/ANSiMation record, blink not iCE
};

AnimationFixture MakeAnimationFixture();
// `content`, 1Ah and a Character/ANSiMation record of blink colours.
std::string WithAnimationRecord(const std::string& content);

}  // namespace kolvare::testing
