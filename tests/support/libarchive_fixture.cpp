#include "tests/support/libarchive_fixture.h"

#include <zlib.h>

#include <filesystem>
#include <stdexcept>

#include "tests/support/run_command.h"

namespace kolvare::testing {
namespace {

void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

std::uint32_t Crc32(const std::string& bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// A RAR 4 block: its CRC (the low half of the CRC-32 of what follows it), then the block.
std::string Rar4Block(const std::string& block) {
  std::string out;
  Put16(out, Crc32(block) & 0xFFFF);
  return out + block;
}

// RAR 5's variable-length integer: seven bits a byte, lowest first, the top bit set on all but
// the last.
std::string Vint(std::uint64_t value) {
  std::string out;
  for (; value >= 0x80; value >>= 7) out += static_cast<char>((value & 0x7F) | 0x80);
  return out + static_cast<char>(value);
}

// A RAR 5 header: the CRC-32 of what follows it, the size of the rest, the rest.
std::string Rar5Header(const std::string& rest) {
  const std::string sized = Vint(rest.size()) + rest;
  std::string out;
  Put32(out, Crc32(sized));
  return out + sized;
}

}  // namespace

std::string BsdtarPacked(const TempDir& directory, const std::vector<NamedBytes>& files,
                         const std::string& options, const std::string& modified) {
  const std::filesystem::path input = directory.Path() / "bsdtar-input";
  std::filesystem::remove_all(input);
  std::string names;
  for (const NamedBytes& file : files) {
    const std::filesystem::path path = input / file.name;
    std::filesystem::create_directories(path.parent_path());
    WriteWholeFile(path.string(), file.bytes);
    names += ' ' + ShellQuoted(file.name);
  }
  const std::string archive = directory / "bsdtar-output";
  std::filesystem::remove(archive);
  const std::string command = "cd " + ShellQuoted(input.string()) + " && touch -d " +
                              ShellQuoted(modified) + names + " && " + kBsdtarProgram + " -cf " +
                              ShellQuoted(archive) + ' ' + options + names;
  if (RunCommand(command).exitCode != 0) throw std::runtime_error("bsdtar failed: " + command);
  return ReadWholeFile(archive);
}

std::string Rar4Stored(const std::vector<NamedBytes>& files, std::uint32_t dosDateTime,
                       std::uint16_t memberFlags) {
  std::string archive = std::string("Rar!\x1A\x07\x00", 7);
  std::string main = "\x73";
  Put16(main, 0);
  Put16(main, 13);
  Put16(main, 0);
  Put32(main, 0);
  archive += Rar4Block(main);
  for (const NamedBytes& file : files) {
    std::string header = "\x74";
    Put16(header, 0x8000 | memberFlags);  // a block with data after it
    Put16(header, static_cast<std::uint32_t>(32 + file.name.size()));
    Put32(header, static_cast<std::uint32_t>(file.bytes.size()));
    Put32(header, static_cast<std::uint32_t>(file.bytes.size()));
    header += '\0';  // packed on MS-DOS
    Put32(header, Crc32(file.bytes));
    Put32(header, dosDateTime);
    header += '\x1D';  // version 2.9 unpacks it
    header += '\x30';  // stored
    Put16(header, static_cast<std::uint32_t>(file.name.size()));
    Put32(header, 0x20);
    header += file.name;
    archive += Rar4Block(header) + file.bytes;
  }
  std::string end = "\x7B";
  Put16(end, 0x4000);
  Put16(end, 7);
  return archive + Rar4Block(end);
}

std::string Rar5Stored(const std::vector<NamedBytes>& files, std::uint32_t unixTime) {
  std::string archive = std::string("Rar!\x1A\x07\x01\x00", 8);
  archive += Rar5Header(Vint(1) + Vint(0) + Vint(0));  // main header: no flags
  for (const NamedBytes& file : files) {
    std::string header = Vint(2) + Vint(0x0002) + Vint(file.bytes.size());  // data follows
    header += Vint(0x0006);  // its time and its CRC-32 are stated
    header += Vint(file.bytes.size()) + Vint(0x20);
    Put32(header, unixTime);
    Put32(header, Crc32(file.bytes));
    header += Vint(0) + Vint(0);  // stored, packed on Windows
    header += Vint(file.name.size()) + file.name;
    archive += Rar5Header(header) + file.bytes;
  }
  return archive + Rar5Header(Vint(5) + Vint(0) + Vint(0));  // end of the archive
}

}  // namespace kolvare::testing
