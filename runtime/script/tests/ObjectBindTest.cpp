// ObjectBindTest.cpp - the class registry, bound objects, functors and their conversions, over
// a test-only bound class that counts what happens to it.
#include "script/bindings/ObjectBind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "script/bindings/Functors.h"
#include "script/bindings/QNBClassRegistry.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/ExecuterSettings.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"
#include "script/tests/EvalTestRunner.h"
#include "script/tests/ExecuterTestSupport.h"

namespace {

// Counts of what the test classes saw; reset by each fixture.
struct SBindTestCounts {
  // Deletions of Bind_TestCounter objects. A test that expects 1 after the last reference went
  // also finds out about a second deletion.
  int boundDeleted = 0;
  int heldDeleted = 0;
  int otherDeleted = 0;
  int rebinds = 0;
  int int64Calls = 0;
  int released = 0;
  // True only if, at the moment of release, the call's argument list already held the copied text;
  // see BindTestRelease.
  bool releasedAfterCopy = false;
  unsigned int lastUnsigned = 0;
  int64_t lastInt64 = 0;
  std::u16string wideSeen;
  // Kept for its address alone. It is compared with the argument's own value and not read through,
  // so it may outlive that value.
  const QNB::OBVal* referenceSeen = nullptr;
  int seenFirst = 0;
  int seenSecond = 0;
};
// A global, because destructors and the plain release function have no path to the fixture. SetUp
// assigns a fresh record before each test.
SBindTestCounts g_bindCounts;
// The argument list of the call whose release is watched. It is null outside that one step, and
// BindTestRelease then records false.
TreeNode* g_bufferList = nullptr;

// A held value whose deletions are counted.
struct CBindTestHeld {
  int value = 0;
  CBindTestHeld() = default;
  explicit CBindTestHeld(int v) : value(v) {}
  CBindTestHeld(const CBindTestHeld&) = default;
  // Copies and local variables count here as well as the value inside a bound object. Tests
  // therefore set heldDeleted to 0 after their setup, and keep their own locals alive until the
  // count was checked.
  ~CBindTestHeld() { ++g_bindCounts.heldDeleted; }
};

// A held value of another type.
struct CBindTestOther {
  CBindTestOther() = default;
  CBindTestOther(const CBindTestOther&) = default;
  ~CBindTestOther() { ++g_bindCounts.otherDeleted; }
};

// One fixed array, so that the release function can tell by the address that it was given back the
// very pointer that Buffer handed out.
char16_t g_bufferText[] = u"buffered";
void BindTestRelease(char16_t* text) {
  ++g_bindCounts.released;
  // The order of the tests matters: the list pointer is checked before it is used, and the result
  // is read only once HasResult confirmed that there is one.
  g_bindCounts.releasedAfterCopy = text == g_bufferText && g_bufferList != nullptr &&
                                   g_bufferList->HasResult() &&
                                   g_bufferList->GetResult()->GetString() == "buffered";
}

// The count lives in a CBindTestHeld value held by the bind object, not in a member. Script
// methods reach it through Held(), so replacing the value from outside with SetValue shows in the
// next get().
class Bind_TestCounter final : public QNB::ObjectBind {
public:
  ~Bind_TestCounter() override { ++g_bindCounts.boundDeleted; }
  static QNB::IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table) {
    return QNB::CreateBound(new Bind_TestCounter(), context, node, table, true);
  }
  // Does the same as Create but has another address, which lets the registry test see which of two
  // factories was kept.
  static QNB::IObjectBind* CreateOther(QNBExecContext* context, TreeNode* node, Symt* table) {
    return Create(context, node, table);
  }
  // Registers "readFile" with the count -1, for any number of arguments. The function hangs on the
  // class value, so scripts call it as Counter.readFile without an instance.
  static void AddStatics(QNBExecContext* /*context*/, QNB::OBVal* classValue) {
    (void)QNB::AddStaticFunction(new QNB::QNBStaticArgsFunctor(&Bind_TestCounter::ReadFile), -1, classValue,
                                 "readFile");
  }
  static QNB::OBVal ReadFile(QNB::ArgSymt& /*arguments*/) { return QNB::OBVal("content"); }

