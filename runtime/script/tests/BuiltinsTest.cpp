// BuiltinsTest.cpp - tests of the built-in conventions: the registration tables, the restricted
// names, argument helpers, store path forms, white-space trims and the store built-ins that
// need files or a session path.
#include "script/builtins/BuiltinArgs.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/tests/TechvalueTestSupport.h"
#include "script/builtins/BuiltinTable.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/builtins/QNBExecuterAddOn.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/eval/RestrictedEvaluation.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"
#include "script/tests/BuiltinsRunFixture.h"
#include "script/tests/ExecuterTestSupport.h"

namespace {

struct SBuiltinsExpected {
  const char* name;
  int argCount;
};

// The engine's own built-ins as the catalogue of built-ins lists them (usePlugin comes with the
// script bindings).
constexpr SBuiltinsExpected kBuiltinsScriptObjects[] = {
    {"script_obj", 0},
    {"_global_thread", 0},
    {"_global", 0},
    {"_session", 0},
    {"getobjecttype", 1},
    {"objecttype", 1},
    {"getobjectid", 1},
    {"objectid", 1},
    {"getobjectfromid", 1},
    {"objectfromid", 1},
    {"delete", 1},
    {"objectsize", 1},
    {"objectvalid", 1},
    {"objectisarray", 1},
    {"objectcleararray", 1},
    {"objectreindexarray", 1},
    {"eval", 1},
    {"scripteval", 1},
    {"Object.fromStorage", 1},
    {"Object.fromJSON", 1},
    {"_get", 2},
    {"objectget", 2},
    {"objectmemberexist", 2},
    {"objectat", 2},
    {"objectkeyat", 2},
    {"_set", 3},
    {"objectset", 3},
    {"objectswap", 3},
    {"objectsplitstring", 3},
    {"copyobject", -1},
    {"objecterase", -1},
    {"String.fromCharCode", -1},
    {"Object.fromDatabase", -1},
    {"enumfunctions", -1},
    {"orbiskinit", -1},
};

constexpr SBuiltinsExpected kBuiltinsLanguage[] = {
    {"parseFloat", 1},         {"decodeURI", 1}, {"encodeURI", 1}, {"decodeURIComponent", 1},
    {"encodeURIComponent", 1}, {"Boolean", -1},  {"Number", -1},   {"String", -1},
    {"parseInt", -1},          {"isNaN", -1},    {"isFinite", -1}, {"stringExecute", -1},
};

constexpr SBuiltinsExpected kBuiltinsValueMethods[] = {
    {"refCount", 0},
    {"symtableId", 0},
    {"lengthUtf8", 0},
    {"toXMLString", 0},
    {"checkUtf8", 0},
    {"toUpperCase", 0},
    {"toLowerCase", 0},
    {"toLocaleUpperCase", 0},
    {"toLocaleLowerCase", 0},
    {"toLocaleUpperCaseUtf8", 0},
    {"toLocaleLowerCaseUtf8", 0},
    {"pop", 0},
    {"shift", 0},
    {"reIndex", 0},
    {"reverse", 0},
    {"translate", 0},
    {"transformChars", 0},
    {"hasOwnProperty", 1},
    {"propertyIsEnumerable", 1},
    {"isPrototypeOf", 1},
    {"left", 1},
    {"right", 1},
    {"leftUtf8", 1},
    {"rightUtf8", 1},
    {"match", 1},
    {"search", 1},
    {"charAt", 1},
    {"charCodeAt", 1},
    {"charAtUtf8", 1},
    {"charCodeAtUtf8", 1},
    {"compareNoCase", 1},
    {"localeCompare", 1},
    {"localeCompareUtf8", 1},
    {"toPrecision", 1},
    {"replace", 2},
    {"substr", 2},
    {"substrUtf8", 2},
    {"apply", 2},
    {"length", -1},
    {"toJSON", -1},
    {"toStorage", -1},
    {"fromStorage", -1},
    {"valueOf", -1},
    {"toString", -1},
    {"charCodeConvert", -1},
    {"trimLeft", -1},
    {"trimRight", -1},
    {"concat", -1},
    {"join", -1},
    {"split", -1},
    {"push", -1},
    {"unshift", -1},
    {"sort", -1},
    {"indexOf", -1},
    {"indexOfUtf8", -1},
    {"lastIndexOf", -1},
    {"lastIndexOfUtf8", -1},
    {"findFirstOf", -1},
    {"findLastOf", -1},
    {"slice", -1},
    {"splice", -1},
    {"substring", -1},
    {"substringUtf8", -1},
    {"toFixed", -1},
    {"toExponential", -1},
    {"call", -1},
};

// Each expected name is registered with the expected count, and under no other count.
template <class TRegistration>
void BuiltinsExpectRegistered(const std::vector<TRegistration*>& list,
                              std::span<const SBuiltinsExpected> expected) {
  for (const SBuiltinsExpected& entry : expected) {
    SCOPED_TRACE(entry.name);
    int found = 0;
    for (const TRegistration* registration : list) {
      if (registration->GetName() != entry.name) continue;
      EXPECT_EQ(registration->GetArgCount(), entry.argCount);
      ++found;
    }
    EXPECT_EQ(found, 1);
  }
}

TEST(BuiltinsRegistrationTest, EngineRegistrationsMatchTheCatalogue) {
  // The one name registered for two counts: delete with one argument is the object built-in.
  std::vector<OrbiskUserFn*> functions;
  for (OrbiskUserFn* registration : GetUserFunctionList()) {
    if (registration->GetName() != "delete" || registration->GetArgCount() != 2)
      functions.push_back(registration);
  }
  BuiltinsExpectRegistered(functions, kBuiltinsScriptObjects);
  BuiltinsExpectRegistered(functions, kBuiltinsLanguage);
  BuiltinsExpectRegistered(GetValueFunctionList(), kBuiltinsValueMethods);
  EXPECT_EQ(GetValueFunctionList().size(), std::size(kBuiltinsValueMethods));
}

TEST(BuiltinsRegistrationTest, RestrictedNameTableHoldsTheEngineNamesInOrder) {
  constexpr std::string_view kExpected[] = {
      "Crypt",
      "DBRecSet",
      "FileName",
      "FileStream",
      "Object.fromDatabase",
      "RTFTemplate",
      "clearalltempfiles",
      "cleartempfiles",
      "copyfile",
      "createsession",
      "dbbuildsql",
      "dbbuildtable",
      "dbconnect",
      "dbcopy",
      "dbdisconnect",
      "dbexecute",
      "dbexecutestatement",
      "dbselect",
      "deletefiles",
      "dirdialog",
      "dlgvarstostorage",
      "pantraxmlparser",
      "qnstoragesubmit",
      "eval",
      "execute",
      "filecommand",
      "filedialog",
      "getregvalue",
      "importplainxmlfile",
      "importxmlfile",
      "importxmlstring",
      "initdlgvars",
      "inittranslationtable",
      "injectjs",
      "killTimer",
      "killstate",
      "loadxml",
      "loadzxml",
      "logtraceautoflush",
      "logtracefile",
      "messagebox",
      "movefile",
      "readfile",
      "readinistring",
      "readstdinistring",
      "rtfread",
      "rtfreadtemplate",
      "rtfwrite",
      "savestate",
      "savexml",
      "savezxml",
      "scripteval",
      "setdefaultdata",
      "setlocale",
      "setregvalue",
      "shellexecute",
      "shellexecuteex",
      "shellexecuteexblocking",
      "sleep",
      "socketclose",
      "socketreceive",
      "socketrequest",
      "socketsend",
      "usePlugin",
      "write",
      "writefile",
      "writeinistring",
      "writestdinistring",
  };
  const std::span<const std::string_view> table = QNB::RestrictedNameTable();
  ASSERT_EQ(table.size(), 68u);
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i], kExpected[i]) << "entry " << i;
  // Case-sensitive: the lower-cased killTimer is no restricted name.
  EXPECT_FALSE(QNB::IsRestrictedBuiltinName("killtimer"));
  EXPECT_TRUE(QNB::IsRestrictedBuiltinName("loadzxml"));
}

