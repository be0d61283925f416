// SymtTest.cpp - symbol tables: keys and base, special slots, lookup chains, array operations,
// sorting, the table registry and the argument and dialog-variable kinds.
#include "script/engine/symbols/Symt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "script/engine/values/IFunction.h"
#include "script/engine/values/OBVal.h"

using QNB::OBVal;

namespace {

// Builds symbol tables by hand, changes them and compares the outcome with literal values, with a
// standard container or with a second, more general path through the same table. Each table is
// held by an OBVal, and the tests work on the reference TableOf takes from it, so the holder has
// to outlive the reference. Names, array indices and special slots share one integer key space and
// go through the same calls. Calls that leave the table, for the global table, node values,
// comparisons and bindings, go through hooks that the fixture points at g_symtWorld. Hooks and
// language mode are process-wide, so they are set before each test and put back after it.
int32_t SymtTestKey(const char* name) { return QNB::InternKey(name); }

// Stands for a script function in a value. Clone returns a fresh object and counts the call, which
// lets a test tell a cloned function from a shared one by both the count and the pointer.
class CSymtTestFunction : public QNB::IFunction {
public:
  // Shared by all instances and not reset by the fixture, so a test that counts clones sets it to
  // zero first.
  static int s_clones;
  IFunction* Clone() const override {
    ++s_clones;
    return new CSymtTestFunction();
  }
};
int CSymtTestFunction::s_clones = 0;

// Stand-ins for the layers the tables reach through their hooks. The context and node are
// never looked into; only their addresses travel.
struct SSymtTestWorld {
  // What the globalTable hook answers. It does not own the table: the test that sets it keeps the
  // holding value alive, and it is null for tests without a global table.
  Symt* global = nullptr;
  // The values the nodeValues hook hands out, in this order, in place of evaluating a node.
  std::vector<OBVal> nodeResults;
  // The context last passed to nodeValues, kept so that a test can tell an evaluation with a
  // context from one without.
  QNBExecContext* seenContext = nullptr;
  // Counts calls of the compare hook. A test that sorts several arrays sets it back to zero before
  // each sort.
  int comparisons = 0;
  int destroyedBindings = 0;
};
SSymtTestWorld g_symtWorld;

// The address of a static is non-null and the same on each call, so a test can compare what a hook
// received with what it passed in. It must not be dereferenced as a context.
QNBExecContext* SymtFakeContext() {
  static int context;
  return reinterpret_cast<QNBExecContext*>(&context);
}
TreeNode* SymtFakeNode() {
  static int node;
  return reinterpret_cast<TreeNode*>(&node);
}

// The lambdas capture nothing and reach the running test's state through g_symtWorld, so the same
// set of hooks serves each test.
SymtHooks SymtTestHooks() {
  SymtHooks hooks;
  hooks.globalTable = [](QNBExecContext&) { return g_symtWorld.global; };
  hooks.nodeValues = [](TreeNode&, QNBExecContext* context, void* argument, void (*sink)(void*, OBVal&)) {
    g_symtWorld.seenContext = context;
    // The sink gets the stored values themselves by reference, not copies, so a sink that moved
    // from them would change nodeResults.
    for (OBVal& value : g_symtWorld.nodeResults) sink(argument, value);
  };
  hooks.compareByNode = [](QNBExecContext*, TreeNode&, const OBVal& a, const OBVal& b) {
    ++g_symtWorld.comparisons;
    // The difference is returned and not just its sign, because the sort's pre-pass looks at the
    // size of the steps: 5, 2, 1 gives the steps 3 and 1, where bare signs would give 1 and 1 and
    // look even. The test values are small, so the subtraction can't overflow.
    return a.ToInt() - b.ToInt();
  };
  hooks.destroyBinding = [](Symt&) { ++g_symtWorld.destroyedBindings; };
  return hooks;
}

class SymtTest : public testing::Test {
protected:
  void SetUp() override {
    QNB::SetLanguageMode(QNB::kModeDefault);
    // Drops the global table, node results and counters of the test before, so counts start at
    // zero and no pointer to a freed table is left.
    g_symtWorld = SSymtTestWorld();
    // The hooks an earlier context installed are put back afterwards: they are installed once
    // per process, so a test binary that runs every suite needs them for the later ones.
    m_savedHooks = GetSymtHooks();
    SetSymtHooks(SymtTestHooks());
  }
  void TearDown() override {
    SetSymtHooks(m_savedHooks);
    QNB::SetLanguageMode(QNB::kModeDefault);
  }

  SymtHooks m_savedHooks;

  // A table held by a value, as every table referred to by another table must be.
  static OBVal NewTable(bool owned = false, const char* className = "Object") {
    // With owned set the table is entered in the registry and gets an object id; without it the id
    // is 0 and the registry does not know it. Tests that count registered tables depend on this
    // choice.
    return OBVal(new Symt(owned, SymtTestKey(className)));
  }
  // The value must hold a table, since nothing is checked here, and the reference is good only
  // while some value still holds that table.
  static Symt& TableOf(const OBVal& value) { return *value.GetObject(); }

