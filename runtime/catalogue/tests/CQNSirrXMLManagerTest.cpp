// CQNSirrXMLManagerTest.cpp - tests of the store XML export and import through every file kind.
#include "catalogue/store/CQNSirrXMLManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "catalogue/objects/COpTechvalue.h"
#include "catalogue/objects/COpTranslator.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNIntervall.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CQNSeqContainer.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CQNTechvector.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNPDataServer.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNStringtable.h"
#include "catalogue/store/StoreValues.h"
#include "catalogue/tests/ContainerTestSupport.h"
#include "catalogue/tests/TechvalueTestSupport.h"
#include "foundation/FoundationLimits.h"
#include "foundation/crypt/QNCryptCompress.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// Fills a store in memory, exports it as store XML, reads the text or file back and compares
// kinds, values, bytes and log lines. The first fixture gives each test its own store, a folder
// for files and a log that can be started and stopped around a call. Many tests load at another
// path than they exported, since a load replaces its target as a whole; the failure tests fill the
// target first and expect it unchanged. The second fixture adds unit profiles and a current data
// server, where a load finds shared operators. Describer functions compare two trees through the
// values' own interfaces, so a mistake made alike by writer and reader still shows.
class CQNSirrXMLManagerTest : public CTechvalueUnitTablesTest {
protected:
  // The log is ended here as well, because a failed ASSERT_ can leave a test between StartLog and
  // StopLog and the logger is a singleton that would stay on for the next test. The base fixture
  // is taken down last, after this class has let go of what it uses.
  void TearDown() override {
    QNLogTrace::Destroy();
    CTechvalueUnitTablesTest::TearDown();
  }

  std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }
  // Reads in binary mode, so line breaks and bytes from 0x80 arrive as they stand in the file. A
  // file that cannot be opened gives the empty string, which then fails the comparison in the
  // calling test.
  std::string ReadBytes(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // when the method returns and a load may follow at once.
  void WriteBytes(const std::string& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Ends a log that may still run before it sets up a new one, then names the file before logging
  // is enabled, so the first line already has its place. A call to be checked belongs between this
  // and StopLog.
  void StartLog() {
    QNLogTrace::Destroy();
    QNLogTrace::GetInstance().SetFileName(PathOf("log.txt"));
    QNLogTrace::GetInstance().Enable();
  }
  // Destroys the logger before reading, so the text returned is that of a finished log. Logging
  // stays off afterwards until the next StartLog.
  std::string StopLog() {
    QNLogTrace::Destroy();
    return ReadBytes(PathOf("log.txt"));
  }
  // A failed export is recorded as a test failure but does not stop the test; the caller then goes
  // on with whatever the string holds, here the empty text. Tests that expect a failure therefore
  // call ExportXML themselves.
  std::string Export(const char* path) {
    CLunexString out;
    EXPECT_TRUE(CQNSirrXMLManager::ExportXML(path, out, m_store));
    return out;
  }
  // Reads any leaf as text, so numbers can be compared this way too: the integer 3 gives "3".
  CLunexString Text(const char* path) {
    CLunexString text;
    // A missing entry gives the empty text, which the tests compare.
    (void)CQNSStore::GetString(path, text, m_store);
    return text;
  }

  // The framework makes a new fixture object for each test, so no entry passes from one test to
  // another. Within a test the store is kept, and table-driven tests have to clear or replace
  // their trees between rows.
  CQNSStore m_store;
};

// Single-letter names have the id -1 - letter, so L (-77) sorts before C (-68) and B (-67).
TEST_F(CQNSirrXMLManagerTest, ExactTextOfASmallExport) {
  // B is set first and L last, yet the file lists L, C and B: the writer follows the order of the
  // key ids, not the order of setting. The array gets no item of its own here; its two elements
  // stand directly below data as "L[0]" and "L[1]".
  ASSERT_TRUE(CQNSStore::SetInt("A.B", 1, m_store));
  ASSERT_TRUE(CQNSStore::SetString("A.C", "x<y", m_store));
  ASSERT_TRUE(CQNSStore::SetString("A.L[0]", "p", m_store));
  ASSERT_TRUE(CQNSStore::SetString("A.L[1]", "q", m_store));
  EXPECT_EQ(Export("A"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<data path=\"A\" version=\"2.4\" build=\"1105\">\n"
            "<item name=\"L[0]\">\n<value type=\"7\">p</value>\n</item>\n"
            "<item name=\"L[1]\">\n<value type=\"7\">q</value>\n</item>\n"
            "<item name=\"C\">\n<value type=\"7\">x&lt;y</value>\n</item>\n"
            "<item name=\"B\">\n<value type=\"5\">1</value>\n</item>\n"
            "</data>\n");

  // Loading it elsewhere rebuilds the same kinds, the array included.
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("Z", Export("A"), m_store));
  // The kinds come from the type numbers in the file (5 for the integer, 7 for the text). Nothing
  // in the file says that L is an array; the index in the item names makes it one.
  EXPECT_EQ(CQNSStore::GetKind("Z.B", m_store), kNodeInt);
  EXPECT_EQ(CQNSStore::GetKind("Z.C", m_store), kNodeText);
  EXPECT_EQ(CQNSStore::GetKind("Z.L", m_store), kNodeArray);
  EXPECT_EQ(Text("Z.C"), "x<y");
  EXPECT_EQ(Text("Z.L[1]"), "q");
}

// Checks the written form of each leaf kind first and then what the reader makes of it. The
// elements are searched one by one rather than compared as a whole document, so the order of the
// items does not matter here.
TEST_F(CQNSirrXMLManagerTest, ValueElementsOfEachKind) {
  ASSERT_TRUE(CQNSStore::SetBool("V.O", true, m_store));
  ASSERT_TRUE(CQNSStore::SetDouble("V.D", 0.1, m_store));
  ASSERT_TRUE(CQNSStore::SetDouble("V.E", 1e20, m_store));
  ASSERT_TRUE(CQNSStore::SetString("V.T", "a\nb\\c\rd \"&\"", m_store));
  // A third has no finite decimal form. The writer gives a technical value ten digits after the
  // point here, 0.3333333333, so the check after the load compares with that number and not with
  // 1.0 / 3.0.
  ASSERT_TRUE(CQNSStore::SetTechVal("V.U", 1.0 / 3.0, "m", "DIST_P", m_store));
  ASSERT_TRUE(CQNSStore::SetInt("V.B", 4, m_store));
  // The alias V.S names its target "B" relative to its parent, so it means V.B. The file keeps the
  // target text and absolute="false", not the value 4 behind it.
  ASSERT_TRUE(CQNSStore::SetAlias("B", "V.S", false, m_store));
  const std::string text = Export("V");
  for (const char* element : {
           "<item name=\"O\">\n<value type=\"4\">true</value>\n</item>\n",
           "<item name=\"D\">\n<value type=\"6\">0.1</value>\n</item>\n",
           "<item name=\"E\">\n<value type=\"6\">1e+20</value>\n</item>\n",
           "<item name=\"T\">\n<value type=\"7\">a\\nb\\\\c\\rd &quot;&amp;&quot;</value>\n</item>\n",
           "<item name=\"U\">\n<value type=\"3\" unit=\"m\" "
           "profile=\"DIST_P\">0.3333333333</value>\n</item>\n",
           "<item name=\"S\">\n<value type=\"30\" absolute=\"false\">B</value></item>\n",
       }) {
    // Unlike the other kinds, an alias is written without a line break between its value and the
    // closing item tag, so its expected string differs in that one place.
    EXPECT_NE(text.find(element), std::string::npos) << element << "\nin\n" << text;
  }

  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("W", text, m_store));
  EXPECT_EQ(Text("W.T"), "a\nb\\c\rd \"&\"");
  double value = 0.0;
  CLunexString unit;
  CLunexString profile;
  ASSERT_TRUE(CQNSStore::GetTechVal("W.U", value, unit, profile, m_store));
  EXPECT_DOUBLE_EQ(value, 0.3333333333);
  EXPECT_EQ(unit, "m");
  EXPECT_EQ(profile, "DIST_P");
  // The alias resolves relative to its new parent.
  CLunexString target;
  // GetAlias gives the target text as stored, while GetInt on the same path follows it. After the
  // load at W the text "B" means W.B, which is why 4 is found without any path being rewritten.
  ASSERT_TRUE(CQNSStore::GetAlias("W.S", target, m_store));
  EXPECT_EQ(target, "B");
  int aliased = 0;
  EXPECT_TRUE(CQNSStore::GetInt("W.S", aliased, m_store));
  EXPECT_EQ(aliased, 4);
}

