// TextReplacerClassTest.cpp - the TextReplacer script class: delimiters, the escape character,
// the call rule, values replaced again, UTF-8 repair, data that never runs as script, and the
// nesting limit.
#include "host/page/TextReplacerClass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "host/tests/HostTestSupport.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"

namespace {

class TextReplacerClassTest : public ::testing::Test {
protected:
  TextReplacerClassTest() {
    EXPECT_TRUE(QNB::RegisterTextReplacerClass());
    std::filesystem::current_path(m_folder.Path());
  }

  // Runs the ECMA script with the text map and gives its echo output.
  std::string Run(const std::string& script, QNB::TextMap texts) {
    m_folder.Write("scripts/case.b", "#mode(ecma)\n" + script);
    QNBExecuter executer;
    QNB::OBVal result;
    executer.ExecScript(result, &texts, "SN1", "case", nullptr);
    return texts["ECHO_BUFFER"];
  }

  CHostTestScope m_scope;
  CHostProgramFolder m_folder;
};

TEST_F(TextReplacerClassTest, PlaceholdersAndTheirValues) {
  const struct {
    const char* init;
    const char* text;
    QNB::TextMap texts;
    const char* expected;
  } cases[] = {
      {"r.init(\"\", \"\", false);", "x $N$ y", {{"N", "v"}}, "x v y"},
      {"", "x $N$ y", {{"N", "v"}}, "x v y"},
      {"r.init(\"#\", \"\", false);", "x #N# $N$", {{"N", "v"}}, "x v $N$"},
      // The escaped delimiter is copied with its escape character; the next one opens.
      {"r.init(\"\", \"\\\\\", false);", "a\\\\$N$N$", {{"N", "v"}}, "a\\$Nv"},
      {"r.init(\"\", \"\", false);", "f $(x) $N$", {{"N", "v"}}, "f $(x) v"},
      {"r.init(\"\", \"\", false);", "$N$", {{"N", "$M$"}, {"M", "w"}}, "w"},
      {"r.init(\"\", \"\", false);", "[$N$]", {{"N", "\xE4"}}, "[\xC3\xA4]"},
      {"r.init(\"\", \"\", false);", "[$N$]", {{"N", "\xC3\xA4"}}, "[\xC3\xA4]"},
      {"r.init(\"\", \"\", false);", "unclosed $N", {{"N", "v"}}, "unclosed N"},
      // An expression of the text itself runs; one that a value holds stays as it stands.
      {"r.init(\"\", \"\", false);", "$**.3*2$", {}, "6"},
      {"r.init(\"\", \"\", false);", "$N$", {{"N", "$**.1+1$"}}, "$**.1+1$"},
      {"r.init(\"\", \"\", false);", "$N$", {{"N", "a${1+1}$b"}}, "a${1+1}$b"},
      {"r.init(\"\", \"\", false);", "$N$", {{"N", "$M$"}, {"M", "$**.1+1$"}}, "$**.1+1$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Run(std::string("var r = new TextReplacer(); ") + c.init + " echo(r.exec('" + c.text + "'));",
                  c.texts),
              c.expected);
  }
}

TEST_F(TextReplacerClassTest, AValueThatNamesItselfStopsAtTheNestingLimit) {
  EXPECT_EQ(Run("var r = new TextReplacer(); echo(r.exec('a $N$ b'));", {{"N", "$N$"}}), "a $N$ b");
  const std::string log = m_scope.LogText();
  const std::string line = "[ORBISK: TextReplacer: placeholders nested too deep: 'N']\n";
  const size_t first = log.find(line);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
}

TEST_F(TextReplacerClassTest, AliasPathsAreRewrittenByTheTableAsked) {
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ALIAS[0].NAME", "img"));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ALIAS[0].PATH", "/srv/pictures"));
  EXPECT_EQ(Run("var r = new TextReplacer(); echo(r.aliasReplace('/img/a.png', true) + '|' + "
                "r.aliasReplace('/other/a.png', true));",
                {}),
            "/srv/pictures/a.png|/other/a.png");
}

}  // namespace
