// The interface each format's reader offers the interpreter: bytes in any chunks, drawn into the
// picture as they come, and whether anything further could still change it.
#pragma once

#include <string_view>

namespace kolvare {

class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;
  virtual void Feed(std::string_view bytes) = 0;
  // The picture is complete (its end marker or its last cell) or cut at the rows kept.
  virtual bool Done() const = 0;
};

}  // namespace kolvare
