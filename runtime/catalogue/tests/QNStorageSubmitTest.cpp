// QNStorageSubmitTest.cpp - tests of the dialog submit: described controls by kind and format,
// the "*" names and their allow-list, store tables, transposed tables, Z-tables, the host's parts,
// store references of table cells, and hostile requests.
#include "catalogue/store/QNStorageSubmit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TechvalueTestSupport.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNObject.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/CQNSirrXMLManager.h"
#include "catalogue/store/QNGeneralStorageMap.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/tests/support/LoggedFolderTest.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/web/FormDecoding.h"

namespace {

// The catalogue's two statements over tables of the test: output variables in POS order, and the
// cell layouts by table description id.
constexpr const char* kSubmitTestSchema[] = {
    "CREATE TABLE SQL_STATEMENTS (id TEXT, sql_statement TEXT, DATENBANK TEXT)",
    "CREATE TABLE SQL_IN_VARS (SQL_ID TEXT, sql_in_var TEXT, prog_var TEXT, format TEXT, prog_context TEXT)",
    "CREATE TABLE OUT_VARS (POS INTEGER, DLG_ID TEXT, VALUE_CTRL_ID TEXT, UNIT_CTRL_ID TEXT, PROG_VAR_USAGE "
    "TEXT,"
    " PROG_VAR TEXT, PROG_CONTEXT TEXT, FORMAT TEXT, STORE_VALUE TEXT, DESCRIPTION_ID TEXT, DATUM TEXT,"
    " CHANGED TEXT, BEMERKUNG TEXT)",
    "CREATE TABLE LAYOUT (TABLEID TEXT, control_type TEXT, col_index INTEGER, value TEXT)",
    "INSERT INTO SQL_STATEMENTS VALUES ('DLG_OUT_VARS', 'SELECT DLG_ID, VALUE_CTRL_ID, UNIT_CTRL_ID, "
    "PROG_VAR_USAGE,"
    " PROG_VAR, PROG_CONTEXT, FORMAT, STORE_VALUE, DESCRIPTION_ID, DATUM, CHANGED, BEMERKUNG FROM OUT_VARS"
    " ORDER BY POS', '')",
    ("INSERT INTO SQL_STATEMENTS VALUES ('TABLE_SUBMIT', 'SELECT control_type, col_index, value FROM LAYOUT"
     " WHERE TABLEID = @TABLEID ORDER BY col_index', '')"),
    "INSERT INTO SQL_IN_VARS VALUES ('TABLE_SUBMIT', '@TABLEID', 'TABLEID', 'text', 'MASKE')",
};

// The runtime host's part, recorded.
class CSubmitTestHost : public IQNStorageSubmitHost {
public:
  // The recorded number is the size of the value map at the moment of the call, which shows that
  // the host sees the values before controls and cells are taken out.
  void BeginDialogTransformer(const CLunexString& basePath, CFormValueMap& values,
                              const CLunexString& dialogName) override {
    m_calls.push_back("begin " + basePath + " " + dialogName + " " +
                      CLunexString(std::to_string(values.size())));
  }
  void FinishDialogTransformer() override { m_calls.push_back("finish"); }
  void SubmitTableBuilder(const CLunexString& builderName, const CQNSOutVarRow& row,
                          CFormValueMap&) override {
    m_calls.push_back("table " + builderName + " " + row.Get("VALUE_CTRL_ID"));
  }
  // Object, member and value arrive as separate arguments. The value is never joined into an
  // expression here, and true reports the assignment as done.
  bool AssignScriptMember(const CLunexString& sessionPath, const CLunexString& objectExpression,
                          const CLunexString& member, const CLunexString& text) override {
    m_calls.push_back("assign " + sessionPath + " " + objectExpression + " " + member + " = " + text);
    return true;
  }

  // All callbacks share this one list, so the tests can check their order as well as their
  // content.
  std::vector<std::string> m_calls;
};

// A Z-table as the submit sees one: type 59, rows in its record set, and a value setter that
// writes the current row's field.
class CSubmitTestZTable : public IQNObject, public CDBRecSet {
public:
  // The overrides that return nothing useful are only there because the interface asks for them;
  // the tests here read through GetValueText and write through SetValueText.
  IQNObject* Clone() const override { return nullptr; }
  int GetTypeId() const override { return kObjTypeZTable; }
  CLunexString GetValueText(const CLunexString& name, IFormat*, IQNContext*) override {
    CLunexString text;
    // A missing field gives the empty text.
    (void)GetVal(name, text);
    return text;
  }
  bool GetValue(const CLunexString&, CVariant&, IQNContext*) override { return false; }
  bool SetValue(const CLunexString&, const CVariant&, IQNContext*) override { return false; }
  // Writes to the row the record set currently stands on, so the caller has to move to the wanted
  // row first.
  bool SetValueText(const CLunexString& name, const CLunexString& text, IQNContext*) override {
    return SetVal(name, text);
  }
  CVariant GetKeyValue(IQNContext*) override { return CVariant(); }
  CVariant GetValueCopy(const CLunexString&, IQNContext*) override { return CVariant(); }
  bool GetValueList(const CLunexString&, IFormat*, CLunexStringList&, IQNContext*) override { return false; }
};

class QNStorageSubmitTest : public LoggedFolderTest {
protected:
  QNStorageSubmitTest() : LoggedFolderTest("submit") {}

