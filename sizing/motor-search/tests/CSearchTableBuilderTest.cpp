// CSearchTableBuilderTest.cpp - the result table of the motor-search pages, built from the table
// node a search leaves in the store and from the column description, in a running application
// over an invented SQLite catalogue.
#include "motor-search/types/CSearchTableBuilder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <map>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "host/tests/DialogExpansionTestSupport.h"

namespace {

// Translations, the description statement (its table id bound as the input value "table_id"),
// the descriptions of the tables and the motor-search dialog's result placeholder.
constexpr const char* kSearchTableCatalogSql = R"sql(
CREATE TABLE SPRACHEN (id TEXT, ersatz_sprache TEXT);
INSERT INTO SPRACHEN VALUES ('de', ''), ('en', 'de');
CREATE TABLE QNTR_DICTIONARY (ID TEXT, de TEXT, en TEXT);
INSERT INTO QNTR_DICTIONARY VALUES ('CLICK_TO_SORT', 'Zum Sortieren klicken', 'Click to sort');
INSERT INTO QNTR_DICTIONARY VALUES ('Typ', 'Typ', 'Type');
INSERT INTO QNTR_DICTIONARY VALUES ('TIP_TORQUE', 'Moment <Nm>', 'Torque <Nm>');
CREATE TABLE SQL_STATEMENTS (id TEXT, sql_statement TEXT, DATENBANK TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('DLG_IN_VARS', 'SELECT * FROM DIALOG_ROWS WHERE DLG_ID = @DLG', '');
INSERT INTO SQL_STATEMENTS VALUES ('TABELLEN_BESCHREIBUNG', 'SELECT * FROM COLS WHERE TID = @TID ORDER BY POS', '');
CREATE TABLE SQL_IN_VARS (SQL_ID TEXT, sql_in_var TEXT, prog_var TEXT, format TEXT, prog_context TEXT);
INSERT INTO SQL_IN_VARS VALUES ('DLG_IN_VARS', '@DLG', 'AKTUELLE_MASKE', 'text', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('TABELLEN_BESCHREIBUNG', '@TID', 'table_id', 'text', 'MASKE');
CREATE TABLE DIALOG_ROWS (DLG_ID TEXT, VALUE_CTRL_ID TEXT, UNIT_CTRL_ID TEXT, PROG_VAR_USAGE TEXT,
  PROG_VAR TEXT, PROG_CONTEXT TEXT, FORMAT TEXT, STORE_VALUE TEXT, DESCRIPTION_ID TEXT);
INSERT INTO DIALOG_ROWS VALUES ('IDD_MOTORSEARCH_ROTATIVE', 'MOTORS_CONTENT', '', 'Table', 'MOTORS',
  'DLGDATA.DLGVARS.IDD_MOTORSEARCH', '', '', '');
CREATE TABLE COLS (TID TEXT, POS INTEGER, header TEXT, HEADER_TOOLTIP TEXT, header_style TEXT);
INSERT INTO COLS VALUES ('MOTORS', 1, '$CTX.COL1$', '', 'hdr');
INSERT INTO COLS VALUES ('TORQUES', 1, 'M & n', 'TIP_TORQUE', 'h1');
INSERT INTO COLS VALUES ('TORQUES', 2, 'Typ', '$CTX.TIP$', 'h2');
)sql";

constexpr const char* kSearchNode = "SN1.DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTORS";

// The search-table builder for the rotary motor search, as the shell's factory gives it.
CXMLDialogVarsTransformer* CreateRotativeSearchTableBuilder(const CLunexString& sessionPath,
                                                            std::map<CLunexString, CLunexString>& variables,
                                                            const CLunexString& dialogName,
                                                            bool markUnresolvedKeys) {
  if (dialogName != "IDD_MOTORSEARCH_ROTATIVE") return nullptr;
  return new CSearchTableBuilder(sessionPath, variables, dialogName, markUnresolvedKeys);
}
using CSearchPageApp = CTableBuilderTestApp<&CreateRotativeSearchTableBuilder>;

class CSearchTableBuilderTest : public CDialogExpansionTest {
protected:
  CSearchTableBuilderTest() : CDialogExpansionTest(kSearchTableCatalogSql) {}
  void SetUp() override {
    CDialogExpansionTest::SetUp();
    RestartAs<CSearchPageApp>();
    (void)CQNSStore::Remove("SN1");
  }
  void TearDown() override {
    (void)CQNSStore::Remove("SN1");
    CDialogExpansionTest::TearDown();
  }
  static void Set(const std::string& path, const char* text) {
    ASSERT_TRUE(CQNSStore::SetString(path, text)) << path;
  }
  // The table of the placeholder key for a row naming the node PROG_VAR below PROG_CONTEXT.
  bool Build(const char* key, const char* context, const char* variable, const char* descriptionId,
             std::string& output) {
    CSearchTableBuilder builder("SN1", m_variables, "IDD_MOTORSEARCH_ROTATIVE", false);
    CDlgInVarRow row;
    row.usage = "table";
    row.variable = variable;
    row.context = context;
    row.descriptionId = descriptionId;
    CLunexString text = "left over";
    const bool built = builder.BuildTable(row, key, text);
    output = text;
    return built;
  }
  // The result list of a search: two columns, a valid drive with two cells and an invalid one
  // with one cell.
  static void WriteTwoDrives() {
    const std::string node = kSearchNode;
    Set(node + ".HEADER[0].TITLE", "Motor");
    Set(node + ".HEADER[1].TITLE", "Mmax");
    Set(node + ".HEADER[1].TOOLTIP", "T2");
    Set(node + ".DRIVES[0].userdata", "");
    Set(node + ".DRIVES[0].style", "");
    Set(node + ".DRIVES[0].ATTRIBUTE[0]", "A");
    Set(node + ".DRIVES[0].ATTRIBUTE[1]", "a&b");
    // Beyond the head's columns: not shown.
    Set(node + ".DRIVES[0].ATTRIBUTE[2]", "hidden");
    Set(node + ".DRIVES[1].userdata", "u1");
    Set(node + ".DRIVES[1].style", "DriveInvalid");
    Set(node + ".DRIVES[1].ATTRIBUTE[0]", "B");
  }
};

constexpr const char* kTwoDrivesTable =
    "\t\t<TR id=\"MOTORS_COLDESC\" >\r\n"
    "\t\t\t<TD id=\"MOTORSCOL0\"  sortable=\"true\" text=\"Motor\" tooltip=\"Click to sort\" "
    "style=\"textTableHeader\"/>\r\n"
    "\t\t\t<TD id=\"MOTORSCOL1\"  sortable=\"true\" text=\"Mmax\" tooltip=\"T2\" "
    "style=\"textTableHeader\"/>\r\n"
    "\t\t</TR>\r\n"
    "\t\t<TR id=\"MOTORS_0\" >\r\n"
    "\t\t\t<TD id=\"MOTORS_0_0\" text=\"A\" style=\"tabBorder\" />\r\n"
    "\t\t\t<TD id=\"MOTORS_0_1\" text=\"a&amp;b\" style=\"tabBorder\" />\r\n"
    "\t</TR>\r\n"
    "\t\t<TR id=\"MOTORS_1\" userdata=\"u1\" >\r\n"
    "\t\t\t<TD id=\"MOTORS_1_0\" text=\"B\" style=\"DriveInvalid\" />\r\n"
    "\t\t\t<TD id=\"MOTORS_1_1\" text=\"\" style=\"DriveInvalid\" />\r\n"
    "\t</TR>\r\n";

// A search's list: sortable heads with their tooltips (the sort hint where the store has none),
// one row per drive with one cell per head column, the row's style on every cell.
TEST_F(CSearchTableBuilderTest, StoreHeadAndOneRowPerDrive) {
  WriteTwoDrives();
  std::string output;
  ASSERT_TRUE(Build("MOTORS_CONTENT", "DLGDATA.DLGVARS.IDD_MOTORSEARCH", "MOTORS", "", output))
      << m_scope.LogText();
  EXPECT_EQ(output, kTwoDrivesTable);
}

// Before the first search the heads come from the column description, resolved, translated and
// escaped, without rows; the table id is bound into the statement, never pasted.
TEST_F(CSearchTableBuilderTest, DescriptionHeadWithoutRows) {
  Set("SN1.CTX.COL1", "Typ");
  Set("SN1.CTX.TIP", "T \"2\"");
  const struct {
    const char* variable;
    const char* descriptionId;
    const char* heads;
  } cases[] = {
      {"MOTORS", "", "\t\t\t<TD id=\"MOTORSCOL0\"  sortable=\"true\" text=\"Type\" style=\"hdr\"/>\r\n"},
      {"MOTORS", "TORQUES",
       "\t\t\t<TD id=\"MOTORSCOL0\"  sortable=\"true\" text=\"M &amp; n\" tooltip=\"Torque "
       "&amp;lt;Nm&amp;gt;\" "
       "style=\"h1\"/>\r\n"
       "\t\t\t<TD id=\"MOTORSCOL1\"  sortable=\"true\" text=\"Type\" tooltip=\"T &amp;quot;2&amp;quot;\" "
       "style=\"h2\"/>\r\n"},
      {"NO_COLUMNS", "", ""},
      {"MOTORS", "x' OR 'a'='a", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.variable) + " " + row.descriptionId);
    std::string output;
    ASSERT_TRUE(
        Build("MOTORS_CONTENT", "DLGDATA.DLGVARS.IDD_MOTORSEARCH", row.variable, row.descriptionId, output))
        << m_scope.LogText();
    EXPECT_EQ(output, std::string("\t\t<TR id=\"MOTORS_COLDESC\" >\r\n") + row.heads + "\t\t</TR>\r\n");
  }
}

// A node whose head has no element is no result yet either; a description that cannot be
// selected leaves nothing.
TEST_F(CSearchTableBuilderTest, DescriptionSelectThatFailsGivesNothing) {
  Set("SN1.CTX.COL1", "Typ");
  Set(std::string(kSearchNode) + ".DRIVES[0].ATTRIBUTE[0]", "A");
  std::string output;
  ASSERT_TRUE(Build("MOTORS_CONTENT", "DLGDATA.DLGVARS.IDD_MOTORSEARCH", "MOTORS", "", output));
  EXPECT_EQ(output,
            "\t\t<TR id=\"MOTORS_COLDESC\" >\r\n"
            "\t\t\t<TD id=\"MOTORSCOL0\"  sortable=\"true\" text=\"Type\" style=\"hdr\"/>\r\n"
            "\t\t</TR>\r\n");

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(m_folder.PathOf("cat.db").c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "DROP TABLE COLS", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_FALSE(Build("MOTORS_CONTENT", "DLGDATA.DLGVARS.IDD_MOTORSEARCH", "MOTORS", "", output));
  EXPECT_EQ(output, "");
}

// The node's path takes PROG_CONTEXT as its middle part; without drives the head stands alone;
// the id prefix is the key without any "_CONTENT".
TEST_F(CSearchTableBuilderTest, ContextPathAndIdPrefix) {
  for (int column = 0; column < 3; ++column) {
    std::string key("SN1.CTX.LIST.HEADER[");
    key.append(std::to_string(column)).append("].TOOLTIP");
    Set(key, "");
  }
  const struct {
    const char* key;
    const char* prefix;
  } cases[] = {{"A_CONTENT_B_CONTENT", "A_B"}, {"RESULTS", "RESULTS"}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.key);
    std::string output;
    ASSERT_TRUE(Build(row.key, "CTX", "LIST", "", output)) << m_scope.LogText();
    const std::string prefix = row.prefix;
    std::string expected = "\t\t<TR id=\"" + prefix + "_COLDESC\" >\r\n";
    for (const char* column : {"0", "1", "2"}) {
      expected += "\t\t\t<TD id=\"" + prefix + "COL" + column +
                  "\"  sortable=\"true\" text=\"\" tooltip=\"\" style=\"textTableHeader\"/>\r\n";
    }
    EXPECT_EQ(output, expected + "\t\t</TR>\r\n");
  }
}

// Texts of the list (library headers, translations, a project's drive list) are escaped once for
// the page: the rows stay well-formed and neither quote nor "<" adds markup.
TEST_F(CSearchTableBuilderTest, StoredTextsCannotBreakTheDescription) {
  const std::string node = kSearchNode;
  Set(node + ".HEADER[0].TITLE", "Typ \"A\" <b> & c");
  Set(node + ".HEADER[0].TOOLTIP", "<script>x</script>");
  Set(node + ".DRIVES[0].userdata", "x\"y");
  Set(node + ".DRIVES[0].style", "$CTX.STYLE$");
  Set("SN1.CTX.STYLE", "odd\" onclick=\"z");
  Set(node + ".DRIVES[0].ATTRIBUTE[0]", "1 < 2");
  std::string output;
  ASSERT_TRUE(Build("MOTORS_CONTENT", "DLGDATA.DLGVARS.IDD_MOTORSEARCH", "MOTORS", "", output));
  CGuiElementIndex elements;
  ASSERT_TRUE(elements.Parse(output)) << output;
  EXPECT_EQ(elements.Attribute("MOTORSCOL0", "text"), "Typ &quot;A&quot; <b> & c");
  EXPECT_EQ(elements.Attribute("MOTORSCOL0", "tooltip"), "&lt;script&gt;x&lt;/script&gt;");
  EXPECT_EQ(elements.Attribute("MOTORS_0", "userdata"), "x&quot;y");
  EXPECT_EQ(elements.Attribute("MOTORS_0_0", "style"), "odd&quot; onclick=&quot;z");
  EXPECT_EQ(elements.Attribute("MOTORS_0_0", "onclick"), "<no attribute onclick>");
  EXPECT_EQ(elements.Attribute("MOTORS_0_0", "text"), "1 &lt; 2");
}

// The page expansion hands the dialog's result placeholder to the builder, which puts the list
// in its place.
TEST_F(CSearchTableBuilderTest, PageExpansionPutsTheListInThePlaceholder) {
  WriteTwoDrives();
  const std::string page =
      CDialogExpansionTest::Build("<DIALOG>\r\n$MOTORS_CONTENT$</DIALOG>\r\n", "IDD_MOTORSEARCH_ROTATIVE");
  EXPECT_EQ(page, std::string("<DIALOG>\r\n") + kTwoDrivesTable + "</DIALOG>\r\n") << m_scope.LogText();
}

}  // namespace
