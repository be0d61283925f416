// ObjScriptTest.cpp - objects as scripts use them: literals, member paths, JSON round trips of
// objects and class instances, text forms, deep copies and the collection after a run.
#include "script/engine/objects/QNBObjRT.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "catalogue/store/QNGeneralStorageMap.h"
#include "catalogue/store/QNSKeyList.h"
#include "foundation/tests/support/LogCapture.h"
#include "script/engine/manager/ExecuterSettings.h"
#include "script/engine/methods/ValueMethods.h"
#include "script/engine/objects/ObjBuiltins.h"
#include "script/engine/objects/ObjKeys.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"
#include "script/tests/EvalTestRunner.h"

namespace {

struct CObjCase {
  const char* name;
  const char* script;
  const char* echo;
};

void RunObjCases(const CObjCase* begin, const CObjCase* end) {
  ASSERT_GT(QNB::LinkValueMethods(), 0);
  ASSERT_GT(QNB::LinkObjectBuiltins(), 0);
  QNB::CEvalTestRunner runner;
  for (const CObjCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    const auto result = runner.Run(std::string("#mode(ecma)\n") + c->script);
    EXPECT_EQ(result.syntaxErrors, 0);
    EXPECT_TRUE(result.ran) << result.log;
    EXPECT_EQ(result.echo, c->echo);
  }
}

// The object runtime's keys are interned together from one list of names in the order of the
// key struct's members: each member holds the id of its own name.
TEST(ObjScript, TheRuntimeKeysAreTheirNames) {
  const QNB::CObjRTKeys& keys = QNB::ObjRTKeys();
  const struct {
    int32_t key;
    const char* name;
  } cases[] = {
      {keys.objectClass, "Object"},       {keys.functionClass, "Function"},
      {keys.rootObject, "root_object"},   {keys.prototype, "prototype"},
      {keys.metaSet, "meta set"},         {keys.storedObjectPrototype, "__stored_object_protoype"},
      {keys.tempParam, "__TEMP_PARAM__"}, {keys.math, "Math"},
      {keys.minValue, "MIN_VALUE"},       {keys.lengthUtf8, "lengthUtf8"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.key, QNB::InternKey(row.name));
    EXPECT_EQ(QNB::KeyName(row.key), row.name);
  }
}

TEST(ObjScript, LiteralsPathsAndTextForms) {
  const CObjCase cases[] = {
      {"member path read and write", "o = {a: {b: 1}}; o.a.b = 5; o.a.c = \"x\"; echo o.a.b, o.a.c", "5x"},
      {"index parts", "o = {list: [10, 20]}; i = 1; echo o.list[i]", "20"},
      {"missing member reads undefined", "o = {}; echo typeof o.nothing", "undefined"},
      {"undefined removes a member",
       "o = {a: 1, b: 2}; o.a = undefined; echo o.hasOwnProperty(\"a\"), o.hasOwnProperty(\"b\")", "01"},
      {"text form of a plain object", "o = {}; echo o.toString()", "[object Object]"},
      {"string index through a path", "s = \"abc\"; echo s[1]", "b"},
  };
  RunObjCases(std::begin(cases), std::end(cases));
}

TEST(ObjScript, JsonWriting) {
  const CObjCase cases[] = {
      {"strings escape only four characters", "o = {s: \"a\\tb\\\"c\\\\d\\ne\"}; echo o.toJSON()",
       "{\"s\":\"a\tb\\\"c\\\\d\\ne\"}"},
      {"arrays", "a = [1, \"x\", [true]]; echo a.toJSON()", "[1,\n\"x\",\n[1]]"},
      {"functions and undefined are left out", "o = {f: function () { return 1; }, n: 2}; echo o.toJSON()",
       "{\"n\":2}"},
      {"a cycle yields no text", "o = {n: 1}; o.self = o; echo o.toJSON()", "{\"n\":1}"},
      {"numbers are written as their text, both infinities as Infinity",
       "a = [-Infinity, Infinity]; echo a.toJSON(), \" \", a[0], \" \", a[0] < 0",
       "[Infinity,\nInfinity] Infinity 1"},
  };
  RunObjCases(std::begin(cases), std::end(cases));
}

TEST(ObjScript, ObjectBuiltins) {
  const CObjCase cases[] = {
      {"objecttype", "o = {}; a = []; echo objecttype(5), \" \", objecttype(o), \" \", objecttype(a)",
       "0 Object Array"},
      {"_get reads own members only", "o = {}; o.prototype = {p: 1}; echo _get(o, \"p\"), \" \", o.p", "0 1"},
      {"_set and objectmemberexist",
       "o = {}; _set(o, \"k\", 4); echo o.k, objectmemberexist(o, \"k\"), objectmemberexist(o, \"z\")",
       "410"},
      {"objectisarray of empty objects",
       "o = {}; a = []; b = [1]; echo objectisarray(o), objectisarray(a), objectisarray(b)", "001"},
      {"objectreindexarray",
       "a = []; a[0] = \"x\"; a[5] = \"y\"; a[9] = \"z\"; objectreindexarray(a); "
       "echo objectsize(a), a[0], a[1], a[2]",
       "3xyz"},
      {"objectkeyat past the end", "a = [1, 2]; echo \"[\", objectkeyat(a, 5), \"]\", objectkeyat(a, 1)",
       "[]1"},
      {"copyobject into a named variable", "o = {a: {b: 2}}; copyobject(o, c); c.a.b = 3; echo o.a.b, c.a.b",
       "23"},
      {"objectsplitstring appends",
       "a = [\"x\"]; n = objectsplitstring(a, \"1;2\", \";\"); echo n, a.join(\",\")", "3x,1,2"},
  };
  RunObjCases(std::begin(cases), std::end(cases));
}

TEST(ObjScript, ClassInstances) {
  const CObjCase cases[] = {
      {"instance reads the class body's members and methods",
       "class Pump { var power = 7; function Power() { return power * 2; } }\np = new Pump(); echo p.power, "
       "\" \", p.Power()",
       "7 14"},
      {"every new runs the declaration again",
       "class C { var n = 1; }\na = new C(); b = new C(); a.n = 5; echo a.n, b.n", "51"},
      {"getter and setter from outside, plain members from inside",
       "class T { var raw = 1; function get value() { return raw * 10; } function set value(v) { this.raw = "
       "v; } "
       "function Inner() { return raw; } }\nt = new T(); t.value = 4; echo t.value, \" \", t.Inner()",
       "40 4"},
      {"meta get answers missing members",
       "class M { meta function get(name) { return \"<\" + name + \">\"; } }\n"
       "m = new M(); echo m.anything",
       "<anything>"},
      {"instance JSON carries its class with the marker",
       "class Pump { var power = 7; }\np = new Pump(); p.name = \"P1\"; echo p.toJSON(true)",
       "{\"__stored_object_type\":\"Pump\",\n\"name\":\"P1\"}"},
  };
  RunObjCases(std::begin(cases), std::end(cases));
}

// A member path is walked link by link without holding each object while no script can run on
// the way; each read must find the path as it is then, and a link whose key or value runs
// script (an index call, a meta handler) must still find the objects it walks alive.
TEST(ObjScript, MemberChainsReadAsTheyAreThen) {
  const CObjCase cases[] = {
      {"a chain from a parameter that the loop rebuilds",
       "function f(root) { var s = \"\"; for (var i = 0; i < 3; i++) { s = s ~ root.a.b; root.a = {b: (i + "
       "1) "
       "* 10}; } return s ~ \"|\" ~ root.a.b; }\necho f({a: {b: 1}})",
       "1.10.20.|.30"},
      {"index links that are names and constants",
       "function g(o, i) { var k = \"x\"; return o.list[i].v + o.list[i + 1].v + o.m[k].y + o.list[0].v; }\n"
       "echo g({list: [{v: 3}, {v: 4}, {v: 5}], m: {x: {y: 100}}}, 1)",
       "112"},
      {"an index call that drops the links walked before it",
       "r = {a: {list: [{v: 1}, {v: 2}]}}; function k() { return 1; } function kz() { r.a = 0; return 1; }\n"
       "echo r.a.list[k()].v, \" \", r.a.list[kz()].v, \" \", r.a",
       "2 2 0"},
      {"a missing link in the middle",
       "function u(o) { return o.a.missing.c; }\necho typeof u({a: {}}), typeof u({a: {missing: 4}})",
       "undefinedundefined"},
      {"a link whose object answers through its meta handler",
       "class M { meta function get(name) { return \"<\" + name + \">\"; } }\n"
       "function z(o) { return o.m.anything; }\necho z({m: new M()})",
       "<anything>"},
      {"a link replaced by the assignment through it",
       "d = {a: {b: {c: 7}}}; d.a = d.a.b; e = {a: {b: 1}}; e.a.b = e.a; echo d.a.c, \" \", e.a.b.b.b.b.b",
       "7 [object Object]"},
  };
  RunObjCases(std::begin(cases), std::end(cases));
}

// A call on the end of a member path runs the value method of the member's value when that
// value is no object (the comparator sortarray writes, a['F'].compareNoCase(b['F']), is such a
// call); a function member of an object still wins over a value method's name.
TEST(ObjScript, ValueMethodOnTheEndOfAMemberPath) {
  const CObjCase cases[] = {
      {"one level, text", "o = {name: \"Motor\"}; echo o.name.length(), o.name.toUpperCase()", "5MOTOR"},
      {"length without parentheses is the same call", "o = {z: \"abc\"}; echo o.z.length, o.z.lengthUtf8",
       "33"},
      {"one level, text argument from another path",
       "a = {w: \"abc\"}; b = {w: \"ABC\"}; c = {w: \"abd\"}; "
       "echo a.w.compareNoCase(b.w), \" \", a.w.compareNoCase(c.w) < 0",
       "0 1"},
      {"two levels, number", "o = {size: {kw: 2.5}}; echo o.size.kw.toFixed(2)", "2.50"},
      {"three levels with an index part",
       "o = {a: {list: [\"x,y\"]}}; echo o.a.list[0].split(\",\").join(\"+\")", "x+y"},
      {"a function member shadows the value method's name",
       "o = {sub: {toUpperCase: function () { return \"own\"; }}, s: \"t\"}; "
       "echo o.sub.toUpperCase(), o.s.toUpperCase()",
       "ownT"},
      {"an object at the end still reaches the value methods",
       "o = {sub: {k: 1}}; echo o.sub.hasOwnProperty(\"k\")", "1"},
      {"inside try the call gives its value and throws nothing",
       "o = {z: \"abc\"}; try { n = o.z.length; } catch (e) { n = e.message; } echo n", "3"},
      {"the textual comparator of sortarray: an index part ends at a text",
       "a = {F: \"beta\"}; b = {F: \"Alpha\"}; echo a['F'].compareNoCase(b['F']) > 0", "1"},
  };
  RunObjCases(std::begin(cases), std::end(cases));
  // With undefined values dumped too: the value at the end is known, so no error is raised.
  QNB::SetDumpUndefinedFlag(true);
  RunObjCases(std::end(cases) - 2, std::end(cases));
  QNB::SetDumpUndefinedFlag(false);

  const struct {
    const char* script;
    const char* error;
  } failures[] = {
      {"o = {}; echo o.missing.length()", "unknown object: missing"},
      {"o = {name: \"x\"}; echo o.name.first.length()", "unknown object: name"},
      {"o = {name: \"x\"}; echo o.name.noSuchMethod()", "unknown member function: "},
  };
  QNB::CEvalTestRunner runner;
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.script);
    const auto result = runner.Run(std::string("#mode(ecma)\n") + failure.script);
    EXPECT_FALSE(result.ran);
    EXPECT_NE(result.log.find(std::string("[ORBISK: Error, ") + failure.error), std::string::npos)
        << result.log;
  }
}