  // Runs once when the object is made and again after SetValue with a rebind. All methods are
  // added each time; the chain of && stops at the first that is refused and returns false.
  bool RegisterMethods(bool rebind) override {
    if (rebind) ++g_bindCounts.rebinds;
    // Only the first pass sets the start value 0. Doing so on a rebind would overwrite the value
    // that SetValue has just stored, and get() would give 0 instead of the 7 a test puts in.
    if (!rebind) {
      CBindTestHeld start(0);
      (void)SetValue(new QNB::QNBValue<CBindTestHeld>(&start, true), false);
    }
    // The third argument is the number of arguments, with -1 for any number. "any" is registered
    // both ways on purpose: any(7) gives 101 from the general method in ECMA mode and 1007 from
    // the counted one in native mode.
    return AddMethod("Counter", *this, 1, QNB::MakeFunctor(this, &Bind_TestCounter::SetCount)) &&
           AddMethod("get", *this, 0, QNB::MakeFunctor(this, &Bind_TestCounter::GetCount)) &&
           AddMethod("pair", *this, 2, QNB::MakeFunctor(this, &Bind_TestCounter::Pair)) &&
           AddMethod("any", *this, -1,
                     new QNB::QNBArgsFunctor<Bind_TestCounter, int>(this, &Bind_TestCounter::Any)) &&
           AddMethod("any", *this, 1, QNB::MakeFunctor(this, &Bind_TestCounter::AnyOne)) &&
           AddMethod("open", *this, 1, QNB::MakeFunctor(this, &Bind_TestCounter::Flag)) &&
           AddMethod("seen", *this, 2, QNB::MakeFunctor(this, &Bind_TestCounter::Seen)) &&
           AddMethod("replace", *this, 2, QNB::MakeFunctor(this, &Bind_TestCounter::Pair)) &&
           // One name for no argument and for any number, registered in either order.
           AddMethod("mark", *this, 0, QNB::MakeFunctor(this, &Bind_TestCounter::Mark)) &&
           AddMethod("mark", *this, -1,
                     new QNB::QNBArgsFunctor<Bind_TestCounter, int>(this, &Bind_TestCounter::Any)) &&
           AddMethod("note", *this, -1,
                     new QNB::QNBArgsFunctor<Bind_TestCounter, int>(this, &Bind_TestCounter::Any)) &&
           AddMethod("note", *this, 0, QNB::MakeFunctor(this, &Bind_TestCounter::Mark));
  }

  void SetCount(int count) { Held().value = count; }
  // The cast is needed because Held() is not const. Nothing is changed through it here.
  int GetCount() const { return const_cast<Bind_TestCounter*>(this)->Held().value; }
  // Puts each argument in its own digit, so a lost or swapped argument shows: pair(1, 2) is 12,
  // swapped it would be 21.
  int Pair(int a, int b) { return a * 10 + b; }
  // The base 100 plus the argument count names the method that answered as well as what it got:
  // three arguments give 103. AnyOne uses the base 1000 and Mark a fixed 7, so the results cannot
  // be confused.
  int Any(QNB::ArgSymt& arguments) { return 100 + arguments.Count(); }
  int AnyOne(int a) { return 1000 + a; }
  int Mark() { return 7; }
  void Seen(int a, int b) {
    g_bindCounts.seenFirst = a;
    g_bindCounts.seenSecond = b;
  }
  // The conversion probes.
  unsigned int Unsigned(unsigned int value) { return g_bindCounts.lastUnsigned = value; }
  // Counts its calls, because a refused conversion must be told apart from a call that passed 0.
  int64_t Int64(int64_t value) {
    ++g_bindCounts.int64Calls;
    return g_bindCounts.lastInt64 = value;
  }
  const char* NullText() { return nullptr; }
  const char16_t* NullWide() { return nullptr; }
  // All 32 bits set. The test expects the script value -1, so the result is taken over as a signed
  // 32-bit number.
  unsigned int AllOnes() { return 4294967295u; }
  bool Flag(int value) { return value != 0; }
  // Records the text first and then writes into it. The write would show in the argument if the
  // functor passed the argument's own characters instead of a copy.
  bool Wide(char16_t* text) {
    g_bindCounts.wideSeen = text;
    text[0] = u'Z';
    return true;
  }
  int Reference(QNB::OBVal& value) {
    g_bindCounts.referenceSeen = &value;
    return 1;
  }
  // Pairs the text with the function that gives it back. The functor has to copy the text before
  // it calls that function, and BindTestRelease checks this order.
  cwstr_buffer Buffer() { return cwstr_buffer{&BindTestRelease, g_bufferText}; }

private:
  // Gives the held value, or a shared spare one when nothing is held or the type differs. The type
  // test must come before the cast, since Get() gives an untyped pointer that static_cast would
  // accept for any type.
  CBindTestHeld& Held() {
    static CBindTestHeld none;
    QNB::IValue* held = GetValue();
    if (held == nullptr || held->Type() != typeid(CBindTestHeld)) return none;
    return *static_cast<CBindTestHeld*>(held->Get());
  }
};

