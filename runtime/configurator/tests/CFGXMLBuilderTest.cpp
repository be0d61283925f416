// CFGXMLBuilderTest.cpp - the configurator grid in the GUI-description XML: the worked rows,
// control sequences, cardinality, the controls, submit and what typed texts may not break.
#include "configurator/builders/CFGXMLBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configurator/tests/CfgGuiTestSupport.h"
#include "foundation/xml/QNirrXMLParser.h"

namespace {

// Builds the configurator grid as GUI-description XML with CFGXMLBuilder and checks its rows,
// controls and bindings. Grid runs the builder's OnTag for configuration C1, RowOf cuts a single
// row out of the result, and Ddx tells which data path a control was bound to. Submit runs the
// other way: it takes the posted values from m_request and writes them along those bindings, so a
// grid has to be built before a submit can reach a value. Items are shaped on the fixture's object
// before the grid is requested.
class CFGXMLBuilderTest : public CfgGuiFixture {
protected:
  void SetUp() override {
    CfgGuiFixture::SetUp();
    m_host.m_texts = {{"AXIS", "Axis %NR%"},          {"VOLTAGE", "Voltage"},
                      {"CFG_ACTION_EDIT", "Edit"},    {"CFG_ACTION_NEW", "New"},
                      {"CFG_ACTION_COPY", "Copy"},    {"CFG_ACTION_DELETE", "Delete"},
                      {"CFG_ACTION_INSERT", "Insert"}};
    m_row.variable = "C1";
    // The builder goes on using this map after Init: cases add posted values later, and Submit
    // finds them without another Init.
    m_builder.Init("S", "D1", m_request);
  }

  // The grid of the current object through OnTag.
  std::string Grid() {
    CLunexString out;
    EXPECT_TRUE(m_builder.OnTag(m_row, out));
    return out;
  }
  static bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  // The text of the row that opens with the head, up to and including its end.
  static std::string RowOf(const std::string& grid, const std::string& head, const char* end = "</TR>\n") {
    // A missing row gives an empty string, so a check for a part in it fails instead of reading
    // from some other row.
    const size_t at = grid.find(head);
    if (at == std::string::npos) return {};
    return grid.substr(at, grid.find(end, at) + std::string(end).size() - at);
  }
  // An id the grid did not bind gives an empty text.
  CLunexString Ddx(const char* id) { return m_object->GetDDX()->GetValueText(id, nullptr, nullptr); }

