// CDataServerTest.cpp - loading the demo catalogue into containers, trees and configuration data.
#include "catalogue/dataserver/CDataServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/dataserver/CDataDescriptionServer.h"
#include "catalogue/dataserver/CRelation.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/ConfiguratorStandIns.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/tests/support/DataServerFixture.h"
#include "foundation/data/IRecSet.h"

namespace {

using CDataServerTest = DataServerFixture;

// Gives null both for a missing name and for an entry that is no object, so one null check in a
// test covers both cases.
IQNObject* EntryObject(CQNContainer& container, const char* name) {
  const auto& entries = container.GetEntries();
  const auto found = entries.find(name);
  if (found == entries.end() || found->second.GetType() != CVariant::kTypeObject) return nullptr;
  return found->second.GetObject();
}

CLunexString TextAt(IQNObject& object, const char* path) {
  CVariant value;
  if (!object.GetValue(path, value, nullptr)) return "<none>";
  return value.ToString(-1);
}

// Keeps the order of the children, so comparing the result with a list checks the sort order as
// well as the set. The node must not be null.
std::vector<std::string> ChildIds(const CDataServer::CContainerTree::CNode* node) {
  std::vector<std::string> ids;
  for (const auto* child : node->GetChildren()) ids.push_back(child->GetValue()->GetId());
  return ids;
}

// Looks at direct children only, not at deeper levels, and gives null when none has the id. The
// node itself must not be null.
const CDataServer::CContainerTree::CNode* ChildNamed(const CDataServer::CContainerTree::CNode* node,
                                                     const char* id) {
  for (const auto* child : node->GetChildren()) {
    if (child->GetValue()->GetId() == id) return child;
  }
  return nullptr;
}

TEST_F(CDataServerTest, LoadCachesTheNonLeafClasses) {
  ASSERT_TRUE(m_dataServer->Load());
  // Load also makes this server the current one. The subtree test calls only Init and sets the
  // current server itself.
  EXPECT_EQ(GetCurrentDataServer(), m_dataServer.get());
  for (const char* id :
       {"MOTORS", "MOT_AC", "MOT_DC", "MOT_SERVO", "GEARS", "CLASS-CFG", "CFG_STATICEXTRAINFO"}) {
    SCOPED_TRACE(id);
    EXPECT_NE(m_dataServer->FindContainer(id), nullptr);
  }
  // Leaves and materials wait for GetContainer.
  EXPECT_EQ(m_dataServer->FindContainer("M-AC-071"), nullptr);
  EXPECT_EQ(m_dataServer->FindContainer("BRAKE_ACCESSORIES"), nullptr);
  CQNContainer* motors = m_dataServer->FindContainer("MOTORS");
  ASSERT_NE(motors, nullptr);
  CVariant poles;
  ASSERT_TRUE(motors->GetValue("POLES", poles, nullptr));
  // The type is checked apart from the number, because a text entry could also convert to 4.
  EXPECT_EQ(poles.GetType(), CVariant::kTypeInt);
  EXPECT_EQ(poles.ToInt(), 4);
}

TEST_F(CDataServerTest, LoadFailsOnAnEmptyCatalogue) {
  // The rows go before the first Load, so nothing from an earlier load can be in the cache.
  ASSERT_TRUE(m_server.Exec(Db(), "DELETE FROM QNTR_DESCRIPTION"));
  EXPECT_FALSE(m_dataServer->Load());
  EXPECT_EQ(m_dataServer->FindContainer("MOTORS"), nullptr);
}

TEST_F(CDataServerTest, GetContainerCachesAndAsksOnce) {
  ASSERT_TRUE(m_dataServer->Init());
  // Counted after Init, so that only the queries of GetContainer make the difference.
  const int before = m_dataServer->m_queries;
  CQNContainer* material = m_dataServer->GetContainer("M-AC-071");
  ASSERT_NE(material, nullptr);
  EXPECT_GT(m_dataServer->m_queries, before);
  EXPECT_EQ(TextAt(*material, "POLES"), "4");
  IQNObject* name = EntryObject(*material, "NAME");
  ASSERT_NE(name, nullptr);
  // RAW gives the text id and not a translated text, so the result does not depend on a language.
  EXPECT_EQ(TextAt(*name, "RAW"), "TXT_M_AC_071");

  const int afterFirst = m_dataServer->m_queries;
  // The same pointer shows that the container was cached, and the unchanged count shows that the
  // database was not asked again.
  EXPECT_EQ(m_dataServer->GetContainer("M-AC-071"), material);
  EXPECT_EQ(m_dataServer->m_queries, afterFirst);

  // An unknown class is an empty container, cached like any other.
  CQNContainer* unknown = m_dataServer->GetContainer("NO_SUCH_CLASS");
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->GetId(), "NO_SUCH_CLASS");
  // Taken after the first lookup of the unknown id, which may ask the database; only the second
  // one must not.
  const int afterUnknown = m_dataServer->m_queries;
  EXPECT_EQ(m_dataServer->GetContainer("NO_SUCH_CLASS"), unknown);
  EXPECT_EQ(m_dataServer->m_queries, afterUnknown);
}

