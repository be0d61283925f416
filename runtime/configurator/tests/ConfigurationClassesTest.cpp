// ConfigurationClassesTest.cpp - the CCFGData, CCFGObject and Configuration script classes run
// by scripts of session "S" over the configurator's fixture catalogue: what the constructor binds,
// object numbers, objects that go away, and the methods over values, ranges, bills and the grid.
#include "configurator/bindings/ConfigurationClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CQNSeqContainer.h"
#include "catalogue/store/CQNSStore.h"
#include "configurator/builders/CFGJSONBuilder.h"
#include "configurator/model/CCFGBom.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CCFGObjectHandles.h"
#include "configurator/model/CQNConfiguration.h"
#include "configurator/tests/ConfiguratorTestSupport.h"
#include "configurator/tests/SessionScriptSupport.h"
#include "script/engine/values/OBVal.h"

namespace {

// Tests shape or inspect the configuration through the C++ model, while scripts work on the same
// stored objects. What a script echoes comes back as text, and later checks on the model show
// whether the script really changed it.
class ConfigurationClassesTest : public ConfigurationSessionFixture {
protected:
  void SetUp() override {
    ConfigurationSessionFixture::SetUp();
    // The script runner works on m_folder of the base fixture, so it is made after the base SetUp
    // and released before the base TearDown.
    m_scripts = std::make_unique<CSessionScripts>(m_folder);
  }
  void TearDown() override {
    m_scripts.reset();
    ConfigurationSessionFixture::TearDown();
  }

  // Returns the text the script echoed. The session decides which current entries and object
  // numbers the script can use; the test with two sessions passes another one.
  std::string Run(const std::string& statements, QNB::TextMap texts = {}, const char* session = kSession) {
    return m_scripts->Run(statements, std::move(texts), session);
  }

  // A failure is only recorded here, because a function that returns a value cannot use the ASSERT
  // macros. Callers therefore check the pointer themselves before they use it.
  CQNConfiguration* Open(const char* ident = "C1") {
    CQNConfiguration* configuration = CQNConfiguration::OpenConfiguration(kSession, ident);
    EXPECT_NE(configuration, nullptr);
    return configuration;
  }

  // The entry is given without the session name. An alias that cannot be found gives an empty
  // text, so it fails a comparison with a path instead of stopping the test.
  static CLunexString Alias(const char* entry) {
    CLunexString target;
    return CQNSStore::GetAlias(std::string(kSession) + "." + entry, target) ? target : CLunexString();
  }

  // The search resumes one character after the last hit, so overlapping hits count too: "aa"
  // occurs twice in "aaa".
  size_t Count(const std::string& text, const std::string& part) const {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }

  std::unique_ptr<CSessionScripts> m_scripts;
};

TEST_F(ConfigurationClassesTest, ANewConfigurationIdOpensItOnceAndPointsTheSessionAtIt) {
  EXPECT_EQ(
      Run("a = new Configuration('C1'); b = new Configuration('C1'); echo(a.getID() + '|' + b.getID());"),
      "C1|C1");
  IQNObject* stored = nullptr;
  ASSERT_TRUE(CQNSStore::GetObject("S.CONFIGURATIONS.C1", stored));
  EXPECT_NE(dynamic_cast<CQNConfiguration*>(stored), nullptr);
  EXPECT_EQ(Alias("CFG_THIS"), "CONFIGURATIONS.C1");
  // The second object bound the stored configuration: it was made, and initialised, once.
  EXPECT_EQ(Count(LogText(), "\tInit Configuration (C1)...\n"), 1u) << LogText();
  // An id the catalogue has no object for opens nothing.
  EXPECT_EQ(Run("c = new Configuration('NO_SUCH'); echo('[' + c.getID() + ']');"), "[]");
  // The refused id must also leave no entry in the store, or a later open would find something
  // under it.
  EXPECT_FALSE(CQNSStore::Exists("S.CONFIGURATIONS.NO_SUCH"));
  // Something else stored under the id is no configuration: nothing is bound, and it stays.
  auto* other = new CQNContainer();
  ASSERT_TRUE(CQNSStore::SetObject("S.CONFIGURATIONS.C2", other, false));
  EXPECT_EQ(Run("echo('[' + new Configuration('C2').getID() + ']');"), "[]");
  // The pointer is read again and compared, which shows that the foreign object was not replaced
  // by a new configuration.
  ASSERT_TRUE(CQNSStore::GetObject("S.CONFIGURATIONS.C2", stored));
  EXPECT_EQ(stored, other);
}

TEST_F(ConfigurationClassesTest, TheConstructorArgumentNamesWhatIsBound) {
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  // The current node moves into the child, so the session's current entries differ from the root.
  ASSERT_TRUE(configuration->EnterChildNode("OPT", 0));
  const CLunexString childData = configuration->GetCurrentData()->GetId();
  // The root data has the id "C1". If the child had it as well, the rows below could not tell the
  // current node from the root.
  ASSERT_NE(childData, "C1");
  // Empty arguments (undefined, null, an empty text, a plain object) bind the session's current
  // entry, here the child. A text is a path within the session and reaches the root although the
  // child is current. The configuration answers C1 either way, as it is the same one for both
  // nodes.
  const struct {
    const char* create;
    std::string id;  // getID, in brackets
  } cases[] = {
      {"new CCFGData(undefined)", "[" + childData + "]"},
      {"new CCFGData('')", "[" + childData + "]"},
      {"new CCFGData({})", "[" + childData + "]"},
      {"new CCFGObject(undefined)", "[" + configuration->GetCurrentObject()->GetId() + "]"},
      {"new Configuration(null)", "[C1]"},
      {"new CCFGData('CONFIGURATIONS.C1.CFGDATA.C1')", "[C1]"},
      {"new CCFGObject('CONFIGURATIONS.C1.CONFIG.C1')", "[C1]"},
      // A store object of another kind binds nothing.
      {"new CCFGObject('CONFIGURATIONS.C1.CFGDATA.C1')", "[]"},
      {"new CCFGData('CONFIGURATIONS.NONE')", "[]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.create);
    EXPECT_EQ(Run(std::string("x = ") + c.create + "; echo('[' + x.getID() + ']');"), c.id);
  }
  // Any other number of arguments refuses the object: it stays a plain one without methods.
  for (const char* create :
       {"new Configuration('C1', 2)", "new CCFGData()", "new CCFGObject(undefined, undefined)"}) {
    SCOPED_TRACE(create);
    // This differs from an object that merely bound nothing: that one still has getID and answers
    // an empty text, whereas here the method itself is absent.
    EXPECT_EQ(Run(std::string("x = ") + create + "; echo(typeof(x.getID));"), "undefined");
  }
}

// An integer is an object number of the handle table, never an address; a number that names no
// live object of the class's kind binds nothing, and the methods answer their neutral values.
TEST_F(ConfigurationClassesTest, OnlyALiveObjectNumberOfTheClassesKindBinds) {
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  CCFGObject* object = configuration->GetCurrentObject();
  const std::string number = CCFGObjectHandles::HandleOf(object);
  // The object's real address serves as a wrong number below, to show that a pointer value is not
  // accepted as an object number.
  const std::string address = std::to_string(reinterpret_cast<uintptr_t>(object));
  // The right number with the right class binds, so the refusals that follow come from the altered
  // number or class and not from the way the script is written.
  EXPECT_EQ(Run("echo('[' + new CCFGObject(" + number + ").getID() + ']');"), "[C1]");
  // The rows cover zero, a number not given out, an address, a valid number used with the two
  // other classes, and a negative number.
  const struct {
    std::string create;
  } cases[] = {{"new CCFGObject(0)"},
               {"new CCFGObject(12345)"},
               {"new CCFGObject(" + address + ")"},
               {"new CCFGData(" + number + ")"},
               {"new Configuration(" + number + ")"},
               {"new Configuration(0)"},
               {"new Configuration(-" + number + ")"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.create);
    // The neutral answers in order: an empty id, 0 from getValue, an empty text from
    // getValueAsString and 0 for the refused write.
    EXPECT_EQ(
        Run("x = " + c.create +
            "; echo('[' + x.getID() + '|' + x.getValue('OPT.CARD_MIN') + '|' +"
            " x.getValueAsString('OPT.CARD_MIN', '') + '|' + x.setValueAsString('NAME.RAW', 'v') + ']');"),
        "[|0||0]");
  }
  // The neutral values differ by method. getCardMin and getChildIndex answer -1, createTable and
  // getNextActiveRowID an empty text, and the other calls 0. A script can therefore tell "no child
  // index" from index 0.
  EXPECT_EQ(
      Run("c = new Configuration(0); echo([c.getCardMin('OPT'), c.getCardMax('OPT'), c.getChildIndex(),"
          " c.isComplete(true), c.setActive('PARENT', 1), c.buildBOM(), c.updateBOM(), c.createTable({}),"
          " c.submit('x'), c.getNextActiveRowID()].join('|'));"),
      "-1|0|-1|0|0|0|0||0|");
}

// Every session's numbers come from one table: a number of another session's object binds nothing
// in a script of this one, and the other session's own scripts still bind it.
TEST_F(ConfigurationClassesTest, ANumberNamesOnlyAnObjectOfTheScriptsOwnSession) {
  constexpr const char* kOther = "S_OTHER";
  // A failed ASSERT leaves the test before the removal at its end, so what an earlier run left in
  // this session is cleared first.
  CQNSStore::RemoveIfPresent(kOther);
  CQNConfiguration* own = Open();
  CQNConfiguration* other = CQNConfiguration::OpenConfiguration(kOther, "C1");
  ASSERT_NE(own, nullptr);
  ASSERT_NE(other, nullptr);
  // Both sessions open the id C1, so an object bound across sessions would answer "C1" and not an
  // empty id. That is what makes the answers below conclusive.
  const struct {
    const char* className;
    IQNObject* own;
    IQNObject* other;
  } cases[] = {{"CCFGObject", own->GetCurrentObject(), other->GetCurrentObject()},
               {"CCFGData", own->GetCurrentData(), other->GetCurrentData()},
               {"Configuration", own, other}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    const std::string bind = std::string("echo('[' + new ") + c.className + "(";
    const std::string ownNumber = CCFGObjectHandles::HandleOf(c.own);
    const std::string otherNumber = CCFGObjectHandles::HandleOf(c.other);
    // The script of session "S" binds its own number, then tries to write NOTE through the other
    // session's number and gets 0.
    EXPECT_EQ(Run(bind + ownNumber + ").getID() + '|' + new " + c.className + "(" + otherNumber +
                  ").setValueAsString('NOTE', 'x') + ']');"),
              "[C1|0]");
    // The same numbers swapped and run in the other session: now its own number binds and the one
    // from "S" gives an empty id.
    EXPECT_EQ(Run(bind + otherNumber + ").getID() + '|' + new " + c.className + "(" + ownNumber +
                      ").getID() + ']');",
                  {}, kOther),
              "[C1|]");
  }
  // The refused write is checked in the model too, so a 0 answered after a write that did happen
  // would be noticed.
  EXPECT_EQ(other->GetCurrentData()->GetValueText("NOTE", nullptr, nullptr), "");
  CQNSStore::RemoveIfPresent(kOther);
}

// The loaded events see what was loaded as a script object of its class, bound to it.
TEST_F(ConfigurationClassesTest, TheLoadedEventsSeeTheirObjectBound) {
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  // With the child as the current node the object has OWNERATTR "OPT", which the root lacks, so
  // the event's answer shows which object it was bound to.
  ASSERT_TRUE(configuration->EnterChildNode("OPT", 0));
  CCFGObject* object = configuration->GetCurrentObject();
  CCFGData* data = configuration->GetCurrentData();
  // The event scripts leave their findings in the store under S.T, because the events run from
  // OnLoaded and not through Run, whose return value holds the echoed text.
  m_scripts->Write("OnConfigObjLoaded",
                   "setstring('OBJECT', 'T', CONFIGURATIONS_THIS.getID() + '|' + "
                   "CONFIGURATIONS_THIS.getValue('OWNERATTR'));");
  // The data event also writes NOTE. The "1" it stores is the answer of that write, and the last
  // check finds the text in the data itself.
  m_scripts->Write(
      "OnConfigDataLoaded",
      "setstring('DATA', 'T', CFGDATA_THIS.getID() + '|' + CFGDATA_THIS.setValueAsString('NOTE', 'seen'));");
  EXPECT_EQ(object->OnLoaded(), 0);
  // The counted values are not the point here.
  (void)data->OnLoaded();
  EXPECT_EQ(CQNSStore::GetStringOr("S.T.OBJECT", ""), object->GetId() + "|OPT") << LogText();
  EXPECT_EQ(CQNSStore::GetStringOr("S.T.DATA", ""), data->GetId() + "|1") << LogText();
  EXPECT_EQ(data->GetValueText("NOTE", nullptr, nullptr), "seen");
}

// The object keeps the number of what it bound: an object destroyed since leaves it without one.
TEST_F(ConfigurationClassesTest, AnObjectWhoseConfiguratorObjectWentAnswersNeutrally) {
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  // The order matters: child and data are bound while OPT 0 is current, then the script steps up
  // to the parent and deletes that child. The five answers 1, 0, OPT, 1 and 1 belong to the steps
  // before; the last four come from objects whose targets are gone.
  EXPECT_EQ(
      Run("c = new Configuration('C1'); moved = c.setActive('OPT', 0); child = new CCFGObject(undefined);"
          " data = new CCFGData(undefined); index = c.getChildIndex(); parent = c.getParentAttribute();"
          " up = c.setActive('PARENT', 1); gone = c.deleteChild('OPT', 0);"
          " echo([moved, index, parent, up, gone, '[' + child.getID() + ']', '[' + data.getID() + ']',"
          " child.getValue('OWNERATTR'), data.setValueAsString('COLOR.RAW', 'x')].join('|'));"),
      "1|0|OPT|1|1|[]|[]|0|0");
  // The child has also left the range on the object side, so the deletion did not just invalidate
  // the numbers.
  EXPECT_EQ(configuration->GetRootObject()->GetAttrRange("OPT")->GetSize(), 0);
}

TEST_F(ConfigurationClassesTest, TheCurrentNodeMovesAndTheSessionEntriesFollow) {
  // From the root, getChildIndex is -1, and three moves fail with 0: an unknown attribute, an
  // index beyond the children, and PARENT, since the root has none. Only OPT 0 succeeds. The
  // object made before still has no OWNERATTR and answers 0, while the new one answers OPT.
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  // An object made before the move stays with what it bound; one made after binds the child.
  EXPECT_EQ(
      Run("c = new Configuration('C1'); before = new CCFGObject(undefined); echo([c.getChildIndex(),"
          " c.setActive('NONE', 0), c.setActive('OPT', 3), c.setActive('PARENT', 1), c.setActive('OPT', 0),"
          " before.getValue('OWNERATTR'), new CCFGObject(undefined).getValue('OWNERATTR')].join('|'));"),
      "-1|0|0|0|1|0|OPT");
  // The move was made by a script, and the model shows the same current node. Both keep no
  // separate position.
  EXPECT_NE(configuration->GetCurrentObject(), configuration->GetRootObject());
  EXPECT_EQ(configuration->GetCurrentObject()->GetValueText("OWNERATTR", nullptr, nullptr), "OPT");
  // The two aliases move together and end in the same OPT.RANGE.0, one below CONFIG and one below
  // CFGDATA. Scripts that bind the current entry depend on both being in step.
  EXPECT_EQ(Alias("CONFIGURATIONS_THIS"), "CONFIGURATIONS.C1.CONFIG.C1.OPT.RANGE.0");
  EXPECT_EQ(Alias("CFGDATA_THIS"), "CONFIGURATIONS.C1.CFGDATA.C1.OPT.RANGE.0");
  // Objects made before the move stay with what they bound.
  EXPECT_EQ(
      Run("c = new Configuration('C1'); echo(c.getParentAttribute() + '|' + c.setActive('PARENT', 1) + '|' +"
          " c.deleteChild('NONE', 0) + '|' + c.deleteChild('NAME', 0));"),
      "OPT|1|0|0");
}

// A child whose object side is missing is not entered, and object and data stay a pair.
TEST_F(ConfigurationClassesTest, AChildWithoutItsObjectIsNotEntered) {
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  CCFGObject* root = configuration->GetRootObject();
  CCFGObject* child = configuration->GetChildObject("OPT", 0);
  ASSERT_NE(child, nullptr);
  // The child is taken out of the child nodes and out of the attribute's range, while its data
  // stays. That leaves only the data half of the pair.
  ASSERT_TRUE(root->RemoveChildNode(child));
  ASSERT_TRUE(root->GetAttrRange("OPT")->RemoveAt(0));
  EXPECT_EQ(Run("echo(new Configuration('C1').setActive('OPT', 0));"), "0");
  // The refused move must leave both current pointers and the alias at the root. Had the data side
  // moved alone, scripts would combine the root object with the child's data.
  EXPECT_EQ(configuration->GetCurrentObject(), root);
  EXPECT_EQ(configuration->GetCurrentData(), configuration->GetRootData());
  EXPECT_EQ(Alias("CFGDATA_THIS"), "CONFIGURATIONS.C1.CFGDATA.C1");
}

TEST_F(ConfigurationClassesTest, CardinalitiesAndTheCurrentObjectsQuestions) {
  // Prototypes are shaped before Open, because the opened configuration takes its cardinalities
  // from them.
  ShapePrototype("C1", "NAME", "CARD_MIN", -1);
  ShapePrototype("C1", "NAME", "CARD_MAX", -1);
  ShapePrototype("C1", "OPT", "CARD_MAX", 4);
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  // NAME exists in the data but has no value yet, so isAssigned answers 0 until RAW is set further
  // down.
  ASSERT_TRUE(configuration->GetCurrentData()->AddChild("NAME", new CQNAttribute()));
  // The -1 set for NAME comes back unchanged from getCardMin, but getCardMax answers 0 for it. The
  // format '%03d' pads the maximum 4 to "004".
  EXPECT_EQ(
      Run("c = new Configuration('C1'); echo([c.getCardMin('OPT'), c.getCardMax('OPT'), c.getCardMin('NAME'),"
          " c.getCardMax('NAME'), c.isRequired('NAME'), c.isAssigned('NAME'), "
          "c.getValue('CONFIG.C1.OPT.CARD_MIN'),"
          " c.getValueAsString('CONFIG.C1.OPT.CARD_MAX', '%03d')].join('|'));"),
      "1|4|-1|0|0|0|1|004");
  ASSERT_TRUE(configuration->GetCurrentData()->SetValueText("NAME.RAW", "given", nullptr));
  EXPECT_EQ(Run("echo(new Configuration('C1').isAssigned('NAME'));"), "1");
}

TEST_F(ConfigurationClassesTest, TheNextActiveRowNamesTheInstanceOfAChildRow) {
  // A maximum of 3 gives OPT the instance rows OPT_0 to OPT_2, which is why OPT_1 has a successor.
  ShapePrototype("C1", "OPT", "CARD_MAX", 3);
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  CCFGObject* root = configuration->GetRootObject();
  ASSERT_TRUE(root->SetValue("MAXVIEW_LEVEL", CVariant(5), nullptr));
  // An empty row starts at the first instance, OPT_0. OPT without an instance number stands for
  // the attribute as a whole, so the next row is the attribute after it, NAME. A row with an
  // unknown name has no successor and gives an empty text.
  const struct {
    const char* row;
    const char* next;
  } cases[] = {{"", "OPT_0"}, {"OPT_1", "OPT_2"}, {"OPT", "NAME"}, {"NONE_1", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ASSERT_TRUE(root->SetValue("CFGTABROW", CVariant(c.row), nullptr));
    EXPECT_EQ(Run("echo('[' + new Configuration('C1').getNextActiveRowID() + ']');"),
              std::string("[") + c.next + "]");
  }
}

TEST_F(ConfigurationClassesTest, ExtraInformationFollowsTheValueAndTheRangeElement) {
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  CCFGData& data = *configuration->GetCurrentData();
  // PLAIN: a chosen value, no range. LIST: two elements that hold objects. WORDS: plain texts.
  auto* plain = new CQNAttribute();
  ASSERT_TRUE(plain->SetValueText("", "red", nullptr));
  ASSERT_TRUE(plain->SetExInfo(new CQNContainer(), true));
  ASSERT_TRUE(data.AddChild("PLAIN", plain));
  auto* list = new CQNAttribute();
  auto* elements = new CQNRange();
  for (int i = 0; i < 2; ++i) {
    auto* element = new CQNContainer();
    ASSERT_TRUE(element->AddChild("EXINFO", new CQNContainer()));
    ASSERT_GE(elements->Add(CVariant(static_cast<IQNObject*>(element))), 0);
  }
  ASSERT_NE(list->SetRange(elements, false, true), nullptr);
  ASSERT_TRUE(data.AddChild("LIST", list));
  AddConfigAttribute(data, "WORDS", {"a", "b"});
  // LIST has the valid indexes 0 and 1, so 2, -1 and the fraction 1.5 are refused, as is an object
  // in place of an index. 'b' is found among WORDS, but that element is a plain text and has no
  // place for extra information.
  const struct {
    const char* call;
    const char* answer;
  } cases[] = {
      {"d.setExInfoInRange('PLAIN', 'red', 'NOTE', 'v')", "0"},
      {"d.setExInfoInRange('LIST', 1, 'NOTE', 'second')", "1"},
      {"d.setExInfoInRange('LIST', 2, 'NOTE', 'x')", "0"},
      {"d.setExInfoInRange('LIST', -1, 'NOTE', 'x')", "0"},
      {"d.setExInfoInRange('LIST', 1.5, 'NOTE', 'x')", "0"},
      {"d.setExInfoInRange('LIST', {}, 'NOTE', 'x')", "0"},
      {"d.setExInfoInRange('WORDS', 'b', 'NOTE', 'x')", "0"},
      {"d.setExInfoInRange('NONE', 0, 'NOTE', 'x')", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(Run(std::string("d = new CCFGData(undefined); echo(") + c.call + ");"), c.answer);
  }
  // The data's own extra information was set although the answer was false.
  EXPECT_EQ(data.GetValueText("PLAIN.EXINFO.NOTE", nullptr, nullptr), "v");
  EXPECT_EQ(data.GetValueText("LIST.RANGE.1.EXINFO.NOTE", nullptr, nullptr), "second");
  // The first element stays without a note, so the write went to the element at index 1 and not to
  // the whole list.
  EXPECT_EQ(data.GetValueText("LIST.RANGE.0.EXINFO.NOTE", nullptr, nullptr), "");
}

TEST_F(ConfigurationClassesTest, TheBillOfMaterialsOfAnObject) {
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  CCFGBom* bill = configuration->GetRootObject()->GetBOM();
  ASSERT_NE(bill, nullptr);
  for (const char* name : {"a", "b"}) {
    CQNContainer item;
    ASSERT_TRUE(item.SetValue("QUANTITY", CVariant(1), nullptr));
    ASSERT_TRUE(bill->AddItem(name, &item, true));
  }
  // The ids come back in single quotes, joined by commas, in the order the items were added. The
  // write answers 1, and the check below reads the new quantity from the bill itself.
  EXPECT_EQ(Run("o = new CCFGObject('CONFIGURATIONS.C1.CONFIG.C1');"
                " echo(o.getBOMIdList() + '|' + o.setBOMValueAsString('b', 'QUANTITY', '3'));"),
            "'a','b'|1");
  EXPECT_EQ(bill->GetItems()->GetValueText("b.QUANTITY", nullptr, nullptr), "3");
  // An emptied bill and a missing one are separate cases: here the bill still exists without
  // items, and after the Erase below GetBOM answers null. Both give an empty id list.
  bill->Clear();
  EXPECT_EQ(Run("echo('[' + new CCFGObject('CONFIGURATIONS.C1.CONFIG.C1').getBOMIdList() + ']');"), "[]");
  // The bill goes with its entry.
  (void)configuration->GetRootObject()->Erase("BOM");
  ASSERT_EQ(configuration->GetRootObject()->GetBOM(), nullptr);
  // Without a bill the write and updateBOM answer 0, and updateBOM does not create a new one to
  // succeed.
  EXPECT_EQ(Run("o = new CCFGObject('CONFIGURATIONS.C1.CONFIG.C1');"
                " echo('[' + o.getBOMIdList() + ']' + o.setBOMValueAsString('a', 'QUANTITY', '3') + '|' +"
                " new Configuration('C1').updateBOM());"),
            "[]0|0");
}

TEST_F(ConfigurationClassesTest, TheGridOfTheCurrentObject) {
  CQNConfiguration* configuration = Open();
  ASSERT_NE(configuration, nullptr);
  // The builder name is taken in either case, 'XT' or 'xt', and yields "{}" here. An argument that
  // is not an object, such as a text or a number, gives an empty text instead.
  const struct {
    const char* options;
    const char* table;
  } cases[] = {{"{builder: 'XT'}", "{}"}, {"{builder: 'xt', tid: 'T1'}", "{}"}, {"'text'", ""}, {"7", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    EXPECT_EQ(Run(std::string("echo(new Configuration('C1').createTable(") + c.options + "));"), c.table);
  }
  const std::string table =
      Run("echo(new Configuration('C1').createTable({builder: 'json', tid: 'T1', 'class': 'grid', colmod: "
          "'M'}));");
  // The expected table comes from the builder itself, run on the same configuration with the same
  // id, class and column model as the script passed. A change in the builder's output therefore
  // needs no new text here, but the two sets of attributes must stay equal.
  CFGJSONBuilder builder(configuration);
  // Prepare comes first, then the table attributes, then BuildTable, whose result is negative on
  // failure.
  ASSERT_TRUE(builder.Prepare(kSession, "", nullptr));
  builder.SetTableAttributes("T1", "grid", "M");
  CLunexString expected;
  ASSERT_GE(builder.BuildTable(expected), 0);
  EXPECT_EQ(table, expected);
  // Equality alone would also hold if both sides lost the table id, so its presence is checked
  // separately.
  EXPECT_NE(table.find("T1"), std::string::npos) << table;
}

}  // namespace