// A path read walks objects only: a text or number on the way makes its base unknown, which
// reads as undefined, and with undefined values dumped raises "unknown object: " and the path.
// (A string's own characters are reached only from a name that holds it: s[1].)
TEST(ObjScript, ReadingThroughAValueIsAnUnknownBase) {
  const struct {
    const char* path;
    const char* error;
  } cases[] = {
      {"o.z.w", "unknown object: o.z.w"},
      {"o.z[1]", "unknown object: o.z[1]"},
      {"o.n.w.v", "unknown object: o.n.w.v"},
  };
  QNB::CEvalTestRunner runner;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string script =
        std::string("#mode(ecma)\no = {z: \"abc\", n: 5}; s = o.z; echo s[1], \" \"; echo ") + c.path;
    QNB::SetDumpUndefinedFlag(false);
    const auto quiet = runner.Run(script);
    EXPECT_TRUE(quiet.ran) << quiet.log;
    EXPECT_EQ(quiet.echo, "b undefined");
    QNB::SetDumpUndefinedFlag(true);
    const auto dumped = runner.Run(script);
    QNB::SetDumpUndefinedFlag(false);
    EXPECT_FALSE(dumped.ran);
    EXPECT_NE(dumped.log.find(std::string("[ORBISK: Error, ") + c.error + "]"), std::string::npos)
        << dumped.log;
  }
}