// One expected entry of a loaded class. The operator is compared only when the entry's object is a
// CQNAttribute, so for other objects that column has no effect.
struct CDescribedEntry {
  const char* classId;
  const char* attribute;
  int valueType;     // type code of the entry
  int objectType;    // type id of the object entry, 0 for a plain value
  int operatorType;  // type id of the attribute's operator, 0 for none
};

TEST_F(CDataServerTest, DescriptionTypesFollowTheDataType) {
  ASSERT_TRUE(m_dataServer->Load());
  const std::vector<CDescribedEntry> cases = {
      {"MOT_AC", "TYPE_KEY", CVariant::kTypeString, 0, 0},
      {"MOT_AC", "POLES", CVariant::kTypeInt, 0, 0},  // " integer , 2, 12"
      {"MOT_AC", "BRAKE_FITTED", CVariant::kTypeBool, 0, 0},
      {"MOT_AC", "SPARE", CVariant::kTypeNone, 0, 0},   // lower-case "aufzaehlung" is no type
      {"MOT_AC", "LEGACY", CVariant::kTypeNone, 0, 0},  // no type at all
      {"MOT_AC", "NAME", CVariant::kTypeObject, kObjTypeAttribute, kObjTypeOpTranslator},
      {"MOT_AC", "COOLING", CVariant::kTypeObject, kObjTypeAttribute, kObjTypeOpTranslator},
      {"MOT_AC", "ORDER_TEXT", CVariant::kTypeObject, kObjTypeAttribute, kObjTypeOpTextReplacer},
      {"MOT_AC", "DATASHEET", CVariant::kTypeObject, kObjTypeAttribute, kObjTypeOpFSReference},
      {"MOT_AC", "DRAWING", CVariant::kTypeObject, kObjTypeAttribute, kObjTypeOpFSReference},
      {"MOT_AC", "MATCHING_GEAR", CVariant::kTypeObject, kObjTypeAttribute, kObjTypeOpDereferencer},
      {"MOT_AC", "P_RATED", CVariant::kTypeObject, kObjTypeTechvalue, kObjTypeOpTechvalue},
      {"MOT_AC", "TERMINAL_BOX", CVariant::kTypeObject, kObjTypeContainer, 0},
      // A range id in QNCR_FLAG turns a plain LONG into an attribute with that range.
      {"MOT_AC", "FRAME", CVariant::kTypeObject, kObjTypeAttribute, 0},
      {"MOTORS", "FRAME", CVariant::kTypeLong, 0, 0},
      // Configuration prototypes: STRING, INT and DOUBLE become attributes, LONG does not.
      {"CLASS-CFG", "VOLTAGE", CVariant::kTypeObject, kObjTypeAttribute, 0},
      {"CLASS-CFG", "POLES", CVariant::kTypeObject, kObjTypeAttribute, 0},
      {"CLASS-CFG", "FREQUENCY", CVariant::kTypeObject, kObjTypeAttribute, 0},
      {"CLASS-CFG", "SHAFT", CVariant::kTypeLong, 0, 0},
  };
  for (const CDescribedEntry& row : cases) {
    SCOPED_TRACE(std::string(row.classId) + "." + row.attribute);
    // FindContainer looks only in the cache, so each row tests what Load has built and not what a
    // later request would fetch.
    CQNContainer* container = m_dataServer->FindContainer(row.classId);
    ASSERT_NE(container, nullptr);
    const auto found = container->GetEntries().find(row.attribute);
    ASSERT_NE(found, container->GetEntries().end());
    EXPECT_EQ(found->second.GetType(), row.valueType);
    // Plain values carry no object, so such a row is finished once its type code matches.
    if (row.objectType == 0) continue;
    IQNObject* object = found->second.GetObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetTypeId(), row.objectType);
    auto* attribute = dynamic_cast<CQNAttribute*>(object);
    // TERMINAL_BOX holds a container, for example, and a container has no operator to compare.
    if (attribute == nullptr) continue;
    IQNObject* op = attribute->GetOperator();
    // A missing operator counts as 0, which matches the 0 in the table.
    EXPECT_EQ(op != nullptr ? op->GetTypeId() : 0, row.operatorType);
  }

  CQNContainer* motorAc = m_dataServer->FindContainer("MOT_AC");
  // A document id finds its document class; a CAD path names its class and extension.
  auto* datasheet = dynamic_cast<CQNAttribute*>(EntryObject(*motorAc, "DATASHEET"));
  ASSERT_NE(datasheet, nullptr);
  // Compares pointers: the attribute must use the very operator registered under this id, not just
  // one of the same type.
  EXPECT_EQ(datasheet->GetOperator(),
            m_dataServer->FindDataDescription(kObjTypeOpFSReference, "DATASHEETS_pdf"));
  auto* drawing = dynamic_cast<CQNAttribute*>(EntryObject(*motorAc, "DRAWING"));
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(drawing->GetOperator(),
            m_dataServer->FindDataDescription(kObjTypeOpFSReference, "CAD_DRAWINGS_dxf"));
  // The technical value starts in its profile's base unit; its format comes from the row.
  IQNObject* power = EntryObject(*motorAc, "P_RATED");
  ASSERT_NE(power, nullptr);
  EXPECT_EQ(TextAt(*power, "UNIT"), "kW");
  EXPECT_EQ(TextAt(*power, "PROFILEID"), "PRF_POWER");
  EXPECT_NE(static_cast<CQNAttribute*>(power)->GetFormat(), nullptr);
  EXPECT_TRUE(EntryObject(*motorAc, "MOUNTING")->TestFlags(0x0002));
  // Ranges from QNTR_RANGES in QNCR_SORT order, typed like the value they range over.
  IQNObject* frame = EntryObject(*motorAc, "FRAME");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(TextAt(*frame, "RANGE.SIZE"), "3");
  EXPECT_EQ(TextAt(*frame, "RANGE.0"), "63");
  EXPECT_EQ(TextAt(*frame, "RANGE.2"), "80");
  CVariant element;
  ASSERT_TRUE(frame->GetValue("RANGE.1", element, nullptr));
  // The middle element is checked for its type: FRAME is a LONG, so the elements of its range must
  // be LONG too and not texts.
  EXPECT_EQ(element.GetType(), CVariant::kTypeLong);
}

