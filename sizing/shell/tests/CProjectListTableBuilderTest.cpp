// CProjectListTableBuilderTest.cpp - the project list's table builder: store rows with text, edit
// and image cells, failures and database rows.
#include "shell/windows/CProjectListTableBuilder.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "host/tests/DialogExpansionTestSupport.h"
#include "mechanics/framework/PageUtilities.h"

namespace {

// The builder finds its columns through the statement TABELLEN_BESCHREIBUNG, whose @TID is bound
// to the variable table_id: AXES gives a text, an EDIT and an image column in POS order, FILES a
// single text column. PROJECTS is filled with b before a, so the sorted output shows that ORDER BY
// took effect. PROJECT_ROWS renames FILE to row_index, the column from which the row key is read.
constexpr const char* kProjectListCatalogSql = R"sql(
CREATE TABLE SPRACHEN (id TEXT, ersatz_sprache TEXT);
INSERT INTO SPRACHEN VALUES ('de', ''), ('en', 'de');
CREATE TABLE QNTR_DICTIONARY (ID TEXT, de TEXT, en TEXT);
INSERT INTO QNTR_DICTIONARY VALUES ('TIP_MOTOR', 'Motor zeigen', 'Show the motor');
CREATE TABLE SQL_STATEMENTS (id TEXT, sql_statement TEXT, DATENBANK TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('TABELLEN_BESCHREIBUNG', 'SELECT * FROM COLS WHERE TID = @TID ORDER BY POS', '');
INSERT INTO SQL_STATEMENTS VALUES ('PROJECT_ROWS', 'SELECT NAME, FILE AS row_index FROM PROJECTS ORDER BY NAME', '');
CREATE TABLE SQL_IN_VARS (SQL_ID TEXT, sql_in_var TEXT, prog_var TEXT, format TEXT, prog_context TEXT);
INSERT INTO SQL_IN_VARS VALUES ('TABELLEN_BESCHREIBUNG', '@TID', 'table_id', 'text', 'MASKE');
CREATE TABLE COLS (TID TEXT, POS INTEGER, width INTEGER, value TEXT, format TEXT, col_style TEXT,
  alternate_col_style TEXT, control_type TEXT, col_index INTEGER, handler TEXT, USE_ASDEF INTEGER,
  header TEXT, HEADER_TOOLTIP TEXT, sort_value TEXT, filter_value TEXT, header_style TEXT);
INSERT INTO COLS VALUES ('AXES', 1, 30, 'POS', '', 's', 'never', '', 0, '', 2, 'Pos', 'Position & more', '', '', 'h');
INSERT INTO COLS VALUES ('AXES', 2, 0, 'NAME', '', 's', 'never', 'EDIT', 1, 'onchange="x"', 2, 'Name', '', '1', '1', 'h');
INSERT INTO COLS VALUES ('AXES', 3, 0, 'MOTOR', 'TIP_MOTOR', 's', '', 'image', 2, '', 2, 'Motor', '', '', '', '');
INSERT INTO COLS VALUES ('FILES', 1, 0, 'NAME', '', 'f', '', '', 0, '', 2, 'Project', '', '', '', '');
CREATE TABLE PROJECTS (NAME TEXT, FILE TEXT);
INSERT INTO PROJECTS VALUES ('b', 'projects/b.zav'), ('a', 'projects/a.zav');
)sql";

class CProjectListTableBuilderTest : public CDialogExpansionTest {
protected:
  CProjectListTableBuilderTest() : CDialogExpansionTest(kProjectListCatalogSql) {}