  void SetUp() override {
    LoggedFolderTest::SetUp();
    // The log has to be running before the submit, because the tests on refused controls read it
    // back with StopLog.
    StartLog();
    // An empty file is an empty SQLite database.
    WriteBytes(PathOf("catalogue.db"), "");
    // Registered under the standard name, which the later statements reach with an empty
    // connection name.
    ASSERT_NE(m_server.InitDB("SQLITE;" + PathOf("catalogue.db"), CDBServer::kStandardName), nullptr);
    for (const char* statement : kSubmitTestSchema) ASSERT_TRUE(m_server.Exec("", statement)) << statement;
    // The submit takes the dialog name from this node below the base path; the host then gets it
    // as "DLG1".
    ASSERT_TRUE(CQNSStore::SetString("SES.AKTUELLE_MASKE", "DLG1", m_store));
  }
  void TearDown() override {
    // The database file lies in the test's folder, so the connection is closed before the base
    // class takes its turn.
    EXPECT_TRUE(m_server.CloseAll());
    LoggedFolderTest::TearDown();
  }

  // Adds one described control. It is stored below the base path as progVar, followed by context
  // if there is one: "V" and "COMBO" address SES.V.COMBO. The texts are pasted into the statement
  // as they are, so an argument must not contain a single quote.
  void AddOutVar(const std::string& control, const std::string& kind, const std::string& progVar,
                 const std::string& context = "", const std::string& format = "",
                 const std::string& description = "", const std::string& unitControl = "") {
    // The rising position keeps the rows in the order of the calls, since the statement sorts by
    // POS. Note that the unit control is the last parameter but the fourth column.
    ASSERT_TRUE(m_server.Exec("", "INSERT INTO OUT_VARS VALUES (" + std::to_string(++m_position) +
                                      ", 'DLG1', '" + control + "', '" + unitControl + "', '" + kind +
                                      "', '" + progVar + "', '" + context + "', '" + format + "', '', '" +
                                      description + "', '', '', '')"));
  }
  // The column number is the one that appears in the cell names: column 3 of table T matches
  // "T_1_3_COBX".
  void AddLayout(const std::string& table, const std::string& type, int column, const std::string& value) {
    ASSERT_TRUE(m_server.Exec("", "INSERT INTO LAYOUT VALUES ('" + table + "', '" + type + "', " +
                                      std::to_string(column) + ", '" + value + "')"));
  }
  // The constructor does the whole submit, so the object is not needed afterwards. The map is
  // passed by reference and changes: applied table cells are gone from it when this returns.
  void Submit(CFormValueMap& values, CDBServer* server) {
    QNStorageSubmit submit(values, "SES", CQNSubmitServices{&m_store, server, &m_host});
  }
  void Submit(CFormValueMap& values) { Submit(values, &m_server); }
  // A missing node fails the test here, so a comparison with "" means that the node exists and is
  // empty.
  CLunexString Text(const std::string& path) {
    CLunexString text;
    EXPECT_TRUE(CQNSStore::GetString(path, text, m_store)) << path;
    return text;
  }
  int Kind(const std::string& path) { return CQNSStore::GetKind(path, m_store); }
  // The list is an array node in the store, filled from index 0. A second call in one test would
  // overwrite the first names instead of adding to them.
  void Allow(const std::vector<const char*>& names) {
    for (size_t i = 0; i < names.size(); ++i)
      ASSERT_TRUE(CQNSStore::SetString(std::string(kSubmitAllowListKey) + "[" + std::to_string(i) + "]",
                                       names[i], m_store));
  }

  CQNSStore m_store;
  CDBServer m_server;
  CSubmitTestHost m_host;
  int m_position = 0;
};

// ---- described controls ----

TEST_F(QNStorageSubmitTest, DescribedControlsAreStoredByKindAndFormat) {
  // Needed by the C_EXISTING case: the node must be an int before the submit, or the value would
  // create a text.
  ASSERT_TRUE(CQNSStore::SetInt("SES.EXISTING.COUNT", 5, m_store));
  const struct {
    const char* control;
    const char* kind;
    const char* format;
    const char* value;
    const char* path;  // below SES
    int storedKind;
    const char* storedText;
  } cases[] = {
      // The plain-text kinds ignore their format.
      {"C_COMBO", "combobox", "double", "3.5", "V.COMBO", kNodeText, "3.5"},
      {"C_DBCOMBO", "DBCombobox", "integer", "12", "V.DBCOMBO", kNodeText, "12"},
      {"C_AREA", "textarea", "", "line 1\nline 2", "V.AREA", kNodeText, "line 1\nline 2"},
      {"C_DBTABLE", "dbtable", "double", "x", "V.DBTABLE", kNodeText, "x"},
      {"C_STRING", "edit", "String", "007", "V.STRING", kNodeText, "007"},
      {"C_DOUBLE", "edit", "double", "1.25", "V.DOUBLE", kNodeDouble, "1.25"},
      {"C_DOUBLE_JUNK", "edit", "DOUBLE", "12abc", "V.DOUBLE_JUNK", kNodeDouble, "12"},
      {"C_NUMBER_FORMAT", "edit", "%.2f", "0.5", "V.NUMBER_FORMAT", kNodeDouble, "0.5"},
      {"C_INTEGER", "edit", "integer", "42.9", "V.INTEGER", kNodeInt, "42"},
      {"C_INTEGER_SIGN", "edit", "Integer", "-7 pieces", "V.INTEGER_SIGN", kNodeInt, "-7"},
      {"C_INTEGER_NONE", "edit", "integer", "abc", "V.INTEGER_NONE", kNodeInt, "0"},
      // An empty format sets from text: a new node is a text, an existing one keeps its kind.
      {"C_FROM_TEXT", "edit", "", "17", "V.FROM_TEXT", kNodeText, "17"},
      {"C_EXISTING", "edit", "", "9", "EXISTING.COUNT", kNodeInt, "9"},
  };
  // This entry is not described as a control. It stands for the event that a page sends along with
  // its values.
  CFormValueMap values = {{"QNSUBMITEVENT", "OK"}};
  for (const auto& c : cases) {
    const std::string path = c.path;
    // The first dot divides the path into variable and context, so "EXISTING.COUNT" becomes
    // PROG_VAR EXISTING and PROG_CONTEXT COUNT.
    const size_t dot = path.find('.');
    AddOutVar(c.control, c.kind, path.substr(0, dot), path.substr(dot + 1), c.format);
    values[c.control] = c.value;
  }
  // A row of kind MASKE is read but its value is not stored, even though the request contains the
  // control.
  AddOutVar("C_MASK", "MASKE", "V", "MASK");
  values["C_MASK"] = "ignored";
  Submit(values);
  // Checked after one common submit, so the controls also have to leave each other's nodes alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    EXPECT_EQ(Kind(std::string("SES.") + c.path), c.storedKind);
    EXPECT_EQ(Text(std::string("SES.") + c.path), c.storedText);
  }
  EXPECT_FALSE(CQNSStore::Exists("SES.V.MASK", m_store));
}