  // Set wants a pointer it may write through, so the constant value is copied first. With flags 0
  // the table does not take that object over, which is why a local copy will do. The result is the
  // stored slot, or null where the table refuses the key.
  static OBVal* Store(Symt& table, int32_t key, const OBVal& value) {
    OBVal copy(value);
    return table.Set(key, &copy, 0);
  }
  // A hole is written as -1, so the lists stay aligned with the indices; test data for this helper
  // must therefore not contain -1 itself.
  static std::vector<int> Elements(Symt& table) {
    std::vector<int> out;
    for (int i = 0; i < table.Count(); ++i) {
      const OBVal* element = table.FindMember(i);
      out.push_back(element != nullptr ? element->ToInt() : -1);
    }
    return out;
  }
  // A failing ASSERT leaves this helper but not the test that called it; the failure is recorded
  // and the caller goes on with a shorter array.
  static void FillArray(Symt& table, const std::vector<int>& values) {
    for (const int v : values) ASSERT_TRUE(table.Append(OBVal(v)));
  }
};

TEST_F(SymtTest, UnshiftThenAppendThenShiftResetsTheBase) {
  OBVal holder = NewTable(false, "Array");
  Symt& table = TableOf(holder);
  // The front insertion comes first, into an empty table, so the following append has to find the
  // right end from a base that an unshift has set.
  ASSERT_TRUE(table.Unshift(OBVal("a")));
  ASSERT_TRUE(table.Append(OBVal("b")));
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(table.FindMember(0)->GetString(), "a");
  EXPECT_EQ(table.FindMember(1)->GetString(), "b");
  ASSERT_TRUE(table.Unshift(OBVal("z")));
  EXPECT_EQ(table.FindMember(0)->GetString(), "z");
  EXPECT_EQ(table.FindMember(2)->GetString(), "b");

  OBVal out;
  ASSERT_TRUE(table.Shift(out));
  EXPECT_EQ(out.GetString(), "z");
  EXPECT_EQ(table.FindMember(0)->GetString(), "a");
  // Two shifts in a row: the first takes "a", the second "b", and the table is empty.
  ASSERT_TRUE(table.Shift(out));
  ASSERT_TRUE(table.Shift(out));
  EXPECT_EQ(out.GetString(), "b");
  EXPECT_TRUE(table.IsEmpty());
  // An empty table answers false to both ends instead of handing out an undefined value.
  EXPECT_FALSE(table.Shift(out));
  EXPECT_FALSE(table.Pop(out));
  ASSERT_TRUE(table.Append(OBVal(1)));
  // GetMembers shows the raw keys, while FindMember takes indices relative to the base. Once the
  // table has been emptied, the next element must sit at the initial base again, whatever the
  // earlier unshifts and shifts did to it.
  EXPECT_EQ(table.GetMembers().begin()->first, Symt::kInitialBase);
}

TEST_F(SymtTest, HolesCountUntilCompacted) {
  OBVal holder = NewTable(false, "Array");
  Symt& table = TableOf(holder);
  Store(table, 0, OBVal(10));
  Store(table, 5, OBVal(50));
  // The count is the highest index plus one, not the number of stored members: two members at 0
  // and 5 count as 6.
  EXPECT_EQ(table.Count(), 6);
  EXPECT_EQ(table.FindMember(3), nullptr);
  // Compacting closes the gaps and keeps the order, so 50 moves from index 5 to index 1.
  table.Compact();
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(Elements(table), (std::vector<int>{10, 50}));

  // Undefined elements go too.
  QNB::SetLanguageMode(QNB::kModeEcmaWord);
  OBVal undefinedValue;
  undefinedValue.SetUndefined();
  // Unlike a hole, an undefined element is a stored member, yet it is dropped as well: 30 moves
  // from index 3 to index 2.
  Store(table, 2, undefinedValue);
  Store(table, 3, OBVal(30));
  table.Compact();
  EXPECT_EQ(Elements(table), (std::vector<int>{10, 50, 30}));
}

// Reading an array in index order is served from the member found last; every change of the
// table's shape between two reads must leave the reads exact (and, under ASan, never touch a
// member that is gone). A plain map of index to value is the reference.
TEST_F(SymtTest, IndexOrderReadsFollowEveryShapeChange) {
  OBVal holder = NewTable(false, "Array");
  Symt& table = TableOf(holder);
  // Holds indices as a script sees them, without any base. A missing key is a hole, and the last
  // key gives the count.
  std::map<int, int> model;
  bool named = false;
  const int32_t nameKey = SymtTestKey("name");
  // Pop, shift and reverse succeed only on a table that has elements and no named member; the
  // operations below use this both as the expected answer and to decide whether the model changes.
  const auto pure = [&] { return !named && !model.empty(); };
  const auto check = [&](int step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int count = model.empty() ? 0 : model.rbegin()->first + 1;
    // A named member is counted too, so with one present the table's count differs from the
    // model's and is left out; the reads by index must hold all the same.
    if (!named) {
      EXPECT_EQ(table.Count(), count);
    }
    const auto expect = [&](int i) {
      // The index is the model's. Where the model has no entry, whether a hole or a place past the
      // end, the table must answer null and not a neighbouring member.
      const OBVal* element = table.FindMember(i);
      const auto found = model.find(i);
      if (found == model.end()) {
        EXPECT_EQ(element, nullptr) << "index " << i;
      } else {
        ASSERT_NE(element, nullptr) << "index " << i;
        EXPECT_EQ(element->ToInt(), found->second) << "index " << i;
      }
    };
    // The first pass moves forward, where the member found last helps, and runs two places past
    // the last index.
    for (int i = 0; i <= count + 1; ++i) expect(i);
    // The second pass goes backwards, so each read asks for a place in front of the one found
    // last.
    for (int i = count + 1; i >= 0; --i) expect(i);
    // Then a jump into the middle and one step on, to see that a kept position is also right when
    // the walk did not begin at the front.
    expect(count / 2);
    expect(count / 2 + 1);
  };
  // A fixed seed makes the run repeatable, so the step number in a failure message leads to the
  // same state again.
  std::mt19937 random(7);
  // Each stored value is new, so an element found at the wrong index can't match by accident.
  int nextValue = 1;
  for (int step = 0; step < 600; ++step) {
    const int count = model.empty() ? 0 : model.rbegin()->first + 1;
    OBVal out;
    switch (random() % 11) {
      case 0:
      case 1:
      case 2:  // append
        Store(table, count, OBVal(nextValue));
        model[count] = nextValue++;
        break;
      case 3: {  // overwrite, fill a hole or make one beyond the end
        // The range goes from 0 to count + 2. With a count of 4, the indices 0 to 3 overwrite or
        // fill, 4 appends, and 5 or 6 leaves a hole.
        const int index = static_cast<int>(random() % static_cast<unsigned>(count + 3));
        Store(table, index, OBVal(nextValue));
        model[index] = nextValue++;
        break;
      }
      case 4: {
        // The range includes count itself, one past the last element, so erasing an absent member
        // is covered too. Erasing the last member also drops the holes in front of it from the
        // count: with members at 0 and 5, erasing 5 takes the count from 6 to 1.
        const int index = static_cast<int>(random() % static_cast<unsigned>(count + 1));
        table.Erase(index);
        model.erase(index);
        break;
      }
      case 5:
        // The answer is checked in each state, also where the call has to be refused. The model
        // then loses its highest member, so popping from members at 0 and 5 leaves a count of 1.
        EXPECT_EQ(table.Pop(out), pure());
        if (pure()) model.erase(std::prev(model.end()));
        break;
      case 6:
        EXPECT_EQ(table.Shift(out), pure());
        if (pure()) {
          // Index 0 falls out whether it is a member or a hole, and the rest move down by one:
          // members at 0 and 5 become a single member at 4.
          std::map<int, int> shifted;
          for (const auto& [index, value] : model) {
            if (index > 0) shifted[index - 1] = value;
          }
          model.swap(shifted);
        }
        break;
      case 7: {
        // An empty table accepts an unshift, so the condition here is the missing name alone and
        // not pure.
        const bool accepted = !named;
        EXPECT_EQ(table.Unshift(OBVal(nextValue)), accepted);
        if (accepted) {
          std::map<int, int> moved;
          for (const auto& [index, value] : model) moved[index + 1] = value;
          moved[0] = nextValue++;
          model.swap(moved);
        }
        break;
      }
      case 8:
        EXPECT_EQ(table.Reverse(), pure());
        if (pure()) {
          std::map<int, int> reversed;
          // An element goes from i to count - 1 - i, holes included: with a count of 6, members at
          // 1 and 5 end at 4 and 0. The count was taken before the operation, as the step
          // requires.
          for (const auto& [index, value] : model) reversed[count - 1 - index] = value;
          model.swap(reversed);
        }
        break;
      case 9:
        // Compacting is tried only on a table without names, because the model has nothing to say
        // about what it does to one with them.
        if (pure()) {
          table.Compact();
          std::map<int, int> compacted;
          int next = 0;
          for (const auto& [index, value] : model) compacted[next++] = value;
          model.swap(compacted);
        }
        break;
      default:  // a name makes the table no array until it goes again
        if (named) {
          table.Erase(nameKey);
        } else {
          Store(table, nameKey, OBVal(0));
        }
        // Flips after the table was changed, so the name stays for some steps and the refusals of
        // pop, shift, unshift and reverse get tested in between.
        named = !named;
        break;
    }
    check(step);
    // After the first difference table and model have parted, and each later step would fail as
    // well, so the run stops at the step that caused it.
    if (HasFatalFailure() || HasFailure()) return;
  }
}

TEST_F(SymtTest, NamedMembersMakeATableNoArray) {
  OBVal holder = NewTable();
  Symt& table = TableOf(holder);
  Store(table, SymtTestKey("name"), OBVal("x"));
  Store(table, 0, OBVal(1));
  Store(table, 1, OBVal(2));
  // With a named member the count is the number of members, here one name and two indices, and no
  // longer the highest index plus one.
  EXPECT_EQ(table.Count(), 3);
  // A marker value: the refused calls below must leave the output as it was, which the check for
  // 77 shows.
  OBVal out(77);
  EXPECT_FALSE(table.Pop(out));
  EXPECT_FALSE(table.Shift(out));
  EXPECT_FALSE(table.Append(OBVal(3)));
  EXPECT_FALSE(table.Unshift(OBVal(3)));
  EXPECT_EQ(out.ToInt(), 77);
  EXPECT_EQ(table.Count(), 3);
  // Names sort before indices.
  EXPECT_LT(table.GetMembers().begin()->first, 0);
}

TEST_F(SymtTest, ShiftOfAHoleGivesUndefinedAndRenumbers) {
  QNB::SetLanguageMode(QNB::kModeEcmaWord);
  OBVal holder = NewTable(false, "Array");
  Symt& table = TableOf(holder);
  // Index 0 is left out on purpose: the array has a count of 3 and begins with a hole.
  Store(table, 1, OBVal(11));
  Store(table, 2, OBVal(22));
  OBVal out(5);
  // The hole is an element of its own here: the shift succeeds, replaces the 5 with undefined, and
  // 11 and 22 move from 1 and 2 to 0 and 1.
  ASSERT_TRUE(table.Shift(out));
  EXPECT_TRUE(out.IsUndefined());
  EXPECT_EQ(Elements(table), (std::vector<int>{11, 22}));
  ASSERT_TRUE(table.Pop(out));
  EXPECT_EQ(out.ToInt(), 22);
  EXPECT_EQ(table.Count(), 1);
}

TEST_F(SymtTest, IndicesBeyondTheStoredRangeAreRefused) {
  OBVal holder = NewTable(false, "Array");
  Symt& table = TableOf(holder);
  // The refusal is told by the null slot, and no trace of the member may be left in the table.
  EXPECT_EQ(Store(table, 0x7ffffff0, OBVal(1)), nullptr);
  EXPECT_TRUE(table.IsEmpty());
  EXPECT_NE(Store(table, 0x3ffffffe, OBVal(1)), nullptr);
  // The index 0x3ffffffe plus one is 0x3fffffff. The table holds one member, since the count comes
  // from the highest index and not from storage for each place.
  EXPECT_EQ(table.Count(), 0x3fffffff);
}

TEST_F(SymtTest, AssignmentNeverWritesThroughThePrototype) {
  OBVal proto = NewTable();
  Store(TableOf(proto), SymtTestKey("x"), OBVal(1));
  OBVal object = NewTable();
  Symt& table = TableOf(object);
  OBVal protoCopy(proto);
  ASSERT_NE(table.Set(Symt::KeyOfSpecialSlot(Symt::kSlotPrototype), &protoCopy, 0), nullptr);
  // Lookup follows the prototype and finds its 1, while FindOwn with kOwnOnly stays in the
  // object's own members and finds nothing.
  EXPECT_EQ(table.Lookup(SymtTestKey("x"), 0, nullptr)->ToInt(), 1);
  EXPECT_EQ(table.FindOwn(SymtTestKey("x"), Symt::kOwnOnly), nullptr);

  // The store makes a member of the object's own, which from now on hides the inherited one.
  // Writing to the slot found by a lookup instead would have changed x for each object with this
  // prototype.
  Store(table, SymtTestKey("x"), OBVal(2));
  EXPECT_EQ(table.Lookup(SymtTestKey("x"), 0, nullptr)->ToInt(), 2);
  EXPECT_EQ(TableOf(proto).FindMember(SymtTestKey("x"))->ToInt(), 1);
  EXPECT_EQ(table.Count(), 1);  // the special slot is not a member
}

TEST_F(SymtTest, PrototypeIsSearchedBeforeParent) {
  OBVal proto = NewTable();
  OBVal parent = NewTable();
  Store(TableOf(proto), SymtTestKey("y"), OBVal(1));
  Store(TableOf(parent), SymtTestKey("y"), OBVal(2));
  Store(TableOf(parent), SymtTestKey("z"), OBVal(3));
  OBVal object = NewTable();
  Symt& table = TableOf(object);
  // The parent is set before the prototype, so the order in which the two were added can't be what
  // gives the prototype precedence. The name y is in both and gives the prototype's 1; z is in the
  // parent alone and is found there as 3.
  Store(table, Symt::KeyOfSpecialSlot(Symt::kSlotParent), parent);
  Store(table, Symt::KeyOfSpecialSlot(Symt::kSlotPrototype), proto);
  EXPECT_EQ(table.FindOwn(SymtTestKey("y"), 0)->ToInt(), 1);
  EXPECT_EQ(table.FindOwn(SymtTestKey("z"), 0)->ToInt(), 3);
  EXPECT_EQ(table.FindOwn(SymtTestKey("missing"), 0), nullptr);
}

// The own-member shortcut of a walk answers only where FindOwn's first answer is that member;
// everywhere else it leaves the answer to FindOwn.
TEST_F(SymtTest, FindOwnMemberFirstAnswersOnlyWhatFindOwnAnswersFirst) {
  OBVal proto = NewTable();
  Store(TableOf(proto), SymtTestKey("inherited"), OBVal(1));
  OBVal object = NewTable();
  Symt& table = TableOf(object);
  Store(table, SymtTestKey("own"), OBVal(2));
  Store(table, 3, OBVal(4));
  Store(table, Symt::KeyOfSpecialSlot(Symt::kSlotPrototype), proto);
  // Compares slots and not values: the shortcut has to return the same stored object that FindOwn
  // returns.
  EXPECT_EQ(table.FindOwnMemberFirst(SymtTestKey("own")), table.FindOwn(SymtTestKey("own"), 0));
  EXPECT_EQ(table.FindOwnMemberFirst(3), table.FindOwn(3, 0));
  // Without this check the line above would also pass if both calls found nothing.
  EXPECT_NE(table.FindOwnMemberFirst(3), nullptr);
  // Null from the shortcut does not mean that the name is missing, only that the full search has
  // to decide; FindOwn would find this one in the prototype.
  EXPECT_EQ(table.FindOwnMemberFirst(SymtTestKey("inherited")), nullptr);
  EXPECT_EQ(table.FindOwnMemberFirst(SymtTestKey("missing")), nullptr);
  EXPECT_EQ(table.FindOwnMemberFirst(Symt::KeyOfSpecialSlot(Symt::kSlotPrototype)), nullptr);

  // A table that reads by rules of its own: a dialog variable is never taken from the map.
  QNB::DlgvarMap variables{{"NAME", "Bob"}};
  OBVal holder(new QNB::DlgvarSymt(&variables, SymtTestKey("PostVars")));
  OBVal stray("stray");
  (void)TableOf(holder).InsertNew(&stray, SymtTestKey("NAME"), 0);
  EXPECT_EQ(TableOf(holder).FindOwnMemberFirst(SymtTestKey("NAME")), nullptr);
  EXPECT_EQ(TableOf(holder).FindOwn(SymtTestKey("NAME"), 0)->GetString(), "Bob");
}

TEST_F(SymtTest, ATableIsNeverItsOwnPrototypeAndCyclesEndTheSearch) {
  OBVal a = NewTable();
  OBVal self(a);
  // The refusal shows as a null slot, and the check after it makes sure that no prototype was left
  // behind.
  EXPECT_EQ(TableOf(a).Set(Symt::KeyOfSpecialSlot(Symt::kSlotPrototype), &self, 0), nullptr);
  EXPECT_EQ(TableOf(a).GetPrototype(), nullptr);

  OBVal b = NewTable();
  Store(TableOf(a), Symt::KeyOfSpecialSlot(Symt::kSlotPrototype), b);
  Store(TableOf(b), Symt::KeyOfSpecialSlot(Symt::kSlotPrototype), a);
  // With the parent slot set as well, there are two ways back from b to a, so the search has to
  // end on both kinds of link.
  Store(TableOf(b), Symt::KeyOfSpecialSlot(Symt::kSlotParent), a);
  // The name exists nowhere, so the search has to visit the whole cycle; a walk that did not
  // notice a table it had been in would not return.
  EXPECT_EQ(TableOf(a).Lookup(SymtTestKey("nowhere"), 0, nullptr), nullptr);
  Symt::EnumerationMap keys;
  EXPECT_NE(TableOf(a).Enumerate(keys, false, true), nullptr);
  // The cycle has to be broken by hand: both prototypes hold the other.
  TableOf(a).Erase(Symt::KeyOfSpecialSlot(Symt::kSlotPrototype));
  TableOf(b).Clear();
}

TEST_F(SymtTest, OuterScopesAndTheGlobalTable) {
  OBVal global = NewTable();
  g_symtWorld.global = &TableOf(global);
  OBVal outer = NewTable();
  Store(TableOf(outer), SymtTestKey("shared"), OBVal(1));
  Store(TableOf(global), SymtTestKey("g"), OBVal(9));
  OBVal scope = NewTable();
  Symt& table = TableOf(scope);
  table.SetOuter(&outer);

  EXPECT_EQ(table.Lookup(SymtTestKey("shared"), 0, nullptr)->ToInt(), 1);
  EXPECT_EQ(table.Lookup(SymtTestKey("shared"), Symt::kNoOuter, nullptr), nullptr);
  // Without a context there is no global table to ask for, so the name is not found although the
  // global table has it.
  EXPECT_EQ(table.Lookup(SymtTestKey("g"), 0, nullptr), nullptr);
  EXPECT_EQ(table.Lookup(SymtTestKey("g"), 0, SymtFakeContext())->ToInt(), 9);
  // The context is there, but the flag keeps the search out of the global table.
  EXPECT_EQ(table.Lookup(SymtTestKey("g"), Symt::kNoGlobal, SymtFakeContext()), nullptr);

  // An existing outer name and a global are changed where they live.
  OBVal two(2);
  // Put changes the variable where it is found, unlike Set, which writes into the table it is
  // called on. So outer's shared goes from 1 to 2, then the global g from 9 to 2, and the scope
  // itself stays empty.
  table.Put(SymtTestKey("shared"), &two, 0, SymtFakeContext());
  EXPECT_EQ(TableOf(outer).FindMember(SymtTestKey("shared"))->ToInt(), 2);
  table.Put(SymtTestKey("g"), &two, 0, SymtFakeContext());
  EXPECT_EQ(TableOf(global).FindMember(SymtTestKey("g"))->ToInt(), 2);
  EXPECT_TRUE(table.IsEmpty());
}

// One cache is asked the same question after every change that can make a kept answer stale;
// each answer must be the fresh one (the value, or none), and the one Lookup gives.
TEST_F(SymtTest, CachedLookupsSeeEveryChange) {
  const int32_t k = SymtTestKey("k");
  const int32_t prototypeKey = Symt::KeyOfSpecialSlot(Symt::kSlotPrototype);
  OBVal global = NewTable();
  g_symtWorld.global = &TableOf(global);
  // Held by pointer so that one of the steps can free the table and build another in its place,
  // perhaps at the same address.
  auto scope = std::make_unique<OBVal>(NewTable());
  OBVal proto = NewTable();
  Store(TableOf(proto), k, OBVal(4));
  OBVal otherProto = NewTable();
  Store(TableOf(otherProto), k, OBVal(5));
  OBVal outer = NewTable();
  Store(TableOf(outer), k, OBVal(6));
  OBVal otherOuter = NewTable();
  Store(TableOf(otherOuter), k, OBVal(12));
  OBVal globalProto = NewTable();
  Store(TableOf(globalProto), k, OBVal(7));

  // The steps are not independent: each one changes the state the previous ones left, so inserting
  // or reordering one shifts the expected values after it.
  struct SStep {
    const char* name;
    std::function<void()> change;
    int expected;  // -1: not found
  };
  // Each source has its own number, so the expected value tells which table answered: 4 and 5 are
  // the two prototypes, 6 and 12 the two outer objects, 7 the global table's prototype. Where the
  // own value is released but its slot kept, the answer is 0 and not the outer 12, because an
  // empty slot still hides what lies behind it.
  const std::vector<SStep> steps = {
      {"nowhere", [] {}, -1},
      {"made in the global table", [&] { Store(TableOf(global), k, OBVal(1)); }, 1},
      {"global value changed in place", [&] { TableOf(global).FindMember(k)->SetInt(2); }, 2},
      {"an own member shadows the global", [&] { Store(TableOf(*scope), k, OBVal(3)); }, 3},
      {"the own member erased", [&] { TableOf(*scope).Erase(k); }, 2},
      {"a prototype added", [&] { Store(TableOf(*scope), prototypeKey, proto); }, 4},
      {"the prototype replaced", [&] { Store(TableOf(*scope), prototypeKey, otherProto); }, 5},
      {"an own member over the prototype's", [&] { Store(TableOf(*scope), k, OBVal(8)); }, 8},
      {"the prototype and the member removed",
       [&] {
         // Both go in one step: k falls through the scope and its former prototype to the global
         // table, which still holds 2.
         TableOf(*scope).Erase(prototypeKey);
         TableOf(*scope).Erase(k);
       },
       2},
      {"an outer object added", [&] { TableOf(*scope).SetOuter(&outer); }, 6},
      {"the outer object replaced", [&] { TableOf(*scope).SetOuter(&otherOuter); }, 12},
      {"an own member over the outer one",
       [&] {
         OBVal value(13);
         ASSERT_NE(TableOf(*scope).Insert(k, &value, 0), nullptr);
       },
       13},
      {"the own value released, its slot kept", [&] { ASSERT_TRUE(TableOf(*scope).ReleaseMemberValues()); },
       0},
      {"the kept slot erased", [&] { TableOf(*scope).Erase(k); }, 12},
      {"the outer object removed", [&] { TableOf(*scope).SetOuter(nullptr); }, 2},
      {"erased from the global table", [&] { TableOf(global).Erase(k); }, -1},
      {"the global table gains a prototype", [&] { Store(TableOf(global), prototypeKey, globalProto); }, 7},
      {"the scope cleared and filled again",
       [&] {
         // The same table and the same name, but the slot that held 9 is gone after Clear; an
         // answer kept from before would point to a freed member.
         Store(TableOf(*scope), k, OBVal(9));
         TableOf(*scope).Clear();
         Store(TableOf(*scope), k, OBVal(10));
       },
       10},
      {"the scope freed, a new one made in its place",
       [&] {
         // The old table is freed before the new one is made, so the new one may get the same
         // address. A cache that knew its table by the address alone would then take the old
         // answer for a fresh one.
         scope.reset();
         scope = std::make_unique<OBVal>(NewTable());
         Store(TableOf(*scope), k, OBVal(11));
       },
       11},
      {"the scope reads through meta handlers", [&] { TableOf(*scope).SetFlags(Symt::kFlagMeta); }, 11},
      {"the global table cleared",
       [&] {
         // The scope's own 11 has to go too, or it would hide what the change to the global table
         // does.
         TableOf(*scope).Clear();
         TableOf(global).Clear();
       },
       -1},
  };
  // One cache serves the whole run; a fresh one for each step would have no old answer that could
  // go stale.
  CLookupCache cache;
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    // Twice: the answer that fills the cache and the one read from it.
    for (int round = 0; round < 2; ++round) {
      Symt& table = TableOf(*scope);
      const OBVal* cached = table.LookupCached(k, 0, SymtFakeContext(), cache);
      // Compared as pointers, so the cache must give the very slot that a full lookup finds, and
      // not one of equal value.
      EXPECT_EQ(cached, table.Lookup(k, 0, SymtFakeContext()));
      EXPECT_EQ(cached != nullptr ? cached->ToInt() : -1, step.expected);
    }
  }
}

