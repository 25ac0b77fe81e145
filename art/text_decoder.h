// ANSI and ASCII pictures: code page 437 text with CR, LF and TAB, read up to the first 1Ah byte
// as DOS viewers do. For ANSI the control sequences of DOS's ANSI driver and the art editors move
// the cursor, erase and colour; other sequences are read whole and ignored, and an ESC that opens
// no sequence is dropped. Every other byte is drawn as its glyph and kept as itself in the cell.
#pragma once

#include <cstdint>
#include <string_view>

#include "art/art_picture.h"
#include "art/control_sequence.h"
#include "art/picture_decoder.h"
#include "art/text_cursor.h"
#include "art/text_pen.h"

namespace kolvare {

enum class EscapeSequences { Obeyed, Drawn };

class TextDecoder final : public PictureDecoder {
 public:
  TextDecoder(ArtPicture& picture, EscapeSequences escapes)
      : grid_(picture.grid), cursor_(picture.grid), escapes_(escapes) {}

  void Feed(std::string_view bytes) override;
  bool Done() const override { return state_ == State::Ended || grid_.RowsCut(); }

 private:
  enum class State { Text, Escape, Sequence, Ended };

  void Text(std::uint8_t byte);
  void Obey(const ControlSequence& sequence);

  ArtGrid& grid_;
  TextCursor cursor_;
  TextPen pen_;
  ControlSequence sequence_;
  EscapeSequences escapes_;
  State state_ = State::Text;
  int savedColumn_ = 0;
  int savedRow_ = 0;
};

}  // namespace kolvare
