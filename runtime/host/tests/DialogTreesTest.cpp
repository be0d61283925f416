// DialogTreesTest.cpp - the tree and menu placeholders of the dialog-template expander over a
// fixture catalogue hierarchy, a store tree and a fixture folder.
#include "host/page/CXMLDialogVarsTransformer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/store/CQNSStore.h"
#include "host/tests/DialogExpansionTestSupport.h"

namespace {

// The hierarchy ROOT > A (> A1 > A11, A2), B; tree and menu definitions; item attributes.
constexpr const char* kTreesCatalogSql = R"sql(
CREATE TABLE SPRACHEN (id TEXT, ersatz_sprache TEXT);
INSERT INTO SPRACHEN VALUES ('de', ''), ('en', 'de');
CREATE TABLE QNTR_DICTIONARY (ID TEXT, de TEXT, en TEXT);
INSERT INTO QNTR_DICTIONARY VALUES ('ROOT', 'Wurzel', 'Root'), ('A', 'A & Co', 'A & Co');
INSERT INTO QNTR_DICTIONARY VALUES ('TXT_N1', 'Knoten', 'Node <1>');
CREATE TABLE SQL_STATEMENTS (id TEXT, sql_statement TEXT, DATENBANK TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('DLG_IN_VARS', 'SELECT * FROM DIALOG_ROWS WHERE DLG_ID = @DLG', '');
INSERT INTO SQL_STATEMENTS VALUES ('TREE_BESCHREIBUNG',
  'SELECT ITEMID, ATTR, VALUE FROM TREE_ATTRS WHERE TREE = @TREE ORDER BY rowid', '');
CREATE TABLE SQL_IN_VARS (SQL_ID TEXT, sql_in_var TEXT, prog_var TEXT, format TEXT, prog_context TEXT);
INSERT INTO SQL_IN_VARS VALUES ('DLG_IN_VARS', '@DLG', 'AKTUELLE_MASKE', 'text', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('TREE_BESCHREIBUNG', '@TREE', 'TreeID', 'text', 'MASKE');
CREATE TABLE DIALOG_ROWS (DLG_ID TEXT, VALUE_CTRL_ID TEXT, UNIT_CTRL_ID TEXT, PROG_VAR_USAGE TEXT,
  PROG_VAR TEXT, PROG_CONTEXT TEXT, FORMAT TEXT, STORE_VALUE TEXT, DESCRIPTION_ID TEXT);
INSERT INTO DIALOG_ROWS VALUES ('D1', 'T_CAT_CONTENT', '', 'tree', '', '', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'T_BAND_CONTENT', '', 'tree', '', '', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'T_FLAT_CONTENT', '', 'tree', '', '', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'T_OTHER_CONTENT', '', 'tree', '', '', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'T_CACHE_CONTENT', '', 'tree', '', '', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'T_UP2_CONTENT', '', 'tree', 'NAV', 'DATA', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'T_ALL_CONTENT', '', 'tree', 'NAV', 'DATA', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'T_BUTLAST_CONTENT', '', 'tree', 'NAV', 'DATA', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'T_FILES_CONTENT', '', 'tree', '', '', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'T''Q_CONTENT', '', 'tree', '', '', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'M_ALL_CONTENT', '', 'menu', '', '', '', '', '');
INSERT INTO DIALOG_ROWS VALUES ('D1', 'M_CHILD_CONTENT', '', 'menu', '', '', '', '', '');
CREATE TABLE TREE_DESCRIPTIONS (ID TEXT, ATTR TEXT, VALUE TEXT);
INSERT INTO TREE_DESCRIPTIONS VALUES ('T_CAT', 'XMLEXTRA_ATTR', 'x="1"');
INSERT INTO TREE_DESCRIPTIONS VALUES ('T_BAND', 'STARTNODE', 'A');
INSERT INTO TREE_DESCRIPTIONS VALUES ('T_BAND', 'LEVEL_LBOUND', '1');
INSERT INTO TREE_DESCRIPTIONS VALUES ('T_BAND', 'LEVEL_UBOUND', '2');
INSERT INTO TREE_DESCRIPTIONS VALUES ('T_FLAT', 'NODERELATION', 'TR_CHILD');
INSERT INTO TREE_DESCRIPTIONS VALUES ('T_OTHER', 'NODERELATION', 'TR_CHILD');
INSERT INTO TREE_DESCRIPTIONS VALUES ('T_OTHER', 'TREEID', 'OTHER');
INSERT INTO TREE_DESCRIPTIONS VALUES ('T_CACHE', 'STARTNODE', '$START$');
INSERT INTO TREE_DESCRIPTIONS VALUES ('T_UP2', 'CONTEXT', 'ST');
INSERT INTO TREE_DESCRIPTIONS VALUES ('T_UP2', 'LEVEL_UBOUND', '2');
INSERT INTO TREE_DESCRIPTIONS VALUES ('T_ALL', 'CONTEXT', 'ST');
INSERT INTO TREE_DESCRIPTIONS VALUES ('T_BUTLAST', 'CONTEXT', 'ST');
INSERT INTO TREE_DESCRIPTIONS VALUES ('T_BUTLAST', 'LEVEL_UBOUND', '-1');
INSERT INTO TREE_DESCRIPTIONS VALUES ('T_FILES', 'CONTEXT', 'FS');
INSERT INTO TREE_DESCRIPTIONS VALUES ('T_FILES', 'STARTNODE', '$PROGDIR$/docs');
INSERT INTO TREE_DESCRIPTIONS VALUES ('T''Q', 'CONTEXT', 'ST');
CREATE TABLE QNTR_MENUDESCRIPTIONS (QNCR_ID TEXT, QNCR_ATTR TEXT, QNCR_VALUE TEXT);
INSERT INTO QNTR_MENUDESCRIPTIONS VALUES ('M_ALL', 'ITEMLABEL_ATTR', 'NAME');
INSERT INTO QNTR_MENUDESCRIPTIONS VALUES ('M_CHILD', 'NODERELATION', 'TR_CHILD');
INSERT INTO QNTR_MENUDESCRIPTIONS VALUES ('M_CHILD', 'ITEMLABEL_ATTR', 'NAME');
CREATE TABLE TREE_ATTRS (TREE TEXT, ITEMID TEXT, ATTR TEXT, VALUE TEXT);
INSERT INTO TREE_ATTRS VALUES ('T_CAT', 'B', 'style', 'b');
INSERT INTO TREE_ATTRS VALUES ('T_ALL', 'n2', 'style', 'own');
INSERT INTO TREE_ATTRS VALUES ('T_ALL', 'n2', 'open', 'true');
INSERT INTO TREE_ATTRS VALUES ('T_ALL', 'SELECTED', 'style', 'selected');
CREATE TABLE QNTR_HIERARCHY (QNCR_PARENT TEXT, QNCR_CHILD TEXT, QNCR_SORT INTEGER, QNCR_INDEX INTEGER,
  QNCR_TYPE TEXT, QNCR_FLAG TEXT);
INSERT INTO QNTR_HIERARCHY VALUES ('ROOT', 'A', 1, 1, 'CLASS', ''), ('ROOT', 'B', 2, 2, 'CLASS', '');
INSERT INTO QNTR_HIERARCHY VALUES ('A', 'A1', 1, 3, 'CLASS', ''), ('A', 'A2', 2, 4, 'CLASS', '');
INSERT INTO QNTR_HIERARCHY VALUES ('A1', 'A11', 1, 5, 'CLASS', '');
CREATE TABLE QNTR_SHIERARCHY (QNCR_PARENT TEXT, QNCR_DESCENDANT TEXT, QNCR_DISTANCE INTEGER,
  QNCR_ISLEAVE INTEGER, QNCR_INDEX INTEGER);
INSERT INTO QNTR_SHIERARCHY VALUES ('ROOT', 'A', 1, 0, 1), ('ROOT', 'B', 1, 1, 2), ('ROOT', 'A1', 2, 0, 3);
INSERT INTO QNTR_SHIERARCHY VALUES ('ROOT', 'A2', 2, 1, 4), ('ROOT', 'A11', 3, 1, 5);
INSERT INTO QNTR_SHIERARCHY VALUES ('A', 'A1', 1, 0, 3), ('A', 'A2', 1, 1, 4), ('A', 'A11', 2, 1, 5);
INSERT INTO QNTR_SHIERARCHY VALUES ('A1', 'A11', 1, 1, 5);
)sql";

// Catalogue items of tree T: an element with children and a leaf (two blanks before onmouseover).
std::string CatalogueOpen(const std::string& tree, const std::string& node, const std::string& label,
                          const std::string& extra = "") {
  // Opens an element and leaves it open, so the expected text must add the closing "</treeitem>"
  // line itself. The label goes in as given, hence callers pass "A &amp; Co" already escaped. The
  // submit call repeats the prefixed ID: node A of T_CAT gives MyQNSubmit('T_CAT', 'T_CAT_A').
  // With an empty extra, one blank still stands before ">".
  return "<treeitem ID=\"" + tree + "_" + node + "\" label=\"" + label + "\" url=\"javascript: MyQNSubmit('" +
         tree + "', '" + tree + "_" + node + "');;\" onmouseover=\"makeHandcursor(this)\" " + extra + ">\r\n";
}
std::string CatalogueLeaf(const std::string& tree, const std::string& node, const std::string& label,
                          const std::string& extra = "") {
  // Self-closing form for a node under which nothing is shown. That depends on the relation and
  // level range as well as on the hierarchy: A is a leaf in T_FLAT but an open element in T_CAT.
  return "<treeitem ID=\"" + tree + "_" + node + "\" label=\"" + label + "\" url=\"javascript: MyQNSubmit('" +
         tree + "', '" + tree + "_" + node + "');;\"  onmouseover=\"makeHandcursor(this)\" " + extra +
         "/>\r\n";
}

// Fixture for the tests below, which compare the expanded text byte by byte, so blanks, tabs and
// "\r\n" in the expected strings matter. GoogleTest builds a new fixture object for each test;
// what one test writes through m_app or m_folder is set up in that test's own body.
class DialogTreesTest : public CDialogExpansionTest {
protected:
  DialogTreesTest() : CDialogExpansionTest(kTreesCatalogSql) {}

  // The store tree below "SN1.DATA.NAV[1].TREEOBJ": n1 > (n2 > n3), n4.
  void StoreNavigation() {
    // The path follows the dialog rows: PROG_CONTEXT "DATA" and PROG_VAR "NAV" of T_UP2, T_ALL and
    // T_BUTLAST lead to SN1.DATA.NAV[1]. Indexes count from 1, and a child is a further TREEOBJ[n]
    // below its parent's path.
    const struct {
      const char* path;
      const char* id;
      const char* text;
    } items[] = {
        {"SN1.DATA.NAV[1].TREEOBJ[1]", "n1", "TXT_N1"},
        {"SN1.DATA.NAV[1].TREEOBJ[1].TREEOBJ[1]", "n2", "two"},
        {"SN1.DATA.NAV[1].TREEOBJ[1].TREEOBJ[1].TREEOBJ[1]", "n3", "three"},
        {"SN1.DATA.NAV[1].TREEOBJ[2]", "n4", "four"},
    };
    // Only ID and TEXT are stored. A failed ASSERT_TRUE returns from this helper alone, so the
    // calling test would carry on with a partly filled store.
    for (const auto& item : items) {
      ASSERT_TRUE(CQNSStore::SetString(std::string(item.path) + ".ID", item.id));
      ASSERT_TRUE(CQNSStore::SetString(std::string(item.path) + ".TEXT", item.text));
    }
  }
};

// Covers four definitions over the same hierarchy: the whole tree, a level range below a start
// node, direct children only, and a tree id for which no related nodes are found.
TEST_F(DialogTreesTest, CatalogueTreesFollowTheRelation) {
  // "Root" is the English dictionary text for ROOT. A1, A2, A11 and B have no dictionary row, so
  // their own id is the expected label. The x="1" comes from the XMLEXTRA_ATTR row of T_CAT and is
  // repeated on every item of that tree.
  const std::string root = CatalogueOpen("T_CAT", "ROOT", "Root", "x=\"1\"");
  // Each item is indented by one tab per shown level, and a closing tag by as many tabs as its
  // opening tag: A11 lies three levels below ROOT and gets three tabs. In T_BAND the count starts
  // at the first level shown, so A1 has no tab. B in T_CAT also carries its TREE_ATTRS row, placed
  // after the common attribute and followed by a blank.
  const struct {
    const char* page;
    std::string expected;
  } cases[] = {
      {"$T_CAT_CONTENT$", root + "\t" + CatalogueOpen("T_CAT", "A", "A &amp; Co", "x=\"1\"") + "\t\t" +
                              CatalogueOpen("T_CAT", "A1", "A1", "x=\"1\"") + "\t\t\t" +
                              CatalogueLeaf("T_CAT", "A11", "A11", "x=\"1\"") + "\t\t</treeitem>\r\n\t\t" +
                              CatalogueLeaf("T_CAT", "A2", "A2", "x=\"1\"") + "\t</treeitem>\r\n\t" +
                              CatalogueLeaf("T_CAT", "B", "B", "x=\"1\" style=\"b\" ") + "</treeitem>\r\n"},
      // Levels 1 and 2 below A: A itself is left out, the level-2 node is a leaf.
      {"$T_BAND_CONTENT$", CatalogueOpen("T_BAND", "A1", "A1") + "\t" +
                               CatalogueLeaf("T_BAND", "A11", "A11") + "</treeitem>\r\n" +
                               CatalogueLeaf("T_BAND", "A2", "A2")},
      {"$T_FLAT_CONTENT$", CatalogueOpen("T_FLAT", "ROOT", "Root") + "\t" +
                               CatalogueLeaf("T_FLAT", "A", "A &amp; Co") + "\t" +
                               CatalogueLeaf("T_FLAT", "B", "B") + "</treeitem>\r\n"},
      // Flat relations find related nodes only in the tree "PRODUCTS".
      {"$T_OTHER_CONTENT$", CatalogueLeaf("T_OTHER", "ROOT", "Root")},
  };
  // The trace names the placeholder in a failure message, since all rows share one expectation
  // line.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.page);
    EXPECT_EQ(Build(row.page), row.expected);
  }
}

// Menus read their definition from QNTR_MENUDESCRIPTIONS, where ITEMLABEL_ATTR picks the attribute
// used as label.
TEST_F(DialogTreesTest, MenusShowTheirNodesLabelled) {
  CDataServer* server = m_app->GetDataServer();
  // Each of the six nodes gets a NAME that differs from its dictionary text and holds a "<". The
  // label "N<ROOT" in place of "Root" thus shows both that NAME is used and that it is escaped.
  for (const char* node : {"ROOT", "A", "B", "A1", "A2", "A11"})
    ASSERT_TRUE(server->GetContainer(node)->SetValueText("NAME", std::string("N<") + node, nullptr));
  // Unlike a catalogue tree, the submit call passes the bare node id: MyQNSubmit('M_ALL', 'A')
  // although the ID attribute is "M_ALL_A". The leaf flag is the caller's choice, because A has a
  // submenu in M_ALL but none in M_CHILD.
  const auto item = [](const std::string& menu, const std::string& node, bool leaf) {
    return "<MenuItem ID=\"" + menu + "_" + node + "\" label=\"" + Escaped("N<" + node) +
           "\" url=\"javascript: MyQNSubmit('" + menu + "', '" + node +
           "');\" icon=\"/varmikgifs/blank.gif\" " + (leaf ? "/>" : ">") + "\r\n";
  };
  // Depth first, siblings in sort order: A with its whole subtree comes before B. Tabs follow the
  // depth as in the trees.
  EXPECT_EQ(Build("$M_ALL_CONTENT$"), item("M_ALL", "ROOT", false) + "\t" + item("M_ALL", "A", false) +
                                          "\t\t" + item("M_ALL", "A1", false) + "\t\t\t" +
                                          item("M_ALL", "A11", true) + "\t\t</MenuItem>\r\n\t\t" +
                                          item("M_ALL", "A2", true) + "\t</MenuItem>\r\n\t" +
                                          item("M_ALL", "B", true) + "</MenuItem>\r\n");
  // The children of the start node, without the start node.
  EXPECT_EQ(Build("$M_CHILD_CONTENT$"), item("M_CHILD", "A", true) + item("M_CHILD", "B", true));
}

TEST_F(DialogTreesTest, StoreTreesStopAtTheLevelBound) {
  StoreNavigation();
  // The attributes argument brings its own blank at both ends. Without attributes the ">" follows
  // the url directly, unlike in the catalogue items.
  const auto open = [](const char* tree, const char* id, const std::string& label,
                       const char* attributes = "") {
    return std::string("<treeitem ID=\"") + tree + "_" + id + "\" label=\"" + label +
           "\" url=\"javascript: qnSubmit(this);\"" + attributes + ">\r\n";
  };
  const auto leaf = [](const char* tree, const char* id, const std::string& label) {
    return std::string("<treeitem ID=\"") + tree + "_" + id + "\" label=\"" + label +
           "\" url=\"javascript: qnSubmit(this);\" />\r\n";
  };
  // The stored text TXT_N1 is a dictionary key and is replaced by its English text, then escaped.
  // "two", "three" and "four" have no dictionary row and appear as stored.
  const std::string node1 = Escaped("Node <1>");
  // The tree is three levels deep. Bound 2 drops n3, yet n2 keeps its separate opening and closing
  // tags because it has a child in the store. Bound -1 expects the same shape: 3 - 1 = 2 levels.
  // T_ALL has no bound and reaches n3, which is a leaf.
  const struct {
    const char* page;
    std::string expected;
  } cases[] = {
      {"$T_UP2_CONTENT$", open("T_UP2", "n1", node1) + "\t" + open("T_UP2", "n2", "two") +
                              "\t</treeitem>\r\n" + "</treeitem>\r\n" + leaf("T_UP2", "n4", "four")},
      {"$T_ALL_CONTENT$", open("T_ALL", "n1", node1) + "\t" +
                              open("T_ALL", "n2", "two", " style=\"own\" open=\"true\" ") + "\t\t" +
                              leaf("T_ALL", "n3", "three") + "\t</treeitem>\r\n" + "</treeitem>\r\n" +
                              leaf("T_ALL", "n4", "four")},
      {"$T_BUTLAST_CONTENT$", open("T_BUTLAST", "n1", node1) + "\t" + open("T_BUTLAST", "n2", "two") +
                                  "\t</treeitem>\r\n" + "</treeitem>\r\n" + leaf("T_BUTLAST", "n4", "four")},
  };
  // Must run before SELECTED is set further down, as the T_ALL row expects n2 with its own
  // attributes.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.page);
    EXPECT_EQ(Build(row.page), row.expected);
  }
  // DEPTH is not written by StoreNavigation; it appears in the store as a result of the expansions
  // above. Levels count from 1 at n1, so n3 has 3.
  int depth = 0;
  EXPECT_TRUE(CQNSStore::GetInt("SN1.DATA.NAV[1].TREEOBJ[1].TREEOBJ[1].TREEOBJ[1].DEPTH", depth));
  EXPECT_EQ(depth, 3);