// A sub-tree with every kind (nested nodes, arrays of arrays and an object among them) survives
// the trip through each file kind unchanged.
TEST_F(CQNSirrXMLManagerTest, RoundTripOfEveryKindThroughEachFileKind) {
  ASSERT_TRUE(CQNSStore::SetBool("S.FLAG", true, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("S.N.COUNT", -42, m_store));
  ASSERT_TRUE(CQNSStore::SetDouble("S.N.RATIO", 2.718281828459045, m_store));
  ASSERT_TRUE(CQNSStore::SetString("S.TEXT", "line1\nline2 <&> \xC3\xA4", m_store));
  ASSERT_TRUE(CQNSStore::SetTechVal("S.LEN", 12.5, "m", "DIST_P", m_store));
  ASSERT_TRUE(CQNSStore::SetString("S.ROWS[0].NAME", "r0", m_store));
  ASSERT_TRUE(CQNSStore::SetString("S.ROWS[1].NAME", "r1", m_store));
  ASSERT_TRUE(CQNSStore::SetInt("S.GRID[0][1]", 7, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("S.GRID[1][0]", 8, m_store));
  ASSERT_TRUE(CQNSStore::SetAlias("N.COUNT", "S.LINK", false, m_store));
  // The container passes to the store with EStoreOwnership::Own, so the test does not delete it.
  // The pointer stays usable below because the loads go to R and leave S alone.
  auto* container = new CQNContainer();
  ASSERT_TRUE(container->SetId("BOX"));
  ASSERT_TRUE(container->SetValue("WIDTH", CVariant(3), nullptr));
  ASSERT_TRUE(container->SetValue("LABEL", CVariant("wide"), nullptr));
  ASSERT_TRUE(CQNSStore::SetObject("S.OBJ", container, false, EStoreOwnership::Own, m_store));

  const std::string plain = PathOf("s.xml");
  const std::string zipped = PathOf("s.zxml");
  const std::string crypted = PathOf("s.lxc");
  // Each row pairs a save with the load that reads its file. The lambdas hold references to the
  // three path strings and the store, which is fine because they run in this same function while
  // those still exist.
  struct {
    const char* label;
    std::function<bool()> save;
    std::function<bool()> load;
  } cases[] = {
      {"plain", [&] { return CQNSirrXMLManager::QNSaveStoreXML("S", plain, false, m_store); },
       [&] { return CQNSirrXMLManager::QNLoadStoreXML(plain, "R", false, m_store); }},
      {"gzip", [&] { return CQNSirrXMLManager::QNSaveStoreZXML("S", zipped, m_store); },
       [&] { return CQNSirrXMLManager::QNLoadStoreZXML(zipped, "R", m_store); }},
      {"container", [&] { return CQNSirrXMLManager::QNSaveStoreXML("S", crypted, true, m_store); },
       [&] { return CQNSirrXMLManager::QNLoadStoreXML(crypted, "R", true, m_store); }},
  };
  // Every pass saves the same S and loads into the same R. A load replaces its target as a whole,
  // so a value left by the pass before cannot hide one that the current file kind loses.
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.label);
    ASSERT_TRUE(entry.save());
    ASSERT_TRUE(entry.load());
    EXPECT_EQ(CQNSStore::GetKind("R.FLAG", m_store), kNodeBool);
    bool flag = false;
    EXPECT_TRUE(CQNSStore::GetBool("R.FLAG", flag, m_store) && flag);
    int count = 0;
    EXPECT_TRUE(CQNSStore::GetInt("R.N.COUNT", count, m_store));
    EXPECT_EQ(count, -42);
    double ratio = 0.0;
    EXPECT_EQ(CQNSStore::GetKind("R.N.RATIO", m_store), kNodeDouble);
    EXPECT_TRUE(CQNSStore::GetDouble("R.N.RATIO", ratio, m_store));
    // A double is written with fifteen significant digits: 2.718281828459045 goes out as
    // 2.71828182845905. The two differ by more than EXPECT_DOUBLE_EQ allows, so the rounded number
    // is the one to expect.
    EXPECT_DOUBLE_EQ(ratio, 2.71828182845905);
    EXPECT_EQ(Text("R.TEXT"), "line1\nline2 <&> \xC3\xA4");
    double length = 0.0;
    CLunexString unit;
    CLunexString profile;
    EXPECT_TRUE(CQNSStore::GetTechVal("R.LEN", length, unit, profile, m_store));
    EXPECT_DOUBLE_EQ(length, 12.5);
    EXPECT_EQ(unit, "m");
    EXPECT_EQ(Text("R.ROWS[1].NAME"), "r1");
    // S.ROWS holds nodes in an array and S.GRID arrays in an array. Checking the kind as well as
    // the cells shows that the nesting was rebuilt and not only the leaves.
    EXPECT_EQ(CQNSStore::GetKind("R.ROWS", m_store), kNodeArray);
    int cell = 0;
    EXPECT_TRUE(CQNSStore::GetInt("R.GRID[0][1]", cell, m_store));
    EXPECT_EQ(cell, 7);
    EXPECT_TRUE(CQNSStore::GetInt("R.GRID[1][0]", cell, m_store));
    EXPECT_EQ(cell, 8);
    EXPECT_EQ(CQNSStore::GetKind("R.LINK", m_store), kNodeInt);  // followed to R.N.COUNT
    EXPECT_TRUE(CQNSStore::GetInt("R.LINK", count, m_store));
    EXPECT_EQ(count, -42);
    IQNObject* object = nullptr;
    ASSERT_TRUE(CQNSStore::GetObject("R.OBJ", object, m_store));
    // The object in R must be one the reader made. Were it the saved container itself, two owning
    // entries would hold one object and the checks below would say nothing about the file.
    ASSERT_NE(object, container);
    EXPECT_EQ(object->GetTypeId(), kObjTypeContainer);
    EXPECT_EQ(object->GetValueText("ID", nullptr, nullptr), "BOX");
    EXPECT_EQ(object->GetValueText("LABEL", nullptr, nullptr), "wide");
    // An integer in an object must come back typed as an integer; the text "3" alone would look
    // the same through GetValueText.
    CVariant width;
    EXPECT_TRUE(object->GetValue("WIDTH", width, nullptr));
    EXPECT_EQ(width.GetType(), CVariant::kTypeInt);
    EXPECT_EQ(width.ToInt(), 3);
    // Nothing more and nothing less than was saved.
    EXPECT_EQ(CQNSStore::GetCount("R", m_store), CQNSStore::GetCount("S", m_store));
    // The export names its path in the header, so the two documents differ there. The XML
    // declaration takes 39 characters and "<data path=\"" 12 more, which puts the one-letter path
    // at offset 51; cutting at 60 removes it and starts inside the version attribute. This works
    // only while both paths have the same length.
    EXPECT_EQ(Export("R").substr(60), Export("S").substr(60));
  }
  // The container file is not plain XML, the gzip file is compressed.
  EXPECT_EQ(ReadBytes(crypted).substr(0, 10), QNCryptCompress::kMagic);
  // These two bytes open every gzip stream. Without the checks on the first bytes, a save that
  // wrote plain XML under all three names could still pass the round trip.
  EXPECT_EQ(ReadBytes(zipped).substr(0, 2), "\x1f\x8b");
}

// A stored container reads back with exactly the entries it was saved with, so a reopened file
// saves to the same bytes: a container without an id gains no entry "ID", nor one inside it.
TEST_F(CQNSirrXMLManagerTest, SavedContainersReopenToTheSameFile) {
  // An empty id and no id read alike through GetValueText but are different states: SetId("")
  // makes an entry "ID" holding the empty text, and without the call there is none. Both rows are
  // needed to see that the file keeps them apart.
  const struct {
    const char* label;
    const char* id;  // null: SetId is never called
  } cases[] = {{"no id", nullptr}, {"empty id", ""}, {"id", "BOX"}};
  const std::string first = PathOf("first.xml");
  const std::string second = PathOf("second.xml");
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    // The inner container becomes a child of the outer one and the outer one goes to the store, so
    // neither is deleted here.
    auto* inner = new CQNContainer();
    ASSERT_TRUE(inner->SetValue("DEPTH", CVariant(2), nullptr));
    auto* outer = new CQNContainer();
    if (row.id != nullptr) {
      ASSERT_TRUE(outer->SetId(row.id));
    }
    ASSERT_TRUE(outer->SetValue("WIDTH", CVariant(3), nullptr));
    ASSERT_TRUE(outer->AddChild("INNER", inner));
    // A child is named after its entry, so the inner container has an id of its own.
    const size_t outerEntries = outer->GetEntries().size();
    // Both counts are taken now because the load below goes to P itself and replaces the objects
    // saved there. After it, outer and inner must not be used any more, and the reopened objects
    // are compared with these numbers.
    const size_t innerEntries = inner->GetEntries().size();
    ASSERT_TRUE(CQNSStore::SetObject("P.DATA", outer, false, EStoreOwnership::Own, m_store));

    // Save, load over the same path, save again: equal bytes in the two files show that a reopened
    // tree writes nothing more and nothing less. Both files are written from the path P, so even
    // their headers match and no part has to be cut off.
    ASSERT_TRUE(CQNSirrXMLManager::QNSaveStoreXML("P", first, false, m_store));
    ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXML(first, "P", false, m_store));
    ASSERT_TRUE(CQNSirrXMLManager::QNSaveStoreXML("P", second, false, m_store));
    EXPECT_EQ(ReadBytes(second), ReadBytes(first));

    IQNObject* object = nullptr;
    ASSERT_TRUE(CQNSStore::GetObject("P.DATA", object, m_store));
    const auto* reopened = dynamic_cast<const CQNContainer*>(object);
    ASSERT_NE(reopened, nullptr);
    // The entry is counted directly because GetValueText gives the empty text both for a missing
    // "ID" and for an empty one.
    EXPECT_EQ(reopened->GetEntries().count("ID"), row.id != nullptr ? 1u : 0u);
    EXPECT_EQ(reopened->GetEntries().size(), outerEntries);
    EXPECT_EQ(object->GetValueText("ID", nullptr, nullptr), row.id != nullptr ? row.id : "");
    const auto inside = reopened->GetEntries().find("INNER");
    ASSERT_NE(inside, reopened->GetEntries().end());
    const auto* reopenedInner = dynamic_cast<const CQNContainer*>(inside->second.GetObject());
    ASSERT_NE(reopenedInner, nullptr);
    EXPECT_EQ(reopenedInner->GetEntries().size(), innerEntries);
    // The inner container's id was not set by the test; it took the entry name "INNER" when it was
    // added. It has to come back from the file as well.
    EXPECT_EQ(inside->second.GetObject()->GetValueText("ID", nullptr, nullptr), "INNER");
  }
}

// The whole source is read before the target is touched: a broken, missing or refused source
// leaves the target as it was.
TEST_F(CQNSirrXMLManagerTest, BrokenOrMissingFileLeavesTheTargetAsItWas) {
  // The text ends after the value of C, with item and data still open. The item B before it is
  // complete, so a reader that stored items as it went would already have put B into the target.
  WriteBytes(
      PathOf("broken.xml"),
      "<?xml version=\"1.0\"?>\n<data path=\"A\">\n<item name=\"B\">\n<value type=\"5\">1</value>\n</item>\n"
      "<item name=\"C\">\n<value type=\"5\">2</value>\n");
  // A control byte written raw by another writer: the reader refuses it after the first item.
  WriteBytes(PathOf("control.xml"),
             "<data><item name=\"B\"><value type=\"5\">1</value></item>"
             "<item name=\"C\"><value type=\"7\">a\x01b</value></item></data>");
  // Two entries under names that none of the files use. A count of 2 afterwards means that neither
  // was lost and nothing was added.
  ASSERT_TRUE(CQNSStore::SetInt("T.OLD", 1, m_store));
  ASSERT_TRUE(CQNSStore::SetString("T.KEEP", "kept", m_store));
  for (const std::string& file : {PathOf("broken.xml"), PathOf("absent.xml"), PathOf("control.xml")}) {
    SCOPED_TRACE(file);
    StartLog();
    EXPECT_FALSE(CQNSirrXMLManager::QNLoadStoreXML(file, "T", false, m_store));
    EXPECT_NE(StopLog().find("[CQNSirrXMLManager: import error, '" + file + "' to 'T']\n"),
              std::string::npos);
    EXPECT_EQ(CQNSStore::GetCount("T", m_store), 2);
    EXPECT_EQ(Text("T.KEEP"), "kept");
    // B is the item that two of the three files hold complete before the place where reading
    // fails, so it is the one a partial load would show.
    EXPECT_FALSE(CQNSStore::Exists("T.B", m_store));
  }
  // The gzip and string loads fail the same way, without the line.
  EXPECT_FALSE(CQNSirrXMLManager::QNLoadStoreZXML(PathOf("absent.zxml"), "T", m_store));
  // A load from a string has no file to name. It is checked by its result and by the untouched
  // target only.
  EXPECT_FALSE(CQNSirrXMLManager::QNLoadStoreXMLString("T", "<data><item name=\"X\">", m_store));
  EXPECT_EQ(CQNSStore::GetCount("T", m_store), 2);
  EXPECT_EQ(Text("T.KEEP"), "kept");
  // A load that works replaces the target as a whole.
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString(
      "T", "<data><item name=\"X\"><value type=\"5\">3</value></item></data>", m_store));
  // One entry remains, so OLD and KEEP are gone: a successful load does not merge into what was
  // there.
  EXPECT_EQ(CQNSStore::GetCount("T", m_store), 1);
  EXPECT_EQ(Text("T.X"), "3");
}

