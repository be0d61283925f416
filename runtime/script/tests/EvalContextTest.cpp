// EvalContextTest.cpp - tests of the execution context and its guard: the run-time errors and
// their texts, faults turned into reports, unbounded recursion, and scopes and pools.
#include "script/engine/eval/ExecContext.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "script/engine/eval/Callables.h"
#include "script/engine/eval/RestrictedEvaluation.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/ValueRuntime.h"
#include "script/tests/EvalTestRunner.h"

namespace {

using QNB::OBVal;

// intdiv(a, b): 32-bit division by the guard's checked division. fail(kind): throws a program
// exception (1 a runtime_error, 2 out of memory).
class CContextIntDiv final : public OrbiskUserFn {
public:
  CContextIntDiv() : OrbiskUserFn("intdiv", true, 2) {}
  void Run(QNBExecContext& context, TreeNode& callNode) override {
    const int a = TreeNode::EvalTake(callNode.GetChild(1), &context).ToInt();
    const int b = TreeNode::EvalTake(callNode.GetChild(2), &context).ToInt();
    callNode.SetValue(OBVal(QNB::CheckedIntDivide(a, b)));
  }
};

class CContextFail final : public OrbiskUserFn {
public:
  CContextFail() : OrbiskUserFn("fail", false, 1) {}
  void Run(QNBExecContext& context, TreeNode& callNode) override {
    if (TreeNode::EvalTake(callNode.GetChild(1), &context).ToInt() == 1) throw std::runtime_error("broken");
    throw std::bad_alloc();
  }
};

const CContextIntDiv g_contextIntDiv;
const CContextFail g_contextFail;

TEST(EvalContextTest, GuardReportsEveryKindOfFailure) {
  QNB::CEvalTestRunner runner;
  const struct {
    const char* script;
    int lastError;
    const char* report;
  } cases[] = {
      {"#mode(ecma)\necho intdiv(7, 2); x = intdiv(1, 0); echo \"no\"", 5,
       "[ORBISK: EXCEPTION_INT_DIVIDE_BY_ZERO!\t"},
      {"#mode(ecma)\necho 1; fail(1)", 1, "[ORBISK: ORBISK EXCEPTION!\t"},
      {"#mode(ecma)\necho 1; fail(2)", 3, "[ORBISK: ORBISK OUT OF MEMORY EXCEPTION!\t"},
      {"#mode(ecma)\necho 1; nothing()", 2, "[ORBISK: Error, unknown function: nothing:0\t"},
      {"#mode(ecma)\nfunction f(n) { return f(n + 1) }\necho 1; f(0)", 6,
       "[ORBISK: EXCEPTION_STACK_OVERFLOW!\t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto result = runner.Run(c.script);
    EXPECT_FALSE(result.ran);
    EXPECT_EQ(result.lastError, c.lastError);
    EXPECT_NE(result.log.find(c.report), std::string::npos) << result.log;
    // Output made before the failure is kept only in the buffer of the failed run.
    EXPECT_EQ(result.echo, "");
    // The engine stays usable: the next run works.
    const auto next = runner.Run("#mode(ecma)\necho \"ok\"");
    EXPECT_TRUE(next.ran) << next.log;
    EXPECT_EQ(next.echo, "ok");
  }
}

TEST(EvalContextTest, IntDivisionIsChecked) {
  EXPECT_EQ(QNB::CheckedIntDivide(7, 2), 3);
  EXPECT_EQ(QNB::CheckedIntDivide(-7, 2), -3);
  EXPECT_EQ(QNB::CheckedIntDivide(INT32_MIN, -1), INT32_MIN);
  EXPECT_THROW(QNB::CheckedIntDivide(1, 0), QNB::GuardFault);
}

TEST(EvalContextTest, ThrowOutsideTryEndsTheRunWithItsText) {
  QNB::CEvalTestRunner runner;
  const auto result = runner.Run("#mode(ecma)\nthrow \"boom\"\necho \"no\"");
  EXPECT_FALSE(result.ran);
  EXPECT_EQ(result.lastError, QNB::kLastErrorScript);
  // No error line of its own: only the guard's report, which carries the thrown text.
  EXPECT_EQ(result.log.find("Error, "), std::string::npos) << result.log;
  EXPECT_NE(result.log.find("[ORBISK: boom\t"), std::string::npos) << result.log;
}

TEST(EvalContextTest, EmptyProgramIsReported) {
  QNB::CEvalTestRunner runner;
  QNBExecContext context(nullptr, "", nullptr, "empty");
  EXPECT_FALSE(QNBExecContext::RunProgram(context, nullptr, nullptr));
  EXPECT_EQ(context.GetLastError(), QNB::kLastErrorScript);
  EXPECT_NE(runner.LogText().find("[ORBISK: Empty tree node, nothing to execute!\t"), std::string::npos)
      << runner.LogText();
}

TEST(EvalContextTest, ErrorTextListsTheLinesAroundTheNode) {
  QNB::CEvalTestRunner runner;
  const auto result = runner.Run("#mode(ecma)\nx = nope(1) + 1\na = 3\nb = 4\nc = 5\nd = 6\ne = 7\n");
  EXPECT_FALSE(result.ran);
  EXPECT_NE(result.log.find("\n1  \t#mode(ecma)\n2=>\tx = nope(1) + 1\n3  \ta = 3\n4  \tb = 4\n5  \tc = "
                            "5\n\nSCRIPT: test.b\t ROW: 2 COL: "),
            std::string::npos)
      << result.log;
  EXPECT_EQ(result.log.find("6  \t"), std::string::npos) << result.log;
  EXPECT_EQ(QNBExecContext::RuntimeErrorText(nullptr, nullptr), "node error!\n");
}

// An error is placed at the statement that failed, or at the call inside it, never on the line
// of the statement after it. ROW and COL name the position just after the node's first token
// (for a call inside an expression, its name).
TEST(EvalContextTest, ErrorsArePlacedAtTheFailingStatement) {
  QNB::CEvalTestRunner runner;
  const struct {
    const char* script;
    const char* place;
  } cases[] = {
      {"#mode(ecma)\nx = 1\nnope(1)\ny = 2\n", "ROW: 3 COL: 5\n"},
      {"#mode(ecma)\nx = 1\nnope(1)", "ROW: 3 COL: 5\n"},
      {"#mode(ecma)\nx = nope(1)\ny = 2\n", "ROW: 2 COL: 9\n"},
      {"#mode(ecma)\no = {}\no.nope(1)\ny = 2\n", "ROW: 3 COL: 7\n"},
      {"#mode(ecma)\nx = 1\nthrow \"boom\"\ny = 2\n", "ROW: 3 COL: 6\n"},
      {"{\n  x = 1\n  nope(1)\n  y = 2\n}\n", "ROW: 3 COL: 7\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto result = runner.Run(c.script);
    EXPECT_FALSE(result.ran);
    EXPECT_NE(result.log.find(std::string("SCRIPT: test.b\t ") + c.place), std::string::npos) << result.log;
  }
}

TEST(EvalContextTest, ContextIsCurrentForItsLifetime) {
  QNB::CEvalTestRunner runner;
  QNBExecContext* before = QNB::GetCurrentContext();
  {
    QNBExecContext outer(nullptr, "SESSION.1", nullptr, "outer");
    EXPECT_EQ(QNB::GetCurrentContext(), &outer);
    EXPECT_TRUE(outer.HasSessionPath());
    EXPECT_EQ(outer.GetSessionKey(), QNB::InternKey("SESSION.1"));
    {
      QNBExecContext inner(nullptr, nullptr, nullptr, "inner");
      EXPECT_EQ(QNB::GetCurrentContext(), &inner);
      EXPECT_FALSE(inner.HasSessionPath());
    }
    EXPECT_EQ(QNB::GetCurrentContext(), &outer);
    // A context without program owns an empty block and has the global object as scope.
    EXPECT_TRUE(outer.OwnsProgram());
    ASSERT_NE(outer.GetGlobal(false), nullptr);
    EXPECT_EQ(outer.GetScope(), outer.GetGlobal(false));
    EXPECT_EQ(outer.GetScopeTable(), outer.GetGlobalTable());
  }
  EXPECT_EQ(QNB::GetCurrentContext(), before);
}

TEST(EvalContextTest, ActivationsAreRecycledUnlessCaptured) {
  QNB::CEvalTestRunner runner;
  QNBExecContext context(nullptr, "", nullptr, "pools");
  OBVal* first = context.NewScopeObject(QNB::InternKey("Object"));
  Symt* table = first->GetObject();
  OBVal member(5);
  // A fresh activation table takes the member; only its emptying on release is tested.
  (void)table->Insert(QNB::InternKey("m"), &member, 0);
  context.ReleaseScopeObject(first);
  // Released alone: the same activation comes back, emptied, with the new class.
  OBVal* second = context.NewScopeObject(QNB::InternKey("Other"));
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->GetObject()->FindMember(QNB::InternKey("m")), nullptr);
  EXPECT_EQ(second->GetClassKey(), QNB::InternKey("Other"));
  // Held by someone else (a closure): it survives with its members and is not pooled.
  (void)second->GetObject()->Insert(QNB::InternKey("m"), &member, 0);
  const OBVal capture(*second);
  context.ReleaseScopeObject(second);
  ASSERT_NE(capture.GetObject()->FindMember(QNB::InternKey("m")), nullptr);
  EXPECT_EQ(capture.GetObject()->FindMember(QNB::InternKey("m"))->ToInt(), 5);
  OBVal* third = context.NewScopeObject(QNB::InternKey("Object"));
  EXPECT_NE(third->GetObject(), capture.GetObject());
  context.ReleaseScopeObject(third);
}

// A pooled activation keeps its member slots only for a call that binds exactly those names;
// its values are let go at release either way, and a kept table keeps its change stamp.
TEST(EvalContextTest, PooledActivationsKeepOnlyTheBoundShape) {
  QNB::CEvalTestRunner runner;
  QNBExecContext context(nullptr, "", nullptr, "shapes");
  const int32_t a = QNB::InternKey("a");
  const int32_t b = QNB::InternKey("b");
  const int32_t c = QNB::InternKey("c");
  struct SShapeCase {
    const char* name;
    std::vector<int32_t> held;
    std::vector<int32_t> bound;
    int boundCount;  // -1: no list
    bool kept;
    bool heldThis = false;   // the earlier call stored a this
    bool boundThis = false;  // the next call stores a this
  };
  const SShapeCase cases[] = {
      {"the same parameters", {a, b}, {a, b}, 2, true},
      {"the same names bound in another order", {a, b}, {b, a}, 2, true},
      {"a local besides the parameters", {a, b, c}, {a, b}, 2, false},
      {"fewer parameters bound", {a, b}, {a}, 1, false},
      {"a name bound twice", {a}, {a, a}, 2, false},
      {"no list of names", {a}, {}, -1, false},
      {"a method's this and parameters", {a, b}, {a, b}, 2, true, true, true},
      {"a method's this alone", {}, {}, 0, true, true, true},
      {"a this held, none bound", {a}, {a}, 1, false, true, false},
      {"a this alone held, none bound", {}, {}, 0, false, true, false},
      {"a this bound, none held", {a}, {a}, 1, false, false, true},
  };
  for (const SShapeCase& shape : cases) {
    SCOPED_TRACE(shape.name);
    OBVal probe(QNB::InternKey("Object"), false);
    OBVal* first = context.NewScopeObject(QNB::InternKey("Object"));
    Symt* table = first->GetObject();
    // A fresh activation table takes every member.
    for (const int32_t key : shape.held) (void)table->Insert(key, &probe, 0);
    if (shape.heldThis) (void)table->Insert(QNB::InternKey("this"), &probe, 0);
    context.ReleaseScopeObject(first);
    EXPECT_EQ(probe.GetRefCount(), 1);
    const uint64_t stamp = table->GetChangeStamp();

    QNB::SBoundNames bound;
    std::copy(shape.bound.begin(), shape.bound.end(), bound.keys);
    bound.count = shape.boundCount;
    bound.withThis = shape.boundThis;
    OBVal* second = context.NewScopeObject(QNB::InternKey("Object"), false, nullptr, &bound);
    ASSERT_EQ(second, first);
    EXPECT_EQ(bound.kept, shape.kept);
    if (shape.kept) {
      EXPECT_EQ(table->GetChangeStamp(), stamp);
      for (int i = 0; i < bound.count; ++i) {
        EXPECT_EQ(bound.slots[i], table->FindMember(bound.keys[i]));
        EXPECT_FALSE(bound.slots[i]->IsObject());
      }
      if (shape.boundThis) {
        EXPECT_EQ(bound.thisSlot, table->GetSpecial(Symt::kSlotThis));
        ASSERT_NE(bound.thisSlot, nullptr);
        EXPECT_FALSE(bound.thisSlot->IsObject());
      }
    } else {
      EXPECT_TRUE(table->IsEmpty());
      EXPECT_EQ(table->GetSpecial(Symt::kSlotThis), nullptr);
    }
    context.ReleaseScopeObject(second);
  }
}

TEST(EvalContextTest, RaiseErrorInsideTryPendsAnErrorObject) {
  QNB::CEvalTestRunner runner;
  QNBExecContext context(nullptr, "", nullptr, "raise");
  context.SetTryDepth(1);
  QNBExecContext::RaiseError(context, "bad thing", QNB::InternKey("Error"), false);
  EXPECT_TRUE(context.IsExceptionPending());
  ASSERT_EQ(context.GetValueStackDepth(), 1u);
  EXPECT_TRUE(context.TopValue().IsObject());
  EXPECT_EQ(runner.LogText().find("bad thing"), std::string::npos);
  context.ClearValueStack();
  context.SetTryDepth(0);
  // Outside try: one log line, and with noThrow no exception.
  QNBExecContext::RaiseError(context, "quiet", QNB::InternKey("Error"), true);
  EXPECT_NE(runner.LogText().find("[ORBISK: Error, quiet]\n"), std::string::npos);
  EXPECT_THROW(QNBExecContext::RaiseError(context, "loud", QNB::InternKey("Error"), false), QNB::ErrorInfo);
}

TEST(EvalContextTest, RestrictedEvaluationHoldsOnTheScriptThread) {
  bool seen = false;
  {
    QNB::CRestrictedEvaluationScope restricted;
    QNBExecContext::RunOnScriptStack([&] { seen = QNB::IsRestrictedEvaluationActive(); });
  }
  EXPECT_TRUE(seen);
  QNBExecContext::RunOnScriptStack([&] { seen = QNB::IsRestrictedEvaluationActive(); });
  EXPECT_FALSE(seen);
}

// The thread library's bounds of the calling thread's stack (for the main thread it reads the
// process's memory map).
QNB::SThreadStack ContextLibraryStack() {
  QNB::SThreadStack stack;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return stack;
  void* base = nullptr;
  if (pthread_attr_getstack(&attributes, &base, &stack.size) == 0) stack.low = static_cast<const char*>(base);
  pthread_attr_destroy(&attributes);
  return stack;
}

// Puts the caller's stack limit back when a case ends.
class CContextStackLimitRestore {
public:
  CContextStackLimitRestore() { m_read = getrlimit(RLIMIT_STACK, &m_saved) == 0; }
  ~CContextStackLimitRestore() {
    if (m_read) (void)setrlimit(RLIMIT_STACK, &m_saved);
  }
  CContextStackLimitRestore(const CContextStackLimitRestore&) = delete;
  CContextStackLimitRestore& operator=(const CContextStackLimitRestore&) = delete;
  bool Read() const { return m_read; }
  const rlimit& Saved() const { return m_saved; }

private:
  rlimit m_saved{};
  bool m_read = false;
};

// The main thread's bounds come from the stack limit and the start-up data up to a limit the
// kernel keeps free below the stack: the low end must be the thread library's for every soft
// limit (whole pages or not), and the room no more than the library's, short of it only by the
// frames above the caller. Above that limit, unlimited included, the library's answer holds.
TEST(EvalContextTest, MainThreadStackIsTheThreadLibrarys) {
  CContextStackLimitRestore restore;
  ASSERT_TRUE(restore.Read());
  constexpr rlim_t kMiB = 1024 * 1024;
  const struct {
    rlim_t soft;
    bool byLimit;
  } cases[] = {
      {12 * kMiB, true},
      {12 * kMiB + 1000, true},
      {QNB::kScriptStackSize + kMiB, true},
      {QNB::kMaxMainStackReachByLimit, true},
      {QNB::kMaxMainStackReachByLimit + kMiB, false},
      {RLIM_INFINITY, false},
  };
  for (const auto& c : cases) {
    if (restore.Saved().rlim_max != RLIM_INFINITY && c.soft > restore.Saved().rlim_max) continue;
    SCOPED_TRACE(c.soft);
    rlimit limit = restore.Saved();
    limit.rlim_cur = c.soft;
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &limit), 0);
    const QNB::SThreadStack library = ContextLibraryStack();
    ASSERT_NE(library.low, nullptr);
    QNB::SThreadStack stack;
    ASSERT_EQ(QNB::ReadMainThreadStack(stack), c.byLimit);
    QNB::SThreadStack read;
    ASSERT_TRUE(QNB::ReadThreadStack(read));
    EXPECT_EQ(read.low, library.low);
    if (c.byLimit) {
      EXPECT_EQ(stack.low, library.low);
      EXPECT_LE(stack.size, library.size);
      EXPECT_GT(stack.size + kMiB, library.size);
    } else {
      EXPECT_EQ(read.size, library.size);
    }
  }
}

