// The one way a method decoder gives up on stored bytes: a StreamFault thrown from wherever the
// fault shows (bit reader, window, code table) and caught once at the decoder's entry, where its
// sentence part becomes the decoder's problem.
#pragma once

#include <span>
#include <stdexcept>
#include <string>

#include "pack/content_window.h"
#include "pack/method_decoder.h"

namespace kolvare {

struct StreamFault {
  const char* problem;
};

// Runs `decode` on a window of `size` bytes for `sink`: "" when it filled the window or the sink
// stopped, else the problem. The window is flushed at the end, so a short decoding still hands
// on what it had.
template <typename Decode>
std::string RunDecoder(std::uint64_t size, const ContentSink& sink, Decode&& decode) {
  ContentWindow window(size, sink);
  std::string problem;
  try {
    decode(window);
    if (!window.Full()) throw StreamFault{"the data ends before the stated size"};
  } catch (const StreamFault& fault) {
    problem = fault.problem;
  } catch (const ContentWindow::SinkStopped&) {
    return "";
  }
  try {
    window.Flush();
  } catch (const ContentWindow::SinkStopped&) {
  }
  return problem;
}

}  // namespace kolvare
