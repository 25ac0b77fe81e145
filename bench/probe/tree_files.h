// The regular files of a tree as the baseline programs find them: readdir alone, hidden names
// skipped, symbolic links not followed, the paths kept in a plain array.
#pragma once

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace probe {

struct TreeFiles {
  char** paths = nullptr;
  long count = 0;
  long room = 0;
  bool failed = false;  // a directory could not be read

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
      failed = true;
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
};

}  // namespace probe