// The page sends the control id, an underscore and the key; only that one prefix is cut, so
// "LIST_A_B" gives "A_B". A value without the prefix is kept whole. Lower-case "null" means no
// selection and is stored as an empty text, while "NULL" is an ordinary key. The integer format of
// the row has no effect.
TEST_F(QNStorageSubmitTest, SelectionControlsStoreTheSelectedKey) {
  const struct {
    const char* value;
    const char* stored;
  } cases[] = {
      {"LIST_R5", "R5"}, {"null", ""}, {"LIST_null", ""}, {"R7", "R7"}, {"LIST_A_B", "A_B"}, {"NULL", "NULL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Each case describes the same control again; without the delete, the rows of earlier cases
    // would still be read.
    ASSERT_TRUE(m_server.Exec("", "DELETE FROM OUT_VARS"));
    AddOutVar("LIST", "table_select", "SEL", "", "integer");
    // The last entry is filler: a request with fewer than three entries is ignored.
    CFormValueMap values = {{"LIST", c.value}, {"QNSUBMITEVENT", "OK"}, {"x", "y"}};
    Submit(values);
    EXPECT_EQ(Kind("SES.SEL"), kNodeText);
    EXPECT_EQ(Text("SES.SEL"), c.stored);
  }
}

TEST_F(QNStorageSubmitTest, SelectionControlNarrowsTheEventToItsId) {
  AddOutVar("TREE", "tree_select", "NODE");
  AddOutVar("LIST", "table_select", "ROW");
  CFormValueMap values = {{"TREE", "TREE_n3"}, {"LIST", "LIST_2"}, {"QNSUBMITEVENT", "LIST_DBLCLICK"}};
  Submit(values);
  // "LIST_DBLCLICK" begins with the id of the control LIST and is cut to it, in the caller's map.
  // TREE is handled too but does not match, so it leaves the event as it is.
  EXPECT_EQ(values["QNSUBMITEVENT"], "LIST");
  EXPECT_EQ(Text("SES.NODE"), "n3");
  EXPECT_EQ(Text("SES.ROW"), "2");
}

TEST_F(QNStorageSubmitTest, FewerThanThreeEntriesChangeNothing) {
  AddOutVar("C1", "edit", "V1");
  // One described and one "*" control, but two entries in all. The submit returns before either is
  // applied and before the host is called.
  CFormValueMap values = {{"C1", "a"}, {"*.FREE", "b"}};
  Submit(values);
  EXPECT_FALSE(CQNSStore::Exists("SES.V1", m_store));
  EXPECT_FALSE(CQNSStore::Exists("SES.FREE", m_store));
  EXPECT_TRUE(m_host.m_calls.empty());
}

// ---- "*" names ----

TEST_F(QNStorageSubmitTest, StarNamesNeedNoDescription) {
  // "*R." names address the store from its root and need an entry in the allow-list; "*." names
  // stay below the base path and need none.
  Allow({"*R.PROJECT.TITLE"});
  // The node already holds a double, so the submitted "2.5" has to be read as a number instead of
  // replacing it with a text.
  ASSERT_TRUE(CQNSStore::SetDouble("SES.AXIS.LENGTH", 1.0, m_store));
  CFormValueMap values = {
      {"*.AXIS.NAME", "Axis 1"},    {"*.AXIS.LENGTH", "2.5"},       {"*.AXIS.*.MODE", "auto"},
      {"*.OLD_QN_REMOVED", "gone"}, {"*R.PROJECT.TITLE", "Hall 3"}, {"*X.OTHER", "nothing"},
      {"C_UNKNOWN", "nothing"},
  };
  // No database: no control is described, the "*" names still apply.
  Submit(values, nullptr);
  EXPECT_EQ(Text("SES.AXIS.NAME"), "Axis 1");
  EXPECT_EQ(Kind("SES.AXIS.LENGTH"), kNodeDouble);
  EXPECT_EQ(Text("SES.AXIS.LENGTH"), "2.5");
  // The inner "*" of "*.AXIS.*.MODE" disappears when the path is parsed, leaving SES.AXIS.MODE.
  EXPECT_EQ(Text("SES.AXIS.MODE"), "auto");
  // A name ending in _QN_REMOVED is passed over and creates no node.
  EXPECT_FALSE(CQNSStore::Exists("SES.OLD_QN_REMOVED", m_store));
  EXPECT_EQ(Text("PROJECT.TITLE"), "Hall 3");
  // "*X." is neither of the known forms. It must not be read as a path below SES nor as one from
  // the root.
  EXPECT_FALSE(CQNSStore::Exists("SES.X", m_store));
  EXPECT_FALSE(CQNSStore::Exists("X.OTHER", m_store));
  EXPECT_FALSE(CQNSStore::Exists("SES.C_UNKNOWN", m_store));
}

TEST_F(QNStorageSubmitTest, AllowListedScriptNameAssignsTheValueAsText) {
  Allow({"**.app.axis.title"});
  // The value contains a quote, a bracket and a semicolon. It has to reach the host unchanged, as
  // text, and the two further entries only bring the request to three.
  CFormValueMap values = {{"**.app.axis.title", "x\"); drop(\""}, {"a", "1"}, {"b", "2"}};
  Submit(values, nullptr);
  ASSERT_EQ(m_host.m_calls.size(), 3u);
  // The last dot separates the member from its object: "app.axis" and "title". The assignment is
  // the third call, so script names are applied after the transformer has finished.
  EXPECT_EQ(m_host.m_calls[2], "assign SES app.axis title = x\"); drop(\"");
}

// ---- the host's parts ----

TEST_F(QNStorageSubmitTest, HostTransformerFramesTheTablesAndBuildersGetTheirRows) {
  AddOutVar("CFG", "cfgtable", "CFGV");
  // The kind is matched without regard to case, and the builder gets its name in capitals:
  // "UnitTable" arrives as UNITTABLE.
  AddOutVar("UNITS", "UnitTable", "UNITV", "", "");
  CFormValueMap values = {{"CFG", "c"}, {"UNITS", "u"}, {"QNSUBMITEVENT", "OK"}};
  Submit(values);
  // Both tables lie between begin and finish, in the order of their POS. The 3 is the number of
  // submitted values.
  const std::vector<std::string> expected = {"begin SES DLG1 3", "table CFGTABLE CFG",
                                             "table UNITTABLE UNITS", "finish"};
  EXPECT_EQ(m_host.m_calls, expected);
  // A unit table's own value is still applied as a control, a configuration table's is not.
  EXPECT_FALSE(CQNSStore::Exists("SES.CFGV", m_store));
  EXPECT_EQ(Text("SES.UNITV"), "u");
}

// ---- tables ----

class QNStorageSubmitTableTest : public QNStorageSubmitTest {
protected:
  // Column 3 has a nested field name and column 4 is of a kind that takes no input; the
  // store-table and transposed tests treat both differently.
  void SetUp() override {
    QNStorageSubmitTest::SetUp();
    AddLayout("DESC1", "edit", 1, "NAME");
    AddLayout("DESC1", "checkbox", 2, "ON");
    AddLayout("DESC1", "combobox", 3, "MOTOR.UNITS");
    AddLayout("DESC1", "image", 4, "PICTURE");
  }
  void MakeRows(bool withRowIndex) {
    for (int i = 0; i < 2; ++i) {
      const std::string row = "SES.AXES.LIST[" + std::to_string(i) + "]";
      ASSERT_TRUE(CQNSStore::SetString(row + ".NAME", "old" + std::to_string(i), m_store));
      ASSERT_TRUE(CQNSStore::SetBool(row + ".ON", false, m_store));
      // The row_index texts are deliberately unlike the positions: row 0 is "A7" and row 1 is
      // "B9", so a cell name shows which of the two addressed the row.
      if (withRowIndex) {
        ASSERT_TRUE(CQNSStore::SetString(row + ".row_index", i == 0 ? "A7" : "B9", m_store));
      }
    }
  }
};

TEST_F(QNStorageSubmitTableTest, StoreTableCellsByPosition) {
  MakeRows(false);
  // The ending _CONTENT is not part of the cell names: the control T_CONTENT owns cells that begin
  // with "T_".
  AddOutVar("T_CONTENT", "table", "AXES", "LIST", "", "DESC1");
  // A cell name holds row, column and an ending for the kind of control. "T_1_2_CHB" is row 1,
  // column 2, a checkbox, and fits the layout. "T_1_1_CHB" names an edit column with the checkbox
  // ending and is not applied, nor is a cell of the image column.
  CFormValueMap values = {
      {"T_0_1_EDIT", "first"}, {"T_1_2_CHB", "true"},  {"T_1_3_COBX", "mm"},
      {"T_0_4_EDIT", "pic"},   {"T_1_1_CHB", "wrong"}, {"QNSUBMITEVENT", "OK"},
  };
  Submit(values);
  EXPECT_EQ(Text("SES.AXES.LIST[0].NAME"), "first");
  EXPECT_EQ(Text("SES.AXES.LIST[1].NAME"), "old1");  // not submitted: unchanged
  // The cell is text in the request, but the node keeps its kind and becomes a true boolean.
  EXPECT_EQ(Kind("SES.AXES.LIST[1].ON"), kNodeBool);
  EXPECT_EQ(Text("SES.AXES.LIST[1].ON"), "true");
  EXPECT_EQ(Text("SES.AXES.LIST[0].ON"), "false");
  // In a store table the combobox field "MOTOR.UNITS" is written to "MOTOR.UNIT", without the last
  // letter. The transposed table below keeps the name as it is.
  EXPECT_EQ(Text("SES.AXES.LIST[1].MOTOR.UNIT"), "mm");
  EXPECT_FALSE(CQNSStore::Exists("SES.AXES.LIST[1].MOTOR.UNITS", m_store));
  EXPECT_FALSE(CQNSStore::Exists("SES.AXES.LIST[0].PICTURE", m_store));
  // Applied cells are taken out; the others stay for the later steps.
  EXPECT_EQ(values.count("T_0_1_EDIT") + values.count("T_1_2_CHB") + values.count("T_1_3_COBX"), 0u);
  EXPECT_EQ(values.count("T_0_4_EDIT") + values.count("T_1_1_CHB"), 2u);
}

TEST_F(QNStorageSubmitTableTest, StoreTableCellsByRowIndex) {
  MakeRows(true);
  AddOutVar("T", "TABLE", "AXES", "LIST", "", "DESC1");
  // Once the rows have a row_index, it replaces the position: "T_B9_1_EDIT" finds row 1, whereas
  // "T_1_1_EDIT" matches neither A7 nor B9 and stays in the map.
  CFormValueMap values = {{"T_B9_1_EDIT", "second"}, {"T_1_1_EDIT", "by position"}, {"QNSUBMITEVENT", "OK"}};
  Submit(values);
  EXPECT_EQ(Text("SES.AXES.LIST[1].NAME"), "second");
  EXPECT_EQ(Text("SES.AXES.LIST[0].NAME"), "old0");
  EXPECT_EQ(values.count("T_1_1_EDIT"), 1u);
}

TEST_F(QNStorageSubmitTableTest, TransposedCellsAreWrittenEvenWhenNotSubmitted) {
  ASSERT_TRUE(CQNSStore::SetString("SES.GEAR.DATA.NAME", "old", m_store));
  ASSERT_TRUE(CQNSStore::SetString("SES.GEAR.DATA.ON", "old", m_store));
  // A transposed table edits a single record, so GEAR and DATA lead straight to its fields with no
  // row index in the path.
  AddOutVar("T", "table_transposed", "GEAR", "DATA", "", "DESC1");
  // The column number appears twice in these names, and the ending is EDIT even for the combobox
  // column 3.
  CFormValueMap values = {{"T_3_3_EDIT", "kg"}, {"T_1_1_EDIT", "worm"}, {"QNSUBMITEVENT", "OK"}};
  Submit(values);
  EXPECT_EQ(Text("SES.GEAR.DATA.NAME"), "worm");
  EXPECT_EQ(Text("SES.GEAR.DATA.MOTOR.UNITS"), "kg");
  // No cell was sent for column 2, yet its old text is overwritten with an empty one. Unlike in a
  // store table, a missing cell clears its field here.
  EXPECT_EQ(Text("SES.GEAR.DATA.ON"), "");
  EXPECT_EQ(Text("SES.GEAR.DATA.PICTURE"), "");
  // Both cells were taken out, so of the three entries only the event is left.
  EXPECT_EQ(values.size(), 1u);
}

TEST_F(QNStorageSubmitTableTest, ZTableCellsGoIntoItsRows) {
  CSubmitTestZTable table;
  ASSERT_EQ(
      m_server.Select(CLunexString(CDBServer::kStandardName),
                      "SELECT 'a' AS NAME, 'x' AS UNIT UNION ALL SELECT 'b', 'y' UNION ALL SELECT 'c', 'z'",
                      table, false),
      3);
  // Puts the record set on position 1. The submit has to move through the rows to write them and
  // must come back here, which the position check after it confirms.
  table.MoveNext();  // the page shows the second row
  // The store only refers to the table, which lives on this test's stack. That is why the node is
  // removed at the end, before the table goes out of scope while the store lives on.
  ASSERT_TRUE(CQNSStore::SetObject("SES.ZT", &table, false, EStoreOwnership::Refer, m_store));
  // Here the columns count from 0, so "Z_2_0_EDIT" is the NAME of the third row.
  AddLayout("ZDESC", "edit", 0, "NAME");
  AddLayout("ZDESC", "combobox", 1, "UNIT");
  AddOutVar("Z_CONTENT", "ztable", "ZT", "ST", "", "ZDESC");
  CFormValueMap values = {
      {"Z_2_0_EDIT", "C"}, {"Z_0_1_COBX", "X"}, {"Z_3_0_EDIT", "none"}, {"QNSUBMITEVENT", "OK"}};
  Submit(values);
  EXPECT_EQ(table.GetPosition(), 1);
  table.GoTop();
  EXPECT_EQ(table.GetValueText("UNIT", nullptr, nullptr), "X");
  table.Move(2, kMoveAbsolute);
  EXPECT_EQ(table.GetValueText("NAME", nullptr, nullptr), "C");
  EXPECT_EQ(values.count("Z_2_0_EDIT") + values.count("Z_0_1_COBX"), 0u);
  // The table has rows 0 to 2. A cell for row 3 is not applied and stays in the map instead of
  // adding a row.
  EXPECT_EQ(values.count("Z_3_0_EDIT"), 1u);
  ASSERT_TRUE(CQNSStore::Remove("SES.ZT", m_store));
}

TEST_F(QNStorageSubmitTableTest, ZTableOnlyForTheSessionContext) {
  CSubmitTestZTable table;
  ASSERT_EQ(m_server.Select(CLunexString(CDBServer::kStandardName), "SELECT 'a' AS NAME", table, false), 1);
  ASSERT_TRUE(CQNSStore::SetObject("SES.ZT", &table, false, EStoreOwnership::Refer, m_store));
  AddLayout("ZDESC", "edit", 0, "NAME");
  // The same set-up as before except for the empty context in place of "ST"; this alone keeps the
  // cell from being written.
  AddOutVar("Z", "ztable", "ZT", "", "", "ZDESC");
  CFormValueMap values = {{"Z_0_0_EDIT", "A"}, {"a", "1"}, {"b", "2"}};
  Submit(values);
  EXPECT_EQ(table.GetValueText("NAME", nullptr, nullptr), "a");
  ASSERT_TRUE(CQNSStore::Remove("SES.ZT", m_store));
}

// ---- references of table cells ----

TEST_F(QNStorageSubmitTest, SubmitReferencesResolveToStorePaths) {
  // REF holds a path that is to be continued below the base path. BAD holds one that begins with
  // ROOT and would lead out of it, so resolving it has to fail.
  ASSERT_TRUE(CQNSStore::SetString("SES.T[0].REF", "AXIS.MOTOR", m_store));
  ASSERT_TRUE(CQNSStore::SetString("SES.T[0].BAD", "ROOT.CATALOG", m_store));
  const struct {
    const char* field;
    bool resolved;
    const char* path;
  } cases[] = {
      {"$AXIS.UNIT$", true, "SES.AXIS.UNIT"},
      {"$UNIT$", true, "SES.UNIT"},
      {"$REF$.UNIT", true, "SES.AXIS.MOTOR.UNIT"},
      {"$MISSING$.UNIT", false, ""},
      {"$BAD$.DEBUG", false, ""},
      {"UNIT", true, "SES.T[0].UNIT"},
      {"$", true, "SES.T[0].$"},
  };
  // A field wholly in dollar signs is taken below the base path. "$REF$.UNIT" first reads REF in
  // the row, gets "AXIS.MOTOR" and ends at SES.AXIS.MOTOR.UNIT. A plain field, and a lone "$",
  // stay below the row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // A preset text shows that the path is overwritten in both outcomes: after a failure it is
    // empty, so no earlier path can be used by mistake.
    CLunexString path = "before";
    EXPECT_EQ(ResolveSubmitReference(c.field, path, "SES", "SES.T[0]", m_store), c.resolved);
    EXPECT_EQ(path, c.path);
  }
}