TEST_F(CDataServerTest, HierarchyChildrenComeInAbsoluteSortOrder) {
  ASSERT_TRUE(m_dataServer->Init());
  // An unknown tree name gives -1, while a known name without a connection gives 0. Callers can
  // tell the two apart.
  EXPECT_EQ(m_dataServer->LoadHierarchy(Db(), "OTHER", true, true), -1);
  EXPECT_EQ(m_dataServer->LoadHierarchy(nullptr, "PRODUCTS", true, true), 0);
  // ROOT and the 21 nodes below it.
  EXPECT_EQ(m_dataServer->LoadHierarchy(Db(), "PRODUCTS", true, true), 22);
  const auto* root = m_dataServer->GetDefaultTree()->GetRoot().GetNode();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetValue()->GetId(), "ROOT");
  // Whole lists are compared, so a wrong order fails too. Below MOTORS, MOT_DC comes before
  // MOT_AC, which an alphabetical order would not give.
  EXPECT_EQ(ChildIds(root),
            (std::vector<std::string>{"MOTORS", "GEARS", "BRAKES", "CLASS-CFG", "CFG_STATICEXTRAINFO"}));
  EXPECT_EQ(ChildIds(ChildNamed(root, "MOTORS")),
            (std::vector<std::string>{"MOT_DC", "MOT_AC", "MOT_SERVO"}));
  EXPECT_EQ(ChildIds(ChildNamed(root, "GEARS")),
            (std::vector<std::string>{"GEAR_HELICAL", "GEAR_PLANETARY"}));
  // Linked parents: a child container knows its parent class.
  EXPECT_EQ(m_dataServer->FindContainer("MOT_AC")->GetParent(), m_dataServer->FindContainer("MOTORS"));
}

