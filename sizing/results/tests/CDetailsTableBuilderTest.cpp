// CDetailsTableBuilderTest.cpp - the details table: the header row, a spacer, a title, a value
// line and a line without ID, each written as the page's table markup.
#include "results/details/CDetailsTableBuilder.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "host/tests/DialogExpansionTestSupport.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/motor-selection/DetailsLine.h"

namespace {

// The details table of the catalogue: four columns, the first with a tooltip, the value column
// 80 wide, the unit column filled with its own value when a line has no unit field.
constexpr const char* kDetailsCatalogSql = R"sql(
CREATE TABLE SPRACHEN (id TEXT, ersatz_sprache TEXT);
INSERT INTO SPRACHEN VALUES ('en', '');
CREATE TABLE QNTR_DICTIONARY (ID TEXT, en TEXT);
CREATE TABLE SQL_STATEMENTS (id TEXT, sql_statement TEXT, DATENBANK TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('TABELLEN_BESCHREIBUNG', 'SELECT * FROM COLS WHERE TID = @TID ORDER BY POS', '');
CREATE TABLE SQL_IN_VARS (SQL_ID TEXT, sql_in_var TEXT, prog_var TEXT, format TEXT, prog_context TEXT);
INSERT INTO SQL_IN_VARS VALUES ('TABELLEN_BESCHREIBUNG', '@TID', 'table_id', 'text', 'MASKE');
CREATE TABLE COLS (TID TEXT, POS INTEGER, width INTEGER, value TEXT, format TEXT, col_style TEXT,
  alternate_col_style TEXT, control_type TEXT, col_index INTEGER, handler TEXT, USE_ASDEF INTEGER,
  header TEXT, HEADER_TOOLTIP TEXT, sort_value TEXT, filter_value TEXT, header_style TEXT);
INSERT INTO COLS VALUES ('DETAILS', 1, 0, 'TEXT', '', 'Details_Text', '', '', 0, '', 2, 'Name', 'Name & meaning', '', '', 'h');
INSERT INTO COLS VALUES ('DETAILS', 2, 80, 'VALUE', '', 'Details_Value', '', '', 1, '', 2, 'Value', '', '', '', 'h');
INSERT INTO COLS VALUES ('DETAILS', 3, 0, 'UNIT', '', 'Details_Unit', '', '', 2, '', 3, 'Unit', '', '', '', 'h');
)sql";

// Path of the details lines in the store; a line's index and field are appended to it, as in
// "[4].TEXT". It is the store name followed by the context and variable that Build() puts into its
// row, so both places have to change together or the builder finds no lines.
constexpr const char* kDetailsRows = "SN1.DLGDATA.DLGVARS.IDD_DETAILS.DETAILS";

// The fixture pairs the catalogue above with a store named "SN1": a test writes its lines to that
// store, and Build() turns them into markup with the DETAILS column description.
class CDetailsTableBuilderTest : public CDialogExpansionTest {
protected:
  CDetailsTableBuilderTest() : CDialogExpansionTest(kDetailsCatalogSql) {}
  void TearDown() override {
    // The store is reached by its name and is not a member of the fixture, so it is removed here.
    // Lines left by one test would otherwise give rows to the test that expects none.
    CQNSStore::RemoveIfPresent("SN1");
    CDialogExpansionTest::TearDown();
  }