// An on-demand "this" is made by the reading lookup, and its slot is then kept.
TEST_F(SymtTest, CachedLookupsMakeTheOnDemandThisOnce) {
  OBVal global = NewTable();
  g_symtWorld.global = &TableOf(global);
  OBVal scope = NewTable();
  Symt& table = TableOf(scope);
  table.SetFlags(Symt::kFlagThisOnDemand);
  const int32_t thisKey = Symt::KeyOfSpecialSlot(Symt::kSlotThis);
  // Filled while the slot does not exist and asked again at the end, so this cache must not keep
  // its first "not found".
  CLookupCache cache;
  EXPECT_EQ(table.LookupCached(thisKey, Symt::kNoThisCreation, SymtFakeContext(), cache), nullptr);
  EXPECT_EQ(table.GetSpecial(Symt::kSlotThis), nullptr);
  // A second cache makes the slot, so the first one isn't told of the change by a call of its own.
  CLookupCache creating;
  const OBVal* made = table.LookupCached(thisKey, 0, SymtFakeContext(), creating);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made, table.GetSpecial(Symt::kSlotThis));
  EXPECT_EQ(table.LookupCached(thisKey, 0, SymtFakeContext(), creating), made);
  // Creation is still forbidden here, but the slot now exists and is found: the flag prevents the
  // making, not the reading.
  EXPECT_EQ(table.LookupCached(thisKey, Symt::kNoThisCreation, SymtFakeContext(), cache), made);
}

