// A console with a scripted keyboard and a stop that throws, so a test runs the program's own
// procedures in-process and reads the video memory as the user would see it.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/key_word.h"

namespace kolvare::testing {

// Thrown where the real program would end: run-time error or Ctrl-Break.
struct ProgramStopped {
  int exitCode;
  std::string message;
};

// Thrown when the program waits for a key the script does not have: a test bug, never a hang.
struct ScriptExhausted {};

// The exit code the program stopped with while running `operation`, or 0 when it finished.
int StopCode(const std::function<void()>& operation);

class ThrowingStopper : public Stopper {
 public:
  [[noreturn]] void Stop(int exitCode, std::string_view message) override {
    throw ProgramStopped{exitCode, std::string(message)};
  }
};

// Keys arrive in batches: `typedAhead` is waiting from the start; each batch of `later` arrives
// when the program blocks for a key, at which moment the screen is recorded, as a terminal would
// have painted it. A batch may carry a change that another program makes just before its keys
// arrive. A batch typed "at the look" arrives instead at the first non-blocking look for keys
// after the batch before it: the browser looks right after each display, so its change falls
// between that display and the key acting on it.
class ScriptedDevice : public ConsoleDevice {
 public:
  explicit ScriptedDevice(const VideoMemory& video) : video_(video) {}

  void TypeAhead(std::vector<KeyWord> keys);
  void ThenType(std::vector<KeyWord> keys, std::function<void()> changeFirst = {});
  // Must follow a batch that holds keys.
  void ThenTypeAtTheLook(std::vector<KeyWord> keys, std::function<void()> changeFirst);
  void ThenBreak();

  std::vector<KeyWord> Collect(Wait wait) override;
  // A timed wait, noted in `timedWaits`: the first `quietWaits` of them sleep as long as asked and
  // bring no key; every later one is a wait for the next batch.
  std::vector<KeyWord> CollectWithin(int milliseconds) override;
  std::vector<KeyWord> ShowProgress() override {
    ++progressCalls;
    return {};
  }
  ScreenSize Size() const override { return size; }
  void Present() override { screensPresented.push_back(video_); }
  ImageKind Images() override { return images; }

  std::vector<VideoMemory> screensAtWait;
  std::vector<VideoMemory> screensPresented;  // shown at once by a view still at work
  ScreenSize size;
  ImageKind images = ImageKind::None;  // what the terminal answers when asked
  int progressCalls = 0;
  int quietWaits = 0;
  std::vector<int> timedWaits;  // the milliseconds each timed wait asked for

 private:
  struct Batch {
    std::vector<KeyWord> keys;  // Ctrl-Break as key::kBreak
    std::function<void()> changeFirst;
    bool atTheLook = false;
  };
  // Appends the front batch's keys to `keys`, after its change.
  void Deliver(std::vector<KeyWord>& keys);
  const VideoMemory& video_;
  std::vector<KeyWord> typedAhead_;
  std::deque<Batch> later_;
  int batchesDelivered_ = 0;
};

// Key words for text typed on a PC keyboard (character with scan code 0 where it does not matter).
std::vector<KeyWord> Keys(std::string_view text);

struct ConsoleRig {
  VideoMemory video;
  ScriptedDevice device{video};
  ThrowingStopper stopper;
  Console console{video, device, stopper};
};

// The characters of one screen row (1-25) as bytes; 00h reads as a space.
std::string RowText(const VideoMemory& video, int row);
// Rows first..last (1-25) as a picture: each row's characters with its trailing spaces removed,
// followed by a line end, so a test compares a whole region with a literal of what is seen.
std::string ScreenRows(const VideoMemory& video, int firstRow, int lastRow);
// The characters of columns first..last of a row.
std::string CellsText(const VideoMemory& video, int row, int first, int last);
// Rows first..last (1-based) of the full-terminal layer a view lays over the text screen, as the
// terminal shows them: UTF-8, trailing blanks dropped, each row followed by a line end.
std::string LayerRows(const PictureScreen& layer, int firstRow, int lastRow);
// Attribute bytes of a row as two hex digits each, "07 07 70 ...".
std::string RowAttributes(const VideoMemory& video, int row, int first, int last);

}  // namespace kolvare::testing
