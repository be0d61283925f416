// CCFGObjectTest.cpp - visibility, view levels, completeness, the object server and the bill
// entries of configuration objects.
#include "configurator/model/CCFGObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CObjProxy.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNSeqContainer.h"
#include "configurator/model/CCFGBom.h"
#include "configurator/model/CCFGObjectServer.h"
#include "configurator/tests/ConfiguratorTestSupport.h"

namespace {

// Exercises configuration objects: which attributes are visible, when an object is complete, how
// the data server builds prototypes, and what an object puts on its bill. Some tests load a
// prototype from the data server, while others assemble a CCFGObject by hand with matching
// CCFGData. The object holds items and their properties, and the data holds the values, so most
// checks need the same attribute name on both sides. The bill tests extend this fixture and
// prepare the item template first. Several switches are set through static calls rather than on an
// object.
class CCFGObjectTest : public ConfiguratorFixture {
protected:
  void SetUp() override {
    // The base fixture has to be set up first, because the prototypes are registered with its
    // m_dataServer.
    ConfiguratorFixture::SetUp();
    RegisterConfigObjectPrototypes(*m_dataServer);
  }

  CCFGObject* Prototype(const char* ident) {
    // The cast yields nullptr both for an ident the server cannot supply and for an object of
    // another type, so callers check the result before using it. The pointer is borrowed: the
    // server hands out the same object on the next request.
    return dynamic_cast<CCFGObject*>(m_dataServer->GetCfgObjectPrototype(ident));
  }

  CCFGData* DataOf(const char* ident) {
    // Attributes added to this data are seen by the server when it loads the object of the same
    // ident, so tests fill the data before they call Prototype.
    return dynamic_cast<CCFGData*>(m_dataServer->GetConfigurationData(ident));
  }

  // The names of the bill's list, in order.
  static std::vector<std::string> ItemNames(CCFGBom& bill) {
    std::vector<std::string> names;
    for (const auto& entry : bill.GetItems()->GetEntries()) names.push_back(entry.name);
    return names;
  }
};

TEST_F(CCFGObjectTest, TheFactoryMakesObjectsWithTheirOwnChildren) {
  IQNObject* made = CQNObjectFactory::Instance().CreateById(kObjTypeCFGObject);
  auto* object = dynamic_cast<CCFGObject*>(made);
  ASSERT_NE(object, nullptr);
  EXPECT_NE(object->GetBOM(), nullptr);
  EXPECT_NE(object->GetDDX(), nullptr);
  EXPECT_NE(object->GetSequence(), nullptr);
  // BINIT is already true on a new object, before anything has been loaded into it.
  EXPECT_TRUE(object->GetValueCopy("BINIT", nullptr).ToBool());
  EXPECT_FALSE(object->IsVisited());
  // What the factory made goes back through the factory. The object pointer refers to the same
  // instance and must not be used after this.
  CQNObjectFactory::Instance().Destroy(made);
}

TEST_F(CCFGObjectTest, ViewLevelsRevealTheNextLevelOnceTheRequiredAttributeIsFilled) {
  CCFGData* data = DataOf("VIEWS");
  ASSERT_NE(data, nullptr);
  // A1 starts without a value, which holds the object at level 1 and keeps A2 hidden. Both
  // attributes are added before the prototype is requested.
  CQNAttribute* first = AddConfigAttribute(*data, "A1", {});
  // The attribute itself is not needed here.
  (void)AddConfigAttribute(*data, "A2", {});
  CCFGObject* object = Prototype("VIEWS");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetValueCopy("MAXVIEW_LEVEL", nullptr).ToInt(), 1);
  EXPECT_TRUE(object->IsAttrVisible("A1"));
  EXPECT_FALSE(object->IsAttrVisible("A2"));

  ASSERT_TRUE(first->SetValueText("RAW", "5", nullptr));
  // The new level is both returned and applied: A2 becomes visible without reloading the object.
  // An empty attribute name is accepted here, and naming A1 works as well.
  EXPECT_EQ(object->UpdateMaxViewLevel("", data), 2);
  EXPECT_TRUE(object->IsAttrVisible("A2"));
  // Emptied again, the level falls back.
  ASSERT_TRUE(first->SetValueText("RAW", "", nullptr));
  EXPECT_EQ(object->UpdateMaxViewLevel("A1", data), 1);
  // Without data no level can be reached, and the result is 0 rather than the last level.
  EXPECT_EQ(object->UpdateMaxViewLevel("A1", nullptr), 0);
}

