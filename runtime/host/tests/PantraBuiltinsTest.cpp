// PantraBuiltinsTest.cpp - pantraxmlparser, replacealiases, numbershape, selectoptions,
// copytablecolumns and copyitems called from a script, and the transform's table cells against the script
// method they replace.
#include "host/page/PantraBuiltins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "host/tests/HostTestSupport.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"

namespace {

// Three page scripts run in turn over one store and one folder. They show the three ways
// pantraxmlparser takes its names and hands back the page: as the method of an object, from a
// script's globals, and with the text kept in the object instead of a file.
TEST(PantraBuiltinsTest, TheScriptObjectNamesThePageAndLearnsTheNameWritten) {
  // The count expected is that of the built-ins these tests call, so adding or dropping one means
  // changing the 6.
  ASSERT_EQ(QNB::LinkHostBuiltins(), 6);
  CHostTestScope scope;
  CHostProgramFolder folder;
  // ExecScript gets a bare name such as "case" while the script lies in scripts/case.b of this
  // folder, so the working directory has to be the folder before a script runs.
  std::filesystem::current_path(folder.Path());
  // NAME and PATH of one index form a pair: a leading "/img" is exchanged for the path, so
  // "/img/a.png" comes back as "/srv/pictures/a.png".
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ALIAS[0].NAME", "img"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ALIAS[0].PATH", "/srv/pictures"));
  // The template page.xml is missing; its ".html" page stands in, and the ".xml" output becomes
  // ".html" too.
  folder.Write("templates/page.html", "<p>plain</p>");
  const std::string in = folder.PathOf("templates/page.xml");
  const std::string out = folder.PathOf("out/page.xml");
  std::filesystem::create_directories(folder.PathOf("out"));
  folder.Write(
      "scripts/case.b",
      "#mode(ecma)\n"
      "var page = {m_DialogId: 'START', m_pathInFile: '" +
          in + "', m_pathOutFile: '" + out +
          "'};\n"
          "page.run = function() { return pantraxmlparser(); };\n"
          "echo(page.run() + '|' + page.m_pathOutFile + '|' + replacealiases('/img/a.png', true));\n");
  {
    // Each run gets its own executer and its own text map, so the echo text compared belongs to
    // this script and not to an earlier one.
    QNBExecuter executer;
    QNB::TextMap texts;
    QNB::OBVal result;
    executer.ExecScript(result, &texts, "SN1", "case", nullptr);
    const std::string html = folder.PathOf("out/page.html");
    // The name appears twice because the built-in both returns the file it wrote and stores it in
    // m_pathOutFile. The script joins from left to right, so the member is read after the call has
    // changed it from page.xml to page.html.
    EXPECT_EQ(texts["ECHO_BUFFER"], html + "|" + html + "|/srv/pictures/a.png");
  }
  EXPECT_EQ(folder.Read("out/page.html"), "<p>plain</p>");

  // A page script sets the names as its own globals and calls the built-in at its top level.
  folder.Write("templates/top.xml", "<dialog id=\"d1\"><x/></dialog>");
  // The names are assigned without an object around them, so the built-in has to find them as
  // globals and write the output name back there. The ".htm" ending is kept, unlike the ".xml" one
  // above.
  folder.Write("scripts/top.b", "#mode(ecma)\nm_DialogId = 'START';\nm_pathInFile = '" +
                                    folder.PathOf("templates/top.xml") + "';\nm_pathOutFile = '" +
                                    folder.PathOf("out/top.htm") +
                                    "';\necho(pantraxmlparser() + '|' + m_pathOutFile);\n");
  // The placeholders take the element's attributes and the output of its children. The child x has
  // no mapping and adds nothing, so the div ends up empty.
  ASSERT_TRUE(CQNSStore::SetString("PANTRA.MAP_COMPONENTS.dialog", "<div %attributes%>%components%</div>"));
  // The setting keeps the output on one line, which the exact comparisons of the page text rely
  // on.
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.UI.FORMATOUTPUT", "false"));
  {
    QNBExecuter executer;
    QNB::TextMap texts;
    QNB::OBVal result;
    executer.ExecScript(result, &texts, "SN1", "top", nullptr);
    EXPECT_EQ(texts["ECHO_BUFFER"], folder.PathOf("out/top.htm") + "|" + folder.PathOf("out/top.htm"));
  }
  // The blank before the closing bracket comes from the attribute list, which leaves one after
  // each attribute it writes. Expected texts have to include it.
  EXPECT_EQ(folder.Read("out/top.htm"), "<div id=\"d1\" ></div>");

  // An object that keeps the page's text gets it in m_pageText, and no file is written.
  folder.Write("scripts/kept.b", "#mode(ecma)\nvar page = {m_DialogId: 'START', m_pathInFile: '" +
                                     folder.PathOf("templates/top.xml") + "', m_pathOutFile: '" +
                                     folder.PathOf("out/kept.htm") +
                                     "', m_keepPageText: true};\n"
                                     "page.run = function() { return pantraxmlparser(); };\n"
                                     "echo(page.run() + '|' + page.m_pageText);\n");
  {
    QNBExecuter executer;
    QNB::TextMap texts;
    QNB::OBVal result;
    executer.ExecScript(result, &texts, "SN1", "kept", nullptr);
    // The return value still names kept.htm although the text went to m_pageText, so a caller
    // can't take the returned name as proof of a file.
    EXPECT_EQ(texts["ECHO_BUFFER"], folder.PathOf("out/kept.htm") + "|<div id=\"d1\" ></div>");
  }
  EXPECT_FALSE(std::filesystem::exists(folder.PathOf("out/kept.htm")));
  // This looks for the line of the first run. It shows both names as the script gave them, still
  // ending in ".xml", so it records the request and not the files finally used.
  EXPECT_NE(scope.LogText().find("QNB_PantraXMLParser::Run() strInFile=" + in + " \tstrOutFile=" + out +
                                 " \tstrDialogId=START \tSessionPath()=SN1\n"),
            std::string::npos);
  // The store is reached through static calls and not through an object of this test, so the
  // mappings are taken out by hand to keep them from tests that run later.
  CQNSStore::RemoveIfPresent("PANTRA");
}