TEST_F(CDataServerTest, SubtreeLoadsKeepTheirContainersAcrossDescriptionLoads) {
  ASSERT_TRUE(m_dataServer->Init());
  // Load is not called in this test, so the server is made the current one by hand.
  SetCurrentDataServer(m_dataServer.get());
  auto* tree = m_dataServer->GetDefaultTree();
  CQNContainer* rootContainer = m_dataServer->GetContainer("ROOT");
  // ROOT is put into the tree by hand, and LoadTree then adds the levels below it. An end iterator
  // would mean that the insertion failed.
  ASSERT_FALSE(tree->Insert(tree->GetRoot(), rootContainer, false).IsEnd());
  ASSERT_TRUE(m_dataServer->LoadTree());

  const auto* root = tree->GetRoot().GetNode();
  const auto* motorsNode = ChildNamed(root, "MOTORS");
  ASSERT_NE(motorsNode, nullptr);
  EXPECT_EQ(ChildIds(motorsNode), (std::vector<std::string>{"MOT_DC", "MOT_AC", "MOT_SERVO"}));
  // Below a flagged child nothing is loaded yet.
  const auto* servoNode = ChildNamed(motorsNode, "MOT_SERVO");
  ASSERT_NE(servoNode, nullptr);
  EXPECT_TRUE(servoNode->GetChildren().empty());
  // The material is missing from the cache as well as from the tree, so the stop at the flagged
  // child saves its load altogether.
  EXPECT_EQ(m_dataServer->FindContainer("M-SV-010"), nullptr);

  // The container and its NAME object are remembered here, so that the reload below can be checked
  // by address.
  CQNContainer* motors = motorsNode->GetValue();
  ASSERT_EQ(motors, m_dataServer->FindContainer("MOTORS"));
  IQNObject* motorsName = EntryObject(*motors, "NAME");
  ASSERT_NE(motorsName, nullptr);
  EXPECT_EQ(TextAt(*motorsName, "RAW"), "TXT_MOTORS");

  // Descriptions of classes in the tree load again: the tree's containers and their attribute
  // objects stay the ones the tree and the children's proxies point at.
  EXPECT_GT(
      m_dataServer->LoadDescriptions(Db(), "'MOTORS','MOT_AC','MOT_DC'", CLunexString(), CLunexString()), 0);
  // Both loads must report more than 0; otherwise the address checks below would also pass for a
  // reload that did nothing.
  EXPECT_GT(m_dataServer->LoadValues(Db(), "'MOTORS','MOT_AC','MOT_DC'", CLunexString(), CLunexString()), 0);
  EXPECT_EQ(m_dataServer->FindContainer("MOTORS"), motors);
  EXPECT_EQ(EntryObject(*motors, "NAME"), motorsName);
  for (const auto* child : motorsNode->GetChildren()) {
    SCOPED_TRACE(child->GetValue()->GetId());
    EXPECT_EQ(child->GetValue(), m_dataServer->FindContainer(child->GetValue()->GetId()));
    EXPECT_NE(TextAt(*child->GetValue(), "NAME.RAW"), "<none>");
  }
  EXPECT_EQ(TextAt(*motors, "NAME.RAW"), "TXT_MOTORS");

  // The flagged child expands on request; a node with children returns at once.
  const int before = m_dataServer->m_queries;
  // The const_cast is needed because the helpers return const nodes, while the iterator is built
  // from one that can be changed.
  EXPECT_TRUE(m_dataServer->LoadSubtree(
      CDataServer::CTreeIterator(const_cast<CDataServer::CContainerTree::CNode*>(motorsNode), 0)));
  EXPECT_EQ(m_dataServer->m_queries, before);
  // The servo material has a description but no stored value: the expansion reports false.
  EXPECT_FALSE(m_dataServer->LoadSubtree(
      CDataServer::CTreeIterator(const_cast<CDataServer::CContainerTree::CNode*>(servoNode), 2)));
  // The false result does not undo the expansion: the material is in the tree, in the cache and
  // has its described attributes.
  EXPECT_EQ(ChildIds(servoNode), (std::vector<std::string>{"M-SV-010"}));
  CQNContainer* servoMaterial = m_dataServer->FindContainer("M-SV-010");
  ASSERT_NE(servoMaterial, nullptr);
  EXPECT_NE(EntryObject(*servoMaterial, "NAME"), nullptr);
}

