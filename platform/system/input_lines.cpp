// The buffer keeps the part of the line not yet ended, moved to its front before each read, so it
// never holds more than the bound and a block. A block is read for at most one byte past the
// input's bound: that byte proves the input too long without waiting for the rest.
#include "platform/system/input_lines.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/system/input_descriptor.h"

namespace kolvare {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

}  // namespace

InputLines::InputLines(const std::string& path, LineBounds bounds)
    : descriptor_(OpenInputFile(path)), owned_(true), bounds_(bounds) {
  if (descriptor_ >= 0) return;
  end_ = LinesEnd::NotOpened;
  error_ = errno;
}

InputLines::InputLines(LineBounds bounds) : descriptor_(STDIN_FILENO), bounds_(bounds) {}

InputLines::~InputLines() {
  if (owned_ && descriptor_ >= 0) close(descriptor_);
}

bool InputLines::ReadMore() {
  if (atEnd_ || end_ != LinesEnd::Complete) return false;
  buffer_.erase(0, start_);
  scanned_ -= start_;
  start_ = 0;
  const std::size_t kept = buffer_.size();
  const std::uint64_t room = bounds_.inputBytes + 1 - read_;
  const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockBytes, room));
  buffer_.resize(kept + wanted);
  const ssize_t n = ReadInputBlock(descriptor_, buffer_.data() + kept, wanted);
  if (n < 0) {
    end_ = LinesEnd::ReadFailed;
    error_ = errno;
    buffer_.resize(kept);
    return false;
  }
  buffer_.resize(kept + static_cast<std::size_t>(n));
  read_ += static_cast<std::uint64_t>(n);
  if (read_ > bounds_.inputBytes) {
    // The lines that end within the bound are still handed on; the byte past it is not.
    buffer_.pop_back();
    end_ = LinesEnd::InputTooLong;
    return true;
  }
  atEnd_ = n == 0;
  return !atEnd_;
}

std::optional<std::string_view> InputLines::Next() {
  for (;;) {
    const std::size_t newline = buffer_.find('\n', scanned_);
    const std::size_t length = std::min(newline, buffer_.size()) - start_;
    if (length > bounds_.lineBytes) {
      end_ = LinesEnd::LineTooLong;
      return std::nullopt;
    }
    if (newline != std::string::npos) {
      const std::string_view line(buffer_.data() + start_, length);
      start_ = scanned_ = newline + 1;
      return line;
    }
    scanned_ = buffer_.size();
    if (ReadMore()) continue;
    if (end_ != LinesEnd::Complete || start_ == buffer_.size()) return std::nullopt;
    const std::string_view last(buffer_.data() + start_, buffer_.size() - start_);
    start_ = scanned_ = buffer_.size();
    return last;
  }
}

}  // namespace kolvare