  // The selected item takes the attributes of "SELECTED" instead of its own.
  ASSERT_TRUE(CQNSStore::SetString("SN1.TREE.SELECTED", "n2"));
  // The expected tag ends right after style="selected", so open="true" from n2's own rows must be
  // gone too, not merely overridden. Searching for this one tag leaves the rest of the tree
  // unchecked here.
  EXPECT_NE(Build("$T_ALL_CONTENT$").find(open("T_ALL", "n2", "two", " style=\"selected\" ")),
            std::string::npos);
}

// The start node $PROGDIR$/docs is expected to resolve to the docs folder inside m_folder.
TEST_F(DialogTreesTest, FolderTreesListFilesWithTheirSizes) {
  // One file with a known size and one of zero bytes, a level deeper, cover both forms of the size
  // label.
  m_folder.Write("docs/a.txt", std::string(1234, 'x'));
  m_folder.Write("docs/sub/empty.txt", "");
  const std::string display = Escaped(m_folder.PathOf("docs"));
  // The whole ID, prefix and path together, goes through MakeFileNameSafe, which changes the
  // string in place. The path handed in is the already escaped one.
  const auto id = [](std::string path) {
    CLunexString safe("T_FILES_" + path);
    MakeFileNameSafe(safe);
    return std::string(safe);
  };
  const auto folder = [&id](const std::string& path, const std::string& label) {
    return "<treeitem ID=\"" + id(path) + "\" label=\"" + label +
           "\" url=\"\" onmouseover=\"makeHandcursor(this)\" >\r\n";
  };
  // A file opens in a window instead of submitting, while a folder has an empty url. Backslashes
  // become slashes in the url only; the ID is made from the path as passed.
  const auto file = [&id](const std::string& path, const std::string& label) {
    std::string url = "window.open('" + path + "', 'Docs', 'width=620 height=600 toolbar=no resizable=yes')";
    for (char& ch : url) ch = ch == '\\' ? '/' : ch;
    return "<treeitem ID=\"" + id(path) + "\" label=\"" + label + "\" url=\"" + url +
           "\"  onmouseover=\"makeHandcursor(this)\" />\r\n";
  };
  // The separators are mixed on purpose of an exact match: "\\sub" for the folder but
  // "/sub\\empty.txt" for the file in it. The empty file shows no number at all, only "( Bytes)".
  EXPECT_EQ(Build("$T_FILES_CONTENT$"),
            folder(display, display) + "\t" + file(display + "\\a.txt", "a.txt (1234 Bytes)") + "\t" +
                folder(display + "\\sub", "sub") + "\t\t" +
                file(display + "/sub\\empty.txt", "empty.txt ( Bytes)") + "\t</treeitem>\r\n</treeitem>\r\n");
}

