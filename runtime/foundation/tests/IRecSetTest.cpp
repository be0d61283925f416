// IRecSetTest.cpp - tests of the record-set handle, its by-name forwarding and its row iterator.
#include "foundation/data/IRecSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/CLunexStringList.h"

namespace {

// An in-memory result: named columns, rows of texts, a cursor that honours all six directions.
// It records how it was driven so the tests can see what the handle forwarded.
class CFakeRecSet : public IRecSet {
public:
  using IRecSet::GetFieldNr;

  // The deletion flag is optional and stays the caller's. It has to outlive this object, because
  // the destructor writes to it.
  CFakeRecSet(std::vector<CLunexString> names, std::vector<std::vector<CLunexString>> rows,
              bool* deleted = nullptr)
      : m_names(std::move(names)), m_rows(std::move(rows)), m_deleted(deleted) {}
  ~CFakeRecSet() override {
    if (m_deleted != nullptr) *m_deleted = true;
  }

  // This form puts the cursor back on the first row, while the form with an open type leaves it
  // where it was.
  bool Open(CDBConnection*, bool keepQualifiedNames, const char* query) override {
    m_lastQuery = query;
    m_lastKeepQualified = keepQualifiedNames;
    m_cursor = 0;
    return true;
  }
  bool Open(CDBConnection*, const char* query, int openType, uint32_t) override {
    m_lastQuery = query;
    m_lastOpenType = openType;
    return true;
  }
  bool Open(int, const char*, uint32_t) override { return true; }
  // The arguments are recorded as they arrive, before MoveCursorRow limits the result, so a test
  // can tell what was forwarded from where the cursor ended.
  void Move(int32_t n, int16_t direction) override {
    m_lastMove = {n, direction};
    m_cursor = MoveCursorRow(m_cursor, RowCount(), n, direction);
  }
  int32_t GetCount() override { return RowCount(); }
  int32_t GetNumRecs() override { return RowCount(); }
  int32_t GetPosition() override { return m_cursor; }
  int16_t GetNumFields() override { return static_cast<int16_t>(m_names.size()); }
  void GoTop() override { m_cursor = 0; }
  // These plain steps have no limit, unlike Move. The cursor can run beyond the row count, and
  // OnRow then keeps the reads away from the rows.
  void MoveNext() override { ++m_cursor; }
  void Next() override { ++m_cursor; }
  void Skip(int32_t n) override { m_cursor += n; }
  // The cursor stays put, so the following row moves under it: deleting row 1 of three leaves the
  // former row 2 as the current one. Deleting the last row leaves the cursor at the end.
  void Delete() override {
    if (OnRow()) m_rows.erase(m_rows.begin() + m_cursor);
  }
  // A cursor before the first row counts as the end too, not just one past the last.
  bool IsEof() override { return !OnRow(); }
  // Names match exactly, and the first of two equal names wins. The -1 for an unknown name fails
  // ValidField, so it can be passed on to the getters by index without harm.
  int GetFieldNr(const CLunexString& name) override {
    for (size_t i = 0; i < m_names.size(); ++i)
      if (m_names[i] == name) return static_cast<int>(i);
    return -1;
  }
  CString GetFieldName(int index) override {
    return ValidField(index) ? CString(m_names[index].c_str()) : CString();
  }
  bool SetVal(int index, const CLunexString& value) override {
    if (!OnRow() || !ValidField(index)) return false;
    m_rows[m_cursor][index] = value;
    return true;
  }
  // The value is overwritten even when the call fails, so a caller does not keep an old text by
  // mistake.
  bool GetVal(int index, CLunexString& value) override {
    value = Text(index);
    return OnRow() && ValidField(index);
  }
  // The type depends on the column alone and is answered without a current row as well.
  int GetFieldType(int index) override { return ValidField(index) ? kFieldTypeText : kFieldTypeNone; }
  bool GetBool(int index) override { return Text(index) == "1"; }
  char GetChar(int index) override { return Text(index).empty() ? '\0' : Text(index)[0]; }
  int16_t GetShort(int index) override { return static_cast<int16_t>(std::atoi(Text(index).c_str())); }
  // The numeric getters need no check of their own: Text gives an empty text for a bad row or
  // field, and that converts to 0.
  int GetInt(int index) override { return std::atoi(Text(index).c_str()); }
  int32_t GetLong(int index) override { return static_cast<int32_t>(std::atol(Text(index).c_str())); }
  float GetFloat(int index) override { return std::strtof(Text(index).c_str(), nullptr); }
  double GetDouble(int index) override { return std::strtod(Text(index).c_str(), nullptr); }
  CString GetString(int index) override { return CString(Text(index).c_str()); }
  void Clear() override { ++m_clearCount; }
  CLunexStringList* GetCurrentRow() override { return nullptr; }

