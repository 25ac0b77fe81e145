// A failing read (a file cut while it was read) ends only that row, which then shows no record:
// the list only looks, so nothing needs putting back.
#include "app/screens/pack_loader.h"

#include <chrono>
#include <thread>

#include "platform/dos/operation_stopper.h"

namespace kolvare {
namespace {

constexpr auto kHeldPause = std::chrono::milliseconds(1);

}  // namespace

PackLoader::PackLoader(std::vector<std::string> paths, std::size_t first, int workers)
    : paths_(std::move(paths)),
      first_(paths_.empty() ? 0 : first % paths_.size()),
      fields_(paths_.size()),
      ready_(std::make_unique<std::atomic<bool>[]>(paths_.size())),
      threads_(workers) {
  while (threads_.Wanted(paths_.size(), threads_.Started())) threads_.Start([this] { Work(); });
}

PackLoader::~PackLoader() {
  stopping_ = true;
  threads_.Join();
}

void PackLoader::WaitUntilComplete() {
  while (!Complete()) std::this_thread::yield();
}

void PackLoader::ReadAgain(std::size_t row, FileSystem& files) {
  if (ready_[row].load(std::memory_order_acquire))
    fields_[row] = ReadPackFields(files, paths_[row]);
}

void PackLoader::Work() {
  OperationStopper stopper;
  FileSystem files(stopper);
  for (;;) {
    while (held_.load(std::memory_order_relaxed) && !stopping_)
      std::this_thread::sleep_for(kHeldPause);
    const std::size_t taken = next_.fetch_add(1);
    if (taken >= paths_.size() || stopping_) return;
    const std::size_t row = (first_ + taken) % paths_.size();
    try {
      fields_[row] = ReadPackFields(files, paths_[row]);
    } catch (const OperationFailed&) {
      fields_[row] = PackFields{};
    }
    ready_[row].store(true, std::memory_order_release);
    loaded_.fetch_add(1, std::memory_order_acq_rel);
  }
}

}  // namespace kolvare