TEST_F(SymtTest, UndeclaredNamesBecomeGlobalOnlyInFullEcmaMode) {
  OBVal global = NewTable();
  g_symtWorld.global = &TableOf(global);
  OBVal scope = NewTable();
  Symt& table = TableOf(scope);
  OBVal value(1);

  // In the default mode a name found nowhere is made in the table that Put was called on, even
  // with a global table at hand.
  table.Put(SymtTestKey("fresh"), &value, 0, SymtFakeContext());
  EXPECT_NE(table.FindMember(SymtTestKey("fresh")), nullptr);
  EXPECT_EQ(TableOf(global).FindMember(SymtTestKey("fresh")), nullptr);

  QNB::SetLanguageMode(QNB::kModeFullEcmaWord);
  // In full ECMA mode the same call makes the name in the global table and leaves the scope
  // without it.
  table.Put(SymtTestKey("other"), &value, 0, SymtFakeContext());
  EXPECT_EQ(table.FindMember(SymtTestKey("other")), nullptr);
  EXPECT_NE(TableOf(global).FindMember(SymtTestKey("other")), nullptr);
  // kNoGlobal keeps the new name in the scope even in full ECMA mode.
  table.Put(SymtTestKey("local"), &value, Symt::kNoGlobal, SymtFakeContext());
  EXPECT_NE(table.FindMember(SymtTestKey("local")), nullptr);
  QNB::SetLanguageMode(QNB::kModeEcmaWord);
  // The plain ECMA mode behaves like the default one here; the full mode alone sends new names to
  // the global table.
  table.Put(SymtTestKey("ecma"), &value, 0, SymtFakeContext());
  EXPECT_NE(table.FindMember(SymtTestKey("ecma")), nullptr);
}