TEST(BuiltinsRegistrationTest, RestrictedNameCheckFindsExactlyTheTableNames) {
  for (const std::string_view name : QNB::RestrictedNameTable()) {
    EXPECT_TRUE(QNB::IsRestrictedBuiltinName(CLunexString(name.data(), name.size()))) << name;
  }
  for (const char* name : {"Object.fromJSON", "functionexec", "scriptexec", "stringExecute"}) {
    EXPECT_TRUE(QNB::IsRestrictedBuiltinName(name)) << name;
  }
  // Neighbours of table names in length and order, other cases, and the empty name.
  for (const char* name :
       {"", "Cryp", "Crypts", "crypt", "eva", "evals", "Eval", "write ", "writ", "zzz", "Object.fromJson",
        "scriptExec", "stringexecute", "usePlugins", "writestdinistrinG", "shellexecuteexblockinG"}) {
    EXPECT_FALSE(QNB::IsRestrictedBuiltinName(name)) << name;
  }
}

// ---- Argument helpers ----

// A node that counts its evaluations and yields a fixed value.
class CBuiltinsCountingNode final : public TreeNode {
public:
  explicit CBuiltinsCountingNode(QNB::OBVal value)
      : TreeNode(0, QNB::NodeKind::None), m_value(std::move(value)) {}
  void Evaluate(QNBExecContext* /*context*/) override {
    ++m_evaluations;
    SetValue(m_value);
  }
  int m_evaluations = 0;

private:
  QNB::OBVal m_value;
};

TEST(BuiltinsArgsTest, DefaultsStandOnlyForAnAbsentArgumentOrContext) {
  // Undefined is a kind of its own in the ECMA modes only.
  CExecuterModeScope mode;
  QNB::SetMode(QNB::kModeEcmaWord);
  QNBExecContext context(nullptr, nullptr, nullptr, "");
  CBuiltinsCountingNode zero{QNB::OBVal(0)};
  QNB::OBVal undefinedValue;
  undefinedValue.SetUndefined();
  CBuiltinsCountingNode undefined{undefinedValue};
  // Without a context nothing is evaluated.
  EXPECT_EQ(QNB::GetArgString(&zero, nullptr, ","), ",");
  EXPECT_EQ(QNB::GetArgInt(&zero, nullptr, 2147483647), 2147483647);
  EXPECT_EQ(zero.m_evaluations, 0);
  EXPECT_EQ(QNB::GetArgString(nullptr, &context, ","), ",");
  EXPECT_EQ(QNB::GetArgInt(nullptr, &context, 5), 5);
  // A present argument is converted, whatever it holds.
  EXPECT_EQ(QNB::GetArgString(&zero, &context, ","), "0");
  EXPECT_EQ(QNB::GetArgInt(&zero, &context, 5), 0);
  EXPECT_EQ(zero.m_evaluations, 2);
  EXPECT_EQ(QNB::GetArgString(&undefined, &context, ","), "undefined");
  EXPECT_EQ(QNB::GetArgInt(&undefined, &context, 5), 0);
}

TEST(BuiltinsArgsTest, WhiteSpaceTrims) {
  struct {
    const char* text;
    const char* left;
    const char* right;
  } const cases[] = {
      {"  \t abc  ", "abc  ", "  \t abc"},
      {" \r\n\v\f ", "", ""},
      {"", "", ""},
      {"a b\tc", "a b\tc", "a b\tc"},
      // In the "C" locale bytes from 0x80 up are no white space.
      {"x \xC3\xA0", "x \xC3\xA0", "x \xC3\xA0"},
      {"\xA0"
       "a",
       "\xA0"
       "a",
       "\xA0"
       "a"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    CLunexString left = row.text;
    CLunexString right = row.text;
    QNB::TrimLeftWhiteSpace(left);
    QNB::TrimRightWhiteSpace(right);
    EXPECT_EQ(left, row.left);
    EXPECT_EQ(right, row.right);
  }
}

TEST(BuiltinsArgsTest, StorePathForms) {
  struct {
    const char* session;
    const char* key;
    const char* section;
    const char* keyAndSection;
    const char* techValue;
  } const cases[] = {
      {"", "A", "B", "B.A", "B.A"},
      {"S1", "A", "B", "S1.B.A", "S1.B.A"},
      {"S1", "A", "", "S1.A", "S1.A"},
      {"S1", "", "B", "S1.B", "S1.B"},
      {"S1", "", "", "S1", "S1"},
      {"", "", "", "", ""},
      // Trailing dots stay in the key-and-section form and go in the technical-value form.
      {"S1", "X..", "B", "S1.B.X..", "S1.B.X"},
      {"S1", "L[2].V", "G", "S1.G.L[2].V", "S1.G.L[2].V"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.session) + "|" + row.key + "|" + row.section);
    QNBExecContext context(nullptr, row.session, nullptr, "");
    EXPECT_EQ(QNB::KeySectionPath(context, row.key, row.section), row.keyAndSection);
    EXPECT_EQ(QNB::TechValuePath(context, row.key, row.section), row.techValue);
  }
  QNBExecContext context(nullptr, "S1", nullptr, "");
  EXPECT_EQ(QNB::SinglePath(context, "P.Q"), "S1.P.Q");
  EXPECT_EQ(QNB::SinglePath(context, ""), "S1");
}

// ---- The add-on of a run ----

class CBuiltinsTemplate final : public IQNBTextTemplate {
public:
  explicit CBuiltinsTemplate(int& destroyed) : m_destroyed(destroyed) {}
  ~CBuiltinsTemplate() override { ++m_destroyed; }

private:
  int& m_destroyed;
};

TEST(BuiltinsAddOnTest, NamedObjectsLiveAsLongAsTheirRun) {
  int destroyed = 0;
  {
    QNBExecContext context(nullptr, nullptr, nullptr, "");
    QNBExecuterAddOn& addOn = context.GetAddOn();
    addOn.TextTemplateSlot("A") = std::make_unique<CBuiltinsTemplate>(destroyed);
    addOn.TextTemplateSlot("B") = std::make_unique<CBuiltinsTemplate>(destroyed);
    EXPECT_NE(addOn.FindTextTemplate("A"), nullptr);
    EXPECT_EQ(addOn.FindTextTemplate("C"), nullptr);
    // Releasing destroys the objects and keeps their names.
    addOn.ReleaseObjects();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(addOn.TextTemplateNameCount(), 2u);
    EXPECT_EQ(addOn.FindTextTemplate("A"), nullptr);
    addOn.TextTemplateSlot("A") = std::make_unique<CBuiltinsTemplate>(destroyed);
    EXPECT_EQ(addOn.RecordSetNameCount(), 0u);
    EXPECT_EQ(addOn.FindRecordSet("A"), nullptr);
  }
  // The end of the context ends what the run kept.
  EXPECT_EQ(destroyed, 3);
}