  std::string m_lastQuery;
  bool m_lastKeepQualified = false;
  int m_lastOpenType = 0;
  // No move constant under test is 0 here, so the pair {0, 0} means that Move has not been called
  // yet.
  std::pair<int32_t, int16_t> m_lastMove{0, 0};
  int m_clearCount = 0;
  // Rows count from 0. The value -1 stands before the first row and RowCount() behind the last,
  // and tests may set the cursor directly.
  int32_t m_cursor = 0;

private:
  int32_t RowCount() const { return static_cast<int32_t>(m_rows.size()); }
  bool OnRow() const { return m_cursor >= 0 && m_cursor < RowCount(); }
  bool ValidField(int index) const { return index >= 0 && index < static_cast<int>(m_names.size()); }
  // The getters read through this one guarded access. It returns a copy, which lives until the end
  // of the calling expression, long enough for the conversions that use its c_str().
  CLunexString Text(int index) const {
    return OnRow() && ValidField(index) ? m_rows[m_cursor][index] : CLunexString();
  }

  std::vector<CLunexString> m_names;
  std::vector<std::vector<CLunexString>> m_rows;
  bool* m_deleted;
};

// The object comes from the heap because SetRecSet hands it to a CDBRecSet, which deletes it. Its
// rows carry the IDs 7, 8 and 9, which the tests use to tell where the cursor stands.
CFakeRecSet* MakeMotorRows(bool* deleted = nullptr) {
  return new CFakeRecSet({"ID", "NAME", "POWER"},
                         {{"7", "M1", "1.5"}, {"8", "M2", "2,25"}, {"9", "M3", "30000"}}, deleted);
}

// Every direction from inside, before and past the rows; moves beyond the rows stop one step
// outside them, however far they reach.
TEST(IRecSetTest, CursorRowOfEveryMove) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct CCase {
    int32_t row;
    int32_t n;
    int16_t direction;
    int32_t expected;
  };
  // All rows assume three records, so 0 to 2 are real rows, -1 is before them and 3 is past them.
  // First and last ignore n, and an unknown direction such as 99 leaves the row alone. The kMax
  // and kMin rows would overflow a plain 32-bit sum, as in 1 + kMax, yet must stop at 3 and -1.
  const CCase cases[] = {
      {1, 0, kMoveNext, 2},
      {2, 0, kMoveNext, 3},
      {3, 0, kMoveNext, 3},
      {1, 5, kMoveFirst, 0},
      {0, 5, kMoveLast, 2},
      {1, 0, kMovePrevious, 0},
      {0, 0, kMovePrevious, -1},
      {-1, 0, kMovePrevious, -1},
      {3, 0, kMovePrevious, 2},
      {-1, 0, kMoveNext, 0},
      {0, 2, kMoveAbsolute, 2},
      {0, 7, kMoveAbsolute, 3},
      {2, -9, kMoveAbsolute, -1},
      {2, -2, kMoveRelative, 0},
      {1, kMax, kMoveRelative, 3},
      {3, kMax, kMoveRelative, 3},
      {1, kMin, kMoveRelative, -1},
      {-1, kMin, kMoveRelative, -1},
      {1, 4, 0, 1},
      {1, 4, 99, 1},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << ", n " << c.n << ", direction " << c.direction);
    EXPECT_EQ(MoveCursorRow(c.row, 3, c.n, c.direction), c.expected);
  }
  // Without rows every move stands on no row, and the last row is before the first.
  EXPECT_EQ(MoveCursorRow(0, 0, 0, kMoveLast), -1);
  // With a count of 0, row 0 is already the place past the end, so the step forward stays there.
  EXPECT_EQ(MoveCursorRow(0, 0, 0, kMoveNext), 0);
}