// ---- technical values ----

// The invented unit tables: DIST_P keeps its numbers in km and knows m and mm.
class QNStorageSubmitTechvalueTest : public CTechvalueUnitTablesTest {
protected:
  void SetUp() override {
    // The base class has to come first, because it provides the connection on which the catalogue
    // tables are then created.
    CTechvalueUnitTablesTest::SetUp();
    for (const char* statement : kSubmitTestSchema)
      ASSERT_TRUE(m_server.Exec(m_connection, statement)) << statement;
  }
  void AddTechvalueEdit(const std::string& control, const std::string& unitControl,
                        const std::string& progVar) {
    // These rows share position 1, so a row with position 0 is read before all of them; the test
    // uses that for the unit control.
    ASSERT_TRUE(m_server.Exec(m_connection, "INSERT INTO OUT_VARS VALUES (1, 'DLG1', '" + control + "', '" +
                                                unitControl + "', 'TechVal_Edit', '" + progVar +
                                                "', '', 'DIST_P', '', '', '', '', '')"));
  }

  CQNSStore m_store;
};

TEST_F(QNStorageSubmitTechvalueTest, TechvalueEditStoresNumberWithTheSubmittedUnit) {
  AddTechvalueEdit("C_LEN", "U_LEN", "LEN");
  AddTechvalueEdit("C_STROKE", "U_STROKE", "STROKE");
  // U_NONE is not among the submitted values, which is the case where no unit arrives at all.
  AddTechvalueEdit("C_BASE", "U_NONE", "BASE");
  // The unit control is a control of its own; applying it first must not lose the unit.
  ASSERT_TRUE(
      m_server.Exec(m_connection,
                    "INSERT INTO OUT_VARS VALUES (0, 'DLG1', 'U_LEN', '', 'combobox', 'LEN_UNIT', '', '', "
                    "'', '', '', '', '')"));
  CFormValueMap values = {{"C_LEN", "12.5"},  {"U_LEN", "m"},    {"C_STROKE", "250"},
                          {"U_STROKE", "mm"}, {"C_BASE", "1.5"}, {"QNSUBMITEVENT", "OK"}};
  // The host may be null when no dialog part needs it.
  QNStorageSubmit submit(values, "SES", CQNSubmitServices{&m_store, &m_server, nullptr});
  const struct {
    const char* path;
    double value;
    const char* unit;
  } cases[] = {
      {"SES.LEN", 12.5, "m"},
      {"SES.STROKE", 250.0, "mm"},
      {"SES.BASE", 1.5, "km"},  // no unit submitted: the profile's base unit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    double value = 0.0;
    CLunexString unit;
    CLunexString profile;
    ASSERT_TRUE(CQNSStore::GetTechVal(c.path, value, unit, profile, m_store));
    // The number is stored as entered, next to its unit, and is not converted to the profile's
    // base: 12.5 with "m" stays 12.5 and does not become 0.0125.
    EXPECT_DOUBLE_EQ(value, c.value);
    EXPECT_EQ(unit, c.unit);
    EXPECT_EQ(profile, "DIST_P");
  }
  CLunexString unitText;
  // The unit control was also stored as a text of its own, so its value served both the combobox
  // and the technical value.
  EXPECT_TRUE(CQNSStore::GetString("SES.LEN_UNIT", unitText, m_store));
  EXPECT_EQ(unitText, "m");
}

