// An answer cut off at the end of what was read so far stays out of `rest`: the caller reads more
// and asks again with all of it.
#include "platform/terminal/image_answers.h"

namespace kolvare {
namespace {

bool HasParameter(std::string_view parameters, std::string_view wanted) {
  while (!parameters.empty()) {
    const std::size_t end = parameters.find(';');
    if (parameters.substr(0, end) == wanted) return true;
    if (end == std::string_view::npos) break;
    parameters.remove_prefix(end + 1);
  }
  return false;
}

// The number of registers in "1;0;N", the answer of success; 0 for any other.
int ColourRegisters(std::string_view parameters) {
  if (!parameters.starts_with("1;0;")) return 0;
  int registers = 0;
  for (const char digit : parameters.substr(4)) {
    if (digit < '0' || digit > '9' || registers > 1'000'000) return 0;
    registers = registers * 10 + (digit - '0');
  }
  return registers;
}

}  // namespace

ImageAnswers ReadImageAnswers(std::string_view sent) {
  ImageAnswers answers;
  std::size_t at = 0;
  while (at < sent.size()) {
    const std::string_view here = sent.substr(at);
    if (here.starts_with("\x1b_G")) {  // kitty: ESC _ G keys ; message ESC backslash
      const std::size_t end = here.find("\x1b\\");
      if (end == std::string_view::npos) break;
      const std::string_view answer = here.substr(3, end - 3);
      if (answer.starts_with("i=31") && answer.find(";OK") != std::string_view::npos)
        answers.kitty = true;
      at += end + 2;
      continue;
    }
    if (here.starts_with("\x1b[?")) {  // device attributes: ESC [ ? parameters c
      std::size_t end = 3;
      while (end < here.size() && (here[end] == ';' || (here[end] >= '0' && here[end] <= '9')))
        ++end;
      if (end == here.size()) break;
      if (here[end] == 'c') {
        answers.sixel = answers.sixel || HasParameter(here.substr(3, end - 3), "4");
        answers.complete = true;
        at += end + 1;
        continue;
      }
      if (here[end] == 'S') {  // graphics attributes: ESC [ ? 1 ; status ; value S
        answers.colourRegisters = ColourRegisters(here.substr(3, end - 3));
        at += end + 1;
        continue;
      }
    }
    answers.rest += sent[at++];
  }
  return answers;
}

}  // namespace kolvare
