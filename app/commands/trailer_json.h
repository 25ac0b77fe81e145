// The JSON form of --list: one object per file, its members in a fixed order. A file without a
// record is {"path":...,"sauce":false}; one with a record adds every field, the integers as
// numbers and the texts as FieldText keeps them for programs: the padding removed, every other
// byte there as its code page 437 character, so a script can store it back unchanged. After them
// come the fields by what they mean for the type (kind, type, width, lines, ..., calendar_date).
// A member of an archive adds "archive", "member" and "method" after its path; an archive listed
// as a file adds its cover text as "diz" (null for none).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "pack/pack_folders.h"
#include "trailer/read_trailer.h"

namespace kolvare {

// What the pack folders say about a listed path.
struct PackInfo {
  std::optional<MemberPlace> member;  // the path is a member of an archive
  std::optional<std::string> cover;   // the path is an archive: its cover, "" for none
};

// One for each thread that lists: it keeps what it builds from file to file.
class TrailerJson {
 public:
  // The object, kept until the next call.
  const nlohmann::ordered_json& Object(const std::string& path,
                                       const std::optional<Trailer>& trailer);
  // The object as one line, ending in "\n". A name that is not UTF-8 has U+FFFD for each stray
  // byte, since JSON text is UTF-8; no control character (C0, DEL, C1) stands in it unescaped.
  std::string Line(const std::string& path, const std::optional<Trailer>& trailer,
                   const PackInfo& pack = {});

 private:
  nlohmann::ordered_json object_;
  std::string line_;  // the line being written, its room kept from file to file
};

}  // namespace kolvare