TEST_F(SymtTest, SpecialSlots) {
  OBVal scope = NewTable();
  Symt& table = TableOf(scope);
  const int32_t thisKey = Symt::KeyOfSpecialSlot(Symt::kSlotThis);
  EXPECT_EQ(table.FindOwn(thisKey, 0), nullptr);
  table.SetFlags(Symt::kFlagThisOnDemand);
  // Forbidding the creation gives null although the flag is set, so a caller can look without
  // changing the table.
  EXPECT_EQ(table.FindOwn(thisKey, Symt::kNoThisCreation), nullptr);
  const OBVal* made = table.FindOwn(thisKey, 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetClassKey(), SymtTestKey("Object"));
  // The second reading returns the same slot, so the object behind "this" keeps its identity.
  EXPECT_EQ(table.FindOwn(thisKey, 0), made);
  // The slot just made is no member: the table still counts as empty.
  EXPECT_TRUE(table.IsEmpty());

  // The constructor slot keeps a clone of the function alone, not the value's table.
  CSymtTestFunction::s_clones = 0;
  OBVal function(new CSymtTestFunction());
  const int32_t constructorKey = Symt::KeyOfSpecialSlot(Symt::kSlotConstructor);
  OBVal* stored = table.Set(constructorKey, &function, 0);
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->HasFunction());
  // A different pointer together with a clone count of exactly 1 shows that the function was
  // copied once and not shared.
  EXPECT_NE(stored->GetFunction(), function.GetFunction());
  EXPECT_EQ(CSymtTestFunction::s_clones, 1);

  // Arguments and this take a handed-over value as it is.
  auto* arguments = new OBVal(NewTable(false, "Array"));
  // With kTakeOver the table keeps the very heap object it is given, which the equal pointer
  // shows. From here on it belongs to the table, and the test must not delete it.
  EXPECT_EQ(table.Insert(Symt::KeyOfSpecialSlot(Symt::kSlotArguments), arguments, Symt::kTakeOver),
            arguments);
  EXPECT_EQ(table.GetSpecial(Symt::kSlotArguments), arguments);
  table.Erase(Symt::KeyOfSpecialSlot(Symt::kSlotArguments));
  EXPECT_EQ(table.GetSpecial(Symt::kSlotArguments), nullptr);
}

TEST_F(SymtTest, InsertNewNeverReplaces) {
  OBVal holder = NewTable();
  Symt& table = TableOf(holder);
  OBVal first(1);
  OBVal* slot = table.InsertNew(&first, SymtTestKey("k"), 0);
  // The slot of the first value comes back and the 2 is not stored. The new object was handed over
  // with the call, so the test does nothing more with it.
  OBVal* again = table.InsertNew(new OBVal(2), SymtTestKey("k"), Symt::kTakeOver);
  EXPECT_EQ(again, slot);
  EXPECT_EQ(slot->ToInt(), 1);
  QNB::SetLanguageMode(QNB::kModeEcmaWord);
  // Without a value an undefined member is made under the name.
  EXPECT_TRUE(table.InsertNew(nullptr, SymtTestKey("u"), 0)->IsUndefined());
  // Get makes the member it does not find. Together with k and u this gives the count of 3 below.
  EXPECT_TRUE(table.Get("created")->IsUndefined());
  EXPECT_EQ(table.Count(), 3);
}

