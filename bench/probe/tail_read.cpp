// The least a program can do to read the records of a tree: walk it with readdir, then open each
// file, read its last 128 bytes with pread and close it on 8 threads, each with a descriptor table
// of its own (shared, their closes wait on one another's), written against the system calls and
// pthreads alone (no C++ library at run time), so a whole-process figure measures Kolvare's
// start-up and walk too.
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kThreads = 8;
constexpr long kRecordBytes = 128;

char** paths = nullptr;
long count = 0;
long room = 0;
std::atomic<long> next{0};
std::atomic<int> failed{0};

void Keep(const char* path) {
  if (count == room) {
    room = room == 0 ? 1024 : room * 2;
    paths = static_cast<char**>(std::realloc(paths, sizeof(char*) * static_cast<size_t>(room)));
    if (paths == nullptr) std::abort();
  }
  paths[count++] = strdup(path);
}

void Walk(const char* directory) {
  DIR* stream = opendir(directory);
  if (stream == nullptr) {
    failed = 1;
    return;
  }
  char path[4096];
  while (const dirent* entry = readdir(stream)) {
    if (entry->d_name[0] == '.') continue;
    if (static_cast<size_t>(snprintf(path, sizeof path, "%s/%s", directory, entry->d_name)) >=
        sizeof path)
      continue;
    if (entry->d_type == DT_DIR) {
      Walk(path);
    } else if (entry->d_type == DT_REG) {
      Keep(path);
    }
  }
  closedir(stream);
}

void* Read(void*) {
  unshare(CLONE_FILES);
  char record[kRecordBytes];
  for (long index = next++; index < count; index = next++) {
    const int descriptor = open(paths[index], O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (descriptor < 0 || fstat(descriptor, &status) != 0 ||
        (status.st_size >= kRecordBytes &&
         pread(descriptor, record, sizeof record, status.st_size - kRecordBytes) != kRecordBytes))
      failed = 1;
    if (descriptor >= 0) close(descriptor);
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  Walk(argv[1]);
  pthread_t threads[kThreads];
  for (pthread_t& thread : threads) pthread_create(&thread, nullptr, Read, nullptr);
  for (pthread_t& thread : threads) pthread_join(thread, nullptr);
  return failed ? 1 : 0;
}