// ---- Store built-ins run by the executer ----

using BuiltinsRunTest = CBuiltinsRunFixture<::testing::Test>;

TEST_F(BuiltinsRunTest, PathsAreBelowTheSessionPath) {
  ASSERT_TRUE(CQNSStore::SetString("BT.A", "root"));
  ASSERT_TRUE(CQNSStore::SetString("S1.BT.A", "session"));
  EXPECT_EQ(Run("echo getstring(\"A\", \"BT\")"), "root");
  EXPECT_EQ(Run("echo getstring(\"A\", \"BT\")", "S1"), "session");
  // Writers put their nodes below the session path too.
  EXPECT_EQ(Run("setint(\"N\", \"BT\", 4); stringtoarray(\"x y\", \"BT.L\", \"\")", "S1"), "");
  int value = 0;
  EXPECT_TRUE(CQNSStore::GetInt("S1.BT.N", value));
  EXPECT_EQ(value, 4);
  EXPECT_EQ(CQNSStore::GetCount("S1.BT.L"), 2);
  EXPECT_FALSE(CQNSStore::Exists("BT.N"));
}

// Every run gets the built-in classes and global objects as they were made, whatever an earlier
// run of the same executer changed, replaced or deleted in them (members, prototypes, bound
// classes and their static functions), and they enumerate in the same order.
TEST_F(BuiltinsRunTest, ARunSeesTheBuiltInsUnchangedByTheRunBefore) {
  const std::string look =
      "var out = \"\";\n"
      "for (var k in _global) { out = out + k + \":\" + typeof _global[k] + \" \"; }\n"
      "for (var m in Math) out = out + m + \"=\" + Math[m] + \" \";\n"
      "for (var a in Array.prototype) out = out + a + \" \";\n"
      "for (var f in FileName) out = out + f + \" \";\n"
      "echo out, Number.prototype.MAX_VALUE, \" \", typeof Array.prototype.extra, \" \", typeof Error, \" "
      "\",\n"
      "  new RangeError(\"r\").message, \" \", typeof FileName.getTempDir, \" \", typeof HttpResponse;";
  const std::string pristine = Run(look);
  ASSERT_NE(pristine.find("Math:object"), std::string::npos) << pristine;
  ASSERT_NE(pristine.find("PI=3.14159265358979"), std::string::npos) << pristine;
  ASSERT_NE(pristine.find("1.7e+308 undefined object r function object"), std::string::npos) << pristine;
  EXPECT_EQ(Run("Math.PI = 3; delete Math.E; Array.prototype.extra = function() { return 1; };\n"
                "delete Number.prototype.MAX_VALUE; Error = 5; RangeError.prototype.message = \"x\";\n"
                "FileName.getTempDir = 2; delete HttpResponse; Object.prototype.added = 1; String = null;\n"
                "echo Math.PI, typeof Math.E, typeof HttpResponse;"),
            "3undefinedundefined");
  EXPECT_EQ(Run(look), pristine);
}

// The bound classes are made where a run first reads, writes or lists their names: a run sees
// the same global whether it lists the global first or uses, replaces or deletes some classes
// first (one only inside a function, one through _global, kinds of error before Error), and a
// class a run replaced or deleted before its first use is there again in the next run.
TEST_F(BuiltinsRunTest, BoundClassesReadTheSameWhicheverUseComesFirst) {
  const std::string look =
      "var out = \"\";\n"
      "for (var k in _global) { if (typeof _global[k] != \"string\" && typeof _global[k] != \"function\") "
      "out = "
      "out + k + \":\" + typeof _global[k] + \" \"; }\n"
      "var statics = 0; for (var f in FileName) statics++;\n"
      "var e = new RangeError(\"r\");\n"
      "echo out, statics, \" \", (e instanceof Error), \" \", (\"Crypt\" in _global), \" \", typeof Date;";
  const std::string listedFirst = Run(look);
  ASSERT_NE(listedFirst.find("FileName:object"), std::string::npos) << listedFirst;
  ASSERT_NE(listedFirst.find("URIError:object"), std::string::npos) << listedFirst;
  ASSERT_NE(listedFirst.find(" 1 1 object"), std::string::npos) << listedFirst;
  EXPECT_EQ(
      Run("function f() { var t = new TypeError(\"t\"); return FileName.getExt(\"a.b.txt\") + t.message; }\n"
          "var n = typeof _global.System; echo f(), n, (\"Storage\" in _script), \" \";\n" +
          look),
      "txttobject1 " + listedFirst);
  // Replaced and deleted before any use: as if they had been there, and gone from this run only.
  const std::string changed =
      Run("FileName = 7; _global.Crypt = undefined; var Date = \"d\"; delete URIError;\n" + look);
  EXPECT_NE(changed.find("FileName:number"), std::string::npos) << changed;
  EXPECT_NE(changed.find("URIError:undefined"), std::string::npos) << changed;
  EXPECT_NE(changed.find(" 0 1 0 string"), std::string::npos) << changed;
  EXPECT_EQ(Run(look), listedFirst);
}

// The root object's methods (which Array.prototype lists) follow the registered value methods
// from run to run: one registered after a run, and one that ends and gives its place (its very
// address) to another of another name.
class CBuiltinsRootMethod final : public OrbiskValueFn {
public:
  explicit CBuiltinsRootMethod(const char* name) : OrbiskValueFn(name, true, 0) {}
  bool Run(QNB::OBVal* /*thisValue*/, TreeNode& /*callNode*/, TreeNode* /*argumentList*/,
           QNBExecContext& /*context*/) override {
    return false;
  }
};

TEST_F(BuiltinsRunTest, TheRootMethodsFollowTheRegisteredValueMethods) {
  const std::string look =
      "var out = \"\";\n"
      "for (var a in Array.prototype) if (a.indexOf(\"rootProbe\") == 0) out = out + a + \" \";\n"
      "echo out, typeof Array.prototype.refCount;";
  EXPECT_EQ(Run(look), "function");
  alignas(CBuiltinsRootMethod) unsigned char place[sizeof(CBuiltinsRootMethod)];
  auto* first = new (place) CBuiltinsRootMethod("rootProbeFirst");
  EXPECT_EQ(Run(look), "rootProbeFirst function");
  first->~CBuiltinsRootMethod();
  auto* second = new (place) CBuiltinsRootMethod("rootProbeSecond");
  EXPECT_EQ(Run(look), "rootProbeSecond function");
  second->~CBuiltinsRootMethod();
  EXPECT_EQ(Run(look), "function");
}

