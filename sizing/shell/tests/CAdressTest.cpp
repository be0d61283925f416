// CAdressTest.cpp - the address's store and INI forms.
#include "shell/data/CAdress.h"

#include <fstream>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CIniFile.h"
#include "platform/tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The store is reached through static calls, so what one test writes would still be there for the
// next. The tests keep to keys below SN0, and that node is removed before and after each of them.
class CAdressTest : public testing::Test {
protected:
  void SetUp() override { CQNSStore::RemoveIfPresent("SN0"); }
  void TearDown() override { CQNSStore::RemoveIfPresent("SN0"); }
  static CLunexString StoreText(const CLunexString& path) {
    CLunexString text;
    // Absent: the empty text.
    (void)CQNSStore::GetString(path, text);
    return text;
  }
  // The ten fields get different, non-empty texts, so a field that is skipped or swapped with
  // another shows when whole addresses are compared.
  static CAdress FullAddress() {
    CAdress address;
    address.SetName("Name");
    address.SetContact("Contact");
    address.SetStreet("Street");
    address.SetCity("City");
    address.SetZipCode("12345");
    address.SetCountry("Country");
    address.SetPhone("0123");
    address.SetFax("0456");
    address.SetEMail("mail@example.org");
    address.SetCompany("Company");
    return address;
  }
};

TEST_F(CAdressTest, StoreNodeWithTwoKeysLoadsEightEmptyFields) {
  // Starting from a full address shows that a load from the store empties the fields that have no
  // key.
  CAdress address = FullAddress();
  ASSERT_TRUE(CQNSStore::SetString("SN0.USER.ADDRESS.NAME", "Ada"));
  ASSERT_TRUE(CQNSStore::SetString("SN0.USER.ADDRESS.TEL", "42"));
  ASSERT_TRUE(address.LoadFromStore("SN0.USER.ADDRESS"));
  CAdress expected;
  expected.SetName("Ada");
  expected.SetPhone("42");
  EXPECT_EQ(address, expected);
}

TEST_F(CAdressTest, StoreRoundTripKeepsAllTen) {
  ASSERT_TRUE(FullAddress().SaveToStore("SN0.A"));
  // The raw keys are checked too, since a round trip alone would also pass if saving and loading
  // shared a wrong key name.
  EXPECT_EQ(StoreText("SN0.A.TEL"), "0123");
  EXPECT_EQ(StoreText("SN0.A.ZIP"), "12345");
  CAdress loaded;
  ASSERT_TRUE(loaded.LoadFromStore("SN0.A"));
  EXPECT_EQ(loaded, FullAddress());
}

TEST_F(CAdressTest, IniMissingKeyKeepsTheField) {
  CTempFolder folder{"adress"};
  const std::string path = folder.PathOf("user.ini");
  std::ofstream(path) << "[UserAdress]\nName=Ada\nPhone=42\n";
  CIniFile ini(path, "SYSTEM");
  CAdress address = FullAddress();
  address.LoadFromIni(ini, "UserAdress");
  EXPECT_EQ(address.GetName(), "Ada");
  EXPECT_EQ(address.GetPhone(), "42");
  // Fax has no line in the section and keeps its old value; a load from the store would have
  // emptied it.
  EXPECT_EQ(address.GetFax(), "0456");

  ASSERT_TRUE(FullAddress().SaveToIni(ini, "SalesAdress"));
  EXPECT_EQ(ini.GetString("ZipCode", ""), "12345");
  CAdress reloaded;
  reloaded.LoadFromIni(ini, "SalesAdress");
  EXPECT_EQ(reloaded, FullAddress());
}

}  // namespace
