// CFGJSONBuilderTest.cpp - the configurator grid as a page script asks for it: head, rows, cells,
// escaping, and the controls it binds for what the page posts.
#include "configurator/builders/CFGJSONBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "configurator/tests/CfgGuiTestSupport.h"
#include "configurator/tests/SessionScriptSupport.h"
#include "foundation/text/JsonTokenizer.h"

namespace {

// Runs the JSON grid builder through a session script, as a page would, and compares parts of the
// text it writes. A case first adds items, values or children to the fixture's object, then calls
// Table, which creates the grid of configuration C1 anew. Writing the grid also binds its control
// ids to data paths, so the submit case needs a grid before it posts anything. Strings decodes the
// text with the tokenizer, to show that escaped texts come back unchanged.
class CFGJSONBuilderTest : public CfgGuiFixture {
protected:
  void SetUp() override {
    CfgGuiFixture::SetUp();
    m_host.m_texts = {{"CFG_ACTION_EDIT", "Edit"},
                      {"CFG_ACTION_NEW", "New"},
                      {"CFG_ACTION_COPY", "Copy"},
                      {"CFG_ACTION_DELETE", "Delete"},
                      {"KEY", "Explained"}};
    // The scripts work in the fixture's folder, so they are created after the base set-up and
    // released before the base tear-down.
    m_scripts = std::make_unique<CSessionScripts>(m_folder);
  }
  void TearDown() override {
    m_scripts.reset();
    // The marker switch is static and one case turns it off, so it is put back here for the tests
    // that follow.
    CCFGGuiBuilder::SetFocusMarkerOn(true);
    CfgGuiFixture::TearDown();
  }
  // The grid as a page script of the session asks for it.
  std::string Table() {
    return m_scripts->Run(
        "echo(new Configuration('C1').createTable({builder: 'json', tid: 'T', 'class': 'S', colmod: 'M'}));");
  }
  std::unique_ptr<CSessionScripts> m_scripts;
  static bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  // Shared extra information the data borrows; it outlives the configuration.
  std::vector<std::unique_ptr<CQNContainer>> m_shared;
  // Every string of the text, decoded; empty with a failure when a token does not read.
  static std::vector<std::string> Strings(const std::string& text) {
    CJsonTokenizer tokenizer(text);
    SJsonToken token;
    std::vector<std::string> strings;
    // The loop ends either at the end token or at a token that does not read; the check after it
    // tells the two apart and prints the text from that place.
    while (tokenizer.Next(token) && token.kind != EJsonToken::End)
      if (token.kind == EJsonToken::String) strings.push_back(token.text);
    EXPECT_EQ(token.kind, EJsonToken::End) << text.substr(token.start);
    return strings;
  }
};

TEST_F(CFGJSONBuilderTest, TheTableHeadAndItsFlags) {
  ASSERT_TRUE(m_object->SetValue("CFGTABROW", CVariant("SIZE"), nullptr));
  // Absent entries are fine.
  (void)m_object->Erase("CDATA5");
  (void)m_object->Erase("CFG_CONTROL");
  const std::string plain = Table();
  // A reverse search limited to position 0 works as a "starts with" test. The columnModel is
  // followed directly by the rows, so without a CFG_CONTROL entry no flags key is written.
  EXPECT_EQ(plain.rfind(
                "{\"ctrltype\":\"table\",\"id\":\"T\",\"style\":\"S\",\"value\":\"SIZE\",\"selectionModel\":"
                "\"row\",\"columnModel\":\"M\",\"rows\":[",
                0),
            0u)
      << plain;
  EXPECT_EQ(plain.substr(plain.size() - 2), "]}");
  const struct {
    const char* control;
    // A text without "=" still writes the flags key, with an empty object, unlike a missing entry.
    const char* flags;
  } kFlags[] = {{"k=v", ",\"flags\":{\"k\":\"v\"},\"rows\":["}, {"no pair", ",\"flags\":{},\"rows\":["}};
  for (const auto& row : kFlags) {
    SCOPED_TRACE(row.control);
    ASSERT_TRUE(m_object->SetValue("CFG_CONTROL", CVariant(row.control), nullptr));
    EXPECT_TRUE(Has(Table(), row.flags));
  }
}

TEST_F(CFGJSONBuilderTest, RowsOfChildrenAndInvisibleAttributes) {
  AddChildren("KIDS", 2, {});
  AddItem("HIDDEN", {{"CONTROL_TYPE", CVariant("TEXT")}});
  // The attribute is added like the others and then made invisible, so its missing row comes from
  // VISIBLE and not from missing data.
  ShapeItem("HIDDEN", "VISIBLE", CVariant(false));
  const std::string table = Table();
  const size_t first = table.find("{\"id\":\"KIDS_0\"");
  const size_t second = table.find("{\"id\":\"KIDS_1\"");
  ASSERT_NE(first, std::string::npos) << table;
  ASSERT_NE(second, std::string::npos) << table;
  // The three characters before the second row show the separator: a comma and a line end between
  // rows, and none after the last one.
  EXPECT_EQ(table.substr(second - 3, 3), "},\n");
  EXPECT_EQ(table.substr(table.size() - 4), "]}]}") << table;
  EXPECT_FALSE(Has(table, "HIDDEN"));
}

TEST_F(CFGJSONBuilderTest, CellsFollowTheirSwitchesAndStates) {
  AddItem("FIRST", {{"CONTROL_TYPE", CVariant("TEXT")}, {"CTRLSEQUENCE", CVariant("MARKER")}});
  AddValues("FIRST", {}, nullptr);
  // RADIO_D and RADIO differ in how they treat a hidden value. Here the hidden "a" stays in the
  // grid with the INVALID label style; in SOME below, the hidden "a" is left out.
  AddItem("PICK", {{"CONTROL_TYPE", CVariant("RADIO_D")}, {"CTRLSEQUENCE", CVariant("CTRL")}});
  CQNAttribute* pick = AddValues("PICK", {ValueObject("a", "A"), ValueObject("b", "B")}, "a");
  Mark(pick, 0, CVariant::kFlagHidden);
  // CFGQtyEnable=1 adds a qty entry to each radio button: it is "1" for the selected "c" and empty
  // for "b".
  AddItem("SOME", {{"CONTROL_TYPE", CVariant("RADIO")},
                   {"CTRLSEQUENCE", CVariant("CTRL")},
                   {"BDATA5", CVariant("CFGQtyEnable=1")}});
  CQNAttribute* some =
      AddValues("SOME", {ValueObject("a", "A"), ValueObject("b", "B"), ValueObject("c", "C")}, "c");
  Mark(some, 0, CVariant::kFlagHidden);
  // One child with CARD_MAX 1 leaves no room for another. The actions cell therefore holds EDIT
  // and DELETE without COPY, and the separate ACTION_NEW cell holds just a blank.
  AddChildren("KIDS", 1, {{"CARD_MAX", CVariant(1)}, {"CTRLSEQUENCE", CVariant("ACTIONS|ACTION_NEW")}});
  AddItem("TIPPED", {{"CTRLSEQUENCE", CVariant("LABEL")}});
  CQNContainer* tips = m_shared.emplace_back(std::make_unique<CQNContainer>()).get();
  // The part behind "___" is a text key, so this tooltip becomes "Explained". The one for KEPT
  // starts with the underscores, has nothing in front of them, and is shown as it stands.
  ASSERT_TRUE(tips->SetValue("ADATA_TEXT_MOUSEOVER.VALUE", CVariant("text___KEY"), nullptr));
  CQNAttribute* tipped = AddValues("TIPPED", {}, nullptr);
  // The attribute takes a plain pointer to the container, which is why the containers are kept in
  // the fixture and not in this function.
  ASSERT_TRUE(tipped->SetValue("SEXINFO", CVariant(static_cast<IQNObject*>(tips)), nullptr));
  AddItem("KEPT", {{"CTRLSEQUENCE", CVariant("LABEL")}});
  CQNContainer* kept = m_shared.emplace_back(std::make_unique<CQNContainer>()).get();
  ASSERT_TRUE(kept->SetValue("ADATA_TEXT_MOUSEOVER.VALUE", CVariant("___KEY"), nullptr));
  ASSERT_TRUE(
      AddValues("KEPT", {}, nullptr)->SetValue("SEXINFO", CVariant(static_cast<IQNObject*>(kept)), nullptr));

  const struct {
    const char* part;
    bool present;
  } kParts[] = {
      {"{\"id\":\"C1_ROOT_FIRST_MARKER\",\"style\":\"CFG_MARKER\",\"content\":{\"ctrltype\":\"img\",\"id\":"
       "\"MARKER\","
       "\"src\":\"/QNImage/marker.gif\"}}",
       true},
      {"\"id\":\"C1_ROOT_PICK_a\",\"name\":\"C1_ROOT_PICK_GROUP\",\"attrid\":\"PICK\",\"value\":\"a\","
       "\"text\":\"A\","
       "\"ri\":\"0\",\"checked\":true,\"style\":\"CFG_RADIOBUTTON\",\"labelstyle\":\"CFG_RADIOBUTTON_LABEL_"
       "INVALID\"",
       true},
      {"\"id\":\"C1_ROOT_SOME_a\"", false},
      {"\"value\":\"b\",\"text\":\"B\",\"ri\":\"1\",\"style\":\"CFG_RADIOBUTTON\",\"labelstyle\":"
       "\"CFG_RADIOBUTTON_LABEL\",\"paddingleft\":\"10\",\"labelAlign\":\"right\",\"qty\":\"\"}",
       true},
      {"\"value\":\"c\",\"text\":\"C\",\"ri\":\"2\",\"checked\":true,\"style\":\"CFG_RADIOBUTTON\","
       "\"labelstyle\":"
       "\"CFG_RADIOBUTTON_LABEL\",\"paddingleft\":\"10\",\"labelAlign\":\"right\",\"qty\":\"1\"}",
       true},
      {"{\"style\":\"CFG_CELL\",\"colspan\":3,\"content\":[{\"ctrltype\":\"button\",\"id\":\"C1_ROOT_KIDS_"
       "EDIT\","
       "\"attrid\":\"KIDS\",\"text\":\"Edit\",\"value\":\"0\",\"cfgaction\":\"CFG_ACTION_EDIT\",\"tooltip\":"
       "\"\","
       "\"style\":\"CFG_BUTTON\"},{\"ctrltype\":\"button\",\"id\":\"C1_ROOT_KIDS_COPY\"",
       false},
      {"\"cfgaction\":\"CFG_ACTION_EDIT\",\"tooltip\":\"\",\"style\":\"CFG_BUTTON\"},{\"ctrltype\":"
       "\"button\",\"id\":"
       "\"C1_ROOT_KIDS_DELETE\"",
       true},
      {"\"style\":\"CFG_BUTTON\"}]},{\"style\":\"CFG_CELL\",\"content\":\"&nbsp;\"}]}", true},
      {"\"content\":\"TIPPED\",\"tooltip\":\"Explained\"}", true},
      {"\"content\":\"KEPT\",\"tooltip\":\"___KEY\"}", true},
  };
  // With label translation off, the label cell shows the attribute's name, yet the tooltip is
  // still translated, as the TIPPED row shows.
  CConfiguratorSwitches::SetLabelTranslation(false);
  const std::string untranslated = Table();
  for (const auto& row : kParts) {
    SCOPED_TRACE(row.part);
    EXPECT_EQ(Has(untranslated, row.part), row.present) << untranslated;
  }
  // The quantity field of "c" is bound by the value's position in the range. It is 2 although "a"
  // is hidden, since hidden values keep their place.
  EXPECT_EQ(CLunexString(m_object->GetDDX()->GetValueText("C1_ROOT_SOME_c_QTY", nullptr, nullptr)),
            "SOME.RANGE.2.EXINFO.QTY");

  // Switching the focus marker off keeps the cell and its id but drops the image and changes the
  // style.
  CCFGGuiBuilder::SetFocusMarkerOn(false);
  EXPECT_TRUE(Has(Table(), "{\"id\":\"C1_ROOT_FIRST_MARKER\",\"style\":\"CFG_HIDDENMARKER\"}"));
}

TEST_F(CFGJSONBuilderTest, AnIntervalEditCarriesItsBounds) {
  m_host.m_texts["CFG_MSG_OUTOFRANGE_LB"] = "too small";
  m_host.m_texts["CFG_MSG_OUTOFRANGE_UB"] = "too large";
  AddItem("WIDTH", {{"CONTROL_TYPE", CVariant("EDIT")}, {"CTRLSEQUENCE", CVariant("CTRL")}});
  // The expected output shows the interval added here as 0 to 10 with both ends included. Each
  // bound carries its own message for the page to display.
  AddInterval("WIDTH");
  const std::string table = Table();
  EXPECT_TRUE(Has(table, "\"datatype\":\"number\",\"id\":\"C1_ROOT_WIDTH_CTRL\"")) << table;
  EXPECT_TRUE(Has(table,
                  "\"value\":\"\",\"Lb\":{\"dVal\":0,\"bIncl\":true,\"strMsg\":\"too small\"},"
                  "\"Ub\":{\"dVal\":10,\"bIncl\":true,\"strMsg\":\"too large\"}}"))
      << table;
}

// The grid binds each control it writes to the data value it edits; what the page posts for it
// reaches that value through the configuration's submit, and a control the grid did not write, or
// one the page did not post, changes nothing.
TEST_F(CFGJSONBuilderTest, APostedControlOfTheGridReachesItsValueThroughSubmit) {
  // Two equal fields are needed: WIDTH gets posted and DEPTH does not, so a submit that touched
  // every bound control would be noticed.
  for (const char* name : {"WIDTH", "DEPTH"}) {
    AddItem(name, {{"CONTROL_TYPE", CVariant("EDIT")}, {"CTRLSEQUENCE", CVariant("CTRL")}});
    AddInterval(name);
  }
  const std::string table = Table();
  ASSERT_TRUE(Has(table, "\"id\":\"C1_ROOT_WIDTH_CTRL\"")) << table;
  ASSERT_TRUE(Has(table, "\"id\":\"C1_ROOT_DEPTH_CTRL\"")) << table;
  // The three results cover the combinations: WIDTH is bound and posted and gives 1, OTHER is
  // posted but not bound and gives 0, DEPTH is bound but not posted and gives 0.
  EXPECT_EQ(m_scripts->Run("c = new Configuration('C1'); echo([c.submit('C1_ROOT_WIDTH_CTRL'), "
                           "c.submit('C1_ROOT_OTHER_CTRL'), c.submit('C1_ROOT_DEPTH_CTRL')].join('|'));",
                           {{"C1_ROOT_WIDTH_CTRL", "7"}, {"C1_ROOT_OTHER_CTRL", "8"}}),
            "1|0|0");
  EXPECT_EQ(m_data->GetValueText("WIDTH.RAW", nullptr, nullptr), "7");
  // DEPTH stays empty, so a missing posted value is not taken for an empty input.
  EXPECT_EQ(m_data->GetValueText("DEPTH.RAW", nullptr, nullptr), "");
}

TEST_F(CFGJSONBuilderTest, EscapedTextsReadBackAsTyped) {
  // Line ends become blanks, and a carriage return with its line feed counts as one, so "a\r\nb"
  // gives "a b". An HTML ampersand is decoded first, while quotes, backslashes and tabs are
  // escaped.
  const struct {
    const char* text;
    const char* expected;
  } kTexts[] = {{"a\"b", "a\\\"b"},          {"it's", "it\\'s"}, {"a\r\nb\nc\rd", "a b c d"},
                {"x &amp; y", "x & y"},      {"C:\\", "C:\\\\"}, {"tab\there", "tab\\u0009here"},
                {"plain text", "plain text"}};
  for (const auto& row : kTexts) {
    SCOPED_TRACE(row.text);
    CLunexString text = row.text;
    // The text is changed in place.
    CFGJSONBuilder::EscapeJsonText(text);
    EXPECT_EQ(text, row.expected);
  }

  CConfiguratorSwitches::SetLabelTranslation(true);
  // Label translation must be on for this text to reach the grid. It ends in a backslash, which
  // would escape the closing quote of its JSON string if it were written as it is.
  m_host.m_texts["ODD"] = "a\"b\\";
  // The flag value holds a backslash followed by a quote. Both must come back from the tokenizer,
  // so each character needs its own escape.
  AddItem("ODD", {{"CTRLSEQUENCE", CVariant("LABEL")}, {"BDATA5", CVariant("k=x\\\"y")}});
  AddValues("ODD", {}, nullptr);
  const std::vector<std::string> strings = Strings(Table());
  EXPECT_NE(std::find(strings.begin(), strings.end(), "a\"b\\"), strings.end());
  EXPECT_NE(std::find(strings.begin(), strings.end(), "x\\\"y"), strings.end());
}

}  // namespace
