// CCFGGuiBuilderTest.cpp - flag texts, GUI meta variables and the row to be marked.
#include "configurator/builders/CCFGGuiBuilder.h"

#include <gtest/gtest.h>

#include <string>

#include "configurator/ConfiguratorLimits.h"
#include "configurator/tests/CfgGuiTestSupport.h"

namespace {

// Checks how CCFGGuiBuilder parses flag texts, expands meta variables in GUI texts and picks the
// row to mark. The flag functions are static and work on plain strings. Expansion rewrites its
// text in place and draws on stored S. strings, the host's texts and files, and the language. Row
// marking reads the object's items together with the values in the data, so a test must fill both
// before it asks for a row.
TEST(CCFGGuiBuilderFlagsTest, PairsNeedAKeyAndAValueMayBeRequired) {
  CCFGGuiBuilder::CFlagMap pairs;
  // Of the three parts, "=x" has no key and is dropped, which leaves a count of 2. Blanks around
  // key and value are trimmed, and k2 is kept with an empty value.
  EXPECT_EQ(CCFGGuiBuilder::ParseFlagText("key = value;=x;k2=", pairs), 2);
  EXPECT_EQ(pairs, (CCFGGuiBuilder::CFlagMap{{"key", "value"}, {"k2", ""}}));
  CLunexString value = "untouched";
  // With the last argument true an empty value counts as not found, and the output variable keeps
  // its old content.
  EXPECT_FALSE(CCFGGuiBuilder::GetFlagValue("key = value;=x;k2=", "k2", value, true));
  EXPECT_EQ(value, "untouched");
  EXPECT_TRUE(CCFGGuiBuilder::GetFlagValue("key = value;=x;k2=", "k2", value, false));
  EXPECT_EQ(value, "");
  EXPECT_FALSE(CCFGGuiBuilder::GetFlagValue("", "k2", value, false));
  // A part without an equals sign is no pair, so y is not found even with an empty value allowed.
  EXPECT_FALSE(CCFGGuiBuilder::GetFlagValue("=x;y", "y", value, false));
}

class CCFGGuiBuilderTest : public CfgGuiFixture {};

TEST_F(CCFGGuiBuilderTest, MetaVariablesComeFromTheSessionLanguageAndDictionary) {
  ASSERT_TRUE(CQNSStore::SetString("S.CFGSETTINGS.X", "setting"));
  ASSERT_TRUE(CQNSStore::SetString("S.NAME", "stored"));
  ASSERT_TRUE(CQNSStore::SetString("S.CFGVARIABLES.INFO.V", "info"));
  m_host.m_texts["KEY"] = "translated";
  // The percent argument switches the %NAME% form on; the dollar and brace forms work without it.
  // An empty name, as in %% or {{DICT:}}, expands to nothing, while an unterminated token or an
  // unknown brace kind stays as written. A dollar sign written as an escaped entity still delimits
  // a name.
  const struct {
    const char* text;
    bool percent;
    const char* expected;
  } kCases[] = {
      {"<%lang%|%LANG%>", true, "<en|en>"},
      {"<%lang%>", false, "<%lang%>"},
      {"a%%b", true, "ab"},
      {"%X%", true, "setting"},
      {"{{SPECIAL:typecode}}x", true, "x"},
      {"$*.NAME$ ($V$) (&amp;#x24;V&amp;#x24;)", false, "stored info info"},
      {"{{DICT:KEY}}{{DICT:}}", false, "translated"},
      {"$*.X without end", false, "$*.X without end"},
      {"{{OTHER:KEY}}", false, "{{OTHER:KEY}}"},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.text);
    CLunexString text = row.text;
    CCFGGuiBuilder::ExpandGuiMetaVars(text, row.percent);
    EXPECT_EQ(text, row.expected);
  }
  // A replacement holding a token is expanded in the same call.
  ASSERT_TRUE(CQNSStore::SetString("S.OUTER", "[$*.NAME$]"));
  CLunexString nested = "$*.OUTER$";
  CCFGGuiBuilder::ExpandGuiMetaVars(nested, false);
  EXPECT_EQ(nested, "[stored]");
}

TEST_F(CCFGGuiBuilderTest, MetaVariablesEndAtTheirBoundsAndFilesStayInsideTheCatalogue) {
  // The stored value holds its own token twice, so a replacement turns 5 characters into 10 and
  // expansion would never finish without a bound.
  ASSERT_TRUE(CQNSStore::SetString("S.X", "$*.X$$*.X$"));
  CLunexString growing = "$*.X$";
  CCFGGuiBuilder::ExpandGuiMetaVars(growing, false);
  // The slack of 10 is the length of one stored value, the most that a single replacement can
  // insert here.
  EXPECT_LE(growing.size(), kMaxGuiMetaTextSize + 10);
  EXPECT_NE(LogText().find("#Warning - CFG: GUI meta variables not expanded further"), std::string::npos);

  // The application decides which files may be read; the rule inserts what it read, and
  // nothing for a name it refused.
  m_host.m_files["/doc/a.txt"] = "inside";
  const struct {
    const char* text;
    const char* expected;
  } kFiles[] = {
      {"[{{FILE:/doc/a.txt}}]", "[inside]"},
      {"[{{FILE:../../etc/hostname}}]", "[]"},
      {"[{{FILE:/doc/missing.txt}}]", "[]"},
  };
  for (const auto& row : kFiles) {
    SCOPED_TRACE(row.text);
    CLunexString text = row.text;
    CCFGGuiBuilder::ExpandGuiMetaVars(text, false);
    EXPECT_EQ(text, row.expected);
  }
}

TEST_F(CCFGGuiBuilderTest, TheMarkedRowIsTheFirstMissingRequiredValue) {
  AddItem("OPTIONAL", {{"CONTROL_TYPE", CVariant("EDIT")}});
  AddItem("LENGTH", {{"CONTROL_TYPE", CVariant("EDIT")}, {"REQUIRED", CVariant(true)}});
  AddValues("OPTIONAL", {});
  AddValues("LENGTH", {});
  CCFGGuiBuilder builder;
  // OPTIONAL was added first and is empty too, but a missing required value takes precedence over
  // the order of the items.
  EXPECT_EQ(builder.FindNextRequiredRow(m_object, m_data), "LENGTH");

  // Once LENGTH has a value, the optional one is marked.
  ASSERT_TRUE(m_data->SetValueText("LENGTH.RAW", "5", nullptr));
  EXPECT_EQ(builder.FindNextRequiredRow(m_object, m_data), "OPTIONAL");

  // The scan starts at the row last shown: a row naming no attribute starts at the end.
  const struct {
    const char* row;
    const char* expected;
  } kRows[] = {{"X_Y", ""}, {"LENGTH_2", "LENGTH"}, {"LENGTH", "LENGTH"}, {"", "LENGTH"}};
  // With both values filled nothing is missing, so the row in CFGTABROW decides. LENGTH_2 leads to
  // the attribute LENGTH, and an empty row also ends at LENGTH, the item added last.
  ASSERT_TRUE(m_data->SetValueText("OPTIONAL.RAW", "1", nullptr));
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.row);
    ASSERT_TRUE(m_object->SetValue("CFGTABROW", CVariant(row.row), nullptr));
    EXPECT_EQ(builder.FindNextRequiredRow(m_object, m_data), row.expected);
  }
  // Without an object there is no row to mark, and the result is empty.
  EXPECT_EQ(builder.FindNextRequiredRow(nullptr, m_data), "");
}

}  // namespace
