// DialogTablesTest.cpp - the table placeholders of the dialog-template expander and the GUI table
// builders over a fixture catalogue of column descriptions, a database table and store tables.
#include "host/page/CXMLDialogVarsTransformer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CQNZTable.h"
#include "catalogue/objects/IQNPDataServer.h"
#include "catalogue/store/CQNSStore.h"
#include "configurator/model/CCFGBom.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "host/page/CGUITransposedTableBuilder.h"
#include "host/page/CGUIUnitTableBuilder.h"
#include "host/page/CHTMLBOMBuilder.h"
#include "host/page/TableSupport.h"
#include "host/tests/DialogExpansionTestSupport.h"

namespace {

constexpr const char* kTablesCatalogSql = R"sql(
CREATE TABLE SPRACHEN (id TEXT, ersatz_sprache TEXT);
INSERT INTO SPRACHEN VALUES ('de', ''), ('en', 'de');
CREATE TABLE QNTR_DICTIONARY (ID TEXT, de TEXT, en TEXT);
INSERT INTO QNTR_DICTIONARY VALUES ('TXT_RED', 'rot', 'red');
CREATE TABLE SQL_STATEMENTS (id TEXT, sql_statement TEXT, DATENBANK TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('DLG_IN_VARS', 'SELECT * FROM DIALOG_ROWS WHERE DLG_ID = @DLG', '');
INSERT INTO SQL_STATEMENTS VALUES ('TABELLEN_BESCHREIBUNG', 'SELECT * FROM COLS WHERE TID = @TID ORDER BY POS', '');
INSERT INTO SQL_STATEMENTS VALUES ('TABLE_SUBMIT',
  'SELECT control_type, value FROM COLS WHERE TID = @TID ORDER BY POS', '');
INSERT INTO SQL_STATEMENTS VALUES ('T_ROWS', 'SELECT name, colour, pad FROM t ORDER BY name', '');
INSERT INTO SQL_STATEMENTS VALUES ('T_TWO', 'SELECT name, colour FROM t ORDER BY name', '');
CREATE TABLE SQL_IN_VARS (SQL_ID TEXT, sql_in_var TEXT, prog_var TEXT, format TEXT, prog_context TEXT);
INSERT INTO SQL_IN_VARS VALUES ('DLG_IN_VARS', '@DLG', 'AKTUELLE_MASKE', 'text', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('TABELLEN_BESCHREIBUNG', '@TID', 'table_id', 'text', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('TABLE_SUBMIT', '@TID', 'TABLEID', 'text', 'MASKE');
CREATE TABLE DIALOG_ROWS (DLG_ID TEXT, VALUE_CTRL_ID TEXT, UNIT_CTRL_ID TEXT, PROG_VAR_USAGE TEXT,
  PROG_VAR TEXT, PROG_CONTEXT TEXT, FORMAT TEXT, STORE_VALUE TEXT, DESCRIPTION_ID TEXT);
INSERT INTO DIALOG_ROWS VALUES ('D1', 'PAGED_CONTENT', '', 'table', 'ROWS', 'DATA', '', '', 'ONE');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'GAP_CONTENT', '', 'table', 'GAP', 'DATA', '', '', 'ONE');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'HEAD_CONTENT', '', 'table', 'EMPTY', 'DATA', '', '', 'HEAD');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'PLAIN_CONTENT', '', 'dbtable', 'T_TWO', '', '', '', 'NONE');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'SQL_CONTENT', '', 'dbtable', 'SQLTEXT', 'ST', '', '', 'ONE');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'FMT_CONTENT', '', 'table', 'FMT', 'DATA', '', '', 'FMT');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'NAV_CONTENT', '', 'RPNTABLE', 'PAGES', '', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'TR_CONTENT', '', 'TABLE_TRANSPOSED', 'ARR', 'DATA', '', '', 'TRANS');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'SDB_CONTENT', '', 'SDBTABLE', 'T_ROWS', '', '', '', 'DB');
CREATE TABLE COLS (TID TEXT, POS INTEGER, visible TEXT, width INTEGER, value TEXT, format TEXT,
  col_style TEXT, alternate_col_style TEXT, control_type TEXT, col_index INTEGER, handler TEXT,
  USE_ASDEF INTEGER, header TEXT, sort_value TEXT, filter_value TEXT, header_style TEXT);
