// The lines of an input a command is given (a named file, or the standard input), read in blocks
// and handed on one at a time, so each line is dealt with while the rest is still to come and no
// more than one line and one block are ever held. A line longer than its bound is refused as soon
// as it passes it, and so is an input longer than its own, the rest left unread: an input without
// an end (/dev/zero) stops at once in bounded memory. Failures are seen with their errno, as for a
// whole input.
//
//   InputLines lines(path, {kLongestLine, kLongestInput});
//   while (std::optional<std::string_view> line = lines.Next()) Handle(*line);
//   if (lines.End() != LinesEnd::Complete) Report(lines.End(), lines.Error());
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kolvare {

struct LineBounds {
  std::size_t lineBytes;     // the most a line may hold, its "\n" not counted
  std::uint64_t inputBytes;  // the most the whole input may hold
};

enum class LinesEnd {
  Complete,      // read to its end
  LineTooLong,   // the line that would come next passed `lineBytes`
  InputTooLong,  // the input passed `inputBytes` (the lines ended within it were handed on)
  NotOpened,     // the open failed with Error()
  ReadFailed,    // a read failed with Error()
};

class InputLines {
 public:
  InputLines(const std::string& path, LineBounds bounds);  // opens the file
  explicit InputLines(LineBounds bounds);                  // the standard input
  InputLines(const InputLines&) = delete;
  InputLines& operator=(const InputLines&) = delete;
  ~InputLines();

  // The next line without its "\n" (a last line without one counts), valid until the next call;
  // none once the input ended, and End() says how.
  std::optional<std::string_view> Next();
  LinesEnd End() const { return end_; }
  int Error() const { return error_; }  // errno, for NotOpened and ReadFailed

 private:
  // Reads one more block; false when nothing more will come.
  bool ReadMore();

  int descriptor_ = -1;
  bool owned_ = false;  // the descriptor is closed with this
  LineBounds bounds_;
  std::string buffer_;
  std::size_t start_ = 0;    // where the next line begins in the buffer
  std::size_t scanned_ = 0;  // up to where the buffer holds no "\n" after start_
  std::uint64_t read_ = 0;   // the bytes read in all
  bool atEnd_ = false;       // a read answered 0
  LinesEnd end_ = LinesEnd::Complete;
  int error_ = 0;
};

}  // namespace kolvare