// InsertMoved shortcuts the heap copy handed over with kTakeOver only where no code of the
// table's own runs; every other table and key must end up exactly as the general path leaves it.
TEST_F(SymtTest, InsertMovedLeavesWhatAHandedOverCopyLeaves) {
  // Both dialog tables of a case write into this one map, so its contents have to be noted and
  // emptied between the two runs.
  QNB::DlgvarMap variables;
  const OBVal shared = NewTable();
  struct SCase {
    const char* name;
    // A factory and not a table, because each case needs two equal tables: one for the general
    // path and one for InsertMoved.
    std::function<OBVal()> makeTable;
    int32_t key;
    OBVal value;
    bool protectExisting;
  };
  const auto plain = [] { return NewTable(); };
  const auto arguments = [] { return OBVal(new QNB::ArgSymt(false, SymtTestKey("Array"))); };
  const auto dialog = [&variables] {
    // Making a dialog table empties the shared map, so variables of an earlier use don't leak into
    // the comparison.
    variables.clear();
    return OBVal(new QNB::DlgvarSymt(&variables, SymtTestKey("PostVars")));
  };
  const std::vector<SCase> cases = {
      {"text under a name", plain, SymtTestKey("k"), OBVal("abc"), false},
      {"object under a name", plain, SymtTestKey("k"), shared, false},
      {"number at an index", plain, 3, OBVal(7), false},
      {"prototype slot", plain, Symt::KeyOfSpecialSlot(Symt::kSlotPrototype), shared, false},
      {"this slot", plain, Symt::KeyOfSpecialSlot(Symt::kSlotThis), shared, false},
      {"write-protected member", plain, SymtTestKey("k"), OBVal("new"), true},
      {"arguments index", arguments, 0, OBVal("abc"), false},
      {"arguments name", arguments, SymtTestKey("k"), OBVal("abc"), false},
      {"dialog variable", dialog, SymtTestKey("NAME"), OBVal("Zed"), false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string expectedVariables;
    OBVal expectedTable = c.makeTable();
    OBVal actualTable = c.makeTable();
    // Prepares the table for the write-protected case with an existing member; the protection is
    // put on the stored slot, after the insertion, so the insertion itself is not hindered. Other
    // cases start with an empty table.
    const auto fill = [&c](Symt& table) {
      if (!c.protectExisting) return;
      OBVal old("old");
      table.Insert(c.key, &old, 0)->AddTypeFlags(OBVal::kWriteProtected);
    };
    fill(TableOf(expectedTable));
    OBVal given(c.value);
    // The reference run: a heap copy handed over by the general path. Its slot, type word, text
    // and table are what InsertMoved has to match.
    const OBVal* expected =
        TableOf(expectedTable).Insert(c.key, new OBVal(std::move(given)), Symt::kTakeOver);
    // The map is written out as text before it is cleared, since the second run fills the same map
    // again.
    for (const auto& [name, text] : variables) expectedVariables += name + "=" + text + ";";
    variables.clear();
    fill(TableOf(actualTable));
    // A copy, because InsertMoved may empty the value it is given, while the case still has to
    // serve as it stands.
    OBVal moved(c.value);
    const OBVal* actual = TableOf(actualTable).InsertMoved(c.key, moved);
    std::string actualVariables;
    for (const auto& [name, text] : variables) actualVariables += name + "=" + text + ";";

    // The slots lie in different tables, so their pointers can't be equal; what must agree is
    // whether the value was accepted.
    EXPECT_EQ(actual != nullptr, expected != nullptr);
    EXPECT_EQ(actualVariables, expectedVariables);
    // With no slot there is nothing more to compare. The dialog variables were compared before
    // this, so they are checked for refused values as well.
    if (expected == nullptr || actual == nullptr) continue;
    // The returned pointer must be the slot that a search finds, and not a value the table has
    // dropped or stored elsewhere.
    EXPECT_EQ(TableOf(actualTable).FindMember(c.key), actual);
    EXPECT_EQ(TableOf(expectedTable).FindMember(c.key), expected);
    EXPECT_EQ(TableOf(actualTable).GetMembers().size(), TableOf(expectedTable).GetMembers().size());
    EXPECT_EQ(actual->GetTypeWord(), expected->GetTypeWord());
    EXPECT_EQ(actual->GetString(), expected->GetString());
    // Equal pointers mean that both slots refer to the one table the value held, and not to a copy
    // of it.
    EXPECT_EQ(actual->GetSharedTable(), expected->GetSharedTable());
  }
}

TEST_F(SymtTest, SortingPrePass) {
  // The pre-pass compares neighbours, which takes one comparison fewer than there are values, and
  // the result tells how the sort ended. For 5, 3, 1 the steps are 2 and 2, so reversing is enough
  // and the result is 2; for 2, 1, 1, 0 they are 1, 0, 1, and the result is 1. An ascending array
  // gives -1, equal or single values give -2, and 0 means that a real sort was run.
  const struct {
    std::vector<int> values;
    std::vector<int> sorted;
    int result;
    int comparisons;  // -1: more than the pre-pass
  } cases[] = {
      {{1, 2, 3, 4}, {1, 2, 3, 4}, -1, 3},
      {{5, 3, 1}, {1, 3, 5}, 2, 2},   // the same positive step: reversed, no sort
      {{5, 2, 1}, {1, 2, 5}, 0, -1},  // positive steps that differ: sorted
      {{4, 4, 4}, {4, 4, 4}, -2, 2},
      {{2, 1, 1, 0}, {0, 1, 1, 2}, 1, 3},  // zeros do not disturb the common step
      {{7}, {7}, -2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.values.size() << " values, result " << c.result);
    OBVal holder = NewTable(false, "Array");
    FillArray(TableOf(holder), c.values);
    // Set back for each case, as the expected numbers are those of a single sort.
    g_symtWorld.comparisons = 0;
    EXPECT_EQ(TableOf(holder).Sort(SymtFakeContext(), SymtFakeNode()), c.result);
    EXPECT_EQ(Elements(TableOf(holder)), c.sorted);
    if (c.comparisons >= 0) {
      EXPECT_EQ(g_symtWorld.comparisons, c.comparisons);
    }
  }
}

TEST_F(SymtTest, QuicksortOrdersLargeArrays) {
  OBVal holder = NewTable(false, "Array");
  std::vector<int> values;
  unsigned seed = 12345;
  for (int i = 0; i < 2000; ++i) {
    seed = seed * 1103515245u + 12345u;
    // The values lie between 0 and 499, so 2000 of them contain many duplicates, which a partition
    // step has to cope with. The generator is written out here, and its unsigned arithmetic wraps
    // in a defined way, so the data are the same on each platform.
    values.push_back(static_cast<int>((seed >> 8) % 500));
  }
  FillArray(TableOf(holder), values);
  EXPECT_EQ(TableOf(holder).Sort(SymtFakeContext(), SymtFakeNode()), 0);
  // The standard sort gives the reference. Equal integers can't be told apart, so the order among
  // duplicates plays no part.
  std::sort(values.begin(), values.end());
  EXPECT_EQ(Elements(TableOf(holder)), values);

  // Descending data of distinct steps, the worst case for a first-element pivot.
  OBVal worst = NewTable(false, "Array");
  std::vector<int> descending;
  for (int i = 0; i < 3000; ++i) descending.push_back(3000 - i * (i % 2 + 1));
  FillArray(TableOf(worst), descending);
  TableOf(worst).Sort(SymtFakeContext(), SymtFakeNode());
  std::sort(descending.begin(), descending.end());
  EXPECT_EQ(Elements(TableOf(worst)), descending);
}

TEST_F(SymtTest, SortWithoutCompareNodeUsesCaseInsensitiveText) {
  OBVal holder = NewTable(false, "Array");
  Symt& table = TableOf(holder);
  for (const char* text : {"b", "A", "c", "B2"}) ASSERT_TRUE(table.Append(OBVal(text)));
  // With no node there is no script comparison, and the texts decide without regard to case: A, b,
  // B2, c. A comparison by character code would put B2 before b.
  EXPECT_EQ(table.Sort(nullptr, nullptr), 0);
  std::vector<CLunexString> texts;
  for (int i = 0; i < table.Count(); ++i) texts.push_back(table.FindMember(i)->GetString());
  EXPECT_EQ(texts, (std::vector<CLunexString>{"A", "b", "B2", "c"}));

  OBVal numbers = NewTable(false, "Array");
  FillArray(TableOf(numbers), {10, 9});
  TableOf(numbers).Sort(nullptr, nullptr);  // "10" orders before "9"
  EXPECT_EQ(Elements(TableOf(numbers)), (std::vector<int>{10, 9}));
}

TEST_F(SymtTest, EnumerateHidesInheritedNamesAndStopsAtMarkedPrototypes) {
  OBVal classProto = NewTable();
  Store(TableOf(classProto), SymtTestKey("deep"), OBVal(3));
  TableOf(classProto).SetFlags(Symt::kFlagStopEnumeration);
  OBVal proto = NewTable();
  Store(TableOf(proto), SymtTestKey("a"), OBVal(1));
  Store(TableOf(proto), SymtTestKey("b"), OBVal(1));
  Store(TableOf(proto), SymtTestKey("method"), OBVal(new CSymtTestFunction()));
  Store(TableOf(proto), Symt::KeyOfSpecialSlot(Symt::kSlotPrototype), classProto);
  OBVal object = NewTable();
  Symt& table = TableOf(object);
  // The object's own a hides the one in the prototype: the key is listed once, and its value is 2
  // and not 1.
  Store(table, SymtTestKey("a"), OBVal(2));
  table.SetFlags(Symt::kFlagThisOnDemand);
  // The look-up makes the this slot on demand; the slot itself is not needed.
  (void)table.FindOwn(Symt::KeyOfSpecialSlot(Symt::kSlotThis), 0);
  Store(table, Symt::KeyOfSpecialSlot(Symt::kSlotPrototype), proto);

  Symt::EnumerationMap keys;
  // The second argument leaves out functions, so method is missing. The walk ends in front of the
  // marked prototype, and the last table visited, proto, is returned.
  EXPECT_EQ(table.Enumerate(keys, true, false), &TableOf(proto));
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys.at(SymtTestKey("a"))->ToInt(), 2);
  EXPECT_EQ(keys.count(SymtTestKey("b")), 1u);

  keys.clear();
  // With functions allowed and the marked prototype included, method and deep join a and b, which
  // makes four keys, and the last table visited is the marked one.
  EXPECT_EQ(table.Enumerate(keys, false, true), &TableOf(classProto));
  EXPECT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys.count(Symt::KeyOfSpecialSlot(Symt::kSlotThis)), 0u);

  // Indices come out unshifted.
  OBVal array = NewTable(false, "Array");
  ASSERT_TRUE(TableOf(array).Unshift(OBVal(1)));
  ASSERT_TRUE(TableOf(array).Unshift(OBVal(0)));
  keys.clear();
  TableOf(array).Enumerate(keys, false, false);
  // Two unshifts have moved the base, but the keys handed out are 0 and 1, the indices a script
  // uses, and not the raw keys.
  EXPECT_EQ(keys.begin()->first, 0);
  EXPECT_EQ(keys.rbegin()->first, 1);
}