// The result is the position of the decimal sign, -1 for a number without one and -2 for a text
// that isn't a number up to the limit. A position of 0 is a valid answer, as ".5" shows, so
// callers have to test for a negative value and not for zero.
TEST(PantraBuiltinsTest, NumberShapeFindsTheDecimalSignOfALeadingNumber) {
  struct {
    const char* text;
    // How much of the text is looked at. "0.75 m/s" with 4 stops before the unit and gives 1. A
    // limit past the end counts as the end, so "7.5" with 9 still gives 1, while a negative one
    // gives -2.
    int limit;
    // An exponent needs something after its letter: "2E+" counts as a number without a decimal
    // sign and gives -1, but "1e" gives -2. A second separator, even inside the exponent as in
    // "1,5e3.2", also gives -2.
    int shape;
  } const cases[] = {
      {"0.75", 4, 1},       {"0.75 m/s", 4, 1}, {"-12,5", 5, 3},    {"+3", 2, -1},
      {"1500", 4, -1},      {"1.5e-3", 6, 1},   {"2E+", 3, -1},     {"1e", 2, -2},
      {"e5", 2, -2},        {"-", 1, -2},       {"", 0, -2},        {".5", 2, 0},
      {"3.1.0", 5, -2},     {"SMP080", 6, -2},  {"1,5e3.2", 7, -2}, {"12 \xc3\xa9", 2, -1},
      {"1\xc3\xa9", 3, -2}, {"7.5", 9, 1},      {"7.5", -1, -2},
  };
  CHostTestScope scope;
  CHostProgramFolder folder;
  std::filesystem::current_path(folder.Path());
  std::string script = "#mode(ecma)\nvar shown = '';\n";
  // The text goes between single quotes in the script as it stands, so a new row can't hold a
  // quote or a backslash without escaping added here.
  for (const auto& row : cases)
    script += std::string("shown = shown + numbershape('") + row.text + "', " + std::to_string(row.limit) +
              ") + '|';\n";
  script += "echo(shown);\n";
  folder.Write("scripts/shape.b", script);
  QNBExecuter executer;
  QNB::TextMap texts;
  QNB::OBVal result;
  executer.ExecScript(result, &texts, "SN1", "shape", nullptr);
  std::string expected;
  // The expected list is built from the same rows in the same order, so a wrong shape is traced to
  // its row by its place between the bars.
  for (const auto& row : cases) expected += std::to_string(row.shape) + "|";
  EXPECT_EQ(texts["ECHO_BUFFER"], expected);
}