TEST(IRecSetTest, EmptyHandleAnswersNeutrally) {
  CDBRecSet handle;
  // The old content shows whether a failed GetVal empties its output.
  CLunexString text("stale");
  EXPECT_TRUE(handle.IsEof());
  EXPECT_EQ(handle.GetNumRecs(), 0);
  EXPECT_EQ(handle.GetCount(), 0);
  EXPECT_EQ(handle.Count(), 0);
  EXPECT_EQ(handle.GetPosition(), 0);
  EXPECT_EQ(handle.GetNumFields(), 0);
  // Three argument types, a literal, a std::string and a CLunexString, must all reach the same
  // answer.
  EXPECT_EQ(handle.GetFieldNr("ID"), -1);
  EXPECT_EQ(handle.GetFieldNr(std::string("ID")), -1);
  EXPECT_EQ(handle.GetFieldNr(CLunexString("ID")), -1);
  EXPECT_FALSE(handle.CheckFieldExist("ID"));
  EXPECT_TRUE(handle.GetFieldName(0).IsEmpty());
  EXPECT_FALSE(handle.GetVal(0, text));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(handle.SetVal(0, "x"));
  EXPECT_EQ(handle.GetFieldType(0), kFieldTypeNone);
  EXPECT_FALSE(handle.GetBool("ID"));
  EXPECT_EQ(handle.GetInt("ID"), 0);
  EXPECT_EQ(handle.GetDouble(0), 0.0);
  EXPECT_TRUE(handle.GetString("ID").IsEmpty());
  EXPECT_FALSE(handle.Open(nullptr, false, "SELECT 1"));
  EXPECT_EQ(handle.GetCurrentRow(), nullptr);
  // Moves on a handle without a record set have to do nothing instead of reaching through a null
  // pointer.
  handle.GoTop();
  handle.Next();
  handle.Move(2, kMoveAbsolute);
  EXPECT_TRUE(handle.IsEof());

  CQNTRowIterator iterator(handle);
  EXPECT_TRUE(iterator.IsEnd());
  EXPECT_FALSE(iterator.First());
  EXPECT_FALSE(iterator.Last());
}

TEST(IRecSetTest, HandleForwardsToItsRecordSet) {
  CDBRecSet handle;
  // The raw pointer is kept to look inside the fake afterwards. It stays valid only while the
  // handle holds this record set.
  CFakeRecSet* fake = MakeMotorRows();
  handle.SetRecSet(fake);
  ASSERT_TRUE(handle.Open(nullptr, true, "SELECT * FROM MOTORS"));
  EXPECT_EQ(fake->m_lastQuery, "SELECT * FROM MOTORS");
  EXPECT_TRUE(fake->m_lastKeepQualified);
  ASSERT_TRUE(handle.Open(nullptr, "T", 2, 4));
  EXPECT_EQ(fake->m_lastOpenType, 2);

  EXPECT_EQ(handle.GetNumRecs(), 3);
  EXPECT_EQ(handle.GetNumFields(), 3);
  EXPECT_FALSE(handle.IsEof());
  EXPECT_EQ(handle.GetFieldName(1), "NAME");
  handle.Move(-4, kMoveRelative);
  EXPECT_EQ(fake->m_lastMove, (std::pair<int32_t, int16_t>{-4, kMoveRelative}));
  // The relative move by -4 left the cursor at -1. Without going to the top, Skip(1) would land on
  // M1 instead of M2.
  handle.GoTop();
  handle.Skip(1);
  EXPECT_EQ(handle.GetPosition(), 1);
  EXPECT_EQ(handle.GetString("NAME"), "M2");
  EXPECT_TRUE(handle.SetVal("NAME", "M2b"));
  CLunexString text;
  EXPECT_TRUE(handle.GetVal(CLunexString("NAME"), text));
  EXPECT_EQ(text, "M2b");
  handle.Delete();
  EXPECT_EQ(handle.GetNumRecs(), 2);
  // M3 has moved up to row 1 in place of the deleted M2, so the ID is 9 with no move in between.
  EXPECT_EQ(handle.GetInt("ID"), 9);
  handle.Next();
  EXPECT_TRUE(handle.IsEof());
}

// The by-name forms of IRecSet resolve through GetFieldNr; an unknown name yields the neutral
// value of every type even on a row whose fields all hold values.
TEST(IRecSetTest, ByNameGettersResolveThroughGetFieldNr) {
  CFakeRecSet fake({"ID", "NAME", "POWER", "FLAG"}, {{"30000", "Motor", "1.5", "1"}});
  // The calls go through the base type because the fake's overrides by index hide the inherited
  // by-name forms of the same names. Only GetFieldNr is brought back with a using declaration.
  IRecSet& recSet = fake;
  EXPECT_EQ(recSet.GetFieldNr("POWER"), 2);
  EXPECT_EQ(recSet.GetFieldNr(std::string("FLAG")), 3);
  EXPECT_TRUE(recSet.CheckFieldExist("NAME"));
  EXPECT_EQ(recSet.GetFieldType(CLunexString("ID")), kFieldTypeText);
  EXPECT_TRUE(recSet.GetBool("FLAG"));
  EXPECT_EQ(recSet.GetChar("NAME"), 'M');
  EXPECT_EQ(recSet.GetShort("ID"), 30000);
  EXPECT_EQ(recSet.GetLong(CLunexString("ID")), 30000);
  EXPECT_FLOAT_EQ(recSet.GetFloat("POWER"), 1.5F);
  EXPECT_DOUBLE_EQ(recSet.GetDouble(CLunexString("POWER")), 1.5);

  const char* unknown = "MISSING";
  CLunexString text("stale");
  EXPECT_EQ(recSet.GetFieldNr(unknown), -1);
  EXPECT_FALSE(recSet.CheckFieldExist(unknown));
  EXPECT_EQ(recSet.GetFieldType(CLunexString(unknown)), kFieldTypeNone);
  EXPECT_FALSE(recSet.GetVal(CLunexString(unknown), text));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(recSet.SetVal(CLunexString(unknown), "x"));
  EXPECT_FALSE(recSet.GetBool(unknown));
  EXPECT_EQ(recSet.GetChar(unknown), '\0');
  EXPECT_EQ(recSet.GetShort(unknown), 0);
  EXPECT_EQ(recSet.GetInt(CLunexString(unknown)), 0);
  EXPECT_EQ(recSet.GetLong(unknown), 0);
  EXPECT_EQ(recSet.GetFloat(unknown), 0.0F);
  EXPECT_EQ(recSet.GetDouble(unknown), 0.0);
  EXPECT_TRUE(recSet.GetString(unknown).IsEmpty());
}

