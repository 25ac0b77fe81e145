// What a write puts after the kept content of a file: [1Ah] [comment block] record. Composed in one
// place for every change the engine makes, so the browser and the scripts follow the same rules.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sauce/sauce_record.h"
#include "trailer/file_tail.h"

namespace kolvare {

struct NewTail {
  std::vector<std::uint8_t> bytes;  // what follows the kept content: [1Ah] [block] record, or none
  std::size_t trailerBytes = 0;     // of those, the block and record: what a reader takes for it
};

// The tail for `record` with the comment lines `lineBytes` (64 bytes each; none: no block) after
// the first `keptLength` bytes of the file whose tail is `tail`. The marker is added when those
// bytes do not end in 1Ah, except for a record that declares lines but owns none, when the
// marker would move "COMNT" bytes of the content to where its block would begin: the rewritten
// file would then give content to the record as comment lines, and a later removal take them.
NewTail ComposeTail(const SauceRecord& record, std::span<const std::uint8_t> lineBytes,
                    const FileTail& tail, std::uint64_t keptLength);

}  // namespace kolvare