// ---- hostile requests ----

// A value that looks like JSON is set from its text like any other: an existing node keeps its
// kind and reads the text ("[1, 2]" does not scan as "%d", so the int keeps its number), a new
// node becomes the text; nothing is parsed into a sub-tree and nothing runs.
TEST_F(QNStorageSubmitTest, JsonLookingValuesAreSetFromText) {
  ASSERT_TRUE(CQNSStore::SetInt("SES.NOTE", 7, m_store));
  ASSERT_TRUE(CQNSStore::SetString("SES.TITLE", "old", m_store));
  CFormValueMap values = {
      {"*.NOTE", "[1, 2]"},
      {"*.TITLE", "[1, 2]"},
      {"*.CFG", R"({"speed": 3000, "ops": ["a", {"b": true}]})"},
      {"*.CODE", R"({"x": (function(){ return 1; })()})"},
  };
  // Without a database no control is described, so what is checked next comes from the "*" names
  // alone.
  Submit(values, nullptr);
  EXPECT_EQ(Kind("SES.NOTE"), kNodeInt);
  EXPECT_EQ(Text("SES.NOTE"), "7");
  EXPECT_EQ(Kind("SES.TITLE"), kNodeText);
  EXPECT_EQ(Text("SES.TITLE"), "[1, 2]");
  EXPECT_EQ(Kind("SES.CFG"), kNodeText);
  EXPECT_EQ(Text("SES.CFG"), R"({"speed": 3000, "ops": ["a", {"b": true}]})");
  EXPECT_EQ(Text("SES.CODE"), R"({"x": (function(){ return 1; })()})");
  EXPECT_EQ(m_host.m_calls.size(), 2u);  // begin and finish, no assignment

  // A described control with an empty format is set from text the same way.
  AddOutVar("C_NOTE", "edit", "NOTE");
  // X1 and X2 are filler to reach three entries. "[3]" does not begin with a number either, so the
  // int keeps its 7.
  CFormValueMap described = {{"C_NOTE", "[3]"}, {"X1", ""}, {"X2", ""}};
  Submit(described);
  EXPECT_EQ(Kind("SES.NOTE"), kNodeInt);
  EXPECT_EQ(Text("SES.NOTE"), "7");
}