// A class that binds only an existing program object (an int), whose value its one method gives.
class Bind_TestNative final : public QNB::ObjectBind {
public:
  static QNB::IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table) {
    return QNB::CreateBound(new Bind_TestNative(), context, node, table, true);
  }
  // Adds nothing yet. The method "native" appears only in AttachNative, so a script cannot reach
  // Native() while m_native is still null.
  bool RegisterMethods(bool /*rebind*/) override { return true; }
  bool AttachNative(void* native) override {
    // Keeps the pointer and no copy. The program's int must outlive the calls, and later changes
    // to it are seen by the script.
    m_native = static_cast<int*>(native);
    return AddMethod("native", *this, 0, QNB::MakeFunctor(this, &Bind_TestNative::Native));
  }
  int Native() { return *m_native; }

private:
  int* m_native = nullptr;
};

class ObjectBindTest : public ::testing::Test {
protected:
  // The registry is shared by the whole process, so the classes are added once for the suite. The
  // results are dropped because registering a taken name returns false, as it would when the suite
  // is run again in one process.
  static void SetUpTestSuite() {
    QNBClassRegistry& registry = QNBClassRegistry::Instance();
    (void)registry.RegisterClass("NativeHolder", &Bind_TestNative::Create, nullptr, "");
    (void)registry.RegisterClass("Counter", &Bind_TestCounter::Create, &Bind_TestCounter::AddStatics, "");
  }
  void SetUp() override {
    (void)CQNSStore::Remove("CATALOG.ORBISK");
    QNB::SetShowErrorsFlag(false);
    // Cleared before the executer and the context exist, so that whatever they do counts for this
    // test.
    g_bindCounts = SBindTestCounts{};
    m_executer = std::make_unique<QNBExecuter>();
    m_context = std::make_unique<QNBExecContext>(nullptr, nullptr, nullptr, "");
  }
  void TearDown() override {
    // The context goes before the executer, the reverse of their creation. Resetting an already
    // empty pointer does nothing, so a test may drop the context earlier.
    m_context.reset();
    m_executer.reset();
  }
  // The text's value as text; "<failed>" when the evaluation failed.
  std::string Eval(const char* text, bool restricted = false) {
    // Each call runs in the same context, so a variable set by one text, such as c, is still there
    // for the next. The restricted flag applies to this one evaluation.
    QNB::OBVal result;
    if (!m_executer->EvalString(text, m_context.get(), result, false, restricted)) return "<failed>";
    return result.GetString();
  }

  // Must stay declared before m_workingFolder, whose initialiser reads its path; members are built
  // in the order of their declaration.
  CExecuterTempFolder m_folder;
  CExecuterWorkingFolder m_workingFolder{m_folder.Path()};
  CExecuterModeScope m_mode;
  CExecuterLogCapture m_log;
  std::unique_ptr<QNBExecuter> m_executer;
  std::unique_ptr<QNBExecContext> m_context;
};

TEST_F(ObjectBindTest, RegistrationKeepsTheFirstAndRefusesTheUnusable) {
  QNBClassRegistry& registry = QNBClassRegistry::Instance();
  const int32_t key = QNB::InternKey("Counter");
  // The name is taken, so the call is refused; the two checks below make sure that neither the
  // factory nor the static initialiser was replaced.
  EXPECT_FALSE(registry.RegisterClass("Counter", &Bind_TestCounter::CreateOther, nullptr, ""));
  EXPECT_EQ(registry.GetFactory(key), &Bind_TestCounter::Create);
  EXPECT_EQ(registry.GetStaticInit(key), &Bind_TestCounter::AddStatics);
  EXPECT_FALSE(registry.RegisterClass("NoFactory", nullptr, nullptr, ""));
  EXPECT_FALSE(registry.IsRegistered(QNB::InternKey("NoFactory")));
  // A usable factory does not help here: the keys -1 and 5 are refused for themselves.
  EXPECT_FALSE(registry.RegisterClassByKey(-1, &Bind_TestCounter::Create, nullptr, ""));
  EXPECT_FALSE(registry.RegisterClassByKey(5, &Bind_TestCounter::Create, nullptr, ""));
  EXPECT_TRUE(registry.IsRestricted(QNB::InternKey("FileStream")));
  EXPECT_FALSE(registry.IsRestricted(key));
}

