// The working record and comment store, shared for the whole run, and the operations that detect,
// read, remove and append a file's trailer. Both start as all zero bytes. A file is never damaged:
// every rewrite goes through a complete, flushed temporary copy renamed over the file.
#pragma once

#include <string>

#include "platform/files.h"
#include "trailer/sauce_record.h"

namespace kolvare {

class TrailerStore {
 public:
  explicit TrailerStore(FileSystem& files) : files_(files) {}

  bool HasSauce(const std::string& path);
  void ReadSauce(const std::string& path);
  void StripSauce(const std::string& path);
  void WriteSauce(const std::string& path);

  // How many lines of the store belong to the working record: the lines shown and written.
  int CommentLinesInUse() const;

  SauceRecord record{};
  CommentStore comments{};

 private:
  FileSystem& files_;
};

}  // namespace kolvare
