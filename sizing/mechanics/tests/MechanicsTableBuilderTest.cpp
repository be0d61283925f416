// MechanicsTableBuilderTest.cpp - the rows of the mechanics page's data table, built from the
// store array of its lines in a running application over an invented SQLite catalogue.
#include "mechanics/tables/MechanicsTableBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/StoreKeys.h"
#include "host/page/CXMLDialogVarsTransformer.h"
#include "host/page/QNPantraTransform.h"
#include "host/tests/DialogExpansionTestSupport.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/lines/MechanicsDataLines.h"

namespace {

// The column description of the mechanics table, the dialog's table placeholders (the store
// array and an SQL text kept in the store) and the statement of the description.
constexpr const char* kMechanicsCatalogSql = R"sql(
CREATE TABLE SQL_STATEMENTS (id TEXT, sql_statement TEXT, DATENBANK TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('DLG_IN_VARS', 'SELECT * FROM DIALOG_ROWS WHERE DLG_ID = @DLG', '');
INSERT INTO SQL_STATEMENTS VALUES ('TABELLEN_BESCHREIBUNG',
  'SELECT * FROM COLUMNS WHERE table_id = @TID ORDER BY position', '');
CREATE TABLE SQL_IN_VARS (SQL_ID TEXT, sql_in_var TEXT, prog_var TEXT, format TEXT, prog_context TEXT);
INSERT INTO SQL_IN_VARS VALUES ('DLG_IN_VARS', '@DLG', 'AKTUELLE_MASKE', 'text', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('TABELLEN_BESCHREIBUNG', '@TID', 'table_id', 'text', 'MASKE');
CREATE TABLE DIALOG_ROWS (DLG_ID TEXT, VALUE_CTRL_ID TEXT, UNIT_CTRL_ID TEXT, PROG_VAR_USAGE TEXT,
  PROG_VAR TEXT, PROG_CONTEXT TEXT, FORMAT TEXT, STORE_VALUE TEXT, DESCRIPTION_ID TEXT);
INSERT INTO DIALOG_ROWS VALUES ('IDD_MECHANICS', 'MECHANICS_DATA_CONTENT', '', 'table', 'MECHANICS_DATA',
  'DLGDATA.DLGVARS.IDD_MECHANICS', '', '', 'MECHANICS');
INSERT INTO DIALOG_ROWS VALUES ('IDD_MECHANICS', 'NAMED_CONTENT', '', 'table', 'MECHANICS_DATA',
  'DLGDATA.DLGVARS.IDD_MECHANICS', '', '', '$DESCRIPTION_NAME$');
INSERT INTO DIALOG_ROWS VALUES ('IDD_MECHANICS', 'QUERY_CONTENT', '', 'dbtable', 'QUERY_TEXT', 'ST', '', '',
  'MECHANICS');
CREATE TABLE COLUMNS (table_id TEXT, position INTEGER, value TEXT, format TEXT, col_style TEXT,
  control_type TEXT, col_index INTEGER, width INTEGER, handler TEXT, USE_ASDEF INTEGER, header TEXT,
  HEADER_TOOLTIP TEXT, sort_value TEXT, filter_value TEXT, header_style TEXT);
INSERT INTO COLUMNS VALUES ('MECHANICS', 0, 'INPUT_QUANTITY', '%s', 'C0', 'text', 0, 0, '', 2, 'Quantity',
  '', '', '', 'H');
INSERT INTO COLUMNS VALUES ('MECHANICS', 1, 'ACTIVITY', '', 'C1', 'image', 1, 0, '', 2, '', '', '', '', 'H');
INSERT INTO COLUMNS VALUES ('MECHANICS', 2, 'ATTRIBUTE.VALUE', '', 'C2', 'edit', 2, 80,
  'onchanged="qnSubmit(this);"', 2, 'Value', 'The value', '1', '', 'H');
CREATE TABLE QNTR_DIMENSIONS (QNCR_ID TEXT, QNCR_UNITID TEXT, QNCR_US INTEGER, QNCR_SI INTEGER,
  QNCR_BASE INTEGER, QNCR_CONVERTFACTOR REAL, QNCR_CONVERTCONSTANT REAL);
INSERT INTO QNTR_DIMENSIONS VALUES ('MASS', '28', 0, 1, 1, 1, 0);
INSERT INTO QNTR_DIMENSIONS VALUES ('MASS', '29', 0, 1, 0, 0.001, 0);
CREATE TABLE QNTR_UNITPROFILES (QNCR_ID TEXT, QNCR_UNITID TEXT, QNCR_BASE INTEGER, QNCR_DEF_US INTEGER,
  QNCR_DEF_SI INTEGER, QNCR_FORMAT TEXT, QNCR_SORT INTEGER);
INSERT INTO QNTR_UNITPROFILES VALUES ('MASS_P', '28', 1, 0, 1, '%.3f', 1);
INSERT INTO QNTR_UNITPROFILES VALUES ('MASS_P', '29', 0, 0, 0, '%.1f', 2);
INSERT INTO COLUMNS VALUES ('MECHANICS', 3, 'ATTRIBUTE.UNITS', '', 'C3', 'combobox', 3, 0, '', 2, 'Unit',
  '', '', 'x', 'H');
)sql";

// Must match the catalogue above: the session "SN1", then PROG_CONTEXT
// 'DLGDATA.DLGVARS.IDD_MECHANICS' and PROG_VAR 'MECHANICS_DATA' of the dialog's table rows. If
// either changes there, the rows written here are no longer the ones the builder reads.
constexpr const char* kBuilderArray = "SN1.DLGDATA.DLGVARS.IDD_MECHANICS.MECHANICS_DATA";

// The application with the mechanics builder in its table-builder factory, as the shell has it.
using CMechanicsPageApp = CTableBuilderTestApp<&CreateMechanicsTableBuilder>;

// Each test writes elements below the "SN1" tree of the store, lets Rows expand one placeholder of
// DIALOG_ROWS and compares the markup. The store and the unit format table are shared by the whole
// process, so SetUp and TearDown both put them into a known state.
class MechanicsTableBuilderTest : public CDialogExpansionTest {
protected:
  MechanicsTableBuilderTest() : CDialogExpansionTest(kMechanicsCatalogSql) {}
  void SetUp() override {
    CDialogExpansionTest::SetUp();
    // Replaces the application the base class started by one whose table-builder factory is the
    // mechanics one. Rows asks m_app for its builder, so this has to come after the base SetUp.
    RestartAs<CMechanicsPageApp>();
    // The formats behind the expected numbers: 2.5 in unit 28 prints as "2.500", 3.0 in unit 29 as
    // "3.0". Unit 69, which one line of the row test uses, has no entry here.
    GetUnitFormatTable().Fill({{"28", "%.3lf", "kg"}, {"29", "%.1lf", "g"}});
    (void)CQNSStore::Remove("SN1");
  }
  void TearDown() override {
    (void)CQNSStore::Remove("SN1");
    // The table outlives the fixture; without this the two formats would still be there for the
    // next test in the process.
    GetUnitFormatTable().Fill({});
    CDialogExpansionTest::TearDown();
  }
  // The placeholder's rows, expanded by the builder the application makes for the dialog.
  bool Rows(const char* placeholder, std::string& rows, const char* dialog = "IDD_MECHANICS") {
    // A fresh builder for each call, so nothing a builder keeps can pass from one expansion to the
    // next within a test.
    const std::unique_ptr<CXMLDialogVarsTransformer> builder(
        m_app->CreateTableBuilder("SN1", m_variables, dialog, false));
    // Gives the builder the fixture's request variable names; the SQL test depends on this to have
    // a submitted text refused.
    builder->SetRequestVariableNames(&m_requestNames);
    CLunexString output;
    const bool built = builder->ReplaceText(placeholder, output, nullptr);
    // Copied on failure too: the SQL test inspects the header of an expansion that returned false.
    rows = output;
    return built;
  }
  // The index is the element's number in the store array, not the number of its row. After a gap
  // the two differ: with elements 0, 1 and 3, element 3 becomes row 2.
  static CLunexString Element(int index, const char* field) {
    return JoinStoreKey(MakeIndexedKey(kBuilderArray, index), field);
  }
  // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
  static void SetField(int index, const char* field, const char* text) {
    ASSERT_TRUE(CQNSStore::SetString(Element(index, field), text));
  }
};

// The id is the placeholder without its _CONTENT ending, plus _COLDESC. The tabs, the blank before
// the bracket and the CRLF are part of the comparison.
constexpr const char* kHeader = "\t\t<TR id=\"MECHANICS_DATA_COLDESC\" >\r\n";

// Calls the factory directly, without the application. A null result is how it declines a dialog.
TEST_F(MechanicsTableBuilderTest, OnlyTheMechanicsDialogsGetTheBuilder) {
  std::map<CLunexString, CLunexString> variables;
  for (const char* dialog : {"IDD_MECHANICS", "IDD_MECHANICS_ROTARY_KNIFE", "IDD_MECHANICS_ROLLER_FEED"}) {
    const std::unique_ptr<CXMLDialogVarsTransformer> builder(
        CreateMechanicsTableBuilder("SN1", variables, dialog, false));
    EXPECT_NE(builder, nullptr) << dialog;
  }
  EXPECT_EQ(CreateMechanicsTableBuilder("SN1", variables, "IDD_OTHER", false), nullptr);
}

TEST_F(MechanicsTableBuilderTest, HeaderAndRowsOfAnArrayWithAGap) {
  std::string rows;
  // A named child makes the array exist without giving it a numbered element. The expansion then
  // succeeds with the header alone, whereas a missing array makes it fail, as the end of this test
  // checks.
  ASSERT_TRUE(CQNSStore::SetString(std::string(kBuilderArray) + ".NAME", "not a row"));
  EXPECT_TRUE(Rows("MECHANICS_DATA_CONTENT", rows));
  // Searching backwards from position 0 can only match at the start, so this is a test for a
  // prefix.
  EXPECT_EQ(rows.rfind(kHeader, 0), 0u) << rows;
  EXPECT_EQ(rows.find("MECHANICS_DATA_0"), std::string::npos);  // an array without rows: the header only
  // Column 2 has a sort_value and no filter_value, column 3 the reverse. The absent attribute
  // leaves its blank behind, hence the double blank before "sortable" here and after "filtrable"
  // in the next check. Column 3 has an empty tooltip and gets no tooltip attribute.
  EXPECT_NE(rows.find("<TD id=\"MECHANICS_DATACOL2\"  sortable=\"true\" text=\"Value\" tooltip=\"The value\" "
                      "style=\"H\"/>"),
            std::string::npos)
      << rows;
  EXPECT_NE(rows.find("<TD id=\"MECHANICS_DATACOL3\" filtrable=\"true\"  text=\"Unit\" style=\"H\"/>"),
            std::string::npos)
      << rows;

  // Element 2 is left out to make the gap.
  for (const int element : {0, 1, 3}) {
    const std::string number = std::to_string(element);
    SetField(element, "ID", ("MID_LINE" + number).c_str());
    SetField(element, "INPUT_QUANTITY", ("element " + number).c_str());
    SetField(element, "style", "");
  }
  // An element's own style replaces that of the column; the empty style of the others lets the
  // column's C0 through.
  SetField(1, "style", "Own");
  ASSERT_TRUE(Rows("MECHANICS_DATA_CONTENT", rows));
  CGuiElementIndex index;
  ASSERT_TRUE(index.Parse(rows)) << rows;
  // Rows are numbered without gaps, so the third element present, number 3, stands in row 2 and
  // there is no row 3.
  EXPECT_EQ(index.Attribute("MECHANICS_DATA_2_0", "text"), "element 3");
  EXPECT_EQ(index.Attribute("MECHANICS_DATA_2_0", "style"), "C0");
  EXPECT_EQ(index.Attribute("MECHANICS_DATA_1_0", "style"), "Own");
  EXPECT_EQ(index.m_elements.count("MECHANICS_DATA_3"), 0u);
  EXPECT_EQ(index.Attribute("MECHANICS_DATA_2", "<name>"), "TR");

  // Takes the NAME child away with the elements, so the array itself is gone and not just empty.
  ASSERT_TRUE(CQNSStore::Remove("SN1.DLGDATA"));
  EXPECT_FALSE(Rows("MECHANICS_DATA_CONTENT", rows));  // no array at all
}

TEST_F(MechanicsTableBuilderTest, ADescriptionIdInDollarsNamesAStoreValue) {
  std::string rows;
  // The array has to exist first, so that the failure below can only come from the unresolved
  // description.
  ASSERT_TRUE(CQNSStore::SetString(std::string(kBuilderArray) + ".NAME", "not a row"));
  EXPECT_FALSE(Rows("NAMED_CONTENT", rows));  // the store names no description yet
  // The name between the dollars in DESCRIPTION_ID is looked up below the session:
  // $DESCRIPTION_NAME$ reads SN1.DESCRIPTION_NAME.
  ASSERT_TRUE(CQNSStore::SetString("SN1.DESCRIPTION_NAME", "MECHANICS"));
  ASSERT_TRUE(Rows("NAMED_CONTENT", rows));
  // The ids take their prefix from the placeholder NAMED_CONTENT, not from the array
  // MECHANICS_DATA whose rows it shows, so two tables over one array keep distinct ids.
  EXPECT_EQ(rows.rfind("\t\t<TR id=\"NAMED_COLDESC\" >\r\n", 0), 0u) << rows;
  EXPECT_NE(rows.find("NAMEDCOL3"), std::string::npos) << rows;
}

// Writes nine lines through MechanicsDataLines and checks the cells of their rows. A line's place
// in the list is its element and its row number, so inserting a line shifts the ids in the cases
// below.
TEST_F(MechanicsTableBuilderTest, EachKindOfLineGetsItsRow) {
  const auto make = [](int kind, const char* id, const char* value, const char* unit = "28") {
    MechanicsDataLine line;
    line.m_kind = kind;
    line.m_id = id;
    line.m_value = value;
    line.m_text = "label";
    line.m_displayUnit = unit;
    line.m_tooltip = "tip";
    return line;
  };
  // A choice keeps its alternatives side by side, separated by bars, in the id, value, unit and
  // text. The parts belong together by position, so the lists need equal lengths, here the two set
  // as the alternative count.
  MechanicsDataLine choice = make(kLineChoiceOfQuantity, "MID_A|MID_B", "1|3", "28|29");
  choice.m_text = "x|y";
  choice.SetAlternativeCount(2);
  // Counts from 0: index 1 picks "y" with value 3 in unit 29, which is what row 2 must show.
  choice.SetSelectedIndex(1);
  MechanicsDataLine moved = make(kLineComboBox, "MID_MOVED_PARTS", "1");
  // For this kind of line the options come from the symbol, not from the text: "one|two" becomes
  // the items "0=one|1=two".
  moved.m_symbol = "one|two";
  MechanicsDataLines lines;
  for (const MechanicsDataLine& line :
       {make(kLineTitle, "MID_TITLE_INPUT_DATA_A", ""), make(kLineValueWithUnit, "MID_SHIFTED_MASS", "2.5"),
        choice, make(kLineDerived, "MID_INERTIA", "4"), make(kLineSimpleDerived, "MID_RATIO", "5"),
        make(kLineSimpleStringEdit, "MID_TYPE", "a\"b<c"), moved, make(kLineEmpty, "", ""),
        make(kLineValueWithUnit, "MID_SMALL", "0.0000123", "69")})
    lines.AddLine(line);
  ASSERT_TRUE(lines.WriteDataLines("SN1", "MECHANICS_DATA", "MECHANICS_DATA_COUNT"));
  // The mass values of the catalogue's profile offer their units.
  ASSERT_TRUE(CQNSStore::SetTechVal(Element(1, "ATTRIBUTE"), 2.5, "28", "MASS_P"));
  // Repeats the value and unit of the selected alternative and adds the profile. The number is
  // shown in unit 29 as it stands, without conversion to the base unit 28.
  ASSERT_TRUE(CQNSStore::SetTechVal(Element(2, "ATTRIBUTE"), 3.0, "29", "MASS_P"));

  std::string rows;
  ASSERT_TRUE(Rows("MECHANICS_DATA_CONTENT", rows));
  CGuiElementIndex index;
  ASSERT_TRUE(index.Parse(rows)) << rows;
  // The expected text is a std::string because one case takes it from the parsed rows: the unit
  // lists of rows 1 and 2 must be equal.
  struct Case {
    const char* id;
    const char* attribute;
    std::string expected;
  };
  // Ids read row, column, then _EDIT or _COBX for a control inside the cell. The title spans 4
  // columns, as many as COLUMNS describes. A choice has both a list and an edit field in column 2,
  // which moves its unit list from column 3 to 4.
  const Case cases[] = {
      {"MECHANICS_DATA_0_0", "colspan", "4"},
      {"MECHANICS_DATA_0_0", "text", "label"},
      // Value with unit: its number in the unit's format, the unit list with the unit chosen.
      {"MECHANICS_DATA_1_2_EDIT", "text", "2.500"},
      {"MECHANICS_DATA_1_2_EDIT", "onchanged", "qnSubmit(this);"},
      {"MECHANICS_DATA_1_2_EDIT", "width", "80"},
      {"MECHANICS_DATA_1_3_COBX", "selected", "28"},
      {"MECHANICS_DATA_1_3_COBX", "items", index.Attribute("MECHANICS_DATA_2_4_COBX", "items")},
      {"MECHANICS_DATA_1_0", "tooltip", "tip"},
      // Choice: the alternatives and the selected one's value and unit.
      {"MECHANICS_DATA_2_2_COBX", "width", "220"},
      {"MECHANICS_DATA_2_2_COBX", "items", "0=x|1=y"},
      {"MECHANICS_DATA_2_2_COBX", "selected", "1"},
      {"MECHANICS_DATA_2_2_EDIT", "text", "3.0"},
      {"MECHANICS_DATA_2_4_COBX", "selected", "29"},
      // Derived: a read-only value beside its unit.
      {"MECHANICS_DATA_3_2_EDIT", "readonly", "true"},
      {"MECHANICS_DATA_3_2_EDIT", "text", "4.000"},
      {"MECHANICS_DATA_3_3_COBX", "selected", "28"},
      {"MECHANICS_DATA_4_2", "text", " 5"},
      // The type name typed on the page, escaped once for the GUI.
      {"MECHANICS_DATA_5_2_EDIT", "text", "a&quot;b&lt;c"},
      {"MECHANICS_DATA_6_2_COBX", "items", "0=one|1=two"},
      {"MECHANICS_DATA_7_0", "text", "&nbsp;"},
      // A small number keeps the digits its unit's format shows.
      {"MECHANICS_DATA_8_2_EDIT", "text", "1.23e-05"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(index.Attribute(c.id, c.attribute), c.expected) << c.id << " " << c.attribute;
  // The alias names the last row built.
  CLunexString alias;
  EXPECT_TRUE(CQNSStore::GetAlias("SN1.IT", alias));
}

TEST_F(MechanicsTableBuilderTest, AnSqlTextRunsOnlyWhenTheRequestDidNotSetIt) {
  std::string rows;
  // PROG_CONTEXT 'ST' places this variable directly below the session. The query's row_index
  // column supplies the end of the row id, so 'r7' gives QUERY_r7 instead of a running number.
  ASSERT_TRUE(CQNSStore::SetString("SN1.QUERY_TEXT",
                                   "SELECT 'MID_Q' AS ID, 'q' AS INPUT_QUANTITY, 'r7' AS row_index"));
  EXPECT_TRUE(Rows("QUERY_CONTENT", rows));
  EXPECT_NE(rows.find("<TR id=\"QUERY_r7\" >"), std::string::npos) << rows;
  EXPECT_NE(rows.find("text=\"q\""), std::string::npos) << rows;

  ASSERT_TRUE(CQNSStore::SetString("SN1.QUERY_TEXT", "DELETE FROM COLUMNS"));
  EXPECT_FALSE(Rows("QUERY_CONTENT", rows));
  // A leading SELECT is not enough: a second statement behind it makes the whole text fail.
  ASSERT_TRUE(CQNSStore::SetString("SN1.QUERY_TEXT", "SELECT 1; DELETE FROM COLUMNS"));
  EXPECT_FALSE(Rows("QUERY_CONTENT", rows));
  // The same kind of SELECT that would otherwise run is refused once the request carries a
  // variable of that name. The origin decides here, not the wording.
  Submit("QUERY_TEXT", "SELECT 'q' AS INPUT_QUANTITY");
  ASSERT_TRUE(CQNSStore::SetString("SN1.QUERY_TEXT", "SELECT 'q' AS INPUT_QUANTITY"));
  EXPECT_FALSE(Rows("QUERY_CONTENT", rows));
  EXPECT_EQ(rows.rfind("\t\t<TR id=\"QUERY_COLDESC\" >\r\n", 0), 0u);  // the description is still there
}

// Runs a whole page file through the transformer instead of calling the builder, so the rows also
// pass through the component map on their way to the output.
TEST_F(MechanicsTableBuilderTest, TheServedPageTransformsWithOneRowPerLine) {
  // Lines of every kind with a markup of its own, the derived ones included.
  MechanicsDataLines lines;
  // The order matters: the position in this list is the row number looked for in the page.
  const std::pair<int, const char*> kinds[] = {{kLineTitle, "MID_TITLE_INPUT_DATA_LINEAR_DRIVE"},
                                               {kLineValueWithUnit, "MID_SHIFTED_MASS"},
                                               {kLineDerived, "MID_INERTIA"},
                                               {kLineSimpleDerived, "MID_RATIO"},
                                               {kLineSimpleStringEdit, "MID_TYPE"},
                                               {kLineEmpty, ""}};
  for (const auto& [kind, id] : kinds) {
    MechanicsDataLine line;
    line.m_kind = kind;
    line.m_id = id;
    line.m_text = "label";
    line.m_value = "1";
    line.m_displayUnit = "28";
    lines.AddLine(line);
  }
  ASSERT_TRUE(lines.WriteDataLines("SN1", "MECHANICS_DATA", "MECHANICS_DATA_COUNT"));
  // A component for every element of the rows, each with its id.
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.UI.FORMATOUTPUT", "false"));
  // Each element gets a template that writes its own tag around its attributes and children, so
  // the output mirrors the structure of the rows.
  for (const char* element : {"dialog", "table", "tr", "td", "image", "edit", "combobox"}) {
    ASSERT_TRUE(
        CQNSStore::SetString(std::string("PANTRA.MAP_COMPONENTS.") + element,
                             std::string("<") + element + " %attributes%>%components%</" + element + ">"));
  }
  // The attribute map set up here covers the id, which is all the checks below look at.
  ASSERT_TRUE(CQNSStore::SetString("PANTRA.MAP_ATTRIBUTES.id", "id=\"%v%\""));
  m_folder.Write("page.xml", "<DIALOG><TABLE>$MECHANICS_DATA_CONTENT$</TABLE></DIALOG>");
  CLunexString in = m_folder.PathOf("page.xml");
  CLunexString out = m_folder.PathOf("page.htm");
  irr::io::QNPantraTransform transform;
  // The result is kept and asserted only after PANTRA is removed. An assertion at this point would
  // leave the test early, and this class's TearDown clears SN1 but not PANTRA.
  const bool transformed = transform.Transform(in, out, "IDD_MECHANICS", "SN1", m_variables, nullptr);
  (void)CQNSStore::Remove("PANTRA");
  const std::string page = m_folder.Read("page.htm");
  ASSERT_TRUE(transformed) << page << m_scope.LogText();
  for (size_t row = 0; row < std::size(kinds); ++row) {
    // For row 0 this is <tr id="MECHANICS_DATA_0" >; the blank before the bracket belongs to the
    // output.
    const std::string opening = "<tr id=\"MECHANICS_DATA_" + std::to_string(row) + "\" >";
    EXPECT_NE(page.find(opening), std::string::npos) << opening << "\n" << page;
  }
  // Six kinds give rows 0 to 5, so the id ending in 6 must be absent. The closing quote limits the
  // search to a row's own id, since cell ids continue with an underscore.
  EXPECT_EQ(page.find("MECHANICS_DATA_" + std::to_string(std::size(kinds)) + "\""), std::string::npos);
}

}  // namespace
