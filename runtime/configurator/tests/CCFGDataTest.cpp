// CCFGDataTest.cpp - selection, counting, extra information and automatic selection of
// configuration data, and the context names it is reached through.
#include "configurator/model/CCFGData.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "configurator/ConfiguratorLimits.h"
#include "configurator/model/ConfiguratorStatements.h"
#include "configurator/tests/ConfiguratorTestSupport.h"
#include "foundation/data/IRecSet.h"

namespace {

// Drives configuration data through its life: loading, selecting, counting, resetting and choosing
// values automatically. Tests hang attributes on a CCFGData and then check both the attribute's
// RAW text and the flags of its range elements, since a selection lives in both and the two can
// differ. A third record, the count per value, answers searches and is checked through
// GetValueCount. Data that comes from rows is served by the fixture's database, and tests that
// read extra information columns register the column template before loading. Depth arguments run
// through the searches and AutoSelect alike: 0 stays in the data itself, -1 goes down through all
// children.
class CCFGDataTest : public ConfiguratorFixture {
protected:
  // The template "CFG_EXTRAINFO" in the data server: one value per column.
  void RegisterExtraInfoTemplate() {
    CQNContainer* extraInfo = m_dataServer->GetContainer("CFG_EXTRAINFO");
    ASSERT_NE(extraInfo, nullptr);
    ASSERT_TRUE(extraInfo->SetValue("PRICE", CVariant(""), nullptr));
    ASSERT_TRUE(extraInfo->SetValue("WEIGHT", CVariant(""), nullptr));
  }