// A document with anything the reader cannot take whole fails to load, says why, and leaves the
// target as it was: nothing of it is dropped in silence.
TEST_F(CQNSirrXMLManagerTest, WhatTheReaderCannotTakeFailsTheLoad) {
  // Each document is loaded at T. The reason is the whole text the parser logs between its name
  // and the closing bracket, so the paths in it begin with T, as in 'T.X'. The rows cover unknown
  // elements, values out of place, types and names that cannot be taken, and objects in members
  // that hold something else.
  const struct {
    const char* label;
    const char* document;
    const char* reason;
  } cases[] = {
      {"an object handed to a sequence position it cannot hold (a crash once)",
       "<d><obj type=\"69\"><item><value></value></item></obj><item name=\"]]\"><obj type=\"69\"></obj>",
       "an element 'd' the store XML does not know"},
      {"the same in a well-formed document",
       "<data><obj type=\"69\"><item><value></value></item></obj>"
       "<item name=\"]]\"><obj type=\"69\"></obj></item></data>",
       "the store refuses the object at 'T[0][0]'"},
      {"an unknown element", "<data><item name=\"X\"><vale type=\"5\">1</vale></item></data>",
       "an element 'vale' the store XML does not know"},
      {"a text outside a value", "<data>\n<item name=\"X\">lost<value type=\"5\">1</value></item>\n</data>",
       "a text outside a value element"},
      {"a value of an unknown type", "<data><item name=\"X\"><value type=\"99\">1</value></item></data>",
       "a value of the unknown type 99 at 'T.X'"},
      {"an index no key holds",
       "<data><item name=\"L[99999999999]\"><value type=\"5\">4</value></item></data>",
       "the item name 'L[99999999999]' holds an index no key can hold"},
      {"a value below a leaf",
       "<data><item name=\"A\"><value type=\"5\">1</value></item>"
       "<item name=\"A.B\"><value type=\"5\">2</value></item></data>",
       "the store refuses the value at 'T.A.B'"},
      {"an object of no known type", "<data><item name=\"X\"><obj type=\"9999\" name=\"X\"/></item></data>",
       "no object of the type '9999'"},
      {"a nested object of no known type",
       "<data><item name=\"X\"><obj type=\"47\"><item name=\"G\"><value vt_type=\"100\">"
       "<obj type=\"9999\"/></value></item></obj></item></data>",
       "no object of the type '9999'"},
      {"a stored object that is not there",
       "<data><item name=\"X\"><obj type=\"47\" sto=\"NOWHERE\" name=\"N\"/></item></data>",
       "no object at 'NOWHERE' named 'N'"},
      {"an item an object refuses",
       "<data><item name=\"X\"><obj type=\"47\"><item name=\"OWNER.Q\"><value vt_type=\"4\">1</value>"
       "</item></obj></item></data>",
       "an object of the type 47 refuses its item 'OWNER.Q'"},
      {"an object as a technical vector's component (it leaked once)",
       "<data><item name=\"V\"><obj type=\"63\"><item name=\"1\"><value vt_type=\"100\">"
       "<obj type=\"57\"/></value></item></obj></item></data>",
       "an object of the type 63 refuses its item '1'"},
      {"an object where the vector keeps a text (it leaked once)",
       "<data><item name=\"V\"><obj type=\"63\"><item name=\"UNIT\"><value vt_type=\"100\">"
       "<obj type=\"56\"/></value></item></obj></item></data>",
       "an object of the type 63 refuses its item 'UNIT'"},
      {"an object where a technical value keeps its unit (it leaked once)",
       "<data><item name=\"T\"><obj type=\"49\"><item name=\"UNIT\"><value vt_type=\"100\">"
       "<obj type=\"56\"/></value></item></obj></item></data>",
       "an object of the type 49 refuses its item 'UNIT'"},
      {"an object as a technical value's number",
       "<data><item name=\"T\"><obj type=\"49\"><item name=\"VALUE\"><value vt_type=\"100\">"
       "<obj type=\"56\"/></value></item></obj></item></data>",
       "an object of the type 49 refuses its item 'VALUE'"},
      {"an object as a technical value's raw number (it leaked once)",
       "<data><item name=\"T\"><obj type=\"49\"><item name=\"RAW\"><value vt_type=\"100\">"
       "<obj type=\"56\"/></value></item></obj></item></data>",
       "an object of the type 49 refuses its item 'RAW'"},
      {"an object as an attribute's flags",
       "<data><item name=\"A\"><obj type=\"48\"><item name=\"FLAGS\"><value vt_type=\"100\">"
       "<obj type=\"56\"/></value></item></obj></item></data>",
       "an object of the type 48 refuses its item 'FLAGS'"},
      {"an object as a container's id",
       "<data><item name=\"O\"><obj type=\"47\"><item name=\"ID\"><value vt_type=\"100\">"
       "<obj type=\"56\"/></value></item></obj></item></data>",
       "an object of the type 47 refuses its item 'ID'"},
      {"an object as a proxy's path",
       "<data><item name=\"O\"><obj type=\"50\"><item name=\"PATH\"><value vt_type=\"100\">"
       "<obj type=\"56\"/></value></item></obj></item></data>",
       "an object of the type 50 refuses its item 'PATH'"},
      {"an object as a translator's id",
       "<data><item name=\"O\"><obj type=\"51\"><item name=\"ID\"><value vt_type=\"100\">"
       "<obj type=\"56\"/></value></item></obj></item></data>",
       "an object of the type 51 refuses its item 'ID'"},
      {"an object as a unit operator's unit",
       "<data><item name=\"O\"><obj type=\"54\"><item name=\"UNIT\"><value vt_type=\"100\">"
       "<obj type=\"56\"/></value></item></obj></item></data>",
       "an object of the type 54 refuses its item 'UNIT'"},
      {"an object as a range's size",
       "<data><item name=\"O\"><obj type=\"55\"><item name=\"SIZE\"><value vt_type=\"100\">"
       "<obj type=\"56\"/></value></item></obj></item></data>",
       "an object of the type 55 refuses its item 'SIZE'"},
      {"an object as a unit's factor",
       "<data><item name=\"O\"><obj type=\"10\"><item name=\"CVTFAK\"><value vt_type=\"100\">"
       "<obj type=\"56\"/></value></item></obj></item></data>",
       "an object of the type 10 refuses its item 'CVTFAK'"},
      {"an object as a unit's name",
       "<data><item name=\"O\"><obj type=\"58\"><item name=\"ID\"><value vt_type=\"100\">"
       "<obj type=\"56\"/></value></item></obj></item></data>",
       "an object of the type 58 refuses its item 'ID'"},
      {"an operator as an attribute's range",
       "<data><item name=\"A\"><obj type=\"48\"><item name=\"RANGE\"><value vt_type=\"100\">"
       "<obj type=\"54\"/></value></item></obj></item></data>",
       "an object of the type 48 refuses its item 'RANGE'"},
      {"an interval as a vector's range",
       "<data><item name=\"V\"><obj type=\"63\"><item name=\"RANGE\"><value vt_type=\"100\">"
       "<obj type=\"56\"/></value></item></obj></item></data>",
       "an object of the type 63 refuses its item 'RANGE'"},
      {"a range as an attribute's operator",
       "<data><item name=\"A\"><obj type=\"48\"><item name=\"OPERATOR\"><value vt_type=\"100\">"
       "<obj type=\"55\"/></value></item></obj></item></data>",
       "an object of the type 48 refuses its item 'OPERATOR'"},
      {"an operator written out in full as a vector's operator (files name shared operators)",
       "<data><item name=\"V\"><obj type=\"63\"><item name=\"OPERATOR\"><value vt_type=\"100\">"
       "<obj type=\"54\"/></value></item></obj></item></data>",
       "an object of the type 63 refuses its item 'OPERATOR'"},
      {"an interval as the range of a container's attribute, named by a dotted item",
       "<data><item name=\"C\"><obj type=\"47\"><item name=\"A\"><value vt_type=\"100\"><obj type=\"48\"/>"
       "</value></item><item name=\"A.RANGE\"><value vt_type=\"100\"><obj type=\"56\"/></value></item>"
       "</obj></item></data>",
       "an object of the type 47 refuses its item 'A.RANGE'"},
      {"an object's item without a value",
       "<data><item name=\"X\"><obj type=\"47\"><item name=\"Q\"/></obj></item></data>",
       "the item 'Q' of an object holds no value"},
      {"a value outside an item of an object",
       "<data><item name=\"X\"><obj type=\"47\"><value vt_type=\"4\">1</value>"
       "<item name=\"Q\"><value vt_type=\"4\">2</value></item></obj></item></data>",
       "a value element where the object form has no place for it"},
      {"an unknown element in an object",
       "<data><item name=\"X\"><obj type=\"47\"><entry name=\"Q\"/></obj></item></data>",
       "an element 'entry' the object form does not know"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.label);
    // T is set up anew for every row, with the single entry KEEP. This load must succeed before
    // the log starts, so the log read below belongs to the refused document alone.
    ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString(
        "T", "<data><item name=\"KEEP\"><value type=\"5\">1</value></item></data>", m_store));
    StartLog();
    EXPECT_FALSE(CQNSirrXMLManager::QNLoadStoreXMLString("T", entry.document, m_store));
    const std::string log = StopLog();
    // The search includes the parser's name in front and the bracket and line break behind, so a
    // longer or a different reason does not match. A failed load alone would not show that the
    // document failed for the cause the row is about.
    EXPECT_NE(log.find(std::string("[CQNSirrXMLParser: ") + entry.reason + "]\n"), std::string::npos) << log;
    EXPECT_EQ(CQNSStore::GetCount("T", m_store), 1);
    EXPECT_EQ(Text("T.KEEP"), "1");
  }
}

// An interval keeps an object bound without taking it; the object read for it goes with the
// interval (the leak check of the test program sees one that would not), on a load that fails
// later as on one that succeeds.
TEST_F(CQNSirrXMLManagerTest, AnObjectReadAsAnIntervalBoundGoesWithTheInterval) {
  const std::string interval =
      "<item name=\"I\"><obj type=\"56\"><item name=\"LBOUND\"><value vt_type=\"100\"><obj type=\"56\">"
      "<item name=\"UBOUND\"><value vt_type=\"5\">7</value></item></obj></value></item></obj></item>";
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("G", "<data>" + interval + "</data>", m_store));
  IQNObject* read = nullptr;
  ASSERT_TRUE(CQNSStore::GetObject("G.I", read, m_store));
  CVariant bound;
  ASSERT_TRUE(read->GetValue("LBOUND", bound, nullptr));
  ASSERT_NE(bound.GetObject(), nullptr);
  // The bound object has the interval read around it as its owner. That link is what lets the
  // interval delete an object it would otherwise only refer to.
  EXPECT_EQ(bound.GetObject()->GetOwner(-1), read);
  // The unknown element comes after the interval, so the interval and its bound exist already when
  // the load fails. They have reached no place in the store, and the reader has to release both.
  EXPECT_FALSE(
      CQNSirrXMLManager::QNLoadStoreXMLString("H", "<data>" + interval + "<bogus/></data>", m_store));
}

