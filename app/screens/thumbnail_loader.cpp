// One lock guards the queue and the kept tiles; a tile is drawn outside it. A failing read (a file
// cut while it was read) gives that tile no picture: the view only looks.
#include "app/screens/thumbnail_loader.h"

#include <algorithm>

#include "platform/dos/operation_stopper.h"

namespace kolvare {

ThumbnailLoader::ThumbnailLoader(std::vector<std::string> paths, std::vector<std::string> fileNames,
                                 ThumbnailSource source, int workers)
    : paths_(std::move(paths)),
      fileNames_(std::move(fileNames)),
      source_(std::move(source)),
      threads_(workers) {}

ThumbnailLoader::~ThumbnailLoader() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  work_.notify_all();
  threads_.Join();
}

void ThumbnailLoader::Show(const std::vector<std::size_t>& rows, const TileRequest& tile) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    if (!(tile == tile_)) {
      tile_ = tile;
      kept_.clear();
      keptBytes_ = 0;
      ++generation_;
    }
    ++shows_;
    onScreen_ = rows;
    waiting_.clear();
    for (const std::size_t row : rows) {
      const auto found = kept_.find(row);
      if (found != kept_.end())
        found->second.lastShown = shows_;
      else if (std::find(drawing_.begin(), drawing_.end(), row) == drawing_.end())
        waiting_.push_back(row);
    }
    while (threads_.Wanted(waiting_.size(), threads_.Started())) threads_.Start([this] { Work(); });
  }
  work_.notify_all();
}

std::shared_ptr<const std::string> ThumbnailLoader::Tile(std::size_t row) const {
  const std::lock_guard<std::mutex> hold(lock_);
  const auto found = kept_.find(row);
  return found == kept_.end() ? nullptr : found->second.image;
}

std::uint64_t ThumbnailLoader::Drawn() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return drawn_;
}

void ThumbnailLoader::WaitForTiles(std::uint64_t seen, std::chrono::milliseconds most) const {
  std::unique_lock<std::mutex> hold(lock_);
  drawnMore_.wait_for(hold, most,
                      [&] { return drawn_ > seen || (waiting_.empty() && drawing_.empty()); });
}

bool ThumbnailLoader::Complete() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return waiting_.empty() && drawing_.empty();
}

std::size_t ThumbnailLoader::KeptBytes() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return keptBytes_;
}

void ThumbnailLoader::KeepWithinBound() {
  while (keptBytes_ > kMostTileBytes) {
    auto oldest = kept_.end();
    for (auto at = kept_.begin(); at != kept_.end(); ++at) {
      const bool shown =
          std::find(onScreen_.begin(), onScreen_.end(), at->first) != onScreen_.end();
      if (!shown && (oldest == kept_.end() || at->second.lastShown < oldest->second.lastShown))
        oldest = at;
    }
    if (oldest == kept_.end()) return;
    keptBytes_ -= oldest->second.image->size();
    kept_.erase(oldest);
  }
}

void ThumbnailLoader::Work() {
  OperationStopper stopper;
  FileSystem files(stopper);
  TileWorkshop workshop{files, fonts_};
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    work_.wait(hold, [this] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    const std::size_t row = waiting_.front();
    waiting_.pop_front();
    if (kept_.contains(row)) continue;
    const TileRequest tile = tile_;
    const std::uint64_t generation = generation_;
    drawing_.push_back(row);
    hold.unlock();
    std::string image;
    try {
      image = source_(workshop, paths_[row], fileNames_[row], tile);
    } catch (const OperationFailed&) {
      image.clear();
    }
    hold.lock();
    drawing_.erase(std::find(drawing_.begin(), drawing_.end(), row));
    drawnMore_.notify_all();
    if (generation != generation_ || kept_.contains(row)) continue;
    keptBytes_ += image.size();
    kept_[row] = {std::make_shared<const std::string>(std::move(image)), shows_};
    ++drawn_;
    KeepWithinBound();
  }
}

}  // namespace kolvare
