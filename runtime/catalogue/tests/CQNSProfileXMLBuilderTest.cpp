// CQNSProfileXMLBuilderTest.cpp - form rows, submitted values and search SQL of the form builder.
//
// Every test runs over the fixture catalogue: the SF_* profiles search the class SF_DRIVE with
// one criterion of one kind each (technical value, integer, bool, text, SQL range, range object),
// SF_FORM with an integer and a text criterion. Store values live below one scratch base path.
#include "catalogue/search/CQNSProfileXMLBuilder.h"

#include <gtest/gtest.h>

#include "catalogue/dataserver/CRelation.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/tests/support/DataServerFixture.h"

namespace {

// The store calls without a store argument all work on one shared store, so each test keeps its
// values below this path and the fixture removes them before and after it.
constexpr const char* kBase = "TMP.SPFORMTEST";

// A test fills m_submitted, lets Submit build the form and store the values, and then asks the
// builder for conditions or a query. The builder keeps its results in the store below the base
// path, the form name SFORM and the profile name, which is where the tests read them.
class SProfileBuilderTest : public DataServerFixture {
protected:
  // The base fixture has to run first, as it provides the data server used right after.
  void SetUp() override {
    DataServerFixture::SetUp();
    ASSERT_TRUE(m_dataServer->Init());
    // The store may hold nothing under the base.
    (void)CQNSStore::Remove(kBase);
  }
  void TearDown() override {
    // The store may hold nothing under the base.
    (void)CQNSStore::Remove(kBase);
    // Last, so that the store is cleaned while the base fixture is still set up.
    DataServerFixture::TearDown();
  }
  std::unique_ptr<CQNSProfileXMLBuilder> MakeBuilder(const char* profile) {
    // The builder gets a plain pointer; the fixture keeps the data server, so a builder must not
    // be used after TearDown.
    auto builder = std::make_unique<CQNSProfileXMLBuilder>(m_dataServer.get(), "SFORM", profile);
    // Set before any other call, because the store keys of the form and its values start with this
    // path.
    builder->SetStorePath(kBase);
    return builder;
  }
  // Builds the form (so the criteria have control rows), then applies the submitted values.
  std::unique_ptr<CQNSProfileXMLBuilder> Submit(const char* profile) {
    auto builder = MakeBuilder(profile);
    CLunexString form;
    EXPECT_TRUE(builder->BuildForm("SF_DRIVE", profile, form));
    // The builder keeps the address of the map and reads it at each StoreSubmittedValues. Tests
    // can therefore change m_submitted later and store again without handing it over a second
    // time.
    EXPECT_TRUE(builder->SetSubmittedValues(&m_submitted));
    EXPECT_TRUE(builder->StoreSubmittedValues());
    return builder;
  }
  // Keyed by control name: profile, criterion and, for the operator or the upper value, a suffix,
  // as in SF_INT_POLES, SF_INT_POLES_RELOPS and SF_INT_POLES_UBOUND. As a member it outlives the
  // builders that tests hold as locals.
  CQNSProfileXMLBuilder::CSubmittedValues m_submitted;
};

TEST_F(SProfileBuilderTest, FormRowsPerCriterionKind) {
  struct Case {
    const char* profile;
    const char* rows;
    // Empty where the row has no upper value field to switch.
    const char* initScript;
  };
  // Nothing is submitted here, so no operator is selected and the fields show the values the
  // catalogue gives. Operator labels already hold entities, and their ampersand is escaped again
  // for the attribute: &lt; becomes &amp;lt;. In the numeric rows the init script makes the same
  // call as the combobox's change handler, so the upper field has the right state before the first
  // change.
  const Case cases[] = {
      {"SF_TECH",
       "<TR id=\"TR_SF_TECH_P_RATED\"><TD id=\"SF_TECH_P_RATED_LABEL\" text=\"P_RATED\" width=\"100\"/>\n"
       "<TD colspan=\"1\" >\n"
       "<combobox id=\"SF_TECH_P_RATED_RELOPS\" name=\"SF_TECH_P_RATED_RELOPS\" "
       "items=\"LOG_EQ=&amp;equal;|LOG_LE=&amp;lt;&amp;equal;|LOG_GE=&amp;gt;&amp;equal;|LOG_BETWEEN="
       "between\" "
       "selected=\"\" width=\"40\" style=\"COMBOBOX_NORMAL\" "
       "onchanged=\"ChangeActiveState(this,'SF_TECH_P_RATED_UBOUND');\"/>\n"
       "</TD><TD >\n"
       "<edit id=\"SF_TECH_P_RATED\" name=\"SF_TECH_P_RATED\" text=\"0.75\" type=\"text\" width=\"100\" />\n"
       "</TD>\n"
       "<TD >\n"
       "<edit id=\"SF_TECH_P_RATED_UBOUND\" name=\"SF_TECH_P_RATED_UBOUND\" text=\"0.75\" type=\"text\" "
       "width=\"100\" />\n"
       "</TD>\n"
       "<TD id=\"SF_TECH_P_RATED_UNIT\" text=\"kW\" />\n"
       "</TR>",
       "ChangeActiveState(document.getElementById('SF_TECH_P_RATED_RELOPS'),'SF_TECH_P_RATED_UBOUND');"},
      {"SF_INT",
       "<TR id=\"TR_SF_INT_POLES\"><TD id=\"SF_INT_POLES_LABEL\" text=\"POLES\" width=\"100\"/>\n"
       "<TD colspan=\"1\" >\n"
       "<combobox id=\"SF_INT_POLES_RELOPS\" name=\"SF_INT_POLES_RELOPS\" "
       "items=\"LOG_EQ=&amp;equal;|LOG_LE=&amp;lt;&amp;equal;|LOG_GE=&amp;gt;&amp;equal;|LOG_BETWEEN="
       "between\" "
       "selected=\"\" width=\"40\" style=\"COMBOBOX_NORMAL\" "
       "onchanged=\"ChangeActiveState(this,'SF_INT_POLES_UBOUND');\"/>\n"
       "</TD><TD >\n"
       "<edit id=\"SF_INT_POLES\" name=\"SF_INT_POLES\" text=\"4\" type=\"text\" width=\"100\" />\n"
       "</TD>\n"
       "<TD >\n"
       "<edit id=\"SF_INT_POLES_UBOUND\" name=\"SF_INT_POLES_UBOUND\" text=\"4\" type=\"text\" width=\"100\" "
       "/>\n"
       "</TD>\n"
       "<TD />\n"
       "</TR>",
       "ChangeActiveState(document.getElementById('SF_INT_POLES_RELOPS'),'SF_INT_POLES_UBOUND');"},
      // A bool has no operator; the check box's id ends in CHECKBOX.
      {"SF_BOOL",
       "<TR id=\"TR_SF_BOOL_BRAKE_FITTED\"><TD id=\"SF_BOOL_BRAKE_FITTED_LABEL\" text=\"BRAKE_FITTED\" "
       "width=\"100\"/>\n"
       "<TD />\n"
       "<TD>\n"
       "<checkbox id=\"SF_BOOL_BRAKE_FITTED_CHECKBOX\" name=\"SF_BOOL_BRAKE_FITTED_CHECKBOX\" "
       "checked=\"true\" "
       "enabled=\"true\" visible=\"true\" width=\"100\" />\n"
       "</TD>\n"
       "<TD />\n"
       "</TR>",
       ""},
      // Text edit: the string operators; submit on change.
      {"SF_TEXT",
       "<TR id=\"TR_SF_TEXT_MOUNTING\"><TD id=\"SF_TEXT_MOUNTING_LABEL\" text=\"MOUNTING\" width=\"100\"/>\n"
       "<TD colspan=\"1\" >\n"
       "<combobox id=\"SF_TEXT_MOUNTING_RELOPS\" name=\"SF_TEXT_MOUNTING_RELOPS\" "
       "items=\"LOG_EQ=&amp;equal;|LOG_LIKE=like\" selected=\"\" width=\"40\" style=\"COMBOBOX_NORMAL\"/>\n"
       "</TD><TD >\n"
       "<edit id=\"SF_TEXT_MOUNTING\" name=\"SF_TEXT_MOUNTING\" text=\"\" type=\"text\" width=\"100\" "
       "onchanged=\"qnSubmit(this)\" />\n"
       "</TD>\n"
       "<TD />\n"
       "</TR>",
       ""},
      // Mandatory SQL range: no EMPTY entry, translated one-field entries, the mandatory marker.
      {"SF_SQLRANGE",
       "<TR id=\"TR_SF_SQLRANGE_COOLING\"><TD id=\"SF_SQLRANGE_COOLING_LABEL\" text=\"COOLING\" "
       "width=\"100\"/>\n"
       "<TD colspan=\"1\" >\n"
       "<combobox id=\"SF_SQLRANGE_COOLING_RELOPS\" name=\"SF_SQLRANGE_COOLING_RELOPS\" "
       "items=\"LOG_EQ=&amp;equal;|LOG_NE=&amp;lt;&amp;gt;\" selected=\"\" width=\"40\" "
       "style=\"COMBOBOX_NORMAL\"/>\n"
       "</TD><TD colspan=\"2\" >\n"
       "<combobox id=\"SF_SQLRANGE_COOLING\" name=\"SF_SQLRANGE_COOLING\" items=\"IC411=IC411|IC416=IC416\" "
       "selected=\"IC411\" width=\"202\" style=\"COMBOBOX_NORMAL\" mandatory=\"true\"/>\n"
       "</TD><TD />\n"
       "</TR>",
       ""},
      // Range object, not mandatory: the EMPTY entry first, no suffix on the value's id.
      {"SF_RANGE",
       "<TR id=\"TR_SF_RANGE_FRAME\"><TD id=\"SF_RANGE_FRAME_LABEL\" text=\"FRAME\" width=\"100\"/>\n"
       "<TD colspan=\"1\" >\n"
       "<combobox id=\"SF_RANGE_FRAME_RELOPS\" name=\"SF_RANGE_FRAME_RELOPS\" "
       "items=\"LOG_EQ=&amp;equal;|LOG_NE=&amp;lt;&amp;gt;\" selected=\"\" width=\"40\" "
       "style=\"COMBOBOX_NORMAL\"/>\n"
       "</TD><TD colspan=\"2\" >\n"
       "<combobox id=\"SF_RANGE_FRAME\" name=\"SF_RANGE_FRAME\" items=\"EMPTY=|63=63|71=71|80=80\" "
       "selected=\"\" "
       "width=\"202\" style=\"COMBOBOX_NORMAL\"/>\n"
       "</TD><TD />\n"
       "</TR>",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    // A new builder for each profile, so a script left from the case before cannot pass for this
    // one's.
    auto builder = MakeBuilder(c.profile);
    CLunexString out;
    ASSERT_TRUE(builder->BuildForm("SF_DRIVE", c.profile, out));
    EXPECT_EQ(out, c.rows);
    EXPECT_EQ(builder->GetInitScript(), c.initScript);
    CLunexString stored;
    // BuildForm also leaves the script in the store, under the profile's JSONLOAD key.
    EXPECT_TRUE(CQNSStore::GetString(CLunexString(kBase) + ".SFORM." + c.profile + ".JSONLOAD", stored));
    EXPECT_EQ(stored, c.initScript);
  }
}

TEST_F(SProfileBuilderTest, FormFailsWithoutProfileOrClass) {
  auto builder = MakeBuilder("SF_NOTHING");
  CLunexString out;
  EXPECT_FALSE(builder->BuildForm("SF_DRIVE", "SF_NOTHING", out));
  // A failed build gives no partial form.
  EXPECT_TRUE(out.empty());
  // The n-th profile of the class: index 5 is SF_SQLRANGE, index 9 does not exist.
  EXPECT_TRUE(builder->BuildFormByIndex("SF_DRIVE", 5, out));
  // The start of the row is enough to tell the profile; the full row is compared in the test
  // above.
  EXPECT_NE(out.find("<TR id=\"TR_SF_SQLRANGE_COOLING\">"), CLunexString::npos);
  EXPECT_FALSE(builder->BuildFormByIndex("SF_DRIVE", 9, out));
}

TEST_F(SProfileBuilderTest, SubmittedValuesEscapedInForm) {
  m_submitted["SF_TEXT_MOUNTING_RELOPS"] = "LOG_EQ";
  // The quote and the bracket would end the attribute and open a new element if they were written
  // as they are.
  m_submitted["SF_TEXT_MOUNTING"] = "\"/><script>x</script>";
  auto builder = Submit("SF_TEXT");
  CLunexString out;
  // Submit built its form before the values were stored; only this second build shows them.
  ASSERT_TRUE(builder->BuildForm("SF_DRIVE", "SF_TEXT", out));
  EXPECT_EQ(out.find("<script>"), CLunexString::npos) << out;
  // Escaped twice, like the operator labels: the quote becomes &quot; and then &amp;quot;.
  EXPECT_NE(out.find("text=\"&amp;quot;/&amp;gt;&amp;lt;script&amp;gt;x&amp;lt;/script&amp;gt;\""),
            CLunexString::npos)
      << out;
  // The stored operator is the selected key of its combobox.
  EXPECT_NE(out.find("selected=\"LOG_EQ\""), CLunexString::npos) << out;
}

TEST_F(SProfileBuilderTest, ComboboxEntriesCachedPerLanguage) {
  CLunexString first;
  // The builder is gone at the end of this statement, so entries that are still known later cannot
  // come from the builder object.
  ASSERT_TRUE(MakeBuilder("SF_TEXT")->BuildForm("SF_DRIVE", "SF_TEXT", first));
  // Changes every label in the database, which makes it visible whether a later form reads the
  // table or the store.
  ASSERT_TRUE(m_server.Exec(Db(), "UPDATE OPERATOREN SET LABEL='changed'"));
  // Same language: the entries come from the store.
  CLunexString second;
  ASSERT_TRUE(MakeBuilder("SF_TEXT")->BuildForm("SF_DRIVE", "SF_TEXT", second));
  EXPECT_EQ(second, first);
  EXPECT_NE(second.find("items=\"LOG_EQ=&amp;equal;|LOG_LIKE=like\""), CLunexString::npos);
  // Another language reads the database again.
  ASSERT_TRUE(CQNSStore::SetString(CLunexString(kBase) + ".QNCURRENTLANGUAGE", "EN"));
  CLunexString third;
  ASSERT_TRUE(MakeBuilder("SF_TEXT")->BuildForm("SF_DRIVE", "SF_TEXT", third));
  // Both operators now carry the changed label, so the entries kept for the former language were
  // not used.
  EXPECT_NE(third.find("items=\"LOG_EQ=changed|LOG_LIKE=changed\""), CLunexString::npos) << third;
}

TEST_F(SProfileBuilderTest, ExactConditionWithHostileValue) {
  // Each quote in the value has to be doubled, so that the whole text stays one SQL literal: x' OR
  // '1'='1 becomes 'x'' OR ''1''=''1'.
  const char* hostile = "x' OR '1'='1";
  m_submitted["SF_TEXT_MOUNTING_RELOPS"] = "LOG_EQ";
  m_submitted["SF_TEXT_MOUNTING"] = hostile;
  auto builder = Submit("SF_TEXT");
  CLunexString condition;
  ASSERT_TRUE(builder->GetCriterionCondition("MOUNTING", condition));
  // A stored value may be a range or a single value, told apart by its flag. The condition
  // therefore has two branches: IsInRange for flagged rows and a plain comparison for the others.
  EXPECT_EQ(
      condition,
      "(QNCR_ATTRIBUTE='MOUNTING' AND ((IsRange(QNCR_FLAG)=1 AND IsInRange('x'' OR ''1''=''1',QNCR_VALUE)) "
      "OR (IsRange(QNCR_FLAG)=0 AND QNCR_VALUE='x'' OR ''1''=''1')))");
  CLunexString simple;
  // With false the condition names the criterion itself as the column; with true it uses
  // QNCR_VALUE.
  ASSERT_TRUE(builder->GetSimpleCondition("MOUNTING", simple, false));
  EXPECT_EQ(simple, "MOUNTING='x'' OR ''1''=''1'");

  // Column conditions of an exact criterion over a text column.
  const CSProfileColumnMap columns = {{"MOUNTING", {"C_MOUNTING", "TEXT"}}};
  // The map is passed by address and has to live as long as the builder uses it.
  builder->SetColumnDescriptions(&columns);
  CLunexString select = "ID";
  CLunexString conditions;
  ASSERT_TRUE(builder->BuildColumnConditions(select, conditions));
  // An exact criterion needs no computed column, so the select list stays as it was.
  EXPECT_EQ(select, "ID");
  // The same two branches as in the criterion condition, but on the described column and on a flag
  // column named after it, C_MOUNTING_FLAG.
  EXPECT_EQ(conditions,
            "((IsRange(C_MOUNTING_FLAG)=1 AND IsInRange('x'' OR ''1''=''1',C_MOUNTING)) OR "
            "(IsRange(C_MOUNTING_FLAG)=0 AND C_MOUNTING='x'' OR ''1''=''1'))");
}

TEST_F(SProfileBuilderTest, DistanceConditionWithHostileValue) {
  m_submitted["SF_TECH_P_RATED_RELOPS"] = "LOG_GE";
  m_submitted["SF_TECH_P_RATED"] = "0.55";
  m_submitted["SF_TECH_P_RATED_UBOUND"] = "";
  auto builder = Submit("SF_TECH");
  // The profile has a single criterion, so the first one is P_RATED. It is a reference into the
  // data server's profile, not a copy.
  CQNStdSearchCrit& criterion = m_dataServer->FindProfile("SF_TECH")->front();

  const CSProfileColumnMap numericColumn = {{"P_RATED", {"C_POWER", "NUMERIC"}}};
  builder->SetColumnDescriptions(&numericColumn);
  CLunexString select;
  CLunexString conditions;
  ASSERT_TRUE(builder->BuildColumnCondition("P_RATED", criterion, select, conditions));
  // The column is appended with a leading comma, because callers normally start with a select list
  // such as ID. The list was empty here, so the comma comes first. In a numeric column the value
  // stands without quotes.
  EXPECT_EQ(select, ",DIST(LINEAR,C_POWER,0.55) AS C_POWER_DIST");
  // The condition refers to the distance by the alias from the select list. It limits the distance
  // instead of comparing the value, so the submitted LOG_GE does not appear in it.
  EXPECT_EQ(conditions, "(C_POWER_DIST<=0.500000)");

  // Without a column description there is no column condition.
  builder->SetColumnDescriptions(nullptr);
  EXPECT_FALSE(builder->BuildColumnCondition("P_RATED", criterion, select, conditions));
}

TEST_F(SProfileBuilderTest, DistanceConditionQuotesHostileText) {
  m_submitted["SF_NEAR_MOUNTING_RELOPS"] = "LOG_EQ";
  // The quote and the bracket would close the literal and the DIST call if the quote were not
  // doubled.
  m_submitted["SF_NEAR_MOUNTING"] = "B3') OR 1=1 --";
  auto builder = Submit("SF_NEAR");
  const CSProfileColumnMap textColumn = {{"MOUNTING", {"C_MOUNTING", "TEXT"}}};
  builder->SetColumnDescriptions(&textColumn);
  CLunexString select = "ID";
  CLunexString conditions;
  ASSERT_TRUE(builder->BuildColumnConditions(select, conditions));
  // The text column gets the value as a quoted literal, and the new column follows the ID already
  // in the list.
  EXPECT_EQ(select, "ID,DIST(LEVENSHTEIN,C_MOUNTING,'B3'') OR 1=1 --') AS C_MOUNTING_DIST");
  EXPECT_EQ(conditions, "(C_MOUNTING_DIST<=2.000000)");

  // In a numeric column only a number may stand: the text gives no condition at all.
  const CSProfileColumnMap numericColumn = {{"MOUNTING", {"C_MOUNTING", "NUMERIC"}}};
  // The stored value and the criterion stay the same; only the column type changes, so the refusal
  // comes from the type.
  builder->SetColumnDescriptions(&numericColumn);
  // Both outputs are reset, so that anything the refused call added would show.
  select = "ID";
  conditions.clear();
  CQNStdSearchCrit& criterion = m_dataServer->FindProfile("SF_NEAR")->front();
  EXPECT_FALSE(builder->BuildColumnCondition("MOUNTING", criterion, select, conditions));
  // The call gives up before it changes either output, so a caller can go on with the list it has.
  EXPECT_EQ(select, "ID");
  EXPECT_TRUE(conditions.empty());
}

TEST_F(SProfileBuilderTest, NestedNodeQueryFirstCriterionOutermost) {
  m_submitted["SF_FORM_POLES_RELOPS"] = "LOG_BETWEEN";
  // Lower and upper value of the range operator; they become >=2 and <=6 in the query.
  m_submitted["SF_FORM_POLES"] = "2";
  m_submitted["SF_FORM_POLES_UBOUND"] = "6";
  m_submitted["SF_FORM_MOUNTING_RELOPS"] = "LOG_LIKE";
  m_submitted["SF_FORM_MOUNTING"] = "B*";
  auto builder = Submit("SF_FORM");
  // The parent node is read at this key by default; its subtree limits the search.
  ASSERT_TRUE(CQNSStore::SetString(CLunexString(kBase) + ".PRODUCT.ID", "MOTORS"));
  ASSERT_TRUE(builder->BuildSearchQuery());

  // The expected node list is built with the same relation class, so the test does not depend on
  // how that class writes its SQL.
  const CLunexString nodes = CRelation("TR_LEAVES", "0", "10000").GetSQL("MOTORS");
  CLunexString storedNodes;
  ASSERT_TRUE(CQNSStore::GetString(CLunexString(kBase) + ".SFORM.SF_FORM.NODELIST", storedNodes));
  EXPECT_EQ(storedNodes, nodes);
  CLunexString query;
  ASSERT_TRUE(CQNSStore::GetString(CLunexString(kBase) + ".SFORM.SF_FORM.SQL", query));
  // A row of QNTR_VALUES holds one attribute, so POLES and MOUNTING can never match in the same
  // row and cannot be joined with AND. Instead each level searches among the classes found by the
  // level inside it: the node list, then MOUNTING, then POLES. The user's B* becomes B% for LIKE
  // but stays B* as the argument of IsInRange, and numbers stand without quotes.
  EXPECT_EQ(query,
            "SELECT QNCR_CLASS FROM QNTR_VALUES WHERE QNCR_CLASS IN ("
            "SELECT QNCR_CLASS FROM QNTR_VALUES WHERE QNCR_CLASS IN (" +
                nodes +
                ") AND "
                "(QNCR_ATTRIBUTE='MOUNTING' AND ((IsRange(QNCR_FLAG)=1 AND IsInRange('B*',QNCR_VALUE)) "
                "OR (IsRange(QNCR_FLAG)=0 AND QNCR_VALUE LIKE 'B%')))"
                ") AND (QNCR_ATTRIBUTE='POLES' AND ((IsRange(QNCR_FLAG)=1 AND IsInRange(2,QNCR_VALUE)) "
                "OR (IsRange(QNCR_FLAG)=0 AND QNCR_VALUE>=2 AND QNCR_VALUE<=6)))");
  // The single condition keeps the stand-in of the wildcard.
  CLunexString condition;
  ASSERT_TRUE(builder->GetCriterionCondition("MOUNTING", condition));
  EXPECT_NE(condition.find("QNCR_VALUE LIKE 'B####'"), CLunexString::npos) << condition;
  CLunexString simple;
  ASSERT_TRUE(builder->GetSimpleCondition("POLES", simple, true));
  // With true the value column is compared, and the range operator gives both limits without the
  // IsRange branches.
  EXPECT_EQ(simple, "QNCR_VALUE>=2 AND QNCR_VALUE<=6");

  // No criterion with a condition: the innermost level alone, two blanks for the operator.
  m_submitted["SF_FORM_POLES"] = "EMPTY";
  m_submitted["SF_FORM_MOUNTING"] = "";
  // The builder sees the changed map through the address it was given. EMPTY and an empty text
  // both count as no value, although the operators and the upper value 6 are still submitted.
  ASSERT_TRUE(builder->StoreSubmittedValues());
  ASSERT_TRUE(builder->BuildSearchQuery());
  ASSERT_TRUE(CQNSStore::GetString(CLunexString(kBase) + ".SFORM.SF_FORM.SQL", query));
  // The node list is still searched, so a form without input finds every class below the parent
  // that has values.
  EXPECT_EQ(query, "SELECT QNCR_CLASS FROM QNTR_VALUES WHERE QNCR_CLASS IN (" + nodes + ")  ");

  // Without a parent node there is no search query.
  ASSERT_TRUE(CQNSStore::Remove(CLunexString(kBase) + ".PRODUCT.ID"));
  EXPECT_FALSE(builder->BuildSearchQuery());
}

TEST_F(SProfileBuilderTest, OptionalCriterionNeedsSubmittedValue) {
  struct Case {
    const char* value;
    const char* condition;  // null: no condition
  };
  const Case cases[] = {
      {"EMPTY", nullptr},
      {"", nullptr},
      {"71",
       "(QNCR_ATTRIBUTE='FRAME' AND ((IsRange(QNCR_FLAG)=1 AND IsInRange('71',QNCR_VALUE)) "
       "OR (IsRange(QNCR_FLAG)=0 AND QNCR_VALUE<>'71')))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The map belongs to the fixture and would otherwise carry entries from one case to the next.
    m_submitted.clear();
    m_submitted["SF_RANGE_FRAME_RELOPS"] = "LOG_NE";
    m_submitted["SF_RANGE_FRAME"] = c.value;
    auto builder = Submit("SF_RANGE");
    CLunexString condition;
    // The return value alone tells whether there is a condition; the text is compared only when
    // one is expected.
    EXPECT_EQ(builder->GetCriterionCondition("FRAME", condition), c.condition != nullptr);
    if (c.condition != nullptr) {
      EXPECT_EQ(condition, c.condition);
    }
  }
}

TEST_F(SProfileBuilderTest, NumericCriterionRefusesText) {
  m_submitted["SF_INT_POLES_RELOPS"] = "LOG_EQ";
  m_submitted["SF_INT_POLES"] = "4";
  m_submitted["SF_INT_POLES_UBOUND"] = "";
  auto builder = Submit("SF_INT");
  CLunexString condition;
  ASSERT_TRUE(builder->GetSimpleCondition("POLES", condition, false));
  // A numeric criterion writes its value without quotes, which is why only a number may get
  // through.
  EXPECT_EQ(condition, "POLES=4");
  // The next submit replaces the stored number by a text that is no number.
  m_submitted["SF_INT_POLES"] = "4 OR 1=1";
  // The same builder stores again, and the new text takes the place of the 4.
  ASSERT_TRUE(builder->StoreSubmittedValues());
  // The text starts with a valid number, so a check that stopped after the leading digits would
  // accept it. The whole text has to be a number.
  EXPECT_FALSE(builder->GetSimpleCondition("POLES", condition, false));
  EXPECT_FALSE(builder->GetCriterionCondition("POLES", condition));
}

TEST_F(SProfileBuilderTest, CatalogueControlsReplaceDefaultRows) {
  // A range operator without an upper value: this profile's own controls have no field for one.
  m_submitted["SF_SINGLE_POLES_RELOPS"] = "LOG_BETWEEN";
  m_submitted["SF_SINGLE_POLES"] = "6";
  auto builder = Submit("SF_SINGLE");
  CLunexString form;
  ASSERT_TRUE(builder->BuildForm("SF_DRIVE", "SF_SINGLE", form));
  // The width of 60 comes from the catalogue's controls; the default rows use 100.
  EXPECT_NE(form.find("<TD id=\"SF_SINGLE_POLES_LABEL\" text=\"POLES\" width=\"60\"/>"), CLunexString::npos)
      << form;
  // The pattern matches the id of an edit field for the upper value, so its absence shows that no
  // such field was written.
  EXPECT_EQ(form.find("SF_SINGLE_POLES_UBOUND\" name"), CLunexString::npos) << form;
  // One value row: the range operator compares with LOG_LE.
  CLunexString condition;
  ASSERT_TRUE(builder->GetCriterionCondition("POLES", condition));
  // The 6 is taken as the upper limit, so the plain branch reads QNCR_VALUE<=6.
  EXPECT_EQ(condition,
            "(QNCR_ATTRIBUTE='POLES' AND ((IsRange(QNCR_FLAG)=1 AND IsInRange(6,QNCR_VALUE)) "
            "OR (IsRange(QNCR_FLAG)=0 AND QNCR_VALUE<=6)))");
}

TEST_F(SProfileBuilderTest, UnknownOperatorGivesNoCondition) {
  // The value is a valid one, so the operator alone is the reason for the refusal.
  m_submitted["SF_TEXT_MOUNTING_RELOPS"] = "LOG_DROP";
  m_submitted["SF_TEXT_MOUNTING"] = "B3";
  auto builder = Submit("SF_TEXT");
  CLunexString condition;
  // An operator that is not known gives no condition at all, instead of falling back to a default
  // comparison.
  EXPECT_FALSE(builder->GetCriterionCondition("MOUNTING", condition));
  EXPECT_FALSE(builder->GetSimpleCondition("MOUNTING", condition, true));
}

TEST_F(SProfileBuilderTest, RowNotSubmittedRemovesItsValue) {
  m_submitted["SF_TEXT_MOUNTING_RELOPS"] = "LOG_EQ";
  m_submitted["SF_TEXT_MOUNTING"] = "B5";
  auto builder = Submit("SF_TEXT");
  // The value of a criterion is stored below its name, while the form and profile names keep equal
  // criteria of different profiles apart.
  const CLunexString valueKey = CLunexString(kBase) + ".SFORM.SF_TEXT.MOUNTING.DATA.VALUE";
  CLunexString stored;
  ASSERT_TRUE(CQNSStore::GetString(valueKey, stored));
  EXPECT_EQ(stored, "B5");
  // Takes the entry out of the map, which is not the same as submitting an empty text.
  m_submitted.erase("SF_TEXT_MOUNTING");
  CQNStdSearchCrit& criterion = m_dataServer->FindProfile("SF_TEXT")->front();
  // Returns false and also removes the value stored before. If B5 stayed, the next search would
  // still filter by a value the form no longer sends.
  EXPECT_FALSE(builder->StoreSubmittedCriterion(criterion));
  EXPECT_FALSE(CQNSStore::Exists(valueKey));
  CLunexString relop;
  // The operator is still in the map, so its stored text is kept even though the value is gone.
  builder->GetSubmittedValue(relop, "MOUNTING", "RELOPS", "RAW");
  EXPECT_EQ(relop, "LOG_EQ");
}

TEST_F(SProfileBuilderTest, RunSearchIntoStoreAndZTable) {
  auto builder = MakeBuilder("SF_FORM");
  // No query has been stored for this profile yet, so the search finds nothing and returns 0.
  EXPECT_EQ(builder->RunSearch("", ""), 0);
  // RunSearch takes its query from this key, where BuildSearchQuery normally puts it. Writing it
  // directly keeps the test independent of the form.
  ASSERT_TRUE(CQNSStore::SetString(CLunexString(kBase) + ".SFORM.SF_FORM.SQL",
                                   "SELECT QNCR_CLASS FROM QNTR_VALUES WHERE QNCR_ATTRIBUTE='POLES' AND "
                                   "QNCR_VALUE='4' ORDER BY QNCR_CLASS"));
  // MOTORS, MOT_AC, M-AC-071 and SF_DRIVE have four poles.
  EXPECT_EQ(builder->RunSearch("", ""), 4);
  // Without a target name the rows go to RESULTS below the profile, and the return value equals
  // their count.
  EXPECT_EQ(CQNSStore::GetCount(CLunexString(kBase) + ".SFORM.SF_FORM.RESULTS"), 4);
  // With a target name the result is an object stored under that name directly below the base
  // path.
  EXPECT_EQ(builder->RunSearch("FOUND", "SF_DRIVE"), 4);
  IQNObject* table = nullptr;
  ASSERT_TRUE(CQNSStore::GetObject(CLunexString(kBase) + ".FOUND", table));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetTypeId(), kObjTypeZTable);
  // The table keeps the query it was made from and gives it out under the name SQL.
  EXPECT_EQ(table->GetValueText("SQL", nullptr, nullptr),
            "SELECT QNCR_CLASS FROM QNTR_VALUES WHERE QNCR_ATTRIBUTE='POLES' AND QNCR_VALUE='4' ORDER BY "
            "QNCR_CLASS");
}

TEST_F(SProfileBuilderTest, Parameters) {
  auto builder = MakeBuilder("SF_FORM");
  // Replaces the path set by MakeBuilder. The new one lies below the base path, so the fixture's
  // clean-up still removes it.
  EXPECT_TRUE(builder->SetParameter("PATH", "TMP.SPFORMTEST.SUB"));
  // PARENT and TREL take the name of a store key below the path, not the value itself.
  EXPECT_TRUE(builder->SetParameter("PARENT", "NODE"));
  EXPECT_TRUE(builder->SetParameter("TREL", "REL"));
  // A name that is not known is refused, so a misspelt parameter can be noticed by the caller.
  EXPECT_FALSE(builder->SetParameter("OTHER", "x"));
  CLunexString key;
  EXPECT_TRUE(builder->MakeStoreKey("P_RATED", key, "RAW", true));
  // The key is joined from the path, the form name, the profile, the criterion and the suffix. It
  // already uses the new path.
  EXPECT_EQ(key, "TMP.SPFORMTEST.SUB.SFORM.SF_FORM.P_RATED.RAW");
  // The tree relation and the parent are read at the keys the parameters name.
  ASSERT_TRUE(CQNSStore::SetString("TMP.SPFORMTEST.SUB.REL", "TR_CHILD"));
  ASSERT_TRUE(CQNSStore::SetString("TMP.SPFORMTEST.SUB.NODE", "GEARS"));
  CLunexString form;
  // The form is built before the query, as in Submit, so that the criteria have their control
  // rows.
  ASSERT_TRUE(builder->BuildForm("SF_DRIVE", "SF_FORM", form));
  ASSERT_TRUE(builder->BuildSearchQuery());
  CLunexString nodes;
  ASSERT_TRUE(CQNSStore::GetString("TMP.SPFORMTEST.SUB.SFORM.SF_FORM.NODELIST", nodes));
  // The relation and the parent now come from the named keys; with the defaults the list would use
  // TR_LEAVES and the node at PRODUCT.ID.
  EXPECT_EQ(nodes, CRelation("TR_CHILD", "0", "10000").GetSQL("GEARS"));
}

}  // namespace
