// DialogControlsTest.cpp - the control placeholders of the dialog-template expander: check boxes,
// combo-box item lists from statements and the store, catalogue values, technical values and
// search-profile masks, in a running application over an SQLite catalogue.
#include "host/page/CXMLDialogVarsTransformer.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/store/CQNSStore.h"
#include "host/tests/DialogExpansionTestSupport.h"

namespace {

// Texts, the input variables of dialog "D1", a statement of combo-box items, and units: the
// profile LEN_P lists mm (its base) before m.
constexpr const char* kControlsCatalogSql = R"sql(
CREATE TABLE SPRACHEN (id TEXT, ersatz_sprache TEXT);
INSERT INTO SPRACHEN VALUES ('de', ''), ('en', 'de');
CREATE TABLE QNTR_DICTIONARY (ID TEXT, de TEXT, en TEXT);
INSERT INTO QNTR_DICTIONARY VALUES ('TXT_ONE', 'eins', 'one');
CREATE TABLE SQL_STATEMENTS (id TEXT, sql_statement TEXT, DATENBANK TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('DLG_IN_VARS', 'SELECT * FROM DIALOG_ROWS WHERE DLG_ID = @DLG', '');
INSERT INTO SQL_STATEMENTS VALUES ('CB_ITEMS', 'SELECT a, b FROM ITEMS ORDER BY a', '');
INSERT INTO SQL_STATEMENTS VALUES ('CB_NONE', 'SELECT a, b FROM NO_SUCH_TABLE', '');
CREATE TABLE SQL_IN_VARS (SQL_ID TEXT, sql_in_var TEXT, prog_var TEXT, format TEXT, prog_context TEXT);
INSERT INTO SQL_IN_VARS VALUES ('DLG_IN_VARS', '@DLG', 'AKTUELLE_MASKE', 'text', 'MASKE');
CREATE TABLE ITEMS (a INTEGER, b TEXT);
INSERT INTO ITEMS VALUES (1, 'TXT_ONE'), (2, 'x=y');
CREATE TABLE DIALOG_ROWS (DLG_ID TEXT, VALUE_CTRL_ID TEXT, UNIT_CTRL_ID TEXT, PROG_VAR_USAGE TEXT,
  PROG_VAR TEXT, PROG_CONTEXT TEXT, FORMAT TEXT, STORE_VALUE TEXT, DESCRIPTION_ID TEXT);
INSERT INTO DIALOG_ROWS VALUES ('D1', 'C_CHECK', '', 'checkbox', 'CHECKED', 'DATA', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'C_DBCOMBO', '', 'dbcombobox', 'CB_ITEMS', '', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'C_DBNONE', '', 'DBComboBox', 'CB_NONE', '', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'C_COMBO', '', 'combobox', 'LIST', 'DATA', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'C_COMBO_KEYS', 'VAL', 'combobox', 'LIST', 'DATA', '', '', 'NAME');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'C_UNITS', '', 'combobox', 'UNITS', 'DATA', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'C_NOLIST', '', 'combobox', 'NO_LIST', 'DATA', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'C_OBJECT', '', 'DSVALUE', 'NAME', 'MOTOR', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'C_LENGTH', 'C_UNIT', 'techval_edit', 'LEN', 'DATA', 'LEN_P', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'C_LENGTHS', 'C_SHOWN', 'TECHVAL_OUTPUT', 'LEN', 'DATA', 'LEN_P', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'C_NOLENGTHS', 'C_SHOWN', 'TECHVAL_OUTPUT', 'NOLEN', 'DATA', 'LEN_P', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'C_PROFILE', '', 'sprofile_table', 'SP_ANY', '', '', '', 'CLASS');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'C_NTH_PROFILE', '', 'sprofile_table', '0', '', '', '', 'CLASS');
CREATE TABLE QNTR_DIMENSIONS (QNCR_ID TEXT, QNCR_UNITID TEXT, QNCR_US INTEGER, QNCR_SI INTEGER,
  QNCR_BASE INTEGER, QNCR_CONVERTFACTOR REAL, QNCR_CONVERTCONSTANT REAL);
INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'm', 0, 1, 1, 1, 0);
INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'mm', 0, 1, 0, 0.001, 0);
CREATE TABLE QNTR_UNITPROFILES (QNCR_ID TEXT, QNCR_UNITID TEXT, QNCR_BASE INTEGER, QNCR_DEF_US INTEGER,
  QNCR_DEF_SI INTEGER, QNCR_FORMAT TEXT, QNCR_SORT INTEGER);
