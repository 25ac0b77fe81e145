// Reading stops once the interpreter says nothing more can change the picture, so a huge file
// costs no more than the grid it fills. Settling rows costs a first read of the content for the
// scan, which the rows not kept in memory pay for many times over.
#include "app/commands/command_picture.h"

#include <memory>

#include "app/shared/picture_source.h"
#include "art/not_text_kinds.h"
#include "art/paced_feed.h"
#include "platform/dos/archive_folders.h"

namespace kolvare {
namespace {

void ReadPicture(const ScriptCommand& command, ScriptRun& run, const std::string& path,
                 const PacedRowsUse* settled, std::optional<LineSpeed> pace,
                 const PictureUse& use) {
  FileSystem& files = run.Files();
  auto file = std::make_unique<File>();
  if (const int code = files.OpenForReading(*file, path); code != 0) {
    run.Problem(path, WhyNotOpened(path, code));
    return;
  }
  PictureOptions options;
  options.width = command.width;
  options.settling = settled != nullptr;
  options.paced = pace.has_value();
  PictureReader reader(files, std::move(file), path, options);
  if (reader.Settings().format == ArtFormat::NotTextMode) {
    run.Problem(path, NotTextNote(reader.Settings().notText));
    return;
  }
  const auto take = [&] {
    if (settled == nullptr) return true;
    const int rows = reader.SettledRows();
    const bool more = (*settled)(reader.Picture(), rows);
    reader.ReleaseRowsAbove(rows);
    return more;
  };
  if (pace) {
    MachineSteadyTime time;
    const bool whole = FeedPaced(time, *pace, reader.PictureBytes(), [&](std::uint64_t due) {
      reader.ReadBytes(due);
      return take() && !reader.Complete();
    });
    if (!whole && !reader.Complete()) return;  // the output is gone
  } else {
    take();
    while (!reader.Complete()) {
      reader.ReadBlock();
      take();
    }
  }

  const ArtPicture& picture = reader.Picture();
  if (picture.unreadable) {
    run.Problem(path, "not a picture of the format its record or name gives");
    return;
  }
  use(picture, reader.Identity());
  if (picture.grid.RowsCut()) {
    run.Note(path, "only the first " + std::to_string(picture.grid.Height()) + " rows are shown");
  }
}

}  // namespace

void WithCommandPicture(const ScriptCommand& command, ScriptRun& run, const std::string& path,
                        const PictureUse& use) {
  ReadPicture(command, run, path, nullptr, std::nullopt, use);
}

void WithSettlingPicture(const ScriptCommand& command, ScriptRun& run, const std::string& path,
                         const SettledRowsUse& settled, const PictureUse& use) {
  const PacedRowsUse always = [&settled](const ArtPicture& picture, int rows) {
    settled(picture, rows);
    return true;
  };
  ReadPicture(command, run, path, &always, std::nullopt, use);
}

std::unique_ptr<PictureReader> OpenPacedPicture(const ScriptCommand& command, ScriptRun& run,
                                                const std::string& path) {
  auto file = std::make_unique<File>();
  if (const int code = run.Files().OpenForReading(*file, path); code != 0) {
    run.Problem(path, WhyNotOpened(path, code));
    return nullptr;
  }
  PictureOptions options;
  options.width = command.width;
  options.paced = true;
  return std::make_unique<PictureReader>(run.Files(), std::move(file), path, options);
}

void WithPacedPicture(const ScriptCommand& command, ScriptRun& run, const std::string& path,
                      LineSpeed pace, const PacedRowsUse& settled, const PictureUse& use) {
  ReadPicture(command, run, path, &settled, pace, use);
}

}  // namespace kolvare
