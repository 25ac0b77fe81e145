// The sorted entry list: name fields as shown, name order, both link directions after inserts in
// every order, the first-character lookup and the paths handed to disk operations.
#include "catalogue/entry_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos/heap.h"
#include "tests/support/console_rig.h"

namespace kolvare::testing {
namespace {

// The whole fixed field is copied, padding included, so an expected value has to spell out its
// trailing spaces: FOO.ANS is followed by five.
std::string Shown(const FileEntry& entry) {
  return std::string(entry.name.begin(), entry.name.end());
}

// The file names along next from head, checking on the way that every prev leads back.
std::vector<std::string> Walk(const FileEntry* head) {
  std::vector<std::string> names;
  // Starting from null makes the first check demand that the head itself has no prev.
  const FileEntry* previous = nullptr;
  for (const FileEntry* entry = head; entry != nullptr; entry = entry->next) {
    EXPECT_EQ(entry->prev, previous) << entry->fileName;
    names.push_back(EntryFileName(*entry));
    previous = entry;
  }
  return names;
}

// Goes to the end along next, then returns along prev, putting each name in front. The result is
// in list order and can be compared with Walk directly. A prev link that is null too early gives a
// shorter list, and a null head gives an empty one.
std::vector<std::string> WalkBack(const FileEntry* head) {
  const FileEntry* last = head;
  while (last != nullptr && last->next != nullptr) last = last->next;
  std::vector<std::string> names;
  for (const FileEntry* entry = last; entry != nullptr; entry = entry->prev)
    names.insert(names.begin(), EntryFileName(*entry));
  return names;
}

// Each test gets its own fixture and so its own heap, which is why a test can check the free
// memory as an exact number.
class EntryListTest : public ::testing::Test {
 protected:
  FileEntry* Make(const std::string& name) { return NewEntry(heap, name); }
  // SortedInsert takes the head itself and replaces it when a name sorts first. A repeated name is
  // made but not linked, so the list can be shorter than names.
  FileEntry* BuildSorted(const std::vector<std::string>& names) {
    FileEntry* head = nullptr;
    for (const std::string& name : names) SortedInsert(head, Make(name));
    return head;
  }