INSERT INTO QNTR_UNITPROFILES VALUES ('LEN_P', 'mm', 1, 0, 1, '%.1f', 1);
INSERT INTO QNTR_UNITPROFILES VALUES ('LEN_P', 'm', 0, 0, 0, '%.3f', 2);
CREATE TABLE QNTR_CLASS_SEARCHPROFILES (QNCR_CLASS TEXT, QNCR_ID_SEARCHPROFILES TEXT, QNCR_SORT INTEGER);
)sql";

class DialogControlsTest : public CDialogExpansionTest {
protected:
  DialogControlsTest() : CDialogExpansionTest(kControlsCatalogSql) {}
};

TEST_F(DialogControlsTest, CheckBoxesShowTheirStoredState) {
  EXPECT_EQ(Build("checked=\"$C_CHECK$\""), "checked=\"false\"");
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.CHECKED", "true"));
  EXPECT_EQ(Build("checked=\"$C_CHECK$\""), "checked=\"true\"");
}

TEST_F(DialogControlsTest, ComboBoxItemLists) {
  // Items 0 and 2 exist, 1 does not; an "=" or markup in a text cannot break the list.
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.LIST[0].id", "a"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.LIST[0].text", "A=B"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.LIST[2].id", "c"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.LIST[2].text", "<C>"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.LIST[2].VAL", "v"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.LIST[2].NAME", "named"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.UNITS", "mm=mm|in=\"in\""));
  const struct {
    const char* page;
    std::string expected;
  } cases[] = {
      {"$C_DBCOMBO$", "1=one|2=x&amp;equal;y"},
      {"$C_COMBO$", "a=A&amp;equal;B|c=" + Escaped("<C>")},
      {"$C_COMBO_KEYS$", "=|v=named"},
      {"$C_UNITS$", Escaped("mm=mm|in=\"in\"")},
      // No statement result or no store node: the placeholder stays.
      {"$C_DBNONE$", "$C_DBNONE$"},
      {"$C_NOLIST$", "$C_NOLIST$"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.page);
    EXPECT_EQ(Build(row.page), row.expected);
  }
}

TEST_F(DialogControlsTest, CatalogueObjectValuesAreInsertedAsTheyAre) {
  CQNContainer* motor = m_app->GetDataServer()->GetContainer("MOTOR");
  ASSERT_NE(motor, nullptr);
  ASSERT_TRUE(motor->SetValueText("NAME", "<b>M1</b>", nullptr));
  EXPECT_EQ(Build("$C_OBJECT$"), "<b>M1</b>");
}

TEST_F(DialogControlsTest, TechnicalValuesShowTheirUnits) {
  ASSERT_TRUE(CQNSStore::SetTechVal("SN1.DATA.LEN", 1500.0, "mm", "LEN_P"));
  EXPECT_EQ(Build("$C_LENGTH$"), "1500.0");
  EXPECT_EQ(m_variables["C_UNIT"], "mm");
  EXPECT_EQ(m_variables["C_UNIT_ITEMS"], "mm=mm|m=m");
  // Shown in another unit, the edit still writes the value in its own one.
  ASSERT_TRUE(CQNSStore::SetTechVal("SN1.DATA.LEN", 1.5, "m", "LEN_P"));
  EXPECT_EQ(Build("$C_LENGTH$"), "1.500");
  EXPECT_EQ(m_variables["C_UNIT"], "m");

  // The unit list: every unit of the profile with the value in it; the first unit is chosen.
  EXPECT_EQ(Build("$C_LENGTHS$"), "mm=1500.0 mm|m=1.500 m");
  EXPECT_EQ(m_variables["C_SHOWN"], "mm");
  EXPECT_EQ(Build("$C_NOLENGTHS$"), "$C_NOLENGTHS$");
}

TEST_F(DialogControlsTest, SearchProfileMasksNeedAClassAndAProfile) {
  // No class in the store: the placeholder stays.
  EXPECT_EQ(Build("[$C_PROFILE$]"), "[$C_PROFILE$]");
  ASSERT_TRUE(CQNSStore::SetString("SN1.CLASS", "MOTOR"));
  // The class has no search profiles, so the first one of it does not exist.
  EXPECT_EQ(Build("[$C_NTH_PROFILE$]"), "[$C_NTH_PROFILE$]");
  // A named profile without criteria gives an empty mask, and its builder is kept for the dialog.
  EXPECT_EQ(Build("[$C_PROFILE$]"), "[]");
  CXMLDialogVarsTransformer expander("SN1", m_variables, "D1", false);
  EXPECT_NE(expander.FindSearchProfileBuilder("D1", "SP_ANY"), nullptr);
  CXMLDialogVarsTransformer::DeleteSearchProfileBuilders();
}

}  // namespace