// Case is folded for the ASCII letters alone, as a byte compare: the answer is the difference of
// the first unequal pair of folded bytes, and UTF-8 letters keep their case.
TEST_F(BuiltinsRunTest, NoCaseTextsFoldOnlyAsciiLetters) {
  const struct {
    const char* first;
    const char* second;
    const char* order;
  } comparisons[] = {
      {"Feed X", "fEED x", "0"},
      {"a", "B", "-1"},
      {"abc", "ab", "99"},
      {"\xC3\xA4", "\xC3\x84", "32"},  // \xC3\xA4 and \xC3\x84: lower and capital a-umlaut
  };
  for (const auto& row : comparisons) {
    SCOPED_TRACE(row.first);
    EXPECT_EQ(Run(std::string("echo comparenocase(\"") + row.first + "\", \"" + row.second + "\")"),
              row.order);
  }
  const struct {
    const char* text;
    bool truth;
  } truths[] = {{"true", true}, {"TRUE", true}, {"True", true}, {"truer", false}, {"yes", false}};
  for (const auto& row : truths) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(Run(std::string("setbool(\"B\", \"BT\", \"") + row.text + "\")"), "");
    bool stored = !row.truth;
    EXPECT_TRUE(CQNSStore::GetBool("BT.B", stored));
    EXPECT_EQ(stored, row.truth);
  }
}

// The executer's tables are sorted once after every name is interned: each registration is
// found under its name and count, and of two under one name and count the first.
TEST_F(BuiltinsRunTest, EveryRegistrationIsFoundUnderItsNameAndCount) {
  (void)Run("");
  const auto firstOfEach = [](const auto& list) {
    using Registration = std::remove_pointer_t<typename std::decay_t<decltype(list)>::value_type>;
    std::map<std::pair<std::string, int>, Registration*> first;
    for (Registration* registration : list) {
      first.try_emplace({registration->GetName().c_str(), registration->GetArgCount()}, registration);
    }
    return first;
  };
  const auto functions = firstOfEach(GetUserFunctionList());
  ASSERT_GT(functions.size(), 300u);
  for (const auto& [entry, registration] : functions) {
    if (entry.second < 0) continue;
    SCOPED_TRACE(entry.first);
    EXPECT_EQ(m_executer->FindUserFunction(entry.first.c_str(), entry.second), registration);
  }
  const auto methods = firstOfEach(GetValueFunctionList());
  ASSERT_GT(methods.size(), 50u);
  for (const auto& [entry, method] : methods) {
    if (entry.second < 0) continue;
    SCOPED_TRACE(entry.first);
    EXPECT_EQ(m_executer->FindValueMethod(method->GetKey(), entry.second), method);
  }
}

// The registration for any count returns at once for too few arguments: no result, no read.
TEST_F(BuiltinsRunTest, TooFewArgumentsLeaveNoResult) {
  (void)Run("");
  for (const char* name : {"getstring", "loadxml", "savexml", "findlastof", "sprintf"}) {
    SCOPED_TRACE(name);
    OrbiskUserFn* registration = m_executer->FindUserFunction(name, 1);
    ASSERT_NE(registration, nullptr);
    ASSERT_EQ(registration->GetArgCount(), -1);
    QNBExecContext context(nullptr, nullptr, nullptr, "");
    TreeNode call(0, QNB::NodeKind::None);
    if (std::string_view(name) != "sprintf") call.AddChild(new CBuiltinsCountingNode(QNB::OBVal("BT")));
    registration->Run(context, call);
    EXPECT_FALSE(call.HasResult());
    if (call.GetChildCount() > 0) {
      EXPECT_EQ(static_cast<CBuiltinsCountingNode*>(call.GetChild(1))->m_evaluations, 0);
    }
    for (TreeNode* child : call.GetChildren()) delete child;
  }
}

// Calls resolve by exact spelling and count, the exact count before the registration for any.
TEST_F(BuiltinsRunTest, CallsResolveByNameAndCount) {
  (void)Run("");
  for (int count = 0; count <= 5; ++count)
    EXPECT_NE(m_executer->FindUserFunction("getstring", count), nullptr);
  EXPECT_NE(m_executer->FindUserFunction("getdouble", 2), nullptr);
  EXPECT_EQ(m_executer->FindUserFunction("getdouble", 3), nullptr);
  OrbiskUserFn* storeDelete = m_executer->FindUserFunction("delete", 2);
  OrbiskUserFn* objectDelete = m_executer->FindUserFunction("delete", 1);
  ASSERT_NE(storeDelete, nullptr);
  ASSERT_NE(objectDelete, nullptr);
  EXPECT_NE(storeDelete, objectDelete);
  // Registered with the lower-case flag: only the lower-case spelling is known.
  EXPECT_NE(m_executer->FindUserFunction("translate2", 2), nullptr);
  EXPECT_EQ(m_executer->FindUserFunction("Translate2", 2), nullptr);
  EXPECT_NE(m_executer->FindUserFunction("MatchAt", 3), nullptr);
  EXPECT_EQ(m_executer->FindUserFunction("matchat", 3), nullptr);
}

// A value method registered again under a taken name and count: the first stays, and each
// executer says so once.
class CBuiltinsSecondSubstr final : public OrbiskValueFn {
public:
  CBuiltinsSecondSubstr() : OrbiskValueFn("substr", true, 2) {}
  bool Run(QNB::OBVal* /*thisValue*/, TreeNode& callNode, TreeNode* /*argumentList*/,
           QNBExecContext& /*context*/) override {
    callNode.SetValue(QNB::OBVal("second"));
    return true;
  }
};

TEST_F(BuiltinsRunTest, ASecondValueMethodIsDroppedAndLoggedOnce) {
  const CBuiltinsSecondSubstr second;
  const char* script = "echo \"abcdef\".substr(1, 2)";
  EXPECT_EQ(Run(script), "bc");
  EXPECT_EQ(Run(script), "bc");
  const std::string line = "[ORBISK: OBVal function 'substr' already known.]\n";
  EXPECT_EQ(m_log.Count(line), 1);
  QNBExecuter another;
  QNB::TextMap texts;
  QNB::OBVal result;
  another.ExecScript(result, &texts, nullptr, "case", nullptr);
  EXPECT_EQ(m_log.Count(line), 2);
}

// strlen and strlenutf8 measure texts only: a number, also one that reads as digits, is no text.
TEST_F(BuiltinsRunTest, LengthsOfNonTextsAreUndefined) {
  (void)Run("");
  QNB::SetMode(QNB::kModeEcmaWord);
  QNBExecContext context(nullptr, nullptr, nullptr, "");
  const struct {
    const char* name;
    QNB::OBVal argument;
    int length;  // -1: undefined
  } rows[] = {
      {"strlen", QNB::OBVal(12345), -1},
      {"strlen", QNB::OBVal("12345"), 5},
      {"strlen", QNB::OBVal(1.5), -1},
      {"strlenutf8",
       QNB::OBVal("\xC3\xA9"
                  "a"),
       2},
      {"strlenutf8", QNB::OBVal(7), -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " " + row.argument.GetString().c_str());
    OrbiskUserFn* registration = m_executer->FindUserFunction(row.name, 1);
    ASSERT_NE(registration, nullptr);
    TreeNode call(0, QNB::NodeKind::None);
    call.AddChild(new CBuiltinsCountingNode(row.argument));
    registration->Run(context, call);
    ASSERT_TRUE(call.HasResult());
    if (row.length < 0) {
      EXPECT_TRUE(call.GetResult()->IsUndefined());
    } else {
      EXPECT_EQ(call.GetResult()->ToInt(), row.length);
    }
    for (TreeNode* child : call.GetChildren()) delete child;
  }
}