TEST_F(SymtTest, CopyFromMembersOnlyLeavesOutFunctionsAndObjects) {
  OBVal proto = NewTable();
  OBVal source = NewTable(false, "Thing");
  Symt& from = TableOf(source);
  Store(from, SymtTestKey("n"), OBVal(1));
  Store(from, SymtTestKey("f"), OBVal(new CSymtTestFunction()));
  Store(from, SymtTestKey("o"), NewTable());
  Store(from, Symt::KeyOfSpecialSlot(Symt::kSlotPrototype), proto);
  from.SetFlags(Symt::kFlagMeta);
  OBVal flagged(4);
  flagged.AddTypeFlags(0x100000);
  // A fresh table takes the member; the copy below is what is tested.
  (void)from.InsertNew(flagged.Clone(), SymtTestKey("flagged"), Symt::kTakeOver);

  OBVal membersOnly = NewTable();
  // With the second argument set, the function f, the object o, the prototype, the class and the
  // table's flags stay behind; of the four members only n and flagged arrive.
  TableOf(membersOnly).CopyFrom(from, true, false);
  EXPECT_EQ(TableOf(membersOnly).Count(), 2);
  EXPECT_NE(TableOf(membersOnly).FindMember(SymtTestKey("n")), nullptr);
  EXPECT_EQ(TableOf(membersOnly).GetPrototype(), nullptr);
  EXPECT_EQ(TableOf(membersOnly).GetClassKey(), SymtTestKey("Object"));
  // An empty target receives clones, which keep declaration flags.
  EXPECT_NE(TableOf(membersOnly).FindMember(SymtTestKey("flagged"))->GetTypeWord() & 0x100000, 0u);

  OBVal full = NewTable();
  // The target has an n of its own, so the copy takes the path for a filled table, and the 5 must
  // give way to the source's 1.
  Store(TableOf(full), SymtTestKey("n"), OBVal(5));
  TableOf(full).CopyFrom(from, false, true);
  EXPECT_EQ(TableOf(full).GetClassKey(), SymtTestKey("Thing"));
  EXPECT_TRUE(TableOf(full).TestFlags(Symt::kFlagMeta));
  ASSERT_NE(TableOf(full).GetPrototype(), nullptr);
  EXPECT_EQ(TableOf(full).GetPrototype()->GetObject(), &TableOf(proto));
  EXPECT_EQ(TableOf(full).FindMember(SymtTestKey("n"))->ToInt(), 1);
  // All four members arrive this time, f and o among them; the prototype has its own slot and does
  // not count.
  EXPECT_EQ(TableOf(full).Count(), 4);
  // A filled target is written through Insert: plain copies.
  EXPECT_EQ(TableOf(full).FindMember(SymtTestKey("flagged"))->GetTypeWord() & 0x100000, 0u);
}

TEST_F(SymtTest, CopyFromKeepsIndicesRelativeToEachBase) {
  OBVal source = NewTable(false, "Array");
  ASSERT_TRUE(TableOf(source).Append(OBVal(1)));
  ASSERT_TRUE(TableOf(source).Unshift(OBVal(0)));
  OBVal target = NewTable(false, "Array");
  ASSERT_TRUE(TableOf(target).Append(OBVal(7)));
  ASSERT_TRUE(TableOf(target).Unshift(OBVal(6)));
  ASSERT_TRUE(TableOf(target).Unshift(OBVal(5)));
  // Source and target have seen a different number of unshifts, so their bases differ by one, and
  // copying raw keys would land one place off. By index, 0 and 1 replace 5 and 6, and the 7 at
  // index 2 stays.
  TableOf(target).CopyFrom(TableOf(source), true, false);
  EXPECT_EQ(Elements(TableOf(target)), (std::vector<int>{0, 1, 7}));
}

TEST_F(SymtTest, CopyMaskedAndRemoveMarked) {
  OBVal source = NewTable();
  OBVal perInstance(1);
  perInstance.AddTypeFlags(0x100000);
  OBVal statics(2);
  statics.AddTypeFlags(0x200000);
  // A fresh table takes the members; the copy below is what is tested.
  (void)TableOf(source).InsertNew(perInstance.Clone(), SymtTestKey("inst"), Symt::kTakeOver);
  (void)TableOf(source).InsertNew(statics.Clone(), SymtTestKey("stat"), Symt::kTakeOver);
  Store(TableOf(source), SymtTestKey("plain"), OBVal(3));

  OBVal target = NewTable();
  // Only members whose type flags meet the mask are copied: inst has it, stat carries the other
  // flag and plain has none.
  TableOf(target).CopyMasked(TableOf(source), 0x100000);
  EXPECT_EQ(TableOf(target).Count(), 1);
  EXPECT_NE(TableOf(target).FindMember(SymtTestKey("inst")), nullptr);

  // Removes stat, whose flag is 0x200000, while inst with 0x100000 and plain stay.
  TableOf(source).RemoveMarked();
  EXPECT_EQ(TableOf(source).FindMember(SymtTestKey("stat")), nullptr);
  EXPECT_EQ(TableOf(source).Count(), 2);
}

TEST_F(SymtTest, SwapReverseAndGuard) {
  OBVal holder = NewTable(false, "Array");
  Symt& table = TableOf(holder);
  FillArray(table, {1, 2, 3});
  EXPECT_TRUE(table.SwapValues(0, 2));
  EXPECT_EQ(Elements(table), (std::vector<int>{3, 2, 1}));
  // Index 7 does not exist, so nothing is swapped and no member is made for it.
  EXPECT_FALSE(table.SwapValues(0, 7));
  // Leaves a hole at index 3, so the array is 3, 2, 1, hole, 5. Reversing mirrors the hole too: it
  // moves to index 1 and shows as -1.
  Store(table, 4, OBVal(5));
  EXPECT_TRUE(table.Reverse());
  EXPECT_EQ(Elements(table), (std::vector<int>{5, -1, 1, 2, 3}));

  EXPECT_TRUE(table.EnterGuard());
  // A second entry is refused while the first is open, and the check below shows that the refused
  // try left the counter at 1.
  EXPECT_FALSE(table.EnterGuard());
  EXPECT_EQ(table.GetFlags() & Symt::kGuardCounterMask, 1u);
  // The guard has to be released by clearing its counter bits; after that it can be entered again.
  table.ClearFlags(Symt::kGuardCounterMask);
  EXPECT_TRUE(table.EnterGuard());
}

TEST_F(SymtTest, RegistryFindsValuesOfTablesAndBreaksCycles) {
  // Other tables of the process may be registered already, so the checks below count from here and
  // not from zero.
  const size_t before = Symt::RegisteredCount();
  {
    OBVal owner = NewTable(true);
    OBVal member = NewTable(true);
    Store(TableOf(owner), SymtTestKey("child"), member);
    const int32_t id = TableOf(member).GetObjectId();
    EXPECT_NE(id, 0);
    EXPECT_EQ(Symt::TableOfId(id), &TableOf(member));
    const OBVal* found = Symt::ValueOfTable(&TableOf(member));
    ASSERT_NE(found, nullptr);
    // Two values hold the member table, the local one and the slot in owner. The registry answers
    // with the slot, as that is the value it can reach through a registered table.
    EXPECT_EQ(found, TableOf(owner).FindMember(SymtTestKey("child")));
    OBVal unregistered = NewTable(false);
    EXPECT_EQ(TableOf(unregistered).GetObjectId(), 0);
    EXPECT_EQ(Symt::ValueOfTable(&TableOf(unregistered)), nullptr);
    EXPECT_EQ(Symt::RegisteredCount(), before + 2);
  }
  // Both holders are gone at the end of the block, and freed tables leave the registry by
  // themselves.
  EXPECT_EQ(Symt::RegisteredCount(), before);

  // Two objects that hold each other outlive their last outside value.
  {
    OBVal a = NewTable(true);
    OBVal b = NewTable(true);
    // From here each table is held by the other's peer slot, so the end of the block does not
    // bring either to its end; the clean-up has to break the cycle.
    Store(TableOf(a), SymtTestKey("peer"), b);
    Store(TableOf(b), SymtTestKey("peer"), a);
    Store(TableOf(b), SymtTestKey("text"), OBVal("kept until the clean-up"));
  }
  EXPECT_EQ(Symt::RegisteredCount(), before + 2);
  // Two tables that outside values still hold, so in all four are registered above the starting
  // count when the clean-up begins.
  OBVal marked = NewTable(true);
  OBVal recycled = NewTable(true);
  Store(TableOf(marked), SymtTestKey("m"), OBVal(1));
  Store(TableOf(recycled), SymtTestKey("r"), OBVal(1));
  TableOf(marked).SetFlags(Symt::kFlagReachable);
  TableOf(recycled).SetFlags(Symt::kFlagRecycled);
  // Frees the unmarked pair and spares the tables flagged as reachable or recycled. The two that
  // remain above the starting count are now these, not the pair from the block.
  Symt::CleanUpAll(true);
  EXPECT_EQ(Symt::RegisteredCount(), before + 2);
  EXPECT_EQ(TableOf(marked).Count(), 1);
  EXPECT_EQ(TableOf(recycled).Count(), 1);
  // Without the argument the reachable mark no longer protects, so marked loses its members. The
  // recycled table is still left alone, and both tables live on because their values hold them.
  Symt::CleanUpAll(false);
  EXPECT_TRUE(TableOf(marked).IsEmpty());
  EXPECT_EQ(TableOf(recycled).Count(), 1);
}

