// CQNSWebValueStoreTest.cpp - tests of the web utilities' store interface over the value store:
// the dialog variables and store references of the foundation run against a real store map.
#include "catalogue/store/CQNSWebValueStore.h"

#include <gtest/gtest.h>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNGeneralStorageMap.h"
#include "foundation/web/FormDecoding.h"
#include "foundation/web/WebUtils.h"

namespace {

// The tests check that the web utilities can read, write and remove values of a store through the
// adapter. They work on both sides of it: one side prepares or changes values, and the other
// confirms the result, including the node kind. The later tests pass the adapter to
// DialogVarsToStore and ResolveStoreReference, so form input and $...$ references meet real store
// paths.
class CQNSWebValueStoreTest : public testing::Test {
protected:
  // Uses EXPECT_TRUE because the ASSERT macros cannot be used in a function that returns a value.
  // A missing path fails the test but does not stop it.
  CLunexString Text(const char* path) {
    CLunexString text;
    EXPECT_TRUE(CQNSStore::GetString(path, text, m_store)) << path;
    return text;
  }

  CQNSStore m_store;
  // Built from m_store and therefore declared after it, since members are initialised in the order
  // of declaration.
  CQNSWebValueStore m_web{m_store};
};

TEST_F(CQNSWebValueStoreTest, ReadsKeepTheCallersTextWhenNothingIsStored) {
  ASSERT_TRUE(CQNSStore::SetString("S.NAME", "pump", m_store));
  CLunexString text = "before";
  EXPECT_TRUE(m_web.GetText("S.NAME", text));
  EXPECT_EQ(text, "pump");
  // Set back first, otherwise "pump" from the read above would hide whether the failed read left
  // the text alone.
  text = "before";
  EXPECT_FALSE(m_web.GetText("S.MISSING", text));
  EXPECT_EQ(text, "before");
  ASSERT_TRUE(CQNSStore::SetInt("S.LIST[0]", 1, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("S.LIST[1]", 2, m_store));
  EXPECT_EQ(m_web.GetCount("S.LIST"), 2);
  EXPECT_EQ(m_web.GetCount("S.NOWHERE"), 0);
}

TEST_F(CQNSWebValueStoreTest, SetTextKeepsTheKindOfAnExistingValue) {
  ASSERT_TRUE(CQNSStore::SetInt("S.COUNT", 3, m_store));
  // The text "42" is stored as an int because the node already is one; a new path below gets the
  // text kind.
  EXPECT_TRUE(m_web.SetText("S.COUNT", "42"));
  EXPECT_EQ(CQNSStore::GetKind("S.COUNT", m_store), kNodeInt);
  EXPECT_EQ(Text("S.COUNT"), "42");
  EXPECT_TRUE(m_web.SetText("S.NEW.NAME", "x"));
  EXPECT_EQ(CQNSStore::GetKind("S.NEW.NAME", m_store), kNodeText);
  // A path through a leaf leads nowhere.
  EXPECT_FALSE(m_web.SetText("S.COUNT.BELOW", "1"));
  m_web.Remove("S.NEW");
  EXPECT_FALSE(CQNSStore::Exists("S.NEW", m_store));
}

TEST_F(CQNSWebValueStoreTest, DialogVariablesLandInTheStore) {
  ASSERT_TRUE(CQNSStore::SetString("SES.DLG.OLD", "gone", m_store));
  const CFormValueMap pairs = {
      {"*.AXIS.LENGTH", "12.5"},
      {"LIST", R"([1, {"k": "v"}])"},
      {"PLAIN", "text"},
  };
  // A name starting with "*." lands directly below SES, the others below SES.DLG. The earlier
  // content of the dialog node goes, which is why OLD is missing afterwards.
  EXPECT_TRUE(DialogVarsToStore(pairs, "SES", "DLG", false, m_web));
  EXPECT_EQ(Text("SES.AXIS.LENGTH"), "12.5");
  EXPECT_EQ(Text("SES.DLG.PLAIN"), "text");
  EXPECT_EQ(CQNSStore::GetKind("SES.DLG.LIST", m_store), kNodeArray);
  EXPECT_EQ(CQNSStore::GetKind("SES.DLG.LIST[0]", m_store), kNodeInt);
  EXPECT_EQ(Text("SES.DLG.LIST[1].k"), "v");
  EXPECT_FALSE(CQNSStore::Exists("SES.DLG.OLD", m_store));
}

// A JSON-looking value with script in it is no JSON: it is kept as the text it is, and a name
// that would jump to the store's root writes nothing.
TEST_F(CQNSWebValueStoreTest, HostileDialogVariablesStayData) {
  const CFormValueMap pairs = {
      {"CODE", R"({"a": alert(1)})"},
      {"*.ROOT.CATALOG.DEBUG", "true"},
      {"ROOT", "x"},
  };
  // The answer is false although CODE is stored: a refused name does not keep the other pairs from
  // being written.
  EXPECT_FALSE(DialogVarsToStore(pairs, "SES", "DLG", false, m_web));
  EXPECT_EQ(CQNSStore::GetKind("SES.DLG.CODE", m_store), kNodeText);
  EXPECT_EQ(Text("SES.DLG.CODE"), R"({"a": alert(1)})");
  EXPECT_FALSE(CQNSStore::Exists("CATALOG.DEBUG", m_store));
  EXPECT_FALSE(CQNSStore::Exists("SES.DLG.ROOT", m_store));
}

TEST_F(CQNSWebValueStoreTest, StoreReferencesResolveAgainstTheStore) {
  ASSERT_TRUE(CQNSStore::SetString("SES.AXIS.TITLE", "Axis 1", m_store));
  ASSERT_TRUE(CQNSStore::SetString("SES.IT.CUR", "AXIS", m_store));
  CLunexString direct = "$AXIS.TITLE$";
  ResolveStoreReference(direct, "SES", "", m_web, nullptr);
  EXPECT_EQ(direct, "Axis 1");
  CLunexString indirect = "$CUR$.TITLE";
  // CUR is found under SES.IT and gives AXIS; the rest makes it AXIS.TITLE, which is then read
  // below SES.
  ResolveStoreReference(indirect, "SES", "", m_web, nullptr);
  EXPECT_EQ(indirect, "Axis 1");
  CLunexString missing = "$AXIS.NONE$";
  ResolveStoreReference(missing, "SES", "", m_web, nullptr);
  // A reference that finds nothing stays as written, dollar signs included.
  EXPECT_EQ(missing, "$AXIS.NONE$");
}

}  // namespace