// The executer starts in the configured mode (here the native default); a built-in answers the
// undefined of the mode its script runs in all the same.
TEST_F(BuiltinsRunTest, UndefinedResultsFollowTheModeOfTheRun) {
  ASSERT_EQ(QNB::GetDefaultMode(), QNB::kModeDefault);
  EXPECT_EQ(Run("x = objectfromid(-7); echo typeof x, \" \", x, \" \", x == undefined, x === 0"),
            "undefined undefined 10");
  EXPECT_EQ(RunScript("{\n  x = objectfromid(-7)\n  echo x, \" \", x + 1\n}\n"), "0 1");
}

// chr(0) is a text of one zero byte: one long, and kept inside the texts it is joined to.
TEST_F(BuiltinsRunTest, ChrOfZeroIsOneZeroByte) {
  EXPECT_EQ(Run("z = chr(0); s = \"a\" + z + \"b\"; "
                "echo strlen(z), strlen(s), find(s, \"b\"), z == \"\", \"[\", s, \"]\""),
            std::string("1330[a\0b]", 9));
}

// A value of the boolean type (full ECMA mode) is not stored: the session variable stays as it
// was, also when it is written by name. In the ECMA mode true and false are the integers 1 and 0
// and are stored.
TEST_F(BuiltinsRunTest, SessionDataKeepsItsValueForABoolean) {
  EXPECT_EQ(
      RunScript(
          "#mode(full-ecma)\n*.BTSB = 5; *.BTSB = true; echo *.BTSB, \" \"; *.BTSB = false; "
          "_setsessiondata(BTSB, true); echo *.BTSB, \" \"; *.BTSN = true; echo checkexist(\"BTSN\", \"\")"),
      "5 5 false");
  int stored = 0;
  EXPECT_TRUE(CQNSStore::GetInt("BTSB", stored));
  EXPECT_EQ(stored, 5);
  EXPECT_EQ(Run("*.BTSB = true; echo *.BTSB; *.BTSB = false; echo *.BTSB"), "10");
  (void)CQNSStore::Remove("BTSB");
}

// A session variable named by a path addresses the store node at that path, for writing and
// for reading, as the store's own calls name it.
TEST_F(BuiltinsRunTest, SessionVariablePathsAddressStoreNodes) {
  ASSERT_TRUE(CQNSStore::SetInt("BT.SP.IN", 9));
  EXPECT_EQ(Run("*.BT.SP.FB = 5; *.BT.SP.T.X = \"x\"; echo *.BT.SP.IN, \" \", *.BT.SP.FB, \" \", "
                "checkexist(\"BT.SP.FB\", \"\"), checkexist(\"BT.SP.T.X\", \"\")"),
            "9 5 11");
  int stored = 0;
  EXPECT_TRUE(CQNSStore::GetInt("BT.SP.FB", stored));
  EXPECT_EQ(stored, 5);
  CLunexString text;
  EXPECT_TRUE(CQNSStore::GetString("BT.SP.T.X", text, ""));
  EXPECT_EQ(text, "x");
  (void)CQNSStore::Remove("BT.SP");
}

TEST_F(BuiltinsRunTest, BrokenXmlLeavesNoNodeAndIsLogged) {
  const std::string broken = m_folder.Write("broken.xml", "<data><item name=\"A\">");
  ASSERT_TRUE(CQNSStore::SetString("BT.X.OLD", "kept?"));
  EXPECT_EQ(Run("echo loadxml(\"BT.X\", \"" + broken + "\")"), "0");
  EXPECT_FALSE(CQNSStore::Exists("BT.X"));
  EXPECT_EQ(m_log.Count("[CQNSirrXMLManager: import error, '" + broken + "' to 'BT.X']\n"), 1);
}

TEST_F(BuiltinsRunTest, XmlRoundTripsAndCompressedFailuresAreReported) {
  const std::string plain = m_folder.Str("out.xml");
  const std::string packed = m_folder.Str("out.zxml");
  ASSERT_TRUE(CQNSStore::SetInt("BT.SRC.N", 7));
  EXPECT_EQ(Run("echo savexml(\"BT.SRC\", \"" + plain + "\"), savezxml(\"BT.SRC\", \"" + packed + "\"), " +
                "loadxml(\"BT.A\", \"" + plain + "\"), loadzxml(\"BT.B\", \"" + packed + "\"), " +
                "getint(\"N\", \"BT.A\"), getint(\"N\", \"BT.B\")"),
            "111177");
  // A compressed load of a missing file and a save into a missing folder fail with log lines.
  const std::string missing = m_folder.Str("none/out.zxml");
  EXPECT_EQ(Run("echo loadzxml(\"BT.C\", \"" + missing + "\"), savezxml(\"BT.SRC\", \"" + missing + "\")"),
            "00");
  EXPECT_EQ(m_log.Count("[CQNSirrXMLManager: import error, '" + missing + "' to 'BT.C']\n"), 1);
  EXPECT_EQ(m_log.Count("[CQNSirrXMLManager: export error, 'BT.SRC' to '" + missing + "']\n"), 1);
  EXPECT_FALSE(CQNSStore::Exists("BT.C"));
}

