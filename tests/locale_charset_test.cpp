// Which locales keep the program from starting: the first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty decides, by its text alone, and only a character set other than UTF-8 refuses.
#include "platform/terminal/locale_charset.h"

#include <gtest/gtest.h>

namespace kolvare {
namespace {

struct LocaleCase {
  const char* lcAll;
  const char* lcCtype;
  const char* lang;
  std::optional<std::string> refusal;
};

TEST(LocaleCharset, OnlyACharacterSetOtherThanUtf8Refuses) {
  const LocaleCase cases[] = {
      // Nothing set, C and POSIX: UTF-8 as before.
      {nullptr, nullptr, nullptr, std::nullopt},
      {nullptr, nullptr, "C", std::nullopt},
      {"POSIX", nullptr, nullptr, std::nullopt},
      // UTF-8 in any spelling, with or without a modifier.
      {nullptr, nullptr, "en_US.UTF-8", std::nullopt},
      {nullptr, nullptr, "C.utf8", std::nullopt},
      {nullptr, "sr_RS.UTF-8@latin", nullptr, std::nullopt},
      // A name without a character set names none.
      {nullptr, nullptr, "de_DE", std::nullopt},
      // Other character sets, installed or not.
      {nullptr, nullptr, "en_US.ISO-8859-1", "LANG=en_US.ISO-8859-1"},
      {nullptr, "ja_JP.eucJP", nullptr, "LC_CTYPE=ja_JP.eucJP"},
      {"de_DE.ISO-8859-15@euro", nullptr, nullptr, "LC_ALL=de_DE.ISO-8859-15@euro"},
      {nullptr, nullptr, "C.ISO-8859-1", "LANG=C.ISO-8859-1"},
      {nullptr, nullptr, "en_US.UTF-16", "LANG=en_US.UTF-16"},
      // The first one set decides; an empty one counts as not set.
      {"C.UTF-8", "en_US.ISO-8859-1", "en_US.ISO-8859-1", std::nullopt},
      {"en_GB.ISO-8859-1", "en_US.UTF-8", nullptr, "LC_ALL=en_GB.ISO-8859-1"},
      {nullptr, "C", "en_US.ISO-8859-1", std::nullopt},
      {"", "", "ru_RU.KOI8-R", "LANG=ru_RU.KOI8-R"},
      {"", "en_US.UTF-8", "ru_RU.KOI8-R", std::nullopt},
  };
  for (const LocaleCase& c : cases) {
    EXPECT_EQ(NonUtf8Locale(c.lcAll, c.lcCtype, c.lang), c.refusal)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace kolvare