// Every call passes a comma as the decimal sign. That turns "0.5 mm" into "0,5 mm" and leaves
// "SMP080" alone, since it doesn't begin with a number.
TEST(PantraBuiltinsTest, SelectOptionsListsTheEntriesWithTheChosenOneSelected) {
  struct {
    // Entries are parted by "|" and each is split at its first "=", so "a=b=c" has the value "a"
    // and the text "b=c". A bar at the end closes the last entry and adds no empty option, and an
    // empty list gives no options at all.
    const char* items;
    // Compared with the entry's value and not its text. An empty choice therefore selects the
    // entry whose value is empty.
    const char* selected;
    bool units;
    const char* options;
  } const cases[] = {
      // Texts show their leading number in the sign; a value without a text shows the value.
      {"1=0.5 mm|2=SMP080|3", "2", false,
       "<option value=\"1\">0,5 mm</option><option value=\"2\" selected>SMP080</option>"
       "<option value=\"3\">3</option>"},
      // A unit box: a unit without a text of its own, or whose text is its value, shows a dash.
      {"37=Nm|64=64|5", "5", true,
       "<option value=\"37\">Nm</option><option value=\"64\">\xe2\x80\x93</option>"
       "<option value=\"5\" selected>\xe2\x80\x93</option>"},
      // Empty entries and a text holding "=" are kept as they come.
      {"|a=b=c|", "", false, "<option value=\"\" selected></option><option value=\"a\">b=c</option>"},
      {"", "", false, ""},
  };
  CHostTestScope scope;
  CHostProgramFolder folder;
  std::filesystem::current_path(folder.Path());
  std::string script = "#mode(ecma)\n";
  // The echoes of one script run add up in a single buffer, so a "#" after each call keeps the
  // rows apart, including the last one, which yields nothing.
  for (const auto& row : cases)
    script += std::string("echo(selectoptions('") + row.items + "', '" + row.selected + "', " +
              (row.units ? "true" : "false") + ", ',') + '#');\n";
  folder.Write("scripts/options.b", script);
  QNBExecuter executer;
  QNB::TextMap texts;
  QNB::OBVal result;
  executer.ExecScript(result, &texts, "SN1", "options", nullptr);
  std::string expected;
  for (const auto& row : cases) expected += std::string(row.options) + "#";
  EXPECT_EQ(texts["ECHO_BUFFER"], expected);
}

// The rows are copied while a row's first cell holds a text; each copy has its row's userdata and
// style and the cells in the order given ("N" the row's number), a missing cell as the empty
// text. The paths start at the session, as getstring's do.
TEST(PantraBuiltinsTest, CopyTableColumnsCopiesTheRowsWithTheirCellsInTheOrderGiven) {
  CHostTestScope scope;
  CHostProgramFolder folder;
  std::filesystem::current_path(folder.Path());
  // The last row has an empty first cell but text in the others. It shows that the first cell
  // alone decides where the table ends.
  const char* const cells[][3] = {{"SMP080", "", "0.75"}, {"SMP100", "fan", "1,5"}, {"", "after", "the end"}};
  for (int row = 0; row < 3; ++row) {
    const std::string drive = "SN1.LIST.DRIVES[" + std::to_string(row) + "]";
    ASSERT_TRUE(CQNSStore::SetString(drive + ".userdata", "u" + std::to_string(row)));
    // One row has a style and the other has none, so the copy of a missing style is covered as
    // well.
    if (row == 1) {
      ASSERT_TRUE(CQNSStore::SetString(drive + ".style", "tabBorder"));
    }
    for (int column = 0; column < 3; ++column) {
      if (row == 0 && column == 1) continue;  // a cell the row lacks
      ASSERT_TRUE(
          CQNSStore::SetString(drive + ".ATTRIBUTE[" + std::to_string(column) + "]", cells[row][column]));
    }
  }
  // The order gives four target columns from three source cells: the row's number, then cells 2, 1
  // and 0. The bar at the end adds no fifth column, which the last check confirms.
  folder.Write("scripts/copy.b",
               "#mode(ecma)\n"
               "echo(copytablecolumns('LIST.DRIVES', 'SHOWN.DRIVES', 'N|2|1|0|'));\n");
  QNBExecuter executer;
  QNB::TextMap texts;
  QNB::OBVal result;
  executer.ExecScript(result, &texts, "SN1", "copy", nullptr);
  EXPECT_EQ(texts["ECHO_BUFFER"], "2");
  // The fallback "?" separates a node that is absent from one that holds an empty text; a plain
  // empty fallback would hide the difference.
  const auto shown = [](const std::string& path) {
    return CQNSStore::GetStringOr("SN1.SHOWN.DRIVES" + path, "?");
  };
  // Row numbers start at 0. The style and the cell that the source row lacks come out as empty
  // nodes and not as "?", so the copy does create them.
  EXPECT_EQ(shown("[0].userdata") + "|" + shown("[0].style") + "|" + shown("[0].ATTRIBUTE[0]") + "|" +
                shown("[0].ATTRIBUTE[1]") + "|" + shown("[0].ATTRIBUTE[2]") + "|" + shown("[0].ATTRIBUTE[3]"),
            "u0||0|0.75||SMP080");
  EXPECT_EQ(shown("[1].userdata") + "|" + shown("[1].style") + "|" + shown("[1].ATTRIBUTE[0]") + "|" +
                shown("[1].ATTRIBUTE[1]") + "|" + shown("[1].ATTRIBUTE[2]") + "|" + shown("[1].ATTRIBUTE[3]"),
            "u1|tabBorder|1|1,5|fan|SMP100");
  // The row that ends the copying leaves no node behind, not even an empty one.
  EXPECT_FALSE(CQNSStore::Exists("SN1.SHOWN.DRIVES[2]"));
  EXPECT_FALSE(CQNSStore::Exists("SN1.SHOWN.DRIVES[0].ATTRIBUTE[4]"));
}

