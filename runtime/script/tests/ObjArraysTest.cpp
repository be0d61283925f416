// ObjArraysTest.cpp - the array operations behind the value methods: length, split, slice,
// splice, join and the searches, with the edge cases of positions and holes.
#include "script/engine/objects/ObjArrays.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"

using QNB::OBVal;

namespace {

// A registered array of the given texts; the value keeps it alive.
OBVal ObjArraysMake(std::initializer_list<const char*> texts) {
  // The returned value owns the table that MakeObject hands out as a raw pointer, so callers must
  // hold the OBVal for as long as they use its table.
  OBVal array;
  Symt* table = array.MakeObject(QNB::InternKey("Array"));
  // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function returning void and
  // this one returns a value.
  for (const char* text : texts) EXPECT_TRUE(table->Append(OBVal(text)));
  return array;
}

// "a|b|c" for the elements by index, "_" for a hole.
std::string ObjArraysText(const Symt& table) {
  std::string text;
  // Count spans the positions including holes, so a table grown from three elements to five gives
  // five fields here.
  for (int i = 0; i < table.Count(); ++i) {
    if (i > 0) text += '|';
    const OBVal* element = table.FindMember(i);
    // The null test must come first, since a hole has no value to read. An element whose text is
    // "_" would print the same as a hole.
    text += element == nullptr ? "_" : element->GetString();
  }
  return text;
}

TEST(ObjArrays, SplitCutsAtEveryOccurrence) {
  struct Row {
    const char* text;
    const char* separator;
    long long limit;
    const char* pieces;
    int count;
  };
  const Row rows[] = {
      {"a,b,", ",", -1, "a|b|", 3},  // the empty last piece stays
      {"a,b,", ",", 1, "a", 1},
      {"a,b,", ",", 0, "", 0},
      {"abc", "", -1, "a|b|c", 3},  // every byte a piece
      {"", "", -1, "", 0},
      {"", ",", -1, "", 1},  // one empty piece
      {"a--b--c", "--", -1, "a|b|c", 3},
      {"abc", "x", -1, "abc", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " / " + row.separator);
    OBVal array = ObjArraysMake({});
    // A negative limit takes every piece, while a limit of 1 on "a,b," keeps "a" and drops the
    // rest instead of leaving it attached to the last piece.
    QNB::ArraySplit(*array.GetObject(), row.text, row.separator, row.limit);
    // The count is checked apart from the text because no pieces and one empty piece both print as
    // "".
    EXPECT_EQ(array.GetCount(), row.count);
    EXPECT_EQ(ObjArraysText(*array.GetObject()), row.pieces);
  }
}

TEST(ObjArrays, SliceTakesPositionsFromBothEnds) {
  struct Row {
    long long start;
    long long end;
    bool accepted;
    const char* elements;
  };
  const Row rows[] = {
      {1, 0, true, "b|c|d"},  // end 0 means the count
      {-2, 0, true, "c|d"},  {1, 3, true, "b|c"}, {1, 99, true, "b|c|d"},
      {3, 1, false, ""},     {4, 0, false, ""},   {-9, 0, false, ""},
  };
  // One source serves all rows, so a slice that changed it would show up as wrong elements in a
  // later row.
  const OBVal source = ObjArraysMake({"a", "b", "c", "d"});
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.start) + "," + std::to_string(row.end));
    OBVal result = ObjArraysMake({});
    // A negative start counts from the end: -2 of four elements is position 2, giving "c|d", while
    // -9 falls before the front and is refused. An end of 99 is cut to the count. A refused call
    // must leave the result empty.
    EXPECT_EQ(QNB::ArraySlice(*source.GetObject(), row.start, row.end, *result.GetObject()), row.accepted);
    EXPECT_EQ(ObjArraysText(*result.GetObject()), row.elements);
  }
}

TEST(ObjArrays, SpliceRemovesAndInserts) {
  OBVal array = ObjArraysMake({"a", "b", "c"});
  OBVal removed = ObjArraysMake({});
  const OBVal items[] = {OBVal("x"), OBVal("y")};
  // At position 1 one element goes out and two come in, so "b" moves to removed and "c" shifts
  // from index 2 to 3. The later steps build on this array, hence ASSERT.
  ASSERT_TRUE(QNB::ArraySplice(*array.GetObject(), 1, 1, items, 2, *removed.GetObject()));
  EXPECT_EQ(ObjArraysText(*array.GetObject()), "a|x|y|c");
  EXPECT_EQ(ObjArraysText(*removed.GetObject()), "b");

  // Without a count everything from start goes; a negative start is refused untouched.
  OBVal tail = ObjArraysMake({});
  ASSERT_TRUE(QNB::ArraySplice(*array.GetObject(), 2, -1, nullptr, 0, *tail.GetObject()));
  EXPECT_EQ(ObjArraysText(*array.GetObject()), "a|x");
  EXPECT_EQ(ObjArraysText(*tail.GetObject()), "y|c");
  OBVal none = ObjArraysMake({});
  EXPECT_FALSE(QNB::ArraySplice(*array.GetObject(), -1, 1, nullptr, 0, *none.GetObject()));
  EXPECT_EQ(ObjArraysText(*array.GetObject()), "a|x");
}