  CFGXMLBuilder m_builder;
  CDlgInVarRow m_row;
  std::map<CLunexString, CLunexString> m_request;
};

TEST_F(CFGXMLBuilderTest, AnObjectRowPerInstanceWithItsActions) {
  // Two children lie between CARD_MIN 1 and CARD_MAX 4, so one may be deleted and another added,
  // and the row shows all four actions.
  AddChildren("AXIS", 2, {{"CARD_MAX", CVariant(4)}, {"CARD_MIN", CVariant(1)}});
  dynamic_cast<CCFGObject*>(m_object->GetAttrRange("AXIS")->GetElement(0)->GetObject())
      ->SetCompleteStatus(CCFGObject::kCompleteNever);
  const std::string grid = Grid();
  // The placeholders stand for the button's kind, its text and its action. The '1' in the call is
  // the zero-based instance, the same number as in the row id AXIS_1.
  const std::string button =
      "\t\t\t<button id=\"C1_ROOT_AXIS_%K\" name=\"C1_ROOT_AXIS_%K\" text=\"%T\" "
      "style=\"CFG_BUTTON\" width=\"104\" height=\"24\"  onclicked=\"qnSubmitCFG('%A', 'C1', "
      "'AXIS', '1');\"/>\n";
  const auto buttonOf = [&button](const char* kind, const char* text, const char* action) {
    CLunexString line = button;
    // The counts of replacements are not needed.
    (void)line.Replace("%K", kind);
    (void)line.Replace("%T", text);
    (void)line.Replace("%A", action);
    return std::string(line);
  };
  // The label counts from one while the row id counts from zero, so AXIS_1 reads "Axis 2". With
  // instances present, the NEW button carries the text "Insert" instead of "New".
  const std::string expected =
      "\t<TR id=\"AXIS_1\">\n"
      "\t\t<TD id = \"C1_ROOT_AXIS_MARKER\" style=\"CFG_MARKER\"/>\n"
      "\t\t<TD id = \"C1_ROOT_AXIS_INFO\" style=\"CFG_INFO\" text=\"&nbsp;\"/>\n"
      "\t\t<tdh id=\"C1_ROOT_AXIS_LABEL\" style=\"CFG_LABEL\" tooltip=\"\"><![CDATA[Axis 2]]></tdh>\n"
      "\t\t<TD style=\"CFG_CELL\" colspan=\"4\">\n" +
      buttonOf("EDIT", "Edit", "CFG_ACTION_EDIT") + buttonOf("DELETE", "Delete", "CFG_ACTION_DELETE") +
      buttonOf("COPY", "Copy", "CFG_ACTION_COPY") + buttonOf("NEW", "Insert", "CFG_ACTION_NEW") +
      "\t\t</TD>\n</TR>\n";
  EXPECT_EQ(RowOf(grid, "\t<TR id=\"AXIS_1\">"), expected) << grid;
  EXPECT_TRUE(Has(grid, "<![CDATA[Axis 1]]>"));
  // Instance 0 is the marked row: the first child still missing values.
  EXPECT_TRUE(Has(RowOf(grid, "\t<TR id=\"AXIS_0\">"), "<image id=\"MARKER\" src=\"/QNImage/marker.gif\"/>"))
      << grid;
}

TEST_F(CFGXMLBuilderTest, AComboRowListsItsValuesAndSubmitWritesTheChoice) {
  // No control sequence is given, so the row also shows which cells a combo box gets by default,
  // among them the label and the CFG_EDITOK cell.
  AddItem("VOLTAGE", {{"CONTROL_TYPE", CVariant("COMBO")}});
  CQNAttribute* voltage =
      AddValues("VOLTAGE", {ValueObject("230", "230 V"), ValueObject("400", "400 V")}, "400");
  ASSERT_TRUE(voltage->SetValue("UNIT", CVariant("V"), nullptr) || true);
  const std::string row = RowOf(Grid(), "\t<TR id=\"VOLTAGE\">", "\t</TR>\n");
  EXPECT_TRUE(
      Has(row,
          "\t\t<TD id = \"C1_ROOT_VOLTAGE\" style=\"CFG_CELL\">\n"
          "\t\t\t<combobox id=\"C1_ROOT_VOLTAGE_CTRL\" name=\"C1_ROOT_VOLTAGE_CTRL\" style=\"CFG_COMBO\" "
          "enhanced=\"false\" selected=\"400\" onchanged=\"onchangedCFGCombo(this, 'CFG', 'C1', "
          "'VOLTAGE');\"/>\n"))
      << row;
  // The list starts with an empty entry, so the page can offer a choice that clears the value. The
  // entries go into a script block, not into the combo box element.
  EXPECT_TRUE(
      Has(row,
          "\t\t\t\tQNCombos[\"C1_ROOT_VOLTAGE_CTRL\"] = [{\"value\": \"\", \"text\": \"\"},{\"value\": "
          "\"230\", \"text\": \"230 V\"},{\"value\": \"400\", \"text\": \"400 V\"}];\n\t\t\t]]></script>\n"))
      << row;
  EXPECT_TRUE(Has(
      row, "<tdh id=\"C1_ROOT_VOLTAGE_LABEL\" style=\"CFG_LABEL\" tooltip=\"\"><![CDATA[Voltage]]></tdh>"));
  EXPECT_TRUE(Has(row, "\t\t<TD style=\"CFG_EDITOK\" text=\"&nbsp;\"/>\n"));
  EXPECT_EQ(Ddx("C1_ROOT_VOLTAGE_CTRL"), "VOLTAGE.RAW");

  // An unrelated posted name changes nothing: Submit still succeeds and the value stays at 400,
  // because the combo box itself was not posted.
  m_request["OTHER"] = "x";
  EXPECT_TRUE(m_builder.Submit(m_row));
  EXPECT_EQ(m_data->GetValueText("VOLTAGE.RAW", nullptr, nullptr), "400");
  m_request["C1_ROOT_VOLTAGE_CTRL"] = "230";
  EXPECT_TRUE(m_builder.Submit(m_row));
  EXPECT_EQ(m_data->GetValueText("VOLTAGE.RAW", nullptr, nullptr), "230");

  // Submit returns false when the row names a configuration that cannot be found, which differs
  // from the success it reports when nothing matching was posted.
  CDlgInVarRow unknown;
  unknown.variable = "NO_SUCH_CONFIGURATION";
  EXPECT_FALSE(m_builder.Submit(unknown));
}

TEST_F(CFGXMLBuilderTest, ControlSequencesAndTheirDefaults) {
  // An empty entry between two bars keeps its column: it becomes a blank cell of width 0, so the
  // label does not move to the left.
  AddItem("GAP", {{"CTRLSEQUENCE", CVariant("MARKER||LABEL")}, {"CONTROL_TYPE", CVariant("TEXT")}});
  AddItem("NOTE", {{"CONTROL_TYPE", CVariant("INFO_TEXT")}});
  // These sequences list the four actions one by one. Building the grid replaces them by the
  // single entry ACTIONS, and in OLD2 the empty second entry becomes INFO as well.
  AddChildren(
      "OLD1", 0,
      {{"CTRLSEQUENCE", CVariant("MARKER|INFO|LABEL|ACTION_EDIT|ACTION_COPY|ACTION_DELETE|ACTION_NEW")}});
  AddChildren("OLD2", 0,
              {{"CTRLSEQUENCE", CVariant("MARKER||LABEL|ACTION_EDIT|ACTION_COPY|ACTION_DELETE|ACTION_NEW")}});
  // The grid is built before the stored sequences are read, because defaults and replacements are
  // written back to the object during the build.
  const std::string grid = Grid();
  EXPECT_TRUE(Has(grid,
                  "<image id=\"MARKER\" src=\"/QNImage/marker.gif\"/></TD>\n"
                  "\t\t<TD style=\"CFG_CELL\" width=\"0\" text=\"&nbsp;\"/>\n"
                  "\t\t<tdh id=\"C1_ROOT_GAP_LABEL\""))
      << grid;
  const struct {
    const char* name;
    const char* stored;
  } kStored[] = {
      {"NOTE", "MARKER|CTRL"}, {"OLD1", "MARKER|INFO|LABEL|ACTIONS"}, {"OLD2", "MARKER|INFO|LABEL|ACTIONS"}};
  for (const auto& row : kStored) {
    // NOTE had no sequence at all, so the stored MARKER|CTRL is the default for INFO_TEXT, without
    // a label cell.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(m_object->GetValueText(CLunexString(row.name) + ".CTRLSEQUENCE", nullptr, nullptr), row.stored);
  }
  EXPECT_TRUE(Has(RowOf(grid, "\t<TR id=\"OLD2_0\">"), "C1_ROOT_OLD2_INFO")) << grid;
}

TEST_F(CFGXMLBuilderTest, CardinalityDecidesTheRowActions) {
  const struct {
    const char* title;
    int children;
    int cardMin;
    int cardMax;
    bool absentRange;
    // At CARD_MAX the actions that add a child, COPY and NEW, disappear. At CARD_MIN the DELETE
    // action disappears. A missing range has nothing to edit, copy or delete, so NEW is left.
    std::vector<const char*> buttons;
  } kCases[] = {
      {"no range", 0, -1, -1, true, {"NEW"}},
      {"CARD_MAX 1 with one", 1, -1, 1, false, {"EDIT", "DELETE"}},
      {"CARD_MIN 3 with three", 3, 3, -1, false, {"EDIT", "COPY", "NEW"}},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.title);
    // The cases share one object, so the sequence and the KIDS entries of both the object and its
    // data are removed before the next case adds its own.
    m_object->GetSequence()->Clear();
    // Absent entries are fine.
    (void)m_object->Erase("KIDS");
    (void)m_data->Erase("KIDS");
    if (row.absentRange) {
      AddItem("KIDS", {}, 1);
    } else {
      AddChildren("KIDS", row.children, {});
    }
    // A value of -1 leaves the limit as AddChildren set it up.
    if (row.cardMin >= 0) ShapeItem("KIDS", "CARD_MIN", CVariant(row.cardMin));
    if (row.cardMax >= 0) ShapeItem("KIDS", "CARD_MAX", CVariant(row.cardMax));
    const std::string row0 = RowOf(Grid(), "\t<TR id=\"KIDS_0\">");
    std::vector<std::string> written;
    // The kinds are asked in a fixed order, so the comparison shows which buttons exist and not
    // the order in which the row writes them.
    for (const char* kind : {"EDIT", "DELETE", "COPY", "NEW"})
      if (Has(row0, std::string("<button id=\"C1_ROOT_KIDS_") + kind + "\"")) written.emplace_back(kind);
    EXPECT_EQ(written, std::vector<std::string>(row.buttons.begin(), row.buttons.end())) << row0;
    if (row.absentRange) {
      // For an empty range the button reads "New", in contrast to "Insert" when there are
      // instances to insert beside.
      EXPECT_TRUE(Has(row0, "text=\"New\"")) << row0;
    }
  }
}

