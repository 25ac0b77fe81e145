// The text of --print, made on a thread of its own from rows as they settle, so the interpreter
// reads on while the rows before are turned into text and written. Settled rows are copied into
// batches that go round between the two threads, a few at a time, so memory stays small however
// long the picture; rows come out in order, each once, and all of them before Finish returns.
// It is a pipeline of exactly two threads handing batches back and forth, not a pool, so its one
// thread is its own rather than the shared pool's.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/commands/script_run.h"
#include "art/art_picture.h"
#include "art/printers/picture_text.h"

namespace kolvare {

class TextPrinter {
 public:
  TextPrinter(ScriptRun& run, ColourDepth depth) : run_(run), depth_(depth) {}
  TextPrinter(const TextPrinter&) = delete;
  TextPrinter& operator=(const TextPrinter&) = delete;
  // Stops the thread; what was not finished is not written.
  ~TextPrinter();

  // Rows of `picture` from the first not yet taken up to `endRow`. The picture is the same on
  // every call, and only its rows change while the thread runs: its colours are read there.
  void Take(const ArtPicture& picture, int endRow);
  // Writes every row taken; rethrows what stopped the thread.
  void Finish();

 private:
  struct Batch {
    std::vector<ArtCell> cells;  // `rows` rows of the picture's width
    std::vector<bool> written;   // a row never written shows nothing
    int rows = 0;
  };

  void Start(const ArtPicture& picture);
  void Send();
  std::unique_ptr<Batch> FreeBatch();
  void WriteBatches(const ArtPicture& picture);
  void Stop();

  ScriptRun& run_;
  ColourDepth depth_;
  int width_ = 0;
  int rowsPerBatch_ = 0;
  int taken_ = 0;
  std::unique_ptr<Batch> filling_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<Batch>> full_;  // to be written, in order
  std::vector<std::unique_ptr<Batch>> free_;
  int batches_ = 0;
  bool closed_ = false;
  bool abandoned_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace kolvare
