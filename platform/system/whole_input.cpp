// Reads in blocks until a read answers 0 (the end) or one byte more than allowed has arrived:
// that byte proves the input too long without waiting for the rest.
#include "platform/system/whole_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/system/input_descriptor.h"

namespace kolvare {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

WholeInput ReadDescriptor(int descriptor, std::size_t mostBytes) {
  WholeInput input;
  char block[kBlockBytes];
  while (input.bytes.size() <= mostBytes) {
    const std::size_t wanted = std::min(sizeof block, mostBytes + 1 - input.bytes.size());
    const ssize_t n = ReadInputBlock(descriptor, block, wanted);
    if (n < 0) {
      input.end = InputEnd::ReadFailed;
      input.error = errno;
      return input;
    }
    if (n == 0) return input;
    input.bytes.append(block, static_cast<std::size_t>(n));
  }
  input.end = InputEnd::TooLong;
  input.bytes.resize(mostBytes);
  return input;
}

}  // namespace

WholeInput ReadStandardInput(std::size_t mostBytes) {
  return ReadDescriptor(STDIN_FILENO, mostBytes);
}

WholeInput ReadInputFile(const std::string& path, std::size_t mostBytes) {
  const int descriptor = OpenInputFile(path);
  if (descriptor < 0) {
    WholeInput input;
    input.end = InputEnd::NotOpened;
    input.error = errno;
    return input;
  }
  WholeInput input = ReadDescriptor(descriptor, mostBytes);
  close(descriptor);
  return input;
}

}  // namespace kolvare