// A compressed file that inflates beyond the setting fails like a broken one.
TEST_F(BuiltinsRunTest, CompressedLoadsStopAtTheSizeSetting) {
  const std::string packed = m_folder.Str("big.zxml");
  {
    gzFile file = gzopen(packed.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::string head = "<data><item name=\"A\"><value type=\"7\">";
    const std::string tail = "</value></item></data>";
    const std::string filler(2u << 20, 'x');
    ASSERT_GT(gzwrite(file, head.data(), static_cast<unsigned>(head.size())), 0);
    ASSERT_GT(gzwrite(file, filler.data(), static_cast<unsigned>(filler.size())), 0);
    ASSERT_GT(gzwrite(file, tail.data(), static_cast<unsigned>(tail.size())), 0);
    ASSERT_EQ(gzclose(file), Z_OK);
  }
  const std::string script =
      "echo loadzxml(\"BT.Z\", \"" + packed + "\"), strlen(getstring(\"A\", \"BT.Z\"))";
  EXPECT_EQ(Run(script), "12097152");
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.LOADZXML.MAXSIZE", 1));
  EXPECT_EQ(Run(script), "00");
  EXPECT_FALSE(CQNSStore::Exists("BT.Z"));
  EXPECT_EQ(m_log.Count("[CQNSirrXMLManager: import error, '" + packed + "' to 'BT.Z']\n"), 1);
  (void)CQNSStore::Remove("CATALOG.LOADZXML");
  EXPECT_EQ(Run(script), "12097152");
}

// The XML document built-ins work below the session path and answer whether they succeeded.
TEST_F(BuiltinsRunTest, XmlDocumentsThroughTemplateForm) {
  EXPECT_EQ(Run("echo importxmlstring(\"<a><b/><b/></a>\", \"BT.X\", 0)", "S1"), "1");
  CLunexString text;
  EXPECT_TRUE(CQNSStore::GetString("S1.BT.X.XML[0].XML[1].TAGNAME", text));
  EXPECT_EQ(text, "b");
  EXPECT_TRUE(CQNSStore::GetString("S1.BT.X.AUTO_FORMAT", text));
  EXPECT_EQ(text, "true");
  const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n\t<b/>\n\t<b/>\n</a>";
  const std::string exported = m_folder.Str("x.xml");
  EXPECT_EQ(Run("echo exportxmlstring(\"BT.X\")", "S1"), document);
  EXPECT_EQ(Run("echo exportxmlfile(\"" + exported + "\", \"BT.X\")", "S1"), "1");
  EXPECT_EQ(m_folder.Read("x.xml"), document);
  // Only a flag of exactly 1 upper-cases the names.
  EXPECT_EQ(Run("echo importxmlfile(\"" + exported + "\", \"BT.U\", 1), importxmlfile(\"" + exported +
                "\", \"BT.L\", 2)"),
            "11");
  EXPECT_TRUE(CQNSStore::GetString("BT.U.XML[0].XML[0].TAGNAME", text));
  EXPECT_EQ(text, "B");
  EXPECT_TRUE(CQNSStore::GetString("BT.L.XML[0].XML[0].TAGNAME", text));
  EXPECT_EQ(text, "b");

  const std::string missing = m_folder.Str("none/x.xml");
  EXPECT_EQ(Run("echo importxmlstring(\"<a><b></a>\", \"BT.F\", 0), importxmlfile(\"" + missing +
                "\", \"BT.F\", 0), exportxmlfile(\"" + missing + "\", \"BT.X\")"),
            "000");
  EXPECT_FALSE(CQNSStore::Exists("BT.F"));
  EXPECT_EQ(m_log.Count("EXPORT XML: cannot write '" + missing + "'\n"), 1);
}

// The plain-XML built-ins hand the flag and the array names to the plain-XML manager.
TEST_F(BuiltinsRunTest, PlainXmlFilesThroughTheStore) {
  const std::string plain = m_folder.Write("plain.xml", "<r><ROW id=\"1\">t</ROW><ROW id=\"2\"/></r>");
  const std::string out = m_folder.Str("plain-out.xml");
  (void)Run("importplainxmlfile(\"BT.P\", \"" + plain +
            "\", 1, \"COL|ROW\"); importplainxmlfile(\"BT.Q\", \"" + plain +
            "\"); importplainxmlfile(\"BT.N\"); exportplainxmlfile(\"" + out + "\", \"BT.P\");");
  CLunexString text;
  EXPECT_TRUE(CQNSStore::GetString("BT.P.r.ROW[0].CDATA", text));
  EXPECT_EQ(text, "t");
  EXPECT_TRUE(CQNSStore::GetString("BT.P.r.ROW[1].id", text));
  EXPECT_EQ(text, "2");
  // Without the flag and the names: no array elements, no attribute nodes.
  EXPECT_TRUE(CQNSStore::Exists("BT.Q.r.ROW"));
  EXPECT_FALSE(CQNSStore::Exists("BT.Q.r.ROW[0]"));
  EXPECT_FALSE(CQNSStore::Exists("BT.Q.r.ROW.id"));
  EXPECT_FALSE(CQNSStore::Exists("BT.N"));
  EXPECT_NE(m_folder.Read("plain-out.xml").find("<id>2</id>"), std::string::npos)
      << m_folder.Read("plain-out.xml");
}

TEST_F(BuiltinsRunTest, FormatXmlFileAnswersOneOrZero) {
  const std::string in = m_folder.Write("in.xml", "<?xml version=\"1.0\"?><r a=\"x&lt;y\"><p>t</p></r>");
  const std::string out = m_folder.Str("out.xml");
  EXPECT_EQ(Run("echo formatxmlfile(\"" + in + "\", \"" + out + "\", 1)"), "1");
  EXPECT_EQ(m_folder.Read("out.xml"), "<?xml version=\"1.0\"?>\n<r a=\"x&lt;y\">\n\t<p>t</p>\n</r>");
  EXPECT_EQ(Run("echo formatxmlfile(\"" + in + "\", \"" + out + "\", 0)"), "1");
  EXPECT_EQ(m_folder.Read("out.xml"), "<?xml version=\"1.0\"?>\n<r a=\"x<y\">\n\t<p>t</p>\n</r>");
  EXPECT_EQ(Run("echo formatxmlfile(\"" + m_folder.Str("absent.xml") + "\", \"" + out + "\", 1)"), "0");
}

// Without a host a text id is its own translation; an installed host answers instead.
class CBuiltinsStubHost final : public IQNBuiltinHost {
public:
  CLunexString Translate(const CLunexString& textId) override { return "T:" + textId; }
  CLunexString TranslateForLanguage(const CLunexString& textId, const CLunexString& languageId) override {
    return languageId + ":" + textId;
  }
  CLunexString CreateTempFileName(const CLunexString& /*extension*/) override { return {}; }
  CLunexString GetCurrentSessionPath() override { return {}; }
  CDBServer* GetDatabaseServer() override { return nullptr; }
  int ShowMessageBox(const CLunexString& /*text*/, const CLunexString& /*caption*/,
                     unsigned /*type*/) override {
    return 0;
  }
};

TEST_F(BuiltinsRunTest, TranslationGoesThroughTheInstalledHost) {
  const char* script = "echo translate(\"ID\"), \"|\", translate2(\"ID\", \"DE\")";
  EXPECT_EQ(Run(script), "ID|ID");
  CBuiltinsStubHost host;
  QNB::SetBuiltinHost(&host);
  EXPECT_EQ(Run(script), "T:ID|DE:ID");
  QNB::SetBuiltinHost(nullptr);
}

// A script's locale holds for script runs and never becomes the process's.
TEST_F(BuiltinsRunTest, SetLocaleChangesTheScriptLocaleOnly) {
  locale_t probe = newlocale(LC_NUMERIC_MASK, "de_DE.utf8", static_cast<locale_t>(nullptr));
  if (probe == nullptr) GTEST_SKIP() << "no de_DE.utf8 locale on this system";
  freelocale(probe);
  EXPECT_EQ(Run("echo setlocale(\"de_DE.utf8\", 4), \"|\", sprintf(\"%.1f\", 1.5)"), "de_DE.utf8|1,5");
  char printed[16];
  (void)std::snprintf(printed, sizeof printed, "%.1f", 1.5);
  EXPECT_STREQ(printed, "1.5");
  EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
  // The next run installs it again; asking with an empty name changes nothing.
  EXPECT_EQ(Run("echo setlocale(\"\", 4), \"|\", sprintf(\"%.1f\", 2.5)"), "de_DE.utf8|2,5");
  EXPECT_EQ(Run("echo setlocale(\"C\", 4), \"|\", sprintf(\"%.1f\", 2.5)"), "C|2.5");
}

// Technical values over invented unit tables: stored in one unit, read in another.
using BuiltinsTechvalueTest = CBuiltinsRunFixture<CTechvalueUnitTablesTest>;

TEST_F(BuiltinsTechvalueTest, TechnicalValuesConvertBetweenUnits) {
  EXPECT_EQ(Run("settechval(\"D\", \"BT\", 2.5, \"km\", \"DIST_P\");"
                "echo gettechval(\"D\", \"BT\", \"m\", \"DIST_P\"), \"|\", gettechvalunit(\"D\", \"BT\", "
                "\"DIST_P\"), \"|\", gettechvalselectedunit(\"D\", \"BT\", \"DIST_P\"), \"|\", "
                "gettechval(\"D\", \"BT\", \"mm\", \"DIST_P\")"),
            "2500|km|km|2500000");
  // The technical-value form drops trailing dots. A path without a technical value leaves the
  // value made for the dimension: 0 in the dimension's base unit.
  EXPECT_EQ(
      Run("echo gettechval(\"D..\", \"BT\", \"m\", \"DIST_P\"), \"|\", gettechval(\"NO\", \"BT\", \"m\", "
          "\"DIST_P\"), \"|\", gettechvalunit(\"NO\", \"BT\", \"DIST_P\"), \"|\""),
      "2500|0|km|");
}

// ---- Date, saved-state, GUI-builder and dialog-variable built-ins ----

TEST(BuiltinsRegistrationTest, PageGroupsAreRegisteredWithTheirCounts) {
  constexpr SBuiltinsExpected kPageBuiltins[] = {
      {"getdate", 2},      {"getdatestring", 3}, {"savestate", 2},       {"rollback", 1},
      {"killstate", 1},    {"buildid", 4},       {"buildheader", 5},     {"buildtd", 4},
      {"buildtr", 3},      {"buildcbitems", 2},  {"isdlgvar", 1},        {"getdlgvar", 1},
      {"setdlgvar", 2},    {"initdlgvars", -1},  {"qnstoragesubmit", 0}, {"dlgvarstostorage", -1},
      {"cleardlgvars", 0},
  };
  BuiltinsExpectRegistered(GetUserFunctionList(), kPageBuiltins);
}

TEST_F(BuiltinsRunTest, GuiBuildersWriteTheirMarkupAsGiven) {
  struct SCase {
    const char* call;
    const char* expected;
  };
  const SCase cases[] = {
      {R"(buildheader("i","t","s",false,false))", "\t\t\t<TD id=\"i\" text=\"t\" style=\"s\"  />\r\n"},
      {R"(buildheader("i","t","s",true,true))",
       "\t\t\t<TD id=\"i\" text=\"t\" style=\"s\" filtrable=\"true\" sortable=\"true\"/>\r\n"},
      {R"(buildheader("<i>","t","s",false,1))",
       "\t\t\t<TD id=\"<i>\" text=\"t\" style=\"s\"  sortable=\"true\"/>\r\n"},
      {R"(buildtr("T","3",""))", "\t\t<TR id=\"T_3\"  >\r\n"},
      {R"(buildtr("T","3","a=\"b\""))", "\t\t<TR id=\"T_3\" a=\"b\" >\r\n"},
      {R"(buildtd("i","s","x&y","k=\"v\""))", "\t\t\t<TD id=\"i\" style=\"s\" text=\"x&y\" k=\"v\">"},
      {R"(buildid("T","C","12abc",""))", "T_C_12"},
      {R"(buildid("T","C"," -7","_E"))", "T_C_-7_E"},
      {R"(buildid("T","C","abc",""))", "T_C_0"},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.call);
    EXPECT_EQ(Run(std::string("echo ") + row.call), row.expected);
  }
}

