// Turns the bytes of a text-art picture (those in front of its trailer) into an ArtPicture. The
// caller feeds the file in chunks of any size, in order, and stops reading once Full says nothing
// more can change the picture; memory stays within the grid's budget whatever it is fed.
//
//   ArtInterpreter art(ChooseArtSettings(recordTypes, name, firstBytes, contentBytes));
//   while (!art.Full() && ReadChunk(chunk)) art.Feed(chunk);
//   Show(art.Picture());
//
// A picture that goes on below the rows kept is cut there: Picture().grid.RowsCut() says so, and
// what lies below is not drawn. When the rows kept are the caller's (a first screen), the picture
// is full once something lands below them; when they are the budget's, drawing that comes back
// up into them is still drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "art/art_picture.h"
#include "art/art_settings.h"
#include "art/decoders/picture_decoder.h"

namespace kolvare {

class ArtInterpreter {
 public:
  // `rowLimit` keeps only the first rows (25 for a first screen); the budget may allow fewer.
  explicit ArtInterpreter(const ArtSettings& settings, int rowLimit = kRowsWithinBudget);
  ArtInterpreter(const ArtInterpreter&) = delete;  // the decoder draws into this picture
  ArtInterpreter& operator=(const ArtInterpreter&) = delete;

  void Feed(std::string_view bytes);
  // Nothing more can change the picture: its end, its last cell, its row limit, or a format
  // with no text-mode picture at all.
  bool Full() const {
    return !decoder_ || decoder_->Done() ||
           (Settling() && picture_.grid.RowsCut() &&
            decoder_->RowsReached() >= picture_.grid.RowLimit());
  }
  const ArtPicture& Picture() const { return picture_; }
  // The rows drawn so far: all of them once Full, else those above the decoder's current row.
  int RowsReached() const;
  // The row the decoder draws on next, wherever the picture stands: a terminal showing the
  // picture as it arrives keeps this row on its screen.
  int CursorRow() const { return decoder_ ? decoder_->RowsReached() : 0; }

  // For a reader that scanned the whole content first: nothing from `offset` on reaches above the
  // cursor (UpwardScan::SettledFrom), so once that far, rows settle as the cursor leaves them, and
  // a picture cut at the budget is full once the cursor is below the rows kept.
  void SettleFrom(std::uint64_t offset) { settledFrom_ = offset; }
  // The rows at the top that nothing fed from now on can change: all of them once Full.
  int SettledRows() const;
  // Rows above `row`, settled and taken by the reader, are dropped to free their memory.
  void ReleaseRowsAbove(int row) { picture_.grid.ReleaseRowsAbove(row); }

 private:
  bool Settling() const { return fed_ >= settledFrom_; }

  ArtPicture picture_;
  std::unique_ptr<PictureDecoder> decoder_;
  std::uint64_t fed_ = 0;
  std::uint64_t settledFrom_ = UINT64_MAX;  // never, unless told
};

}  // namespace kolvare
