// Members are shown by their UTF-8 names, so two stored names that read alike, and names that
// would climb out of the folder, are left out of the listing with a note rather than shown twice
// or as a path elsewhere; directory entries are not files.
#include "pack/pack_reader.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "pack/archive_source.h"
#include "pack/arj_archive.h"
#include "pack/arj_content.h"
#include "pack/lha_archive.h"
#include "pack/lha_content.h"
#include "pack/libarchive_archive.h"
#include "pack/libarchive_content.h"
#include "pack/member_name.h"
#include "pack/pack_limits.h"
#include "pack/zip_methods.h"
#include "pack/zip_reader.h"
#include "platform/console/cp437_text.h"

namespace kolvare {
namespace {

std::string FromCp437(const std::string& bytes) {
  return Utf8FromCp437({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                       ControlBytes::Replaced);
}

// A name fit for a note on a terminal: its control bytes as "?".
std::string Shown(std::string name) {
  for (char& byte : name)
    if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f) byte = '?';
  return name;
}

// Adds `member` unless its name may not be a path or is taken already; says why in the problems,
// as it says why a member listed cannot be read.
class DirectoryBuilder {
 public:
  explicit DirectoryBuilder(PackFormat format) { directory_.format = format; }

  void Add(PackMember member, const std::string& storedName) {
    std::string problem = MemberNameProblem(storedName);
    if (problem.empty()) problem = MemberNameProblem(member.name);
    if (problem.empty()) {
      const auto [kept, added] = names_.emplace(member.name, directory_.members.size());
      if (!added) {
        directory_.members[kept->second].nameRepeated = true;
        problem = kNameRepeated;
      }
    }
    if (!problem.empty()) {
      Note(PackProblem::Kind::LeftOut, "member " + Shown(member.name) + " left out: " + problem);
      return;
    }
    if (!member.problem.empty())
      Note(PackProblem::Kind::Unreadable, "member " + member.name + ": " + member.problem);
    directory_.members.push_back(std::move(member));
  }
  // The archive not read whole.
  void Problem(const std::string& problem) { Note(PackProblem::Kind::Damage, problem); }
  PackDirectory& Directory() { return directory_; }

 private:
  void Note(PackProblem::Kind kind, const std::string& text) {
    if (!text.empty()) directory_.problems.push_back({kind, text});
  }

  PackDirectory directory_;
  std::unordered_map<std::string, std::size_t> names_;  // into the members
};

class ZipPackReader : public PackReader {
 public:
  ZipPackReader(FileSystem& files, std::unique_ptr<File> file)
      : file_(std::move(file)), zip_(files, *file_) {
    DirectoryBuilder builder(PackFormat::Zip);
    builder.Problem(zip_.Problem());
    for (std::size_t index = 0; index < zip_.Members().size(); ++index) {
      const ZipMember& zip = zip_.Members()[index];
      if (zip.IsDirectory()) continue;
      PackMember member;
      member.name = !zip.utf8Name.empty()                ? zip.utf8Name
                    : zip.encoding == NameEncoding::Utf8 ? zip.nameBytes
                                                         : FromCp437(zip.nameBytes);
      member.size = zip.size;
      member.dosDateTime = std::uint32_t{zip.dosDate} << 16 | zip.dosTime;
      member.crc = zip.crc;
      const ZipMethod* method = FindZipMethod(zip.method);
      member.method = method ? std::string(method->name) : "method " + std::to_string(zip.method);
      member.problem = zip_.Refusal(index);
      member.index = index;
      builder.Add(std::move(member), zip.nameBytes);
    }
    directory_ = std::move(builder.Directory());
    directory_.comment = zip_.Comment();
  }
  const PackDirectory& Directory() const override { return directory_; }
  std::string ReadContent(const PackMember& member, const ContentSink& sink) override {
    return zip_.ReadContent(member.index, sink);
  }
  ZipReader* Zip() override { return &zip_; }
  File* ArchiveFile() override { return file_.get(); }
  StoredDecode TakeStored(const PackMember& member) override {
    std::vector<std::uint8_t> stored;
    std::string refusal = zip_.TakeStored(member.index, stored);
    if (!refusal.empty()) return [refusal](const ContentSink&) { return refusal; };
    return [this, index = member.index, stored = std::move(stored)](const ContentSink& sink) {
      return zip_.DecodeStored(index, stored, sink);
    };
  }