// An attribute's value may be an object the writer wrote out in full: the object read for it goes
// with the attribute (the leak check of the test program sees one that would not), and a copy of
// the attribute owns a copy of it.
TEST_F(CQNSirrXMLManagerTest, AnObjectReadAsAnAttributeValueGoesWithTheAttribute) {
  // The attribute's raw value is an interval with the upper bound 7 written out inside the value
  // element, not a reference to an object elsewhere.
  const std::string attribute =
      "<item name=\"A\"><obj type=\"48\"><item name=\"RAW\"><value vt_type=\"100\"><obj type=\"56\">"
      "<item name=\"UBOUND\"><value vt_type=\"5\">7</value></item></obj></value></item></obj></item>";
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("G", "<data>" + attribute + "</data>", m_store));
  IQNObject* read = nullptr;
  ASSERT_TRUE(CQNSStore::GetObject("G.A", read, m_store));
  CVariant value;
  ASSERT_TRUE(read->GetValue("RAW", value, nullptr));
  ASSERT_NE(value.GetObject(), nullptr);
  EXPECT_EQ(value.GetObject()->GetOwner(-1), read);
  // Clone hands the copy to the caller, and the unique_ptr deletes it at the end of the test. The
  // original remains with the store.
  std::unique_ptr<IQNObject> copy(read->Clone());
  ASSERT_TRUE(copy->GetValue("RAW", value, nullptr));
  ASSERT_NE(value.GetObject(), nullptr);
  // The value variable now holds the copy's object, whose owner must be the copy. If it still
  // named the original attribute, both would refer to one object, and deleting the copy would take
  // it from under the attribute in the store.
  EXPECT_EQ(value.GetObject()->GetOwner(-1), copy.get());
  // The 7 is read through the copy, so the nested object was copied with its content and not made
  // anew and empty.
  EXPECT_EQ(value.GetObject()->GetValueText("UBOUND", nullptr, nullptr), "7");
  EXPECT_FALSE(
      CQNSirrXMLManager::QNLoadStoreXMLString("H", "<data>" + attribute + "<bogus/></data>", m_store));
}

// An object read below the node of a technical vector goes to the vector. A named range is one
// it keeps without taking it; the range goes with the vector all the same, and so does the
// interval step it holds, which has the range as its owner (the leak check of the test program
// sees the two that would not), on a load that fails later as on one that succeeds.
TEST_F(CQNSirrXMLManagerTest, ANamedRangeReadBelowAVectorGoesWithTheVector) {
  // The range is not inside the vector's obj element but in an item of its own beside it, below
  // the same item V. Such an object does not become a store entry V.RANGE; the vector takes it as
  // its range. The range in turn holds one element, a step interval at position 0.
  const std::string vector =
      "<item name=\"V\"><obj type=\"63\"/><item name=\"RANGE\"><obj type=\"55\" name=\"R\" size=\"1\">"
      "<item name=\"0\"><value vt_type=\"100\"><obj type=\"57\"/></value></item></obj></item></item>";
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("G", "<data>" + vector + "</data>", m_store));
  IQNObject* read = nullptr;
  ASSERT_TRUE(CQNSStore::GetObject("G.V", read, m_store));
  IQNObject* range = read->GetRange();
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->GetTypeId(), kObjTypeRange);
  // The owner is checked because the range carries a name, and a named range is otherwise kept as
  // one that belongs to somebody else.
  EXPECT_EQ(range->GetOwner(-1), read);
  // Here three linked objects (vector, range and step) have been built when the unknown element
  // ends the load, and all have to be released although none reached the store.
  EXPECT_FALSE(CQNSirrXMLManager::QNLoadStoreXMLString("H", "<data>" + vector + "<bogus/></data>", m_store));
}

// Covers two causes of failure: a path that is not in the store, where there is nothing to write,
// and a folder that does not exist, where the document is ready but has no place to go.
TEST_F(CQNSirrXMLManagerTest, ExportFailuresWriteNoFile) {
  StartLog();
  CLunexString out = "kept";
  EXPECT_FALSE(CQNSirrXMLManager::ExportXML("NOPE", out, m_store));
  // The output string is filled only on success. A caller can pass one that holds something and
  // still has that text after a failure.
  EXPECT_EQ(out, "kept");
  EXPECT_FALSE(CQNSirrXMLManager::QNSaveStoreXML("NOPE", PathOf("n.xml"), false, m_store));
  EXPECT_FALSE(CQNSirrXMLManager::QNSaveStoreZXML("NOPE", PathOf("n.zxml"), m_store));
  ASSERT_TRUE(CQNSStore::SetInt("A.B", 1, m_store));
  EXPECT_FALSE(CQNSirrXMLManager::QNSaveStoreXML("A", m_folder + "/no/such/folder.xml", false, m_store));
  const std::string log = StopLog();
  EXPECT_NE(log.find("CQNSStore::ExportXML(): Error: NOPE not found.\n"), std::string::npos);
  EXPECT_NE(log.find("[CQNSirrXMLManager: export error, 'NOPE' to '" + PathOf("n.xml") + "']\n"),
            std::string::npos);
  // A file that cannot be written gives the same form of log line as a missing store path, naming
  // the store path first and the file second.
  EXPECT_NE(log.find("[CQNSirrXMLManager: export error, 'A' to '" + m_folder + "/no/such/folder.xml']\n"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(PathOf("n.xml")));
  EXPECT_FALSE(std::filesystem::exists(PathOf("n.zxml")));
}

// Member names the path grammar would read differently (dots, brackets, "ROOT", "*", the empty
// name, "..", escapes of their own) are written escaped and read back as the same one name.
TEST_F(CQNSirrXMLManagerTest, MemberNamesOfEveryKindRoundTrip) {
  // Fifteen names. The one consisting of a backslash and the letter e looks like the mark the
  // writer puts before some names, so it shows that the mark itself is escaped.
  const char* names[] = {".",
                         "a.b",
                         "[2]",
                         "L[0]",
                         "ROOT",
                         "*",
                         "",
                         "..",
                         "x]",
                         "back\\slash",
                         "line\nfeed\rreturn",
                         "q\"<&>",
                         "\\e",
                         "tab\there",
                         "e\xC3\xA4"};
  QNStringtable& table = QNStringtable::Instance();
  // Builds the key list from the string table one name at a time. A path text would not do: "a.b"
  // would be read as two names and "L[0]" as an array element, while here each text is exactly one
  // key. With inner set, "IN" goes below, so the name under test belongs to a node and not to a
  // leaf.
  auto keysOf = [&table](const char* top, const char* name, bool inner) {
    QNSKeyList keys;
    keys.Append(table.GetKey(top));
    keys.Append(table.GetKey(name));
    if (inner) keys.Append(table.GetKey("IN"));
    return keys;
  };
  // The numbers 1 to 15 tell the names apart. S and N get the same number for the same name, so
  // one counter started again at 0 serves to check both trees.
  int number = 0;
  for (const char* name : names) {
    ASSERT_TRUE(m_store.SetInt(keysOf("S", name, false), ++number)) << name;
    ASSERT_TRUE(m_store.SetInt(keysOf("N", name, true), number)) << name;
  }
  // R is loaded twice, first from S and then from N, and the second load replaces the first. Names
  // of leaves and names of nodes are so tested with the same code.
  for (const char* top : {"S", "N"}) {
    SCOPED_TRACE(top);
    const std::string text = Export(top);
    ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("R", text, m_store));
    // Were two names read back as one, or one name split into a path, the number of entries
    // directly below R would no longer be that of the list.
    EXPECT_EQ(CQNSStore::GetCount("R", m_store), static_cast<int>(std::size(names)));
    number = 0;
    for (const char* name : names) {
      SCOPED_TRACE(name);
      int read = 0;
      EXPECT_TRUE(m_store.GetInt(keysOf("R", name, std::string(top) == "N"), read));
      EXPECT_EQ(read, ++number);
    }
    EXPECT_EQ(Export("R").substr(60), text.substr(60));
  }
  // How the marked and escaped names stand in the file.
  const std::string text = Export("S");
  // The empty name is written as the mark \e alone, while "ROOT" and "*" get the mark in front
  // because the bare words mean something else in a path. Dots and brackets get a backslash each.
  // The name that is itself \e doubles its backslash, so it cannot be taken for the empty name.
  for (const char* item : {"<item name=\"\\e\">", "<item name=\"\\eROOT\">", "<item name=\"\\e*\">",
                           "<item name=\"a\\.b\">", "<item name=\"\\[2\\]\">", "<item name=\"\\\\e\">"}) {
    EXPECT_NE(text.find(item), std::string::npos) << item << "\nin\n" << text;
  }
}