  // Hands back BuildTable's own answer. False does not mean an empty output: without lines the
  // answer is false and the output still holds the header row.
  bool Build(const char* kind, CLunexString& output) {
    CDetailsTableBuilder builder("SN1", m_variables, "IDD_DETAILS_ROTATIVE", false);
    CDlgInVarRow row;
    row.usage = kind;
    row.variable = "DETAILS";
    row.context = "DLGDATA.DLGVARS.IDD_DETAILS";
    row.descriptionId = "DETAILS";
    return builder.BuildTable(row, "DETAILS_CONTENT", output);
  }
};

// The column ids count from 0 in the catalogue's order. Only the first column has a
// HEADER_TOOLTIP, so only its cell carries the tooltip attribute, with the "&" written as "&amp;".
const char* const kDetailsHeader =
    "\t\t<TR id=\"DETAILS_COLDESC\" >\r\n"
    "\t\t\t<TD id=\"DETAILSCOL0\"   text=\"Name\" tooltip=\"Name &amp; meaning\" style=\"h\"/>\r\n"
    "\t\t\t<TD id=\"DETAILSCOL1\"   text=\"Value\" style=\"h\"/>\r\n"
    "\t\t\t<TD id=\"DETAILSCOL2\"   text=\"Unit\" style=\"h\"/>\r\n"
    "\t\t</TR>\r\n";

TEST_F(CDetailsTableBuilderTest, SpacersTitlesAndValueLinesHaveTheirOwnRows) {
  DetailsLineList lines;
  lines.AddEmptyLine();
  (void)lines.AddLine(DetailsLine{kDetailsLineStyleTitle, "DID_TITLE_ZWK", "DC bus <A&B>", "", ""});
  (void)lines.AddLine(DetailsLine{kDetailsLineStyleValue, "DID_ZWK_PCONT", "P \"cont\"", "1.5", "[kW]"});
  (void)lines.AddLine(
      DetailsLine{kDetailsLineStylePlainTitle, "DID_TITLE_PREFERRED_TYPES", "Preferred", "", ""});
  DetailsLineVector ordered;
  lines.ToVector(ordered);
  // The four lines go to the store first and take the indices 0 to 3, so the loose line set below
  // at index 4 follows them directly.
  WriteDetailsToStore("SN1", ordered);
  // A line without ID (written by a script) and without UNIT: a normal row, the unit column's
  // own value standing in. Texts are escaped as the host escapes its own cells (twice: the page
  // transform takes one level away).
  SetStoreText(std::string(kDetailsRows) + "[4].TEXT", "Loose");

  CLunexString output;
  ASSERT_TRUE(Build("table", output));
  // The spacer and both titles are one cell across the three columns of the catalogue, hence
  // colspan 3. Only the value column has a width there, 80, so only its cells carry one. The loose
  // line has no userdata, and its missing value becomes an empty text. In the texts "<" ends up as
  // "&amp;lt;", but "&" as "&amp;".
  const std::string expected =
      std::string(kDetailsHeader) +
      "\t\t<TR id=\"DETAILS_0\" userdata=\"\" >\r\n"
      "\t\t\t<TD id=\"DETAILS_0_0\" colspan=\"3\" text=\"&amp;nbsp;\" style=\"Details_Text\" />\r\n"
      "</TR>\r\n"
      "\t\t<TR id=\"DETAILS_1\" userdata=\"\" >\r\n"
      "\t\t\t<TD id=\"DETAILS_1_0\" colspan=\"3\" text=\"DC bus &amp;lt;A&amp;B&amp;gt;\" "
      "style=\"Details_TitleLine\" />\r\n"
      "</TR>\r\n"
      "\t\t<TR id=\"DETAILS_2\" userdata=\"\" >\r\n"
      "\t\t\t<TD id=\"DETAILS_2_0\" text=\"P &amp;quot;cont&amp;quot;\" style=\"Details_Text\" />\r\n"
      "\t\t\t<TD id=\"DETAILS_2_1\" text=\"1.5\" style=\"Details_Value\" width=\"80\" />\r\n"
      "\t\t\t<TD id=\"DETAILS_2_2\" text=\"[kW]\" style=\"Details_Unit\" />\r\n"
      "\t</TR>\r\n"
      "\t\t<TR id=\"DETAILS_3\" userdata=\"\" >\r\n"
      "\t\t\t<TD id=\"DETAILS_3_0\" colspan=\"3\" text=\"Preferred\" style=\"Details_Text\" />\r\n"
      "</TR>\r\n"
      "\t\t<TR id=\"DETAILS_4\" >\r\n"
      "\t\t\t<TD id=\"DETAILS_4_0\" text=\"Loose\" style=\"Details_Text\" />\r\n"
      "\t\t\t<TD id=\"DETAILS_4_1\" text=\"\" style=\"Details_Value\" width=\"80\" />\r\n"
      "\t\t\t<TD id=\"DETAILS_4_2\" text=\"UNIT\" style=\"Details_Unit\" />\r\n"
      "\t</TR>\r\n";
  EXPECT_EQ(expected, std::string(output));
}

TEST_F(CDetailsTableBuilderTest, WithoutLinesOnlyTheHeaderAndWithoutDescriptionNothing) {
  CLunexString output;
  EXPECT_FALSE(Build("table", output));
  EXPECT_EQ(kDetailsHeader, std::string(output));

  // Build() asks for the DETAILS description each time, so the case of an unknown description
  // needs a builder and a row of its own.
  CDetailsTableBuilder builder("SN1", m_variables, "IDD_DETAILS_ROTATIVE", false);
  CDlgInVarRow row;
  row.usage = "table";
  row.variable = "DETAILS";
  row.descriptionId = "NO_SUCH_TABLE";
  EXPECT_FALSE(builder.BuildTable(row, "DETAILS_CONTENT", output));
  // The output still held the header from the call before, so the empty string shows that
  // BuildTable replaces what it is given and does not append to it.
  EXPECT_EQ("", std::string(output));

  for (const char* dialog :
       {"IDD_DETAILS_ROTATIVE", "IDD_DETAILS_LINEAR", "IDD_DETAILS_S1", "IDD_DETAILS_MAIN_SPINDLE"})
    EXPECT_TRUE(IsDetailsDialog(dialog)) << dialog;
  // The plain name, which the store path of the lines uses, does not count as a details dialog;
  // the names with a family's ending do.
  EXPECT_FALSE(IsDetailsDialog("IDD_DETAILS"));
}

}  // namespace