// The store's XML cannot hold C0 control characters: every applied value loses them (tab, CR and
// LF stay), and the log names the control.
TEST_F(QNStorageSubmitTest, ControlCharactersAreDroppedAndLogged) {
  AddOutVar("C_AREA", "textarea", "AREA");
  // The literal is split so that "c" is not read as a further hex digit of \x01, and the length 5
  // is given because the text contains a zero byte. Dropping the zero and the \x01 leaves "abc".
  CFormValueMap values = {{"*.A", CLunexString(std::string("a\0b\x01"
                                                           "c",
                                                           5))},
                          {"C_AREA", "x\ty\r\nz\x1B"},
                          {"*.PLAIN", "plain"}};
  Submit(values);
  EXPECT_EQ(Text("SES.A"), "abc");
  EXPECT_EQ(Text("SES.AREA"), "x\ty\r\nz");
  EXPECT_EQ(Text("SES.PLAIN"), "plain");
  const std::string log = StopLog();
  EXPECT_NE(log.find("[QNStorageSubmit: control \"*.A\": 2 control characters dropped]\n"), std::string::npos)
      << log;
  // Only the escape character counts here; the tab, CR and LF in the same value are kept and not
  // reported.
  EXPECT_NE(log.find("[QNStorageSubmit: control \"C_AREA\": 1 control characters dropped]\n"),
            std::string::npos);
}