TEST(ObjArrays, SetLengthGrowsShrinksAndClears) {
  OBVal array = ObjArraysMake({"a", "b", "c"});
  Symt& table = *array.GetObject();
  ASSERT_TRUE(QNB::ArraySetLength(table, 5));
  EXPECT_EQ(table.Count(), 5);
  // Index 3 is a hole, index 4 holds the undefined constant of the mode.
  EXPECT_EQ(table.FindMember(3), nullptr);
  // ASSERT stops the test here on null, because the next line dereferences the pointer.
  ASSERT_NE(table.FindMember(4), nullptr);
  EXPECT_TRUE(OBVal::StrictEquals(*table.FindMember(4), QNB::GetUndefined()));
  ASSERT_TRUE(QNB::ArraySetLength(table, 2));
  EXPECT_EQ(ObjArraysText(table), "a|b");
  ASSERT_TRUE(QNB::ArraySetLength(table, 0));
  EXPECT_TRUE(table.IsEmpty());
  // A table with a named member is no array.
  OBVal object;
  object.MakeObject(QNB::InternKey("Object"));
  OBVal value(1);
  object.SetMember(QNB::InternKey("name"), &value);
  // The refusal must also leave the table as it was, with its single named member.
  EXPECT_FALSE(QNB::ArraySetLength(*object.GetObject(), 3));
  EXPECT_EQ(object.GetCount(), 1);
}

TEST(ObjArrays, JoinAndSearchesCompareByValue) {
  OBVal array;
  Symt* table = array.MakeObject(QNB::InternKey("Array"));
  ASSERT_TRUE(table->Append(OBVal("1")));
  ASSERT_TRUE(table->Append(OBVal(2)));
  ASSERT_TRUE(table->Append(OBVal("x")));
  ASSERT_TRUE(table->Append(OBVal(2)));
  CLunexString joined;
  QNB::ArrayJoin(*table, "-", joined, nullptr);
  EXPECT_EQ(joined, "1-2-x-2");
  EXPECT_EQ(QNB::ArrayIndexOf(*table, OBVal(1), 0), 0);  // the string 1 equals the integer 1
  EXPECT_EQ(QNB::ArrayIndexOf(*table, OBVal(2), 2), 3);
  // A negative start finds nothing although 2 is present; it is not counted from the end as in
  // ArraySlice.
  EXPECT_EQ(QNB::ArrayIndexOf(*table, OBVal(2), -1), -1);
  EXPECT_EQ(QNB::ArrayIndexOf(*table, OBVal("zz"), 0), -1);
  // A start far past the last index is accepted and the backward search begins at the end, finding
  // index 3.
  EXPECT_EQ(QNB::ArrayLastIndexOf(*table, OBVal(2), 2147483647), 3);
  // Searching backward from index 2 passes "x" and meets the 2 at index 1.
  EXPECT_EQ(QNB::ArrayLastIndexOf(*table, OBVal(2), 2), 1);
  EXPECT_EQ(QNB::ArrayLastIndexOf(*table, OBVal(2), -1), -1);
}

TEST(ObjArrays, ArrayNatureAndPrototypeChain) {
  OBVal emptyArray = ObjArraysMake({});
  OBVal emptyObject;
  emptyObject.MakeObject(QNB::InternKey("Object"));
  // Both tables are empty and differ only in the class key given to MakeObject, so that key has to
  // decide the answer.
  EXPECT_TRUE(QNB::IsArrayTable(*emptyArray.GetObject()));
  EXPECT_FALSE(QNB::IsArrayTable(*emptyObject.GetObject()));
  OBVal base;
  base.MakeObject(QNB::InternKey("Base"));
  OBVal middle;
  middle.MakeObject(QNB::InternKey("Middle"));
  middle.SetMember(QNB::InternKey("prototype"), &base);
  OBVal instance;
  instance.MakeObject(QNB::InternKey("Middle"));
  instance.SetMember(QNB::InternKey("prototype"), &middle);
  // This takes two steps, from instance to middle and from middle to base, so looking only at the
  // direct prototype would fail.
  EXPECT_TRUE(QNB::IsOnPrototypeChain(*base.GetObject(), *instance.GetObject()));
  EXPECT_TRUE(QNB::IsOnPrototypeChain(*middle.GetObject(), *instance.GetObject()));
  // The relation runs one way: base has no prototype member leading back to instance.
  EXPECT_FALSE(QNB::IsOnPrototypeChain(*instance.GetObject(), *base.GetObject()));
}

}  // namespace