TEST_F(CDataServerTest, ReloadDropsTheAttributesTheDescriptionNoLongerHas) {
  ASSERT_TRUE(m_dataServer->Load());
  CQNContainer* ac = m_dataServer->FindContainer("MOT_AC");
  ASSERT_NE(ac, nullptr);
  // The materials below the class inherit proxies of its attributes.
  auto* tree = m_dataServer->GetDefaultTree();
  // The class goes directly under the root, so the hierarchy load below can add its materials
  // without loading the rest of the catalogue tree by hand.
  ASSERT_FALSE(tree->Insert(tree->GetRoot(), ac, false).IsEnd());
  ASSERT_GT(m_dataServer->LoadHierarchy(Db(), CDataServer::kDefaultTreeName, true, false), 0);
  CQNContainer* material = m_dataServer->FindContainer("M-AC-071");
  ASSERT_NE(material, nullptr);
  ASSERT_NE(EntryObject(*material, "EFFICIENCY"), nullptr);
  IQNObject* name = EntryObject(*ac, "NAME");
  ASSERT_NE(name, nullptr);
  ASSERT_NE(EntryObject(*ac, "EFFICIENCY"), nullptr);
  // Both attributes must exist before the reload, or their absence afterwards would prove nothing.
  ASSERT_EQ(ac->GetEntries().count("SPARE"), 1U);
  // NOTE is set from code and then expected to outlive the reload, unlike the attributes whose
  // description rows are deleted.
  ASSERT_TRUE(ac->SetValueText("NOTE", "set by a script", nullptr));

  // The two rows cover different cases: EFFICIENCY is an object that the material inherits, while
  // SPARE was loaded without a type and is a plain entry.
  ASSERT_TRUE(m_server.Exec(Db(),
                            "DELETE FROM QNTR_DESCRIPTION WHERE QNCR_CLASS='MOT_AC' AND QNCR_ATTRIBUTE IN "
                            "('SPARE', 'EFFICIENCY')"));
  EXPECT_GT(m_dataServer->LoadDescriptions(Db(), "'MOT_AC'", CLunexString(), CLunexString()), 0);

  EXPECT_EQ(m_dataServer->FindContainer("MOT_AC"), ac);
  // An attribute that is still described keeps its object, so pointers and proxies that refer to
  // it stay valid.
  EXPECT_EQ(EntryObject(*ac, "NAME"), name);
  EXPECT_EQ(ac->GetEntries().count("SPARE"), 0U);
  EXPECT_EQ(ac->GetEntries().count("EFFICIENCY"), 0U);
  EXPECT_EQ(TextAt(*ac, "ID"), "MOT_AC");
  EXPECT_EQ(TextAt(*ac, "NOTE"), "set by a script");
  // The inherited proxy of the removed attribute went with it (ASan checks nothing dangles).
  EXPECT_EQ(material->GetEntries().count("EFFICIENCY"), 0U);
  // Removing one inherited entry must not disturb the others: NAME of the material still reads the
  // same text id as its class.
  EXPECT_EQ(TextAt(*material, "NAME.RAW"), TextAt(*ac, "NAME.RAW"));
}

TEST_F(CDataServerTest, ValuesOfClassesNotCachedAreSkipped) {
  ASSERT_TRUE(m_dataServer->Init());
  // The result counts applied values, not rows found. Nothing is cached after Init alone, so both
  // calls give 0.
  EXPECT_EQ(m_dataServer->LoadValues(Db(), "'M-AC-071'", CLunexString(), CLunexString()), 0);
  EXPECT_EQ(m_dataServer->LoadValuesByRelation(Db(), "MOT_AC", CRelation(CRelation::TR_CHILD)), 0);
  // This request puts the material into the cache, the only change between the call that gave 0
  // and the same call below. M-AC-080 is still not cached, so its values stay skipped.
  CQNContainer* material = m_dataServer->GetContainer("M-AC-071");
  ASSERT_NE(material, nullptr);
  // Now cached: its four values apply again.
  EXPECT_EQ(m_dataServer->LoadValuesByRelation(Db(), "MOT_AC", CRelation(CRelation::TR_CHILD)), 4);
}

// A condition lookup that knows two condition ids.
int g_conditionHigh = 0;
// Only the addresses of the two ints matter. They serve as condition pointers that the test can
// compare; their values are never read.
int g_conditionShaft = 0;
// Any other id gives null, that is, no condition.
void* DataServerTestCondition(const CLunexString& id) {
  if (id == "COND_HV") return &g_conditionHigh;
  if (id == "COND_SHAFT") return &g_conditionShaft;
  return nullptr;
}

