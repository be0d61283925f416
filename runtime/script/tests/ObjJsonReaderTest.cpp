// ObjJsonReaderTest.cpp - the data-only JSON reader: values, nesting, refusal of code and of
// hostile nesting, and the container test for store texts.
#include "script/engine/objects/ObjJsonReader.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/store/JsonToStore.h"
#include "catalogue/store/QNStringtable.h"
#include "foundation/FoundationLimits.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"

using QNB::OBVal;

namespace {

bool ObjJsonRead(const std::string& text, OBVal& out, CLunexString* error = nullptr) {
  return QNB::ReadJsonText(text.data(), text.size(), out, nullptr, error);
}

const OBVal* ObjJsonMember(const OBVal& object, const char* name) {
  return object.GetObject()->FindMember(QNB::InternKey(name));
}

TEST(ObjJsonReader, ScalarsKeepTheirKinds) {
  struct Row {
    const char* text;
    uint32_t canonicalType;
    const char* asText;
  };
  const Row rows[] = {
      {"42", OBVal::kTypeInteger, "42"},
      {"-7", OBVal::kTypeInteger, "-7"},
      {"2.5", OBVal::kTypeDouble, "2.5"},
      {"1e3", OBVal::kTypeInteger, "1000"},              // integral: an integer
      {"4294967296", OBVal::kTypeDouble, "4294967296"},  // beyond 32 bits: a double
      {"\"a\\tb\\u00e4\"", OBVal::kTypeString, "a\tb\xC3\xA4"},
      {"\"\\ud83d\\ude00\"", OBVal::kTypeString, "\xF0\x9F\x98\x80"},
      {"  \"x\"  ", OBVal::kTypeString, "x"},
      {"\"raw\ttab\"", OBVal::kTypeString, "raw\ttab"},  // the writer leaves tabs raw
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    OBVal value("unchanged");
    ASSERT_TRUE(ObjJsonRead(row.text, value));
    EXPECT_EQ(value.GetCanonicalType(), row.canonicalType);
    EXPECT_EQ(value.GetString(), row.asText);
  }
}

TEST(ObjJsonReader, ObjectsAndArraysNest) {
  OBVal value;
  ASSERT_TRUE(
      ObjJsonRead("{\"name\": \"pump\", \"sizes\": [1, 2.5, {\"deep\": true}], \"none\": null}", value));
  ASSERT_TRUE(value.IsObject());
  EXPECT_EQ(value.GetClassKey(), QNB::InternKey("Object"));
  EXPECT_EQ(ObjJsonMember(value, "name")->GetString(), "pump");
  const OBVal* sizes = ObjJsonMember(value, "sizes");
  ASSERT_TRUE(sizes != nullptr && sizes->IsObject());
  EXPECT_EQ(sizes->GetClassKey(), QNB::InternKey("Array"));
  EXPECT_EQ(sizes->GetCount(), 3);
  EXPECT_EQ(sizes->GetObject()->FindMember(0)->ToInt(), 1);
  EXPECT_DOUBLE_EQ(sizes->GetObject()->FindMember(1)->GetDouble(), 2.5);
  const OBVal* deep = sizes->GetObject()->FindMember(2);
  ASSERT_TRUE(deep != nullptr && deep->IsObject());
  EXPECT_TRUE(ObjJsonMember(*deep, "deep")->ToBool());
  EXPECT_TRUE(ObjJsonMember(value, "none") != nullptr);
}

TEST(ObjJsonReader, EmptyContainersAndTypeMarker) {
  OBVal value;
  ASSERT_TRUE(ObjJsonRead("[]", value));
  EXPECT_EQ(value.GetClassKey(), QNB::InternKey("Array"));
  EXPECT_EQ(value.GetCount(), 0);
  ASSERT_TRUE(ObjJsonRead("{}", value));
  EXPECT_EQ(value.GetClassKey(), QNB::InternKey("Object"));
  // Without a maker no class is applied, but the marker never becomes a member.
  ASSERT_TRUE(ObjJsonRead("{\"__stored_object_type\": \"Pump\", \"a\": 1}", value));
  EXPECT_EQ(ObjJsonMember(value, "__stored_object_type"), nullptr);
  EXPECT_EQ(value.GetCount(), 1);
}

TEST(ObjJsonReader, RefusesCodeAndLeavesTheTargetAlone) {
  const char* refused[] = {
      "{a: 1}",        // names must be quoted
      "{\"a\": f()}",  // a call
      "[1, x = 2]",    // an assignment
      "function () { return 1; }",
      "(1)",
      "\"open",
      "[1, 2",
      "{\"a\" 1}",
      "1 2",
      "truex",
      "'single'",
      "[1,]",
      "",
      // A surrogate escape outside a high-low pair has no UTF-8 form.
      "\"\\ud800\"",
      "\"\\ud800x\"",
      "\"\\ud800\\u0041\"",
      "\"\\udc00\"",
      "\"\\ude00\\ud83d\"",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    OBVal value("kept");
    CLunexString error;
    EXPECT_FALSE(ObjJsonRead(text, value, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(value.GetString(), "kept");
  }
}

TEST(ObjJsonReader, DepthLimitEndsHostileNesting) {
  const std::string deepOk(kMaxJsonNestingDepth, '[');
  OBVal value;
  EXPECT_TRUE(ObjJsonRead(deepOk + std::string(kMaxJsonNestingDepth, ']'), value));
  // One level beyond the bound, and a megabyte of brackets, end with an error, not a crash.
  CLunexString error;
  EXPECT_FALSE(
      ObjJsonRead(std::string(kMaxJsonNestingDepth + 1, '[') + std::string(kMaxJsonNestingDepth + 1, ']'),
                  value, &error));
  EXPECT_NE(error.find("nesting too deep"), CLunexString::npos);
  EXPECT_FALSE(ObjJsonRead(std::string(1 << 20, '['), value));
}

// Member names stay in the key-name table for the rest of the run, so a text may bring only as
// many new ones as the store's JSON reader takes (its setting, at a lower value here so the texts
// stay small); known names and repeats do not count.
TEST(ObjJsonReader, NewMemberNamesStopAtTheStoreBound) {
  ASSERT_EQ(GetJsonNewNameLimit(), kDefaultJsonNewNameLimit);
  auto object = [](const std::string& prefix, size_t count) {
    std::string text = "{";
    for (size_t i = 0; i < count; ++i) text += (i == 0 ? "\"" : ",\"") + prefix + std::to_string(i) + "\":1";
    return text + "}";
  };
  constexpr size_t kBound = 1000;
  SetJsonNewNameLimit(kBound);
  OBVal value("kept");
  CLunexString error;
  EXPECT_FALSE(ObjJsonRead(object("OBJBOUND_A", kBound + 1), value, &error));
  EXPECT_EQ(value.GetString(), "kept");
  EXPECT_EQ(error.find("more new member names than the limit at offset "), 0u) << error;
  ASSERT_TRUE(ObjJsonRead(object("OBJBOUND_B", kBound), value, &error)) << error;
  EXPECT_EQ(value.GetObject()->Count(), static_cast<int>(kBound));

  SetJsonNewNameLimit(2);
  struct Row {
    const char* text;
    bool taken;
  };
  const Row rows[] = {
      {R"({"OBJBOUND_X1":1,"OBJBOUND_X2":2,"OBJBOUND_X3":3})", false},
      {R"({"OBJBOUND_Z1":1,"OBJBOUND_B0":{"OBJBOUND_Z2":2,"OBJBOUND_B1":[{"OBJBOUND_Z3":3}]}})", false},
      {R"({"OBJBOUND_B0":1,"OBJBOUND_B1":2,"OBJBOUND_Y1":3,"OBJBOUND_Y1":4,"OBJBOUND_Y2":5})", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    OBVal read("kept");
    EXPECT_EQ(ObjJsonRead(row.text, read, &error), row.taken) << error;
    EXPECT_EQ(read.IsObject(), row.taken);
  }
  SetJsonNewNameLimit(0);
}

TEST(ObjJsonReader, ContainerTestForStoreTexts) {
  struct Row {
    const char* text;
    bool container;
  };
  const Row rows[] = {
      {"{\"a\":1}", true}, {"[1]", true},   {"{a}  \n", true}, {"{}", false},  // fewer than 3
      {"{abc", false},     {" {a}", false}, {"[a}", false},    {"plain", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(QNB::LooksLikeJsonContainer(row.text), row.container);
  }
}

}  // namespace
