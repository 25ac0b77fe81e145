// The width in pixels of the terminal standard output writes to, as the kernel has it from the
// terminal (xterm, kitty and most that draw images say it): what an inline image written there
// may fill. 0 when the output is no terminal or it does not say.
#pragma once

namespace kolvare {

int OutputPixelWidth();

}  // namespace kolvare