// The entries are joined while an entry has an id (one without a text gives "id="), stored where
// setstring would store them, and counted.
TEST(PantraBuiltinsTest, CopyItemsJoinsTheEntriesOfAStoredList) {
  CHostTestScope scope;
  CHostProgramFolder folder;
  std::filesystem::current_path(folder.Path());
  ASSERT_TRUE(CQNSStore::SetString("SN1.PAGE.TYPES[0].id", "1"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.PAGE.TYPES[0].text", "SMP080 0.5"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.PAGE.TYPES[1].id", "2"));
  // An id that is present but empty still counts as an entry and gives "=a=b". What ends the list
  // is an id node that doesn't exist, as in entry 3, whose text is therefore left out.
  ASSERT_TRUE(CQNSStore::SetString("SN1.PAGE.TYPES[2].id", ""));
  ASSERT_TRUE(CQNSStore::SetString("SN1.PAGE.TYPES[2].text", "a=b"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.PAGE.TYPES[3].text", "after the end"));
  // The second argument is the name and the third the node it goes under, so the first call writes
  // SN1.TEMP.ITEMS. The second call reads a list that doesn't exist.
  folder.Write("scripts/items.b",
               "#mode(ecma)\n"
               "echo(copyitems('PAGE.TYPES', 'ITEMS', 'TEMP'));\n"
               "echo('#');\n"
               "echo(copyitems('PAGE.NONE', 'EMPTY', 'TEMP'));\n");
  QNBExecuter executer;
  QNB::TextMap texts;
  QNB::OBVal result;
  executer.ExecScript(result, &texts, "SN1", "items", nullptr);
  EXPECT_EQ(texts["ECHO_BUFFER"], "3#0");
  // Texts are joined unchanged: the 0.5 keeps its point here, and a text with "=" in it isn't
  // escaped.
  EXPECT_EQ(CQNSStore::GetStringOr("SN1.TEMP.ITEMS", "?"), "1=SMP080 0.5|2=|=a=b");
  // A missing list still stores an empty text. Were nothing stored, the fallback "?" would appear.
  EXPECT_EQ(CQNSStore::GetStringOr("SN1.TEMP.EMPTY", "?"), "");
}

// The cell rules of PANTRA.CELL_COMPONENTS against the script method they replace, run on one
// table through both: a heading cell becomes a table heading and a cell's leading number shows
// in the page's sign, whatever else the cells hold (empty cells, texts escaped for HTML, units,
// versions, type codes, exponents, a cell with children). The pages are equal byte for byte for
// either sign, and the cells show what a person reads.
TEST(PantraBuiltinsTest, TableCellsShowTheirNumbersInThePageSignAsTheScriptMethodDid) {
  CHostTestScope scope;
  CHostProgramFolder folder;
  std::filesystem::current_path(folder.Path());
  // The cells cover each branch of the number rule. The one with escaped characters loses two
  // levels of escaping between template and page, and its 0.5 keeps the point because the text
  // starts with a letter.
  folder.Write(
      "templates/cells.xml",
      "<sheet id=\"T\"><tr><td style=\"head\" id=\"H0\" text=\"M0 [Nm]\" tooltip=\"Standstill 0.5\"/>"
      "<td style=\"head\" text=\"\"/><td text=\"1.5\" style=\"head\"/></tr>"
      "<tr><td style=\"tabBorder\" id=\"C0\" text=\"0.75\"/><td text=\"1,5 m/s\"/><td text=\"\"/>"
      "<td/><td text=\"3.1.0\"/><td text=\"a &amp;amp;lt;b&amp;amp;gt; &amp;amp;amp; "
      "&amp;amp;quot;0.5&amp;amp;quot;\"/>"
      "<td text=\"-12.5e-3\"/><td text=\"SMP080.5\"/><td text=\"+7\" colspan=\"2\"/>"
      "<td text=\".5 \xc2\xb0\"/><td text=\"1.5e\"/><td style=\"headline\" text=\"2.25\"/>"
      "<td text=\"4.5\"><td text=\"0.1\"/></td></tr></sheet>");
  std::filesystem::create_directories(folder.PathOf("out"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.UI.FORMATOUTPUT", "false"));
  ASSERT_TRUE(
      CQNSStore::SetString("PANTRA.MAP_COMPONENTS.sheet", "<table {attributes:id}>%components%</table>"));
  ASSERT_TRUE(CQNSStore::SetString("PANTRA.MAP_COMPONENTS.tr", "<tr>%components%</tr>"));
  // The text comes before the children, so a nested cell is written inside its parent after the
  // parent's own number. A cell without a style gets an empty class.
  ASSERT_TRUE(
      CQNSStore::SetString("PANTRA.MAP_COMPONENTS.td",
                           "<td class=\"%style%\" {attributes:id;colspan;tooltip}>%text%%components%</td>"));
  // An attribute mapping replaces the whole attribute, name included, which is how a tooltip in
  // the template becomes a title in the page.
  ASSERT_TRUE(CQNSStore::SetString("PANTRA.MAP_ATTRIBUTES.id", "id=\"%v%\""));
  ASSERT_TRUE(CQNSStore::SetString("PANTRA.MAP_ATTRIBUTES.tooltip", "title=\"%v%\""));
  // The script method, with the number rule written out in the script as it first was.
  folder.Write(
      "scripts/cells.b",
      "#mode(ecma)\n"
      "var page = {m_DialogId: 'CELLS', m_pathInFile: '" +
          folder.PathOf("templates/cells.xml") + "', m_pathOutFile: '" + folder.PathOf("out/cells.htm") +
          "', m_decimalSign: getstring('SIGN', 'ROOT.TEST')};\n"
          "page.NumberShape = function(text, limit) {\n"
          "  var at = 0;\n"
          "  if (limit > 0 && (text.charAt(0) == '-' || text.charAt(0) == '+')) at = 1;\n"
          "  var digits = 0; var separatorAt = -1; var exponent = false;\n"
          "  while (at < limit) {\n"
          "    var ch = text.charAt(at);\n"
          "    if ('0123456789'.indexOf(ch) >= 0) { digits = digits + 1; }\n"
          "    else if ((ch == '.' || ch == ',') && !exponent && separatorAt < 0) { separatorAt = at; }\n"
          "    else if ((ch == 'e' || ch == 'E') && digits > 0 && !exponent && at + 1 < limit) {\n"
          "      exponent = true;\n"
          "      if (text.charAt(at + 1) == '-' || text.charAt(at + 1) == '+') at = at + 1;\n"
          "    } else { return -2; }\n"
          "    at = at + 1;\n"
          "  }\n"
          "  return digits == 0 ? -2 : separatorAt;\n"
          "};\n"
          "page.PageNumber = function(text) {\n"
          "  var limit = text.indexOf(' ');\n"
          "  if (limit < 0) limit = text.length;\n"
          "  var separatorAt = this.NumberShape(text, limit);\n"
          "  if (separatorAt < 0) return text;\n"
          "  return text.substring(0, separatorAt) + this.m_decimalSign + text.substring(separatorAt + 1);\n"
          "};\n"
          "page.CellAttribute = function() {\n"
          "  if (this.ATTR == 'text') this.VALUE = this.PageNumber(this.VALUE);\n"
          "  if (this.ATTR == 'style' && this.VALUE == 'head') {\n"
          "    this.COMPONENT = replace(replace(this.COMPONENT, '<td ', '<th '), '</td>', '</th>');\n"
          "  }\n"
          "};\n"
          "page.run = function() { return pantraxmlparser(); };\n"
          "page.run();\n");
  // Renders the same template with one of two rules. The script rule names the method
  // CellAttribute, which works on one attribute at a time through ATTR, VALUE and COMPONENT; the
  // cell rule names the tag for headings. It returns the file's content, since both runs write the
  // same file.
  const auto render = [&folder](const char* sign, bool cellRules) {
    // This must be set before the script runs, because the script reads it into m_decimalSign
    // while it builds its page object. ROOT in the script's path leads to the top of the store
    // instead of the session.
    EXPECT_TRUE(CQNSStore::SetString("TEST.SIGN", sign));
    // Both rules are cleared first so that exactly one is in force. With the earlier one left in
    // place, the comparison would no longer set one against the other.
    CQNSStore::RemoveIfPresent("PANTRA.SPECIAL_COMPONENTS");
    CQNSStore::RemoveIfPresent("PANTRA.CELL_COMPONENTS");
    EXPECT_TRUE(cellRules ? CQNSStore::SetString("PANTRA.CELL_COMPONENTS.td", "th")
                          : CQNSStore::SetString("PANTRA.SPECIAL_COMPONENTS.td", "CellAttribute"));
    QNBExecuter executer;
    QNB::TextMap texts;
    QNB::OBVal result;
    executer.ExecScript(result, &texts, "SN1", "cells", nullptr);
    return folder.Read("out/cells.htm");
  };
  // Both signs are needed to see a change in either direction: the comma alters "0.75" and the
  // point alters "1,5 m/s".
  for (const char* sign : {",", "."}) {
    SCOPED_TRACE(sign);
    const std::string byScript = render(sign, false);
    // The equality also covers the cells "+7", ".5" with its degree sign and "1.5e", which the
    // searches below don't name.
    EXPECT_EQ(render(sign, true), byScript);
    // The tooltip keeps its 0.5 for either sign, because the number rule applies to the text
    // attribute alone.
    ASSERT_NE(byScript.find(
                  "<table id=\"T\" ><tr><th class=\"head\" id=\"H0\" title=\"Standstill 0.5\" >M0 [Nm]</th>"),
              std::string::npos)
        << byScript;
    // This cell has its text before its style in the template, so the heading tag and the sign
    // must not depend on the order of the attributes.
    EXPECT_NE(byScript.find(std::string("<th class=\"head\" >1") + sign + "5</th></tr>"), std::string::npos);
    // For "-12.5e-3" there is no blank, so the limit is the full length of 8. The sign is found at
    // position 3, and the text is joined again from "-12", the page's sign and "5e-3". "3.1.0" has
    // a second point and stays as it is.
    EXPECT_NE(byScript.find(std::string(">0") + sign + "75</td><td class=\"\" >1" + sign + "5 m/s</td>" +
                            "<td class=\"\" ></td><td class=\"\" ></td><td class=\"\" >3.1.0</td>" +
                            "<td class=\"\" >a &lt;b&gt; &amp; &quot;0.5&quot;</td><td class=\"\" >-12" +
                            sign + "5e-3</td><td class=\"\" >SMP080.5</td>"),
              std::string::npos)
        << byScript;
    // The style "headline" merely begins with "head", and the cell stays an ordinary one: the
    // style has to match as a whole.
    EXPECT_NE(byScript.find(std::string("<td class=\"headline\" >2") + sign + "25</td><td class=\"\" >4" +
                            sign + "5<td class=\"\" >0" + sign + "1</td></td></tr></table>"),
              std::string::npos)
        << byScript;
  }
  CQNSStore::RemoveIfPresent("PANTRA");
  CQNSStore::RemoveIfPresent("TEST");
}

}  // namespace