// A built-in class whose name is taken keeps the class registered first and says so in the
// log; the classes after it are registered all the same.
TEST_F(ObjectBindTest, ARefusedBuiltinClassIsLogged) {
  // A registry of its own, so that the false "Date" does not reach the shared one that the other
  // tests use.
  QNBClassRegistry registry;
  ASSERT_TRUE(registry.RegisterClass("Date", &Bind_TestCounter::Create, nullptr, ""));
  registry.RegisterBuiltinClasses();
  registry.RegisterPluginClasses();
  // The second call is intended: every plugin class name is taken by then, which gives the
  // refusals counted below.
  registry.RegisterPluginClasses();
  EXPECT_EQ(registry.GetFactory(QNB::InternKey("Date")), &Bind_TestCounter::Create);
  EXPECT_EQ(m_log.Count("[ORBISK: class 'Date' not registered: no factory, or the name is taken]\n"), 1);
  EXPECT_EQ(m_log.Count("[ORBISK: class 'dyn_plugin' not registered: no factory, or the name is taken]\n"),
            1);
  // The total covers the one refusal of 'Date' and those of the repeated plugin call. Adding or
  // removing a plugin class changes this number.
  EXPECT_EQ(m_log.Count("not registered"), 8);
  EXPECT_TRUE(registry.IsRegistered(QNB::InternKey("RTFTemplate")));
  EXPECT_TRUE(registry.IsRestricted(QNB::InternKey("FindFiles")));
  EXPECT_TRUE(registry.IsRestricted(QNB::InternKey("dyn_plugin")));
}

