// The least a program can do to set a Title: open the file, read its last 128 bytes, write them
// back with the new Title, flush and close, written against the system calls alone (no iostream,
// no C++ library at run time), so a whole-process figure measures Kolvare's start-up too.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int descriptor = open(argv[2], O_RDWR | O_CLOEXEC);
  struct stat status;
  if (descriptor < 0 || fstat(descriptor, &status) != 0 || status.st_size < 128) return 1;
  char record[128];
  const off_t position = status.st_size - 128;
  if (pread(descriptor, record, sizeof record, position) != sizeof record) return 1;
  std::memset(record + 7, ' ', 35);
  const std::size_t length = std::strlen(argv[1]);
  std::memcpy(record + 7, argv[1], length < 35 ? length : 35);
  if (pwrite(descriptor, record, sizeof record, position) != sizeof record) return 1;
  if (fsync(descriptor) != 0) return 1;
  return close(descriptor) == 0 ? 0 : 1;
}