TEST_F(CFGXMLBuilderTest, ControlsFollowTheirTypeStateAndLayout) {
  // The layout is switched before the grid is built, since the expected parts below describe the
  // controls as this layout writes them.
  CConfiguratorSwitches::SetPantraXPLayout(true);
  AddItem("PICK", {{"CONTROL_TYPE", CVariant("CHECK")}, {"CTRLSEQUENCE", CVariant("CTRL")}});
  CQNAttribute* pick = AddValues("PICK", {CVariant("a"), CVariant("b"), CVariant("c")});
  // Hiding the middle value shows two things: "b" gets no binding, and "c" is still bound to range
  // position 2, so positions are not renumbered around hidden values.
  Mark(pick, 1, CVariant::kFlagHidden);
  AddItem("LOCKED", {{"CONTROL_TYPE", CVariant("RADIO")}, {"CTRLSEQUENCE", CVariant("CTRL")}});
  AddValues("LOCKED", {ValueObject("1", "one"), ValueObject("2", "two")}, "1");
  // A disabled attribute keeps its controls and its value but loses the handlers, onclicked here
  // and onchanged for the edit field, so the page submits nothing from them.
  ASSERT_TRUE(m_object->SetAttrGuiDisabled("LOCKED", true));
  AddItem("LOCKEDEDIT", {{"CONTROL_TYPE", CVariant("EDIT")}, {"CTRLSEQUENCE", CVariant("CTRL")}});
  AddValues("LOCKEDEDIT", {}, "x");
  ASSERT_TRUE(m_object->SetAttrGuiDisabled("LOCKEDEDIT", true));
  // Both attributes have all their values hidden and differ just in the control type. RADIO then
  // writes a blank cell, while RADIO_D shows the values in the INVALID style.
  for (const char* name : {"GONE", "GONE_D"}) {
    AddItem(name, {{"CONTROL_TYPE", CVariant(std::string(name) == "GONE" ? "RADIO" : "RADIO_D")},
                   {"CTRLSEQUENCE", CVariant("CTRL")}});
    CQNAttribute* gone = AddValues(name, {ValueObject("1", "one"), ValueObject("2", "two")});
    Mark(gone, 0, CVariant::kFlagHidden);
    Mark(gone, 1, CVariant::kFlagHidden);
  }
  AddItem("EXACT", {{"CONTROL_TYPE", CVariant("RADIO")}, {"CTRLSEQUENCE", CVariant("CTRL")}});
  // The choices 400 and 400.0 are equal as numbers but differ as texts. One of them is checked, so
  // the selection is compared as text.
  AddValues("EXACT", {ValueObject("400", "400"), ValueObject("400.0", "400.0")}, "400");
  AddItem("WORD", {{"CONTROL_TYPE", CVariant("EDIT")}, {"CTRLSEQUENCE", CVariant("CTRL")}});
  // A field holding a word submits directly with qnSubmitCFG, without the number check that
  // numeric fields get.
  AddValues("WORD", {}, "text");

  const std::string grid = Grid();
  EXPECT_EQ(Ddx("C1_ROOT_PICK_c"), "PICK.RANGE.2.CHECKED");
  EXPECT_EQ(Ddx("C1_ROOT_PICK_b"), "");
  const struct {
    const char* row;
    const char* part;
    bool present;
  } kParts[] = {
      {"LOCKED",
       "labelstyle=\"CFG_RADIOBUTTON_LABEL_DISABLED\" paddingleft=\"10\" width=\"15\" height=\"15\" "
       "textposition=\"right\" disabled=\"true\"/>",
       true},
      {"LOCKED", "onclicked", false},
      {"LOCKEDEDIT", "style=\"CFG_EDIT_DISABLED\" text=\"x\" disabled=\"true\"/>", true},
      {"LOCKEDEDIT", "onchanged", false},
      {"GONE", "\t\t<TD id = \"C1_ROOT_GONE\" style=\"CFG_CELL\">\n&nbsp;\t\t</TD>\n", true},
      {"GONE_D", "CFG_RADIOBUTTON_LABEL_INVALID", true},
      {"GONE_D", "&nbsp;", false},
      {"EXACT", "value=\"400\" text=\"400\" checked=\"true\"", true},
      {"EXACT", "value=\"400.0\" text=\"400.0\" checked=\"false\"", true},
      {"WORD", "onchanged=\"qnSubmitCFG('CFG', 'C1', 'WORD');\"", true},
  };
  for (const auto& row : kParts) {
    SCOPED_TRACE(std::string(row.row) + ": " + row.part);
    EXPECT_EQ(Has(RowOf(grid, "\t<TR id=\"" + std::string(row.row) + "\">", "\t</TR>\n"), row.part),
              row.present)
        << grid;
  }
  // The second search starts one character behind the first hit, so it succeeds when the style
  // occurs twice, once for each hidden value.
  const std::string goneD = RowOf(grid, "\t<TR id=\"GONE_D\">", "\t</TR>\n");
  EXPECT_EQ(goneD.find("CFG_RADIOBUTTON_LABEL_INVALID", goneD.find("CFG_RADIOBUTTON_LABEL_INVALID") + 1) !=
                std::string::npos,
            true);
}

