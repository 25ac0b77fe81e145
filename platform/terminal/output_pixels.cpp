#include "platform/terminal/output_pixels.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace kolvare {

int OutputPixelWidth() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_xpixel;
}

}  // namespace kolvare