// Every text and member name the store takes, valid UTF-8 or not, is exported and reads back byte
// for byte: characters of strict UTF-8 (four-byte ones too) stand in the file as they are, every
// other byte from 0x80 as its "\x" escape. The file stays one the XML reader takes.
TEST_F(CQNSirrXMLManagerTest, TextsAndNamesOfAnyBytesRoundTrip) {
  // Each row gives the bytes put into the store and the form they must have in the file. Bad
  // sequences are escaped byte by byte: in "a\xE2\x82" both bytes get an escape, since the
  // character they begin is never finished. The last row is plain ASCII that resembles an escape;
  // its backslash is doubled so it does not turn into a byte.
  struct {
    const char* label;
    std::string bytes;
    std::string written;
  } cases[] = {
      {"ASCII", "abc", "abc"},
      {"two-byte character", "K\xC3\xA4se", "K\xC3\xA4se"},
      {"three-byte character", "\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},
      {"four-byte character", "a\xF0\x9F\x98\x80z", "a\xF0\x9F\x98\x80z"},
      {"four-byte character from the fuzz corpus", "\xF0\xAF\xAF\xAF", "\xF0\xAF\xAF\xAF"},
      {"lone continuation byte", "a\x80z", "a\\x80z"},
      {"truncated sequence", "a\xE2\x82", "a\\xE2\\x82"},
      {"four-byte lead cut off before a character",
       "\xF0\x9F"
       "a",
       "\\xF0\\x9Fa"},
      {"overlong form of NUL", "a\xC0\x80", "a\\xC0\\x80"},
      {"overlong form of '/'", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
      {"surrogate code point in UTF-8", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"FF", "\xFF", "\\xFF"},
      {"FF and two continuation bytes", "\xFF\x88\x88", "\\xFF\\x88\\x88"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"U+FFFF, no XML character", "\xEF\xBF\xBF", "\\xEF\\xBF\\xBF"},
      {"Latin-1 byte",
       "gr\xF6\xDF"
       "e",
       "gr\\xF6\\xDFe"},
      {"a text that looks like the escape", "\\x80", "\\\\x80"},
  };
  QNStringtable& table = QNStringtable::Instance();
  int number = 0;
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.label);
    // Every row has a pair of trees of its own, S1 and R1, S2 and R2 and so on, so no tree has to
    // be cleared between rows.
    const std::string source = 'S' + std::to_string(++number);
    const std::string copy = 'R' + std::to_string(number);
    // The bytes as a text value, and as a member name holding a value.
    ASSERT_TRUE(CQNSStore::SetString(source + ".V", entry.bytes, m_store));
    // The bytes serve as a member name too, through the string table instead of a path text,
    // because a path would interpret the backslash in the last row.
    QNSKeyList named;
    named.Append(table.GetKey(source));
    named.Append(table.GetKey(entry.bytes));
    ASSERT_TRUE(m_store.SetInt(named, number));

    const std::string text = Export(source.c_str());
    EXPECT_NE(text.find("<value type=\"7\">" + entry.written + "</value>"), std::string::npos) << text;
    EXPECT_NE(text.find("<item name=\"" + entry.written + "\">"), std::string::npos) << text;

    ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString(copy, text, m_store)) << text;
    EXPECT_EQ(static_cast<const std::string&>(Text((copy + ".V").c_str())), entry.bytes);
    // Two entries: V with the text and the one named by the bytes. A name that was changed on the
    // way would still count here, so the lookup by key below is needed as well.
    EXPECT_EQ(CQNSStore::GetCount(copy, m_store), 2);
    // One text has one key id, so the copy's value under that id carries the same name.
    QNSKeyList readName;
    readName.Append(table.GetKey(copy));
    readName.Append(table.GetKey(entry.bytes));
    int value = 0;
    EXPECT_TRUE(m_store.GetInt(readName, value));
    EXPECT_EQ(value, number);
  }

  // The reader takes back only the escapes the writer writes: a byte below 0x80 was never
  // escaped, so "\x41" stays as it stands, and either case of hex digit reads.
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString(
      "OLD", "<data><item name=\"T\"><value type=\"7\">\\x41 \\xe4 \\x</value></item></data>", m_store));
  // The first escape stays as four characters because 41 is below 80 in hex, "\xe4" becomes the
  // one byte E4, and the "\x" at the end has no digits after it and stays as text.
  EXPECT_EQ(static_cast<const std::string&>(Text("OLD.T")), "\\x41 \xE4 \\x");
}

// An array node exported at its own path reads back at that path, nested arrays included; the
// elements of a nested array carry its index in front of their own, below an item of their own.
TEST_F(CQNSirrXMLManagerTest, ArrayNodesRoundTripToTheSamePath) {
  ASSERT_TRUE(CQNSStore::SetString("TMP.AR[0]", "a", m_store));
  ASSERT_TRUE(CQNSStore::SetString("TMP.AR[1]", "b", m_store));
  const std::string array = Export("TMP.AR");
  EXPECT_NE(array.find("<item name=\"[0]\">\n<value type=\"7\">a</value>"), std::string::npos) << array;
  // The export is loaded back at the very path it came from. Its items are named "[0]" and "[1]"
  // without the array's name; with the name in them the load would create an AR below TMP.AR,
  // which the last check of this part rules out.
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("TMP.AR", array, m_store));
  EXPECT_EQ(CQNSStore::GetKind("TMP.AR", m_store), kNodeArray);
  EXPECT_EQ(Text("TMP.AR[1]"), "b");
  EXPECT_FALSE(CQNSStore::Exists("TMP.AR.AR", m_store));

  // G is itself the array of arrays and is exported at its own path; H.GRID is one below a node.
  // The two cases differ in how the outer item is named: "[0]" in the first and "GRID[2]" in the
  // second.
  ASSERT_TRUE(CQNSStore::SetInt("G[0][1]", 7, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("G[1][0]", 8, m_store));
  ASSERT_TRUE(CQNSStore::SetInt("H.GRID[2][3]", 9, m_store));
  const std::string grid = Export("G");
  EXPECT_NE(grid.find("<item name=\"[0]\">\n<item name=\"[0][1]\">\n<value type=\"5\">7</value>"),
            std::string::npos)
      << grid;
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("G", grid, m_store));
  const std::string nested = Export("H");
  // The inner item repeats the outer index, "[2][3]" below "GRID[2]". Reading must not apply it
  // twice: the 9 has to be found at K.GRID[2][3].
  EXPECT_NE(nested.find("<item name=\"GRID[2]\">\n<item name=\"[2][3]\">"), std::string::npos) << nested;
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("K", nested, m_store));
  // The first pair sets the element type, and the two braced entries after it follow that type.
  for (const auto& [path, expected] : {std::pair{"G[0][1]", 7}, {"G[1][0]", 8}, {"K.GRID[2][3]", 9}}) {
    int value = 0;
    EXPECT_TRUE(CQNSStore::GetInt(path, value, m_store)) << path;
    EXPECT_EQ(value, expected) << path;
  }
  // GetInt on the full path shows that the cell is there; the kind shows that the level between is
  // a real array and not a member with a bracket in its name.
  EXPECT_EQ(CQNSStore::GetKind("K.GRID[2]", m_store), kNodeArray);

  // The form written so far (the whole path in one name) still reads.
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString(
      "OLD", "<data><item name=\"GRID[0][1]\"><value type=\"5\">5</value></item></data>", m_store));
  int old = 0;
  EXPECT_TRUE(CQNSStore::GetInt("OLD.GRID[0][1]", old, m_store));
  EXPECT_EQ(old, 5);
}

// What the reader would refuse is never saved: C0 control characters in texts and names, an
// object the reader cannot take back, and nesting beyond the reader's depth limit (one limit for
// both). Bytes that are no UTF-8 are written so they read back (TextsAndNamesOfAnyBytesRoundTrip).
TEST_F(CQNSirrXMLManagerTest, ExportRefusesWhatItsReaderWouldRefuse) {
  // Each row adds one entry to A that must stop the export. The reason is searched as the
  // beginning of the logged text, without a closing bracket, so a row may give just the first
  // part.
  struct {
    const char* label;
    std::function<bool()> set;
    const char* reason;
  } cases[] = {
      {"control character in a text",
       [&] { return CQNSStore::SetString("A.T", std::string("a\0b", 3), m_store); },
       "the value at 'A.T' holds a control character XML 1.0 cannot hold"},
      {"escape in a text", [&] { return CQNSStore::SetString("A.T", "a\x1B[0m", m_store); },
       "the value at 'A.T' holds a control character"},
      {"control character in a name", [&] { return CQNSStore::SetInt("A.N\x01", 1, m_store); },
       "the name of 'A.N\x01' holds a control character"},
      {"an object of a type the reader cannot make",
       [&] {
         // Reading has no object for the type 9999, so a document with it could be written but not
         // loaded. The reason speaks of the document as a whole and not of a path, unlike those
         // for control characters.
         return CQNSStore::SetObject("A.O", new CCountedTestObject(9999, nullptr), false,
                                     EStoreOwnership::Own, m_store);
       },
       "the store XML reader refuses the document"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.label);
    // A good entry stands beside the bad one. The export has to fail as a whole and may not write
    // a file with just this part.
    ASSERT_TRUE(CQNSStore::SetString("A.OK", "fine", m_store));
    // The store accepts all these entries; it is the export that refuses them. If setting them
    // failed, the row would test nothing, hence the ASSERT_.
    ASSERT_TRUE(entry.set());
    StartLog();
    CLunexString out = "kept";
    EXPECT_FALSE(CQNSirrXMLManager::ExportXML("A", out, m_store));
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(CQNSirrXMLManager::QNSaveStoreXML("A", PathOf("a.xml"), false, m_store));
    EXPECT_FALSE(CQNSirrXMLManager::QNSaveStoreZXML("A", PathOf("a.zxml"), m_store));
    const std::string log = StopLog();
    EXPECT_NE(log.find(std::string("[CQNSirrXMLManager: export error, 'A': ") + entry.reason),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("[CQNSirrXMLManager: export error, 'A' to '" + PathOf("a.xml") + "']\n"),
              std::string::npos);
    // The refusal has to come before a file is made, for the plain and the gzip form alike.
    EXPECT_FALSE(std::filesystem::exists(PathOf("a.xml")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("a.zxml")));
    // A is removed so the next row meets just its own bad entry. Otherwise an export could fail
    // because of the row before and log that reason.
    ASSERT_TRUE(CQNSStore::Remove("A", m_store));
  }

  // The reader takes kMaxXmlElementDepth nested elements: data, one item per level, the value
  // element.
  auto chain = [](int levels) {
    // Gives "D" followed by the asked number of ".L": chain(2) is "D.L.L". Exported from D, each
    // ".L" becomes one nested item.
    std::string path = "D";
    for (int level = 0; level < levels; ++level) path += ".L";
    return path;
  };
  // The deepest tree that still fits: data and value take two elements, which leaves the limit
  // minus 2 for items. It has to be saved and loaded, so the refusal further down is about the one
  // level more and not about depth in general.
  ASSERT_TRUE(CQNSStore::SetInt(chain(kMaxXmlElementDepth - 2), 1, m_store));
  ASSERT_TRUE(CQNSirrXMLManager::QNSaveStoreXML("D", PathOf("deep.xml"), false, m_store));
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXML(PathOf("deep.xml"), "E", false, m_store));
  int value = 0;
  // The tree was loaded at E, so the D at the front of the path is cut off and E put in its place.
  EXPECT_TRUE(CQNSStore::GetInt('E' + chain(kMaxXmlElementDepth - 2).substr(1), value, m_store));
  EXPECT_EQ(value, 1);
  // The longer chain runs through the entry that now holds the number 1, and a leaf cannot have
  // members. D is therefore removed before the next tree is built.
  ASSERT_TRUE(CQNSStore::Remove("D", m_store));
  // One level more than fits: the limit minus 1 items, plus data and value, make one element too
  // many.
  ASSERT_TRUE(CQNSStore::SetInt(chain(kMaxXmlElementDepth - 1), 2, m_store));
  EXPECT_FALSE(CQNSirrXMLManager::QNSaveStoreXML("D", PathOf("deeper.xml"), false, m_store));
  EXPECT_FALSE(std::filesystem::exists(PathOf("deeper.xml")));
}