TEST_F(CDataServerTest, ConfigurationValuesMergeIntoOneRangePerAttribute) {
  // Set before Load and the configuration request, so that the lookup is in place whenever a
  // condition id has to be resolved.
  CQNAttributeServices::SetConditionLookup(&DataServerTestCondition);
  ASSERT_TRUE(m_dataServer->Load());
  CCFGDataContainer* motor = m_dataServer->GetConfigurationData("CFG_MOTOR");
  // The lookup is set through a static call and is not tied to this fixture. It is taken back
  // before the assertions on the result, since a failing one leaves the test early.
  CQNAttributeServices::SetConditionLookup(nullptr);
  ASSERT_NE(motor, nullptr);
  EXPECT_EQ(m_dataServer->FindContainer("CFG_MOTOR"), motor);
  // The second request must return the cached object instead of merging the values again.
  EXPECT_EQ(m_dataServer->GetConfigurationData("CFG_MOTOR"), motor);

  IQNObject* voltage = EntryObject(*motor, "VOLTAGE");
  ASSERT_NE(voltage, nullptr);
  auto* range = dynamic_cast<CQNRange*>(voltage->GetRange());
  ASSERT_NE(range, nullptr);
  ASSERT_EQ(range->GetSize(), 3);
  // abs(QNCR_SORT): -1, 2, 3.
  EXPECT_EQ(TextAt(*voltage, "RANGE.0.RAW"), "230V");
  EXPECT_EQ(TextAt(*voltage, "RANGE.1.RAW"), "400V");
  EXPECT_EQ(TextAt(*voltage, "RANGE.2.RAW"), "690V");
  EXPECT_EQ(TextAt(*voltage, "RAW"), "230V");
  // Only the condition on values (type '3') is attached.
  EXPECT_EQ(range->GetElement(0)->GetObject()->GetCondition(), nullptr);
  EXPECT_EQ(range->GetElement(1)->GetObject()->GetCondition(), nullptr);
  // The address shows that the condition id was resolved through the lookup above and attached to
  // this element alone.
  EXPECT_EQ(range->GetElement(2)->GetObject()->GetCondition(), &g_conditionHigh);

  IQNObject* poles = EntryObject(*motor, "POLES");
  ASSERT_NE(poles, nullptr);
  EXPECT_EQ(TextAt(*poles, "RANGE.0.RAW"), "2");
  // The attribute's own value is 4 although the first element of its range is 2, so it is not
  // simply the first element.
  EXPECT_EQ(TextAt(*poles, "RAW"), "4");
  // A plain prototype: plain elements, and an attribute wrapping a value with a condition.
  IQNObject* shaft = EntryObject(*motor, "SHAFT");
  ASSERT_NE(shaft, nullptr);
  auto* shaftRange = dynamic_cast<CQNRange*>(shaft->GetRange());
  ASSERT_NE(shaftRange, nullptr);
  ASSERT_EQ(shaftRange->GetSize(), 2);
  EXPECT_EQ(shaftRange->GetElement(0)->GetType(), CVariant::kTypeLong);
  // The element without a condition needs no wrapper and is read directly, while the next one is
  // reached through its object.
  EXPECT_EQ(shaftRange->GetElement(0)->ToInt(), 19);
  IQNObject* wrapped = shaftRange->GetElement(1)->GetObject();
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(wrapped->GetCondition(), &g_conditionShaft);
  EXPECT_EQ(TextAt(*wrapped, "RAW"), "24");
  // The description statement adds FREQUENCY from the prototype, VOLTAGE keeps its values.
  EXPECT_NE(EntryObject(*motor, "FREQUENCY"), nullptr);
  // The same object as before shows that adding the missing attributes did not replace the one
  // that already had its range.
  EXPECT_EQ(EntryObject(*motor, "VOLTAGE"), voltage);
}

