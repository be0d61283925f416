// ObjCallbackTest.cpp - the host's handle on script handlers, store paths of member paths, and
// paths whose base is unknown under the dump-undefined flag.
#include "script/engine/objects/OrbiskCallback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/store/QNSKeyList.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/ExecuterSettings.h"
#include "script/engine/methods/ValueMethods.h"
#include "script/engine/objects/ObjBuiltins.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"
#include "script/tests/EvalTestRunner.h"

namespace {

using QNB::OBVal;

// hostevent(): called from inside a handler's method, so `this` is the handler. Writes the
// event's input, runs "onEvent" and answers the "result" the handler wrote, followed by
// whether a missing handler ran and what a missing member reads as.
class CCallbackHostEvent final : public OrbiskUserFn {
public:
  CCallbackHostEvent() : OrbiskUserFn("hostevent", true, 0) {}
  void Run(QNBExecContext& context, TreeNode& callNode) override {
    OrbiskCallback callback(context);
    callback.SetMember(QNB::InternKey("input"), OBVal(7));
    CLunexString answer = callback.Invoke(QNB::InternKey("onEvent")) ? "ran:" : "none:";
    answer += OBVal(callback.GetMember(QNB::InternKey("result"))).GetString();
    answer += callback.Invoke(QNB::InternKey("noSuchHandler")) ? ":ran" : ":none";
    const OBVal missing = callback.GetMember(QNB::InternKey("noSuchMember"));
    answer += missing.IsInteger() && missing.ToInt() == 0 ? ":zero" : ":other";
    callNode.SetValue(OBVal(answer));
  }
};

// The callback kept across script statements: keephandler() takes `this`, firehandler() runs
// "onEvent" on it later and answers its "count" (or "empty").
std::unique_ptr<OrbiskCallback>& KeptCallback() {
  static std::unique_ptr<OrbiskCallback> kept;
  return kept;
}

class CCallbackKeep final : public OrbiskUserFn {
public:
  CCallbackKeep() : OrbiskUserFn("keephandler", false, 0) {}
  void Run(QNBExecContext& context, TreeNode& /*callNode*/) override {
    KeptCallback() = std::make_unique<OrbiskCallback>(context);
  }
};

class CCallbackFire final : public OrbiskUserFn {
public:
  CCallbackFire() : OrbiskUserFn("firehandler", true, 0) {}
  void Run(QNBExecContext& /*context*/, TreeNode& callNode) override {
    OrbiskCallback* callback = KeptCallback().get();
    if (callback == nullptr || callback->IsEmpty()) {
      callNode.SetValue(OBVal("empty"));
      return;
    }
    // What the callback did shows in its count member, read next.
    (void)callback->Invoke(QNB::InternKey("onEvent"));
    callNode.SetValue(callback->GetMember(QNB::InternKey("count")));
  }
};

// hostfunction(f, event): a callback on the function f, invoked for the event's key; answers
// the truth of the function's result as 1 or 0.
class CCallbackFunction final : public OrbiskUserFn {
public:
  CCallbackFunction() : OrbiskUserFn("hostfunction", true, 2) {}
  void Run(QNBExecContext& context, TreeNode& callNode) override {
    const OBVal function = TreeNode::EvalTake(callNode.GetChild(1), &context);
    const OBVal event = TreeNode::EvalTake(callNode.GetChild(2), &context);
    OrbiskCallback callback(context, function);
    callNode.SetValue(OBVal(callback.Invoke(QNB::InternKey(event.GetString().c_str())) ? 1 : 0));
  }
};

// storepath(path): the store path of the member path written as the argument, below CATALOG.
class CCallbackStorePath final : public OrbiskUserFn {
public:
  CCallbackStorePath() : OrbiskUserFn("storepath", true, 1) {}
  void Run(QNBExecContext& context, TreeNode& callNode) override {
    const QNSKeyList keys = KeyListFromPath(*callNode.GetChild(1), context.GetObjRT(), QNSKeyList("CATALOG"));
    callNode.SetValue(OBVal(keys.GetText()));
  }
};

const CCallbackHostEvent g_callbackHostEvent;
const CCallbackKeep g_callbackKeep;
const CCallbackFire g_callbackFire;
const CCallbackFunction g_callbackFunction;
const CCallbackStorePath g_callbackStorePath;

struct CCallbackCase {
  const char* name;
  const char* script;
  const char* echo;
};

class ObjCallbackTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_GT(QNB::LinkValueMethods(), 0);
    ASSERT_GT(QNB::LinkObjectBuiltins(), 0);
  }
  void TearDown() override {
    KeptCallback().reset();
    QNB::SetDumpUndefinedFlag(false);
  }
  void RunCases(const CCallbackCase* begin, const CCallbackCase* end) {
    for (const CCallbackCase* c = begin; c != end; ++c) {
      SCOPED_TRACE(c->name);
      const auto result = m_runner.Run(std::string("#mode(ecma)\n") + c->script);
      EXPECT_EQ(result.syntaxErrors, 0);
      EXPECT_TRUE(result.ran) << result.log;
      EXPECT_EQ(result.echo, c->echo);
    }
  }
  QNB::CEvalTestRunner m_runner;
};

