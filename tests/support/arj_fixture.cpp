// arj runs in a folder of its own per call, so each archive holds exactly the files named; the
// headers by hand carry a fixed date and MS-DOS as their host.
#include "tests/support/arj_fixture.h"

#include <zlib.h>

#include <filesystem>
#include <stdexcept>

#include "tests/support/run_command.h"

namespace kolvare::testing {
namespace {

std::string Le(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
  return out;
}

std::uint32_t Crc(const std::string& bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

constexpr std::uint32_t kDate = 0x2C8B5A21;  // 1996-04-11 11:17:02

}  // namespace

std::vector<std::string> ArjVolumes(const TempDir& directory, const std::vector<NamedBytes>& files,
                                    const std::string& switches) {
  const std::filesystem::path inputs = directory.Path() / "arj-inputs";
  std::filesystem::remove_all(inputs);
  std::filesystem::create_directories(inputs);
  std::string names;
  for (const NamedBytes& file : files) {
    std::filesystem::create_directories((inputs / file.name).parent_path());
    WriteWholeFile((inputs / file.name).string(), file.bytes);
    names += " " + ShellQuoted(file.name);
  }
  const std::string archive = (directory.Path() / "PACK.ARJ").string();
  for (const char* end : {"ARJ", "A01", "A02", "A03", "A04", "A05"})
    std::filesystem::remove(directory.Path() / (std::string("PACK.") + end));
  const CommandResult packed =
      RunCommand("cd " + ShellQuoted(inputs.string()) + " && " + kArjProgram + " a " + switches +
                 " -y " + ShellQuoted(archive) + names + " 2>&1");
  if (packed.exitCode != 0) throw std::runtime_error("arj failed: " + packed.output);
  std::vector<std::string> volumes{ReadWholeFile(archive)};
  for (const char* end : {"A01", "A02", "A03", "A04", "A05"}) {
    const std::filesystem::path next = directory.Path() / (std::string("PACK.") + end);
    if (!std::filesystem::exists(next)) break;
    volumes.push_back(ReadWholeFile(next.string()));
  }
  return volumes;
}

std::string ArjPacked(const TempDir& directory, const std::vector<NamedBytes>& files,
                      const std::string& switches) {
  return ArjVolumes(directory, files, switches).front();
}

std::string HandHeader(const std::string& basic, const std::string& extended) {
  std::string header =
      "\x60\xEA" + Le(static_cast<std::uint32_t>(basic.size()), 2) + basic + Le(Crc(basic), 4);
  if (!extended.empty())
    header += Le(static_cast<std::uint32_t>(extended.size()), 2) + extended + Le(Crc(extended), 4);
  return header + Le(0, 2);
}

std::string HandMemberHeader(const HandMember& member) {
  std::string basic;
  basic += static_cast<char>(30);  // the fixed fields, no more
  basic += static_cast<char>(11);  // archiver version
  basic += static_cast<char>(1);   // needed to extract
  basic += static_cast<char>(0);   // MS-DOS
  basic += static_cast<char>(member.flags);
  basic += static_cast<char>(member.method);
  basic += static_cast<char>(member.fileType);
  basic += '\0';  // password modifier
  basic += Le(kDate, 4);
  basic += Le(static_cast<std::uint32_t>(member.content.size()), 4);  // stored size
  basic += Le(member.size.value_or(static_cast<std::uint32_t>(member.content.size())), 4);
  basic += Le(member.crc32.value_or(Crc(member.content)), 4);
  basic += Le(0, 2);              // file spec position
  basic += Le(0x20, 2);           // archive attribute
  basic += std::string(2, '\0');  // chapters
  basic += member.name + '\0' + '\0';
  return HandHeader(basic, member.extended);
}

std::string HandArchive(const std::vector<HandMember>& members) {
  std::string basic;
  basic += static_cast<char>(30);
  basic += static_cast<char>(11);
  basic += static_cast<char>(1);
  basic += static_cast<char>(0);
  basic += '\0';                  // flags
  basic += '\0';                  // security version
  basic += static_cast<char>(2);  // the comment header type
  basic += '\0';
  basic += Le(kDate, 4) + Le(kDate, 4);
  basic += std::string(30 - basic.size(), '\0');
  basic += std::string("HAND.ARJ") + '\0' + "made by hand" + '\0';
  std::string archive = HandHeader(basic);
  for (const HandMember& member : members) archive += HandMemberHeader(member) + member.content;
  return archive + "\x60\xEA" + Le(0, 2);
}

}  // namespace kolvare::testing
