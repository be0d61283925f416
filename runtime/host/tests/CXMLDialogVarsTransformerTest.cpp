// CXMLDialogVarsTransformerTest.cpp - dialog-template expansion in a running application over an
// SQLite catalogue database: the dispatcher's kinds, the pass bound, the onload hook, the
// registries, and what submitted and stored data may not do.
#include "host/page/CXMLDialogVarsTransformer.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "catalogue/search/CQNSProfileXMLBuilder.h"
#include "catalogue/store/CQNSStore.h"
#include "configurator/builders/CFGXMLBuilder.h"
#include "foundation/web/GuiText.h"
#include "host/app/CQuindleUIApp.h"
#include "host/page/CXMLBuilder.h"
#include "host/tests/DialogExpansionTestSupport.h"
#include "host/tests/HostTestSupport.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "script/engine/eval/ExecContext.h"

namespace {

// The catalogue database: languages and texts, the stored statements the expansion runs, the
// input variables of dialog "D1", default data values and relational operators.
constexpr const char* kDialogCatalogSql = R"sql(
CREATE TABLE SPRACHEN (id TEXT, ersatz_sprache TEXT);
INSERT INTO SPRACHEN VALUES ('de', ''), ('en', 'de');
CREATE TABLE QNTR_DICTIONARY (ID TEXT, de TEXT, en TEXT);
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_TITLE', 'Titel', 'Title');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MARKUP', '<x>', '<x> & "q"');
CREATE TABLE SQL_STATEMENTS (id TEXT, sql_statement TEXT, DATENBANK TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('DLG_IN_VARS', 'SELECT * FROM DIALOG_ROWS WHERE DLG_ID = @DLG', '');
INSERT INTO SQL_STATEMENTS VALUES ('DEFAULT_DATA_VALUE',
  'SELECT * FROM DEFAULTS WHERE prog_context = @PATH AND prog_var = @VARIABLE', '');
INSERT INTO SQL_STATEMENTS VALUES ('DEFAULT_BY_SQL', 'SELECT 7.25', '');
CREATE TABLE SQL_IN_VARS (SQL_ID TEXT, sql_in_var TEXT, prog_var TEXT, format TEXT, prog_context TEXT);
INSERT INTO SQL_IN_VARS VALUES ('DLG_IN_VARS', '@DLG', 'AKTUELLE_MASKE', 'text', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('DEFAULT_DATA_VALUE', '@PATH', 'PATH', 'text', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('DEFAULT_DATA_VALUE', '@VARIABLE', 'VARIABLE', 'text', 'MASKE');
CREATE TABLE DIALOG_ROWS (DLG_ID TEXT, VALUE_CTRL_ID TEXT, UNIT_CTRL_ID TEXT, PROG_VAR_USAGE TEXT,
  PROG_VAR TEXT, PROG_CONTEXT TEXT, FORMAT TEXT, STORE_VALUE TEXT, DESCRIPTION_ID TEXT);
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_STOCK', '', 'value', 'ITEM', 'STOCK', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_STOCK_LOWER', '', 'value', 'ITEM', 'stock', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_XML', '', 'value', 'MARKUP', 'DATA', '', '', 'XML');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_PLAIN', '', 'value', 'MARKUP', 'DATA', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_RAW', '', 'raw', 'EVIL', 'DATA', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_IMAGE', '', 'IMAGE', 'NO_PICTURE', 'DATA', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_NUM', '', 'value', 'NUM', 'DATA', '%.2f|-', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_ZERO', '', 'value', 'ZERO', 'DATA', '%.2f|-', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_INT', '', 'value', 'INT', 'DATA', 'int', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_AREA', '', 'TextArea', 'LINES', 'DATA', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_SELECT', '', 'table_select', 'ROW', 'DATA', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_FIELD', '', 'value', 'FIELD', 'maske', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_NEW', '', 'value', 'NEW_FIELD', 'MASKE', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_DEFAULT', '', 'value', 'DEF', 'DATA', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_DEFAULT_SQL', '', 'value', 'DEF_SQL', 'DATA', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_TABLE', '', 'dbtable', 'T', 'DATA', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'V_EXT', 'U1', 'TESTEXT', 'E', 'DATA', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D2', 'V_OTHER', '', 'value', 'ITEM', 'STOCK', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D2', 'V_CFG', '', 'CFGTABLE', 'NO_SUCH_CFG', '', '', '', '');
CREATE TABLE DEFAULTS (data_type TEXT, prog_context TEXT, prog_var TEXT, data_value TEXT, data_unit TEXT);
INSERT INTO DEFAULTS VALUES ('STRING', 'DATA', 'DEF', 'fallback', '');
INSERT INTO DEFAULTS VALUES ('SQLDOUBLE', 'DATA', 'DEF_SQL', 'DEFAULT_BY_SQL', '');
CREATE TABLE OPERATOREN (ID TEXT, SQL_REPR TEXT, TYPE TEXT);
INSERT INTO OPERATOREN VALUES ('EQ', '=', 'REL'), ('GE', '>=', 'REL'), ('PLUS', '+', 'MATH');
)sql";

// An extension that writes what it was given.
class CEchoExtension final : public IXMLBuilderExtension {
public:
  explicit CEchoExtension(int& deleted) : m_deleted(deleted) {}
  ~CEchoExtension() override { ++m_deleted; }
  bool Build(const CDlgInVarRow& row, const CLunexString& key, CLunexString& output, void*) override {
    output = "<ext key=\"" + key + "\" unit=\"" + row.unitControlId + "\" dialog=\"" + m_dialog + "\"/>";
    return true;
  }
  bool Submit(const CDlgInVarRow& row) override {
    m_submitted = row.variable;
    return row.variable != "refuse";
  }
  void Init(const CLunexString&, const CLunexString& dialogName,
            std::map<CLunexString, CLunexString>&) override {
    m_dialog = dialogName;
  }
  CLunexString m_dialog;
  CLunexString m_submitted;

private:
  int& m_deleted;
};

class CXMLDialogVarsTransformerTest : public CDialogExpansionTest {
protected:
  CXMLDialogVarsTransformerTest() : CDialogExpansionTest(kDialogCatalogSql) {}
};

TEST_F(CXMLDialogVarsTransformerTest, PlaceholdersExpandByKind) {
  ASSERT_TRUE(CQNSStore::SetString("STOCK.ITEM", "from-root"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.stock.ITEM", "from-session"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.MARKUP", "<i>a</i>"));
  ASSERT_TRUE(CQNSStore::SetDouble("SN1.DATA.NUM", 2.5));
  ASSERT_TRUE(CQNSStore::SetDouble("SN1.DATA.ZERO", 0.0));
  ASSERT_TRUE(CQNSStore::SetInt("SN1.DATA.INT", 7));
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.LINES", "a\r\nb"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.ROW", "4"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.PATH.TO", "<p>"));
  m_variables["FIELD"] = "set by a script";
  m_variables["TAG"] = "<i>";
  m_variables["LEVEL1"] = "[$$TAG$$]";
  const struct {
    const char* page;
    std::string expected;
  } cases[] = {
      {"a$$b ~~", "a$b ~"},
      {"$TEXT_TITLE$", "Title"},
      {"$TEXT_MARKUP$", Escaped("<x> & \"q\"")},
      {"$NO SUCH TEXT$", "NO SUCH TEXT"},
      {"$V_STOCK$|$V_STOCK_LOWER$", "from-root|from-session"},
      {"$V_XML$|$V_PLAIN$", "<i>a</i>|" + Escaped("<i>a</i>")},
      {"$V_NUM$|$V_ZERO$|$V_INT$", "2.50|-|7"},
      {"$V_AREA$", "a\\r\\nb"},
      {"$V_SELECT$", "V_SELECT_4"},
      {"$V_IMAGE$", "space.gif"},
      {"$V_FIELD$|$FIELD$", "set by a script|set by a script"},
      {"$V_DEFAULT$|$V_DEFAULT_SQL$", "fallback|7.25"},
      {"$*.PATH.TO$|$*.$", Escaped("<p>") + "|*."},
      {"$LEVEL1$", "[<i>]"},
      {"$**.('<' + 'i>')$|$***.('<' + 'i>')$|${ 6 * 7 }$", Escaped("<i>") + "|<i>|42"},
      // Content built elsewhere answers false: the placeholder stays.
      {"$V_TABLE$", "$V_TABLE$"},
      // Another dialog's rows are not this dialog's.
      {"$V_OTHER$", "V_OTHER"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.page);
    EXPECT_EQ(Build(row.page), row.expected);
  }
  // The default data values were stored, and the flag of the default write is back at 0.
  CLunexString text;
  EXPECT_TRUE(CQNSStore::GetString("SN1.DATA.DEF", text));
  EXPECT_EQ(text, "fallback");
  int flag = -1;
  EXPECT_TRUE(CQNSStore::GetInt("TEMP.DEFAULT_SQL_VALUE", flag));
  EXPECT_EQ(flag, 0);
  // A row of the mask creates its variable when it is missing.
  EXPECT_EQ(Build("[$V_NEW$]"), "[]");
  EXPECT_EQ(m_variables.count("NEW_FIELD"), 1u);
  CQNSStore::RemoveIfPresent("TEMP");
}

TEST_F(CXMLDialogVarsTransformerTest, TextKeysFollowTheSessionLanguages) {
  ASSERT_TRUE(CQNSStore::SetString("SN1.QNCURRENTLANGUAGE", "de"));
  EXPECT_EQ(Build("$TEXT_TITLE$ $CHARSET$"), "Titel ");
  EXPECT_EQ(m_app->GetCurrentLanguage(), "de");
  EXPECT_EQ(m_variables["QNCURRENTLANGUAGE"], "de");
  // The GUI language wins for text keys.
  ASSERT_TRUE(CQNSStore::SetString("SN1.QNCURRENTGUILANGUAGE", "en"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ENCODING.SCREEN", "ISO-8859-1"));
  EXPECT_EQ(Build("$TEXT_TITLE$ $CHARSET$ $appencoding$"), "Title ISO-8859-1 ISO-8859-1");
  EXPECT_FALSE(IsGuiTextUtf8Screen());
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ENCODING.SCREEN", "UTF-8"));
  // Built only for the encoding it records; the text is not checked here.
  (void)Build("x");
  EXPECT_TRUE(IsGuiTextUtf8Screen());
  SetGuiTextUtf8Screen(false);
}

// Each level's value produces the next level's placeholder only for the next pass.
TEST_F(CXMLDialogVarsTransformerTest, DollarPassesStopAfterEleven) {
  const auto chain = [this](int levels) {
    for (int i = 1; i < levels; ++i)
      m_variables['L' + std::to_string(i)] = "$$L" + std::to_string(i + 1) + "$$";
    m_variables["L" + std::to_string(levels)] = "end";
  };
  chain(11);
  EXPECT_EQ(Build("$L1$"), "end");
  chain(12);
  EXPECT_EQ(Build("$L1$"), "$L12$");
}

TEST_F(CXMLDialogVarsTransformerTest, SubmittedAndStoredTextNeverRuns) {
  // The template's own expressions do run: the probes below would see their files.
  (void)Build("${writefile('ran', 'y')}$");
  ASSERT_TRUE(WorkFileExists("ran"));

  const std::string expression = "$**.writefile('x','y')$";
  const std::string block = "${writefile('x','y')}$";
  const struct {
    const char* name;
    std::string value;
    bool submitted;
    const char* page;
    std::string expected;
  } cases[] = {
      // Submitted values show as typed: escaped, with no marker left to form a placeholder.
      {"FIELD", expression, true, "$FIELD$", Escaped(expression)},
      {"FIELD", block, true, "$FIELD$", Escaped(block)},
      {"FIELD", "\"/><script>", true, "$V_FIELD$", Escaped("\"/><script>")},
      // Values a script set go in as they are, and their expressions still never run.
      {"FIELD", expression, false, "$FIELD$", expression},
      {"FIELD", block, false, "$V_FIELD$", block},
      {"FIELD", "~**.writefile('x','y')~", false, "$FIELD$", "~**.writefile('x','y')~"},
      {"FIELD", "$$***.writefile('x','y')$$", false, "$FIELD$", "$***.writefile('x','y')$"},
      {"FIELD", "<b>", false, "$FIELD$", "<b>"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.value);
    m_requestNames.clear();
    if (row.submitted) {
      Submit(row.name, row.value);
    } else {
      m_variables[row.name] = row.value;
    }
    EXPECT_EQ(Build(row.page), row.expected);
  }
  EXPECT_EQ(Escaped(expression).find('$'), std::string::npos);

  // A store value shown raw runs nothing either; text keys in it are still expanded.
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.EVIL", "$***.writefile('x','y')$"));
  EXPECT_EQ(Build("$V_RAW$"), "$***.writefile('x','y')$");
  ASSERT_TRUE(CQNSStore::SetString("SN1.DATA.EVIL", "[$$TEXT_TITLE$$]"));
  EXPECT_EQ(Build("$V_RAW$"), "[Title]");
  EXPECT_FALSE(WorkFileExists("x"));
  EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("x")));
}

// Inside a running script, blocks run as functions of that script, and an expansion over the
// script's dialog variables knows which of them the request sent.
TEST_F(CXMLDialogVarsTransformerTest, ARunningScriptLendsItsContext) {
  QNBExecContext running(nullptr, "SN1", nullptr, "page");
  running.SetDialogVariables(&m_variables);
  QNB::TextSet submitted;
  running.SetRequestVariableNames(&submitted);
  m_variables["FIELD"] = "${writefile('x','y')}$";
  submitted.insert("FIELD");
  EXPECT_EQ(Build("${ return 'a' + 'b'; }$|$FIELD$", "D1", false), "ab|" + Escaped("${writefile('x','y')}$"));
  // A script that sets the variable takes its name out of the request names.
  running.SetScriptDialogVariable("FIELD", "<b>");
  EXPECT_EQ(Build("$FIELD$", "D1", false), "<b>");
  EXPECT_FALSE(WorkFileExists("x"));
}

TEST_F(CXMLDialogVarsTransformerTest, DialogOnloadGetsTheCollectedScript) {
  const std::string script = "addEvent(document, 'contextmenu', HandleCtrlRClick, false);";
  const struct {
    const char* page;
    bool added;
    std::string expected;
  } cases[] = {
      {"<dialog id=\"d\"><x/></dialog>", true, "<dialog id=\"d\" onload=\"" + script + "\"><x/></dialog>"},
      {"<dialog onload=\"init()\" id=\"d\">", true, "<dialog onload=\"init();" + script + "\" id=\"d\">"},
      {"<dialog id=\"d\"><x onload=\"a\"/>", true,
       "<dialog id=\"d\" onload=\"" + script + "\"><x onload=\"a\"/>"},
      {"<dialog onload=x>\"", false, "<dialog onload=x>\""},
      {"<page/>", false, "<page/>"},
      {"<dialog", false, "<dialog"},
  };
  ASSERT_TRUE(CQNSStore::SetBool("CATALOG.EDITDATASRC", true));
  for (const auto& row : cases) {
    SCOPED_TRACE(row.page);
    CXMLDialogVarsTransformer expander("SN1", m_variables, "D1", false);
    CLunexString text = row.page;
    EXPECT_EQ(expander.AddDialogOnload(text), row.added);
    EXPECT_EQ(text, row.expected);
  }
  // Build adds it too; without a script the text stays as it is.
  EXPECT_EQ(Build("<dialog>$TEXT_TITLE$</dialog>"), "<dialog onload=\"" + script + "\">Title</dialog>");
  ASSERT_TRUE(CQNSStore::SetBool("CATALOG.EDITDATASRC", false));
  CXMLDialogVarsTransformer expander("SN1", m_variables, "D1", false);
  CLunexString text = "<page/>";
  EXPECT_TRUE(expander.AddDialogOnload(text));
  EXPECT_EQ(text, "<page/>");
}

TEST_F(CXMLDialogVarsTransformerTest, RegisteredExtensionsBuildTheirKind) {
  int deleted = 0;
  auto* extension = new CEchoExtension(deleted);
  EXPECT_TRUE(CXMLDialogVarsTransformer::RegisterBuilderExtension("TESTEXT", extension));
  EXPECT_EQ(Build("$V_EXT$"), "<ext key=\"V_EXT\" unit=\"U1\" dialog=\"D1\"/>");
  CDlgInVarRow submitted;
  submitted.variable = "v";
  CDlgInVarRow refused;
  refused.variable = "refuse";
  EXPECT_TRUE(CXMLDialogVarsTransformer::SubmitToBuilderExtension("TESTEXT", submitted));
  EXPECT_EQ(extension->m_submitted, "v");
  EXPECT_FALSE(CXMLDialogVarsTransformer::SubmitToBuilderExtension("TESTEXT", refused));
  EXPECT_FALSE(CXMLDialogVarsTransformer::SubmitToBuilderExtension("NONE", submitted));
  // Names are compared as they are: another case is no extension.
  EXPECT_FALSE(CXMLDialogVarsTransformer::SubmitToBuilderExtension("testext", submitted));

  // Null removes the name without deleting; the application deletes what stays registered.
  EXPECT_TRUE(CXMLDialogVarsTransformer::RegisterBuilderExtension("TESTEXT", nullptr));
  EXPECT_EQ(Build("$V_EXT$"), "") << "an unknown kind is a plain value";
  EXPECT_EQ(deleted, 0);
  EXPECT_TRUE(CXMLDialogVarsTransformer::RegisterBuilderExtension("TESTEXT", extension));
  // The exit code does not matter to the test.
  (void)m_app->ExitInstance();
  EXPECT_EQ(deleted, 1);
  EXPECT_FALSE(CXMLDialogVarsTransformer::SubmitToBuilderExtension("TESTEXT", submitted));
  m_app.reset();
}

// The application registers the runtime's table builders and the configurator's grid at
// start-up. The grid is prepared with the page's session and builds the rows of its usage; a row
// naming no configuration gives what "ExternalConfig" gives (nothing here).
TEST_F(CXMLDialogVarsTransformerTest, TheConfiguratorGridBuildsItsRows) {
  for (const char* name : {"BOM", "SDBTABLE", "UNITTABLE", "TABLE_TRANSPOSED"}) {
    EXPECT_NE(CXMLDialogVarsTransformer::FindBuilderExtension(name), nullptr) << name;
  }
  auto* grid = dynamic_cast<CFGXMLBuilder*>(CXMLDialogVarsTransformer::FindBuilderExtension("CFGTABLE"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(Build("<t>$V_CFG$</t>", "D2"), "<t></t>");
  EXPECT_EQ(grid->GetSessionPath(), "SN1");
  EXPECT_EQ(grid->GetConfigurationId(), "NO_SUCH_CFG");
  EXPECT_NE(m_scope.LogText().find("\tBuilding XML (CFGXMLBuilder::OnTag) ...\n"), std::string::npos);
  CDlgInVarRow row;
  row.variable = "NO_SUCH_CFG";
  EXPECT_FALSE(CXMLDialogVarsTransformer::SubmitToBuilderExtension("CFGTABLE", row));
}

TEST_F(CXMLDialogVarsTransformerTest, SearchProfileBuildersAreCachedPerDialog) {
  CXMLDialogVarsTransformer expander("SN1", m_variables, "D1", false);
  EXPECT_EQ(expander.FindSearchProfileBuilder("D1", "P1"), nullptr);
  EXPECT_FALSE(expander.SubmitSearchProfileBuilders()) << "no builder for the dialog yet";
  CQNSProfileXMLBuilder* builder = expander.GetSearchProfileBuilder("D1", "P1");
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(expander.GetSearchProfileBuilder("D1", "P1"), builder);
  EXPECT_EQ(expander.FindSearchProfileBuilder("D1", "P1"), builder);
  EXPECT_EQ(expander.FindSearchProfileBuilder("D2", "P1"), nullptr);
  EXPECT_FALSE(expander.AddSearchProfileBuilder("D2", "P1", nullptr));
  EXPECT_TRUE(expander.SubmitSearchProfileBuilders());
  CXMLDialogVarsTransformer::DeleteSearchProfileBuilders();
  EXPECT_EQ(expander.FindSearchProfileBuilder("D1", "P1"), nullptr);
}

// The script built-ins reach the cache through the application: the mask is the dialog.
TEST_F(CXMLDialogVarsTransformerTest, TheApplicationHandsOutTheCachedBuilders) {
  EXPECT_EQ(m_app->GetSearchProfileBuilder("SN1", m_variables, "P1", "D1", false), nullptr);
  ISProfileXMLBuilder* made = m_app->GetSearchProfileBuilder("SN1", m_variables, "P1", "D1", true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(m_app->GetSearchProfileBuilder("SN1", m_variables, "P1", "D1", false), made);
  CXMLDialogVarsTransformer expander("SN1", m_variables, "D1", false);
  EXPECT_EQ(static_cast<ISProfileXMLBuilder*>(expander.FindSearchProfileBuilder("D1", "P1")), made);
  CXMLDialogVarsTransformer::DeleteSearchProfileBuilders();
}

TEST_F(CXMLDialogVarsTransformerTest, RelationalOperatorsComeFromTheCatalogue) {
  EXPECT_EQ(CXMLDialogVarsTransformer::GetRelationalOperatorSql("GE"), ">=");
  EXPECT_EQ(CXMLDialogVarsTransformer::GetRelationalOperatorSql("EQ"), "=");
  EXPECT_EQ(CXMLDialogVarsTransformer::GetRelationalOperatorSql("PLUS"), "PLUS") << "not relational";
  EXPECT_EQ(CXMLDialogVarsTransformer::GetRelationalOperatorSql("NONE"), "NONE");
}

TEST_F(CXMLDialogVarsTransformerTest, BuildFailsWithoutItsInputs) {
  CXMLBuilder builder;
  builder.SetDialogName("D1");
  builder.SetVariables(&m_variables);
  EXPECT_FALSE(builder.Build(m_folder.PathOf("missing.xml"), m_folder.PathOf("out.xml")));
  EXPECT_NE(m_scope.LogText().find("template not readable"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("out.xml")));
}

}  // namespace
