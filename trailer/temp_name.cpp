// TempName only proposes a name: the rewrite creates it exclusively and takes another when it is
// taken, so the result may equal an existing name (even the file's own) without harm.
#include "trailer/temp_name.h"

namespace kolvare {
namespace {

constexpr int kReplacedCharacters = 3;

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string TempName(std::string_view fileName) {
  std::size_t cut = fileName.size();
  for (int character = 0; character < kReplacedCharacters && cut > 0; ++character) {
    do {
      --cut;
    } while (cut > 0 && IsContinuationByte(fileName[cut]));
  }
  return std::string(fileName.substr(0, cut)) + "NEW";
}

}  // namespace kolvare
