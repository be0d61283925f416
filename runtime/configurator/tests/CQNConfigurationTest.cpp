// CQNConfigurationTest.cpp - opening a configuration in a session, its switches, child nodes,
// edit transactions, moves and conditions.
#include "configurator/model/CQNConfiguration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/store/CQNSStore.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CConfiguratorSwitches.h"
#include "configurator/tests/ConfiguratorTestSupport.h"
#include "configurator/tests/SessionScriptSupport.h"

namespace {

// Fixture for tests that open configurations in one session, which the literal paths spell as "S".
// A configuration keeps an object tree and a data tree side by side, so most tests compare both:
// the range sizes, the current pair and the session aliases have to move together, and a refused
// or failed call must leave all of them as they were.
class CQNConfigurationTest : public ConfigurationSessionFixture {
protected:
  void SetUp() override {
    ConfigurationSessionFixture::SetUp();
    // "Config" records the submit event it saw; C2's own script marks that it ran.
    m_scripts = std::make_unique<CSessionScripts>(m_folder);
    // The script stores event and parameter joined by a bar, so an opening of C1 leaves "INIT|C1"
    // in T.SEEN. An empty T.SEEN means that the script did not run since the text was last
    // cleared.
    m_scripts->Write("Config",
                     "setstring(\"SEEN\", \"T\", getstring(\"QNSUBMITEVENT\", \"\") + \"|\" + "
                     "getstring(\"QNSUBMITEVENTPAR1\", \"\"));");
    m_scripts->Write("Meta", "setstring(\"META\", \"T\", \"ran\");");
  }

  void TearDown() override {
    m_scripts.reset();
    ConfigurationSessionFixture::TearDown();
  }

  // The result is the object the store holds under CONFIGURATIONS, so tests do not delete it. An
  // identifier that is already open gives the same object again; tests that need a fresh one
  // remove the session first.
  static CQNConfiguration* Open(const char* ident = "C1") {
    return CQNConfiguration::OpenConfiguration(kSession, ident);
  }

  // The name is asked for with the session in front, but the target comes back without it:
  // S.CFG_THIS gives CONFIGURATIONS.C1.
  static CLunexString Alias(const char* name) {
    CLunexString target;
    // No alias: the empty path, which the tests compare.
    (void)CQNSStore::GetAlias(std::string(kSession) + "." + name, target);
    return target;
  }

  // A missing path and an empty text both read as "", so this cannot tell them apart.
  static CLunexString Text(const std::string& path) { return CQNSStore::GetStringOr(path, ""); }

  // The sizes of the attribute's object and data ranges of the current pair (-1: no range).
  static std::pair<int, int> RangeSizes(CQNConfiguration& configuration, const char* attribute) {
    // Both sides are read from the current node, not the root, so the attribute is looked up in
    // the child once an edit has entered it. A result of {2, 2} means that both trees hold two
    // elements.
    CQNRange* objects = configuration.GetCurrentObject()->GetAttrRange(attribute);
    CQNRange* datas = configuration.GetCurrentData()->GetAttrRange(attribute);
    return {objects != nullptr ? objects->GetSize() : -1, datas != nullptr ? datas->GetSize() : -1};
  }