TEST_F(ObjCallbackTest, HandlerReadsHostDataAndWritesResultBack) {
  const CCallbackCase cases[] = {
      {"script function member",
       "h = {factor: 3, onEvent: function () { this.result = this.input * this.factor; }, "
       "go: function () { return hostevent(); }};\necho h.go(), \" \", h.input",
       "ran:21:none:zero 7"},
      {"method of a declared class",
       "class Doubler { var result = 0; function onEvent() { this.result = this.input * 2; } "
       "function go() { return hostevent(); } }\nd = new Doubler(); echo d.go()",
       "ran:14:none:zero"},
      {"a member that is no function does not run",
       "h = {onEvent: 5, go: function () { return hostevent(); }};\necho h.go()", "none:0:none:zero"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST_F(ObjCallbackTest, CallbackKeepsItsHandlerAlive) {
  const CCallbackCase cases[] = {
      {"the script drops every reference before the event",
       "h = {count: 0, onEvent: function () { this.count = this.count + 1; }, "
       "bind: function () { keephandler(); }};\nh.bind(); h = undefined; firehandler(); echo firehandler()",
       "2"},
      {"no object as this gives an empty callback", "keephandler(); echo firehandler()", "empty"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST_F(ObjCallbackTest, FunctionCallbackAnswersTheTruthOfItsResult) {
  const CCallbackCase cases[] = {
      {"the event's name is passed",
       "echo hostfunction(function (e) { return e == \"save\"; }, \"save\"), "
       "hostfunction(function (e) { return e == \"save\"; }, \"load\")",
       "10"},
      {"a value that is no function never runs", "echo hostfunction(3, \"save\")", "0"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST_F(ObjCallbackTest, StorePathOfAMemberPath) {
  const CCallbackCase cases[] = {
      {"plain names", "echo storepath(shop.orders.open)", "CATALOG.shop.orders.open"},
      {"computed parts: a number, a numeric text and a name",
       "i = 2; k = \"open\"; echo storepath(shop.orders[i].items[\"3\"][k])",
       "CATALOG.shop.orders[2].items[3].open"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST_F(ObjCallbackTest, UnknownBaseRaisesOnlyWithTheDumpFlag) {
  const char* reads[] = {"x = nothing.a[\"k\"]; echo typeof x", "o = {a: 1}; x = o.a.b; echo typeof x"};
  const char* errors[] = {"unknown object: nothing.a[\"k\"]", "unknown object: o.a.b"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(reads[i]);
    QNB::SetDumpUndefinedFlag(false);
    auto result = m_runner.Run(std::string("#mode(ecma)\n") + reads[i]);
    EXPECT_TRUE(result.ran) << result.log;
    EXPECT_EQ(result.echo, "undefined");
    EXPECT_EQ(result.log.find("unknown object"), std::string::npos) << result.log;

    QNB::SetDumpUndefinedFlag(true);
    result = m_runner.Run(std::string("#mode(ecma)\n") + reads[i]);
    EXPECT_FALSE(result.ran);
    EXPECT_NE(result.log.find(std::string("[ORBISK: Error, ") + errors[i]), std::string::npos) << result.log;
  }
  // Inside try the error reaches catch and the script goes on.
  QNB::SetDumpUndefinedFlag(true);
  const auto caught =
      m_runner.Run("#mode(ecma)\ntry { x = nope.p; echo \"no\"; } catch (e) { echo typeof e; } echo \"!\"");
  EXPECT_TRUE(caught.ran) << caught.log;
  EXPECT_EQ(caught.echo, "object!");
  // A string read by index is no unknown base.
  const auto text = m_runner.Run("#mode(ecma)\ns = \"abc\"; echo s[2]");
  EXPECT_TRUE(text.ran) << text.log;
  EXPECT_EQ(text.echo, "c");
}

}  // namespace