INSERT INTO COLS VALUES ('ONE', 1, '', 0, 'NAME', '', 's', '', '', 0, '', 2, 'Name', '', '', 'h');
INSERT INTO COLS VALUES ('HEAD', 1, 'false', 0, 'A', '', '', '', '', 0, '', 0, 'A', '', '', '');
INSERT INTO COLS VALUES ('HEAD', 2, '', 0, 'B', '', '', '', '', 0, '', 0, 'B', 'TRUE', '', '');
INSERT INTO COLS VALUES ('HEAD', 3, '', 120, 'C', '', '', '', '', 0, '', 0, 'C', '', 'x', '');
INSERT INTO COLS VALUES ('FMT', 1, '', 0, 'V', '%n', '', '', '', 0, '', 2, '', '', '', '');
INSERT INTO COLS VALUES ('FMT', 2, '', 0, 'V', '%s%s', '', '', '', 0, '', 2, '', '', '', '');
INSERT INTO COLS VALUES ('FMT', 3, '', 0, 'V', '%*d', '', '', '', 0, '', 2, '', '', '', '');
INSERT INTO COLS VALUES ('FMT', 4, '', 0, 'V', '[%s]', '', '', '', 0, '', 2, '', '', '', '');
INSERT INTO COLS VALUES ('FMT', 5, '', 0, 'V', '%.1f', '', '', '', 0, '', 2, '', '', '', '');
INSERT INTO COLS VALUES ('FMT', 6, '', 0, 'MISSING', '', '', '', '', 0, '', 0, '', '', '', '');
INSERT INTO COLS VALUES ('TRANS', 1, '', 0, 'NAME', '', 'c', 'alt', 'edit', 0, '', 2, 'Name', '', '', '');
INSERT INTO COLS VALUES ('TRANS', 2, '', 0, 'NOTE', '', 'c', '', '', 0, '', 0, 'Note', '', '', '');
INSERT INTO COLS VALUES ('DB', 1, 'Hidden', 0, 'name', '', 'c', '', '', 0, '', 0, 'H', '', '', '');
INSERT INTO COLS VALUES ('DB', 2, '', 0, 'colour', '', 'c', 'alt', '', 0, '', 0, 'Colour', '', '', '');
INSERT INTO COLS VALUES ('DB', 3, '', 0, 'colour', '', 'c', '', '', 0, '', 2, 'Raw', '', '', '');
INSERT INTO COLS VALUES ('DB', 4, '', 0, 'absent', '', 'c', '', '', 0, '', 1, 'Default', '', '', '');
INSERT INTO COLS VALUES ('DB', 5, '', 0, 'pad', '', 'c', '', '', 0, '', 4, 'Pad', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'ZT_CONTENT', '', 'ztable', 'ZT_PARTS_ALL', 'ZT', '', '', 'ZCOLS');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'ZST_CONTENT', '', 'ztable', 'ZSRC', 'ST', '', '', 'ZCOLS');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'ATTR_CONTENT', '', 'attrtable', 'OBJ', 'ST', '', '', 'ACOLS');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'UNIT_CONTENT', '', 'UNITTABLE', 'UNITS', 'DATA', '', '', 'UCOLS');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'REC_CONTENT', '', 'table', 'REC', 'DATA', '', '', 'REC');
INSERT INTO COLS VALUES ('ZCOLS', 1, 'false', 0, 'ID', '', '', '', '', 0, '', 0, 'Id', '', '', '');
INSERT INTO COLS VALUES ('ZCOLS', 2, '', 0, 'NAME', '', 'zs', '', '', 0, '', 2, 'TXT_RED', '', '', '');
INSERT INTO COLS VALUES ('ZCOLS', 3, '', 0, 'KIND', '', '', '', '', 0, '', 2, 'Kind', '', 'x', 'fh');
INSERT INTO COLS VALUES ('ZCOLS', 4, '', 0, 'POWER', '%.1f', '', '', '', 0, '', 0, 'P', '', '', '');
INSERT INTO COLS VALUES ('ZCOLS', 5, '', 0, 'Go', '', '', '', 'button', 3, '', 2, 'B', '', '', '');
INSERT INTO COLS VALUES ('ACOLS', 1, 'false', 0, 'ATTRIBUTE', '', 'c', 'alt', '', 0, '', 0, 'Attr', '', '', '');
INSERT INTO COLS VALUES ('ACOLS', 2, '', 0, 'VALUE', '[%s]', 'c', 'alt', '', 0, '', 0, 'Value', '', '', '');
INSERT INTO COLS VALUES ('ACOLS', 3, '', 0, 'RAW', '', 'c', '', 'edit', 1, '', 0, 'Edit', '', '', '');
INSERT INTO COLS VALUES ('UCOLS', 1, '', 0, 'NAME', '', '', '', '', 0, '', 2, 'Name', '', '', '');
INSERT INTO COLS VALUES ('UCOLS', 2, '', 0, 'VAL', '', '', '', 'edit', 0, '', 2, 'Value', '', '', '');
INSERT INTO COLS VALUES ('REC', 1, '', 0, 'NAME', '', 's', 'alt', '', 0, '', 2, 'Name', '', '', '');
INSERT INTO COLS VALUES ('REC', 2, '', 0, 'CHOICE', '', 's', '', 'combobox', 4, 'h=1', 2, 'Choice', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'ATTRP_CONTENT', '', 'attrtable', 'OBJ', 'ST', '', '', 'PCOLS');
INSERT INTO COLS VALUES ('PCOLS', 1, '', 0, 'VALUE', '', 'c', '', '', 0, '', 0, 'Value', '', '', '');
CREATE TABLE QNTR_PRECONDITIONS (QNCR_ID TEXT, QNCR_ATTRIBUTE TEXT, QNCR_VALUE TEXT,
  QNCR_CONDITIONTYPE TEXT, QNCR_CONDITION TEXT, QNCR_SORT INTEGER);