  std::unique_ptr<CSessionScripts> m_scripts;
};

// ---- Switches -------------------------------------------------------------------------------------

TEST_F(CQNConfigurationTest, SwitchesFollowTheirKeys) {
  // FALSE and false turn the conditions off. The other texts tried, "no" among them, and an absent
  // key leave them on.
  const std::pair<const char*, bool> conditions[] = {
      {"FALSE", false}, {"false", false}, {"true", true}, {"no", true}, {nullptr, true}};
  for (const auto& [text, on] : conditions) {
    SCOPED_TRACE(text != nullptr ? text : "(absent)");
    // The switch is static and outlives a round, so it is set to on first; an off result then
    // comes from the key read in this round.
    CConfiguratorSwitches::SetConditionsOn(true);
    // Without this the row for the absent key would still find the text of the row before.
    CQNSStore::RemoveIfPresent("CATALOG.CONFIG");
    if (text != nullptr) {
      ASSERT_TRUE(CQNSStore::SetString("CATALOG.CONFIG.DISABLECONDITIONS", text));
    }
    CConfiguratorSwitches::LoadConditionsSwitch();
    EXPECT_EQ(CConfiguratorSwitches::AreConditionsOn(), on);
  }

  // The two words can be combined and their case does not matter. A text that names neither, such
  // as "x" or the empty one, gives the hide effect.
  const std::pair<const char*, uint32_t> effects[] = {
      {"hide|disable", CConfiguratorSwitches::kEffectHide | CConfiguratorSwitches::kEffectDisable},
      {"HIDDEN", CConfiguratorSwitches::kEffectHide},
      {"x", CConfiguratorSwitches::kEffectHide},
      {"", CConfiguratorSwitches::kEffectHide},
      {"DISABLE", CConfiguratorSwitches::kEffectDisable}};
  for (const auto& [text, word] : effects) {
    SCOPED_TRACE(text);
    // Zero stands for "not read yet", and only then does Open take the word from the key. Without
    // the reset each round would keep the word of the first. From the second round on C1 is merely
    // reused, so the word is read on that path too.
    CConfiguratorSwitches::SetConditionEffectFlags(0);
    ASSERT_TRUE(CQNSStore::SetString("CATALOG.CONFIG.CONDITIONEFFECTFLAG", text));
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(CConfiguratorSwitches::GetConditionEffectFlags(), word);
  }
  // Once set, the word is not read again.
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.CONFIG.CONDITIONEFFECTFLAG", "hide"));
  // C2 has not been opened before, so even a full opening keeps the word from the last row,
  // disable, although the key now says hide.
  ASSERT_NE(Open("C2"), nullptr);
  EXPECT_EQ(CConfiguratorSwitches::GetConditionEffectFlags(), CConfiguratorSwitches::kEffectDisable);
}

// ---- Opening ----------------------------------------------------------------------------------------

TEST_F(CQNConfigurationTest, OpeningInitialisesTheRootAndRunsTheConfigurationScript) {
  // These texts play a page event that is already under way. They are set before opening so that
  // putting them back can be told from simply clearing them.
  ASSERT_TRUE(CQNSStore::SetString("S.QNSUBMITEVENT", "PAGE"));
  ASSERT_TRUE(CQNSStore::SetString("S.QNSUBMITEVENTPAR1", "IDC_X"));
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  CCFGObject* root = configuration->GetRootObject();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(configuration->GetCurrentObject(), root);
  EXPECT_EQ(root->GetValueText("STATUS", nullptr, nullptr), "CFG-STATUS-PROCESS-INIT");
  EXPECT_TRUE(root->GetValueCopy("VISITED", nullptr).ToBool());
  EXPECT_EQ(Text("S.CONFIGURATIONS.CURRENTCONFIGID"), "C1");
  const std::string log = LogText();
  EXPECT_NE(log.find("\tInit Configuration (C1)...\n"), std::string::npos);
  EXPECT_NE(log.find("\tInit Configuration (C1) complete\n"), std::string::npos);
  // The empty META_SCRIPT runs "Config" with the INIT event; the page's texts are back afterwards.
  EXPECT_EQ(Text("S.T.SEEN"), "INIT|C1");
  EXPECT_EQ(Text("S.QNSUBMITEVENT"), "PAGE");
  EXPECT_EQ(Text("S.QNSUBMITEVENTPAR1"), "IDC_X");
  // The store keeps it, and opening it again reuses it without running the script.
  IQNObject* stored = nullptr;
  ASSERT_TRUE(CQNSStore::GetObject("S.CONFIGURATIONS.C1", stored));
  EXPECT_EQ(stored, configuration);
  // Clearing the text makes a second run visible, as the script would write INIT|C1 again. The
  // check after opening C2 relies on the same blank.
  ASSERT_TRUE(CQNSStore::SetString("S.T.SEEN", ""));
  EXPECT_EQ(Open(), configuration);
  EXPECT_EQ(Text("S.T.SEEN"), "");

  // A configuration with its own script runs that instead of "Config".
  ASSERT_NE(Open("C2"), nullptr);
  EXPECT_EQ(Text("S.T.META"), "ran");
  EXPECT_EQ(Text("S.T.SEEN"), "");
}

TEST_F(CQNConfigurationTest, AMissingPrototypeOpensNothing) {
  EXPECT_EQ(Open("X"), nullptr);
  EXPECT_EQ(Open(""), nullptr);
  EXPECT_NE(LogText().find("\tError: Init Configuration (X) CFGObject not found\n"), std::string::npos);
  // The notification switch is static, so a failed opening that left it off would silence later
  // work on other objects as well.
  EXPECT_TRUE(CQNAttributeServices::IsNotificationOn());
  // A failed opening must not leave a half-made entry, which the next Open would otherwise find
  // and reuse.
  EXPECT_FALSE(CQNSStore::Exists("S.CONFIGURATIONS.X"));
}

TEST_F(CQNConfigurationTest, ASecondIdentifierTakesTheSessionAliasesAndTheFirstTakesThemBack) {
  CQNConfiguration* first = Open("C1");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(Open("C2"), nullptr);
  // The three aliases name the configuration, its object root and its data root. The identifier
  // occurs twice in the longer paths, first for the configuration and then for the root below
  // CONFIG or CFGDATA.
  EXPECT_EQ(Alias("CFG_THIS"), "CONFIGURATIONS.C2");
  EXPECT_EQ(Alias("CONFIGURATIONS_THIS"), "CONFIGURATIONS.C2.CONFIG.C2");
  EXPECT_EQ(Alias("CFGDATA_THIS"), "CONFIGURATIONS.C2.CFGDATA.C2");
  // Reuse is more than a lookup: the same object comes back, but the three aliases are pointed at
  // it again. C2 stays in the store meanwhile.
  EXPECT_EQ(Open("C1"), first);
  EXPECT_EQ(Alias("CFG_THIS"), "CONFIGURATIONS.C1");
  EXPECT_EQ(Alias("CONFIGURATIONS_THIS"), "CONFIGURATIONS.C1.CONFIG.C1");
  EXPECT_EQ(Alias("CFGDATA_THIS"), "CONFIGURATIONS.C1.CFGDATA.C1");
  EXPECT_TRUE(CQNSStore::Exists("S.CONFIGURATIONS.C2"));
}

TEST_F(CQNConfigurationTest, ACopyHasItsOwnRootsAndLinks) {
  ShapePrototype("C1", "OPT", "CARD_MIN", 2);
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  // The clone belongs to the caller, unlike an opened configuration, which the store keeps.
  std::unique_ptr<IQNObject> copied(configuration->Clone());
  auto* copy = dynamic_cast<CQNConfiguration*>(copied.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->GetRootObject(), nullptr);
  EXPECT_NE(copy->GetRootObject(), configuration->GetRootObject());
  EXPECT_EQ(RangeSizes(*copy, "OPT"), (std::pair<int, int>{2, 2}));
  CVariant root;
  // The path goes through the ROOT link of child 1. A link copied as it stood would still lead to
  // the root of the original, so the copy has to point its children at its own root.
  ASSERT_TRUE(copy->GetRootObject()->GetValue("OPT.RANGE.1.ROOT.SRC", root, nullptr));
  EXPECT_EQ(root.GetObject(), copy->GetRootObject());
}

// ---- Child nodes ----------------------------------------------------------------------------------

TEST_F(CQNConfigurationTest, ChildNodesKeepToTheirCardinality) {
  struct Case {
    const char* name;
    int cardMin;
    int cardMax;  // -1: none
    int index;    // -2: no NewChildNode
    int position;
    int sizeAfter;
  };
  // A new child lands right after the given index: with one child, index 0 gives position 1 and
  // size 2. On an empty range the index is ignored, so 5 gives position 0. A refusal answers -1
  // and keeps the size. A CARD_MAX of 0 sets no limit, so three children can become four.
  const Case cases[] = {
      {"CARD_MIN 0: empty ranges", 0, -1, -2, 0, 0},
      {"CARD_MIN 3: three children", 3, -1, -2, 0, 3},
      {"CARD_MAX 2, one child: appends", 1, 2, 0, 1, 2},
      {"CARD_MAX 3, one child: index 2 refused", 1, 3, 2, -1, 1},
      {"three children: inserts after 0", 3, -1, 0, 1, 4},
      {"three children: appends after the last", 3, -1, 2, 3, 4},
      {"no child: never refused", 0, 1, 5, 0, 1},
      {"CARD_MAX 0 is no limit", 3, 0, 2, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // C1 must be gone from the session and its prototype shaped before Open, because the CARD_MIN
    // children are made while opening; a reused C1 would keep those of the previous case.
    CQNSStore::RemoveIfPresent(kSession);
    ShapePrototype("C1", "OPT", "CARD_MIN", c.cardMin);
    ShapePrototype("C1", "OPT", "CARD_MAX", c.cardMax);
    CQNConfiguration* configuration = Open();
    ASSERT_NE(configuration, nullptr);
    if (c.index != -2) {
      EXPECT_EQ(configuration->NewChildNode("OPT", c.index), c.position);
    }
    // The sizes are checked after a refusal too, so a child added on one side only would show up
    // here.
    EXPECT_EQ(RangeSizes(*configuration, "OPT"), (std::pair<int, int>{c.sizeAfter, c.sizeAfter}));
    // Each position is visited, so an inserted child and the ones it pushed back must all name
    // their owning attribute, in the object tree and in the data tree.
    for (int i = 0; i < c.sizeAfter; ++i) {
      CCFGObject* child = configuration->GetChildObject("OPT", i);
      ASSERT_NE(child, nullptr);
      EXPECT_EQ(child->GetValueText("OWNERATTR", nullptr, nullptr), "OPT");
      CVariant data;
      ASSERT_TRUE(configuration->GetRootData()->GetValue("OPT.RANGE." + std::to_string(i), data, nullptr));
      auto* childData = dynamic_cast<CCFGData*>(data.GetObject());
      ASSERT_NE(childData, nullptr);
      EXPECT_EQ(childData->GetValueText("OWNERATTR", nullptr, nullptr), "OPT");
    }
    EXPECT_TRUE(CQNAttributeServices::IsNotificationOn());
  }
}

TEST_F(CQNConfigurationTest, TheCardinalityLimitIsLogged) {
  ShapePrototype("C1", "OPT", "CARD_MAX", 2);
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  // The range starts with one child, so this call fills it to the limit of 2. The next two are
  // refused wherever the child would go, after the last element or in between.
  EXPECT_EQ(configuration->NewChildNode("OPT", 0), 1);
  EXPECT_EQ(configuration->NewChildNode("OPT", 1), -1);
  EXPECT_EQ(configuration->NewChildNode("OPT", 0), -1);
  EXPECT_NE(
      LogText().find("Error: NewChildNode() - cfg: C1, attr: OPT, idx: 1, childcount: 2, card max: 2\n"),
      std::string::npos);
}

TEST_F(CQNConfigurationTest, AMissingDataPrototypeLeavesBothRangesAlike) {
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  CVariant item;
  ASSERT_TRUE(configuration->GetRootObject()->GetValue("OPT", item, nullptr));
  auto* opt = dynamic_cast<CQNContainer*>(item.GetObject());
  ASSERT_NE(opt, nullptr);
  ASSERT_EQ(configuration->NewChildNode("OPT", 0), 1);
  // C2 has an object prototype, but its id is taken by a container that is no configuration data.
  ASSERT_TRUE(opt->SetValue("PROTOTYPE", CVariant("C2"), nullptr));
  ASSERT_NE(m_dataServer->GetContainer("C2"), nullptr);
  // These two checks secure the set-up: the id is known to the data server, but not as
  // configuration data, so the data half of the next child cannot be made.
  ASSERT_EQ(m_dataServer->GetConfigurationData("C2"), nullptr);
  // The object half is created first and has to be withdrawn when the data half fails. Otherwise
  // the ranges would differ in length and an index would no longer name a matching pair.
  EXPECT_EQ(configuration->NewChildNode("OPT", 0), -1);
  EXPECT_EQ(RangeSizes(*configuration, "OPT"), (std::pair<int, int>{2, 2}));
  // The root also indexes its child nodes by prototype. P keeps its two, and the withdrawn child
  // must not linger under C2; a missing key and an empty set are equally good.
  EXPECT_EQ(configuration->GetRootObject()->GetChildNodes().at("P").size(), 2u);
  const auto& index = configuration->GetRootObject()->GetChildNodes();
  EXPECT_TRUE(index.count("C2") == 0 || index.at("C2").empty());
  // The object side was made before the data side failed.
  EXPECT_NE(Prototype("C2"), nullptr);
  EXPECT_TRUE(CQNAttributeServices::IsNotificationOn());
}

TEST_F(CQNConfigurationTest, CopyAndDeleteWorkOnBothRanges) {
  ShapePrototype("C1", "OPT", "CARD_MIN", 2);
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  // The mark travels with the copy, which lands at index 1, right after its source. Once element 0
  // is deleted, the copy moves to index 0 and still carries the mark.
  ASSERT_TRUE(configuration->GetChildObject("OPT", 0)->SetValue("MARK", CVariant("first"), nullptr));
  EXPECT_TRUE(configuration->CopyChildNode("OPT", 0));
  EXPECT_EQ(RangeSizes(*configuration, "OPT"), (std::pair<int, int>{3, 3}));
  EXPECT_EQ(configuration->GetChildObject("OPT", 1)->GetValueText("MARK", nullptr, nullptr), "first");
  // Index 3 is one past the end of the three elements. After the deletion two are left, so index 2
  // is refused below for the same reason.
  EXPECT_FALSE(configuration->CopyChildNode("OPT", 3));
  EXPECT_TRUE(configuration->DeleteChildNode("OPT", 0));
  EXPECT_FALSE(configuration->DeleteChildNode("OPT", 2));
  EXPECT_EQ(RangeSizes(*configuration, "OPT"), (std::pair<int, int>{2, 2}));
  EXPECT_EQ(configuration->GetChildObject("OPT", 0)->GetValueText("MARK", nullptr, nullptr), "first");
}

// ---- Edit transactions and moves --------------------------------------------------------------------

TEST_F(CQNConfigurationTest, EditingMovesBothAliasesAndCommitBringsThemBack) {
  ShapePrototype("C1", "OPT", "CARD_MIN", 2);
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  // An edit enters the child on both sides at once. The current object is then the element in the
  // range itself, and its PREV entry exists for as long as the edit is open.
  ASSERT_TRUE(configuration->EditChildNode("OPT", 1));
  EXPECT_EQ(Alias("CONFIGURATIONS_THIS"), "CONFIGURATIONS.C1.CONFIG.C1.OPT.RANGE.1");
  EXPECT_EQ(Alias("CFGDATA_THIS"), "CONFIGURATIONS.C1.CFGDATA.C1.OPT.RANGE.1");
  CCFGObject* edited = configuration->GetCurrentObject();
  EXPECT_EQ(edited, configuration->GetRootObject()->GetCFGObject("OPT.RANGE.1"));
  EXPECT_EQ(edited->GetValueText("STATUS", nullptr, nullptr), "CFG-STATUS-PROCESS-INIT");
  CVariant previous;
  EXPECT_TRUE(edited->GetValue("PREV", previous, nullptr));
  ASSERT_TRUE(configuration->CommitChildNode(false));
  EXPECT_EQ(configuration->GetCurrentObject(), configuration->GetRootObject());
  EXPECT_EQ(configuration->GetCurrentData(), configuration->GetRootData());
  EXPECT_EQ(Alias("CONFIGURATIONS_THIS"), "CONFIGURATIONS.C1.CONFIG.C1");
  EXPECT_EQ(Alias("CFGDATA_THIS"), "CONFIGURATIONS.C1.CFGDATA.C1");
  // The child is fetched from its range again, so the checks hold for what the range contains
  // after the commit and not for the pointer taken during the edit.
  CCFGObject* committed = configuration->GetChildObject("OPT", 1);
  EXPECT_EQ(committed->GetValueText("STATUS", nullptr, nullptr), "CFG-STATUS-PROCESS-COMPLETE");
  EXPECT_TRUE(committed->GetValueCopy("VISITED", nullptr).ToBool());
  // PREV may be gone or may remain without an object; either way the transaction is over.
  EXPECT_FALSE(committed->GetValue("PREV", previous, nullptr) && previous.GetObject() != nullptr);
}

TEST_F(CQNConfigurationTest, AFailedEditLeavesTheAliasesWhereTheyWere) {
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  // The object side lacks element 1 while the data side has it.
  ASSERT_EQ(configuration->GetCurrentData()->GetAttrRange("OPT")->Add(
                CVariant(static_cast<IQNObject*>(new CCFGData("P")))),
            1);
  for (int index : {1, 5, -1}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(configuration->EditChildNode("OPT", index));
    // Both aliases and both current nodes are compared, because index 1 could move one side before
    // the other turns out to be missing.
    EXPECT_EQ(Alias("CONFIGURATIONS_THIS"), "CONFIGURATIONS.C1.CONFIG.C1");
    EXPECT_EQ(Alias("CFGDATA_THIS"), "CONFIGURATIONS.C1.CFGDATA.C1");
    EXPECT_EQ(configuration->GetCurrentObject(), configuration->GetRootObject());
    EXPECT_EQ(configuration->GetCurrentData(), configuration->GetRootData());
  }
  EXPECT_TRUE(CQNAttributeServices::IsNotificationOn());
}

TEST_F(CQNConfigurationTest, CancelRemovesAProvisionalChildAndRestoresAnyOther) {
  ShapePrototype("C1", "OPT", "CARD_MIN", 2);
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  // Child 1 is marked provisional and child 0 is not, so the two cancels below take different
  // paths: the first restores, the second removes.
  ASSERT_TRUE(configuration->GetChildObject("OPT", 1)->SetValue("PROVISIONAL", CVariant(true), nullptr));
  ASSERT_TRUE(configuration->GetChildObject("OPT", 0)->SetValue("MARK", CVariant("before"), nullptr));

  ASSERT_TRUE(configuration->EditChildNode("OPT", 0));
  ASSERT_TRUE(configuration->GetCurrentObject()->SetValue("MARK", CVariant("edited"), nullptr));
  ASSERT_TRUE(configuration->GetCurrentData()->SetValue("NOTE", CVariant("edited"), nullptr));
  EXPECT_TRUE(configuration->CancelChildNode());
  EXPECT_EQ(configuration->GetCurrentObject(), configuration->GetRootObject());
  EXPECT_EQ(Alias("CONFIGURATIONS_THIS"), "CONFIGURATIONS.C1.CONFIG.C1");
  EXPECT_EQ(Alias("CFGDATA_THIS"), "CONFIGURATIONS.C1.CFGDATA.C1");
  EXPECT_EQ(RangeSizes(*configuration, "OPT"), (std::pair<int, int>{2, 2}));
  CCFGObject* restored = configuration->GetChildObject("OPT", 0);
  EXPECT_EQ(restored->GetValueText("MARK", nullptr, nullptr), "before");
  // NOTE did not exist before the edit, so it has to be gone again. This covers the data side, as
  // MARK does the object side.
  EXPECT_EQ(configuration->GetRootData()->GetValueText("OPT.RANGE.0.NOTE", nullptr, nullptr), "");
  // The child index must hold the object that is in the range now; an entry for a discarded object
  // would leave a pointer that no range backs.
  EXPECT_EQ(configuration->GetRootObject()->GetChildNodes().at("P").count(restored), 1u);

  ASSERT_TRUE(configuration->EditChildNode("OPT", 1));
  EXPECT_TRUE(configuration->CancelChildNode());
  // Cancelling the provisional child takes it out of both ranges, from two elements to one, and
  // leaves child 0 the same object as before.
  EXPECT_EQ(RangeSizes(*configuration, "OPT"), (std::pair<int, int>{1, 1}));
  EXPECT_EQ(configuration->GetChildObject("OPT", 0), restored);
}

TEST_F(CQNConfigurationTest, CancelAtTheRootClosesBothSides) {
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  // The root has no parent to return to, so cancelling there drops both trees and their entries.
  // The configuration object itself stays in the store, which is why it can still be asked
  // afterwards.
  EXPECT_TRUE(configuration->CancelChildNode());
  EXPECT_EQ(configuration->GetRootObject(), nullptr);
  EXPECT_EQ(configuration->GetRootData(), nullptr);
  EXPECT_EQ(configuration->GetEntries().count("CONFIG"), 0u);
  EXPECT_EQ(configuration->GetEntries().count("CFGDATA"), 0u);
  EXPECT_EQ(configuration->GetEntries().count("ROOTOBJ"), 0u);
  CLunexString target;
  // The alias may be gone or may point elsewhere; it only must not lead to the closed object root.
  EXPECT_FALSE(CQNSStore::GetAlias("S.CONFIGURATIONS_THIS", target) &&
               target.find("CONFIG.C1") != CLunexString::npos);
  IQNObject* stored = nullptr;
  EXPECT_TRUE(CQNSStore::GetObject("S.CONFIGURATIONS.C1", stored));
}

TEST_F(CQNConfigurationTest, LeaveLevelsClimbsTheAbsoluteCount) {
  // The children of OPT are made from P, so shaping P gives each of them a DEEP range of its own
  // and the test a second level to climb from.
  ShapePrototype("P", "DEEP", "CARD_MIN", 1);
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  // The sign of the count is ignored: -2 and 2 both climb from DEEP.RANGE.0 through OPT.RANGE.0 to
  // the root.
  for (int count : {-2, 2}) {
    SCOPED_TRACE(count);
    // Editing instantiates the entered node's children.
    ASSERT_TRUE(configuration->EditChildNode("OPT", 0));
    ASSERT_NE(configuration->GetCurrentObject()->GetAttrRange("DEEP"), nullptr);
    ASSERT_TRUE(configuration->EditChildNode("DEEP", 0));
    EXPECT_EQ(Alias("CONFIGURATIONS_THIS"), "CONFIGURATIONS.C1.CONFIG.C1.OPT.RANGE.0.DEEP.RANGE.0");
    // A page script climbs through its configuration.
    EXPECT_EQ(
        m_scripts->Run("echo(new Configuration('C1').setActive('PARENT', " + std::to_string(count) + "));"),
        "1");
    EXPECT_EQ(configuration->GetCurrentObject(), configuration->GetRootObject());
    EXPECT_EQ(configuration->GetCurrentData(), configuration->GetRootData());
    EXPECT_EQ(Alias("CONFIGURATIONS_THIS"), "CONFIGURATIONS.C1.CONFIG.C1");
    EXPECT_EQ(Alias("CFGDATA_THIS"), "CONFIGURATIONS.C1.CFGDATA.C1");
  }
  // One level down, two up: it climbs the one and answers false.
  EXPECT_EQ(
      m_scripts->Run(
          "c = new Configuration('C1'); echo([c.setActive('OPT', 0), c.setActive('PARENT', 2)].join('|'));"),
      "1|0");
  // The climb stops at the root and does not close it, even though one more level was asked for.
  EXPECT_EQ(configuration->GetCurrentObject(), configuration->GetRootObject());
  EXPECT_EQ(Alias("CONFIGURATIONS_THIS"), "CONFIGURATIONS.C1.CONFIG.C1");
  // A count of 0 climbs nothing, and OPT has no element 4. Both answer false, printed as 0, and
  // leave the root current.
  EXPECT_EQ(
      m_scripts->Run(
          "c = new Configuration('C1'); echo([c.setActive('PARENT', 0), c.setActive('OPT', 4)].join('|'));"),
      "0|0");
  EXPECT_EQ(configuration->GetCurrentObject(), configuration->GetRootObject());
}

TEST_F(CQNConfigurationTest, ParentNodePathDropsOneLevel) {
  // One level is the attribute, RANGE and the index together, so OPT.RANGE.1 goes as a whole.
  // Elsewhere only the last part is dropped. RANGE.1 has no attribute in front and therefore loses
  // just its index.
  const std::pair<const char*, const char*> cases[] = {
      {"CONFIGURATIONS.C1.CONFIG.C1.OPT.RANGE.1", "CONFIGURATIONS.C1.CONFIG.C1"},
      {"A.B", "A"},
      {"A", ""},
      {"RANGE.1", "RANGE"}};
  for (const auto& [path, parent] : cases) EXPECT_EQ(CQNConfiguration::ParentNodePath(path), parent) << path;
}

TEST_F(CQNConfigurationTest, NextActiveRowContinuesAfterTheTableRow) {
  struct Case {
    const char* row;
    int cardMax;
    bool result;
    const char* name;
    int index;
  };
  // A row text is an item name with an optional row index. OPTION_1 moves on to row 2 while
  // CARD_MAX is 3; with 2, rows 0 and 1 are used up and AFTER follows. HIDDEN and INFO are passed
  // over. Behind the last item the answer is true with an empty name, whereas an unknown name or
  // an index that is no number gives false.
  const Case cases[] = {
      {"OPTION_1", 3, true, "OPTION", 2}, {"OPTION_1", 2, true, "AFTER", -1}, {"", 3, true, "OPTION", 0},
      {"OPTION", 3, true, "AFTER", -1},   {"OPTION_x", 3, false, "", -1},     {"NONE_1", 3, false, "", -1},
      {"AFTER", 3, true, "", -1},
  };
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  CCFGObject* root = configuration->GetRootObject();
  ASSERT_TRUE(root->SetValue("MAXVIEW_LEVEL", CVariant(5), nullptr));
  CQNRange* sequence = root->GetSequence();
  // Cleared first, so that the order of the four names below alone decides which item comes next.
  sequence->Clear();
  for (const char* name : {"HIDDEN", "OPTION", "INFO", "AFTER"}) ASSERT_GE(sequence->Add(CVariant(name)), 0);
  // The items themselves are not needed here.
  (void)AddObjectItem(*root, "HIDDEN", {{"VIEW_LEVEL", CVariant(1)}, {"VISIBLE", CVariant(false)}});
  CQNContainer* option = AddObjectItem(
      *root, "OPTION", {{"VIEW_LEVEL", CVariant(1)}, {"VISIBLE", CVariant(true)}, {"OBJTYPE", CVariant(1)}});
  (void)AddObjectItem(
      *root, "INFO",
      {{"VIEW_LEVEL", CVariant(1)}, {"VISIBLE", CVariant(true)}, {"CONTROL_TYPE", CVariant("INFO_TEXT")}});
  // The item itself is not needed here.
  (void)AddObjectItem(*root, "AFTER", {{"VIEW_LEVEL", CVariant(1)}, {"VISIBLE", CVariant(true)}});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " / " + std::to_string(c.cardMax));
    ASSERT_TRUE(option->SetValue("CARD_MAX", CVariant(c.cardMax), nullptr));
    ASSERT_TRUE(root->SetValue("CFGTABROW", CVariant(c.row), nullptr));
    CLunexString name;
    // No case expects 7, so an index that the call leaves unwritten is noticed, also where it
    // answers false.
    int index = 7;
    EXPECT_EQ(configuration->NextActiveRow(name, index), c.result);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(index, c.index);
  }
}

