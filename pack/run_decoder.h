// Where every method decoder that keeps a window runs: one window on its family's rules, and the
// one place a StreamFault becomes the decoder's problem. The window is flushed at the end, so a
// decoding that breaks off still hands on what it had.
#pragma once

#include <string>

#include "pack/content_window.h"
#include "pack/method_decoder.h"
#include "pack/stream_fault.h"

namespace kolvare {

// Runs `decode` on a window of `size` bytes for `sink`: "" when it filled the window or the sink
// stopped, else the problem.
template <typename Decode>
std::string RunDecoder(std::uint64_t size, const StreamRules& rules, const ContentSink& sink,
                       Decode&& decode) {
  ContentWindow window(size, rules, sink);
  std::string problem;
  try {
    decode(window);
    if (!window.Full()) throw StreamFault{kContentTooShort};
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