TEST_F(ObjectBindTest, CallsFindMethodsByArgumentCount) {
  const struct {
    uint32_t mode;
    const char* text;
    const char* expected;
  } cases[] = {
      {QNB::kModeEcmaWord, "c = new Counter(); c.pair(1, 2)", "12"},
      {QNB::kModeEcmaWord, "c = new Counter(); c.pair(1)", "<failed>"},
      {QNB::kModeEcmaWord, "c = new Counter(); c.pair(1, 2, 3)", "<failed>"},
      {QNB::kModeEcmaWord, "c = new Counter(); c.any()", "100"},
      {QNB::kModeEcmaWord, "c = new Counter(); c.any(1, 2, 3)", "103"},
      // The plain key first in the ECMA modes: the method for any count answers.
      {QNB::kModeEcmaWord, "c = new Counter(); c.any(7)", "101"},
      {QNB::kModeDefault, "c = new Counter(); c.pair(1, 2)", "12"},
      {QNB::kModeDefault, "c = new Counter(); c.pair(1)", "<failed>"},
      {QNB::kModeDefault, "c = new Counter(); c.pair(1, 2, 3)", "<failed>"},
      {QNB::kModeDefault, "c = new Counter(); c.any()", "100"},
      {QNB::kModeDefault, "c = new Counter(); c.any(1, 2, 3)", "103"},
      // The counted key first in native mode: the counted method wins.
      {QNB::kModeDefault, "c = new Counter(); c.any(7)", "1007"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    QNB::SetMode(row.mode);
    // The log grows over all rows, so only the difference counts. A row such as pair(1) must add
    // exactly one message, and pair(1, 2) none.
    const int before = m_log.Count("unknown member function: ");
    EXPECT_EQ(Eval(row.text), row.expected);
    EXPECT_EQ(m_log.Count("unknown member function: ") - before,
              std::string(row.expected) == "<failed>" ? 1 : 0);
  }
}

// The value methods of every value ("replace", "split" ...) stand behind the methods of a
// bound object, also where the object's method is kept under its counted key only.
TEST_F(ObjectBindTest, ABoundMethodWinsOverTheValueMethodOfItsName) {
  for (const uint32_t mode : {QNB::kModeEcmaWord, QNB::kModeDefault}) {
    SCOPED_TRACE(mode);
    QNB::SetMode(mode);
    EXPECT_EQ(Eval("c = new Counter(); c.replace(1, 2)"), "12");
    // The same name on a plain string still finds the value method, so the bound method hides it
    // for its own object only.
    EXPECT_EQ(Eval("\"aXb\".replace(\"X\", \"-\")"), "a-b");
  }
}

// A method for calls without arguments and one of the same name for any number of arguments
// share the plain name key; both answer their own calls, also after the methods were added again.
TEST_F(ObjectBindTest, NoArgumentAndAnyNumberOfArgumentsLiveSideBySide) {
  // A method value taken out of the object is called by name in the ECMA modes only.
  const struct {
    const char* text;
    const char* expected;
    bool ecmaOnly;
  } cases[] = {
      {"c.mark()", "7", false},    {"c.mark(1, 2)", "102", false}, {"c.note()", "7", false},
      {"c.note(5)", "101", false}, {"m = c.mark; m()", "7", true}, {"m = c.note; m(1, 2, 3)", "103", true},
  };
  for (const uint32_t mode : {QNB::kModeEcmaWord, QNB::kModeDefault}) {
    QNB::SetMode(mode);
    // The text ends in 1 to give a plain value to compare; the object stays in c for the rows
    // below.
    ASSERT_EQ(Eval("c = new Counter(); 1"), "1");
    for (const bool rebound : {false, true}) {
      // The second round replaces the held value with the rebind flag set, which runs
      // RegisterMethods again. The same calls must then give the same results from the methods
      // added anew.
      if (rebound) {
        QNB::OBVal counter;
        ASSERT_TRUE(m_executer->EvalString("c", m_context.get(), counter, false, false));
        QNB::IObjectBind* bound = QNB::GetBoundObject(counter);
        ASSERT_NE(bound, nullptr);
        CBindTestHeld two(2);
        ASSERT_TRUE(bound->SetValue(new QNB::QNBValue<CBindTestHeld>(&two, true), true));
      }
      for (const auto& row : cases) {
        if (row.ecmaOnly && mode == QNB::kModeDefault) continue;
        SCOPED_TRACE(std::string(row.text) + (rebound ? " after a rebind" : "") +
                     (mode == QNB::kModeDefault ? " (native)" : " (ecma)"));
        EXPECT_EQ(Eval(row.text), row.expected);
      }
    }
  }
}

TEST_F(ObjectBindTest, SetValueReplacesOnlyTheHeldType) {
  QNB::SetMode(QNB::kModeEcmaWord);
  ASSERT_EQ(Eval("c = new Counter(); c.Counter(4); c.get()"), "4");
  QNB::OBVal counter;
  ASSERT_TRUE(m_executer->EvalString("c", m_context.get(), counter, false, false));
  QNB::IObjectBind* bound = QNB::GetBoundObject(counter);
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(bound->ValueType(), typeid(CBindTestHeld));
  // Cleared here because the local start value in RegisterMethods has already counted one
  // deletion.
  g_bindCounts.heldDeleted = 0;

  const size_t functors = static_cast<QNB::ObjectBind*>(bound)->GetFunctorCount();
  // Stays alive to the end of the test, so its own destructor does not disturb the counts below.
  // The bound object holds a copy.
  CBindTestHeld seven(7);
  EXPECT_TRUE(bound->SetValue(new QNB::QNBValue<CBindTestHeld>(&seven, true), true));
  EXPECT_EQ(g_bindCounts.rebinds, 1);
  // The methods added again replace the members; the earlier functors stay listed.
  EXPECT_EQ(static_cast<QNB::ObjectBind*>(bound)->GetFunctorCount(), 2 * functors);
  EXPECT_EQ(g_bindCounts.heldDeleted, 1);  // the value held before
  EXPECT_EQ(Eval("c.get()"), "7");

  {
    // The inner block keeps this local alive while the count is checked; the one deletion seen is
    // therefore that of the refused copy.
    CBindTestOther other;
    g_bindCounts.otherDeleted = 0;
    EXPECT_FALSE(bound->SetValue(new QNB::QNBValue<CBindTestOther>(&other, true), true));
    // The offered copy is gone, the held value stays.
    EXPECT_EQ(g_bindCounts.otherDeleted, 1);
  }
  // A refused value must not start a rebind either: the count is still the 1 from the accepted
  // value above.
  EXPECT_EQ(g_bindCounts.rebinds, 1);
  EXPECT_EQ(g_bindCounts.heldDeleted, 1);
  EXPECT_EQ(bound->ValueType(), typeid(CBindTestHeld));
  EXPECT_EQ(Eval("c.get()"), "7");
}

TEST_F(ObjectBindTest, TheLastReferenceDeletesTheBoundObjectOnce) {
  QNB::SetMode(QNB::kModeEcmaWord);
  ASSERT_EQ(Eval("c = new Counter(); d = c; c.get()"), "0");
  // Taken while the object exists, so that the count after its deletion must be exactly one lower.
  const size_t instances = QNBClassRegistry::Instance().GetInstanceCount();
  g_bindCounts.heldDeleted = 0;
  // Only c lets go of the object. The reference in d has to keep it alive, which the unchanged
  // deletion count shows.
  ASSERT_EQ(Eval("c = 0; 1"), "1");
  EXPECT_EQ(g_bindCounts.boundDeleted, 0);
  ASSERT_EQ(Eval("d = 0; 2"), "2");
  EXPECT_EQ(g_bindCounts.boundDeleted, 1);
  EXPECT_EQ(g_bindCounts.heldDeleted, 1);
  EXPECT_EQ(QNBClassRegistry::Instance().GetInstanceCount(), instances - 1);
  // Drops the context before TearDown does, to see that clearing the script's variables does not
  // delete the object a second time.
  m_context.reset();
  EXPECT_EQ(g_bindCounts.boundDeleted, 1);
  EXPECT_EQ(g_bindCounts.heldDeleted, 1);
}

TEST_F(ObjectBindTest, AMethodKeptPastItsObjectIsRefused) {
  QNB::SetMode(QNB::kModeEcmaWord);
  ASSERT_EQ(Eval("c = new Counter(); m = c.any; m(1, 2)"), "102");
  // The method value does not keep the object alive: with c overwritten the object is deleted,
  // while m remains a function that can still be called.
  ASSERT_EQ(Eval("c = 0; typeof(m)"), "function");
  EXPECT_EQ(g_bindCounts.boundDeleted, 1);
  // The late call is not an evaluation failure. It is logged, gives undefined, and the script runs
  // on.
  EXPECT_EQ(Eval("r = m(1, 2); typeof(r)"), "undefined");
  EXPECT_EQ(m_log.Count("[ORBISK: method 'any' called after its object was removed]\n"), 1);
}

TEST_F(ObjectBindTest, EveryArgumentIsEvaluatedFirst) {
  QNB::SetMode(QNB::kModeEcmaWord);
  ASSERT_EQ(
      Eval(
          "n = 0; function bump() { n = n + 1; return n * 3 }; c = new Counter(); c.seen(bump(), bump()); n"),
      "2");
  // bump() returns 3 for n = 1 and 6 for n = 2. The order 3, 6 shows evaluation from left to
  // right, and the final n of 2 shows that each argument was evaluated once.
  EXPECT_EQ(g_bindCounts.seenFirst, 3);
  EXPECT_EQ(g_bindCounts.seenSecond, 6);
}

// Calls a functor on an argument list of constant nodes; the list's result, or none.
struct CFunctorCall {
  // Each value becomes a child node of the list, which is how a functor receives its arguments. An
  // empty list makes a call without arguments.
  explicit CFunctorCall(std::initializer_list<QNB::OBVal> values) {
    for (const QNB::OBVal& value : values) list.AddChild(new TreeNode(value));
  }
  const QNB::OBVal* Run(QNB::IFunctor* functor) {
    // Takes ownership: the functor is deleted when Run returns, so each call needs a new one.
    std::unique_ptr<QNB::IFunctor> owned(functor);
    // Clears the result of an earlier run on the same list. Otherwise a refused call would seem to
    // have succeeded with the old value.
    list.SetValuePointer(nullptr);
    owned->Call(list);
    return list.GetResult();
  }
  ~CFunctorCall() { TreeNode::DeleteTree(&list); }
  // The object frees its tree in the destructor, so two copies would free the same tree twice.
  CFunctorCall(const CFunctorCall&) = delete;
  CFunctorCall& operator=(const CFunctorCall&) = delete;
  // A reference to a heap node, because DeleteTree frees it in the destructor. The node already
  // exists when the constructor body adds the children.
  TreeNode& list = *new TreeNode();
};

TEST_F(ObjectBindTest, ParametersAndResultsConvert) {
  QNB::SetMode(QNB::kModeEcmaWord);
  // A plain local, not made through the registry. The probes used here do not touch the held
  // value, so no bound value is needed.
  Bind_TestCounter object;
  const auto text = [](const QNB::OBVal* value) {
    return value != nullptr ? value->GetString() : CLunexString("<none>");
  };

  // Unsigned parameters: doubles truncate, texts go by their integer view, a double outside
  // every integer range passes 0.
  const struct {
    // The value 4294967301 is 2 to the power of 32 plus 5 and fits 64 bits, so its low 32 bits
    // give 5. By contrast 1e300, the infinity and the NaN have no integer form and give 0.
    QNB::OBVal argument;
    unsigned int expected;
  } unsignedCases[] = {{QNB::OBVal(3.9), 3u},          {QNB::OBVal("7"), 7u},
                       {QNB::OBVal(1e300), 0u},        {QNB::OBVal(-1.0 / 0.0), 0u},
                       {QNB::OBVal(std::nan("")), 0u}, {QNB::OBVal(4294967301.0), 5u}};
  for (const auto& row : unsignedCases) {
    SCOPED_TRACE(row.argument.GetString());
    CFunctorCall call{row.argument};
    (void)call.Run(QNB::MakeFunctor(&object, &Bind_TestCounter::Unsigned));
    EXPECT_EQ(g_bindCounts.lastUnsigned, row.expected);
  }

  // 64-bit parameters: only integral values in range reach the function.
  {
    CFunctorCall call{QNB::OBVal(2.5)};
    // A refused argument leaves the list without a result, and the function is not entered. The
    // call count of 0 below confirms both cases.
    EXPECT_EQ(call.Run(QNB::MakeFunctor(&object, &Bind_TestCounter::Int64)), nullptr);
    CFunctorCall huge{QNB::OBVal(1e300)};
    EXPECT_EQ(huge.Run(QNB::MakeFunctor(&object, &Bind_TestCounter::Int64)), nullptr);
    EXPECT_EQ(g_bindCounts.int64Calls, 0);
    CFunctorCall four{QNB::OBVal(4)};
    EXPECT_EQ(text(four.Run(QNB::MakeFunctor(&object, &Bind_TestCounter::Int64))), "4");
    EXPECT_EQ(g_bindCounts.lastInt64, 4);
  }

  // Results.
  CFunctorCall none{};
  EXPECT_EQ(text(none.Run(QNB::MakeFunctor(&object, &Bind_TestCounter::NullText))), "");
  // A null text pointer gives a real, empty string value and not a null value.
  EXPECT_TRUE(none.list.GetResult()->IsString());
  EXPECT_EQ(text(none.Run(QNB::MakeFunctor(&object, &Bind_TestCounter::NullWide))), "");
  EXPECT_EQ(text(none.Run(QNB::MakeFunctor(&object, &Bind_TestCounter::AllOnes))), "-1");
  CFunctorCall one{QNB::OBVal(1)};
  CFunctorCall zero{QNB::OBVal(0)};
  EXPECT_EQ(text(one.Run(QNB::MakeFunctor(&object, &Bind_TestCounter::Flag))), "1");
  EXPECT_EQ(text(zero.Run(QNB::MakeFunctor(&object, &Bind_TestCounter::Flag))), "0");
  // The same calls now give true and false instead of 1 and 0, so the language mode is looked up
  // when the result is converted.
  QNB::SetMode(QNB::kModeFullEcmaWord);
  EXPECT_EQ(text(one.Run(QNB::MakeFunctor(&object, &Bind_TestCounter::Flag))), "true");
  EXPECT_EQ(text(zero.Run(QNB::MakeFunctor(&object, &Bind_TestCounter::Flag))), "false");
  EXPECT_TRUE(zero.list.GetResult()->IsBoolean());
  QNB::SetMode(QNB::kModeEcmaWord);

  // A writable UTF-16 parameter is a copy; a value reference is the argument's own value.
  CFunctorCall wide{QNB::OBVal("wide ü")};
  (void)wide.Run(QNB::MakeFunctor(&object, &Bind_TestCounter::Wide));
  EXPECT_EQ(g_bindCounts.wideSeen, u"wide ü");
  // The function wrote 'Z' over the first character of what it got; the argument still reads as
  // before. Children count from 1.
  EXPECT_EQ(wide.list.GetChild(1)->GetValue().GetString(), "wide ü");
  CFunctorCall reference{QNB::OBVal(5)};
  (void)reference.Run(QNB::MakeFunctor(&object, &Bind_TestCounter::Reference));
  EXPECT_EQ(g_bindCounts.referenceSeen, reference.list.GetChild(1)->GetResult());

  // The buffer is released once, after its text was copied.
  CFunctorCall buffer{};
  // Must be set before the call, because the release function runs inside it. It is cleared again
  // afterwards, since the list dies with this test.
  g_bufferList = &buffer.list;
  EXPECT_EQ(text(buffer.Run(QNB::MakeFunctor(&object, &Bind_TestCounter::Buffer))), "buffered");
  g_bufferList = nullptr;
  EXPECT_EQ(g_bindCounts.released, 1);
  EXPECT_TRUE(g_bindCounts.releasedAfterCopy);
}

TEST_F(ObjectBindTest, RestrictedCodeGetsNoRestrictedClassAndNoStaticFunction) {
  QNB::SetMode(QNB::kModeEcmaWord);
  // DBRecSet is a class of the restricted list.
  ASSERT_EQ(Eval("function makeIt() { s = new DBRecSet(); return s.getFieldNr(\"x\") }\n"
                 "function readIt() { return typeof(Counter.readFile(\"x\")) }\n"
                 "makeIt()"),
            "-1");
  EXPECT_EQ(Eval("Counter.readFile(\"x\")"), "content");
  EXPECT_EQ(Eval("readIt()"), "string");

  // Called from restricted code, the script functions are refused the same way.
  EXPECT_EQ(Eval("makeIt()", true), "<failed>");
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted class 'DBRecSet']\n"), 1);
  // The refused "new" leaves s without an object, so the getFieldNr call on it finds no method and
  // the whole text fails.
  EXPECT_EQ(m_log.Count("unknown member function: "), 1);
  // A refused static function behaves otherwise than a refused class: the call gives undefined and
  // the evaluation goes on.
  EXPECT_EQ(Eval("readIt()", true), "undefined");
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted static function 'readFile']\n"), 1);
  // Every static function is refused, that of a class that is not restricted (Counter) too; also
  // in the restricted text itself.
  EXPECT_EQ(Eval("typeof(Counter.readFile(\"x\"))", true), "undefined");
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted static function 'readFile']\n"), 2);
  // A non-restricted class works in restricted code.
  EXPECT_EQ(Eval("c = new Counter(); c.pair(4, 2)", true), "42");

  // A node of a restricted text asks for the class.
  Symt* table = new Symt(true, QNB::InternKey("DBRecSet"));
  QNB::OBVal holder(table);
  TreeNode arguments;
  // The restriction is taken from the source key of the calling node, not from an evaluation that
  // is running. This reaches the check in CreateInstance directly.
  arguments.SetSource(QNB::InternKey("__TEMP_SCRIPT_SAFE__"), false);
  EXPECT_EQ(QNBClassRegistry::Instance().CreateInstance(QNB::InternKey("DBRecSet"), m_context.get(),
                                                        &arguments, table),
            nullptr);
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted class 'DBRecSet']\n"), 2);
}

