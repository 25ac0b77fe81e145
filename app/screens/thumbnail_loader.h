// The tiles of F4's thumbnail view, drawn by worker threads while the grid is on screen and kept
// in memory for the next look. The view says which rows it shows, first first; the workers draw
// those not yet drawn in that order, the page on screen before anything else, and a new page
// replaces what was still waiting. Drawn tiles are kept up to kMostTileBytes of image sequences;
// beyond that the ones looked at longest ago go, to be drawn again when shown again. A new tile
// size (the terminal resized) forgets them all.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/screens/thumbnail_source.h"
#include "platform/system/thread_pool.h"

namespace kolvare {

inline constexpr std::size_t kMostTileBytes = 32u << 20;

class ThumbnailLoader {
 public:
  // `paths` and `fileNames` of the entries, a row each.
  ThumbnailLoader(std::vector<std::string> paths, std::vector<std::string> fileNames,
                  ThumbnailSource source, int workers);
  ~ThumbnailLoader();
  ThumbnailLoader(const ThumbnailLoader&) = delete;
  ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

  // The rows on screen now, in the order they are to be drawn, at `tile`'s size.
  void Show(const std::vector<std::size_t>& rows, const TileRequest& tile);
  // A shown row's image sequence once drawn (empty for an entry with no picture); null while it
  // is waiting.
  std::shared_ptr<const std::string> Tile(std::size_t row) const;
  // Tiles drawn so far; when it changes, tiles have come.
  std::uint64_t Drawn() const;
  // Waits until more than `seen` tiles are drawn, every row shown is, or `most` has passed.
  void WaitForTiles(std::uint64_t seen, std::chrono::milliseconds most) const;
  // Every row asked for by the last Show is drawn.
  bool Complete() const;
  std::size_t KeptBytes() const;

 private:
  struct Kept {
    std::shared_ptr<const std::string> image;
    std::uint64_t lastShown = 0;
  };
  void Work();
  // Drops the tiles looked at longest ago until the rest fit; never one on screen.
  void KeepWithinBound();

  std::vector<std::string> paths_;
  std::vector<std::string> fileNames_;
  ThumbnailSource source_;
  SharedCellFonts fonts_;
  mutable std::mutex lock_;
  std::condition_variable work_;
  mutable std::condition_variable drawnMore_;
  TileRequest tile_;
  std::deque<std::size_t> waiting_;
  std::vector<std::size_t> onScreen_;
  std::vector<std::size_t> drawing_;  // rows being drawn now
  std::unordered_map<std::size_t, Kept> kept_;
  std::size_t keptBytes_ = 0;
  std::uint64_t drawn_ = 0;
  std::uint64_t shows_ = 0;
  std::uint64_t generation_ = 0;  // counts tile sizes: a tile drawn for an older one is dropped
  bool stopping_ = false;
  ThreadPool threads_;  // last: joined before the rest goes
};

}  // namespace kolvare