// A quote in the tree id stays inside the literal: the definition is found (an empty store
// tree), not lost to a broken query (the default, the whole catalogue tree).
TEST_F(DialogTreesTest, TreeIdsReachTheDefinitionQueryAsLiterals) {
  // The brackets are plain page text that must survive, so "[]" shows that the placeholder alone
  // vanished. The dialog row for this id doubles the quote in SQL, which stores it as T'Q_CONTENT.
  EXPECT_EQ(Build("[$T'Q_CONTENT$]"), "[]");
}

TEST_F(DialogTreesTest, TheTreeCacheStaysInsideItsFolder) {
  const std::filesystem::path cache = m_folder.PathOf("cache");
  std::filesystem::create_directories(cache);
  // TREECACHE.VALUE.PATH on PRGDOCS tells the expander which folder receives the cache files.
  CQNContainer* documents = m_app->GetDataServer()->GetContainer("PRGDOCS");
  ASSERT_TRUE(documents->SetValueText("TREECACHE.VALUE.PATH", cache.string(), nullptr));
  // The start node comes from the store, so a page can make it anything.
  ASSERT_TRUE(CQNSStore::SetString("SN1.START", "../../evil"));
  const std::string built = Build("$T_CACHE_CONTENT$");
  // The start node has no catalogue entry, yet it still yields a single leaf with its id as label.
  // The ID attribute keeps the dots and slashes; just the file name is cleaned.
  EXPECT_EQ(built, CatalogueLeaf("T_CACHE", "../../evil", "../../evil"));
  // The start node is part of the file name, with its dots and slashes gone. The file holds the
  // built text plus one more newline.
  EXPECT_EQ(m_folder.Read("cache/T_CACHE__evil.txt"), built + "\n");
  // Checks one and two levels above the cache folder. The second is where "../../evil" would lead
  // when followed from the cache folder.
  EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("evil.txt")));
  EXPECT_FALSE(std::filesystem::exists(cache.parent_path().parent_path() / "evil.txt"));

  // A cached text is the tree, without building it again.
  ASSERT_TRUE(documents->SetValueText("TREECACHE.CONTENT", "<cached/>", nullptr));
  // The content differs from the text built before, so getting it back unchanged proves that it
  // took precedence over a new build.
  EXPECT_EQ(Build("$T_CACHE_CONTENT$"), "<cached/>");
}

}  // namespace