INSERT INTO QNTR_PRECONDITIONS VALUES ('PCOLS', 'Z', NULL, '', 'true', 1), ('PCOLS', 'B', NULL, '', 'true', 2),
  ('PCOLS', 'A', NULL, '', 'false', 3), ('PCOLS', 'C', NULL, '', 'true', 4);
CREATE TABLE ZT_PARTS (ID INTEGER, NAME TEXT, KIND TEXT, POWER REAL);
INSERT INTO ZT_PARTS VALUES (1, 'Alpha', 'b', 1.5), (2, 'O''Neil', 'a', 2.5), (3, 'Gamma', 'b', 0.5);
INSERT INTO SQL_STATEMENTS VALUES ('ZT_PARTS_ALL', 'SELECT ID, NAME, KIND, POWER FROM ZT_PARTS ORDER BY ID', '');
CREATE TABLE t (name TEXT, colour TEXT, pad TEXT);
INSERT INTO t VALUES ('a', 'TXT_RED', ' x'), ('b', 'blue', ' y');
)sql";

// Every statement SQLite starts while a test runs, by its text.
std::map<std::string, int>& TablesStatementRuns() {
  static std::map<std::string, int> runs;
  return runs;
}
int CountTablesStatement(unsigned type, void*, void*, void* sqlText) {
  if (type == SQLITE_TRACE_STMT) ++TablesStatementRuns()[static_cast<const char*>(sqlText)];
  return 0;
}
int TraceTablesConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, CountTablesStatement, nullptr);
  return SQLITE_OK;
}

// The markup as the database builder hands it over: escaped for a script string.
std::string JsEscaped(const std::string& markup) {
  CLunexString text(markup);
  EscapeJsText(text);
  return text;
}

class DialogTablesTest : public CDialogExpansionTest {
protected:
  DialogTablesTest() : CDialogExpansionTest(kTablesCatalogSql) {
    TablesStatementRuns().clear();
    // Registering the same hook again is harmless; the statements it records are checked.
    (void)sqlite3_auto_extension(reinterpret_cast<void (*)()>(TraceTablesConnection));
  }
  void SetUp() override {
    CDialogExpansionTest::SetUp();
    // A loaded catalogue makes the application's data server the current one; the
    // configurator's preconditions read their table through it.
    if (m_app) SetCurrentDataServer(m_app->GetDataServer());
  }
  ~DialogTablesTest() override {
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(TraceTablesConnection));
  }

  // The number of statements run whose text holds the part.
  static int StatementsWith(const std::string& part) {
    int count = 0;
    for (const auto& [sql, runs] : TablesStatementRuns()) {
      if (sql.find(part) != std::string::npos) count += runs;
    }
    return count;
  }

  // The input-variable row of a table over the store node SN1.DATA.<variable>.
  static CDlgInVarRow StoreTableRow(const char* key, const char* variable, const char* descriptionId) {
    CDlgInVarRow row;
    row.valueControlId = key;
    row.variable = variable;
    row.context = "DATA";
    row.descriptionId = descriptionId;
    return row;
  }
  static std::string Row(const std::string& table, const std::string& key) {
    return "\t\t<TR id=\"" + table + "_" + key + "\" >\r\n";
  }
  static std::string TextCell(const std::string& table, int row, int column, const std::string& text,
                              const std::string& style) {
    return "\t\t\t<TD id=\"" + table + "_" + std::to_string(row) + "_" + std::to_string(column) +
           "\" text=\"" + text + "\" style=\"" + style + "\" />\r\n";
  }
  static std::string OneHeader(const std::string& table) {
    return Row(table, "COLDESC") + "\t\t\t<TD id=\"" + table +
           "COL0\"   text=\"Name\" style=\"h\"/>\r\n\t\t</TR>\r\n";
  }
  // The rows of the one-column table "ONE" for the names, starting at row number first.
  static std::string OneRows(const std::string& table, int first, const std::vector<std::string>& names) {
    std::string rows;
    for (const std::string& name : names) {
      rows += Row(table, std::to_string(first)) + TextCell(table, first, 0, name, "s") + "\t</TR>\r\n";
      ++first;
    }
    return rows;
  }
  std::string DatabaseRows() {
    CDBServer* server = m_app->GetDatabaseServer();
    CDBRecSet records;
    return server->Select(server->GetStandardDB(), "SELECT name FROM t ORDER BY name", records, true, false) >
                   0
               ? std::to_string(records.GetCount())
               : std::string("none");
  }
};