// ---- Conditions -------------------------------------------------------------------------------------

TEST_F(CQNConfigurationTest, SubmitAppliesAFalseAttributeConditionAsTheEffectWordSays) {
  struct Case {
    const char* name;
    bool conditionsOn;
    uint32_t effect;
    bool visible;
    bool disabled;
  };
  // Each effect bit acts on its own: disable alone keeps the item visible. With the conditions off
  // both bits are set and still nothing changes.
  const Case cases[] = {
      {"hide", true, CConfiguratorSwitches::kEffectHide, false, false},
      {"disable", true, CConfiguratorSwitches::kEffectDisable, true, true},
      {"both", true, CConfiguratorSwitches::kEffectHide | CConfiguratorSwitches::kEffectDisable, false, true},
      {"conditions off", false, CConfiguratorSwitches::kEffectHide | CConfiguratorSwitches::kEffectDisable,
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh root is needed for each case, since hidden or disabled flags from the one before
    // would distort the result.
    CQNSStore::RemoveIfPresent(kSession);
    CConfiguratorSwitches::SetConditionsOn(c.conditionsOn);
    // The word is set before Open and is not zero, so Open does not replace it from the catalogue
    // key.
    CConfiguratorSwitches::SetConditionEffectFlags(c.effect);
    CQNConfiguration* configuration = Open();
    ASSERT_NE(configuration, nullptr);
    CCFGObject* root = configuration->GetRootObject();
    ASSERT_TRUE(configuration->GetRootData()->SetValue("W", CVariant("off"), nullptr));
    CQNContainer* item = AddObjectItem(*root, "A", {{"OBJTYPE", CVariant(2)}});
    auto* visible = new CQNAttribute();
    // The raw value is true, so only the condition can make the item invisible.
    ASSERT_TRUE(visible->SetValue("RAW", CVariant(true), nullptr));
    ASSERT_TRUE(visible->SetCondition(Conditions().GetOrCreateComplex("WHEN_ON")));
    ASSERT_TRUE(item->AddChild("VISIBLE", visible));
    EXPECT_TRUE(configuration->OnSubmitEvent(true));
    EXPECT_EQ(root->GetAttrVisibleFlag("A"), c.visible);
    EXPECT_EQ(root->IsAttrGuiDisabled("A"), c.disabled);
    CContextInfo context;
    // The answer is true in each case, whether the condition failed or conditions are off, so it
    // must not be read as the condition's result.
    EXPECT_EQ(configuration->EvaluateConditions(&context), true);
  }
}

TEST_F(CQNConfigurationTest, RefreshChildNodesInstantiatesTheCurrentNodeOnce) {
  ShapePrototype("P", "DEEP", "CARD_MIN", 1);
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  ASSERT_TRUE(configuration->EnterChildNode("OPT", 0));
  CCFGObject* current = configuration->GetCurrentObject();
  // EnterChildNode only moves to the child. Unlike EditChildNode it makes no children, so DEEP has
  // no range until RefreshChildNodes builds it on both sides.
  EXPECT_EQ(current->GetAttrRange("DEEP"), nullptr);
  EXPECT_TRUE(current->RefreshChildNodes());
  EXPECT_EQ(RangeSizes(*configuration, "DEEP"), (std::pair<int, int>{1, 1}));
  // True means that children were made. A second call finds them in place and answers false, and
  // so does an object that belongs to no configuration.
  EXPECT_FALSE(current->RefreshChildNodes());
  CCFGObject free;
  EXPECT_FALSE(free.RefreshChildNodes());
}

}  // namespace
