#include "tests/support/console_rig.h"

#include <cstdio>

namespace kolvare::testing {

void ScriptedDevice::TypeAhead(std::vector<KeyWord> keys) {
  typedAhead_.insert(typedAhead_.end(), keys.begin(), keys.end());
}

void ScriptedDevice::ThenType(std::vector<KeyWord> keys) {
  later_.push_back({std::move(keys)});
}

void ScriptedDevice::ThenBreak() {
  later_.push_back({{}, true});
}

void ScriptedDevice::Collect(Keyboard& keyboard, Wait wait) {
  for (const KeyWord key : typedAhead_) keyboard.Type(key);
  typedAhead_.clear();
  if (wait == Wait::No) return;
  screensAtWait.push_back(video_);
  if (later_.empty()) throw ScriptExhausted{};
  const Batch batch = later_.front();
  later_.pop_front();
  for (const KeyWord key : batch.keys) keyboard.Type(key);
  if (batch.ctrlBreak) keyboard.PressBreak();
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
    if (character == 0x0D)
      keys.push_back(key::kEnter);
    else if (character == 0x1B)
      keys.push_back(key::kEsc);
    else if (character == 0x08)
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

}  // namespace kolvare::testing