TEST_F(DialogTablesTest, StoreTablesPageAndSkipMissingItems) {
  for (int item = 0; item < 20; ++item)
    ASSERT_TRUE(
        CQNSStore::SetString("SN1.DATA.ROWS[" + std::to_string(item) + "].NAME", 'n' + std::to_string(item)));
  ASSERT_TRUE(CQNSStore::SetInt("SN1.PANTRATRANSFORM.NODE_ATTR.PAGED.PAGETOPROW", 10));
  ASSERT_TRUE(CQNSStore::SetInt("SN1.PANTRATRANSFORM.NODE_ATTR.PAGED.PAGESIZE", 5));
  EXPECT_EQ(Build("$PAGED_CONTENT$"),
            OneHeader("PAGED") + OneRows("PAGED", 10, {"n10", "n11", "n12", "n13", "n14"}));

  ASSERT_TRUE(CQNSStore::SetInt("SN1.PANTRATRANSFORM.NODE_ATTR.PAGED.PAGETOPROW", 0));
  ASSERT_TRUE(CQNSStore::SetInt("SN1.PANTRATRANSFORM.NODE_ATTR.PAGED.PAGESIZE", 0));
  const std::string all = Build("$PAGED_CONTENT$");
  EXPECT_NE(all.find(Row("PAGED", "19")), std::string::npos);
  EXPECT_NE(all.find(Row("PAGED", "0")), std::string::npos);

  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.GAP[0].NAME", "first"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.GAP[2].NAME", "third"));
  EXPECT_EQ(Build("$GAP_CONTENT$"), OneHeader("GAP") + OneRows("GAP", 0, {"first", "third"}));
}

TEST_F(DialogTablesTest, ColumnDescriptionRowCountsHiddenColumns) {
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.EMPTY[0].B", ""));
  EXPECT_EQ(Build("$HEAD_CONTENT$"),
            Row("HEAD", "COLDESC") +
                "\t\t\t<TD id=\"HEADCOL1\"  sortable=\"true\" text=\"B\" style=\"\"/>\r\n"
                "\t\t\t<TD id=\"HEADCOL2\" filtrable=\"true\" width=\"120\" text=\"C\" style=\"\"/>\r\n"
                "\t\t</TR>\r\n" +
                Row("HEAD", "0") + TextCell("HEAD", 0, 1, "&amp;nbsp;", "") +
                "\t\t\t<TD id=\"HEAD_0_2\" text=\"&amp;nbsp;\" style=\"\" width=\"120\" />\r\n\t</TR>\r\n");
}

TEST_F(DialogTablesTest, FormatsFromTheCatalogueAreChecked) {
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.FMT[0].V", "2.25"));
  // Bad formats render the plain text; good ones format it; a missing field is the blank.
  const std::string built = Build("$FMT_CONTENT$");
  EXPECT_EQ(built.substr(built.find(Row("FMT", "0"))),
            Row("FMT", "0") + TextCell("FMT", 0, 0, "2.25", "") + TextCell("FMT", 0, 1, "2.25", "") +
                TextCell("FMT", 0, 2, "2.25", "") + TextCell("FMT", 0, 3, "[2.25]", "") +
                TextCell("FMT", 0, 4, "2.2", "") + TextCell("FMT", 0, 5, "&amp;nbsp;", "") + "\t</TR>\r\n");
}

TEST_F(DialogTablesTest, StoreSqlRunsOnlyAsOneReadOnlyQuery) {
  ASSERT_TRUE(CQNSStore::SetString("SN1.SQLTEXT", "SELECT name AS NAME FROM t ORDER BY name"));
  EXPECT_EQ(Build("$SQL_CONTENT$"), OneHeader("SQL") + OneRows("SQL", 0, {"a", "b"}));
  for (const char* sql : {"DELETE FROM t", "SELECT 1; DROP TABLE t", "DROP TABLE t"}) {
    SCOPED_TRACE(sql);
    ASSERT_TRUE(CQNSStore::SetString("SN1.SQLTEXT", sql));
    // Refused: the placeholder stays and the table keeps its rows.
    EXPECT_EQ(Build("$SQL_CONTENT$"), "$SQL_CONTENT$");
    EXPECT_EQ(DatabaseRows(), "2");
    EXPECT_NE(m_scope.LogText().find("refused a statement that is not one read-only query"),
              std::string::npos);
  }
}

TEST_F(DialogTablesTest, DatabaseTableWithoutDescriptionShowsEveryField) {
  TablesStatementRuns().clear();
  const std::string built = Build("$PLAIN_CONTENT$");
  // The empty description is asked once.
  EXPECT_EQ(StatementsWith("FROM COLS WHERE TID"), 1);
  EXPECT_EQ(built, JsEscaped("<TR id=\"PLAIN_COLDESC\" >\r\n"
                             "<TD id=\"PLAINCOL0\" text=\"NAME\"/>\r\n"
                             "<TD id=\"PLAINCOL1\" text=\"COLOUR\"/>\r\n"
                             "</TR>\r\n"
                             "\t\t<TR id=\"PLAIN_0\" >\r\n"
                             "<TD id=\"PLAIN_0_0\" text=\"a\"/>\r\n"
                             "<TD id=\"PLAIN_0_1\" text=\"TXT_RED\"/>\r\n"
                             "\t</TR>\r\n"
                             "\t\t<TR id=\"PLAIN_1\" >\r\n"
                             "<TD id=\"PLAIN_1_0\" text=\"b\"/>\r\n"
                             "<TD id=\"PLAIN_1_1\" text=\"blue\"/>\r\n"
                             "\t</TR>\r\n"));
}

