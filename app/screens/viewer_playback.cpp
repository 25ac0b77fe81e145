// The pacer is made anew at every start, speed change and step from the bytes fed so far, so
// whatever the keys did, the line goes on from where the picture stands at the new speed.
#include "app/screens/viewer_playback.h"

#include <cstdint>

namespace kolvare {

ViewerPlayback::ViewerPlayback(std::unique_ptr<PictureReader> first, const PlaybackOpener& open,
                               SteadyTime& time)
    : open_(open),
      time_(time),
      reader_(std::move(first)),
      window_(reader_->Settings().width),
      pacer_(kDefaultLineSpeed, time_.Now()) {
  Take();
}

void ViewerPlayback::StartOrPause() {
  if (playing_) {
    playing_ = false;
    return;
  }
  if (Ended()) Reopen();
  playing_ = true;
  pacer_ = LinePacer(Speed(), time_.Now(), reader_->BytesFed());
}

void ViewerPlayback::StepScreenful() {
  playing_ = false;
  const int cells = window_.Screen().grid.Width() * window_.Screen().grid.Height();
  reader_->ReadBytes(reader_->BytesFed() + static_cast<std::uint64_t>(cells));
  Take();
}

void ViewerPlayback::ChangeSpeed(LineSpeed speed) {
  pacer_ = LinePacer(speed, time_.Now(), reader_->BytesFed());
}

void ViewerPlayback::Reopen() {
  if (std::unique_ptr<PictureReader> again = open_()) {
    reader_ = std::move(again);
  } else {
    reader_->ReadAll();
  }
}

void ViewerPlayback::Restart() {
  Reopen();
  playing_ = false;
  StartOrPause();
  Take();
}

void ViewerPlayback::ToEnd() {
  reader_->ReadAll();
  playing_ = false;
  Take();
}

bool ViewerPlayback::Advance() {
  if (playing_) {
    reader_->ReadBytes(pacer_.BytesDue(time_.Now()));
    if (Ended()) playing_ = false;
  }
  return window_.Take(reader_->Picture(), reader_->CursorRow());
}

std::optional<nanoseconds> ViewerPlayback::NextDue() const {
  if (!playing_ || Ended()) return std::nullopt;
  return pacer_.WhenDue(reader_->BytesFed() + 1);
}

bool IsPlaybackKey(std::uint8_t character) {
  switch (character) {
    case ' ':
    case 'n':
    case 'N':
    case '+':
    case '-':
    case 'r':
    case 'R':
    case 'e':
    case 'E':
      return true;
  }
  return false;
}

void ActOnPlayback(ViewerPlayback& playback, std::uint8_t character) {
  switch (character) {
    case ' ':
      playback.StartOrPause();
      break;
    case 'n':
    case 'N':
      playback.StepScreenful();
      break;
    case '+':
      playback.Faster();
      break;
    case '-':
      playback.Slower();
      break;
    case 'r':
    case 'R':
      playback.Restart();
      break;
    case 'e':
    case 'E':
      playback.ToEnd();
      break;
  }
}

std::string PlaybackStatusLine(const ViewerPlayback& playback, const std::string& name,
                               const std::string& formatName, std::size_t columns) {
  const std::string state = "  " + formatName + " " + playback.StateText();
  const std::string space = playback.Playing() ? " Space pause" : " Space play";
  std::string keys = space + " N step +- speed R E end B S Esc ";
  if (state.size() + keys.size() + 4 > columns) keys = " Space N + - R E B S Esc ";
  const std::size_t room =
      columns > 1 + state.size() + keys.size() ? columns - 1 - state.size() - keys.size() : 0;
  const std::string shownName =
      name.size() <= room ? name : name.substr(0, room > 3 ? room - 3 : 0) + "...";
  std::string text = " " + shownName + state;
  text.resize(columns > keys.size() ? columns - keys.size() : 0, ' ');
  text += keys;
  text.resize(columns, ' ');
  return text;
}

std::string ViewerPlayback::StateText() const {
  const char* state = playing_ ? "playing" : Ended() ? "ended" : "paused";
  return " " + SpeedText(Speed()) + "  " + state + "  " + std::to_string(reader_->BytesFed()) +
         "/" + std::to_string(reader_->PictureBytes()) + " bytes";
}

}  // namespace kolvare