 private:
  std::unique_ptr<File> file_;
  ZipReader zip_;
  PackDirectory directory_;
};

// The whole archive's bytes, for the readers that list from memory (ARJ and LHA packs are
// small); empty, with the problem noted, past the bound.
std::vector<std::uint8_t> HeldWhole(FileSystem& files, File& file, DirectoryBuilder& builder) {
  const std::uint64_t length = files.Identify(file).length;
  if (length > kMostArchiveHeldWhole) {
    builder.Problem("the archive is too big to be listed");
    return {};
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  files.ReadAt(file, 0, bytes.data(), bytes.size());
  return bytes;
}

class ArjPackReader : public PackReader {
 public:
  ArjPackReader(FileSystem& files, std::unique_ptr<File> file) {
    DirectoryBuilder builder(PackFormat::Arj);
    bytes_ = HeldWhole(files, *file, builder);
    if (!bytes_.empty()) {
      arj_ = ReadArjArchive(bytes_);
      builder.Problem(arj_.problem);
    }
    for (std::size_t index = 0; index < arj_.members.size(); ++index) {
      const ArjMember& arj = arj_.members[index];
      if (arj.fileType != ArjFileType::Binary && arj.fileType != ArjFileType::Text) continue;
      PackMember member;
      member.name = FromCp437(arj.name);
      member.size = arj.size;
      member.dosDateTime = arj.dosDateTime;
      member.crc = arj.crc32;
      member.method = arj.method == 0 ? "Store" : "ARJ " + std::to_string(arj.method);
      member.problem = arj.problem;
      member.index = index;
      builder.Add(std::move(member), arj.name);
    }
    directory_ = std::move(builder.Directory());
  }
  const PackDirectory& Directory() const override { return directory_; }
  std::string ReadContent(const PackMember& member, const ContentSink& sink) override {
    return ReadArjContent(bytes_, arj_.members[member.index], sink);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  ArjArchive arj_;
  PackDirectory directory_;
};

class LhaPackReader : public PackReader {
 public:
  LhaPackReader(FileSystem& files, std::unique_ptr<File> file) {
    DirectoryBuilder builder(PackFormat::Lha);
    bytes_ = HeldWhole(files, *file, builder);
    if (!bytes_.empty()) {
      lha_ = ReadLhaArchive(bytes_);
      builder.Problem(lha_.problem);
    }
    for (std::size_t index = 0; index < lha_.members.size(); ++index) {
      const LhaMember& lha = lha_.members[index];
      if (lha.directory) continue;
      PackMember member;
      member.name = FromCp437(lha.name);
      member.size = lha.size;
      member.dosDateTime = lha.dosDateTime;
      member.method = lha.method;
      member.problem = lha.problem;
      member.index = index;
      builder.Add(std::move(member), lha.name);
    }
    directory_ = std::move(builder.Directory());
  }
  const PackDirectory& Directory() const override { return directory_; }
  std::string ReadContent(const PackMember& member, const ContentSink& sink) override {
    return ReadLhaContent(bytes_, lha_.members[member.index], sink);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  LhaArchive lha_;
  PackDirectory directory_;
};

class LibarchivePackReader : public PackReader {
 public:
  LibarchivePackReader(FileSystem& files, std::unique_ptr<File> file, PackFormat format)
      : file_(std::move(file)), source_(files, *file_) {
    archive_ = ReadLibarchiveArchive(source_);
    DirectoryBuilder builder(format);
    builder.Problem(archive_.problem);
    for (std::size_t index = 0; index < archive_.members.size(); ++index) {
      const LibarchiveMember& entry = archive_.members[index];
      if (entry.directory) continue;
      PackMember member;
      member.name = entry.nameText.empty() ? FromCp437(entry.name) : entry.nameText;
      member.size = entry.size;
      member.dosDateTime = entry.dosDateTime;
      member.method = archive_.method.empty() ? entry.format : archive_.method;
      member.problem = entry.problem;
      member.index = index;
      builder.Add(std::move(member), entry.name);
    }
    directory_ = std::move(builder.Directory());
  }
  const PackDirectory& Directory() const override { return directory_; }
  std::string ReadContent(const PackMember& member, const ContentSink& sink) override {
    return ReadLibarchiveContent(source_, archive_.members[member.index], sink);
  }
  File* ArchiveFile() override { return file_.get(); }

 private:
  std::unique_ptr<File> file_;
  ArchiveSource source_;
  LibarchiveArchive archive_;
  PackDirectory directory_;
};

}  // namespace

std::unique_ptr<PackReader> OpenPackReader(FileSystem& files, std::unique_ptr<File> file,
                                           PackFormat format) {
  switch (format) {
    case PackFormat::Zip:
      return std::make_unique<ZipPackReader>(files, std::move(file));
    case PackFormat::Arj:
      return std::make_unique<ArjPackReader>(files, std::move(file));
    case PackFormat::Lha:
      return std::make_unique<LhaPackReader>(files, std::move(file));
    case PackFormat::Rar:
    case PackFormat::SevenZip:
    case PackFormat::Tar:
    case PackFormat::None:
      break;
  }
  return std::make_unique<LibarchivePackReader>(files, std::move(file), format);
}

}  // namespace kolvare