TEST_F(DialogTablesTest, PageNavigationBar) {
  const auto build = [this](int start, int end, int selected, int maxPages) {
    EXPECT_TRUE(CQNSStore::SetInt("SN1.PAGES.START", start));
    EXPECT_TRUE(CQNSStore::SetInt("SN1.PAGES.END", end));
    EXPECT_TRUE(CQNSStore::SetInt("SN1.PAGES.SEL", selected));
    EXPECT_TRUE(CQNSStore::SetInt("SN1.PAGES.MAXPAGES", maxPages));
    return Build("$NAV_CONTENT$");
  };
  EXPECT_EQ(build(0, 1, 0, 1), "");
  const std::string first = build(-1, 9, 0, 3);
  EXPECT_EQ(first.find("NAV_PREVIOUS"), std::string::npos);
  EXPECT_NE(first.find("NAV_NEXT"), std::string::npos);
  EXPECT_NE(first.find("\t\t<TD id=\"NAV_0\" text=\"1\" style=\"TAB_STYLE_RPN_SELECTED\" "
                       "onclicked=\"MyQNSubmit('NAV', 'NAV_0');\"/>\r\n"),
            std::string::npos);
  EXPECT_NE(first.find("id=\"NAV_2\" text=\"3\" style=\"TAB_STYLE_RPN_NORMAL\""), std::string::npos);
  EXPECT_EQ(first.find("NAV_3"), std::string::npos);
  const std::string last = build(0, 3, 2, 3);
  EXPECT_NE(last.find("\t\t<TD id=\"NAV_PREVIOUS\" style=\"TAB_STYLE_RPN_NORMAL\""), std::string::npos);
  EXPECT_EQ(last.find("NAV_NEXT"), std::string::npos);
  EXPECT_EQ(last.rfind("\t<TR id=\"gaga\">\r\n", 0), 0u);
}

TEST_F(DialogTablesTest, TransposedTableBuildsAndTakesSubmittedEdits) {
  // Over an empty array every description is a row with its header cell only.
  EXPECT_EQ(Build("$TR_CONTENT$"),
            "\t\t<TR id=\"TR_0\" >\r\n\t\t\t<TD id=\"TRCOL0\"   text=\"Name\" style=\"\"/>\r\n\t\t</TR>\r\n"
            "\t\t<TR id=\"TR_1\" >\r\n\t\t\t<TD id=\"TRCOL1\"   text=\"Note\" style=\"\"/>\r\n\t\t</TR>\r\n");
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.ARR[0].NAME", "x"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.ARR[1].NAME", "y"));
  const std::string built = Build("$TR_CONTENT$");
  // The alternate style only on the second element.
  EXPECT_NE(
      built.find("<TD id=\"TR_0_0\" style=\"c\">\r\n\t\t\t<edit id=\"TR_0_0_EDIT\" text=\"x\" style=\"c\""),
      std::string::npos);
  EXPECT_NE(built.find("<TD id=\"TR_0_1\" style=\"alt\">\r\n\t\t\t<edit id=\"TR_0_1_EDIT\" text=\"y\""),
            std::string::npos);
  EXPECT_NE(built.find(TextCell("TR", 1, 1, "&amp;nbsp;", "c")), std::string::npos);

  CGUITransposedTableBuilder builder;
  QNB::TextMap submitted = {{"TR_0_1_EDIT", "changed"}};
  builder.Init("SN1", "D1", submitted);
  EXPECT_TRUE(builder.Submit(StoreTableRow("TR_CONTENT", "ARR", "TRANS")));
  CLunexString value;
  ASSERT_TRUE(CQNSStore::GetString("SN1.DATA.ARR[1].NAME", value));
  EXPECT_EQ(value, "changed");
  ASSERT_TRUE(CQNSStore::GetString("SN1.DATA.ARR[0].NAME", value));
  EXPECT_EQ(value, "x");
}

TEST_F(DialogTablesTest, DescribedDatabaseTableCells) {
  // "Hidden" gives no cell and no column number; USE_ASDEF 1 shows the value text for a missing
  // field, 2 leaves the text untranslated, 4 turns a leading blank into "&nbsp;".
  const auto cell = [](int row, int column, const std::string& style, const std::string& text) {
    return "<TD id=\"SDB_" + std::to_string(row) + "_" + std::to_string(column) + "\" style=\"\" class=\"" +
           style + "\" >" + text + "</TD>\r\n";
  };
  EXPECT_EQ(Build("$SDB_CONTENT$"),
            JsEscaped("<TR id=\"SDB_COLDESC\" >\r\n"
                      "<TD id=\"SDBCOL0\" style=\"\" class=\"\">Colour</TD>\r\n"
                      "<TD id=\"SDBCOL1\" style=\"\" class=\"\">Raw</TD>\r\n"
                      "<TD id=\"SDBCOL2\" style=\"\" class=\"\">Default</TD>\r\n"
                      "<TD id=\"SDBCOL3\" style=\"\" class=\"\">Pad</TD>\r\n"
                      "</TR>\r\n"
                      "\t\t<TR id=\"SDB_0\" >\r\n" +
                      cell(0, 0, "c", "red") + cell(0, 1, "c", "TXT_RED") + cell(0, 2, "c", "absent") +
                      cell(0, 3, "c", "&nbsp;x") + "\t</TR>\r\n\t\t<TR id=\"SDB_1\" >\r\n" +
                      cell(1, 0, "alt", "blue") + cell(1, 1, "c", "blue") + cell(1, 2, "c", "absent") +
                      cell(1, 3, "c", "&nbsp;y") + "\t</TR>\r\n"));
}