TEST_F(BuiltinsRunTest, ComboItemsComeFromAnAbsoluteArrayPath) {
  // Lower-case fields, a hidden element 1 and a missing index 3; the text is escaped as GUI text
  // (twice, as the page transform expects).
  for (const auto& [path, text] : {std::pair{"BT.L[0].id", "a"},
                                   {"BT.L[0].text", "A<"},
                                   {"BT.L[1].id", "b"},
                                   {"BT.L[1].text", "B"},
                                   {"BT.L[2].id", "c"},
                                   {"BT.L[2].text", "C"},
                                   {"BT.L[4].id", "e"},
                                   {"BT.L[4].text", "E"}}) {
    ASSERT_TRUE(CQNSStore::SetString(path, text));
  }
  ASSERT_TRUE(CQNSStore::SetBool("BT.L[1].QNK_STATE", true));
  ASSERT_TRUE(CQNSStore::SetBool("BT.L[2].QNK_STATE", false));
  // The path is not joined to the session path.
  EXPECT_EQ(Run(R"(echo buildcbitems(false, "BT.L"))", "S1"), "a=A&amp;lt;|c=C|e=E");
  // Upper-case fields; named children beside the elements: the walk ends after the largest
  // index present instead of looking for more elements than there are.
  ASSERT_TRUE(CQNSStore::SetString("BT.U[0].ID", "x"));
  ASSERT_TRUE(CQNSStore::SetString("BT.U[0].TEXT", "X"));
  ASSERT_TRUE(CQNSStore::SetString("BT.U[2].ID", "z"));
  ASSERT_TRUE(CQNSStore::SetString("BT.U[2].TEXT", "Z"));
  ASSERT_TRUE(CQNSStore::SetString("BT.U.COUNT", "2"));
  ASSERT_TRUE(CQNSStore::SetString("BT.U.NAME", "n"));
  EXPECT_EQ(Run(R"(echo buildcbitems(false, "BT.U"), "|", buildcbitems(false, "BT.NONE"), "|")"),
            "x=X|z=Z||");
  // Without a database server a statement gives no items.
  EXPECT_EQ(Run(R"(echo buildcbitems(true, "ANY_STATEMENT"), "|")"), "|");
}

TEST_F(BuiltinsRunTest, SavedStatesRestoreTheSubTreeAgainAndAgain) {
  ASSERT_TRUE(CQNSStore::SetString("S1.A.X", "old"));
  ASSERT_TRUE(CQNSStore::SetInt("S1.A.B.N", 4));
  const char* check = R"(echo getstring("X","A"), "|", getint("N","A.B"), "|", getstring("NEW","A"), ";")";
  const std::string restored = "old|4|;";
  const char* change = R"(setstring("X","A","new"); setint("N","A.B",9); setstring("NEW","A","y");)";
  EXPECT_EQ(Run(std::string(R"(savestate("S","A");)") + change + check, "S1"), "new|9|y;");
  EXPECT_TRUE(CQNSStore::Exists("S1.STATE.S.X"));
  EXPECT_EQ(Run(std::string(R"(rollback("S");)") + check + change + R"(rollback("S");)" + check, "S1"),
            restored + restored);
  // After killstate nothing is left to roll back to; an unknown name does nothing either.
  EXPECT_EQ(
      Run(std::string(R"(killstate("S");)") + change + R"(rollback("S"); rollback("NEVER");)" + check, "S1"),
      "new|9|y;");
  EXPECT_FALSE(CQNSStore::Exists("S1.STATE.S"));
  EXPECT_FALSE(CQNSStore::Exists("S1.STATE_PATH.S"));
}