// An object value read as a small number but typed as a character (type 3) is written as that
// character: a control character there must fail the export, not give a text that cannot load.
TEST_F(CQNSirrXMLManagerTest, ObjectValuesTheReaderWouldRefuseFailTheExport) {
  // The document itself loads without trouble, because the value is read as the number 2. Written
  // as a character, it would be the one with the code 2, a control character that XML 1.0 cannot
  // hold, so the export must refuse the very tree the reader accepted.
  const char* xml =
      "<data build=\"42\"><item name=\"SEQ\"><obj type=\"69\" name=\"L\"><item name=\"a\">"
      "<value vt_type=\"4\" type=\"1610612739\">2</value></item></obj></item></data>";
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("FUZZ", xml, m_store));
  CLunexString out = "kept";
  EXPECT_FALSE(CQNSirrXMLManager::ExportXML("FUZZ", out, m_store));
  EXPECT_EQ(out, "kept");
}

TEST_F(CQNSirrXMLManagerTest, ReadingRulesOfValueTexts) {
  // The rows fix how loose the reader is with value texts. For a boolean any case of "true" and
  // the number 2 count as true, but "yes" does not. An integer may have blanks in front and other
  // text behind, and no digits give 0. Element and attribute names may be in capitals. A backslash
  // before an unknown letter or at the end of the text stays as it is.
  struct {
    const char* value;
    const char* path;
    int kind;
    const char* text;
  } cases[] = {
      {"<value type=\"4\">2</value>", "T.X", kNodeBool, "true"},
      {"<value type=\"4\">yes</value>", "T.X", kNodeBool, "false"},
      {"<value type=\"4\">TRUE</value>", "T.X", kNodeBool, "true"},
      {"<VALUE TYPE=\"5\"> 12abc</VALUE>", "T.X", kNodeInt, "12"},
      {"<value type=\"5\">many</value>", "T.X", kNodeInt, "0"},
      {"<value type=\"6\">2.5e3</value>", "T.X", kNodeDouble, "2500"},
      {"<value type=\"7\">a\\qb\\</value>", "T.X", kNodeText, "a\\qb\\"},
      {"<value type=\"7\"/>", "T.X", kNodeText, ""},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.value);
    const std::string document =
        std::string("<data build=\"1105\"><item name=\"X\">") + entry.value + "</item></data>";
    // The load replaces T each time, so X starts without a kind. That matters because a text
    // written into an existing node keeps that node's kind, as the end of this test shows.
    ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("T", document, m_store));
    EXPECT_EQ(CQNSStore::GetKind(entry.path, m_store), entry.kind);
    EXPECT_EQ(Text(entry.path), entry.text);
  }
  // A text read into a node written earlier in the same file keeps that node's kind.
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString(
      "T",
      "<data><item name=\"X\"><value type=\"5\">1</value></item><item name=\"X\"><value "
      "type=\"7\">9</value></item></data>",
      m_store));
  // The second item has the text type 7 but meets the integer X, so the 9 is stored as an integer.
  // Both items come from one document; an X left from an earlier load would not have this effect.
  EXPECT_EQ(CQNSStore::GetKind("T.X", m_store), kNodeInt);
  EXPECT_EQ(Text("T.X"), "9");
}

TEST_F(CQNSirrXMLManagerTest, ItemNamesWithPathsAndBrackets) {
  // The item "A.B" puts two keys on the current path and "C" below it one more. If the reader took
  // away one key per item instead of what each had added, A would still be on the path when D is
  // read, and D would land at T.A.D.
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString(
      "T",
      "<data>"
      "<item name=\"A.B\"><item name=\"C\"><value type=\"5\">1</value></item></item>"
      "<item name=\"[[2][3]\"><value type=\"5\">2</value></item>"
      "<item name=\"D\"><value type=\"5\">3</value></item>"
      "</data>",
      m_store));
  int value = 0;
  EXPECT_TRUE(CQNSStore::GetInt("T.A.B.C", value, m_store));
  EXPECT_EQ(value, 1);
  // Every item takes away exactly the keys it added: D lands directly under T.
  EXPECT_TRUE(CQNSStore::GetInt("T.D", value, m_store));
  EXPECT_EQ(value, 3);
  EXPECT_EQ(CQNSStore::GetCount("T", m_store), 3);  // A, D and what "[[2][3]" names
}

TEST_F(CQNSirrXMLManagerTest, ObjectElementsBuildNestedObjects) {
  // BOX holds a number, a value without content and a second container with a CDATA text; AFTER
  // follows as a plain store value. Items inside an obj element set members of that object, while
  // items outside it extend the store path.
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString(
      "T",
      "<data build=\"1105\">"
      "<item name=\"BOX\"><obj type=\"47\" name=\"OUTER\">"
      "<item name=\"N\"><value vt_type=\"4\" type=\"1610612740\">12</value></item>"
      "<item name=\"E\"><value vt_type=\"12\" type=\"12\"></value></item>"
      "<item name=\"INNER\"><value vt_type=\"100\"><obj type=\"47\" name=\"IN\">"
      "<item name=\"S\"><value vt_type=\"12\"><![CDATA[a<b]]></value></item></obj></value></item>"
      "</obj></item>"
      "<item name=\"AFTER\"><value type=\"5\">5</value></item>"
      "</data>",
      m_store));
  IQNObject* box = nullptr;
  ASSERT_TRUE(CQNSStore::GetObject("T.BOX", box, m_store));
  // The name attribute of the obj element becomes the object's id. It is independent of the entry:
  // the store entry is BOX and the id OUTER, just as the inner container stands under INNER and
  // has the id IN.
  EXPECT_EQ(box->GetValueText("ID", nullptr, nullptr), "OUTER");
  CVariant number;
  ASSERT_TRUE(box->GetValue("N", number, nullptr));
  EXPECT_EQ(number.GetType(), CVariant::kTypeInt);
  EXPECT_EQ(number.ToInt(), 12);
  EXPECT_TRUE(number.TestStateFlags(CVariant::kFlagPresent));
  CVariant empty;
  // GetValue succeeds for E, so the entry exists; it just lacks the present flag. A value without
  // content is therefore kept as an entry and not dropped.
  ASSERT_TRUE(box->GetValue("E", empty, nullptr));
  EXPECT_FALSE(empty.TestStateFlags(CVariant::kFlagPresent));
  EXPECT_EQ(box->GetValueText("INNER.ID", nullptr, nullptr), "IN");
  EXPECT_EQ(box->GetValueText("INNER.S", nullptr, nullptr), "a<b");
  int after = 0;
  // AFTER is found directly below T, so the reader left the object and its nested items with the
  // store path as it was before them.
  EXPECT_TRUE(CQNSStore::GetInt("T.AFTER", after, m_store));
  EXPECT_EQ(after, 5);

  // In a file of an old build, br inside an object's text stands for a line break.
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString(
      "O",
      "<data build=\"42\"><item name=\"BOX\"><obj type=\"47\" name=\"B\">"
      "<item name=\"T\"><value vt_type=\"12\">one<br/>two</value></item></obj></item></data>",
      m_store));
  ASSERT_TRUE(CQNSStore::GetObject("O.BOX", box, m_store));
  // The break arrives as the text "<br>" within one value: the br element neither splits the value
  // nor makes the load fail as an unknown element.
  EXPECT_EQ(box->GetValueText("T", nullptr, nullptr), "one<br>two");
}

// The data server's part the reader needs: the shared description objects. Unit operators come
// from the unit-table fixture, the one translator is the test's.
class CXmlTestDataServer : public IQNPDataServer {
public:
  // Uses EXPECT_ because the ASSERT_ macros contain a return statement that a constructor does not
  // allow. The id set here is the name under which GetDescriptionObject hands out the translator.
  CXmlTestDataServer() { EXPECT_TRUE(m_translator.SetValueText("ID", "TR_TEST", nullptr)); }
  CQNContainer* FindContainer(const CLunexString&) override { return nullptr; }
  CQNContainer* GetContainer(const CLunexString&) override { return nullptr; }
  CQNContainer* GetParentContainer(const CLunexString&) override { return nullptr; }
  // Returns shared objects: the translator belongs to this server and must not be deleted by the
  // caller. An unknown type or name gives null, which a load takes as "no operator" and not as an
  // error.
  IQNObject* GetDescriptionObject(int typeId, const CLunexString& name) override {
    if (typeId == kObjTypeOpTechvalue) return TechvalueTestOperatorLookup(name);
    if (typeId == kObjTypeOpTranslator && name == "TR_TEST") return &m_translator;
    return nullptr;
  }

  // Public so a test can attach this very object to an attribute and later compare addresses with
  // what a load returns.
  COpTranslator m_translator;
};

// Adds what loads with operators need: the unit profile "LEN" in the test database and a data
// server that the reader asks for operators by type and name.
class CQNSirrXMLOperatorTest : public CQNSirrXMLManagerTest {
protected:
  void SetUp() override {
    CQNSirrXMLManagerTest::SetUp();
    // A profile "LEN" in mm (its base) and m.
    ASSERT_TRUE(m_server.Exec(m_connection,
                              "INSERT INTO QNTR_UNITPROFILES VALUES ('LEN', 'mm', 1, 0, 1, '%.1f', 1);"
                              "INSERT INTO QNTR_UNITPROFILES VALUES ('LEN', 'm', 0, 1, 0, '%.3f', 2);"));
    // The reset comes after the inserts, so the profile server works with the new rows and not
    // with a state from before them.
    CQNSUnitProfileServer::Instance().Reset();
    SetCurrentDataServer(&m_dataServer);
  }
  void TearDown() override {
    // The data server is a member of this fixture and is destroyed after TearDown, so the
    // current-server pointer is cleared here; otherwise it would point to a destroyed object in
    // the tests that follow.
    SetCurrentDataServer(nullptr);
    CQNSirrXMLManagerTest::TearDown();
  }
  // Gives null both when the path holds no object and when the object is of another class, so
  // callers check the pointer before they use it. The store keeps the object; the pointer ends
  // with the next load over that path.
  template <class TObject>
  TObject* Loaded(const char* path) {
    IQNObject* object = nullptr;
    EXPECT_TRUE(CQNSStore::GetObject(path, object, m_store)) << path;
    return dynamic_cast<TObject*>(object);
  }

  CXmlTestDataServer m_dataServer;
};