TEST_F(DialogTablesTest, BillOfMaterialsLevelsFollowNesting) {
  const auto item = [](const char* name) {
    auto* object = new CQNContainer();
    EXPECT_TRUE(object->SetValueText("NAME", name, nullptr));
    return object;
  };
  auto* innermost = new CCFGBom();
  ASSERT_TRUE(innermost->AddItem("C", item("c"), false));
  auto* inner = new CCFGBom();
  ASSERT_TRUE(inner->AddItem("B", item("b"), false));
  ASSERT_TRUE(inner->AddItem("DEEPER", innermost, false));
  CCFGBom top;
  ASSERT_TRUE(top.AddItem("A", item("a"), false));
  ASSERT_TRUE(top.AddItem("SUB", inner, false));
  ASSERT_TRUE(top.AddItem("D", item("d"), false));
  CTableColumn level;
  level.value = "LEVEL";
  CTableColumn name;
  name.value = "NAME";
  name.useAsDefault = kUseNoTranslation;
  CHTMLBOMBuilder builder;
  builder.SetLayout(CGUITableBuilder::kLayoutText);
  CLunexString text;
  builder.BuildBillRows(top, "B", {level, name}, text);
  EXPECT_EQ(text, "\t1\ta\n\t..2\tb\n\t....3\tc\n\t1\td\n");

  builder.SetLayout(CGUITableBuilder::kLayoutHtml);
  CLunexString rows;
  builder.BuildBillRows(top, "B", {name}, rows);
  // Row numbers start at 0 on every level; the position's name is the user data.
  EXPECT_EQ(
      rows,
      JsEscaped("\t\t<TR id=\"B_0\" userdata=\"A\" >\r\n<TD id=\"B_0_0\" style=\"\" >a</TD>\r\n</TR>\r\n"
                "\t\t<TR id=\"B_0\" userdata=\"B\" >\r\n<TD id=\"B_0_0\" style=\"\" >b</TD>\r\n</TR>\r\n"
                "\t\t<TR id=\"B_0\" userdata=\"C\" >\r\n<TD id=\"B_0_0\" style=\"\" >c</TD>\r\n</TR>\r\n"
                "\t\t<TR id=\"B_1\" userdata=\"D\" >\r\n<TD id=\"B_1_0\" style=\"\" >d</TD>\r\n</TR>\r\n"));
}

TEST_F(DialogTablesTest, ZTableShowsItsQueryWithAFilterRow) {
  const std::string header = Row("ZT", "COLDESC") +
                             "\t\t\t<TD id=\"ZTCOL0\"   text=\"red\" style=\"\"/>\r\n"
                             "\t\t\t<TD id=\"ZTCOL1\"   text=\"Kind\" style=\"fh\"/>\r\n"
                             "\t\t\t<TD id=\"ZTCOL2\"   text=\"P\" style=\"\"/>\r\n"
                             "\t\t\t<TD id=\"ZTCOL3\"   text=\"B\" style=\"\"/>\r\n"
                             "\t\t</TR>\r\n";
  const auto filterRow = [](const std::string& items, const std::string& selected) {
    return Row("ZT", "FILTER") +
           "\t\t\t<td text=\"&nbsp;\"/>\n"
           "\t\t\t<td><combobox id=\"*.ZT.__PARAM__.KIND\" items=\"=|" +
           items + "\" selected=\"" + selected +
           "\" style=\"fh\" onchanged=\"onTableFilter(this,'KIND')\"/></td>\n"
           "\t\t\t<td text=\"&nbsp;\"/>\n\t\t\t<td text=\"&nbsp;\"/>\n\t\t</TR>\r\n";
  };
  const auto record = [](int row, const std::string& name, const char* kind, const char* power) {
    const std::string button = "BUTTON_ZT_" + std::to_string(row) + "_3";
    return Row("ZT", std::to_string(row)) + TextCell("ZT", row, 0, name, "zs") +
           TextCell("ZT", row, 1, kind, "") + TextCell("ZT", row, 2, power, "") +
           "\t\t\t<TD id=\"ZT_3_1\" style=\"\">\r\n\t\t\t<button id=\"" + button + "\" name=\"" + button +
           "\" text=\"Go\" disabled=\"false\" />\n\t\t\t</TD>\r\n\t</TR>\r\n";
  };
  // The hidden ID column is left out of the counting; the table is made and kept in the store.
  EXPECT_EQ(Build("$ZT_CONTENT$"), header + filterRow("a=a|b=b", "") + record(0, "Alpha", "b", "1.5") +
                                       record(1, Escaped("O'Neil"), "a", "2.5") +
                                       record(2, "Gamma", "b", "0.5"));
  IQNObject* stored = nullptr;
  ASSERT_TRUE(CQNSStore::GetObject("SN1.ZT", stored));
  ASSERT_NE(dynamic_cast<CQNZTable*>(stored), nullptr);
  // The filter box's "*." path writes the parameter; the next build queries again.
  ASSERT_TRUE(CQNSStore::SetObjectValue("SN1.ZT.__PARAM__.KIND", CVariant("a"), nullptr));
  EXPECT_EQ(Build("$ZT_CONTENT$"), header + filterRow("a=a", "a") + record(0, Escaped("O'Neil"), "a", "2.5"));
}

