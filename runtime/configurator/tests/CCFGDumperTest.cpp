// CCFGDumperTest.cpp - the configuration as an object literal: layout, names, types, escaping.
#include "configurator/builders/CCFGDumper.h"

#include <gtest/gtest.h>

#include <string>

#include "configurator/tests/CfgGuiTestSupport.h"

namespace {

// Checks the text that CCFGDumper writes for a configuration: its nesting, renamed and omitted
// names, number formats and escaping. A test adds items to the object and values to the data
// through the fixture, then calls Dump, which runs a fresh dumper over m_configuration and returns
// the text. The assertions search that text, so exact tabs, commas and line breaks matter.
// Escaping and the session entry are checked through static calls that need no configuration.
class CCFGDumperTest : public CfgGuiFixture {
protected:
  std::string Dump(int flags = 0) {
    CCFGDumper dumper;
    dumper.SetDumpFlags(flags);
    CLunexString out;
    return dumper.DumpConfiguration(out, m_configuration);
  }
  static bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

TEST_F(CCFGDumperTest, TheExampleConfigurationAndItsAttribute) {
  ASSERT_TRUE(m_object->SetId("R1"));
  AddItem("LENGTH", {{"CONTROL_TYPE", CVariant("EDIT")}, {"REQUIRED", CVariant(true)}});
  AddValues("LENGTH", {}, "100");
  const std::string dump = Dump();
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(dump.rfind("{\nbasetype: 'configuration',\nident: 'C1',\ninfo:\n{\n\trootobj: 'R1',", 0), 0u)
      << dump;
  size_t at = dump.find("basetype: 'attribute',\nident: 'LENGTH',\ninfo:\n{\n");
  ASSERT_NE(at, std::string::npos) << dump;
  // The search resumes at the previous hit, so the lines must appear in this order. A missing line
  // sets at to npos, and the later ones then fail too.
  for (const char* line : {"\ttype: 'edit',", "\tindex: 0,", "\tvalue: '100',", "\trequired: true,",
                           "\tenabled: true,", "\tvisible: true,", "\tassigned: true,"}) {
    SCOPED_TRACE(line);
    const size_t next = dump.find(std::string(line) + "\n", at);
    EXPECT_NE(next, std::string::npos) << dump;
    at = next;
  }
  EXPECT_TRUE(Has(dump, "values:\n[\n\n]\n}")) << dump;
  // The expected tail is 8 characters long; the size check keeps the unsigned subtraction from
  // wrapping on a shorter dump.
  const size_t end = dump.size() >= 8 ? dump.size() - 8 : 0;
  EXPECT_EQ(dump.substr(end), "}\n]\n}\n}\n") << dump;
}

TEST_F(CCFGDumperTest, NamesTypesAndTextsOfTheDataSections) {
  AddItem("NOTE", {{"CONTROL_TYPE", CVariant("EDIT")},
                   {"EPREIS", CVariant("12")},
                   {"OWNER_NAME", CVariant("O'Neil")},
                   {"PATH", CVariant("C:\\")},
                   {"RATE", CVariant(2.50)},
                   {"ZERO", CVariant(0.0)},
                   {"EMPTY", CVariant("")},
                   {"SHOWN", CVariant(false)}});
  AddValues("NOTE", {}, "x");
  AddItem("PICKS", {{"CONTROL_TYPE", CVariant("CHECK_H")}});
  AddValues("PICKS", {ValueObject("a", "A")}, "a");
  const std::string dump = Dump();
  // EPREIS comes out as PRICE, and empty text is dropped while false and 0 are kept. ZERO has no
  // trailing comma because it is written last, although EMPTY and SHOWN were added after it.
  const struct {
    const char* part;
    bool present;
  } kParts[] = {
      {"\tPRICE: '12',\n", true},
      {"EPREIS", false},
      {"\tSTATUS:", false},
      {"\tVISIBLE:", false},
      {"\tID:", false},
      {"\tOWNER_NAME: 'O\\'Neil',\n", true},
      {"\tPATH: 'C:\\\\',\n", true},
      {"\tRATE: 2.5,\n", true},
      {"\tZERO: 0\n", true},
      {"\tEMPTY:", false},
      {"\tSHOWN: false,\n", true},
  };
  for (const auto& row : kParts) {
    SCOPED_TRACE(row.part);
    EXPECT_EQ(Has(dump, row.part), row.present) << dump;
  }
  const size_t picks = dump.find("ident: 'PICKS',");
  ASSERT_NE(picks, std::string::npos);
  // Cuts out the PICKS info block, since NOTE's block does contain a value line and would spoil a
  // search of the whole dump.
  const std::string info = dump.substr(picks, dump.find("},\n", picks) - picks);
  EXPECT_FALSE(Has(info, "\tvalue:")) << info;
  EXPECT_TRUE(Has(info, "\tassigned: false,")) << info;
}

TEST_F(CCFGDumperTest, EscapingAndTheSessionEntry) {
  // A CR LF pair becomes one space, not two, and an entity is decoded. The last text is split into
  // two literals because \x01b would be read as a single hex escape.
  const struct {
    const char* text;
    const char* expected;
  } kTexts[] = {{"O'Neil", "O\\'Neil"},
                {"C:\\", "C:\\\\"},
                {"a\"b", "a\\\"b"},
                {"a\r\nb\nc\rd", "a b c d"},
                {"x &amp; y", "x & y"},
                {"plain", "plain"},
                {"a\x01"
                 "b",
                 "a\\u0001b"}};
  for (const auto& row : kTexts) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(CCFGDumper::EscapeText(row.text), row.expected);
  }
  EXPECT_EQ(CCFGDumper::DumpSessionConfiguration("NO_SESSION", 0), "{}");
}

}  // namespace