// A name cannot drop control characters (it would address another node) and a store name holding
// one could not be saved: the control is refused, the session still saves.
TEST_F(QNStorageSubmitTest, NamesWithControlCharactersAreRefused) {
  // This name is on the allow-list with its control character, so its refusal shows that the
  // character check applies regardless of the list.
  Allow({"*R.PROJECT.A\x01"});
  // Five characters including the zero byte: without the length the name would end at "*.A" and be
  // applied as a plain control.
  CFormValueMap values = {{CLunexString(std::string("*.A\0B", 5)), "v"},
                          {"*.C\x1B", "v"},
                          {"*R.PROJECT.A\x01", "v"},
                          {"*.TAB\tNAME", "kept"}};
  const int childrenBefore = CQNSStore::GetCount("SES", m_store);
  Submit(values, nullptr);
  // Exactly one child is new, the name with the tab. The refused names have left no node behind,
  // not even under a shortened name.
  EXPECT_EQ(CQNSStore::GetCount("SES", m_store), childrenBefore + 1);
  EXPECT_EQ(Text("SES.TAB\tNAME"), "kept");
  EXPECT_FALSE(CQNSStore::Exists("PROJECT", m_store));
  CLunexString exported;
  // The export works only if no node name below SES holds a character that XML cannot carry.
  EXPECT_TRUE(CQNSirrXMLManager::ExportXML("SES", exported, m_store));
  // The log writes the control character as "?", so "*.A", the zero byte and "B" appear as
  // "*.A?B".
  EXPECT_NE(
      StopLog().find("[QNStorageSubmit: control \"*.A?B\" not applied: its name holds a control character]"),
      std::string::npos);
}

