// What a terminal answers when asked which inline images it shows: a kitty graphics query (a
// terminal with the protocol answers "OK" for its id), xterm's question for the number of sixel
// colour registers (XTSMGRAPHICS: CSI ? 1 ; 1 ; 0 S, answered CSI ? 1 ; 0 ; N S when it knows),
// then the device attributes request, which every terminal answers, with a 4 among the parameters
// when it draws sixel. The answer to the last ends the wait. Pure: the bytes read so far in, the
// finding and the other bytes (keys typed meanwhile) out, so it is tested with a table.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/picture_screen.h"

namespace kolvare {

inline constexpr std::string_view kImageQueries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[?1;1;0S\x1b[c";

struct ImageAnswers {
  bool complete = false;  // the device attributes came: no more answers will
  bool kitty = false;
  bool sixel = false;
  int colourRegisters = 0;  // 0: not said
  std::string rest;         // every byte that belongs to no answer, in order
  ImageKind Kind() const {
    return kitty ? ImageKind::Kitty : sixel ? ImageKind::Sixel : ImageKind::None;
  }
};

ImageAnswers ReadImageAnswers(std::string_view sent);

}  // namespace kolvare