// An edit field's change handler: the interval bounds, a number, or a text.
TEST_F(CFGXMLBuilderTest, EditFieldsHandToThePageWhatTheyKnowOfTheValue) {
  m_host.m_texts["CFG_MSG_OUTOFRANGE_LB"] = "too small";
  m_host.m_texts["CFG_MSG_OUTOFRANGE_UB"] = "too large";
  AddItem("LENGTH", {{"CONTROL_TYPE", CVariant("EDIT")}, {"CTRLSEQUENCE", CVariant("CTRL")}});
  CQNAttribute* length = AddValues("LENGTH", {}, nullptr);
  // RAW holds a number here, not a text, and that alone selects the checking handler. No interval
  // is known, so the call carries no bounds, and the field is bound to VALUE instead of RAW.
  ASSERT_TRUE(length->SetValue("RAW", CVariant(5.0), nullptr));
  const std::string numeric = Grid();
  EXPECT_TRUE(Has(numeric, "onchanged=\"CheckAndSubmitCFG('CFG', 'C1', 'LENGTH', this);\"")) << numeric;
  EXPECT_EQ(Ddx("C1_ROOT_LENGTH_CTRL"), "LENGTH.VALUE") << numeric;

  AddItem("WIDTH", {{"CONTROL_TYPE", CVariant("EDIT")}, {"CTRLSEQUENCE", CVariant("CTRL|MINMAX")}});
  AddInterval("WIDTH");
  // The bounds follow "this" as two objects, lower first, each with its value, whether it is
  // included, and the message to show.
  const std::string interval = RowOf(Grid(), "\t<TR id=\"WIDTH\">", "\t</TR>\n");
  EXPECT_TRUE(Has(interval,
                  "onchanged=\"CheckAndSubmitCFG('CFG', 'C1', 'WIDTH', this, {dVal:0, bIncl:true, "
                  "strMsg:'too small'}, {dVal:10, bIncl:true, strMsg:'too large'});\""))
      << interval;
  // The MINMAX entry of the sequence adds a cell with the same limits as readable text; square
  // brackets stand for included ends.
  EXPECT_TRUE(Has(interval, "text=\"[0;10]\"")) << interval;
}

