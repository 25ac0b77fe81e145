// The least a program can do to read the records of a tree: walk it with readdir, then open each
// file, read its last 128 bytes with pread and close it on 8 threads, each with a descriptor table
// of its own (shared, their closes wait on one another's), written against the system calls and
// pthreads alone (no C++ library at run time), so a whole-process figure measures Kolvare's
// start-up and walk too.
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tree_files.h"

namespace {

constexpr int kThreads = 8;
constexpr long kRecordBytes = 128;

probe::TreeFiles tree;
std::atomic<long> next{0};
std::atomic<int> failed{0};

void* Read(void*) {
  unshare(CLONE_FILES);
  char record[kRecordBytes];
  for (long index = next++; index < tree.count; index = next++) {
    const int descriptor = open(tree.paths[index], O_RDONLY | O_CLOEXEC);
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
  tree.Walk(argv[1]);
  pthread_t threads[kThreads];
  for (pthread_t& thread : threads) pthread_create(&thread, nullptr, Read, nullptr);
  for (pthread_t& thread : threads) pthread_join(thread, nullptr);
  return failed || tree.failed ? 1 : 0;
}