// Objects saved with their operator come back with it: a technical value keeps its profile,
// unit and number, an attribute its translator (the shared object itself, not a copy).
TEST_F(CQNSirrXMLOperatorTest, ObjectsComeBackWithTheirOperators) {
  // The value is 12.5 mm with the profile "LEN". The profile is checked at once, because the
  // comparison after the load would prove little if the original had none.
  auto* length = new CQNTechvalue("LEN", "mm", 12.5);
  ASSERT_EQ(length->GetUnitProfile(), "LEN");
  ASSERT_TRUE(CQNSStore::SetObject("S.LEN", length, false, EStoreOwnership::Own, m_store));
  auto* attribute = new CQNAttribute();
  // The attribute gets a pointer to the server's translator. In the file it appears as op_type and
  // name only, so a load has to ask the data server for it.
  ASSERT_TRUE(attribute->SetValue("OPERATOR", CVariant(&m_dataServer.m_translator), nullptr));
  ASSERT_TRUE(attribute->SetValue("RAW", CVariant("TXT_MOTORS"), nullptr));
  ASSERT_TRUE(CQNSStore::SetObject("S.TITLE", attribute, false, EStoreOwnership::Own, m_store));

  const std::string text = Export("S");
  EXPECT_NE(text.find("<obj type=\"49\" op_type=\"54\" name=\"LEN\""), std::string::npos) << text;
  EXPECT_NE(text.find("<obj type=\"48\" op_type=\"51\" name=\"TR_TEST\""), std::string::npos) << text;
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("R", text, m_store));

  auto* loadedLength = Loaded<CQNTechvalue>("R.LEN");
  ASSERT_NE(loadedLength, nullptr);
  EXPECT_NE(loadedLength, length);
  EXPECT_EQ(loadedLength->GetUnitProfile(), "LEN");
  EXPECT_EQ(loadedLength->GetUnit(), "mm");
  EXPECT_DOUBLE_EQ(loadedLength->GetValue(CLunexString("mm")), 12.5);
  // The same length in the profile's other unit: 12.5 mm are 0.0125 m. The conversion works only
  // if the operator with its profile was really attached again.
  EXPECT_DOUBLE_EQ(loadedLength->GetValue(CLunexString("m")), 0.0125);
  EXPECT_EQ(loadedLength->GetValueText("VALUE", nullptr, nullptr),
            length->GetValueText("VALUE", nullptr, nullptr));

  auto* loadedAttribute = Loaded<CQNAttribute>("R.TITLE");
  ASSERT_NE(loadedAttribute, nullptr);
  // Compares addresses: the loaded attribute must use the one translator of the server. An equal
  // copy would not pass.
  EXPECT_EQ(loadedAttribute->GetOperator(), &m_dataServer.m_translator);
  EXPECT_EQ(loadedAttribute->GetValueText("RAW", nullptr, nullptr), "TXT_MOTORS");
  EXPECT_EQ(loadedAttribute->GetValueText("VALUE", nullptr, nullptr),
            attribute->GetValueText("VALUE", nullptr, nullptr));
  EXPECT_EQ(Export("R").substr(60), text.substr(60));

  // Without a data server the operators are not found: the objects come back without them.
  SetCurrentDataServer(nullptr);
  // The same text still loads when no server is set, so a missing operator does not fail the load.
  // The technical value is there but has an empty profile.
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("Q", text, m_store));
  auto* bare = Loaded<CQNTechvalue>("Q.LEN");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetUnitProfile(), "");
}

// An operator kept in the store ("op_sto", its storage path) is found there, relative to the
// session of the load; the technical value's upgrade step then lets the operator's unit take over.
TEST_F(CQNSirrXMLOperatorTest, StoredOperatorsAndTheUpgradeStep) {
  // The operator stands at SN1.OPS.LEN but names its own storage path "OPS.LEN", without the
  // session. That shorter form is what the file holds as op_sto, so the session of the load
  // decides where it is looked up.
  auto* shared = new COpTechvalue();
  ASSERT_TRUE(shared->SetValueText("ID", "LEN", nullptr));
  ASSERT_TRUE(shared->SetValueText("STOPATH", "OPS.LEN", nullptr));
  ASSERT_TRUE(shared->SetValueText("UNIT", "m", nullptr));
  ASSERT_TRUE(CQNSStore::SetObject("SN1.OPS.LEN", shared, false, EStoreOwnership::Own, m_store));
  auto* length = new CQNTechvalue();
  // The operator is attached first and the unit and number are set after it, so the value starts
  // out with "mm" although the operator's unit is "m".
  ASSERT_TRUE(length->SetValue("OPERATOR", CVariant(static_cast<IQNObject*>(shared)), nullptr));
  length->SetUnitAndValue("mm", 12.5);
  ASSERT_TRUE(CQNSStore::SetObject("SN1.PROJECT.LEN", length, false, EStoreOwnership::Own, m_store));

  const std::string text = Export("SN1.PROJECT");
  EXPECT_NE(text.find("op_sto=\"OPS.LEN\""), std::string::npos) << text;
  // The load replaces SN1.PROJECT only. The operator beside it in SN1.OPS stays alive, which is
  // why its pointer can still be compared, while the length object from above is gone.
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("SN1.PROJECT", text, m_store));
  auto* loaded = Loaded<CQNTechvalue>("SN1.PROJECT.LEN");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetOperator(), shared);
  EXPECT_EQ(loaded->GetUnit(), "");  // emptied on upgrade: the stored operator's unit is shown
  // The own unit was emptied but the number kept its meaning: asked for in mm, it is still 12.5.
  EXPECT_DOUBLE_EQ(loaded->GetValue(CLunexString("mm")), 12.5);

  // In another session the path names nothing: no operator.
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("SN2.PROJECT", text, m_store));
  auto* elsewhere = Loaded<CQNTechvalue>("SN2.PROJECT.LEN");
  ASSERT_NE(elsewhere, nullptr);
  EXPECT_EQ(elsewhere->GetOperator(), nullptr);
}

// A range keeps its name, size and set flags; a configuration learns the session it was loaded
// into ("theApp.session[n]" or "SN..."), and nothing of it when there is none.
TEST_F(CQNSirrXMLOperatorTest, RangeAndSessionContainerForms) {
  // The range has its name, size and flags in attributes and its elements as items named by
  // position, so "2" is the third element with the value 30.
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString(
      "T",
      "<data build=\"1105\"><item name=\"R\"><obj type=\"55\" name=\"RNG\" size=\"3\" flags=\"2\">"
      "<item name=\"0\"><value vt_type=\"4\" type=\"1610612740\">10</value></item>"
      "<item name=\"1\"><value vt_type=\"4\" type=\"1610612740\">20</value></item>"
      "<item name=\"2\"><value vt_type=\"4\" type=\"1610612740\">30</value></item>"
      "</obj></item></data>",
      m_store));
  auto* range = Loaded<CQNRange>("T.R");
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->GetKeyText(), "RNG");
  // Tests the one bit the file sets and leaves room for other flags the range may have.
  EXPECT_EQ(range->GetSetFlags() & 2, 2);
  CVariant size;
  ASSERT_TRUE(range->GetValue("SIZE", size, nullptr));
  EXPECT_EQ(size.ToInt(), 3);
  EXPECT_EQ(range->GetValueText("2", nullptr, nullptr), "30");
  // Written again, it reads the same.
  const std::string text = Export("T");
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("U", text, m_store));
  EXPECT_EQ(Export("U").substr(60), text.substr(60));

  // The document says nothing about a session. What SESSION_ gives after the load can therefore
  // come only from the path that each row loads to.
  const char* configuration =
      "<data build=\"1105\"><item name=\"CFG\"><obj type=\"67\" name=\"C1\"/></item></data>";
  const struct {
    const char* path;
    const char* session;
  } cases[] = {{"theApp.session[4].DATA", "theApp.session[4]"}, {"SN7.DATA", "SN7"}, {"PLAIN.DATA", ""}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.path);
    ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString(entry.path, configuration, m_store));
    IQNObject* object = nullptr;
    ASSERT_TRUE(CQNSStore::GetObject(std::string(entry.path) + ".CFG", object, m_store));
    EXPECT_EQ(object->GetTypeId(), kObjTypeConfiguration);
    EXPECT_EQ(object->GetValueText("ID", nullptr, nullptr), "C1");
    EXPECT_EQ(object->GetValueText("SESSION_", nullptr, nullptr), entry.session);
  }
}

// What a reader of a sub-tree sees, taken from the values' and objects' own interfaces (never
// from their XML form): two trees are equal, deep, when their descriptions are. Objects are
// described by their class: entries in order, range elements with their tag words, interval
// bounds and flags, vector components with whether they were set, attribute values and the
// operator they share.
std::string DescribeStoreObject(IQNObject* object);

// Puts the tag word in front of each value, so two values with the same text but another type or
// state, such as selected or hidden, give different descriptions. An object is described by its
// content, through a call back into DescribeStoreObject.
std::string DescribeStoreVariant(const CVariant& value) {
  std::string text = '(' + std::to_string(value.GetTagWord()) + ")";
  if (value.GetType() == CVariant::kTypeObject) return text + DescribeStoreObject(value.GetObject());
  return text + std::string(value.ToString(-1));
}

// Builds the text from each interface or class the object supports. The checks are not exclusive,
// so an object that matches more than one adds several parts. Null gives "null", which also ends
// the recursion for an absent range or extra object.
std::string DescribeStoreObject(IQNObject* object) {
  if (object == nullptr) return "null";
  std::string text = "obj" + std::to_string(object->GetTypeId()) + "{";
  // Writes "-" for a member the object does not give, so a missing member differs from one that is
  // there and empty.
  auto named = [&](const std::string& name) {
    CVariant value;
    text += name + "=";
    text += object->GetValue(name, value, nullptr) ? DescribeStoreVariant(value) : "-";
    text += ";";
  };
  if (auto* identified = dynamic_cast<IIdentifiable*>(object)) text += "id=" + identified->GetId() + ";";
  if (const auto* items = dynamic_cast<const IContainerItems*>(object)) {
    // A local class cannot use the variables of the function around it, so the visitor gets a
    // pointer to the text it appends to. The entries are added in the order they are visited,
    // which makes their order part of the comparison.
    struct CDescriber : IContainerItemVisitor {
      std::string* text = nullptr;
      void VisitItem(const CLunexString& name, const CVariant& entry) override {
        *text += std::string(name) + "=" + DescribeStoreVariant(entry) + ";";
      }
    } describer;
    describer.text = &text;
    items->VisitItems(describer);
  }
  if (const auto* set = dynamic_cast<const CQNSet*>(object))
    text += "flags=" + std::to_string(set->GetSetFlags()) + ";";
  if (auto* range = dynamic_cast<CQNRange*>(object)) {
    text += "key=" + range->GetKeyText() + ";";
    for (int position = 0; position < range->GetCount(); ++position) named(std::to_string(position));
  }
  if (dynamic_cast<CQNIntervall*>(object) != nullptr) {
    named("LBOUND");
    named("UBOUND");
    if (object->GetTypeId() == kObjTypeIntervallStep) named("STEP");
  }
  if (auto* vector = dynamic_cast<CQNTechvector3D*>(object)) {
    for (int component = 0; component < 3; ++component) {
      CVariant number;
      // A component that was set to 0 and one never set can show the same number, so whether it
      // was set is written as well.
      text += vector->IsComponentSet(component) ? "set:" : "unset:";
      EXPECT_TRUE(object->GetValue(std::to_string(component) + ".RAW", number, nullptr));
      text += number.ToString(-1) + ";";
    }
    text += "unit=" + vector->GetUnit() + ";profile=" + vector->GetUnitProfile() + ";";
    text += "range=" + DescribeStoreObject(vector->GetRange()) + ";";
  }
  if (auto* attribute = dynamic_cast<CQNAttribute*>(object)) {
    named("RAW");
    named("FLAGS");
    // The operator is described by its address and not its content: the description matches only
    // if both attributes share one operator object.
    text += "op=" + std::to_string(reinterpret_cast<uintptr_t>(attribute->GetOperator())) + ";";
    text += "range=" + DescribeStoreObject(attribute->GetRange()) + ";";
    text += "exinfo=" + DescribeStoreObject(attribute->GetExInfo()) + ";";
  }
  if (auto* technical = dynamic_cast<CQNTechvalue*>(object)) {
    text += "unit=" + technical->GetUnit() + ";profile=" + technical->GetUnitProfile() + ";";
  }
  return text + "}";
}

