// SubmittedDecimalsTest.cpp - numbers posted by a page with the decimal comma, read back to the
// point for the fields the page listed, and everything else left as posted.
#include "host/catalog/SubmittedDecimals.h"

#include <gtest/gtest.h>

#include "catalogue/store/CQNSStore.h"

TEST(SubmittedDecimalsTest, ReadsNumbersInTheSignAndRefusesEverythingElse) {
  const struct {
    const char* text;
    bool read;
    const char* number;
  } cases[] = {
      {"0,25", true, "0.25"},
      {"-2,5", true, "-2.5"},
      {"+3", true, "+3"},
      {"12", true, "12"},
      {",5", true, ".5"},
      {"5,", true, "5."},
      {"1,5e-3", true, "1.5e-3"},
      {"2E+4", true, "2E+4"},
      {"", false, ""},
      {",", false, ""},
      {"1,2,3", false, ""},
      {"0.25", false, ""},
      {"1.234,5", false, ""},
      {"12 kg", false, ""},
      {"1,5e", false, ""},
      {"Hauptstraße 1,5", false, ""},
      {"-", false, ""},
      {"1e5,5", false, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    CLunexString number = "untouched";
    EXPECT_EQ(ReadDecimalText(row.text, ',', number), row.read);
    EXPECT_EQ(number, row.read ? row.number : "untouched");
  }
}

TEST(SubmittedDecimalsTest, OnlyTheListedFieldsOfACommaPageAreRewritten) {
  ASSERT_TRUE(CQNSStore::SetString("SN7.PANTRA.DECIMAL_SIGN", ","));
  ASSERT_TRUE(
      CQNSStore::SetString("SN7.PANTRA.DECIMAL_FIELDS", "|*.P.TIME|*.P.MASS|MECHANICS_3_2_EDIT|*.P.ABSENT"));
  CFormValueMap values{{"*.P.TIME", "0,5"},
                       {"*.P.MASS", "zehn"},
                       {"MECHANICS_3_2_EDIT", "1,25"},
                       {"*.P.NAME", "1,5"},
                       {"QNSUBMITEVENT", "IDC_UEBERNEHMEN_BUTTON"}};
  NormalizeSubmittedDecimals(values, "SN7");
  EXPECT_EQ(values["*.P.TIME"], "0.5");
  EXPECT_EQ(values["*.P.MASS"], "zehn");
  EXPECT_EQ(values["MECHANICS_3_2_EDIT"], "1.25");
  // A field the page did not list (a name, an address) keeps its comma.
  EXPECT_EQ(values["*.P.NAME"], "1,5");
  EXPECT_EQ(values.count("*.P.ABSENT"), 0u);

  // A page in the point's language, or a session without a page yet, changes nothing.
  for (const char* sign : {".", "", ",;"}) {
    SCOPED_TRACE(sign);
    ASSERT_TRUE(CQNSStore::SetString("SN7.PANTRA.DECIMAL_SIGN", sign));
    CFormValueMap posted{{"*.P.TIME", "0,5"}};
    NormalizeSubmittedDecimals(posted, "SN7");
    EXPECT_EQ(posted["*.P.TIME"], "0,5");
  }
  CQNSStore::RemoveIfPresent("SN7");
}