TEST_F(ObjectBindTest, ADerivedScriptClassReachesTheHostThroughItsParent) {
  QNB::CEvalTestRunner runner;
  const auto result = runner.Run(
      "#mode(ecma)\n"
      "class Tally : Counter { var extra = 2; function start(n) { this.Counter(n); return extra } }\n"
      "t = new Tally(); u = new Tally()\n"
      "echo t.start(6), \" \", t.get(), \" \", t.pair(3, 4), \" \", u.get(), \" \", objectmemberexist(t, "
      "\"get\")");
  // The log is printed with a failure, as the script's own errors would not show otherwise.
  EXPECT_TRUE(result.ran) << result.log;
  // The host methods stand on the bound base (_parent), not on the instance.
  EXPECT_EQ(result.echo, "2 6 34 0 0");
}

TEST_F(ObjectBindTest, ErrorArrayAndObjectLeaveNoBoundObject) {
  QNB::SetMode(QNB::kModeEcmaWord);
  const size_t instances = QNBClassRegistry::Instance().GetInstanceCount();
  const struct {
    const char* text;
    // The expected state of the flag 0x40 on the new object. It may be set although GetBoundObject
    // gives null, as the two error rows show.
    bool boundFlag;
  } cases[] = {{"x = 1; v = new Object(x)", false},
               {"v = new Array(1, 2)", false},
               {"v = new Array(3)", false},
               {"v = new Error(\"x\")", true},
               {"v = new TypeError()", true}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    QNB::OBVal value;
    ASSERT_TRUE(m_executer->EvalString(row.text, m_context.get(), value, false, false));
    ASSERT_TRUE(value.IsObject());
    EXPECT_EQ(QNB::GetBoundObject(value), nullptr);
    // Array and Object become plain tables; an error keeps the flag it was made with.
    EXPECT_EQ(value.TestObjectFlags(0x40), row.boundFlag);
  }
  // None of the rows may leave an entry in the registry's count of bound instances.
  EXPECT_EQ(QNBClassRegistry::Instance().GetInstanceCount(), instances);
}