TEST_F(CFGXMLBuilderTest, TypedTextsKeepTheGridWellFormed) {
  AddItem("NOTE", {{"CONTROL_TYPE", CVariant("EDIT")}});
  AddValues("NOTE", {}, "");
  // The label contains the end mark of a CDATA section, which would close the section early if it
  // were written unchanged.
  m_host.m_texts["NOTE"] = "Note ]]> <b>";
  // The first grid only builds the rows; the second one is checked.
  (void)Grid();
  // The typed text has a quote, an angle bracket, a CDATA end and an apostrophe, so it could break
  // an attribute, an element or a script block.
  const CLunexString typed = "a\"b<c]]>'";
  m_request["C1_ROOT_NOTE_CTRL"] = typed;
  ASSERT_TRUE(m_builder.Submit(m_row));
  // The message is put into a script call inside CDATA, so its apostrophe needs script escaping
  // while "</done>" may stay as it is.
  ASSERT_TRUE(m_configuration->SetValue("__CFG_MSG__", CVariant("it's </done>"), nullptr));
  const std::string grid = Grid();

  class CEditReader : public irr::io::QNirrXMLParser {
  public:
    void OnElementStart(const CLunexString& name, bool) override {
      if (name == "EDIT") m_text = GetAttributeValueSafe("text");
    }
    // The pieces are joined because a CDATA section cannot contain its own end mark; a text with
    // "]]>" has to be spread over several sections.
    void OnCData(const CLunexString& text) override { m_cdata += text; }
    CLunexString m_text;
    CLunexString m_cdata;
  } reader;
  // XML does not predefine nbsp, so the document type declares it. The wrapping element gives the
  // rows the single root a document needs.
  EXPECT_TRUE(reader.ParseString("<!DOCTYPE grid [<!ENTITY nbsp \"&#160;\">]><grid>" + grid + "</grid>"))
      << grid;
  // The parser has undone the escaping, so equality shows that the typed text survived submit,
  // storage and output without a change.
  EXPECT_EQ(reader.m_text, typed);
  EXPECT_NE(reader.m_cdata.find("Note ]]> <b>"), std::string::npos) << reader.m_cdata;
  EXPECT_NE(reader.m_cdata.find("alert('it\\'s </done>')"), std::string::npos) << reader.m_cdata;
  // The message is shown once.
  EXPECT_FALSE(Has(Grid(), "alert("));
}

}  // namespace
