// PantraBuiltinsTest.cpp - pantraxmlparser, replacealiases, numbershape and selectoptions called
// from a script.
#include "host/page/PantraBuiltins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "host/tests/HostTestSupport.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"

namespace {

TEST(PantraBuiltinsTest, TheScriptObjectNamesThePageAndLearnsTheNameWritten) {
  ASSERT_EQ(QNB::LinkHostBuiltins(), 4);
  CHostTestScope scope;
  CHostProgramFolder folder;
  std::filesystem::current_path(folder.Path());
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
    QNBExecuter executer;
    QNB::TextMap texts;
    QNB::OBVal result;
    executer.ExecScript(result, &texts, "SN1", "case", nullptr);
    const std::string html = folder.PathOf("out/page.html");
    EXPECT_EQ(texts["ECHO_BUFFER"], html + "|" + html + "|/srv/pictures/a.png");
  }
  EXPECT_EQ(folder.Read("out/page.html"), "<p>plain</p>");

  // A page script sets the names as its own globals and calls the built-in at its top level.
  folder.Write("templates/top.xml", "<dialog id=\"d1\"><x/></dialog>");
  folder.Write("scripts/top.b", "#mode(ecma)\nm_DialogId = 'START';\nm_pathInFile = '" +
                                    folder.PathOf("templates/top.xml") + "';\nm_pathOutFile = '" +
                                    folder.PathOf("out/top.htm") +
                                    "';\necho(pantraxmlparser() + '|' + m_pathOutFile);\n");
  ASSERT_TRUE(CQNSStore::SetString("PANTRA.MAP_COMPONENTS.dialog", "<div %attributes%>%components%</div>"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.UI.FORMATOUTPUT", "false"));
  {
    QNBExecuter executer;
    QNB::TextMap texts;
    QNB::OBVal result;
    executer.ExecScript(result, &texts, "SN1", "top", nullptr);
    EXPECT_EQ(texts["ECHO_BUFFER"], folder.PathOf("out/top.htm") + "|" + folder.PathOf("out/top.htm"));
  }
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
    EXPECT_EQ(texts["ECHO_BUFFER"], folder.PathOf("out/kept.htm") + "|<div id=\"d1\" ></div>");
  }
  EXPECT_FALSE(std::filesystem::exists(folder.PathOf("out/kept.htm")));
  EXPECT_NE(scope.LogText().find("QNB_PantraXMLParser::Run() strInFile=" + in + " \tstrOutFile=" + out +
                                 " \tstrDialogId=START \tSessionPath()=SN1\n"),
            std::string::npos);
  CQNSStore::RemoveIfPresent("PANTRA");
}

TEST(PantraBuiltinsTest, NumberShapeFindsTheDecimalSignOfALeadingNumber) {
  struct {
    const char* text;
    int limit;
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
  for (const auto& row : cases) expected += std::to_string(row.shape) + "|";
  EXPECT_EQ(texts["ECHO_BUFFER"], expected);
}

TEST(PantraBuiltinsTest, SelectOptionsListsTheEntriesWithTheChosenOneSelected) {
  struct {
    const char* items;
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

}  // namespace