std::string DescribeStoreTree(const QNSStorageMap& map) {
  std::string text = "{";
  for (const auto& [key, value] : map.GetChildren()) {
    // Array elements have keys from 0 on and names have negative ids, so the sign decides whether
    // the key is shown as an index or looked up in the string table.
    text += key >= 0 ? '[' + std::to_string(key) + "]" : std::string(QNStringtable::Instance().GetName(key));
    // The kind goes before the value, so an integer 5 and a text "5" are not taken for equal.
    text += ':' + std::to_string(value->GetKind()) + "=";
    // Nodes, objects and technical values are described by their own content, nodes by recursion;
    // what remains has to give a text. An empty node gives "{}" and so differs from a missing one.
    if (auto* node = AsStoreValue<CQNSNodeValue>(value.get())) {
      text += DescribeStoreTree(node->Map());
    } else if (auto* reference = AsStoreValue<CQNSObjectValue>(value.get())) {
      text += DescribeStoreObject(reference->Get());
    } else if (const CQNTechvalue* technical = GetStoredTechvalue(value.get())) {
      text += std::string(technical->GetUnitProfile() + "|" + technical->GetUnit()) + "|" +
              std::to_string(technical->GetValue(technical->GetUnit()));
    } else {
      CLunexString leaf;
      EXPECT_TRUE(value->ToText(leaf));
      text += leaf;
    }
    text += ";";
  }
  return text + "}";
}

// Every kind of node and object the writer emits, each in a store of its own: written, read at
// another path and compared deep with the original; written again, the document is the same.
TEST_F(CQNSirrXMLOperatorTest, StoresOfEveryKindReadBackEqual) {
  // Every row fills S from nothing. The fill functions return void because the ASSERT_ macros they
  // use cannot stand in a function that returns a value.
  const struct {
    const char* label;
    std::function<void()> fill;  // fills S
  } cases[] = {
      {"nested nodes, arrays, an empty node and escaped names and texts",
       [&] {
         ASSERT_TRUE(CQNSStore::SetInt("S.A.B.C", -7, m_store));
         ASSERT_TRUE(CQNSStore::SetString("S.A.T", "x<y&\"z\\ \n\r\t>", m_store));
         ASSERT_TRUE(CQNSStore::SetBool("S.A.F", false, m_store));
         ASSERT_TRUE(CQNSStore::SetDouble("S.A.D", 0.1, m_store));
         ASSERT_TRUE(CQNSStore::SetString("S.L[0]", "p", m_store));
         // Index 1 is left out on purpose of the check: 0 and 2 have to come back at their own
         // indexes and not moved together.
         ASSERT_TRUE(CQNSStore::SetString("S.L[2]", "q", m_store));
         ASSERT_TRUE(CQNSStore::SetInt("S.G[0][1]", 5, m_store));
         // A node without members has no value to write, yet it has to appear in the file and come
         // back. It is set as a value object because setting a leaf would give the node a member.
         std::unique_ptr<IQNGeneralValue> empty = std::make_unique<CQNSNodeValue>();
         ASSERT_TRUE(m_store.SetValue(QNSKeyList("S.E.INNER"), empty, false));
         QNSKeyList odd("S");
         // One single name with a dot, brackets, a backslash, a quote, markup characters and a
         // tab. It goes in through the string table, as a path would take it apart.
         odd.Append(QNStringtable::Instance().GetKey(std::string_view("a.b[1]\\\"<&\t")));
         ASSERT_TRUE(m_store.SetInt(odd, 3));
       }},
      {"technical values and aliases with escaped texts",
       [&] {
         // The unit is a "u", a backslash and an "n". It must come back as these three characters
         // and not as a "u" with a line break.
         std::unique_ptr<IQNGeneralValue> technical =
             std::make_unique<CQNSTechValue>(CQNTechvalue("P\\\"<", "u\\n", 2.5));
         ASSERT_TRUE(m_store.SetValue(QNSKeyList("S.TV"), technical, false));
         ASSERT_TRUE(CQNSStore::SetInt("S.V", 1, m_store));
         ASSERT_TRUE(CQNSStore::SetAlias("V\\X", "S.AL", false, m_store));
       }},
      {"a range with flags, element states, an interval and an object element",
       [&] {
         auto* range = new CQNRange();
         range->SetKeyText("R<\"1");
         range->SetFlag01(true);
         range->Add(CVariant(10));
         // The text contains "]]>", which would close a CDATA section early, beside a quote and
         // markup characters. The selected flag set next is part of the tag word, so the
         // description shows whether it survives.
         CVariant chosen("b<&\"]]>");
         chosen.SetSelected(true);
         range->Add(chosen);
         CVariant hidden(2.5);
         hidden.SetHidden(true);
         range->Add(hidden);
         // The two flags differ, so one bound is included and the other is not. Bounds that were
         // swapped or treated alike would change the description.
         range->Add(
             CVariant(static_cast<IQNObject*>(new CQNIntervall(CVariant(1), CVariant(5), true, false))));
         auto* box = new CQNContainer();
         ASSERT_TRUE(box->SetId("BOX"));
         ASSERT_TRUE(box->SetValue("N", CVariant(4), nullptr));
         range->Add(CVariant(static_cast<IQNObject*>(box)));
         ASSERT_TRUE(CQNSStore::SetObject("S.RANGE", range, false, EStoreOwnership::Own, m_store));
       }},
      {"intervals with a step and with included bounds",
       [&] {
         ASSERT_TRUE(CQNSStore::SetObject("S.STEP",
                                          new CQNIntervallStep(CVariant(1), CVariant(9), CVariant(2)), false,
                                          EStoreOwnership::Own, m_store));
         ASSERT_TRUE(CQNSStore::SetObject("S.CLOSED",
                                          new CQNIntervall(CVariant(0.5), CVariant(2.5), true, true), false,
                                          EStoreOwnership::Own, m_store));
       }},
      {"technical vectors with set and unset components",
       [&] {
         // X is set to 1.5, Y to 0.0 and the third component not at all. Y and the third would
         // look the same by number alone, so the file has to keep which components were set.
         auto* vector = new CQNTechvector3D();
         ASSERT_TRUE(vector->SetValue("OPERATOR", CVariant(TechvalueTestOperatorLookup("LEN")), nullptr));
         ASSERT_TRUE(vector->SetValue("X", CVariant(1.5), nullptr));
         ASSERT_TRUE(vector->SetValue("Y", CVariant(0.0), nullptr));
         ASSERT_TRUE(vector->SetValueText("UNIT", "m", nullptr));
         auto* range = new CQNRange();
         range->Add(CVariant(3));
         // The vector takes the range over with this call, and the test does not delete it. The
         // bare vector set below covers the opposite case, without operator, unit or components.
         ASSERT_NE(vector->SetRange(range, false, true), nullptr);
         ASSERT_TRUE(CQNSStore::SetObject("S.VEC", vector, false, EStoreOwnership::Own, m_store));
         ASSERT_TRUE(
             CQNSStore::SetObject("S.BARE", new CQNTechvector3D(), false, EStoreOwnership::Own, m_store));
       }},
      {"an attribute with an escaped raw text and a range, a technical value object",
       [&] {
         auto* attribute = new CQNAttribute();
         ASSERT_TRUE(attribute->SetValue("OPERATOR", CVariant(&m_dataServer.m_translator), nullptr));
         ASSERT_TRUE(attribute->SetValue("RAW", CVariant("a\\b\"<&]]>"), nullptr));
         auto* range = new CQNRange();
         range->Add(CVariant("x"));
         range->Add(CVariant("y"));
         ASSERT_NE(attribute->SetRange(range, false, true), nullptr);
         ASSERT_TRUE(CQNSStore::SetObject("S.ATTR", attribute, false, EStoreOwnership::Own, m_store));
         ASSERT_TRUE(CQNSStore::SetObject("S.LEN", new CQNTechvalue("LEN", "m", 0.25), false,
                                          EStoreOwnership::Own, m_store));
       }},
      {"a sequence with repeated names inside a container",
       [&] {
         // A sequence allows a name more than once and also the empty name, so its entries are
         // known by position. A reader that stored them by name would lose the first "a".
         auto* sequence = new CQNSeqContainer();
         ASSERT_TRUE(sequence->SetId("SEQ\"<"));
         ASSERT_TRUE(sequence->AppendOwned("a", CVariant(1)));
         ASSERT_TRUE(sequence->AppendOwned("a", CVariant("two")));
         ASSERT_TRUE(sequence->AppendOwned("", CVariant(3.5)));
         auto* outer = new CQNContainer();
         ASSERT_TRUE(outer->SetId("OUT"));
         ASSERT_TRUE(outer->SetValue("SEQ", CVariant(static_cast<IQNObject*>(sequence)), nullptr));
         // The text is literally "&amp;". The writer has to escape its ampersand again; otherwise
         // it would come back as a single "&".
         ASSERT_TRUE(outer->SetValue("T", CVariant("&amp;"), nullptr));
         ASSERT_TRUE(CQNSStore::SetObject("S.OUTER", outer, false, EStoreOwnership::Own, m_store));
       }},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.label);
    entry.fill();
    const std::string text = Export("S");
    ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXMLString("R", text, m_store)) << text;
    // Both trees are looked up after the load into R and compared by their descriptions, which do
    // not use the XML at all. This finds what comparing two exports cannot: a property that the
    // writer leaves out both times.
    auto* original = AsStoreValue<CQNSNodeValue>(m_store.FindNode(QNSKeyList("S"), false, false));
    auto* loaded = AsStoreValue<CQNSNodeValue>(m_store.FindNode(QNSKeyList("R"), false, false));
    ASSERT_NE(original, nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(DescribeStoreTree(loaded->Map()), DescribeStoreTree(original->Map())) << text;
    // The header names the path; what follows it is the same.
    const size_t body = text.find("\">\n") + 3;
    const std::string again = Export("R");
    EXPECT_EQ(again.substr(again.find("\">\n") + 3), text.substr(body));
    // Both trees go before the next row, since the fill functions only add entries and would
    // otherwise build on what the row before left in S.
    ASSERT_TRUE(CQNSStore::Remove("S", m_store));
    ASSERT_TRUE(CQNSStore::Remove("R", m_store));
  }
}

}  // namespace