// A base path "*" or "ROOT" (or one holding such a segment) would put the page at the store's
// root: nothing is applied.
TEST_F(QNStorageSubmitTest, BasePathAtTheRootIsRefused) {
  // With a base path of "*" the dialog name would be read from the root. Setting it there means
  // that a missing dialog cannot be the reason why C_NAME is not applied.
  ASSERT_TRUE(CQNSStore::SetString("AKTUELLE_MASKE", "DLG1", m_store));
  AddOutVar("C_NAME", "edit", "NAME", "", "string");
  // "*" and "ROOT" parse to no keys at all. "ROOT.SES" would parse to plain SES, but is refused as
  // well because the segment itself is not accepted.
  for (const char* base : {"*", "ROOT", "ROOT.SES", "*.*"}) {
    SCOPED_TRACE(base);
    CFormValueMap values = {{"*.CATALOG.PORT", "1"}, {"C_NAME", "n"}, {"X", ""}};
    QNStorageSubmit submit(values, base, CQNSubmitServices{&m_store, &m_server, &m_host});
    // The refusal also holds for a control applied after construction, not only for those handled
    // by the constructor.
    EXPECT_FALSE(submit.ApplyControl("*.CATALOG.PORT", "2"));
    EXPECT_FALSE(CQNSStore::Exists("CATALOG", m_store));
    EXPECT_FALSE(CQNSStore::Exists("NAME", m_store));
    EXPECT_FALSE(CQNSStore::Exists("SES.NAME", m_store));
  }
  EXPECT_NE(
      StopLog().find("[QNStorageSubmit: base path \"ROOT\" not applied: it addresses the store's root]"),
      std::string::npos);
}

TEST_F(QNStorageSubmitTest, HostileAbsolutePathsAreRefusedAndLogged) {
  // The entry is compared as a whole name: neither the longer "*R.PROJECT.TITLE.X" nor the
  // lower-case "*r." form passes because of it.
  Allow({"*R.PROJECT.TITLE"});
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.DEBUG", "false", m_store));
  CFormValueMap values = {
      {"*R.CATALOG.DEBUG", "true"},     {"*R.PROJECT.TITLE.X", "near miss"}, {"*r.PROJECT.TITLE", "case"},
      {"*.ROOT.CATALOG.DEBUG", "true"}, {"*.X.ROOT.CATALOG.DEBUG", "true"},
  };
  Submit(values, nullptr);
  // Below SES, "*.ROOT.CATALOG.DEBUG" would give SES.ROOT.CATALOG.DEBUG. The parser drops
  // everything up to a ROOT in second place, which would end at this very node.
  EXPECT_EQ(Text("CATALOG.DEBUG"), "false");
  EXPECT_FALSE(CQNSStore::Exists("PROJECT", m_store));
  EXPECT_FALSE(CQNSStore::Exists("SES.X", m_store));
  const std::string log = StopLog();
  EXPECT_NE(
      log.find("[QNStorageSubmit: control \"*R.CATALOG.DEBUG\" not applied: absolute store paths are not "
               "allowed for it]"),
      std::string::npos)
      << log;
  EXPECT_NE(log.find("\"*R.PROJECT.TITLE.X\" not applied"), std::string::npos);
  EXPECT_NE(log.find("\"*.ROOT.CATALOG.DEBUG\" not applied: the name leads out of the base path"),
            std::string::npos);
  // Behind SES and X the ROOT would be the third segment and an ordinary name to the parser. The
  // submit refuses it all the same, wherever it stands in the name.
  EXPECT_NE(log.find("\"*.X.ROOT.CATALOG.DEBUG\" not applied"), std::string::npos);
}

TEST_F(QNStorageSubmitTest, HostileScriptNamesAreRefusedAndLogged) {
  Allow({"**.app.title"});
  CFormValueMap values = {
      {"**.app.quit().title", "x"},
      {"**.app.title\n[forged]", "x"},
      {"**.app.title", "allowed"},
  };
  Submit(values, nullptr);
  // Only the allow-listed name reaches the script engine.
  ASSERT_EQ(m_host.m_calls.size(), 3u);
  EXPECT_EQ(m_host.m_calls[2], "assign SES app title = allowed");
  const std::string log = StopLog();
  EXPECT_NE(log.find("\"**.app.quit().title\" not applied: script assignments are not allowed for it"),
            std::string::npos)
      << log;
  // A line break in a name cannot forge a log line.
  EXPECT_NE(log.find("\"**.app.title?[forged]\" not applied"), std::string::npos) << log;
}

TEST_F(QNStorageSubmitTest, NamesBelowAnEmptyBasePathAreRefused) {
  CFormValueMap values = {{"*.CATALOG.DEBUG", "true"}, {"a", "1"}, {"b", "2"}};
  // With an empty base path "*.CATALOG.DEBUG" would become CATALOG.DEBUG at the root of the store.
  // The submit has neither database nor host here, so the refusal depends on the base path alone.
  QNStorageSubmit submit(values, "", CQNSubmitServices{&m_store, nullptr, nullptr});
  EXPECT_FALSE(CQNSStore::Exists("CATALOG.DEBUG", m_store));
  EXPECT_NE(StopLog().find("\"*.CATALOG.DEBUG\" not applied: no base path to keep it below"),
            std::string::npos);
}

}  // namespace
