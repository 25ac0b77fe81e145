// One member of a ZIP archive replaced, killed with SIGKILL at every point of the rewrite: the
// test follows the child system call by system call and kills it at each stop in turn (before a
// call runs, and after; calls that only map memory excepted) until a run gets through unkilled.
// Whatever the point, the archive must be exactly its old bytes or its new ones; the only other
// name a kill may leave is the new file's own, beside it, and a run that finishes leaves none.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pack/zip_rewrite.h"
#include "tests/support/archive_kills.h"
#include "tests/support/console_rig.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace kolvare::testing {
namespace {

std::string Art(const std::string& title) {
  std::string art;
  for (int row = 0; row < 200; ++row)
    art += "\xdb\xb2\xb1\xb0 " + title + std::to_string(row) + "\r\n";
  return art;
}

// Replaces ART.ANS inside `path` with `content`, as a program would: read, check, rewrite.
void ReplaceMember(const std::string& path, const std::string& content) {
  ThrowingStopper stopper;
  FileSystem files(stopper);
  File file;
  if (files.OpenExisting(file, path) != 0) throw std::runtime_error("cannot open");
  ZipReader zip(files, file);
  std::size_t index = 0;
  while (index < zip.Members().size() && zip.Members()[index].nameBytes != "ART.ANS") ++index;
  zip.ReadContent(index, [](auto) { return true; });
  const MemberReplacement change{
      index, [&](const ContentSink& sink) {
        sink({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
        return std::string();
      }};
  if (const std::string why = RewriteZip(files, path, file, zip, {&change, 1}); !why.empty())
    throw std::runtime_error(why);
}

TEST(ZipRewriteCrash, KilledAtAnyPointTheArchiveIsItsOldBytesOrItsNewOnes) {
  TempDir made;
  WriteWholeFile(made / "FIRST.ANS", Art("first"));
  WriteWholeFile(made / "ART.ANS", Art("art"));
  WriteWholeFile(made / "LAST.ANS", Art("last"));
  ASSERT_EQ(RunCommand("cd " + ShellQuoted(made.Path().string()) +
                       " && zip -q PACK.ZIP FIRST.ANS ART.ANS LAST.ANS")
                .exitCode,
            0);
  const std::string before = ReadWholeFile(made / "PACK.ZIP");
  const std::string content = Art("retitled");
  ReplaceMember(made / "PACK.ZIP", content);
  const std::string after = ReadWholeFile(made / "PACK.ZIP");
  ASSERT_NE(after, before);

  TempDir dir;
  const std::string path = dir / "PACK.ZIP";
  const ArchiveKills kills =
      KillAtEveryCall(path, before, after, [&] { ReplaceMember(path, content); });
  if (!kills.traced) GTEST_SKIP() << "tracing is not allowed here";
  std::printf("%d kill points: %d left the old archive, %d the new one, %d the new file beside\n",
              kills.tried, kills.oldBytes, kills.newBytes, kills.strays);
  ::testing::Test::RecordProperty("kill_points", kills.tried);
  EXPECT_GT(kills.oldBytes, 0) << "no kill landed before the change";
  EXPECT_GT(kills.newBytes, 1) << "no kill landed after the change";
}

}  // namespace
}  // namespace kolvare::testing
