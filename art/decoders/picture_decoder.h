// The interface each format's reader offers the interpreter: bytes in any chunks, drawn into the
// picture as they come, whether anything further could still change it, and how far down it has
// got, so a viewer can show the first screen before the rest is read.
#pragma once

#include <string_view>

namespace kolvare {

class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;
  virtual void Feed(std::string_view bytes) = 0;
  // The picture is complete (its end marker or its last cell) or cut at the rows kept.
  virtual bool Done() const = 0;
  // The row the decoder is drawing on: rows above it are drawn (a text picture may still come
  // back up to them, as it may at any time).
  virtual int RowsReached() const = 0;
};

}  // namespace kolvare
