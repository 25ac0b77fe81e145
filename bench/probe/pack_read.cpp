// What a plain C program must do to read the records of a tree of packs: walk it with readdir, then
// on 8 threads open each file with libarchive and decode every member to its end, keeping its last
// 128 bytes as a record reader must (a member's tail needs its whole stream). The number of members
// read goes to standard output, so a run can be told from one that read nothing.
#include <archive.h>
#include <archive_entry.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tree_files.h"

namespace {

constexpr int kThreads = 8;
constexpr size_t kRecordBytes = 128;
constexpr size_t kBlockBytes = 64 * 1024;

probe::TreeFiles tree;
std::atomic<long> next{0};
std::atomic<long> members{0};
std::atomic<int> failed{0};

// The member's last 128 bytes, from the blocks libarchive hands on.
void KeepTail(char* tail, size_t& kept, const char* block, size_t size) {
  if (size >= kRecordBytes) {
    std::memcpy(tail, block + size - kRecordBytes, kRecordBytes);
    kept = kRecordBytes;
    return;
  }
  const size_t stay = kept + size > kRecordBytes ? kRecordBytes - size : kept;
  std::memmove(tail, tail + kept - stay, stay);
  std::memcpy(tail + stay, block, size);
  kept = stay + size;
}

void ReadPack(const char* path) {
  archive* reader = archive_read_new();
  archive_read_support_format_zip(reader);
  if (archive_read_open_filename(reader, path, kBlockBytes) != ARCHIVE_OK) {
    failed = 1;
    archive_read_free(reader);
    return;
  }
  char tail[kRecordBytes];
  archive_entry* entry = nullptr;
  while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
    if (archive_entry_filetype(entry) != AE_IFREG) continue;
    size_t kept = 0;
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    int result;
    while ((result = archive_read_data_block(reader, &block, &size, &offset)) == ARCHIVE_OK)
      KeepTail(tail, kept, static_cast<const char*>(block), size);
    if (result != ARCHIVE_EOF || kept < kRecordBytes || std::memcmp(tail, "SAUCE", 5) != 0)
      failed = 1;
    ++members;
  }
  archive_read_free(reader);
}

void* Read(void*) {
  for (long index = next++; index < tree.count; index = next++) ReadPack(tree.paths[index]);
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  tree.Walk(argv[1]);
  pthread_t threads[kThreads];
  for (pthread_t& thread : threads) pthread_create(&thread, nullptr, Read, nullptr);
  for (pthread_t& thread : threads) pthread_join(thread, nullptr);
  std::printf("%ld\n", members.load());
  return failed || tree.failed ? 1 : 0;
}
