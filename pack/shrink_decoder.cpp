#include "pack/shrink_decoder.h"

#include <array>

#include "pack/lsb_bit_reader.h"
#include "pack/run_decoder.h"
#include "pack/shrink_table.h"
#include "pack/stream_fault.h"

namespace kolvare {
namespace {

constexpr unsigned kNone = ShrinkTable::kCodes;

class ShrinkReader {
 public:
  ShrinkReader(std::span<const std::uint8_t> stored, ContentWindow& window)
      : bits_(stored), window_(window) {}

  void Run() {
    while (!window_.Full()) {
      const unsigned code = bits_.Read(codeSize_);
      if (code == ShrinkTable::kControl)
        Control(bits_.Read(codeSize_));
      else
        Expand(code);
    }
    kPkzip1Rules.ExpectEnd(bits_);
  }

 private:
  void Control(unsigned what) {
    if (what == 1) {
      if (codeSize_ == ShrinkTable::kLastCodeSize) throw StreamFault{"a code grows past 13 bits"};
      ++codeSize_;
    } else if (what == 2) {
      table_.ClearLeaves(previous_);
    } else {
      throw StreamFault{"a control code is unknown"};
    }
  }

  void Expand(unsigned code) {
    // A code may name the string about to be defined: the previous one and its own first byte.
    const bool pending = !table_.Defined(code);
    if (pending && (previous_ == kNone || code != table_.NextFree()))
      throw StreamFault{"a code names no string"};
    const std::size_t length = Spell(pending ? previous_ : code);
    const std::uint8_t first = spelled_[length];
    for (std::size_t index = length; index > 0; --index) window_.Put(spelled_[index]);
    if (pending) window_.Put(first);
    if (previous_ != kNone) table_.Add(previous_, first);
    previous_ = code;
  }

  // Spells `code` into spelled_[1...] from its last byte to its first; returns the number of bytes.
  std::size_t Spell(unsigned code) {
    std::size_t length = 0;
    for (;;) {
      if (length == ShrinkTable::kCodes) throw StreamFault{"a code's string loops"};
      spelled_[++length] = table_.Last(code);
      if (code < ShrinkTable::kControl) return length;
      code = table_.Prefix(code);
      if (!table_.Defined(code)) throw StreamFault{"a code's string loops"};
    }
  }

  LsbBitReader bits_;
  ContentWindow& window_;
  ShrinkTable table_;
  std::array<std::uint8_t, ShrinkTable::kCodes + 1> spelled_{};
  int codeSize_ = ShrinkTable::kFirstCodeSize;
  unsigned previous_ = kNone;
};

}  // namespace

std::string DecodeShrink(std::span<const std::uint8_t> stored, std::uint64_t size,
                         const ContentSink& sink) {
  return RunDecoder(size, kPkzip1Rules, sink,
                    [&](ContentWindow& window) { ShrinkReader(stored, window).Run(); });
}

}  // namespace kolvare