// Enumeration follows the key ids, not the order of insertion.
TEST(ObjScript, MembersFollowKeyOrder) {
  const char* names[] = {"zeta", "alpha", "mid", "beta"};
  const char* smallest = names[0];
  for (const char* name : names) {
    if (QNB::InternKey(name) < QNB::InternKey(smallest)) smallest = name;
  }
  ASSERT_GT(QNB::LinkObjectBuiltins(), 0);
  QNB::CEvalTestRunner runner;
  const auto result =
      runner.Run("#mode(ecma)\no = {zeta: 1, alpha: 2, mid: 3, beta: 4}; echo objectkeyat(o, 0)");
  ASSERT_TRUE(result.ran) << result.log;
  EXPECT_EQ(result.echo, smallest);
}

// A round trip through the text: written by toJSON, read back by the data-only reader.
TEST(ObjScript, JsonRoundTripOfObjects) {
  QNB::CEvalTestRunner runner;
  const auto result = runner.Run(
      "#mode(ecma)\n"
      "o = {name: \"pump\", sizes: [1, 2.5, {deep: \"yes\"}], empty: {}, list: []};\n"
      "echo o.toJSON()\n");
  ASSERT_TRUE(result.ran) << result.log;
  QNBExecContext context(nullptr, "", nullptr, "roundtrip");
  QNB::OBVal back;
  CLunexString error;
  ASSERT_TRUE(context.GetObjRT().FromJson(result.echo, back, &error)) << error;
  CLunexString again;
  ASSERT_TRUE(context.GetObjRT().WriteJson(again, back, false));
  EXPECT_EQ(again, result.echo);
  const QNB::OBVal* sizes = back.FindMember(QNB::InternKey("sizes"));
  ASSERT_TRUE(sizes != nullptr && sizes->IsObject());
  EXPECT_DOUBLE_EQ(sizes->GetObject()->FindMember(1)->GetDouble(), 2.5);
}

