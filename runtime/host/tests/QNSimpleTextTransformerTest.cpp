// QNSimpleTextTransformerTest.cpp - the "TextReplacer" resolver: store paths, variables,
// translations and expressions, and that data never runs as script.
#include "host/page/QNSimpleTextTransformer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "host/tests/HostTestSupport.h"
#include "script/engine/manager/QNBExecuter.h"

namespace {

class QNSimpleTextTransformerTest : public ::testing::Test {
protected:
  QNSimpleTextTransformerTest() {
    EXPECT_TRUE(CQNSStore::SetString("SN1.A", "<x>"));
    EXPECT_TRUE(CQNSStore::SetString("SN1.RAW", "$*.A$ ${writefile('x','y')}$ $**.writefile('x','y')$"));
    std::filesystem::current_path(m_folder.Path());
  }

  CHostTestScope m_scope;
  CHostProgramFolder m_folder;
  QNBExecuter m_executer;
};

TEST_F(QNSimpleTextTransformerTest, KeysAndTheirSources) {
  QNB::TextMap variables = {{"SCRIPTSET", "<b>"},
                            {"TYPED", "$**.writefile('x','y')$"},
                            {"BLOCK", "${writefile('x','y')}$"},
                            {"QUOTE", "a\"b"}};
  const QNB::TextSet requestNames = {"TYPED", "BLOCK", "QUOTE"};
  struct CKeyCase {
    const char* text;
    bool escape;
    const char* expected;
  };
  const CKeyCase cases[] = {
      {"[$*.A$]", true, "[&amp;lt;x&amp;gt;]"},
      {"[$*.A$]", false, "[<x>]"},
      {"[$*.NONE$]", true, "[]"},
      // A script's variable goes in as the script wrote it.
      {"[$SCRIPTSET$]", true, "[<b>]"},
      // Submitted values show as typed and form no placeholder.
      {"[$TYPED$]", false, "[&amp;#x24;**.writefile('x','y')&amp;#x24;]"},
      {"[$BLOCK$]", false, "[&amp;#x24;{writefile('x','y')}&amp;#x24;]"},
      {"[$QUOTE$]", false, "[a&amp;quot;b]"},
      // A stored value is not scanned again, not even unescaped.
      {"[$*.RAW$]", false, "[$*.A$ ${writefile('x','y')}$ $**.writefile('x','y')$]"},
      // Unknown keys come back as their translation with the apostrophes escaped.
      {"[$it's$]", false, "[it\\'s]"},
      {"[$ab$]", false, "[ab]"},
      // The text's own block runs; with no script on the thread in a context of its own.
      {"[${1+2}$]", false, "[3]"},
  };
  for (const CKeyCase& row : cases) {
    SCOPED_TRACE(row.text);
    QNSimpleTextTransformer transformer("SN1", &variables, &requestNames);
    transformer.SetEscape(row.escape);
    CLunexString text = row.text;
    // The count of replacements is not needed: the text is compared.
    (void)transformer.Replace(text, nullptr);
    EXPECT_EQ(text, row.expected);
  }
  EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("x")));
}

}  // namespace