TEST_F(CCFGObjectTest, VisibilityNeedsALevelOfAtLeastOneAndAVisibleFlag) {
  CCFGObject object;
  // The maximum of 5 lies above most of the rows, so a low level such as 0 or -3 is hidden by the
  // lower bound and not by the maximum. ABOVE_MAX, at 6, covers the other end.
  ASSERT_TRUE(object.SetValue("MAXVIEW_LEVEL", CVariant(5), nullptr));
  struct {
    const char* name;
    int viewLevel;
    bool withVisible;
    bool visible;
  } rows[] = {
      {"LEVEL_0", 0, true, true},      {"LEVEL_MINUS_3", -3, true, true}, {"LEVEL_1", 1, true, true},
      {"NO_VISIBLE", 1, false, false}, {"FLAG_FALSE", 1, true, false},    {"ABOVE_MAX", 6, true, true},
  };
  for (const auto& row : rows) {
    CQNContainer* item = AddObjectItem(object, row.name, {{"VIEW_LEVEL", CVariant(row.viewLevel)}});
    // NO_VISIBLE is left without the property, to show that a missing VISIBLE counts as hidden and
    // not as a default of true.
    if (row.withVisible) {
      ASSERT_TRUE(item->SetValue("VISIBLE", CVariant(row.visible), nullptr));
    }
  }
  const std::pair<const char*, bool> expected[] = {{"LEVEL_0", false},    {"LEVEL_MINUS_3", false},
                                                   {"LEVEL_1", true},     {"NO_VISIBLE", false},
                                                   {"FLAG_FALSE", false}, {"ABOVE_MAX", false}};
  for (const auto& [name, visible] : expected) {
    SCOPED_TRACE(name);
    EXPECT_EQ(object.IsAttrVisible(name), visible);
  }
}

TEST_F(CCFGObjectTest, CompletenessFollowsTheOverrideAndTheRequiredAttributes) {
  CCFGData data("D");
  CCFGObject empty;
  // R is required and visible on a level already reached, so it counts towards completeness while
  // the data holds no value for it.
  AddObjectItem(empty, "R",
                {{"OBJTYPE", CVariant(2)},
                 {"REQUIRED", CVariant(true)},
                 {"VIEW_LEVEL", CVariant(1)},
                 {"VISIBLE", CVariant(true)}});
  ASSERT_TRUE(empty.SetValue("MAXVIEW_LEVEL", CVariant(1), nullptr));
  EXPECT_FALSE(empty.IsComplete(&data, false));
  empty.SetCompleteStatus(CCFGObject::kCompleteAlways);
  // The override wins over the computed state: R is still empty, yet the object reports itself
  // complete.
  EXPECT_TRUE(empty.IsComplete(&data, true));
  // 3 is not an accepted status. The call is ignored and the previous override stays in force.
  empty.SetCompleteStatus(3);
  EXPECT_EQ(empty.GetCompleteStatus(), CCFGObject::kCompleteAlways);

  ASSERT_TRUE(data.SetValue("R", CVariant("filled"), nullptr));
  // Back to computing, the result now follows the data, where R has been filled. kCompleteNever
  // then turns the same filled object incomplete.
  empty.SetCompleteStatus(CCFGObject::kCompleteComputed);
  EXPECT_TRUE(empty.IsComplete(&data, true));
  empty.SetCompleteStatus(CCFGObject::kCompleteNever);
  EXPECT_FALSE(empty.IsComplete(&data, true));
  // A copy keeps the override.
  std::unique_ptr<IQNObject> copy(empty.Clone());
  EXPECT_EQ(dynamic_cast<CCFGObject*>(copy.get())->GetCompleteStatus(), CCFGObject::kCompleteNever);
}