// The type marker brings an instance back as an instance of its class.
TEST(ObjScript, JsonRoundTripOfClassInstances) {
  QNBExecContext context(nullptr, "", nullptr, "classes");
  QNB::OBVal* global = context.GetGlobal(true);
  ASSERT_TRUE(global != nullptr);
  QNBObjRT& runtime = context.GetObjRT();
  const int32_t pumpKey = QNB::InternKey("Pump");
  QNB::OBVal* prototype = runtime.DefineClass(nullptr, pumpKey, nullptr, false, nullptr);
  ASSERT_TRUE(prototype != nullptr);
  QNB::OBVal power(7);
  prototype->SetMember(QNB::InternKey("power"), &power);

  QNB::OBVal instance;
  runtime.NewObject(instance, pumpKey, nullptr);
  QNB::OBVal name("P1");
  instance.SetMember(QNB::InternKey("name"), &name);
  CLunexString text;
  ASSERT_TRUE(runtime.WriteJson(text, instance, true));
  EXPECT_EQ(text, "{\"__stored_object_type\":\"Pump\",\n\"name\":\"P1\"}");

  QNB::OBVal back;
  ASSERT_TRUE(runtime.FromJson(text, back));
  EXPECT_EQ(back.GetClassKey(), pumpKey);
  EXPECT_EQ(back.FindMember(QNB::InternKey("__stored_object_type"), Symt::kOwnOnly), nullptr);
  // The class prototype answers for members the instance does not hold.
  const QNB::OBVal* inherited = back.FindMember(QNB::InternKey("power"));
  ASSERT_TRUE(inherited != nullptr);
  EXPECT_EQ(inherited->ToInt(), 7);
  // Code in the text is refused, and the target stays as it was.
  QNB::OBVal untouched("kept");
  EXPECT_FALSE(runtime.FromJson("{\"__stored_object_type\": \"Pump\", \"x\": alert(1)}", untouched));
  EXPECT_EQ(untouched.GetString(), "kept");
}