TEST(IRecSetTest, HandleOwnsAndReplacesItsRecordSet) {
  // The flags are declared outside the block so that they still exist when the handle's destructor
  // deletes the second record set.
  bool firstDeleted = false;
  bool secondDeleted = false;
  {
    CDBRecSet handle;
    CFakeRecSet* first = MakeMotorRows(&firstDeleted);
    handle.SetRecSet(first);
    // Putting a second record set in clears and deletes the first before taking the new one.
    handle.SetRecSet(MakeMotorRows(&secondDeleted));
    EXPECT_TRUE(firstDeleted);
    EXPECT_FALSE(secondDeleted);
    EXPECT_EQ(handle.GetNumRecs(), 3);
  }
  EXPECT_TRUE(secondDeleted);

  bool deleted = false;
  CDBRecSet handle;
  handle.SetRecSet(MakeMotorRows(&deleted));
  // The handle stays usable after this and answers like one that never had a record set.
  handle.DeleteRecSet();
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(handle.HasRecSet());
  EXPECT_TRUE(handle.IsEof());
}

TEST(IRecSetTest, RowIteratorSteps) {
  CDBRecSet handle;
  CFakeRecSet* fake = MakeMotorRows();
  handle.SetRecSet(fake);
  // CreateIterator returns an object the caller has to delete. Being declared after the handle,
  // the iterator is destroyed before it.
  std::unique_ptr<CQNTRowIterator> iterator(handle.CreateIterator());

  std::vector<CString> names;
  // First and Next both tell whether they stand on a row, so the loop reads no field after the
  // step past M3.
  for (bool onRow = iterator->First(); onRow; onRow = iterator->Next())
    names.push_back(handle.GetString("NAME"));
  EXPECT_EQ(names, (std::vector<CString>{"M1", "M2", "M3"}));
  EXPECT_TRUE(iterator->IsEnd());

  EXPECT_TRUE(iterator->Last());
  // Last turns into an absolute move to the row count minus one, here 2, while Previous is a
  // relative move by -1.
  EXPECT_EQ(fake->m_lastMove, (std::pair<int32_t, int16_t>{2, kMoveAbsolute}));
  EXPECT_EQ(handle.GetString("NAME"), "M3");
  EXPECT_TRUE(iterator->Previous());
  EXPECT_EQ(fake->m_lastMove, (std::pair<int32_t, int16_t>{-1, kMoveRelative}));
  EXPECT_EQ(handle.GetString("NAME"), "M2");
  // GoTo counts from the current row: 1 + 5 lies beyond the three rows, so the cursor stops at 3
  // and the answer is false.
  EXPECT_FALSE(iterator->GoTo(5));
  EXPECT_EQ(fake->m_lastMove, (std::pair<int32_t, int16_t>{5, kMoveRelative}));
  EXPECT_TRUE(iterator->IsEnd());
}

TEST(IRecSetTest, RowIteratorLastOnEmptyResultDoesNotMove) {
  CDBRecSet handle;
  CFakeRecSet* fake = new CFakeRecSet({"ID"}, {});
  handle.SetRecSet(fake);
  fake->m_cursor = 0;
  CQNTRowIterator iterator(handle);
  EXPECT_FALSE(iterator.First());
  EXPECT_FALSE(iterator.Last());
  // The untouched start value proves that Last made no move. With no rows, the count minus one
  // would have asked for row -1.
  EXPECT_EQ(fake->m_lastMove, (std::pair<int32_t, int16_t>{0, 0}));
  EXPECT_EQ(fake->m_cursor, 0);
  EXPECT_TRUE(iterator.IsEnd());
}

}  // namespace