// A thread the program makes has the stack the library made for it: its call limit lies the
// reserve above its low end, and only a stack as large as a script thread's runs scripts in place.
TEST(EvalContextTest, MadeThreadsKeepTheirOwnStack) {
  for (const size_t stackSize : {size_t{1024 * 1024}, QNB::kScriptStackSize}) {
    SCOPED_TRACE(stackSize);
    struct SOutcome {
      bool readAsMain = true;
      QNB::SThreadStack read;
      QNB::SThreadStack library;
      const char* limit = nullptr;
      bool inPlace = false;
    } outcome;
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackSize), 0);
    pthread_t thread;
    const auto body = [](void* argument) -> void* {
      auto& seen = *static_cast<SOutcome*>(argument);
      QNB::SThreadStack stack;
      seen.readAsMain = QNB::ReadMainThreadStack(stack);
      if (!QNB::ReadThreadStack(seen.read)) seen.read = QNB::SThreadStack{};
      seen.library = ContextLibraryStack();
      seen.limit = QNB::ComputeCallStackLimit();
      const std::thread::id self = std::this_thread::get_id();
      QNBExecContext::RunOnScriptStack([&] { seen.inPlace = std::this_thread::get_id() == self; });
      return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, body, &outcome), 0);
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    EXPECT_FALSE(outcome.readAsMain);
    ASSERT_NE(outcome.library.low, nullptr);
    EXPECT_EQ(outcome.read.low, outcome.library.low);
    EXPECT_EQ(outcome.read.size, outcome.library.size);
    EXPECT_EQ(outcome.limit, outcome.library.low + QNB::kStackReserve);
    EXPECT_EQ(outcome.inPlace, stackSize >= QNB::kScriptStackSize);
  }
}

}  // namespace
