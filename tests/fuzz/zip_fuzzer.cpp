// Fuzzes the ZIP reader with arbitrary archives, read from a file as the program reads packs.
// Whatever the bytes, it never reads past the file (the run-time stop would say so), never hands
// on more content than a member states, and never accepts a name that could leave the archive:
// a name the reader lets through is checked here again by rules written apart from its own.
#include <cstdint>
#include <string>
#include <string_view>

#include "pack/zip_reader.h"
#include "platform/dos/files.h"
#include "tests/fuzz/fuzz_checks.h"

namespace kolvare {
namespace {

class BreakingStopper : public Stopper {
 public:
  [[noreturn]] void Stop(int, std::string_view) override {
    Broken("the reader asked for bytes the file does not have");
  }
};

bool StaysInside(std::string_view name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() > 1 && name[1] == ':') return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  std::string padded = "/" + std::string(name) + "/";
  for (char& c : padded)
    if (c == '\\') c = '/';
  return padded.find("/../") == std::string::npos;
}

void FuzzOne(const std::uint8_t* data, std::size_t size) {
  const std::string path = FuzzDirectory() + "PACK.ZIP";
  PutFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  BreakingStopper stopper;
  FileSystem files(stopper);
  File file;
  Expect(files.OpenForReading(file, path) == 0, "the archive opens");
  ZipReader zip(files, file);
  for (std::size_t i = 0; i < zip.Members().size(); ++i) {
    const ZipMember& member = zip.Members()[i];
    if (member.problem.empty()) {
      Expect(StaysInside(member.nameBytes) &&
                 StaysInside(member.utf8Name.empty() ? member.nameBytes : member.utf8Name),
             "no accepted name leaves the archive");
    }
    std::uint64_t handed = 0;
    const std::string problem = zip.ReadContent(i, [&](std::span<const std::uint8_t> piece) {
      handed += piece.size();
      Expect(handed <= member.size, "no member hands on more than its stated size");
      return true;
    });
    Expect(!problem.empty() || handed == member.size, "a member read whole has its stated size");
  }
}

}  // namespace
}  // namespace kolvare

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kolvare::FuzzOne(data, size);
  return 0;
}
