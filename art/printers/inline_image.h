// A PNG as the escape sequences that show it inline in a terminal: kitty's graphics protocol
// (base64 in chunks of at most 4096 bytes, every chunk but the last marked m=1, answers
// suppressed) and iTerm2's inline file (one OSC 1337 with the size in pixels, so the terminal
// does not rescale it).
#pragma once

#include <string>
#include <string_view>

namespace kolvare {

std::string Base64(std::string_view bytes);
std::string KittyImage(std::string_view png);
std::string ItermImage(std::string_view png, int width, int height);

}  // namespace kolvare