TEST_F(ObjectBindTest, AProgramObjectIsBoundToANewValue) {
  QNB::SetMode(QNB::kModeEcmaWord);
  int native = 42;
  QNBObjRT& runtime = m_context->GetObjRT();
  // Passes the address of the local int, which must live as long as the script may call the
  // method.
  QNB::OBVal holder = runtime.NewBoundObject(QNB::InternKey("NativeHolder"), &native);
  ASSERT_TRUE(holder.IsObject());
  EXPECT_NE(QNB::GetBoundObject(holder), nullptr);
  // Gives the object a name in the global table, so that the script text below can find it.
  m_context->GetGlobalTable()->Insert(QNB::InternKey("held"), &holder, 0);
  // Changed after binding: the script must see 43, which a copy taken at binding time would not
  // give.
  native = 43;
  EXPECT_EQ(Eval("held.native()"), "43");
  // A class that takes no program object, and a class nobody registered, give null.
  EXPECT_TRUE(runtime.NewBoundObject(QNB::InternKey("Counter"), &native).IsNull());
  EXPECT_TRUE(runtime.NewBoundObject(QNB::InternKey("Unregistered"), &native).IsNull());
  // The one deletion is the Counter that was made before it turned out to take no program object.
  // The unregistered class makes no object at all.
  EXPECT_EQ(g_bindCounts.boundDeleted, 1);
}

}  // namespace