TEST_F(SymtTest, ArgumentTablesRefuseResizing) {
  OBVal holder(new QNB::ArgSymt(false, SymtTestKey("Array")));
  auto& arguments = static_cast<QNB::ArgSymt&>(TableOf(holder));
  EXPECT_EQ(arguments.GetKind(), Symt::kKindArguments);
  OBVal one(1);
  // Put is the way a script's assignment takes, and it must not add an argument, not even the
  // first one.
  EXPECT_EQ(arguments.Put(0, &one, 0, nullptr), nullptr);
  EXPECT_FALSE(arguments.Append(one));
  // Argument binding inserts directly.
  ASSERT_NE(arguments.Insert(0, &one, 0), nullptr);
  ASSERT_NE(arguments.Insert(1, &one, 0), nullptr);
  OBVal two(2);
  // Index 1 was bound before, so its value may be replaced; index 2 and a name would be new
  // members and are refused.
  EXPECT_NE(arguments.Put(1, &two, 0, nullptr), nullptr);
  EXPECT_EQ(arguments.Put(2, &two, 0, nullptr), nullptr);
  EXPECT_EQ(arguments.Put(SymtTestKey("name"), &two, 0, nullptr), nullptr);
  // Set, unlike Put, may add members. The index 5 makes the count 6, and the name added next is
  // left out of it, where a plain table would count names.
  EXPECT_NE(arguments.Set(5, &two, 0), nullptr);
  EXPECT_NE(arguments.Set(SymtTestKey("name"), &two, 0), nullptr);
  EXPECT_EQ(arguments.Count(), 6);  // the name does not count
  OBVal out;
  EXPECT_FALSE(arguments.Pop(out));
  EXPECT_FALSE(arguments.Shift(out));
  EXPECT_FALSE(arguments.Unshift(one));

  // "callee" is made from the callee on first reading.
  CSymtTestFunction callee;
  arguments.SetCallee(&callee);
  // The first reading turns the stored callee into a member value, after which GetCallee is null.
  // The second reading finds that same slot and makes nothing new.
  const OBVal* calleeValue = arguments.FindOwn(SymtTestKey("callee"), 0);
  ASSERT_NE(calleeValue, nullptr);
  EXPECT_TRUE(calleeValue->HasFunction());
  EXPECT_EQ(arguments.GetCallee(), nullptr);
  EXPECT_EQ(arguments.FindOwn(SymtTestKey("callee"), 0), calleeValue);
}

TEST_F(SymtTest, ArgumentTablesFromNodes) {
  g_symtWorld.nodeResults.emplace_back(1);
  g_symtWorld.nodeResults.emplace_back("two");
  // This constructor evaluates the list without a context, which the hook records as null, and the
  // table is not marked as one of call arguments.
  OBVal fromList(new QNB::ArgSymt(SymtFakeNode()));
  auto& list = static_cast<QNB::ArgSymt&>(TableOf(fromList));
  EXPECT_EQ(list.GetNode(), SymtFakeNode());
  EXPECT_EQ(g_symtWorld.seenContext, nullptr);
  EXPECT_FALSE(list.TestFlags(Symt::kFlagArguments));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.FindMember(1)->GetString(), "two");
  EXPECT_EQ(list.GetClassKey(), SymtTestKey("Array"));

  // The hook hands out whatever stands in nodeResults when a table is built, so the two values of
  // the first table are removed before the second.
  g_symtWorld.nodeResults.clear();
  g_symtWorld.nodeResults.emplace_back(3);
  // With a context the hook receives just that one, and the table carries the arguments flag.
  OBVal evaluated(new QNB::ArgSymt(SymtFakeNode(), SymtFakeContext()));
  EXPECT_EQ(g_symtWorld.seenContext, SymtFakeContext());
  EXPECT_TRUE(TableOf(evaluated).TestFlags(Symt::kFlagArguments));
  EXPECT_EQ(TableOf(evaluated).Count(), 1);
}

TEST_F(SymtTest, StaticTablesAreRegistered) {
  OBVal holder(new QNB::StaticSymt(SymtFakeNode()));
  auto& table = static_cast<QNB::StaticSymt&>(TableOf(holder));
  EXPECT_EQ(table.GetKind(), Symt::kKindStatic);
  EXPECT_EQ(table.GetClassKey(), SymtTestKey("static_object"));
  // A static table has an object id without being asked for one, unlike the tables that NewTable
  // makes by default.
  EXPECT_NE(table.GetObjectId(), 0);
  EXPECT_EQ(table.GetDeclaration(), SymtFakeNode());
}

TEST_F(SymtTest, BoundTablesDestroyTheirBinding) {
  {
    OBVal bound = NewTable(true);
    // The flag makes the table call the destroyBinding hook when it dies, which happens at the end
    // of this block; the counter must then stand at exactly 1.
    TableOf(bound).SetFlags(Symt::kFlagBound);
  }
  EXPECT_EQ(g_symtWorld.destroyedBindings, 1);
}

TEST_F(SymtTest, DialogVariablesMirrorTheirMap) {
  QNB::DlgvarMap variables{{"NAME", "Bob"}};
  OBVal holder(new QNB::DlgvarSymt(&variables, SymtTestKey("PostVars")));
  auto& table = static_cast<QNB::DlgvarSymt&>(TableOf(holder));
  EXPECT_EQ(table.GetKind(), Symt::kKindDialogVariables);
  EXPECT_NE(table.GetObjectId(), 0);
  EXPECT_EQ(table.Lookup(SymtTestKey("NAME"), 0, nullptr)->GetString(), "Bob");
  // The map is changed past the table, and the next lookup sees it, so the table must not answer
  // from a value it kept from the lookup before.
  variables["NAME"] = "Ann";
  EXPECT_EQ(table.Lookup(SymtTestKey("NAME"), 0, nullptr)->GetString(), "Ann");

  // A name the dialog lacks is not found, even when the table holds it.
  OBVal stray("stray");
  // The table takes the member; the look-up below is what is tested.
  (void)table.InsertNew(&stray, SymtTestKey("GONE"), 0);
  EXPECT_EQ(table.FindOwn(SymtTestKey("GONE"), 0), nullptr);

  OBVal carl("Carl");
  // An assignment goes through to the map.
  table.Put(SymtTestKey("NAME"), &carl, 0, nullptr);
  EXPECT_EQ(variables["NAME"], "Carl");
  OBVal number(42);
  // Insert writes through as well and makes a variable the dialog did not have. The map holds
  // texts, so the number 42 arrives as "42".
  table.Insert(SymtTestKey("AGE"), &number, 0);
  EXPECT_EQ(variables["AGE"], "42");
  OBVal function(new CSymtTestFunction());
  // A function has no text form for the dialog, so the variable keeps its former value "Carl".
  table.Put(SymtTestKey("NAME"), &function, 0, nullptr);
  EXPECT_EQ(variables["NAME"], "Carl");

  // A plain member of a shared prototype is shadowed, never overwritten.
  OBVal proto = NewTable();
  Store(TableOf(proto), SymtTestKey("CITY"), OBVal("proto"));
  Store(table, Symt::KeyOfSpecialSlot(Symt::kSlotPrototype), proto);
  // CITY now exists both as a dialog variable and in the prototype. The lookup gives the dialog's
  // "Rome", and the prototype, which other tables may share, keeps its own text.
  variables["CITY"] = "Rome";
  EXPECT_EQ(table.Lookup(SymtTestKey("CITY"), 0, nullptr)->GetString(), "Rome");
  EXPECT_EQ(TableOf(proto).FindMember(SymtTestKey("CITY"))->GetString(), "proto");
}

}  // namespace
