// F3's playback: the picture played from its first byte as a line of the chosen speed brings it,
// on the 25-row screen its artist watched (the picture's width, scrolling as the cursor passes
// the bottom row), with the keys that start and pause it, step a screenful, change the speed,
// restart it and jump to its end.
// The still view's reader is left alone: playback reads the file through a reader of its own.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shared/picture_source.h"
#include "art/line_pacer.h"
#include "art/playback_window.h"
#include "platform/system/steady_time.h"

namespace kolvare {

// A playing screen is drawn at most this often: as fast as a terminal shows text, and a tenth of
// a second for images, each of which is a whole screenful of pixels.
inline constexpr nanoseconds kTextFrameTime{1'000'000'000 / 60};
inline constexpr nanoseconds kImageFrameTime{100'000'000};

// A fresh reader of the picture from its first byte, paced (nothing fed until asked); none when
// the file can no longer be opened.
using PlaybackOpener = std::function<std::unique_ptr<PictureReader>()>;

// How F3 may play its picture: `open` gives the readers (none: it cannot play), and `atOnce`
// starts playing as it opens (an ANSiMation).
struct Playing {
  PlaybackOpener open;
  bool atOnce = false;
};

class ViewerPlayback {
 public:
  // Plays from `first`, a reader `open` gave.
  ViewerPlayback(std::unique_ptr<PictureReader> first, const PlaybackOpener& open,
                 SteadyTime& time);

  const ArtPicture& Screen() const { return window_.Screen(); }
  bool Playing() const { return playing_; }
  bool Ended() const { return reader_->Complete(); }
  LineSpeed Speed() const { return pacer_.Speed(); }

  // Space: plays from where it stands (from the start once ended), or pauses.
  void StartOrPause();
  // N: a screenful's bytes (the window's cells) further, then paused.
  void StepScreenful();
  // + and -: the next speed of the table, from where it stands.
  void Faster() { ChangeSpeed(FasterSpeed(Speed())); }
  void Slower() { ChangeSpeed(SlowerSpeed(Speed())); }
  // R: from the first byte again, playing.
  void Restart();
  // E: every byte at once, paused at the end.
  void ToEnd();

  // Feeds the bytes due by now and takes the window; answers whether it changed.
  bool Advance();
  // While playing, when the next byte is due; nothing when paused or ended.
  std::optional<nanoseconds> NextDue() const;
  // " 9600 bps  playing  1200/5432 bytes".
  std::string StateText() const;

 private:
  void ChangeSpeed(LineSpeed speed);
  // From the first byte again: a new reader, or to the end of this one when the file is gone.
  void Reopen();
  void Take() { window_.Take(reader_->Picture(), reader_->CursorRow()); }

  PlaybackOpener open_;
  SteadyTime& time_;
  std::unique_ptr<PictureReader> reader_;
  PlaybackWindow window_;
  LinePacer pacer_;
  bool playing_ = false;
};

// Space, N, +, -, R and E, in either case.
bool IsPlaybackKey(std::uint8_t character);
void ActOnPlayback(ViewerPlayback& playback, std::uint8_t character);
// The status row while playing: the name, the format, the speed, how far it is and its keys, the
// name giving way first where the row is short.
std::string PlaybackStatusLine(const ViewerPlayback& playback, const std::string& name,
                               const std::string& formatName, std::size_t columns);

}  // namespace kolvare