TEST(ObjScript, DeepCopyKeepsSharingAndEndsCycles) {
  QNBExecContext context(nullptr, "", nullptr, "copies");
  // Makes the global scope the scripts run in; the table itself is not needed here.
  (void)context.GetGlobal(true);
  QNB::OBVal shared;
  shared.MakeObject(QNB::InternKey("Object"));
  QNB::OBVal source;
  source.MakeObject(QNB::InternKey("Object"));
  source.SetMember(QNB::InternKey("first"), &shared);
  source.SetMember(QNB::InternKey("second"), &shared);
  source.SetMember(QNB::InternKey("self"), &source);
  QNB::OBVal copy;
  context.GetObjRT().CopyObject(source, copy);
  ASSERT_TRUE(copy.IsObject());
  EXPECT_NE(copy.GetObject(), source.GetObject());
  const QNB::OBVal* first = copy.FindMember(QNB::InternKey("first"), Symt::kOwnOnly);
  const QNB::OBVal* second = copy.FindMember(QNB::InternKey("second"), Symt::kOwnOnly);
  const QNB::OBVal* self = copy.FindMember(QNB::InternKey("self"), Symt::kOwnOnly);
  ASSERT_TRUE(first != nullptr && second != nullptr && self != nullptr);
  EXPECT_EQ(first->GetObject(), second->GetObject());
  EXPECT_NE(first->GetObject(), shared.GetObject());
  EXPECT_EQ(self->GetObject(), copy.GetObject());
  // Both graphs hold cycles; the collection frees them once nothing refers to them.
  source.SetUndefined();
  copy.SetUndefined();
  shared.SetUndefined();
}

// A chain of nested objects or arrays (as "a = {next: a}" in a loop builds it): kLevels
// tables around the integer 0, unregistered so that building it stays cheap.
QNB::OBVal ObjScriptChain(int levels, bool arrays) {
  const int32_t next = QNB::InternKey("next");
  QNB::OBVal chain(0);
  for (int level = 0; level < levels; ++level) {
    auto* table = new Symt(false, 0);
    table->Insert(arrays ? 0 : next, new QNB::OBVal(chain), Symt::kTakeOver);
    chain.SetObject(table);
  }
  return chain;
}