TEST_F(CDataServerTest, ConfigurationDataOfOtherIds) {
  ASSERT_TRUE(m_dataServer->Load());
  // Unknown to QNTR_CFG_VALUE: a new configuration data with the described attributes.
  CCFGDataContainer* gear = m_dataServer->GetConfigurationData("CFG_GEAR");
  ASSERT_NE(gear, nullptr);
  EXPECT_EQ(m_dataServer->FindContainer("CFG_GEAR"), gear);
  EXPECT_NE(EntryObject(*gear, "NOTE"), nullptr);
  // Counted instead of fetched with EntryObject: SHAFT is a plain LONG in the prototype, and the
  // helper gives null for plain values.
  EXPECT_EQ(gear->GetEntries().count("SHAFT"), 1u);
  // A cached class is no configuration data.
  EXPECT_EQ(m_dataServer->GetConfigurationData("MOT_AC"), nullptr);
  EXPECT_EQ(m_dataServer->GetConfigProfileIdent("M-AC-071"), "CFG_MOTOR_LIGHT");
  EXPECT_EQ(m_dataServer->GetConfigProfileIdent("BR-D'ARC-1"), "CFG_BRAKE");
  // An id without a profile gives an empty text and no error.
  EXPECT_EQ(m_dataServer->GetConfigProfileIdent("NOTHING"), "");
}

TEST_F(CDataServerTest, StaticExtraInformationMakesOneProductPerId) {
  ASSERT_TRUE(m_dataServer->Load());
  CQNContainer* first = m_dataServer->FindContainer("SX-M-AC-071");
  CQNContainer* second = m_dataServer->FindContainer("SX-M-AC-080");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The lead times 5 and 10 differ from each other and from the 0 of the prototype, so each
  // product must hold its own copy of the attribute.
  EXPECT_EQ(TextAt(*first, "LEAD_TIME.RAW"), "5");
  EXPECT_EQ(TextAt(*first, "STOCK.RAW"), "12");
  EXPECT_EQ(TextAt(*second, "LEAD_TIME.RAW"), "10");
  // The prototype is copied, not changed.
  EXPECT_EQ(TextAt(*m_dataServer->FindContainer("CFG_STATICEXTRAINFO"), "LEAD_TIME.RAW"), "0");
  // No product may end up in the cache under an empty id.
  EXPECT_EQ(m_dataServer->FindContainer(""), nullptr);
}

TEST_F(CDataServerTest, SingleQueries) {
  ASSERT_TRUE(m_dataServer->Load());
  // Search profiles fall back to the nearest ancestor that has some.
  EXPECT_EQ(m_dataServer->GetSearchProfileId("MOT_AC", 0), "SP_MOTOR_STD");
  EXPECT_EQ(m_dataServer->GetSearchProfileId("MOT_AC", 1), "SP_MOTOR_EXPERT");
  // MOT_AC has profiles at 0 and 1; an index past the last one gives an empty text.
  EXPECT_EQ(m_dataServer->GetSearchProfileId("MOT_AC", 2), "");
  // The id is that of a material, and the profile found is the one for gears higher up. BRAKES
  // finds none on its way up and gives an empty text.
  EXPECT_EQ(m_dataServer->GetSearchProfileId("G-PL-05", 0), "SP_GEAR");
  EXPECT_EQ(m_dataServer->GetSearchProfileId("BRAKES", 0), "");

  EXPECT_EQ(m_dataServer->FindClassByIdent("4711-071"), "M-AC-071");
  // Put into the statement unescaped, this text would end the literal and make the condition true
  // for every row. The empty answer shows that it is compared as a plain id.
  EXPECT_EQ(m_dataServer->FindClassByIdent("' OR ''='"), "");
  EXPECT_EQ(m_dataServer->GetAttributeIdent("P_RATED"), "ATTR-0001");
  EXPECT_EQ(m_dataServer->GetAttributeIdent("NAME"), "");
  // The longest way down has three steps, for example ROOT, MOTORS, MOT_AC, M-AC-071. A leaf has
  // nothing below it and gives 0.
  EXPECT_EQ(m_dataServer->GetMaxHierarchyDistance("ROOT"), 3);
  EXPECT_EQ(m_dataServer->GetMaxHierarchyDistance("M-AC-071"), 0);
  EXPECT_NE(m_dataServer->GetFormat("MOTORS", "P_RATED"), nullptr);
  EXPECT_EQ(m_dataServer->GetFormat("MOTORS", "NO_SUCH"), nullptr);
  CQNContainer* parent = m_dataServer->GetParentContainer("BR-D'ARC-1");
  ASSERT_NE(parent, nullptr);
  // The id of the child contains an apostrophe, so this also checks the quoting in the parent
  // query.
  EXPECT_EQ(parent->GetId(), "BRAKES");
  EXPECT_EQ(m_dataServer->GetParentContainer("ROOT"), nullptr);
  EXPECT_TRUE(m_dataServer->SetAttributeContextInTranslation(false));
}