TEST_F(DialogTablesTest, ZTableFromAStoredContainer) {
  EXPECT_EQ(Build("$ZST_CONTENT$"), "$ZST_CONTENT$");
  auto* container = new CQNContainer();
  ASSERT_TRUE(container->SetValueText("SQLID", "ZT_PARTS_ALL", nullptr));
  ASSERT_TRUE(CQNSStore::SetObject("SN1.ZSRC", container, false));
  const std::string built = Build("$ZST_CONTENT$");
  EXPECT_NE(built.find(TextCell("ZST", 2, 0, "Gamma", "zs")), std::string::npos);
  IQNObject* stored = nullptr;
  ASSERT_TRUE(CQNSStore::GetObject("SN1.ZSRC", stored));
  EXPECT_NE(dynamic_cast<CQNZTable*>(stored), nullptr);
}

TEST_F(DialogTablesTest, AttributeTableRowsPerValueAndRangeEntry) {
  auto* object = new CQNContainer();
  ASSERT_TRUE(object->SetValueText("ID", "o1", nullptr));
  ASSERT_TRUE(object->SetValueText("A", "x", nullptr));
  auto* range = new CQNRange();
  ASSERT_GE(range->Add(CVariant("r1")), 0);
  ASSERT_GE(range->Add(CVariant("r2")), 0);
  ASSERT_TRUE(object->AddChild("B", range));
  ASSERT_TRUE(CQNSStore::SetObject("SN1.OBJ", object, false));
  const auto edit = [](int column, const std::string& id, const std::string& text) {
    return "\t\t\t<TD id=\"ATTR_" + std::to_string(column) + "_1\" style=\"c\">\r\n\t\t\t<edit id=\"" + id +
           "\" text=\"" + text + "\" style=\"c\"  />\r\n\t\t\t</TD>\r\n";
  };
  // Every column has a heading; ID is left out; the single value edits through its store path,
  // range entries through the table's ids; the second row written takes the alternate style.
  EXPECT_EQ(Build("$ATTR_CONTENT$"),
            Row("ATTR", "COLDESC") +
                "\t\t\t<TD id=\"ATTRCOL0\"   text=\"Attr\" style=\"\"/>\r\n"
                "\t\t\t<TD id=\"ATTRCOL1\"   text=\"Value\" style=\"\"/>\r\n"
                "\t\t\t<TD id=\"ATTRCOL2\"   text=\"Edit\" style=\"\"/>\r\n\t\t</TR>\r\n" +
                Row("ATTR", "0") + TextCell("ATTR", 0, 0, "A", "c") + TextCell("ATTR", 0, 1, "[x]", "c") +
                edit(2, "*.OBJ.A.RAW", "x") + "\t</TR>\r\n" + Row("ATTR", "1") +
                TextCell("ATTR", 1, 0, "B", "alt") + TextCell("ATTR", 1, 1, "[r1]", "alt") +
                edit(2, "ATTR_1_1_EDIT", "r1") + "\t</TR>\r\n" + Row("ATTR", "1") +
                TextCell("ATTR", 1, 0, "&amp;nbsp;", "c") + TextCell("ATTR", 1, 1, "[r2]", "c") +
                edit(2, "ATTR_1_1_EDIT", "r2") + "\t</TR>\r\n");
}

TEST_F(DialogTablesTest, AttributeTablePreconditionsChooseAndNumberTheRows) {
  auto* object = new CQNContainer();
  for (const char* name : {"A", "B", "C"})
    ASSERT_TRUE(object->SetValueText(name, std::string("v") + name, nullptr));
  ASSERT_TRUE(CQNSStore::SetObject("SN1.OBJ", object, false));
  // The set's order: Z is not a value of the object and A's condition fails; both keep their
  // numbers.
  const std::string built = Build("$ATTRP_CONTENT$");
  EXPECT_EQ(built.substr(built.find("\t\t</TR>\r\n") + 9),
            Row("ATTRP", "1") + TextCell("ATTRP", 1, 0, "vB", "c") + "\t</TR>\r\n" + Row("ATTRP", "3") +
                TextCell("ATTRP", 3, 0, "vC", "c") + "\t</TR>\r\n");
}

