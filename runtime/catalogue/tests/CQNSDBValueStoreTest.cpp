// CQNSDBValueStoreTest.cpp - the database server against the real value store: a stored
// statement reads its placeholder from the store and a row is copied into it.
#include "catalogue/store/CQNSDBValueStore.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNGeneralStorageMap.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// The view and the test share one store, so what the view writes is read back with CQNSStore calls
// on m_store and the other way round. A failed assertion in SetUp keeps the test body from running
// on a half-made database.
class CQNSDBValueStoreTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(m_server.InitDB("SQLITE;" + m_folder.Path() + "/t.db", CDBServer::kStandardName), nullptr);
    ASSERT_TRUE(m_server.Exec("", "CREATE TABLE parts(ID INTEGER, NAME TEXT, MASS REAL)"));
    ASSERT_TRUE(m_server.Exec("", "INSERT INTO parts VALUES (7, 'pump', 2.5)"));
    m_server.SetValueStore(&m_view);
  }
  // Closes the database while its folder still exists.
  void TearDown() override { EXPECT_TRUE(m_server.CloseAll()); }

  CTempFolder m_folder{"dbvaluestore"};
  CQNSStore m_store;
  // Must follow m_store, which it is built from. The server comes last, so it is destroyed before
  // the view it points to.
  CQNSDBValueStore m_view{m_store};
  CDBServer m_server;
};

TEST_F(CQNSDBValueStoreTest, ReadsTextsAndTellsMissingPaths) {
  ASSERT_TRUE(CQNSStore::SetString("S.NAME", "pump", m_store));
  ASSERT_TRUE(CQNSStore::SetInt("S.COUNT", 3, m_store));
  CLunexString text = "before";
  // The preset text shows that a missing path leaves the output as it was, besides returning
  // false.
  EXPECT_FALSE(m_view.GetText("S.MISSING", text));
  EXPECT_EQ(text, "before");
  EXPECT_TRUE(m_view.GetText("S.NAME", text));
  EXPECT_EQ(text, "pump");
  EXPECT_TRUE(m_view.GetText("S.COUNT", text));
  EXPECT_EQ(text, "3");
}

TEST_F(CQNSDBValueStoreTest, EnsureObjectNodeMakesAnEmptyNodeAndKeepsWhatIsThere) {
  m_view.EnsureObjectNode("S.NODE");
  EXPECT_TRUE(CQNSStore::Exists("S.NODE", m_store));
  EXPECT_EQ(CQNSStore::GetCount("S.NODE", m_store), 0);
  ASSERT_TRUE(CQNSStore::SetString("S.LEAF", "x", m_store));
  // The path already holds a text, so the call must leave it rather than put an empty node in its
  // place.
  m_view.EnsureObjectNode("S.LEAF");
  CLunexString text;
  EXPECT_TRUE(CQNSStore::GetString("S.LEAF", text, m_store));
  EXPECT_EQ(text, "x");
}

TEST_F(CQNSDBValueStoreTest, ACopiedRowKeepsItsFieldKinds) {
  CDBRecSet handle;
  ASSERT_EQ(m_server.Select(CLunexString(CDBServer::kStandardName), "SELECT ID, NAME, MASS FROM parts",
                            handle, false),
            1);
  // Each column becomes a child of the given path under its own name, such as S.ROW.ID.
  m_server.CopyRecordSetToStore(handle.GetRecSet(), "S.ROW");
  int id = 0;
  double mass = 0;
  CLunexString name;
  EXPECT_TRUE(CQNSStore::GetInt("S.ROW.ID", id, m_store));
  EXPECT_EQ(id, 7);
  EXPECT_TRUE(CQNSStore::GetString("S.ROW.NAME", name, m_store));
  EXPECT_EQ(name, "pump");
  EXPECT_TRUE(CQNSStore::GetDouble("S.ROW.MASS", mass, m_store));
  EXPECT_DOUBLE_EQ(mass, 2.5);
}

}  // namespace
