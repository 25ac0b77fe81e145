// Text pictures: bytes of the picture's character set with CR, LF and TAB, read up to the first
// 1Ah byte as DOS viewers do. ANSI obeys the control sequences of DOS's ANSI driver and the art
// editors (cursor, erase, colours); other sequences are read whole and ignored, and an ESC that
// opens no sequence is dropped. The strings terminals take (OSC for links and titles, DCS, APC,
// PM, SOS) draw nothing: each is read up to BEL or ESC \ or an ESC opening anything else, and
// one longer than kMostControlStringBytes ends there, what follows read as text. PCBoard adds its
// @X attribute codes and @CLS@; Avatar/0 its ^V commands, ^Y repeat and ^L clear; both obey ANSI
// sequences and strings within. ASCII draws every byte. Every byte not taken as a control is
// drawn as its glyph and kept as itself in the cell.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "art/art_picture.h"
#include "art/decoders/control_sequence.h"
#include "art/decoders/picture_decoder.h"
#include "art/decoders/sgr_memo.h"
#include "art/decoders/text_cursor.h"
#include "art/decoders/text_pen.h"

namespace kolvare {

enum class TextDialect { Ansi, Ascii, PcBoard, Avatar };

// Room for a link, a title or one chunk of an inline image, yet an unended string swallows no more.
inline constexpr std::size_t kMostControlStringBytes = 64 * 1024;

class TextDecoder final : public PictureDecoder {
 public:
  TextDecoder(ArtPicture& picture, TextDialect dialect);

  void Feed(std::string_view bytes) override;
  bool Done() const override {
    return state_ == State::Ended || (grid_.RowsCut() && !grid_.LimitedByBudget());
  }
  int RowsReached() const override { return cursor_.Row(); }

 private:
  enum class State {
    Text,
    Escape,
    Sequence,
    ControlString,
    EscapeInString,
    AtCode,
    AvatarCommand,
    Arguments,
    Ended,
  };
  enum class Command { Attribute, Position, Repeat };

  // A byte that is a glyph to draw wherever it stands in text, `atSign` being atSign_.
  static bool Drawn(std::uint8_t byte, std::uint8_t atSign) {
    return byte >= 0x20 && byte != atSign;
  }
  const char* ReadText(const char* next, const char* end);
  const char* WholeSequence(const char* escape, const char* end);
  // WholeSequence past the memo, from the parameters on.
  const char* WholeParameters(const char* parameters, const char* end);
  void Take(std::uint8_t byte);
  void SequenceByte(std::uint8_t byte);
  void StringByte(std::uint8_t byte);
  void Text(std::uint8_t byte);
  void Obey(const ControlSequence& sequence);
  void AtCode(std::uint8_t byte);
  void AvatarCommand(std::uint8_t byte);
  void Argument(std::uint8_t byte);
  void Await(Command command, int count);

  ArtGrid& grid_;
  TextCursor cursor_;
  TextPen pen_;
  SgrMemo memo_;
  ControlSequence sequence_;
  TextDialect dialect_;
  std::uint8_t atSign_;  // '@' where it may open a PCBoard code, else a byte never drawn fast
  State state_ = State::Text;
  std::size_t stringBytes_ = 0;  // of the control string being read
  int savedColumn_ = 0;
  int savedRow_ = 0;
  std::array<char, 5> atCode_{};  // a PCBoard code read so far
  std::size_t atCodeLength_ = 0;
  Command command_ = Command::Attribute;
  std::array<std::uint8_t, 2> arguments_{};
  int argumentsRead_ = 0;
  int argumentsNeeded_ = 0;
};

}  // namespace kolvare
