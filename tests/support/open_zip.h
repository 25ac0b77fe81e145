// A ZIP archive opened for reading and read by ZipReader, with the file services it needs, for
// tests that look inside archives; a failed open is a test failure.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pack/zip_reader.h"
#include "platform/dos/files.h"
#include "tests/support/console_rig.h"

namespace kolvare::testing {

struct OpenZip {
  explicit OpenZip(const std::string& path) {
    EXPECT_EQ(files.OpenForReading(file, path), 0);
    zip = std::make_unique<ZipReader>(files, file);
  }
  ThrowingStopper stopper;
  FileSystem files{stopper};
  File file;
  std::unique_ptr<ZipReader> zip;
};

}  // namespace kolvare::testing