  Heap heap;
};

struct ShownCase {
  std::string fileName;
  std::string shown;
};

class ShownNameTest : public EntryListTest, public ::testing::WithParamInterface<ShownCase> {};

// The field holds code page characters, not UTF-8 bytes. The full name must come back unchanged
// even where the field cuts it or shows a question mark.
TEST_P(ShownNameTest, ShowsTwelveCodePageCharactersAndKeepsTheFullName) {
  const FileEntry* entry = Make(GetParam().fileName);
  EXPECT_EQ(Shown(*entry), GetParam().shown);
  EXPECT_EQ(EntryFileName(*entry), GetParam().fileName);
}

// The accented e is two bytes in UTF-8 but one place in the field, 0x82, so caf\x82.ans fills
// eight places and takes four spaces. A character outside the code page gives one question mark,
// not one per byte, while the invalid bytes FF and FE give one each.
INSTANTIATE_TEST_SUITE_P(
    EntryList, ShownNameTest,
    ::testing::Values(ShownCase{"FOO.ANS", "FOO.ANS     "}, ShownCase{"README", "README      "},
                      ShownCase{"ABCDEFGH.ANS", "ABCDEFGH.ANS"},
                      ShownCase{"a-much-longer-name.ans", "a-much-longe"},
                      ShownCase{"caf\xC3\xA9.ans", "caf\x82.ans    "},
                      ShownCase{"\xE6\x97\xA5\xE6\x9C\xAC.ans", "??.ans      "},
                      ShownCase{"\xFF\xFE.a", "??.a        "},
                      // Smiley and bullet show as their bytes; the note would return.
                      ShownCase{"\xE2\x98\xBA\xE2\x80\xA2\xE2\x99\xAA.x", "\x01\x07?.x       "},
                      ShownCase{"bell\x07\x0A.ans", "bell??.ans  "}));

TEST_F(EntryListTest, EachNewEntryTakesTwentyFourBytesAndStartsUnlinked) {
  for (const char* name : {"A", "B", "C"}) {
    const FileEntry* entry = Make(name);
    EXPECT_EQ(entry->prev, nullptr);
    EXPECT_EQ(entry->next, nullptr);
  }
  // Three entries of 24 bytes take 72, so 65448 left means 65520 before the first.
  EXPECT_EQ(heap.FreeMemory(), 65448u);
}

// The sign is -1 when a sorts before b, 1 when after, and 0 when the names are equal, case
// included.
struct OrderCase {
  std::string a, b;
  int sign;
};

class CompareNamesTest : public EntryListTest, public ::testing::WithParamInterface<OrderCase> {};

// Only the sign of the result counts, so both answers are reduced to -1, 0 or 1. Swapping the
// arguments must turn the sign round, or the order would depend on which entry is asked first.
TEST_P(CompareNamesTest, OrdersAsDosThenBreaksCaseTies) {
  const OrderCase& c = GetParam();
  const int forward = CompareNames(*Make(c.a), *Make(c.b));
  const int backward = CompareNames(*Make(c.b), *Make(c.a));
  EXPECT_EQ((forward > 0) - (forward < 0), c.sign) << c.a << " vs " << c.b;
  EXPECT_EQ((backward > 0) - (backward < 0), -c.sign) << c.b << " vs " << c.a;
  // The folded keys the walks sort by give the same order.
  const auto keyed = [](const std::string& name) { return std::pair(FoldedFileName(name), name); };
  EXPECT_EQ((keyed(c.a) > keyed(c.b)) - (keyed(c.a) < keyed(c.b)), c.sign) << c.a << " vs " << c.b;
}

// The pair ba and _A settles that letters fold to capitals: b is 0x62 and would follow _ at 0x5F,
// while B at 0x42 comes before it. FOO and foo fold alike, so their own bytes decide and the
// capital goes first.
INSTANTIATE_TEST_SUITE_P(EntryList, CompareNamesTest,
                         ::testing::Values(OrderCase{"README", "README.TXT", -1},
                                           OrderCase{"readme", "README.TXT", -1},
                                           OrderCase{"abc", "ABD", -1}, OrderCase{"FOO", "foo", -1},
                                           OrderCase{"Foo.ans", "FOO.ANS", 1},
                                           OrderCase{"BA", "_A", -1}, OrderCase{"ba", "_A", -1},
                                           OrderCase{"Z", "\xC3\xA9", -1},
                                           OrderCase{"SAME", "SAME", 0}));

// Every order of arrival gives the same list, linked correctly both ways.
TEST_F(EntryListTest, SortedInsertInEveryOrderKeepsTheInvariants) {
  const std::vector<std::string> sorted{"B.ANS", "README", "readme", "README.TXT", "_X"};
  std::vector<std::string> arrival = sorted;
  // The permutations run only upwards from where they start, so the start must be plain byte
  // order. The list's order puts readme before README.TXT, and starting there would skip every
  // arrangement below it.
  std::sort(arrival.begin(), arrival.end());
  int orders = 0;
  do {
    const FileEntry* head = BuildSorted(arrival);
    ASSERT_EQ(Walk(head), sorted) << "order " << orders;
    ASSERT_EQ(WalkBack(head), sorted) << "order " << orders;
    ++orders;
  } while (std::next_permutation(arrival.begin(), arrival.end()));
  EXPECT_EQ(orders, 120);
}

// Linking once what arrived gives what inserting one by one gives, equal names included: the same
// entries linked in the same order, the same ones left unlinked. Three names alike in their first
// 8 characters, in case only or in what follows, are put in order by the rest.
TEST_F(EntryListTest, LinkSortedGivesTheListOfSortedInsertInEveryOrder) {
  // In sorted order, where the permutations start.
  std::vector<std::string> arrival{"B",        "B", "LONGNAME",  "LONGNAME.X",
                                   "LONGNAMF", "b", "longname.x"};
  // The two lists hold different entries, so pointers cannot be compared. Each entry becomes its
  // place in the arrival instead, which also tells the two entries named B apart.
  const auto arrivalIndexes = [](const FileEntry* head, const std::vector<FileEntry*>& made) {
    std::vector<long> indexes;
    for (const FileEntry* entry = head; entry != nullptr; entry = entry->next)
      indexes.push_back(std::find(made.begin(), made.end(), entry) - made.begin());
    return indexes;
  };
  int orders = 0;
  do {
    std::vector<FileEntry*> inserted;
    std::vector<FileEntry*> gathered;
    for (const std::string& name : arrival) {
      inserted.push_back(Make(name));
      gathered.push_back(Make(name));
    }
    FileEntry* insertedHead = nullptr;
    for (FileEntry* entry : inserted) SortedInsert(insertedHead, entry);
    FileEntry* linkedHead = nullptr;
    LinkSorted(linkedHead, gathered);
    ASSERT_EQ(arrivalIndexes(linkedHead, gathered), arrivalIndexes(insertedHead, inserted))
        << "order " << orders;
    ASSERT_EQ(WalkBack(linkedHead), Walk(linkedHead)) << "order " << orders;
    ++orders;
  } while (std::next_permutation(arrival.begin(), arrival.end()));
  // Seven names have 5040 orders, but swapping the two equal B names gives no new one, which
  // leaves half.
  EXPECT_EQ(orders, 2520);
}

TEST_F(EntryListTest, InsertingIntoAnEmptyListMakesTheHead) {
  FileEntry* head = nullptr;
  FileEntry* only = Make("ONLY");
  SortedInsert(head, only);
  EXPECT_EQ(head, only);
  EXPECT_EQ(only->prev, nullptr);
  EXPECT_EQ(only->next, nullptr);
}

// The entry left out must also stay untouched: a prev pointing into the list would mean it was
// half linked.
TEST_F(EntryListTest, AnEqualNameAtTheEndIsNotLinked) {
  FileEntry* head = BuildSorted({"A", "B"});
  FileEntry* again = Make("B");
  SortedInsert(head, again);
  EXPECT_EQ(Walk(head), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(again->prev, nullptr);
}

// When D is appended the head is A with C behind it, yet D must land after C, so the append goes
// to the end of the list. B is then put in through A's own next, which has to be changed in place.
TEST_F(EntryListTest, InsertBeforeAndAppendAfterLinkBothWays) {
  FileEntry* head = nullptr;
  AppendAfter(head, Make("C"));
  InsertBefore(head, Make("A"));
  AppendAfter(head, Make("D"));
  InsertBefore(head->next, Make("B"));  // the link into C
  EXPECT_EQ(Walk(head), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(WalkBack(head), (std::vector<std::string>{"A", "B", "C", "D"}));
}

struct InitialCase {
  std::vector<std::string> names;
  int startIndex;
  char initial;
  bool found;
};

class HasInitialTest : public EntryListTest, public ::testing::WithParamInterface<InitialCase> {};

TEST_P(HasInitialTest, LooksFromTheStartOnIgnoringCase) {
  const InitialCase& c = GetParam();
  const FileEntry* start = BuildSorted(c.names);
  // The index counts entries in sorted order, not in the order the case names them. With no names
  // the start stays null, and the lookup has to answer false for it.
  for (int i = 0; i < c.startIndex; ++i) start = start->next;
  EXPECT_EQ(HasInitial(start, static_cast<std::uint8_t>(c.initial)), c.found);
}

// Looking for A from index 1 finds nothing although ART is in the list: the lookup does not wrap
// round to entries before its start.
INSTANTIATE_TEST_SUITE_P(EntryList, HasInitialTest,
                         ::testing::Values(InitialCase{{"ART", "BOX", "CAT"}, 0, 'Q', false},
                                           InitialCase{{"ART", "BOX", "QUIT"}, 0, 'Q', true},
                                           InitialCase{{"art", "box", "quit"}, 0, 'Q', true},
                                           InitialCase{{"ART", "BOX"}, 0, 'b', true},
                                           InitialCase{{"ART", "BOX", "CAT"}, 1, 'A', false},
                                           InitialCase{{"1ST", "ART"}, 0, '1', true},
                                           InitialCase{{}, 0, 'A', false}));

// The directory and name are joined as they are, so the directory must bring its own slash. The
// name has 15 characters, more than the shown field holds, and must still come whole.
TEST_F(EntryListTest, EntryPathIsTheListDirectoryAndTheFullName) {
  EntryList list;
  list.listDirectory = "art/";
  EXPECT_EQ(EntryPath(list, *Make("A Long Name.ans")), "art/A Long Name.ans");
  list.listDirectory.clear();
  EXPECT_EQ(EntryPath(list, *Make("README")), "README");
}

}  // namespace
}  // namespace kolvare::testing