TEST_F(CCFGObjectTest, ChildObjectAttributesNeedTheirMinimumOfCompleteChildren) {
  // One child satisfies a minimum of 1 but not of 2. With a minimum of 0 the attribute is complete
  // even though it is required and has neither a range nor a child.
  struct {
    const char* name;
    int cardMin;
    bool withChild;
    bool complete;
  } rows[] = {{"CARD_MIN 2, one child", 2, true, false},
              {"CARD_MIN 1, one child", 1, true, true},
              {"CARD_MIN 0, no range", 0, false, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CCFGObject object;
    CCFGData data("D");
    ASSERT_TRUE(object.SetValue("MAXVIEW_LEVEL", CVariant(1), nullptr));
    // OBJTYPE 1 marks an attribute that holds child objects; the items with OBJTYPE 2 elsewhere in
    // these tests hold plain values.
    CQNContainer* item = AddObjectItem(object, "KIDS",
                                       {{"OBJTYPE", CVariant(1)},
                                        {"CARD_MIN", CVariant(row.cardMin)},
                                        {"REQUIRED", CVariant(true)},
                                        {"VIEW_LEVEL", CVariant(1)},
                                        {"VISIBLE", CVariant(true)}});
    if (row.withChild) {
      // The ranges own the children.
      auto* range = new CQNRange();
      ASSERT_GE(range->Add(CVariant(static_cast<IQNObject*>(new CCFGObject()))), 0);
      ASSERT_NE(item->SetRange(range, false, true), nullptr);
      // A child exists twice, as a CCFGObject in the item's range and as CCFGData under the same
      // attribute name. Both sides are set up before completeness is asked for.
      AddChildObjectAttribute(data, "KIDS", {new CCFGData("C")});
    }
    EXPECT_EQ(object.IsComplete(&data, true), row.complete);
  }
}

TEST_F(CCFGObjectTest, TheChildNodeIteratorIsOfferedForItsExactKindOnly) {
  CCFGObject object;
  AddObjectItem(object, "DATA", {{"OBJTYPE", CVariant(2)}});
  AddObjectItem(object, "KIDS", {{"OBJTYPE", CVariant(1)}});
  // Adding an item does not place it in the sequence here, so the names are added explicitly, with
  // DATA ahead of KIDS.
  for (const char* name : {"DATA", "KIDS"}) ASSERT_GE(object.GetSequence()->Add(CVariant(name)), 0);
  // The kind is compared with case, and an unknown kind gives nullptr instead of an empty
  // iterator.
  EXPECT_EQ(object.CreateIterator("childnodes"), nullptr);
  std::unique_ptr<IIterator> iterator(object.CreateIterator("CHILDNODES"));
  ASSERT_NE(iterator, nullptr);
  // First skips DATA, which is earlier in the sequence but holds no child objects. KIDS is the
  // single match, so the following Next fails and leaves the iterator at its end.
  ASSERT_TRUE(iterator->First());
  EXPECT_EQ(iterator->GetKey(), "KIDS");
  EXPECT_FALSE(iterator->Next());
  EXPECT_TRUE(iterator->IsEnd());
}

TEST_F(CCFGObjectTest, FindVisibleNodeSearchesAsDeepAsItIsTold) {
  // ROOTOBJ -> KIDS -> MID -> KIDS -> X, every object visible at its level; the ranges own the children.
  const auto makeVisible = [](CCFGObject& object, const char* ident) {
    EXPECT_TRUE(object.SetId(ident));
    // An object needs its own level within its own maximum, just as attributes do; with both at 1
    // the VISIBLE flag alone decides.
    for (const char* name : {"VIEW_LEVEL", "MAXVIEW_LEVEL"})
      EXPECT_TRUE(object.SetValue(name, CVariant(1), nullptr));
    EXPECT_TRUE(object.SetValue("VISIBLE", CVariant(true), nullptr));
  };
  const auto addChild = [](CCFGObject& parent, CCFGObject* child) {
    CQNContainer* item = AddObjectItem(parent, "KIDS", {{"OBJTYPE", CVariant(1)}});
    auto* range = new CQNRange();
    EXPECT_GE(range->Add(CVariant(static_cast<IQNObject*>(child))), 0);
    EXPECT_NE(item->SetRange(range, false, true), nullptr);
  };
  // The root lives on the stack, while the two others are allocated because the ranges they are
  // put into take them over. They must not be deleted here.
  CCFGObject root;
  auto* middle = new CCFGObject();
  auto* leaf = new CCFGObject();
  makeVisible(root, "ROOTOBJ");
  makeVisible(*middle, "MID");
  makeVisible(*leaf, "X");
  addChild(*middle, leaf);
  addChild(root, middle);
  // The second argument is the number of levels to go down. 0 looks at the root alone, 1 reaches
  // MID, 2 reaches X, and -1 searches without a limit.
  EXPECT_TRUE(root.FindVisibleNode("ROOTOBJ", 0));
  EXPECT_FALSE(root.FindVisibleNode("X", 0));
  EXPECT_FALSE(root.FindVisibleNode("X", 1));
  EXPECT_TRUE(root.FindVisibleNode("X", 2));
  EXPECT_TRUE(root.FindVisibleNode("X", -1));
  EXPECT_EQ(root.GetChildNodes().count("MID"), 1u);
  // The depth counts the objects above: X sits below MID, which sits below the root. The child
  // node map of the root is keyed by ident.
  EXPECT_EQ(leaf->GetDepth(), 2);
  ASSERT_TRUE(leaf->SetValue("VISIBLE", CVariant(false), nullptr));
  // An unlimited search still passes over a hidden node, and an empty ident matches nothing.
  EXPECT_FALSE(root.FindVisibleNode("X", -1));
  EXPECT_FALSE(root.FindVisibleNode("", -1));
}

TEST_F(CCFGObjectTest, AttributeConditionsHideAndDisableAsTheEffectSwitchSays) {
  CCFGObject object;
  CCFGData data("D");
  ASSERT_TRUE(data.SetValue("W", CVariant("off"), nullptr));
  CQNContainer* item = AddObjectItem(object, "A", {{"OBJTYPE", CVariant(2)}});
  // VISIBLE is an attribute here rather than a plain flag, because a plain value could not carry
  // the condition. RAW is true, so hiding can come only from the condition.
  auto* visible = new CQNAttribute();
  ASSERT_TRUE(visible->SetValue("RAW", CVariant(true), nullptr));
  ASSERT_TRUE(visible->SetCondition(Conditions().GetOrCreateComplex("WHEN_ON")));
  ASSERT_TRUE(item->AddChild("VISIBLE", visible));
  CLunexString session = "SN1";
  CContextInfo context;
  // The condition reads W from the data given here, which is why changing W and evaluating again
  // is enough to switch the result.
  context.ObjectRef("CFGDATA_THIS") = &data;
  context.SetSession(&session);

  // With both bits set, a condition that fails hides the attribute and disables it in the GUI.
  // Once W is "on" the next evaluation takes both effects back.
  CConfiguratorSwitches::SetConditionEffectFlags(CConfiguratorSwitches::kEffectHide |
                                                 CConfiguratorSwitches::kEffectDisable);
  ASSERT_TRUE(object.EvaluateAttrConditions(&context));
  EXPECT_FALSE(object.GetAttrVisibleFlag("A"));
  EXPECT_TRUE(object.IsAttrGuiDisabled("A"));
  ASSERT_TRUE(data.SetValue("W", CVariant("on"), nullptr));
  ASSERT_TRUE(object.EvaluateAttrConditions(&context));
  EXPECT_TRUE(object.GetAttrVisibleFlag("A"));
  EXPECT_FALSE(object.IsAttrGuiDisabled("A"));
  // Only the disable bit: the flag stays, the GUI state follows.
  CConfiguratorSwitches::SetConditionEffectFlags(CConfiguratorSwitches::kEffectDisable);
  ASSERT_TRUE(data.SetValue("W", CVariant("off"), nullptr));
  ASSERT_TRUE(object.EvaluateAttrConditions(&context));
  EXPECT_TRUE(object.GetAttrVisibleFlag("A"));
  EXPECT_TRUE(object.IsAttrGuiDisabled("A"));
}

TEST_F(CCFGObjectTest, TheServerLoadsStructureAndRetriesIdentsWithoutIt) {
  // A failed load is not remembered: each of the two requests sends its own statement, hence the
  // count of 2. An ident that did load is answered with the same object, as SERVED shows below.
  EXPECT_EQ(Prototype("EMPTY"), nullptr);
  EXPECT_EQ(Prototype("EMPTY"), nullptr);
  EXPECT_EQ(StatementsWith("QNCR_IDENT_CFG_OBJECT = 'EMPTY' ORDER BY"), 2);

  CCFGData* data = DataOf("SERVED");
  ASSERT_NE(data, nullptr);
  // The attributes themselves are not needed here.
  for (const char* name : {"SIZE", "VOLT", "PICK", "KEEP"}) (void)AddConfigAttribute(*data, name, {"x"});
  CCFGObject* object = Prototype("SERVED");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(Prototype("SERVED"), object);
  EXPECT_EQ(object->GetId(), "SERVED");
  EXPECT_EQ(object->GetValueText("SEPARATOR_PARENT", nullptr, nullptr), "/");

  // The order comes from the loaded structure and not from the data, where SIZE was added before
  // VOLT. OPTS is listed although it was not added to the data.
  std::vector<std::string> sequence;
  for (int i = 0; i < object->GetSequence()->GetSize(); ++i)
    sequence.push_back(object->GetSequence()->GetElement(i)->ToString(-1));
  EXPECT_EQ(sequence, (std::vector<std::string>{"VOLT", "SIZE", "PICK", "KEEP", "OPTS"}));

  // Loading gave SIZE a closed interval from 0 to 10, with both ends included, while VOLT has a
  // range without an interval.
  auto* sizeRange = dynamic_cast<CQNRange*>(data->GetAttrRange("SIZE"));
  ASSERT_NE(sizeRange, nullptr);
  bool included = false;
  CVariant bound;
  ASSERT_TRUE(sizeRange->GetMin(included, bound));
  EXPECT_TRUE(included);
  EXPECT_EQ(bound.ToDouble(), 0);
  ASSERT_TRUE(sizeRange->GetMax(included, bound));
  EXPECT_TRUE(included);
  EXPECT_EQ(bound.ToDouble(), 10);
  EXPECT_FALSE(data->GetAttrRange("VOLT")->IsIntervalSet());

  // The auto-select flag is set on the attribute in the data, and for PICK but not for KEEP, so it
  // follows the individual attribute.
  EXPECT_TRUE(data->GetValueCopy("PICK", nullptr).GetObject()->TestFlags(CQNAttribute::kFlagAutoSelect));
  EXPECT_FALSE(data->GetValueCopy("KEEP", nullptr).GetObject()->TestFlags(CQNAttribute::kFlagAutoSelect));

  // Items are copies of their prototypes; a condition makes VISIBLE an attribute carrying it.
  EXPECT_EQ(object->GetAttrObjType("OPTS"), 1);
  EXPECT_EQ(object->GetValueCopy("OPTS.CARD_MIN", nullptr).ToInt(), 2);
  EXPECT_EQ(object->GetValueText("SIZE.CONTROL_TYPE", nullptr, nullptr), "EDIT");
  CVariant visible;
  ASSERT_TRUE(object->GetValue("KEEP.VISIBLE", visible, nullptr));
  // A plain flag would have no object behind it; the attribute is needed to hold the condition.
  // The flag itself still reads as true.
  ASSERT_NE(visible.GetObject(), nullptr);
  EXPECT_NE(visible.GetObject()->GetCondition(), nullptr);
  EXPECT_TRUE(object->GetAttrVisibleFlag("KEEP"));
}

TEST_F(CCFGObjectTest, ResetFromPrototypeKeepsPlaceAndRoot) {
  CCFGData* data = DataOf("SERVED");
  ASSERT_NE(data, nullptr);
  CCFGObject* prototype = Prototype("SERVED");
  ASSERT_NE(prototype, nullptr);
  // The test changes a clone, because the prototype is shared by everyone who asks the server for
  // this ident.
  std::unique_ptr<IQNObject> copy(prototype->Clone());
  auto* object = dynamic_cast<CCFGObject*>(copy.get());
  CCFGObject root;
  // The root is attached through a proxy, so the object refers to it without holding it directly.
  // ROOT.SRC leads to the proxy's target.
  ASSERT_TRUE(object->AddChild(
      "ROOT", CQNObjectFactory::Instance().CreateFrom(&root, nullptr, CQNObjectFactory::kCreateProxy)));
  ASSERT_TRUE(object->SetValue("OWNERATTR", CVariant("PARTS"), nullptr));
  ASSERT_TRUE(object->SetAttrDisable("SIZE", true));
  // Local state such as the disabled SIZE is discarded and STATUS returns to its initial value.
  // OWNERATTR and ROOT describe where the object sits in its tree, and losing them would detach it
  // from its owner.
  ASSERT_TRUE(object->ResetFromPrototype());
  EXPECT_FALSE(object->IsAttrDisabled("SIZE"));
  EXPECT_EQ(object->GetValueText("STATUS", nullptr, nullptr), "CFG-STATUS-PROCESS-INIT");
  EXPECT_EQ(object->GetValueText("OWNERATTR", nullptr, nullptr), "PARTS");
  CVariant rootValue;
  ASSERT_TRUE(object->GetValue("ROOT.SRC", rootValue, nullptr));
  EXPECT_EQ(rootValue.GetObject(), &root);

  CCFGObject unknown;
  ASSERT_TRUE(unknown.SetId("NOT_IN_THE_CATALOGUE"));
  // Without a prototype to copy from, the reset reports failure.
  EXPECT_FALSE(unknown.ResetFromPrototype());
}

// ---- The object's side of the bill -----------------------------------------------------------

class CCFGObjectBomTest : public CCFGObjectTest {
protected:
  void SetUp() override {
    CCFGObjectTest::SetUp();
    CQNContainer* itemTemplate = m_dataServer->GetContainer("STD_BOM_ITEM");
    // A fatal failure during SetUp keeps the test body from running, so no bill test starts
    // without the template.
    ASSERT_NE(itemTemplate, nullptr);
    // The template gets its numeric fields as 0.0 and its text fields as empty strings, so their
    // types are settled before a bill uses them.
    for (const char* name : {"QUANTITY", "EPREIS", "GPREIS", "MASS", "GMASS"})
      ASSERT_TRUE(itemTemplate->SetValue(name, CVariant(0.0), nullptr));
    for (const char* name : {"ADATA1", "XTYPECODE"})
      ASSERT_TRUE(itemTemplate->SetValue(name, CVariant(""), nullptr));
  }

  // Extra information that names the material.
  static CQNContainer* MaterialInfo(const char* material) {
    // The container is returned as a bare pointer, and callers pass it straight on to SetExInfo.
    auto* extraInfo = new CQNContainer();
    EXPECT_TRUE(extraInfo->SetValue("ADATA1", CVariant(material), nullptr));
    return extraInfo;
  }

  // A value object of a range with that extra information.
  static CQNAttribute* MaterialValue(const char* material) {
    auto* value = new CQNAttribute();
    EXPECT_TRUE(value->SetValue("RAW", CVariant(material), nullptr));
    EXPECT_TRUE(value->SetExInfo(MaterialInfo(material), true));
    return value;
  }
};

TEST_F(CCFGObjectBomTest, ValueEntriesFollowTheSelectionInRangeOrder) {
  CCFGObject object;
  CCFGData data("D");
  AddObjectItem(object, "M", {{"OBJTYPE", CVariant(2)}});
  AddObjectItem(object, "OFF", {{"OBJTYPE", CVariant(2)}, {"DISABLE", CVariant(true)}});
  AddObjectItem(object, "PLAIN", {{"OBJTYPE", CVariant(2)}});
  CQNAttribute* multi = AddConfigAttribute(data, "M", {}, CQNAttribute::kFlagMultiValued);
  auto* range = dynamic_cast<CQNRange*>(multi->GetRange());
  // An entry needs a selected value that is not disabled. MAT-B is selected but disabled and MAT-C
  // is not selected, which leaves MAT-A and MAT-D.
  const std::pair<const char*, uint32_t> values[] = {
      {"MAT-A", CVariant::kFlagSelected},
      {"MAT-B", CVariant::kFlagSelected | CVariant::kFlagDisabled},
      {"MAT-C", 0},
      {"MAT-D", CVariant::kFlagSelected}};
  for (const auto& [material, flags] : values) {
    CVariant element(static_cast<IQNObject*>(MaterialValue(material)));
    // Selection and disabling are flags of the CVariant element, not of the value object inside
    // it. They are set before Add so that they enter the range with the element.
    ASSERT_TRUE(element.SetStateFlags(flags, true));
    ASSERT_GE(range->Add(element), 0);
    ASSERT_TRUE(element.GetObject()->SetOwner(range));
  }
  CQNAttribute* off = AddConfigAttribute(data, "OFF", {});
  // OFF does name a material, so its count of 0 comes from the DISABLE flag on the item.
  ASSERT_TRUE(off->SetExInfo(MaterialInfo("MAT-OFF"), true));
  // PLAIN has a value but no extra information. The value text alone names no material, so it adds
  // nothing.
  ASSERT_TRUE(data.SetValue("PLAIN", CVariant("MAT-PLAIN"), nullptr));

  CCFGBom* bill = object.GetBOM();
  EXPECT_EQ(object.AddBOMEntries("M", &data, bill), 2);
  EXPECT_EQ(object.AddBOMEntries("OFF", &data, bill), 0);
  EXPECT_EQ(object.AddBOMEntries("PLAIN", &data, bill), 0);
  EXPECT_EQ(ItemNames(*bill), (std::vector<std::string>{"MAT-A", "MAT-D"}));
}

TEST_F(CCFGObjectBomTest, ChildObjectsBecomeSubAssembliesKeyedWithoutTheirPrefixes) {
  CCFGObject object;
  CCFGData data("D");
  // The range owns the child.
  auto* child = new CCFGObject();
  // The CFG- prefix is removed as often as it occurs, so this ident is keyed as X and not as
  // CFG-X.
  ASSERT_TRUE(child->SetId("CFG-CFG-X"));
  ASSERT_TRUE(child->SetValue("XTYPECODE", CVariant("X-1"), nullptr));
  // Without the item template the part is listed as a quantity and no item comes back.
  (void)child->GetBOM()->AddPart("PART", 2.0, nullptr, true);
  CQNContainer* item = AddObjectItem(object, "KIDS", {{"OBJTYPE", CVariant(1)}});
  auto* range = new CQNRange();
  ASSERT_GE(range->Add(CVariant(static_cast<IQNObject*>(child))), 0);
  ASSERT_NE(item->SetRange(range, false, true), nullptr);
  ASSERT_GE(object.GetSequence()->Add(CVariant("KIDS")), 0);

  // The result is 1 although the bill then lists two names: X for the sub-assembly and KIDS for
  // the link to the child's bill.
  EXPECT_EQ(object.SumBOM(&data), 1);
  CCFGBom* bill = object.GetBOM();
  EXPECT_EQ(ItemNames(*bill), (std::vector<std::string>{"X", "KIDS"}));
  CVariant typeCode;
  ASSERT_TRUE(bill->GetPartProperty("X", "XTYPECODE", typeCode));
  EXPECT_EQ(typeCode.ToString(-1), "X-1");
  // The second entry, KIDS, holds a proxy whose target is the child's own bill and not a copy of
  // it.
  CVariant proxy = bill->GetItems()->GetEntries()[1].value;
  ASSERT_NE(dynamic_cast<CObjProxy*>(proxy.GetObject()), nullptr);
  EXPECT_EQ(dynamic_cast<CObjProxy*>(proxy.GetObject())->GetTarget(false), child->GetBOM());
  EXPECT_TRUE(object.LinkBOM(true));
}

TEST_F(CCFGObjectBomTest, SwitchedOffBillsAreClearedAndNeverUpdated) {
  CCFGObject object;
  CCFGBom* bill = object.GetBOM();
  // Without the item template the part is listed as a quantity and no item comes back.
  (void)bill->AddPart("PART", 1.0, nullptr, true);
  // The switch is set after the part was added, so the bill has something to lose. LinkBOM then
  // reports false and still empties the list.
  CConfiguratorSwitches::SetBomDisabled(true);
  EXPECT_FALSE(object.LinkBOM(false));
  EXPECT_EQ(bill->GetItems()->GetCount(), 0);
  // Update refuses as well while the switch is on.
  EXPECT_FALSE(bill->Update());
}

}  // namespace