TEST_F(DialogTablesTest, UnitTableEditsGoBackIntoTheElements) {
  auto* units = new CQNContainer();
  for (const auto& [key, name, value] : {std::tuple{"a", "n1", "1"}, std::tuple{"b", "n2", "2"}}) {
    auto* element = new CQNContainer();
    ASSERT_TRUE(element->SetValueText("NAME", name, nullptr));
    ASSERT_TRUE(element->SetValueText("VAL", value, nullptr));
    ASSERT_TRUE(units->AddChild(key, element));
  }
  ASSERT_TRUE(CQNSStore::SetObject("SN1.DATA.UNITS", units, false));
  const auto row = [](int number, const std::string& name, const std::string& value) {
    const std::string n = std::to_string(number);
    return "\t\t<TR id=\"UNIT_" + n + "\" >\r\n" + TextCell("UNIT", number, 0, name, "") +
           "\t\t\t<TD id=\"UNIT_" + n + "_1\" style=\"\">\r\n\t\t\t<edit id=\"UNIT_" + n +
           "_VAL_EDIT\" text=\"" + value + "\" style=\"\"  />\r\n\t\t\t</TD>\r\n\t\t</TR>\r\n";
  };
  // The unit table has the sortable heading layout.
  EXPECT_EQ(Build("$UNIT_CONTENT$"),
            "<TR id=\"UNIT_COLDESC\" >\r\n"
            "\t\t\t<TD id=\"UNITCOL0\"   text=\"Name\" style=\"\"/>\r\n"
            "\t\t\t<TD id=\"UNITCOL1\"   text=\"Value\" style=\"\"/>\r\n</TR>\r\n" +
                row(0, "n1", "1") + row(1, "n2", "2"));

  CGUIUnitTableBuilder builder;
  QNB::TextMap submitted = {{"UNIT_1_VAL_EDIT", "22"}, {"UNIT_0_NAME_EDIT", "renamed"}};
  builder.Init("SN1", "D1", submitted);
  EXPECT_TRUE(builder.Submit(StoreTableRow("UNIT_CONTENT", "UNITS", "UCOLS")));
  // Only the edit column takes submitted texts.
  EXPECT_EQ(units->GetValueText("b.VAL", nullptr, nullptr), "22");
  EXPECT_EQ(units->GetValueText("a.VAL", nullptr, nullptr), "1");
  EXPECT_EQ(units->GetValueText("a.NAME", nullptr, nullptr), "n1");
}

TEST_F(DialogTablesTest, StoreRecordsCarryRowKeysUserDataStylesAndComboItems) {
  const std::pair<const char*, const char*> first[] = {
      {"row_index", "k0"}, {"userdata", "u0"}, {"style", "own"},
      {"NAME", "a"},       {"CHOICE", "2"},    {"COMBOBOX_ITEMS", "1=one|2=two"}};
  for (const auto& [name, value] : first)
    ASSERT_TRUE(CQNSStore::SetString(std::string("SN1.DATA.REC[0].") + name, value));
  const std::pair<const char*, const char*> second[] = {
      {"row_index", "k1"}, {"NAME", "b"}, {"CHOICE", "1"}, {"CHOICE_COMBOBOX_ITEMS", "1=x"}};
  for (const auto& [name, value] : second)
    ASSERT_TRUE(CQNSStore::SetString(std::string("SN1.DATA.REC[1].") + name, value));
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.REC[2].row_index", "k2"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.REC[2].CHOICE", "3=three"));
  const auto combo = [](const std::string& key, const std::string& style, const std::string& selected,
                        const std::string& items) {
    const std::string id = "REC_" + key + "_4";
    return "\t\t\t<TD id=\"" + id + "\" style=\"" + style + "\" text=\"\" ><combobox id=\"" + id +
           "_COBX\" name=\"" + id + "_COBX\" selected=\"" + selected + "\" style=\"" + style +
           "\"  h=1 items=\"" + items + "\"/>\t\t\t</TD>\r\n";
  };
  const std::string built = Build("$REC_CONTENT$");
  EXPECT_EQ(built.substr(built.find("\t\t<TR id=\"REC_k0\"")),
            "\t\t<TR id=\"REC_k0\" userdata=\"u0\" >\r\n" + TextCell("REC", 0, 0, "a", "own") +
                combo("k0", "own", "2", "1=one|2=two") + "\t</TR>\r\n" + Row("REC", "k1") +
                TextCell("REC", 1, 0, "b", "alt") + combo("k1", "s", "1", "1=x") + "\t</TR>\r\n" +
                Row("REC", "k2") + TextCell("REC", 2, 0, "&amp;nbsp;", "s") +
                combo("k2", "s", Escaped("3=three"), "3=three") + "\t</TR>\r\n");
}

}  // namespace