std::string ObjScriptRepeat(const char* text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// The writers and the deep copy walk such chains with work lists: at this depth a recursive
// walk runs off the sanitizer run's stack.
TEST(ObjScript, DeepChainsConvertAndCopyWithoutRecursion) {
  constexpr int kLevels = 50000;
  QNBExecContext context(nullptr, "", nullptr, "chains");
  // Makes the global scope the scripts run in; the table itself is not needed here.
  (void)context.GetGlobal(true);
  QNBObjRT& runtime = context.GetObjRT();
  for (const bool arrays : {false, true}) {
    SCOPED_TRACE(arrays ? "a = [a]" : "a = {next: a}");
    const QNB::OBVal chain = ObjScriptChain(kLevels, arrays);
    CLunexString json;
    ASSERT_TRUE(runtime.WriteJson(json, chain, false));
    EXPECT_EQ(json, ObjScriptRepeat(arrays ? "[" : "{\"next\":", kLevels) + "0" +
                        ObjScriptRepeat(arrays ? "]" : "}", kLevels));
    if (arrays) {
      // Only arrays hold the text forms of their elements.
      CLunexString text;
      runtime.ToText(text, chain);
      EXPECT_EQ(text, "0");
    }

    QNB::OBVal copy;
    runtime.CopyObject(chain, copy);
    const int32_t key = arrays ? 0 : QNB::InternKey("next");
    const QNB::OBVal* original = &chain;
    const QNB::OBVal* copied = &copy;
    int depth = 0;
    while (copied->IsObject()) {
      ASSERT_NE(copied->GetObject(), original->GetObject());
      original = original->GetObject()->FindMember(key);
      copied = copied->GetObject()->FindMember(key);
      ASSERT_TRUE(original != nullptr && copied != nullptr);
      ++depth;
    }
    EXPECT_EQ(depth, kLevels);
    EXPECT_EQ(copied->ToInt(), 0);
  }
}

// A chain whose innermost table refers back to the outermost one (a cycle nothing else holds) is
// emptied and freed by the collection without recursion.
TEST(ObjScript, CollectionFreesADeepCycle) {
  constexpr int kLevels = 50000;
  QNBObjRT::ResetObjects();
  const size_t before = Symt::RegisteredCount();
  {
    const int32_t next = QNB::InternKey("next");
    QNB::OBVal innermost;
    innermost.MakeObject(QNB::InternKey("Object"));
    QNB::OBVal chain(innermost);
    for (int level = 1; level < kLevels; ++level) {
      QNB::OBVal outer;
      outer.MakeObject(QNB::InternKey("Object"));
      outer.SetMember(next, &chain);
      chain = outer;
    }
    innermost.SetMember(next, &chain);
  }
  EXPECT_EQ(Symt::RegisteredCount(), before + kLevels);
  QNBObjRT::SweepObjects(nullptr);
  EXPECT_EQ(Symt::RegisteredCount(), before);
}

// After a run, objects that only refer to each other are freed by the collection; the leak
// check of the sanitizer run fails the test binary if they were not.
TEST(ObjScript, RecursiveGraphFreedAfterRun) {
  QNBObjRT::ResetObjects();
  const size_t before = Symt::RegisteredCount();
  {
    QNB::CEvalTestRunner runner;
    const auto result = runner.Run(
        "#mode(ecma)\n"
        "function Make(n) { var list = []; for (var i = 0; i < n; i++) { var o = {index: i}; o.list = list; "
        "list.push(o); } return list; }\n"
        "l = Make(20); l.self = l; echo l.length()\n");
    ASSERT_TRUE(result.ran) << result.log;
  }
  QNBObjRT::SweepObjects(nullptr);
  EXPECT_EQ(Symt::RegisteredCount(), before);
}

// Objects written to the store read back as the same objects; arrays of scalars stay arrays.
TEST(ObjScript, StoreRoundTrip) {
  QNBExecContext context(nullptr, "", nullptr, "store");
  // Makes the global scope the scripts run in; the table itself is not needed here.
  (void)context.GetGlobal(true);
  QNBObjRT& runtime = context.GetObjRT();
  QNB::OBVal source;
  ASSERT_TRUE(
      runtime.FromJson("{\"name\": \"P1\", \"list\": [\"a\", \"b\"], \"nested\": {\"x\": 1.5, \"n\": 3},"
                       " \"empty\": {}}",
                       source));
  QNSStorageMap store;
  const QNSKeyList keys("TMP.OBJ");
  ASSERT_TRUE(runtime.ToStorage(keys, source, store, false));
  EXPECT_EQ(store.GetKind(QNSKeyList("TMP.OBJ.list[0].PLAIN_ARRAY_ITEM_VALUE")), kNodeText);
  EXPECT_EQ(store.GetKind(QNSKeyList("TMP.OBJ.empty")), kNodeObject);
  EXPECT_EQ(store.GetCount(QNSKeyList("TMP.OBJ.empty")), 0);

  QNB::OBVal back;
  ASSERT_TRUE(runtime.FromStorage(keys, back, false, store));
  CLunexString written;
  CLunexString read;
  ASSERT_TRUE(runtime.WriteJson(written, source, false));
  ASSERT_TRUE(runtime.WriteJson(read, back, false));
  EXPECT_EQ(read, written);
  const QNB::OBVal* list = back.FindMember(QNB::InternKey("list"));
  ASSERT_TRUE(list != nullptr && list->IsObject());
  EXPECT_EQ(list->GetClassKey(), QNB::InternKey("Array"));
  EXPECT_FALSE(runtime.FromStorage(QNSKeyList("TMP.MISSING"), back, false, store));
}

// {a: {a: ... {a: 1}}} with `objects` objects: the 1 lies that many store levels below.
QNB::OBVal ObjScriptNestedObjects(int objects) {
  QNB::OBVal value(1);
  for (int i = 0; i < objects; ++i) {
    QNB::OBVal outer;
    outer.MakeObject(QNB::InternKey("Object"));
    outer.SetMember(QNB::InternKey("a"), &value);
    value = outer;
  }
  return value;
}

// [[ ... [1] ... ]] with `arrays` arrays: an array inside an array and an element each go one
// level deeper in the store, so the 1 lies 2 * arrays levels below.
QNB::OBVal ObjScriptNestedArrays(int arrays) {
  QNB::OBVal value(1);
  for (int i = 0; i < arrays; ++i) {
    QNB::OBVal outer;
    outer.MakeObject(QNB::InternKey("Array"));
    EXPECT_TRUE(outer.GetObject()->Append(value));
    value = outer;
  }
  return value;
}

int ObjScriptDepth(const QNB::OBVal& value, int32_t key) {
  int depth = 0;
  const QNB::OBVal* current = &value;
  while (current != nullptr && current->IsObject()) {
    current = current->GetObject()->FindMember(key);
    ++depth;
  }
  return depth;
}

// The writer takes exactly what the reader reads back: a value beyond the shared bound is
// refused before anything is written, and a store tree beyond it is not read.
TEST(ObjScript, StoreLevelsBindWriterAndReaderAlike) {
  QNBExecContext context(nullptr, "", nullptr, "store levels");
  // Makes the global scope the scripts run in; the table itself is not needed here.
  (void)context.GetGlobal(true);
  QNBObjRT& runtime = context.GetObjRT();
  constexpr int kLimit = QNB::kMaxStoreLevels;
  const QNB::OBVal deepOk = ObjScriptNestedObjects(kLimit);
  // A sub-object shared by two members: through one it lies a level deeper than the limit.
  QNB::OBVal shared;
  shared.MakeObject(QNB::InternKey("Object"));
  QNB::OBVal sharedChain = ObjScriptNestedObjects(kLimit - 1);
  QNB::OBVal wrapper;
  wrapper.MakeObject(QNB::InternKey("Object"));
  wrapper.SetMember(QNB::InternKey("b"), &sharedChain);
  shared.SetMember(QNB::InternKey("a"), &sharedChain);
  shared.SetMember(QNB::InternKey("z"), &wrapper);
  struct Row {
    const char* name;
    QNB::OBVal value;
    bool fits;
  };
  const Row rows[] = {
      {"objects at the limit", deepOk, true},
      {"objects one level beyond", ObjScriptNestedObjects(kLimit + 1), false},
      {"objects nested 250 deep", ObjScriptNestedObjects(250), false},
      {"arrays at the limit", ObjScriptNestedArrays(kLimit / 2), true},
      {"arrays one level beyond", ObjScriptNestedArrays(kLimit / 2 + 1), false},
      {"a shared sub-object deeper on its second path", shared, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QNSStorageMap store;
    const QNSKeyList keys("TMP.DEEP");
    ASSERT_TRUE(store.SetString(QNSKeyList("TMP.DEEP.old"), "kept"));
    CLunexString log;
    {
      CLogCapture capture;
      EXPECT_EQ(runtime.ToStorage(keys, row.value, store, false), row.fits);
      log = capture.Text();
    }
    if (row.fits) {
      ASSERT_TRUE(store.Remove(QNSKeyList("TMP.DEEP.old")));
      QNB::OBVal back;
      ASSERT_TRUE(runtime.FromStorage(keys, back, false, store));
      CLunexString written;
      CLunexString read;
      ASSERT_TRUE(runtime.WriteJson(written, row.value, false));
      ASSERT_TRUE(runtime.WriteJson(read, back, false));
      EXPECT_EQ(read, written);
    } else {
      EXPECT_EQ(store.GetCount(keys), 1) << "a refused value leaves the store as it was";
      EXPECT_NE(log.find("store levels, not written to TMP.DEEP"), CLunexString::npos) << log;
    }
  }

  // A store tree deeper than any write makes (an import, a submitted path) is not read, and the
  // target stays as it was.
  QNSStorageMap store;
  std::string path = "TMP.TREE";
  for (int level = 0; level < kLimit; ++level) path += ".a";
  ASSERT_TRUE(store.SetInt(QNSKeyList(path), 1));
  QNB::OBVal back;
  ASSERT_TRUE(runtime.FromStorage(QNSKeyList("TMP.TREE"), back, false, store));
  EXPECT_EQ(ObjScriptDepth(back, QNB::InternKey("a")), kLimit);
  ASSERT_TRUE(store.Remove(QNSKeyList(path)));
  ASSERT_TRUE(store.SetInt(QNSKeyList(path + ".a"), 1));
  QNB::OBVal untouched("kept");
  CLogCapture capture;
  EXPECT_FALSE(runtime.FromStorage(QNSKeyList("TMP.TREE"), untouched, false, store));
  EXPECT_EQ(untouched.GetString(), "kept");
  EXPECT_NE(capture.Text().find("nests deeper than 200 levels, not read"), std::string::npos)
      << capture.Text();
}

// Store texts that look like JSON are read as data; code and malformed texts stay texts.
TEST(ObjScript, StoreTextsAreData) {
  QNBExecContext context(nullptr, "", nullptr, "store texts");
  // Makes the global scope the scripts run in; the table itself is not needed here.
  (void)context.GetGlobal(true);
  QNBObjRT& runtime = context.GetObjRT();
  QNSStorageMap store;
  struct Row {
    const char* text;
    bool object;
  };
  const Row rows[] = {
      {"{\"a\": 1}  ", true},       {"[1, 2]", true},   {"{abc", false},
      {"{\"a\": alert(1)}", false}, {"[x = 1]", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    ASSERT_TRUE(store.SetString(QNSKeyList("FORM.FIELD"), row.text));
    QNB::OBVal value;
    ASSERT_TRUE(runtime.FromStorage(QNSKeyList("FORM.FIELD"), value, false, store));
    EXPECT_EQ(value.IsObject(), row.object);
    if (!row.object) {
      EXPECT_EQ(value.GetString(), row.text);
    }
  }
}

}  // namespace
