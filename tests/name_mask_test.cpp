// DOS wildcard masks on Linux names: what a DOS user's mask selects, case ignored.
#include "platform/dos/name_mask.h"

#include <gtest/gtest.h>

#include <string>

namespace kolvare::testing {
namespace {

struct MaskCase {
  std::string mask;
  std::string name;
  bool matches;
};

class NameMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(NameMaskTest, SelectsAsDosWould) {
  const MaskCase& c = GetParam();
  EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.mask << " against " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    NameMask, NameMaskTest,
    ::testing::Values(
        // "*.*" is every name, dotted or not.
        MaskCase{"*.*", "README", true}, MaskCase{"*.*", "foo.ans", true},
        MaskCase{"*.*", "a.b.c", true},
        // An extension mask, in any case, on long names too.
        MaskCase{"*.ANS", "foo.ans", true}, MaskCase{"*.ANS", "FOO.ANS", true},
        MaskCase{"*.ans", "Foo.Bar.Ans", true}, MaskCase{"*.ANS", "foo.ansi", false},
        MaskCase{"*.ANS", "ans", false}, MaskCase{"*.ANS", "foo.ans.bak", false},
        // A plain name is that name in any case, and nothing longer.
        MaskCase{"README", "readme", true}, MaskCase{"README", "README.TXT", false},
        MaskCase{"README", "READM", false}, MaskCase{"A[1].ANS", "a[1].ans", true},
        // ".*" at the end also admits the name without an extension.
        MaskCase{"README.*", "README", true}, MaskCase{"README.*", "readme.txt", true},
        MaskCase{"README.*", "READMEX", false},
        // A bare dot at the end selects names without an extension.
        MaskCase{"*.", "README", true}, MaskCase{"*.", "EMPTY", true},
        MaskCase{"*.", "README.TXT", false}, MaskCase{"*.", "a.b.c", false},
        MaskCase{"READ*.", "readme", true}, MaskCase{"READ*.", "EMPTY", false},
        MaskCase{"READ*.", "README.TXT", false}, MaskCase{"README.", "README", true},
        // "?" is one character, or none at the end of the name or before a dot.
        MaskCase{"FILE?.TXT", "FILE1.TXT", true}, MaskCase{"FILE?.TXT", "FILE.TXT", true},
        MaskCase{"FILE?.TXT", "FILE12.TXT", false}, MaskCase{"A??", "A", true},
        MaskCase{"A?C", "AC", false}, MaskCase{"????????.???", "ART.ANS", true},
        MaskCase{"????????.???", "LONGERNAME.ANS", false},
        // "*" is any run of characters, dots included.
        MaskCase{"A*", "art.ans", true}, MaskCase{"*", "foo.ans", true},
        MaskCase{"*b*", "abc", true}, MaskCase{"*B", "abc", false},
        // A non-ASCII letter is one character and keeps its case.
        MaskCase{"?x", "\xC3\xA9x", true}, MaskCase{"??x", "\xC3\xA9x", false},
        MaskCase{"\xC3\xA9*", "\xC3\xA9.ans", true}, MaskCase{"\xC3\xA9*", "\xC3\x89.ans", false}));

TEST(NameMask, KnowsWhichMasksHaveWildcards) {
  EXPECT_TRUE(HasWildcards("*.ANS"));
  EXPECT_TRUE(HasWildcards("FILE?.TXT"));
  EXPECT_FALSE(HasWildcards("README.TXT"));
}

}  // namespace
}  // namespace kolvare::testing