  static std::string Text(IQNObject& object, const char* path) {
    return object.GetValueText(path, nullptr, nullptr);
  }
};

TEST_F(CCFGDataTest, TheFactoryMakesConfiguratorData) {
  IQNObject* made = CQNObjectFactory::Instance().CreateById(kObjTypeCFGData);
  EXPECT_NE(dynamic_cast<CCFGData*>(made), nullptr);
  // What CreateById makes belongs to the caller, who gives it back through the factory.
  CQNObjectFactory::Instance().Destroy(made);
  // The data server hands out the base type, so the cast shows that the object behind it is the
  // configurator's class.
  EXPECT_NE(dynamic_cast<CCFGData*>(m_dataServer->GetConfigurationData("MOTOR")), nullptr);
}

TEST_F(CCFGDataTest, ValueCountsRememberMissesAndSelections) {
  CCFGData data("D1");
  CQNAttribute* attribute = AddConfigAttribute(data, "A", {"P", "Q"});
  // A search that finds nothing records a count of 0 for the value. That differs from -1, the
  // answer for a value that was neither counted nor searched.
  EXPECT_FALSE(data.IsValueSelectedAnywhere("Q", -1));
  EXPECT_EQ(data.GetValueCount("Q"), 0);
  ASSERT_TRUE(data.SelectValue("A", "Q"));
  EXPECT_EQ(data.GetValueCount("Q"), 1);
  EXPECT_EQ(Text(*attribute, "RAW"), "Q");
  // The answer comes from the count: the attribute no longer holds the value, and no search asks.
  ASSERT_TRUE(attribute->SetValueText("RAW", "P", nullptr));
  // The direct change of RAW told the data nothing, so the count of 1 for Q still stands.
  EXPECT_TRUE(data.IsValueSelectedAnywhere("Q", -1));
  EXPECT_FALSE(data.SelectValue("NONE", "Q"));
  ASSERT_TRUE(data.SetValue("PLAIN", CVariant("Q"), nullptr));
  // An entry of that name is not enough: PLAIN even holds the text Q, but it is a plain value and
  // not an attribute with a range to select from.
  EXPECT_FALSE(data.SelectValue("PLAIN", "Q"));
}

TEST_F(CCFGDataTest, CountingFollowsTheAttributesAndTheirNotifications) {
  CCFGData data("D1");
  ASSERT_TRUE(data.SetValue("PLAIN", CVariant("x"), nullptr));
  CQNAttribute* single = AddConfigAttribute(data, "A", {"a", "b"});
  ASSERT_TRUE(single->SetValueText("RAW", "a", nullptr));
  // The attribute itself is not needed here.
  (void)AddConfigAttribute(data, "M", {"m1", "m2", "m3"}, CQNAttribute::kFlagMultiValued);
  // Elements 0 and 2 are m1 and m3; m2 stays unselected so that the count can be seen to leave it
  // out.
  data.GetAttrRange("M")->GetElement(0)->SetSelected(true);
  data.GetAttrRange("M")->GetElement(2)->SetSelected(true);
  auto* child = new CCFGData("CHILD");
  ASSERT_TRUE(child->SetValue("PLAIN", CVariant("y"), nullptr));
  AddChildObjectAttribute(data, "PARTS", {child});
  CCFGData empty("EMPTY");
  // Data without anything to count answers false.
  EXPECT_FALSE(empty.OnLoaded());
  EXPECT_TRUE(data.OnLoaded());
  // A plain value, the value of a single attribute and each selected element of a multi-valued one
  // count once.
  for (const char* counted : {"x", "a", "m1", "m3"}) EXPECT_EQ(data.GetValueCount(counted), 1) << counted;
  // Nothing was recorded for the unselected m2, the child's own value y or the data's id, hence -1
  // and not 0.
  EXPECT_EQ(data.GetValueCount("m2"), -1);
  EXPECT_EQ(data.GetValueCount("y"), -1);
  EXPECT_EQ(data.GetValueCount("D1"), -1);

  CQNAttributeServices::SetNotificationSwitch(true);
  // The switch is static, so the result is kept and asserted only after switching off again. A
  // failing ASSERT returns at once and would leave notifications on for later tests.
  const bool changed = single->SetValueText("RAW", "b", nullptr);
  CQNAttributeServices::SetNotificationSwitch(false);
  ASSERT_TRUE(changed);
  // The notification moves the count from the old value to the new one: a falls from 1 to 0 and b
  // rises to 1.
  EXPECT_EQ(data.GetValueCount("a"), 0);
  EXPECT_EQ(data.GetValueCount("b"), 1);
  // Deselecting through the data keeps the counts right with the notification switch off.
  ASSERT_TRUE(data.DeselectAttribute("M"));
  EXPECT_EQ(data.GetValueCount("m1"), 0);
  EXPECT_FALSE(data.GetAttrRange("M")->GetElement(2)->TestStateFlags(CVariant::kFlagSelected));
}

TEST_F(CCFGDataTest, RowsOfValuesByAliasAreLookedUpInTheSubtree) {
  CCFGData root("ROOT_DATA");
  auto* motor = new CCFGData("MOTOR");
  // BISINIT is what the first selection sets once it has loaded the extra information, so this
  // puts the data in its loaded state.
  ASSERT_TRUE(motor->SetValue("BISINIT", CVariant(true), nullptr));
  // The attribute itself is not needed here.
  (void)AddConfigAttribute(*motor, "VOLTAGE", {"230V", "400V"});
  AddChildObjectAttribute(root, "PARTS", {motor});
  CDBRecSet rows;
  ASSERT_EQ(m_dbServer.Select(m_dbServer.GetStandardDB(), BuildValuesByAliasQuery("HIGH"), rows, true, false),
            1);
  // The same record set serves all three calls, so each has to read it from the first row.
  EXPECT_FALSE(root.IsAnyRowSelected(rows, -1));
  ASSERT_TRUE(motor->SelectValue("VOLTAGE", "400V"));
  EXPECT_TRUE(root.IsAnyRowSelected(rows, -1));
  // The motor hangs one level below the root, which depth 0 does not reach.
  EXPECT_FALSE(root.IsAnyRowSelected(rows, 0));
  EXPECT_EQ(root.GetChildNodes().count("MOTOR"), 1u);
}

TEST_F(CCFGDataTest, ResetReturnsToThePrototype) {
  CCFGDataContainer* prototype = m_dataServer->GetConfigurationData("PROTO");
  auto* prototypeData = dynamic_cast<CCFGData*>(prototype);
  ASSERT_NE(prototypeData, nullptr);
  // The attribute itself is not needed here.
  (void)AddConfigAttribute(*prototypeData, "A", {"x", "y"});
  // The clone is an object of its own, yet it can still find the prototype it came from, which the
  // reset below relies on.
  std::unique_ptr<IQNObject> copy(CQNObjectFactory::Instance().Clone(prototypeData));
  auto* data = dynamic_cast<CCFGData*>(copy.get());
  ASSERT_NE(data, nullptr);
  CQNContainer owner;
  ASSERT_TRUE(data->SetOwner(&owner));
  ASSERT_TRUE(data->SetValue("OWNERATTR", CVariant("PARTS"), nullptr));
  ASSERT_TRUE(data->SelectValue("A", "y"));
  ASSERT_TRUE(data->ResetFromPrototype());
  EXPECT_EQ(Text(*data, "A.RAW"), "");
  // The count is back to -1 and not merely 0: the reset forgets the counts altogether.
  EXPECT_EQ(data->GetValueCount("y"), -1);
  // The prototype's content replaces everything except what places the data in its configuration,
  // so the owner and OWNERATTR survive.
  EXPECT_EQ(data->GetOwner(-1), &owner);
  EXPECT_EQ(Text(*data, "OWNERATTR"), "PARTS");
  EXPECT_TRUE(data->GetValueCopy("BISINIT", nullptr).ToBool());
  // The prototype keeps its own attribute.
  EXPECT_NE(data->GetAttrRange("A"), prototypeData->GetAttrRange("A"));
  // The owner is declared after the copy and is therefore destroyed first. Detaching here keeps
  // the data from holding a pointer to an owner that is already gone.
  ASSERT_TRUE(data->SetOwner(nullptr));
}

TEST_F(CCFGDataTest, TypeCodesOfSelectedValues) {
  CCFGData data("D1");
  // The attribute itself is not needed here.
  (void)AddConfigAttribute(data, "M", {"A", "B", "C"}, CQNAttribute::kFlagMultiValued);
  CQNRange* range = data.GetAttrRange("M");
  for (int i = 0; i < 3; ++i) range->GetElement(i)->SetSelected(true);
  // C stays selected but becomes hidden, which is enough to leave it out: the output is AB and not
  // ABC.
  range->GetElement(2)->SetHidden(true);
  CLunexString output;
  ASSERT_TRUE(data.AppendAttributeTypeCode(nullptr, "M", output, nullptr));
  EXPECT_EQ(output, "AB");

  auto* element = new CQNAttribute();
  ASSERT_TRUE(element->SetValue("RAW", CVariant("e"), nullptr));
  auto* extraInfo = new CQNContainer();
  auto* typeCode = new CQNAttribute();
  // The TYPECODE in the extra information takes the place of the value's own text e. Its <br>
  // comes out as a line break, while the ($NUM$) mark is passed on unchanged.
  ASSERT_TRUE(typeCode->SetValue("RAW", CVariant("T-($NUM$)<br>X"), nullptr));
  ASSERT_TRUE(extraInfo->AddChild("TYPECODE", typeCode));
  ASSERT_TRUE(element->SetExInfo(extraInfo, true));
  // The type code methods append to the output, so it has to be emptied between checks.
  output.clear();
  ASSERT_TRUE(
      data.AppendValueTypeCode(nullptr, "E", CVariant(static_cast<IQNObject*>(element)), output, nullptr));
  EXPECT_EQ(output, "T-($NUM$)\nX");
  // The variant only referred to the element, which therefore still belongs to the test.
  delete element;

  ASSERT_TRUE(data.SetValue("P", CVariant("v"), nullptr));
  output.clear();
  ASSERT_TRUE(data.AppendAttributeTypeCode(nullptr, "P", output, nullptr));
  EXPECT_EQ(output, "v");
  EXPECT_FALSE(data.AppendAttributeTypeCode(nullptr, "NONE", output, nullptr));
}

TEST_F(CCFGDataTest, TheFirstSelectionLoadsTheExtraInformationOnce) {
  CCFGData data("M1");
  // The attribute itself is not needed here.
  (void)AddConfigAttribute(data, "A", {"P", "Q"});
  ASSERT_TRUE(data.SelectValue("A", "P"));
  // Selecting P is the first selection on this data, and it alone sends the query for the extra
  // information.
  EXPECT_EQ(StatementsWith("FROM CFG_EXTRAINFO_ROWS"), 1);
  EXPECT_TRUE(data.GetValueCopy("BISINIT", nullptr).ToBool());
  ASSERT_TRUE(data.SelectValue("A", "Q"));
  // BISINIT is set by now, so selecting Q sends no second query.
  EXPECT_EQ(StatementsWith("FROM CFG_EXTRAINFO_ROWS"), 1);
  EXPECT_EQ(data.LoadExtraInfo(), 1);
}

TEST_F(CCFGDataTest, ExtraInformationRowsFollowTheValuesInOrder) {
  RegisterExtraInfoTemplate();
  CCFGData three("M1");
  CQNAttribute* pump = AddConfigAttribute(three, "PUMP", {"p1", "p2", "p3"});
  // The value is chosen before loading, so that loading can pass the extra information of p2 on to
  // the attribute itself.
  ASSERT_TRUE(pump->SetValueText("RAW", "p2", nullptr));
  // The answer is the number of rows read, not the number of values that received something.
  EXPECT_EQ(three.LoadExtraInfo(), 4);
  EXPECT_EQ(Text(*pump, "RANGE.0.EXINFO.PRICE"), "10");
  EXPECT_EQ(Text(*pump, "RANGE.1.EXINFO.WEIGHT"), "2kg");
  CVariant third;
  ASSERT_TRUE(pump->GetRange()->GetValue("2", third, nullptr));
  // No extra information reached p3. Its element may have stayed a plain value or become an object
  // without any; both are accepted.
  EXPECT_TRUE(third.GetObject() == nullptr || third.GetObject()->GetExInfo() == nullptr);
  // The chosen value's extra information is the attribute's too.
  EXPECT_EQ(Text(*pump, "EXINFO.PRICE"), "20");

  CCFGData four("M2");
  CQNAttribute* other = AddConfigAttribute(four, "PUMP", {"q1", "q2", "q3"});
  EXPECT_EQ(four.LoadExtraInfo(), 6);
  EXPECT_EQ(Text(*other, "RANGE.2.EXINFO.PRICE"), "13");
  // Six rows were read, yet the range still has its three values: loading fills elements and adds
  // none.
  EXPECT_EQ(other->GetRange()->GetValueText("SIZE", nullptr, nullptr), "3");
}

TEST_F(CCFGDataTest, StaticExtraInformationAndTheExtension) {
  RegisterExtraInfoTemplate();
  // The ids are object and attribute joined by an underscore. With the object part empty the first
  // applies to every object, the second to M1 alone.
  ASSERT_NE(m_dataServer->GetContainer("_COLOR"), nullptr);
  ASSERT_NE(m_dataServer->GetContainer("M1_COLOR"), nullptr);
  CCFGData data("M1");
  CQNAttribute* color = AddConfigAttribute(data, "COLOR", {"red"});
  CQNAttribute* pump = AddConfigAttribute(data, "PUMP", {"p1", "p2"});
  ASSERT_GE(data.LoadExtraInfo(), 1);
  // The object's own row replaces the general one.
  EXPECT_EQ(Text(*color, "SEXINFO.ID"), "M1_COLOR");
  CVariant first;
  ASSERT_TRUE(pump->GetRange()->GetValue("0", first, nullptr));
  // The extension needs a container named EXT inside the extra information already loaded; its
  // columns, such as NOTE, are stored there.
  ASSERT_TRUE(first.GetObject()->GetExInfo()->SetValue("EXT", CVariant(new CQNContainer()), nullptr));
  EXPECT_EQ(data.LoadExtraInfoExtension(false, true), 1);
  EXPECT_EQ(Text(*pump, "RANGE.0.EXINFO.EXT.NOTE"), "first");
  EXPECT_EQ(data.GetState() & CCFGData::kStateExtensionLoaded, CCFGData::kStateExtensionLoaded);
  // The state flag now marks the extension as loaded, and with false as the second argument the
  // call reads nothing again and answers 0.
  EXPECT_EQ(data.LoadExtraInfoExtension(false, false), 0);
}

TEST_F(CCFGDataTest, LoadingWithoutRowsLogsNoCount) {
  RegisterExtraInfoTemplate();
  CCFGData data("M9");
  // The attribute itself is not needed here.
  (void)AddConfigAttribute(data, "A", {"P"});
  EXPECT_EQ(data.LoadExtraInfo(), 0);
  const std::string log = LogText();
  EXPECT_NE(log.find("\tCCFGData::LoadExtraInfo (M9) ...\n"), std::string::npos) << log;
  // With no rows the place of the number stays empty in the log, although the method itself
  // answers 0.
  EXPECT_NE(log.find("\tCCFGData::LoadExtraInfo complete ( Rows)\n"), std::string::npos) << log;
}

TEST_F(CCFGDataTest, ValueStatesAndDeselection) {
  CCFGData data("D1");
  CQNAttribute* attribute = AddConfigAttribute(data, "A", {"P", "Q", "R"});
  ASSERT_TRUE(data.SetValue("BISINIT", CVariant(true), nullptr));
  CQNRange* range = data.GetAttrRange("A");
  ASSERT_NE(range, nullptr);
  const uint32_t before = range->GetElement(1)->GetTagWord();
  // The mask holds 0x1 besides 0x400000, and the request is refused as a whole: neither the
  // value's tag word nor the attribute's flags change. With 0x400000 alone the call below
  // succeeds.
  EXPECT_FALSE(data.SetValueState("A", "Q", 0x400001u, true));
  EXPECT_EQ(range->GetElement(1)->GetTagWord(), before);
  EXPECT_FALSE(attribute->TestFlags(0x0001));
  EXPECT_TRUE(data.SetValueState("A", "Q", 0x400000u, true));
  EXPECT_TRUE(range->GetElement(1)->TestStateFlags(0x400000u));
  EXPECT_FALSE(data.SetValueState("A", "NONE", 0x400000u, true));

  ASSERT_TRUE(data.SelectValue("A", "P"));
  // Setting the bit directly leaves RAW at P, so two elements are now marked as selected while
  // only one is the current value.
  range->GetElement(2)->SetSelected(true);
  // R is selected but not the current value: only its bit goes.
  EXPECT_TRUE(data.DeselectValue("A", "R"));
  EXPECT_FALSE(range->GetElement(2)->TestStateFlags(CVariant::kFlagSelected));
  EXPECT_TRUE(range->GetElement(0)->TestStateFlags(CVariant::kFlagSelected));
  EXPECT_EQ(Text(*attribute, "RAW"), "P");
  // The current value: the attribute is emptied.
  EXPECT_TRUE(data.DeselectValue("A", "P"));
  EXPECT_EQ(Text(*attribute, "RAW"), "");
  // A value that is not in the range cannot be deselected.
  EXPECT_FALSE(data.DeselectValue("A", "NONE"));
}

TEST_F(CCFGDataTest, SearchesReachChildDataDownToTheDepth) {
  CCFGData root("ROOT_DATA");
  auto* child = new CCFGData("CHILD_DATA");
  // The attribute itself is not needed here.
  (void)AddConfigAttribute(*child, "C", {"c1", "c2"});
  ASSERT_TRUE(child->SetValue("BISINIT", CVariant(true), nullptr));
  ASSERT_TRUE(child->SelectValue("C", "c2"));
  AddChildObjectAttribute(root, "PARTS", {child});
  // The attribute C exists only in the child, one level below the root.
  EXPECT_FALSE(root.IsValueSelected("C", "c2", 0, false));
  EXPECT_TRUE(root.IsValueSelected("C", "c2", -1, false));
  // This search names the data it is about, so only the attributes of CHILD_DATA can answer it.
  EXPECT_TRUE(root.IsValueSelectedIn("CHILD_DATA", "C", "c2", -1));
  EXPECT_FALSE(root.IsValueSelectedIn("CHILD_DATA", "C", "c1", -1));
  EXPECT_FALSE(root.IsValueSelectedAnywhere("c2", 0));
  // The miss at depth 0 just before must not settle this deeper search: c2 is still found in the
  // child.
  EXPECT_TRUE(root.IsValueSelectedAnywhere("c2", -1));
}

TEST_F(CCFGDataTest, ContextNamesTheDataAndItsChildren) {
  CCFGData data("D1");
  ASSERT_TRUE(data.SetValue("X", CVariant(1), nullptr));
  auto* child = new CCFGData("CHILD");
  ASSERT_TRUE(data.AddChild("SUB", child));
  CContextInfo context;
  // ObjectRef answers a reference to the slot of that name, so assigning to it registers the data
  // in the context.
  context.ObjectRef("CFGDATA_THIS") = &data;
  EXPECT_EQ(context.FindObject("CFGDATA_THIS"), &data);
  // X exists but holds a plain number, and FindObject answers objects only.
  EXPECT_EQ(context.FindObject("CFGDATA_THIS.X"), nullptr);
  EXPECT_EQ(context.FindObject("CFGDATA_THIS.SUB"), child);
  // Context names are case-sensitive.
  EXPECT_EQ(context.FindObject("cfgdata_this"), nullptr);
  EXPECT_EQ(data.GetCFGData("SUB"), child);
  EXPECT_EQ(data.GetCFGData("X"), nullptr);
  // Asking for the reference makes the empty slot that FindObject must pass by.
  (void)context.ObjectRef("CONFIGURATIONS_THIS");
  EXPECT_EQ(context.FindObject("CONFIGURATIONS_THIS"), nullptr);
  EXPECT_EQ(context.FindObject(""), nullptr);
  EXPECT_EQ(context.GetSession(), nullptr);
  EXPECT_TRUE(context.GetValues().empty());
  EXPECT_EQ(context.GetSecondText(), "");
}

// ---- Automatic selection ---------------------------------------------------------------------

TEST_F(CCFGDataTest, AutoSelectTakesTheOnlyUsableValue) {
  CCFGData data("D1");
  CQNAttribute* hidden = AddConfigAttribute(data, "H", {"h1", "h2", "h3"}, CQNAttribute::kFlagAutoSelect);
  // Hiding h1 and h3 leaves h2 as the one value that can be taken.
  data.GetAttrRange("H")->GetElement(0)->SetHidden(true);
  data.GetAttrRange("H")->GetElement(2)->SetHidden(true);
  CContextInfo context;
  EXPECT_EQ(data.AutoSelect(&context, 0), 1);
  EXPECT_EQ(Text(*hidden, "RAW"), "h2");
  // AutoSelect has entered the data it worked on in the context under this name.
  EXPECT_EQ(context.FindObject("CFGDATA_THIS"), &data);
  // The attribute has its value now, so there is nothing left to choose.
  EXPECT_EQ(data.AutoSelect(&context, 0), 0);

  // Two visible values: the one not disabled is taken.
  CCFGData other("D2");
  CQNAttribute* disabled = AddConfigAttribute(other, "V", {"v1", "v2"}, CQNAttribute::kFlagAutoSelect);
  ASSERT_TRUE(
      other.GetAttrRange("V")->GetElement(0)->SetStateFlags(CConfiguratorSwitches::kEffectDisable, true));
  EXPECT_EQ(other.AutoSelect(&context, 0), 1);
  EXPECT_EQ(Text(*disabled, "RAW"), "v2");
  // A value switched off by the value built-ins still counts as usable.
  CCFGData switched("D4");
  CQNAttribute* two = AddConfigAttribute(switched, "S", {"s1", "s2"}, CQNAttribute::kFlagAutoSelect);
  ASSERT_TRUE(switched.GetAttrRange("S")->GetElement(0)->SetStateFlags(0x00800000u, true));
  // Both s1 and s2 count as usable, and with two candidates AutoSelect takes neither.
  EXPECT_EQ(switched.AutoSelect(&context, 0), 0);
  CQNAttribute* one = AddConfigAttribute(switched, "T", {"t1"}, CQNAttribute::kFlagAutoSelect);
  ASSERT_TRUE(switched.GetAttrRange("T")->GetElement(0)->SetStateFlags(0x00800000u, true));
  // The same flag on the only value t1 does not stop it from being chosen. The 1 is for T alone; S
  // still has two candidates and stays empty.
  EXPECT_EQ(switched.AutoSelect(&context, 0), 1);
  EXPECT_EQ(Text(*one, "RAW"), "t1");
  EXPECT_EQ(Text(*two, "RAW"), "");
  // Without the AUTOSELECT flag nothing is chosen.
  CCFGData manual("D3");
  CQNAttribute* plain = AddConfigAttribute(manual, "M", {"m1"});
  EXPECT_EQ(manual.AutoSelect(&context, 0), 0);
  EXPECT_EQ(Text(*plain, "RAW"), "");
}

TEST_F(CCFGDataTest, ValueConditionsHideValuesAndDropTheCurrentOne) {
  CConfiguratorSwitches::SetConditionEffectFlags(CConfiguratorSwitches::kEffectHide);
  CCFGData data("D1");
  ASSERT_TRUE(data.SetValue("W", CVariant("off"), nullptr));
  // Conditions go to the values by position: WHEN_ON belongs to a1, and a2 has none.
  CQNAttribute* attribute =
      AddConfigAttribute(data, "A", {"a1", "a2"}, CQNAttribute::kFlagAutoSelect, &Conditions(), {"WHEN_ON"});
  ASSERT_TRUE(attribute->SetValueText("RAW", "a1", nullptr));
  CContextInfo context;
  // a1 becomes hidden and leaves the attribute; a2, without condition, is then the only choice.
  EXPECT_EQ(data.AutoSelect(&context, 0), 0);
  ASSERT_TRUE(data.EvaluateValueConditions(&context));
  EXPECT_TRUE(data.GetAttrRange("A")->GetElement(0)->TestStateFlags(CVariant::kFlagHidden));
  EXPECT_EQ(Text(*attribute, "RAW"), "");
  // With a1 hidden and RAW empty, a2 is the only candidate left.
  EXPECT_EQ(data.AutoSelect(&context, 0), 1);
  EXPECT_EQ(Text(*attribute, "RAW"), "a2");
  // A disabled attribute's values are not re-evaluated.
  data.GetAttrRange("A")->GetElement(0)->SetHidden(false);
  // a1 was made visible by hand just above, so if it were hidden again, that would show its
  // condition had run in spite of the disabled attribute.
  ASSERT_TRUE(data.SetAttributeDisabled("A", true));
  ASSERT_TRUE(data.EvaluateValueConditions(&context));
  EXPECT_FALSE(data.GetAttrRange("A")->GetElement(0)->TestStateFlags(CVariant::kFlagHidden));
  ASSERT_TRUE(data.SetAttributeDisabled("A", false));
  EXPECT_FALSE(data.SetAttributeDisabled("NONE", true));
  // No effect word: conditions change nothing.
  CConfiguratorSwitches::SetConditionEffectFlags(0);
  // W is still off, so the condition would hide a1 again if any effect were set.
  data.GetAttrRange("A")->GetElement(0)->SetHidden(false);
  ASSERT_TRUE(data.EvaluateValueConditions(&context));
  EXPECT_FALSE(data.GetAttrRange("A")->GetElement(0)->TestStateFlags(CVariant::kFlagHidden));
}

TEST_F(CCFGDataTest, ConditionsThatKeepFlippingStopAfterFiftyPasses) {
  CConfiguratorSwitches::SetConditionEffectFlags(CConfiguratorSwitches::kEffectHide);
  CCFGData data("D1");
  // The attribute itself is not needed here.
  (void)AddConfigAttribute(data, "A", {"a1", "a2"}, CQNAttribute::kFlagAutoSelect, &Conditions(),
                           {"FLIP_A1", "FLIP_A2"});
  // One of the two values has to start hidden, otherwise there would be two candidates and no
  // first choice to set the conditions going.
  data.GetAttrRange("A")->GetElement(0)->SetHidden(true);
  CContextInfo context;
  // The pass limit is what ends the loop, since the conditions never come to rest; the answer then
  // equals that limit and the log gets a message.
  EXPECT_EQ(data.AutoSelect(&context, 0), kMaxAutoSelectPasses);
  EXPECT_NE(
      LogText().find("[CCFGData::AutoSelect : loop counter in condition evaluation and autoselect exceeds "
                     "limit! Check for inconsistencies in conditions and AUTOSELECT-Flag!]\n"),
      std::string::npos);
  // With the condition switch off the values are never re-evaluated: one choice, then quiet.
  CConfiguratorSwitches::SetConditionsOn(false);
  CCFGData quiet("D2");
  // The attribute itself is not needed here.
  (void)AddConfigAttribute(quiet, "A", {"a1", "a2"}, CQNAttribute::kFlagAutoSelect, &Conditions(),
                           {"FLIP_A1", "FLIP_A2"});
  quiet.GetAttrRange("A")->GetElement(0)->SetHidden(true);
  // a1 stays hidden, so a2 is chosen once and nothing changes afterwards.
  EXPECT_EQ(quiet.AutoSelect(&context, 0), 1);
}

TEST_F(CCFGDataTest, AutoSelectDepthReachesChildData) {
  // Every level gets an attribute with a single value, which AutoSelect takes as soon as it
  // reaches that level.
  const auto makeLevel = [](const char* id) {
    auto* data = new CCFGData(id);
    // The attribute itself is not needed here.
    (void)AddConfigAttribute(*data, "S", {"only"}, CQNAttribute::kFlagAutoSelect);
    return data;
  };
  CCFGData root("ROOT_DATA");
  CCFGData* child = makeLevel("CHILD");
  CCFGData* grandchild = makeLevel("GRANDCHILD");
  AddChildObjectAttribute(*child, "PARTS", {grandchild});
  AddChildObjectAttribute(root, "PARTS", {child});
  CContextInfo context;
  // The root has no attribute of its own to choose for, and depth 0 does not go down to the child.
  EXPECT_EQ(root.AutoSelect(&context, 0), 0);
  EXPECT_EQ(Text(*child, "S.RAW"), "");
  // One choice in the child and one in the grandchild make 2.
  EXPECT_EQ(root.AutoSelect(&context, -1), 2);
  EXPECT_EQ(Text(*child, "S.RAW"), "only");
  EXPECT_EQ(Text(*grandchild, "S.RAW"), "only");
}

}  // namespace