TEST_F(CDataServerTest, RelatedContainersLoadInRelationOrder) {
  ASSERT_TRUE(m_dataServer->Init());
  // Starts with one null entry, so the test can see whether a call leaves the list alone or
  // replaces its content.
  std::vector<CQNContainer*> containers{nullptr};
  EXPECT_EQ(m_dataServer->GetRelatedContainers("OTHER", "MOTORS", CRelation(CRelation::TR_CHILD), containers),
            0);
  // For an unknown tree the list must stay as it was, with its one entry.
  EXPECT_EQ(containers.size(), 1u);
  ASSERT_EQ(m_dataServer->GetRelatedContainers("MOT_AC", CRelation(CRelation::TR_CHILD), containers), 2);
  // The first place now holds a container, so the successful call replaced the null entry and did
  // not append behind it.
  EXPECT_EQ(containers[0]->GetId(), "M-AC-071");
  EXPECT_EQ(containers[1]->GetId(), "M-AC-080");
  EXPECT_EQ(TextAt(*containers[1], "POLES"), "2");
}

TEST_F(CDataServerTest, CopiesIntoTheStoreAreReferences) {
  ASSERT_TRUE(m_dataServer->Init());
  CDBRecSet handle;
  // Three rows: two materials and one id that is no class. ORDER BY 1 fixes their order, which the
  // expected list below relies on.
  ASSERT_EQ(
      m_server.Select(Db(),
                      "SELECT QNCR_CHILD FROM QNTR_HIERARCHY WHERE QNCR_CHILD IN ('M-AC-071','G-PL-05') "
                      "UNION ALL SELECT 'NO_SUCH' ORDER BY 1",
                      handle, true, false),
      3);
  // Declared after the record set and inside the test, so it is destroyed before the fixture and
  // its cached containers.
  CQNSStore store;
  // A null store and a column the record set does not have both copy nothing and give 0.
  EXPECT_EQ(m_dataServer->CopyRecordSetToStore(handle.GetRecSet(), nullptr, "LIST", ""), 0);
  EXPECT_EQ(m_dataServer->CopyRecordSetToStore(handle.GetRecSet(), &store, "LIST", "MISSING"), 0);
  ASSERT_EQ(m_dataServer->CopyRecordSetToStore(handle.GetRecSet(), &store, "LIST", ""), 3);
  const char* expected[] = {"G-PL-05", "M-AC-071", "NO_SUCH"};
  for (int index = 0; index < 3; ++index) {
    SCOPED_TRACE(index);
    IQNObject* stored = nullptr;
    ASSERT_TRUE(CQNSStore::GetObject("LIST[" + std::to_string(index) + "]", stored, store));
    // Equal pointers show that the store refers to the cached container and made no clone. NO_SUCH
    // is included: an unknown id gets an empty cached container.
    EXPECT_EQ(stored, m_dataServer->FindContainer(expected[index]));
  }
  std::vector<CQNContainer*> listed = {m_dataServer->FindContainer("G-PL-05")};
  // Puts a container that LIST already refers to into the store a second time; if either reference
  // owned it, it would be destroyed while still cached.
  EXPECT_EQ(m_dataServer->CopyContainersToStore(listed, &store, "AGAIN"), 1);
  // The store goes first here and must leave the cached containers alone (ASan checks).
}

TEST_F(CDataServerTest, IdsWithApostrophesReachTheDatabaseDoubled) {
  ASSERT_TRUE(m_dataServer->Init());
  CQNContainer* brake = m_dataServer->GetContainer("BR-D'ARC-1");
  ASSERT_NE(brake, nullptr);
  EXPECT_EQ(TextAt(*brake, "TORQUE"), "4.5");
  // The statement must carry the apostrophe doubled, or the literal would end after the D.
  EXPECT_NE(m_dataServer->m_lastQuery.find("'BR-D''ARC-1'"), std::string::npos);
  CLunexString list;
  // Init caches no class here, so the list holds just the one requested. Its ids are quoted and
  // doubled, the form in which the load methods take their class lists.
  EXPECT_EQ(m_dataServer->GetCachedClassList(list), 1);
  EXPECT_EQ(list, "'BR-D''ARC-1'");
}

}  // namespace
