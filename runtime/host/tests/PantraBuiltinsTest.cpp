// PantraBuiltinsTest.cpp - pantraxmlparser and replacealiases called from a script.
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
  ASSERT_EQ(QNB::LinkHostBuiltins(), 2);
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
  EXPECT_NE(scope.LogText().find("QNB_PantraXMLParser::Run() strInFile=" + in + " \tstrOutFile=" + out +
                                 " \tstrDialogId=START \tSessionPath()=SN1\n"),
            std::string::npos);
  CQNSStore::RemoveIfPresent("PANTRA");
}

}  // namespace