TEST_F(BuiltinsRunTest, DatesAreWrittenAsKeysAndFormattedText) {
  const std::string text = Run(R"(echo getdatestring("","D",""))", "S1");
  ASSERT_EQ(text.size(), 15u);
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == 8)
      EXPECT_EQ(text[i], '.');
    else
      EXPECT_TRUE(text[i] >= '0' && text[i] <= '9') << text;
  }
  CLunexString stored;
  ASSERT_TRUE(CQNSStore::GetString("S1.D.TIME", stored));
  EXPECT_EQ(stored, text);
  int year = 0, month = 0, day = 0, second = 0;
  ASSERT_TRUE(CQNSStore::GetInt("S1.D.YEAR", year));
  ASSERT_TRUE(CQNSStore::GetInt("S1.D.MONTH", month));
  ASSERT_TRUE(CQNSStore::GetInt("S1.D.DAY", day));
  ASSERT_TRUE(CQNSStore::GetInt("S1.D.SECOND", second));
  char expected[16];
  (void)std::snprintf(expected, sizeof expected, "%04d%02d%02d", year, month, day);
  EXPECT_EQ(text.substr(0, 8), expected);
  EXPECT_EQ(std::stoi(text.substr(13, 2)), second);
  // A format of its own, in the "C" locale; getdate uses the fixed format under section.key.
  const std::string custom = Run(R"(echo getdatestring("BT","F","%Y|%B"))");
  ASSERT_TRUE(CQNSStore::GetString("BT.F.TIME", stored));
  EXPECT_EQ(stored, custom);
  ASSERT_TRUE(CQNSStore::GetInt("BT.F.MONTH", month));
  ASSERT_TRUE(month >= 1 && month <= 12);
  constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
  EXPECT_EQ(custom.substr(5), kMonths[month - 1]);
  EXPECT_EQ(Run(R"(getdate("", "G"))", "S1"), "");
  CLunexString fixed;
  ASSERT_TRUE(CQNSStore::GetString("S1.G.TIME", fixed));
  EXPECT_EQ(fixed.size(), 15u);
  EXPECT_TRUE(CQNSStore::Exists("S1.G.HOUR") && CQNSStore::Exists("S1.G.MINUTE"));
}

TEST_F(BuiltinsRunTest, DialogVariablesAreParsedReadAndCleared) {
  struct SCase {
    const char* script;
    const char* expected;
  };
  const SCase cases[] = {
      {R"(initdlgvars("a=1&b=2"); echo getdlgvar("b"), isdlgvar("a") ? 1 : 0, isdlgvar("c") ? 1 : 0)", "210"},
      // Later arguments do not overwrite; no arguments empties the table.
      {R"(initdlgvars("a=1", "a=2&c=%41"); echo getdlgvar("a"), getdlgvar("c"))", "1A"},
      {R"(setdlgvar("x", "1"); initdlgvars(); echo isdlgvar("x") ? 1 : 0, "|", getdlgvar("x"), "|")", "0||"},
      // The page carried whole in one field: as form data, or as hexadecimal pairs.
      {R"(initdlgvars("__qnsubmit_values__=p%3D1%26q%3D2&z=9"); echo getdlgvar("p"), getdlgvar("q"), isdlgvar("z") ? 1 : 0)",
       "120"},
      {R"(initdlgvars("__qnsubmit_values_utf8__=75%3DC3BC"); echo getdlgvar("u"))", "\xC3\xBC"},
      {R"(setdlgvar("x", "1"); setdlgvar("x", "2"); echo getdlgvar("x"); cleardlgvars(); echo isdlgvar("x") ? 1 : 0)",
       "20"},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.script);
    EXPECT_EQ(Run(row.script), row.expected);
  }
}

// A table handed to the context is the one the built-ins read and change, in place.
TEST_F(BuiltinsRunTest, DialogVariablesAreTheTableHandedToTheRun) {
  (void)Run("");
  QNB::TextMap handed{{"N", "caller"}};
  QNBExecContext context(nullptr, nullptr, nullptr, "");
  context.SetDialogVariables(&handed);
  const auto call = [&](const char* name, std::vector<QNB::OBVal> arguments) {
    OrbiskUserFn* registration = m_executer->FindUserFunction(name, static_cast<int>(arguments.size()));
    EXPECT_NE(registration, nullptr);
    TreeNode node(0, QNB::NodeKind::None);
    for (const QNB::OBVal& argument : arguments) node.AddChild(new CBuiltinsCountingNode(argument));
    if (registration != nullptr) registration->Run(context, node);
    const std::string result = node.HasResult() ? node.GetResult()->GetString().c_str() : "";
    for (TreeNode* child : node.GetChildren()) delete child;
    return result;
  };
  EXPECT_EQ(call("getdlgvar", {QNB::OBVal("N")}), "caller");
  call("setdlgvar", {QNB::OBVal("M"), QNB::OBVal("set")});
  EXPECT_EQ(handed.at("M"), "set");
  call("initdlgvars", {QNB::OBVal("a=1")});
  EXPECT_EQ(handed, (QNB::TextMap{{"a", "1"}}));
  // Handing back null gives the context its own table, which starts empty.
  context.SetDialogVariables(nullptr);
  EXPECT_EQ(call("getdlgvar", {QNB::OBVal("a")}), "");
  call("setdlgvar", {QNB::OBVal("a"), QNB::OBVal("own")});
  EXPECT_EQ(handed.at("a"), "1");
}

TEST_F(BuiltinsRunTest, DialogVariablesGoIntoTheStoreAsData) {
  const char* fill = R"(setdlgvar("*.T.X", "star"); setdlgvar("V", "{\"a\":1}"); setdlgvar("W", "w");)"
                     R"(setdlgvar("E", "{\"a\":setstring(\"HIT\",\"BT\",\"run\")}");)";
  // No path: only the "*." variables, below the session path.
  EXPECT_EQ(Run(std::string(fill) + "dlgvarstostorage();", "S1"), "");
  CLunexString text;
  ASSERT_TRUE(CQNSStore::GetString("S1.T.X", text));
  EXPECT_EQ(text, "star");
  EXPECT_FALSE(CQNSStore::Exists("S1.V"));
  EXPECT_FALSE(CQNSStore::Exists("S1.W"));
  // With a path: JSON through the data-only reader, script text stays text and runs nothing.
  ASSERT_TRUE(CQNSStore::SetString("S1.P.OLD", "kept"));
  EXPECT_EQ(Run(std::string(fill) + R"(dlgvarstostorage("P");)", "S1"), "");
  int number = 0;
  ASSERT_TRUE(CQNSStore::GetInt("S1.P.V.a", number));
  EXPECT_EQ(number, 1);
  ASSERT_TRUE(CQNSStore::GetString("S1.P.E", text));
  EXPECT_EQ(text, R"({"a":setstring("HIT","BT","run")})");
  EXPECT_FALSE(CQNSStore::Exists("BT.HIT"));
  EXPECT_FALSE(CQNSStore::Exists("S1.P.T"));
  EXPECT_TRUE(CQNSStore::Exists("S1.P.OLD"));
  // keep false replaces the node as a whole.
  EXPECT_EQ(Run(std::string(fill) + R"(dlgvarstostorage("P", false);)", "S1"), "");
  EXPECT_FALSE(CQNSStore::Exists("S1.P.OLD"));
  ASSERT_TRUE(CQNSStore::GetString("S1.P.W", text));
  EXPECT_EQ(text, "w");
}

}  // namespace
