#include "tests/support/console_rig.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "platform/text/utf8.h"

namespace kolvare::testing {

void ScriptedDevice::TypeAhead(std::vector<KeyWord> keys) {
  typedAhead_.insert(typedAhead_.end(), keys.begin(), keys.end());
}

void ScriptedDevice::ThenType(std::vector<KeyWord> keys, std::function<void()> changeFirst) {
  later_.push_back({std::move(keys), std::move(changeFirst)});
}

void ScriptedDevice::ThenTypeAtTheLook(std::vector<KeyWord> keys,
                                       std::function<void()> changeFirst) {
  later_.push_back({std::move(keys), std::move(changeFirst), true});
}

void ScriptedDevice::ThenBreak() {
  later_.push_back({{key::kBreak}, {}});
}

void ScriptedDevice::Deliver(std::vector<KeyWord>& keys) {
  const Batch batch = later_.front();
  later_.pop_front();
  ++batchesDelivered_;
  if (batch.changeFirst) batch.changeFirst();
  keys.insert(keys.end(), batch.keys.begin(), batch.keys.end());
}

std::vector<KeyWord> ScriptedDevice::Collect(Wait wait) {
  std::vector<KeyWord> keys = std::exchange(typedAhead_, {});
  if (wait == Wait::No) {
    if (!later_.empty() && later_.front().atTheLook && batchesDelivered_ > 0) Deliver(keys);
    return keys;
  }
  screensAtWait.push_back(video_);
  if (later_.empty() || later_.front().atTheLook) throw ScriptExhausted{};
  Deliver(keys);
  return keys;
}

std::vector<KeyWord> ScriptedDevice::CollectWithin(int milliseconds) {
  timedWaits.push_back(milliseconds);
  if (quietWaits <= 0) return Collect(Wait::UntilKey);
  --quietWaits;
  screensAtWait.push_back(video_);
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  return std::exchange(typedAhead_, {});
}

int StopCode(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const ProgramStopped& stop) {
    return stop.exitCode;
  }
  return 0;
}

std::vector<KeyWord> Keys(std::string_view text) {
  std::vector<KeyWord> keys;
  for (const char c : text) {
    const auto character = static_cast<std::uint8_t>(c);
    if (character == kEnterCharacter)
      keys.push_back(key::kEnter);
    else if (character == kEscCharacter)
      keys.push_back(key::kEsc);
    else if (character == kBackspaceCharacter)
      keys.push_back(key::kBackspace);
    else
      keys.push_back(MakeKeyWord(0, character));
  }
  return keys;
}

std::string CellsText(const VideoMemory& video, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    const std::uint8_t c = video.At(column, row).character;
    text += static_cast<char>(c == 0 ? ' ' : c);
  }
  return text;
}

std::string RowText(const VideoMemory& video, int row) {
  return CellsText(video, row, 1, VideoMemory::kColumns);
}

std::string ScreenRows(const VideoMemory& video, int firstRow, int lastRow) {
  std::string picture;
  for (int row = firstRow; row <= lastRow; ++row) {
    const std::string text = RowText(video, row);
    picture += text.substr(0, text.find_last_not_of(' ') + 1) + "\n";
  }
  return picture;
}

std::string RowAttributes(const VideoMemory& video, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", video.At(column, row).attribute);
    if (!text.empty()) text += ' ';
    text += hex;
  }
  return text;
}

std::string LayerRows(const PictureScreen& layer, int firstRow, int lastRow) {
  std::string text;
  for (int row = firstRow; row <= std::min(lastRow, layer.rows); ++row) {
    std::string line;
    for (int column = 1; column <= layer.columns; ++column)
      AppendUtf8(line, layer.At(column, row).glyph);
    text += line.erase(line.find_last_not_of(' ') + 1) + "\n";
  }
  return text;
}

}  // namespace kolvare::testing