  // The source is the name of a store array for the kind "table", in either spelling used here,
  // and a statement id for "dbtable". A new builder is made for each call, so nothing carries over
  // between tables. The ids in the output begin with DRIVES, from the fixed name DRIVES_CONTENT.
  bool BuildTable(const char* kind, const char* source, const char* qualifier, const char* description,
                  CLunexString& output) {
    CProjectListTableBuilder builder("SN1", m_variables, "IDD_PROJECTLIST", false);
    CDlgInVarRow row;
    row.usage = kind;
    row.variable = source;
    row.context = qualifier;
    row.descriptionId = description;
    return builder.BuildTable(row, "DRIVES_CONTENT", output);
  }
};

// The text is compared character by character, so the gaps left by absent attributes count too.
// Only the Name column has 1 as its sort and filter value, hence its two extra attributes. The
// ampersand in the tooltip comes out escaped.
const char* const kAxesHeader =
    "\t\t<TR id=\"DRIVES_COLDESC\" >\r\n"
    "\t\t\t<TD id=\"DRIVESCOL0\"   text=\"Pos\" tooltip=\"Position &amp; more\" style=\"h\"/>\r\n"
    "\t\t\t<TD id=\"DRIVESCOL1\" sortable=\"true\" filtrable=\"true\" text=\"Name\" style=\"h\"/>\r\n"
    "\t\t\t<TD id=\"DRIVESCOL2\"   text=\"Motor\" style=\"\"/>\r\n"
    "\t\t</TR>\r\n";

// Store rows: the header without widths, text cells with theirs, edit and image cells in their
// own cells, the row's style before the column's, the alternate style never.
TEST_F(CProjectListTableBuilderTest, StoreRowsWithTextEditAndImageCells) {
  // The path is the session SN1, then the qualifier, then the variable name. It has to match the
  // arguments of BuildTable below, or the builder finds no rows.
  const std::string rows = "SN1.DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVES";
  SetStoreText(rows + "[0].POS", "1");
  // The less-than sign shows the escaping: in the edit cell it is expected escaped twice.
  SetStoreText(rows + "[0].NAME", "A<1");
  SetStoreText(rows + "[0].MOTOR", "m.png");
  SetStoreText(rows + "[1].POS", "2");
  SetStoreText(rows + "[1].NAME", "B");
  SetStoreText(rows + "[1].MOTOR", "n.png");
  // Only the second row has a style and user data. The first row falls back to the column style s
  // and gets no userdata attribute.
  SetStoreText(rows + "[1].style", "odd");
  SetStoreText(rows + "[1].userdata", "u1");
  CLunexString output;
  ASSERT_TRUE(BuildTable("Table", "DRIVES", "DLGDATA.DLGVARS.IDD_PROJECTLIST", "AXES", output))
      << m_scope.LogText();
  // Cell ids are made of the row number and the column index, as in DRIVES_1_2. Only the first
  // column has a width above 0, so only its cells carry one. The handler text goes into the edit
  // cell as it stands. For the image column the format TIP_MOTOR is looked up in the dictionary
  // and gives the English tooltip, while the image keeps its own style even in the row styled odd.
  EXPECT_EQ(std::string(output),
            std::string(kAxesHeader) +
                "\t\t<TR id=\"DRIVES_0\" >\r\n"
                "\t\t\t<TD id=\"DRIVES_0_0\" text=\"1\" style=\"s\" width=\"30\" />\r\n"
                "\t\t\t<TD id=\"DRIVES_0_1\" style=\"s\">\r\n"
                "\t\t\t<edit id=\"DRIVES_0_1_EDIT\" text=\"A&amp;lt;1\" style=\"s\"  onchange=\"x\"/>\r\n"
                "\t\t\t</TD>\r\n"
                "\t\t\t<TD id=\"DRIVES_0_2\" style=\"s\">\r\n"
                "\t\t\t<image id=\"DRIVES_0_2_IMAGE\" image=\"m.png\"  tooltip=\"Show the motor\" "
                "style=\"MD_Image\"/>\r\n"
                "\t\t\t</TD>\r\n"
                "\t</TR>\r\n"
                "\t\t<TR id=\"DRIVES_1\" userdata=\"u1\" >\r\n"
                "\t\t\t<TD id=\"DRIVES_1_0\" text=\"2\" style=\"odd\" width=\"30\" />\r\n"
                "\t\t\t<TD id=\"DRIVES_1_1\" style=\"odd\">\r\n"
                "\t\t\t<edit id=\"DRIVES_1_1_EDIT\" text=\"B\" style=\"odd\"  onchange=\"x\"/>\r\n"
                "\t\t\t</TD>\r\n"
                "\t\t\t<TD id=\"DRIVES_1_2\" style=\"odd\">\r\n"
                "\t\t\t<image id=\"DRIVES_1_2_IMAGE\" image=\"n.png\"  tooltip=\"Show the motor\" "
                "style=\"MD_Image\"/>\r\n"
                "\t\t\t</TD>\r\n"
                "\t</TR>\r\n");
}

// The failures: no description gives nothing, missing rows give the header alone; database
// rows take their key from "row_index".
TEST_F(CProjectListTableBuilderTest, FailuresAndDatabaseRows) {
  // The output starts filled, so the empty result shows that a failed build clears it.
  CLunexString output = "left over";
  EXPECT_FALSE(
      BuildTable("table", "DRIVES", "DLGDATA.DLGVARS.IDD_PROJECTLIST", "NO_SUCH_DESCRIPTION", output));
  EXPECT_EQ(std::string(output), "");
  // A result of false does not mean an empty output: with the columns known but no rows found, the
  // header is still written.
  EXPECT_FALSE(BuildTable("table", "NO_ROWS", "DLGDATA.DLGVARS.IDD_PROJECTLIST", "AXES", output));
  EXPECT_EQ(std::string(output), kAxesHeader);

  ASSERT_TRUE(BuildTable("dbtable", "PROJECT_ROWS", "", "FILES", output)) << m_scope.LogText();
  // The row id uses row_index, here the project's file, while the cell ids go on counting from 0.
  // Row a comes first although it was inserted second.
  EXPECT_EQ(std::string(output),
            "\t\t<TR id=\"DRIVES_COLDESC\" >\r\n"
            "\t\t\t<TD id=\"DRIVESCOL0\"   text=\"Project\" style=\"\"/>\r\n"
            "\t\t</TR>\r\n"
            "\t\t<TR id=\"DRIVES_projects/a.zav\" >\r\n"
            "\t\t\t<TD id=\"DRIVES_0_0\" text=\"a\" style=\"f\" />\r\n"
            "\t</TR>\r\n"
            "\t\t<TR id=\"DRIVES_projects/b.zav\" >\r\n"
            "\t\t\t<TD id=\"DRIVES_1_0\" text=\"b\" style=\"f\" />\r\n"
            "\t</TR>\r\n");
}

}  // namespace
