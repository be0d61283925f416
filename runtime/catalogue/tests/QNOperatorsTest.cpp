// QNOperatorsTest.cpp - the attribute operators: translation, text replacement, file references,
// dereferencing and the unit operator, alone and behind an attribute.
#include "catalogue/objects/IQNOperator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/format/CFormatServer.h"
#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/COpDereferencer.h"
#include "catalogue/objects/COpFSReference.h"
#include "catalogue/objects/COpTechvalue.h"
#include "catalogue/objects/COpTranslator.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNDimension.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/ConfiguratorStandIns.h"
#include "catalogue/texts/CQNStringTable.h"
#include "catalogue/units/CUnitProfileServer.h"
#include "catalogue/units/CUnitServer.h"
#include "foundation/data/CDBServer.h"
#include "foundation/files/CPathFinder.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// Invented catalogue: a dictionary, one length dimension and one profile of it (base mm, SI
// default mm, US default in).
constexpr const char* kOperatorsTestCatalogue[] = {
    "CREATE TABLE QNTR_DICTIONARY (QNCR_CODE TEXT, DE TEXT, EN TEXT)",
    "INSERT INTO QNTR_DICTIONARY VALUES ('PUMP', 'Pumpe', 'pump')",
    "INSERT INTO QNTR_DICTIONARY VALUES ('PUMP___HEAD', 'Pumpenkopf', 'pump head')",
    "INSERT INTO QNTR_DICTIONARY VALUES ('AMP', 'A & B <x>', 'A and B')",
    "INSERT INTO QNTR_DICTIONARY VALUES ('LABEL', 'Typ ($NAME$)', 'Type ($NAME$)')",
    "INSERT INTO QNTR_DICTIONARY VALUES ('in', 'Zoll', 'inch')",
    "CREATE TABLE QNTR_DIMENSIONS (QNCR_ID TEXT, QNCR_UNITID TEXT, QNCR_US INTEGER, QNCR_SI INTEGER, "
    "QNCR_BASE INTEGER, QNCR_CONVERTFACTOR REAL, QNCR_CONVERTCONSTANT REAL)",
    "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'm', 0, 1, 1, 1, 0)",
    "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'mm', 0, 1, 0, 0.001, 0)",
    "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'cm', 0, 1, 0, 0.01, 0)",
    "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'in', 1, 0, 0, 0.0254, 0)",
    "CREATE TABLE QNTR_UNITPROFILES (QNCR_ID TEXT, QNCR_UNITID TEXT, QNCR_BASE INTEGER, QNCR_DEF_US INTEGER, "
    "QNCR_DEF_SI INTEGER, QNCR_FORMAT TEXT, QNCR_SORT INTEGER)",
    "INSERT INTO QNTR_UNITPROFILES VALUES ('LEN_P', 'in', 0, 1, 0, '%.3f', 4)",
    "INSERT INTO QNTR_UNITPROFILES VALUES ('LEN_P', 'mm', 1, 0, 1, '%.1f', 1)",
    "INSERT INTO QNTR_UNITPROFILES VALUES ('LEN_P', 'cm', 0, 0, 0, '%.2f', 2)",
    "INSERT INTO QNTR_UNITPROFILES VALUES ('LEN_P', 'm', 0, 0, 0, '%.2f', 3)",
};

// A context with a language, an attribute-context name and named objects.
class COperatorsTestContext : public IQNContext {
public:
  // A null member name and an empty one are kept apart by the flag, because GetMemberName has to
  // answer null for the first and an empty string for the second.
  COperatorsTestContext(const char* language, const char* memberName)
      : m_language(language),
        m_memberName(memberName != nullptr ? memberName : ""),
        m_hasMemberName(memberName != nullptr) {}
  // The lookup uses find so that asking for an unknown name does not add it to the map.
  IQNObject* FindObject(const CLunexString& path) override {
    const auto found = m_objects.find(path);
    return found != m_objects.end() ? found->second : nullptr;
  }
  // An unknown name is inserted with a null pointer and returned by reference, so the caller can
  // assign the object. If nothing is assigned, FindObject answers null as before.
  IQNObject*& ObjectRef(const CLunexString& name) override { return m_objects[name]; }
  // The translator tests use this text as the language. The empty text leads to the German column,
  // the same result as passing no context.
  CLunexString GetFirstText() const override { return m_language; }
  CLunexString GetSecondText() const override { return CLunexString(); }
  const CLunexString* GetSession() const override { return nullptr; }
  // The returned pointer belongs to m_memberName and is valid as long as the context lives.
  const char* GetMemberName() const override { return m_hasMemberName ? m_memberName.c_str() : nullptr; }

private:
  CLunexString m_language;
  CLunexString m_memberName;
  bool m_hasMemberName;
  // The pointers are borrowed: the context deletes no object, so whoever registers one must keep
  // it alive while the context is used.
  std::map<CLunexString, IQNObject*> m_objects;
};

// Gives each test its own folder, SQLite database, log file and loaded dictionary, and registers
// the server objects that the operators find through global functions. These globals outlive a
// test, so TearDown has to undo what SetUp registers.
class QNOperatorsTest : public testing::Test {
protected:
  void SetUp() override {
    const std::string database = m_folder + "/catalogue.db3";
    // Leaves an empty file, which SQLite opens as a new database without tables.
    std::ofstream(database, std::ios::binary).close();
    m_connection = m_server.InitDB(CLunexString("SQLITE;" + database), CDBServer::kStandardName);
    ASSERT_NE(m_connection, nullptr);
    // A failing statement ends SetUp, and GoogleTest then skips the test body but still runs
    // TearDown. The statement is printed to show which one failed.
    for (const char* sql : kOperatorsTestCatalogue) ASSERT_TRUE(m_server.Exec(m_connection, sql)) << sql;
    SetApplicationDBServer(&m_server);
    // The unit servers are shared by the whole process. Resetting them here and in TearDown keeps
    // one test's state from reaching the next, which works on another database.
    CQNSUnitServer::Instance().Reset();
    CQNSUnitProfileServer::Instance().Reset();
    CQNAttributeServices::SetFormatServer(&m_formats);
    // The log object is dropped first so that a new one starts with this test's file name; Log
    // reads that file back.
    QNLogTrace::Destroy();
    QNLogTrace::GetInstance().SetFileName((m_folder + "/log.txt").c_str());
    QNLogTrace::GetInstance().Enable();

    m_table = std::make_unique<CQNStringTable>(&m_server, m_connection);
    ASSERT_TRUE(m_table->SetTable("QNTR_DICTIONARY"));
    // The table must hold entries before the translator receives it, because the tests compare
    // real translations. Load reports a count above zero on success.
    ASSERT_GT(m_table->Load(""), 0);
    ASSERT_TRUE(m_translator.SetStringTable(m_table.get()));
  }
  // Runs before the members are destroyed, so the global pointers to m_formats and m_server are
  // cleared while both still exist. The log is dropped before the temporary folder that contains
  // its file.
  void TearDown() override {
    CQNSUnitServer::Instance().Reset();
    CQNSUnitProfileServer::Instance().Reset();
    CQNAttributeServices::SetFormatServer(nullptr);
    SetApplicationDBServer(nullptr);
    EXPECT_TRUE(m_server.CloseAll());
    QNLogTrace::Destroy();
  }

  std::string Log() {
    // Without the flush, lines still held in the log's buffer would be missing from the file and a
    // search for a message could fail.
    QNLogTrace::GetInstance().Flush();
    std::ifstream in(m_folder + "/log.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteFile(const std::string& path, const std::string& content) {
    // Missing parent folders are created first, since opening an output stream does not create
    // them. The temporary stream closes at the end of its statement, so the content is written
    // when the function returns.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static CLunexString TextOf(const CVariant& value) { return value.ToString(-1); }
  // Compares the files and not the spelling of their paths, so dots, slashes or links make no
  // difference. If a path does not exist the error is swallowed and the answer is false.
  static bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
  }

  // The declaration order matters: the folder is made before m_folder copies its path and is
  // destroyed after the other members. The translator comes after m_table because it keeps a
  // pointer to that table and must go first.
  CTempFolder m_tempFolder{"operators"};
  const std::string m_folder = m_tempFolder.Path();
  CDBServer m_server;
  CDBConnection* m_connection = nullptr;
  CFormatServer m_formats;
  std::unique_ptr<CQNStringTable> m_table;
  COpTranslator m_translator;
};

// --- The factory and the shared object answers ---

TEST_F(QNOperatorsTest, FactoryMakesEveryOperatorClassByTypeId) {
  // The check is a plain function pointer, which works because the lambdas in the table capture
  // nothing.
  struct Case {
    int typeId;
    bool (*isClass)(IQNObject*);
  };
  // The row for 51 compares the type id as well, since a dynamic_cast alone would also accept an
  // object of a derived class.
  const std::vector<Case> cases = {
      {51, [](IQNObject* o) { return dynamic_cast<COpTranslator*>(o) != nullptr && o->GetTypeId() == 51; }},
      {52, [](IQNObject* o) { return dynamic_cast<COpFSReference*>(o) != nullptr; }},
      {53, [](IQNObject* o) { return dynamic_cast<COpDereferencer*>(o) != nullptr; }},
      {54, [](IQNObject* o) { return dynamic_cast<COpTechvalue*>(o) != nullptr; }},
      {70, [](IQNObject* o) { return dynamic_cast<COpTextReplacer*>(o) != nullptr; }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.typeId);
    // The factory hands over a raw pointer that the caller owns, so it goes straight into a
    // unique_ptr; the same holds for Clone below.
    std::unique_ptr<IQNObject> created(CQNObjectFactory::Instance().CreateById(row.typeId));
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(row.isClass(created.get()));
    EXPECT_EQ(created->GetTypeId(), row.typeId);
    CVariant type;
    // The dereferencer, 53, has no TYPE path and is let through here; its type id is still checked
    // by GetTypeId.
    ASSERT_TRUE(created->GetValue("TYPE", type, nullptr) || row.typeId == 53);
    if (row.typeId != 53) {
      EXPECT_EQ(type.ToInt(), row.typeId);
    }
    std::unique_ptr<IQNObject> copy(CQNObjectFactory::Instance().Clone(created.get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTypeId(), row.typeId);
  }
}

// --- COpTranslator ---

TEST_F(QNOperatorsTest, TranslatorTranslatesInTheContextLanguageAndEscapes) {
  // The first context names a language and the second leaves it empty; neither has a member name,
  // so no suffix can play a part.
  COperatorsTestContext english("EN", nullptr);
  COperatorsTestContext current("", nullptr);
  struct Case {
    const char* text;
    IQNContext* context;
    const char* expected;
  };
  // Pipes mark keys inside a longer text: |PUMP|-|AMP| has both keys translated and the hyphen
  // kept. An unknown key comes back unchanged and still counts as success. In the expected escapes
  // an angle bracket is replaced first, and the ampersand of that replacement is then replaced as
  // well.
  const std::vector<Case> cases = {
      {"PUMP", nullptr, "Pumpe"},
      {"PUMP", &english, "pump"},
      {"PUMP", &current, "Pumpe"},
      {"AMP", nullptr, "A &amp; B &amp;lt;x&amp;gt;"},
      {"|PUMP|-|AMP|", &english, "pump-A and B"},
      {"UNKNOWN", nullptr, "UNKNOWN"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.text);
    CVariant result;
    EXPECT_TRUE(m_translator.Transform(CVariant(row.text), result, row.context, nullptr));
    EXPECT_EQ(result.GetType(), CVariant::kTypeString);
    EXPECT_EQ(result.GetText(), row.expected);
  }
  // An empty text, or no string table: the source as it is.
  CVariant result;
  EXPECT_TRUE(m_translator.Transform(CVariant(""), result, nullptr, nullptr));
  // Comparing the tag words requires the result to carry the same type marking as an empty text
  // variant, not just to look empty.
  EXPECT_EQ(result.GetTagWord(), CVariant("").GetTagWord());
  COpTranslator bare;
  // A number is used because it shows that the source passes through with its type: a detour
  // through text would not give back an int.
  EXPECT_TRUE(bare.Transform(CVariant(7), result, nullptr, nullptr));
  EXPECT_EQ(result.GetType(), CVariant::kTypeInt);
  EXPECT_EQ(result.ToInt(), 7);

  CVariant value("PUMP");
  // Source and result are the same variant here, so the key has to be read before it is
  // overwritten.
  EXPECT_TRUE(m_translator.TransformInPlace(value, &english, nullptr));
  EXPECT_EQ(value.GetText(), "pump");
}

TEST_F(QNOperatorsTest, TranslatorContextFlagAddsTheAttributeContextToTheKey) {
  COperatorsTestContext head("", "HEAD");
  COperatorsTestContext tail("", "TAIL");
  CVariant result;
  // The flag is still off, so the member name HEAD is ignored although the context offers it.
  EXPECT_TRUE(m_translator.Transform(CVariant("PUMP"), result, &head, nullptr));
  EXPECT_EQ(result.GetText(), "Pumpe");

  // With the flag on, the lookup key is the text, three underscores and the member name: PUMP and
  // HEAD give PUMP___HEAD, which the dictionary knows.
  m_translator.SetContextFlag(true);
  EXPECT_TRUE(m_translator.Transform(CVariant("PUMP"), result, &head, nullptr));
  EXPECT_EQ(result.GetText(), "Pumpenkopf");
  // A context without its own entry comes back as the key with the context.
  EXPECT_TRUE(m_translator.Transform(CVariant("PUMP"), result, &tail, nullptr));
  EXPECT_EQ(result.GetText(), "PUMP___TAIL");
  // Without a context there is no member name to add, so the plain key is used even with the flag
  // on.
  EXPECT_TRUE(m_translator.Transform(CVariant("PUMP"), result, nullptr, nullptr));
  EXPECT_EQ(result.GetText(), "Pumpe");
}

TEST_F(QNOperatorsTest, TranslatorKindsChooseSuffixAndEscaping) {
  // The flag is on for the whole test to show that the kind decides instead: kOperatorKindTrans
  // still finds the plain PUMP entry. It also leaves markup characters unescaped, which
  // kOperatorKindTransEscaped does not.
  m_translator.SetContextFlag(true);
  COperatorsTestContext head("", "HEAD");
  struct Case {
    int kind;
    const char* text;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {kOperatorKindTransContext, "PUMP", "Pumpenkopf"},
      {kOperatorKindTrans, "PUMP", "Pumpe"},
      {kOperatorKindTrans, "AMP", "A & B <x>"},
      {kOperatorKindTransEscaped, "AMP", "A &amp; B &amp;lt;x&amp;gt;"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.kind);
    CVariant result;
    EXPECT_TRUE(m_translator.TransformForKind(&row.kind, CVariant(row.text), result, &head, nullptr));
    EXPECT_EQ(result.GetText(), row.expected);
  }
  // Another kind leaves the result alone; in place it is refused, and so is an empty text.
  const int other = 5;
  CVariant result("untouched");
  EXPECT_TRUE(m_translator.TransformForKind(&other, CVariant("PUMP"), result, &head, nullptr));
  // A null kind is treated like an unknown one: the call succeeds and does not touch the result.
  EXPECT_TRUE(m_translator.TransformForKind(nullptr, CVariant("PUMP"), result, &head, nullptr));
  EXPECT_EQ(result.GetText(), "untouched");
  // In place the caller has one variant and could not tell an unchanged value from a translated
  // one, so the answer is false.
  EXPECT_FALSE(m_translator.TransformForKindInPlace(&other, result, &head, nullptr));
  CVariant empty("");
  EXPECT_FALSE(m_translator.TransformForKindInPlace(&kOperatorKindTrans, empty, &head, nullptr));
}

TEST_F(QNOperatorsTest, TranslatorTextServicesAndPaths) {
  CLunexString text = "|PUMP| x";
  // The second argument switches escaping. This form without a language also returns true where
  // there is no table to translate with, as the bare translator shows below.
  EXPECT_TRUE(m_translator.TranslateText(text, false));
  EXPECT_EQ(text, "Pumpe x");
  text = "AMP";
  EXPECT_TRUE(m_translator.TranslateText("DE", text, true));
  EXPECT_EQ(text, "A &amp; B &amp;lt;x&amp;gt;");
  // With a language, a text that is no key counts no translation.
  text = "NOKEY";
  EXPECT_FALSE(m_translator.TranslateText("EN", text, false));
  COpTranslator bare;
  text = "PUMP";
  EXPECT_TRUE(bare.TranslateText(text, true));
  EXPECT_EQ(text, "PUMP");
  CLunexString language = "FR";
  // Resolving needs a string table. With one, FR, which has no column in the dictionary, is
  // replaced by DE.
  EXPECT_FALSE(bare.ResolveLanguage(language));
  EXPECT_TRUE(m_translator.ResolveLanguage(language));
  EXPECT_EQ(language, "DE");
  EXPECT_TRUE(m_translator.SetSecondLanguage("EN"));

  EXPECT_FALSE(m_translator.SetValueText("NAME", "x", nullptr));
  // ID can be written but not read back by GetValue under that name; GetKeyValue is the way to get
  // it.
  ASSERT_TRUE(m_translator.SetValueText("ID", "STD", nullptr));
  EXPECT_EQ(m_translator.GetKeyValue(nullptr).GetText(), "STD");
  CVariant value;
  EXPECT_FALSE(m_translator.GetValue("ID", value, nullptr));
  // The empty path stands for the operator itself, so the variant carries a pointer to it.
  ASSERT_TRUE(m_translator.GetValue("", value, nullptr));
  EXPECT_EQ(value.GetObject(), &m_translator);
  EXPECT_EQ(m_translator.GetValueText("TYPE", nullptr, nullptr), "");
  // A clone shares the table but not the ID or the context flag.
  m_translator.SetContextFlag(true);
  // The clone points to the same table object, so the table must outlive both translators.
  std::unique_ptr<IQNObject> clone(m_translator.Clone());
  auto* cloned = dynamic_cast<COpTranslator*>(clone.get());
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->GetStringTable(), m_table.get());
  EXPECT_EQ(cloned->GetId(), "");
  EXPECT_FALSE(cloned->GetContextFlag());
}

// --- COpTextReplacer ---

TEST_F(QNOperatorsTest, TextReplacerTranslatesReplacesAndEscapes) {
  CCFGDataContainer data("PUMP_1");
  ASSERT_TRUE(data.SetValueText("NAME", "P<1>", nullptr));
  // The attribute is handed to data and not deleted here. Its place below data matters, because
  // the operator takes the value for ($NAME$) from the configuration data around the attribute it
  // is given.
  auto* attribute = new CQNAttribute();
  ASSERT_TRUE(data.AddChild("LABEL", attribute));

  COpTextReplacer op;
  ASSERT_TRUE(op.SetStringTable(m_table.get()));
  // The constructor arguments are the opening and closing marks of a placeholder. The operator
  // takes the replacer over, so the test does not delete it.
  auto* replacer = new CQNStdTextReplacer("($", "$)");
  // The pointer is converted to IReplaceText before it becomes a void pointer. The receiver sees
  // an untyped address and can only cast it back to the same type it was made from; with a base
  // class at another offset a direct cast would give the wrong address.
  ASSERT_TRUE(op.SetValue("TEXTREPLACER", CVariant(static_cast<void*>(static_cast<IReplaceText*>(replacer))),
                          nullptr));
  EXPECT_EQ(op.GetTextReplacer(), replacer);

  CVariant result;
  // The value P<1> is inserted before the escaping, so its angle brackets come out escaped too.
  EXPECT_TRUE(op.Transform(CVariant("Name: ($NAME$)"), result, nullptr, attribute));
  EXPECT_EQ(result.GetText(), "Name: P&amp;lt;1&amp;gt;");
  // Without the translate flag a key stays a key; with it the text is translated first.
  EXPECT_TRUE(op.Transform(CVariant("LABEL"), result, nullptr, attribute));
  EXPECT_EQ(result.GetText(), "LABEL");
  // Translation has to come before replacement: LABEL itself has no placeholder, but its English
  // text Type ($NAME$) does.
  op.SetTranslateFlag(true);
  COperatorsTestContext english("EN", nullptr);
  EXPECT_TRUE(op.Transform(CVariant("LABEL"), result, &english, attribute));
  EXPECT_EQ(result.GetText(), "Type P&amp;lt;1&amp;gt;");

  struct Case {
    int kind;
    const char* expected;
  };
  // Kinds run without object: the replacer keeps the configuration data of its last run.
  for (const Case& row : {Case{kOperatorKindTrans, "Typ ($NAME$)"},
                          Case{kOperatorKindTransEscaped, "Typ P&amp;lt;1&amp;gt;"}}) {
    SCOPED_TRACE(row.kind);
    // The unescaped kind translates and leaves the placeholder standing, while the escaped kind
    // also expands it. No context is passed, so the German text is used.
    EXPECT_TRUE(op.TransformForKind(&row.kind, CVariant("LABEL"), result, nullptr, nullptr));
    EXPECT_EQ(result.GetText(), row.expected);
  }
  // "TRANS_A" is no kind of the text replacer: the result stays as it was.
  CVariant kept("kept");
  EXPECT_TRUE(op.TransformForKind(&kOperatorKindTransContext, CVariant("LABEL"), kept, nullptr, attribute));
  EXPECT_EQ(kept.GetText(), "kept");
  // As with the translator, an unsupported kind is reported as false when there is no separate
  // result to leave alone.
  EXPECT_FALSE(op.TransformForKindInPlace(&kOperatorKindTransContext, kept, nullptr, attribute));

  CVariant value("($NAME$)");
  EXPECT_TRUE(op.TransformInPlace(value, nullptr, attribute));
  EXPECT_EQ(value.GetText(), "P&amp;lt;1&amp;gt;");

  COpTextReplacer bare;
  // Without a replacer and a string table the text passes through with its placeholder intact.
  EXPECT_TRUE(bare.Transform(CVariant("($NAME$)"), result, nullptr, attribute));
  EXPECT_EQ(result.GetText(), "($NAME$)");
}

TEST_F(QNOperatorsTest, TextReplacerClonesShareTheReplacerSafely) {
  CCFGDataContainer data("PUMP_1");
  ASSERT_TRUE(data.SetValueText("NAME", "Pump", nullptr));
  auto* attribute = new CQNAttribute();
  ASSERT_TRUE(data.AddChild("LABEL", attribute));

  auto original = std::make_unique<COpTextReplacer>();
  ASSERT_TRUE(original->SetStringTable(m_table.get()));
  original->SetTranslateFlag(true);
  original->SetTextReplacer(new CQNStdTextReplacer("($", "$)"));
  // The clone takes over the translate flag and points to the same replacer, not to a copy of it.
  std::unique_ptr<IQNObject> clone(CQNObjectFactory::Instance().Clone(original.get()));
  auto* cloned = dynamic_cast<COpTextReplacer*>(clone.get());
  ASSERT_NE(cloned, nullptr);
  EXPECT_TRUE(cloned->GetTranslateFlag());
  EXPECT_EQ(cloned->GetTextReplacer(), original->GetTextReplacer());
  // The clone outlives the operator it came from and still expands.
  original.reset();
  CVariant result;
  EXPECT_TRUE(cloned->Transform(CVariant("LABEL"), result, nullptr, attribute));
  EXPECT_EQ(result.GetText(), "Typ Pump");
}

// --- COpFSReference ---

class QNOperatorsFileTest : public QNOperatorsTest {
protected:
  // The base SetUp comes first because the files, the dictionary and the database live in what it
  // prepares. The reference then gets its three helpers: the attribute holding the folder, the
  // translator that supplies the language and the finder that knows the search folders.
  void SetUp() override {
    QNOperatorsTest::SetUp();
    m_base = m_folder + "/base";
    WriteFile(m_base + "/docs/handbuch_DE.txt", "Inhalt");
    std::filesystem::create_directories(m_base + "/docs/sub");
    // This file lies beside the search folder base, not in it. It has to exist so that a refusal
    // in the path tests comes from the rule and not from a missing file.
    WriteFile(m_folder + "/secret.txt", "outside");
    ASSERT_TRUE(m_pathFinder.AddKeyToGroup("DEFAULT", m_base));
    ASSERT_TRUE(m_folderAttribute.SetValue("RAW", CVariant("\\docs\\"), nullptr));
    m_reference.SetFolderAttribute(&m_folderAttribute);
    m_reference.SetTranslator(&m_translator);
    m_reference.SetPathFinder(&m_pathFinder);
  }

  std::string m_base;
  CPathFinder m_pathFinder;
  CQNAttribute m_folderAttribute;
  // Declared last and so destroyed first, before the folder attribute and the finder whose
  // addresses it holds.
  COpFSReference m_reference;
};

TEST_F(QNOperatorsFileTest, BuildsTheLanguagePathAndSearchesItBelowTheFolders) {
  // With no finder there is no search, so the call answers false but still leaves the built path
  // in the result, where it can be compared.
  m_reference.SetPathFinder(nullptr);
  CVariant result;
  // Folder without its backslashes, one backslash, the name with the language code.
  EXPECT_FALSE(m_reference.Transform(CVariant("handbuch_%lang%.txt"), result, nullptr, nullptr));
  EXPECT_EQ(result.GetText(), "docs\\handbuch_DE.txt");
  // The language mark is recognised in upper case as well.
  EXPECT_FALSE(m_reference.Transform(CVariant("x_%LANG%"), result, nullptr, nullptr));
  EXPECT_EQ(result.GetText(), "docs\\x_DE");

  m_reference.SetPathFinder(&m_pathFinder);
  const CLunexStringList* noExtensions = nullptr;
  CLunexStringList textFiles;
  textFiles.Add("txt");
  struct Case {
    const char* name;
    const CLunexStringList* extensions;
    bool found;
  };
  // The second row has no ending and is found by trying the extension list. The third climbs out
  // of sub but stays inside docs, so it is allowed. The last names a file that does not exist.
  for (const Case& row :
       {Case{"handbuch_%lang%.txt", noExtensions, true}, Case{"handbuch_DE", &textFiles, true},
        Case{"sub/../handbuch_DE.txt", noExtensions, true}, Case{"handbuch_EN.txt", noExtensions, false}}) {
    SCOPED_TRACE(row.name);
    // Set anew for each row; a null list also removes the one from the row before.
    m_reference.SetFileExtensions(row.extensions);
    EXPECT_EQ(m_reference.Transform(CVariant(row.name), result, nullptr, nullptr), row.found);
    if (row.found) {
      EXPECT_TRUE(SameFile(result.GetText(), m_base + "/docs/handbuch_DE.txt"));
    }
  }
  // Without a folder attribute only the translation is left.
  COpFSReference noFolder;
  noFolder.SetTranslator(&m_translator);
  // The answer is false because no file was found, yet the result holds the translated text.
  EXPECT_FALSE(noFolder.Transform(CVariant("PUMP"), result, nullptr, nullptr));
  EXPECT_EQ(result.GetText(), "Pumpe");
}

TEST_F(QNOperatorsFileTest, PathsFromDataNeverLeaveTheSearchFolders) {
  CVariant result;
  // Two steps up from base/docs lead exactly to the existing secret.txt. The refused name is
  // returned as it was given, without the folder in front.
  EXPECT_FALSE(m_reference.Transform(CVariant("..\\..\\secret.txt"), result, nullptr, nullptr));
  EXPECT_EQ(result.GetText(), "..\\..\\secret.txt");
  EXPECT_NE(Log().find("leaves the search folders"), std::string::npos);
  // The same target written with forward slashes and handled in place must be refused too.
  CVariant value("../../secret.txt");
  EXPECT_FALSE(m_reference.TransformInPlace(value, nullptr, nullptr));

  // A folder that climbs is refused just the same; an absolute name is taken below the folders.
  CQNAttribute climbing;
  ASSERT_TRUE(climbing.SetValue("RAW", CVariant("..\\"), nullptr));
  m_reference.SetFolderAttribute(&climbing);
  // Here the name is harmless and the folder does the climbing, so the check has to cover the
  // joined path and not just the name.
  EXPECT_FALSE(m_reference.Transform(CVariant("secret.txt"), result, nullptr, nullptr));
  CQNAttribute none;
  ASSERT_TRUE(none.SetValue("RAW", CVariant(""), nullptr));
  // An empty folder puts nothing in front of the name, so it is the operator that has to remove
  // the leading slash of the absolute path.
  m_reference.SetFolderAttribute(&none);
  const CLunexString absolute = m_folder + "/secret.txt";
  EXPECT_FALSE(m_reference.Transform(CVariant(absolute), result, nullptr, nullptr));
  EXPECT_NE(result.GetText().front(), '/');

  // The attribute reads no file outside either.
  CQNAttribute document;
  ASSERT_TRUE(document.SetValue("RAW", CVariant("..\\..\\secret.txt"), nullptr));
  m_reference.SetFolderAttribute(&m_folderAttribute);
  // The attribute delegates to the reference, so CONTENT fails when the path is refused and
  // nothing is read.
  ASSERT_TRUE(document.SetOperator(&m_reference));
  EXPECT_FALSE(document.GetValue("CONTENT", result, nullptr));
}

TEST_F(QNOperatorsFileTest, AttributeFilePathsContentAndWebAlias) {
  // AddAlias is static, so the entry is not tied to m_reference and remains after this test.
  ASSERT_TRUE(COpFSReference::AddAlias("/web/docs/", m_base + "/docs/"));
  CQNAttribute document;
  ASSERT_TRUE(document.SetValue("RAW", CVariant("handbuch_%lang%.txt"), nullptr));
  ASSERT_TRUE(document.SetOperator(&m_reference));

  CVariant value;
  // VALUE goes through the alias: the disk folder is replaced by /web/docs/ and the rest of the
  // path is put in lower case, so DE becomes de.
  ASSERT_TRUE(document.GetValue("VALUE", value, nullptr));
  EXPECT_EQ(value.GetText(), "/web/docs/handbuch_de.txt");
  // ABSPATH and CONTENT use the path on disk and leave the alias setting as it was.
  ASSERT_TRUE(document.GetValue("ABSPATH", value, nullptr));
  EXPECT_TRUE(SameFile(value.GetText(), m_base + "/docs/handbuch_DE.txt"));
  EXPECT_TRUE(m_reference.IsAliasEnabled());
  ASSERT_TRUE(document.GetValue("CONTENT", value, nullptr));
  EXPECT_EQ(value.GetType(), CVariant::kTypeString);
  EXPECT_EQ(value.GetText(), "Inhalt");
  // FILENAME gives the stored name with its language mark still in it, not the name of the file
  // that was found.
  ASSERT_TRUE(document.GetValue("FILENAME", value, nullptr));
  EXPECT_EQ(value.GetText(), "handbuch_%lang%.txt");

  CQNAttribute plain;
  // Without an operator the attribute has no way to a file, and a translator as operator does not
  // provide one either.
  EXPECT_FALSE(plain.GetValue("CONTENT", value, nullptr));
  ASSERT_TRUE(plain.SetOperator(&m_translator));
  EXPECT_FALSE(plain.GetValue("ABSPATH", value, nullptr));
}

// Needs no fixture because the alias functions are static and work on text alone; none of these
// paths has to exist.
TEST(COpFSReferenceAliasTest, AliasFoundWithoutLetterCase) {
  ASSERT_TRUE(COpFSReference::AddAlias("/cat/", "C:\\Catalog\\Docs\\"));
  // Both parts are required: an empty alias or an empty folder is refused.
  EXPECT_FALSE(COpFSReference::AddAlias("", "C:\\x\\"));
  EXPECT_FALSE(COpFSReference::AddAlias("/x/", ""));
  struct Case {
    const char* path;
    bool applied;
    const char* expected;
  };
  // A match ignores letter case, swaps the folder for the alias, turns backslashes into slashes
  // and lowers the rest. Without a match the path keeps its original spelling, including its case.
  const std::vector<Case> cases = {
      {"c:\\CATALOG\\docs\\Sub\\A.PDF", true, "/cat/sub/a.pdf"},
      {"C:\\Catalog\\Docs\\x.txt", true, "/cat/x.txt"},
      {"C:\\Catalog\\Other\\x.txt", false, "C:\\Catalog\\Other\\x.txt"},
      {"\\x.txt", false, "\\x.txt"},
      {"nothing", false, "nothing"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.path);
    CLunexString path = row.path;
    EXPECT_EQ(COpFSReference::ApplyAlias(path), row.applied);
    EXPECT_EQ(path, row.expected);
  }
}

TEST_F(QNOperatorsFileTest, ReferencePathsAndExtensionLists) {
  CVariant value;
  // What follows PATH is passed on to the folder attribute, so RAW reads its stored folder. PATH
  // alone and the empty path have no answer.
  ASSERT_TRUE(m_reference.GetValue("PATH.RAW", value, nullptr));
  EXPECT_EQ(value.GetText(), "\\docs\\");
  EXPECT_EQ(m_reference.GetValueText("PATH.RAW", nullptr, nullptr), "\\docs\\");
  EXPECT_FALSE(m_reference.GetValue("PATH", value, nullptr));
  EXPECT_FALSE(m_reference.GetValue("", value, nullptr));
  EXPECT_EQ(m_reference.GetKeyValue(nullptr).GetText(), "\\docs\\");
  // Writing takes the same route and changes the folder attribute itself, not a copy inside the
  // reference.
  ASSERT_TRUE(m_reference.SetValueText("PATH.RAW", "\\manuals\\", nullptr));
  EXPECT_EQ(m_folderAttribute.GetValueText("RAW", nullptr, nullptr), "\\manuals\\");

  EXPECT_EQ(m_reference.GetValueText("ALIASENABLED", nullptr, nullptr), "true");
  ASSERT_TRUE(m_reference.SetValue("ALIASENABLED", CVariant(false), nullptr));
  ASSERT_TRUE(m_reference.GetValue("ALIASENABLED", value, nullptr));
  EXPECT_EQ(value.GetType(), CVariant::kTypeBool);
  EXPECT_FALSE(value.ToBool());

  // Setting extensions from text needs a list, and never changes a shared one.
  EXPECT_FALSE(m_reference.SetValueText("FILEEXTS", "pdf,doc", nullptr));
  CLunexStringList shared;
  shared.Add("txt");
  // The list travels as an untyped pointer and is borrowed: reading FILEEXTS gives back the same
  // address.
  ASSERT_TRUE(m_reference.SetValue("FILEEXTS", CVariant(static_cast<void*>(&shared)), nullptr));
  ASSERT_TRUE(m_reference.GetValue("FILEEXTS", value, nullptr));
  EXPECT_EQ(value.GetPointer(), &shared);
  // From here on the reference works with a list of its own, split at the comma, and the borrowed
  // list keeps its single entry.
  ASSERT_TRUE(m_reference.SetValueText("FILEEXTS", "pdf,doc", nullptr));
  CLunexStringList list;
  ASSERT_TRUE(m_reference.GetValueList("FILEEXTS", nullptr, list, nullptr));
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list[1], "doc");
  ASSERT_EQ(shared.GetSize(), 1);
  EXPECT_EQ(shared[0], "txt");
}

// --- COpDereferencer ---

TEST_F(QNOperatorsTest, DereferencerReadsTheNamedObjectsValue) {
  CQNContainer pump;
  ASSERT_TRUE(pump.SetValue("POWER", CVariant(5.5), nullptr));
  CQNContainer page;
  ASSERT_TRUE(page.SetValue("TITLE", CVariant("Page"), nullptr));
  // The contexts hold plain pointers to the two containers, so the containers are declared first
  // and outlive them.
  CContextInfo context;
  context.ObjectRef("PUMP") = &pump;
  context.ObjectRef("CONTAINER") = &page;
  CContextInfo fallback;
  fallback.ObjectRef("MOTOR") = &pump;

  COpDereferencer op;
  // The fallback is asked when the given context does not know the name, and also when no context
  // is given.
  op.SetFallbackContext(&fallback);
  struct Case {
    const char* reference;
    IQNContext* context;
    bool answer;
    const char* expected;
  };
  // The part before the first dot names an object and the rest is a path inside it. An empty name,
  // as in .TITLE, stands for the object registered as CONTAINER. An unknown object and an unknown
  // path both answer false.
  const std::vector<Case> cases = {
      {"PUMP.POWER", &context, true, "5.5"},  {".TITLE", &context, true, "Page"},
      {"MOTOR.POWER", &context, true, "5.5"}, {"MOTOR.POWER", nullptr, true, "5.5"},
      {"PUMP.POWER", nullptr, false, ""},     {"NOBODY.POWER", &context, false, ""},
      {"PUMP.NOTHING", &context, false, ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.reference);
    CVariant result;
    EXPECT_EQ(op.Transform(CVariant(row.reference), result, row.context, nullptr), row.answer);
    if (row.answer) {
      EXPECT_EQ(TextOf(result), row.expected);
    }
  }
  CVariant value("PUMP.POWER");
  EXPECT_TRUE(op.TransformInPlace(value, &context, nullptr));
  // The reference text is replaced by the number itself, so the value is read as a double and not
  // as text.
  EXPECT_DOUBLE_EQ(value.ToDouble(), 5.5);

  EXPECT_EQ(op.GetKeyValue(nullptr).ToInt(), 53);
  EXPECT_FALSE(op.GetValue("", value, nullptr));
  EXPECT_FALSE(op.GetValue("TYPE", value, nullptr));
  // GetValueCopy has no success flag to return; for a path without an answer it yields a string
  // variant.
  EXPECT_EQ(op.GetValueCopy("TYPE", nullptr).GetType(), CVariant::kTypeString);
}

TEST_F(QNOperatorsTest, DereferencerStopsAReferenceToItself) {
  // Declared before page so that it outlives the attribute in page that points to it.
  COpDereferencer op;
  CQNContainer page;
  auto* looping = new CQNAttribute();
  // The empty object name leads to CONTAINER, which is page, and SELF.VALUE is this attribute's
  // own value. Each read therefore starts the next one, until the nesting limit stops the chain
  // and the failure travels back to the first call.
  ASSERT_TRUE(looping->SetValue("RAW", CVariant(".SELF.VALUE"), nullptr));
  ASSERT_TRUE(looping->SetOperator(&op));
  ASSERT_TRUE(page.AddChild("SELF", looping));
  CContextInfo context;
  context.ObjectRef("CONTAINER") = &page;
  CVariant value;
  EXPECT_FALSE(looping->GetValue("VALUE", value, &context));
  EXPECT_NE(Log().find("nests deeper than"), std::string::npos);
}

// --- COpTechvalue ---

class QNOperatorsUnitTest : public QNOperatorsTest {
protected:
  // The database and the unit servers must be ready before the ID is set, since the tests expect
  // the units of profile LEN_P from then on.
  void SetUp() override {
    QNOperatorsTest::SetUp();
    ASSERT_TRUE(m_op.SetValueText("ID", "LEN_P", nullptr));
  }
  COpTechvalue m_op;
};

TEST_F(QNOperatorsUnitTest, ProfilePathsAndUnitFields) {
  // The profile marks mm as its SI default, and that is the unit in use before any other is
  // chosen.
  EXPECT_EQ(m_op.GetUnit(), "mm");
  struct Case {
    const char* path;
    bool answer;
    const char* expected;
  };
  // Units in profile order: mm, cm, m, in; factors from the dimension table.
  const std::vector<Case> cases = {
      {"ID", true, "LEN_P"},
      {"TYPE", true, "54"},
      {"BASEUNIT", true, "mm"},
      {"UNIT", true, "mm"},
      {"SIZE", true, "4"},
      {"UNITS.SIZE", true, "4"},
      {"UNITIDS", true, "mm=mm|cm=cm|m=m|in=in"},
      {"UNITS.2.CVTFAK", true, "1"},
      {"UNITS.1.CVTFAK", true, "0.01"},
      {"UNITS.3.ID", true, "in"},
      {"UNITS.0.CVTCONST", true, "0"},
      {"UNITS.x.CVTFAK", false, ""},
      {"UNITS.-1.ID", false, ""},
      {"UNITS.4.ID", false, ""},
      {"NOTHING", false, ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.path);
    CVariant value;
    EXPECT_EQ(m_op.GetValue(row.path, value, nullptr), row.answer);
    // Where GetValue answers false, the text form yields an empty text, so one expected column
    // serves both calls.
    EXPECT_EQ(m_op.GetValueText(row.path, nullptr, nullptr), row.expected);
  }
  ASSERT_TRUE(m_op.SetValueText("STOPATH", "PUMP.HEAD", nullptr));
  EXPECT_EQ(m_op.GetValueText("STOPATH", nullptr, nullptr), "PUMP.HEAD");

  // The unit texts come from the unit-profile server's translator.
  CQNSUnitProfileServer::Instance().SetUnitTranslator(&m_translator);
  EXPECT_EQ(m_op.GetValueText("UNITS", nullptr, nullptr), "mm=mm|cm=cm|m=m|in=Zoll");

  // The unit paths of an attribute reach the operator.
  CQNAttribute length;
  ASSERT_TRUE(length.SetOperator(&m_op));
  // The attribute passes unit paths on to its operator, with or without the OPERATOR prefix.
  EXPECT_EQ(length.GetValueText("UNITS.2.CVTFAK", nullptr, nullptr), "1");
  EXPECT_EQ(length.GetValueText("OPERATOR.UNITS.3.ID", nullptr, nullptr), "in");
  EXPECT_EQ(length.GetValueText("PROFILEID", nullptr, nullptr), "LEN_P");
}

TEST_F(QNOperatorsUnitTest, ConversionsAndFormatting) {
  // 2 in = 0.0508 m = 50.8 mm.
  EXPECT_NEAR(m_op.ToBaseUnit(2.0, "in"), 50.8, 1e-9);
  // Two bases are in play. ToBaseUnit and FromBaseUnit use the profile's base mm: 50.8 * 0.001 /
  // 0.01 = 5.08 cm. The ByFactor pair uses the dimension's base m: 2 * 0.0254 = 0.0508, and 1 /
  // 0.01 = 100.
  EXPECT_NEAR(m_op.FromBaseUnit(50.8, "cm"), 5.08, 1e-9);
  EXPECT_NEAR(m_op.ToBaseByFactor(2.0, "in"), 0.0508, 1e-12);
  EXPECT_NEAR(m_op.FromBaseByFactor(1.0, "cm"), 100.0, 1e-9);

  CLunexString text;
  // The default format object stands for the unit's format in the profile.
  EXPECT_TRUE(m_op.FormatValue(CVariant(25.4), "in", text, &CFormatStd::Instance()));
  EXPECT_EQ(text, "1.000");
  EXPECT_TRUE(m_op.FormatValue(CVariant(25.4), "in", text, nullptr));
  EXPECT_EQ(text, "1");
  CFormatString oneDecimal("%.1f");
  // A format other than the default object takes precedence over the profile: 1500 mm is 1.5 m and
  // is printed with one decimal instead of two.
  EXPECT_TRUE(m_op.FormatValue(CVariant(1500.0), "m", text, &oneDecimal));
  EXPECT_EQ(text, "1.5");

  // Switching the system selects the unit that the profile marks as default for it, in for US and
  // mm for SI.
  m_op.ChangeUnitSystem("US");
  EXPECT_EQ(m_op.GetUnit(), "in");
  m_op.ChangeUnitSystem("SI");
  EXPECT_EQ(m_op.GetUnit(), "mm");

  CVariant result("kept");
  CContextInfo context;
  // With a context the call succeeds but leaves the result alone; without one it copies the
  // source. The caller therefore cannot take true to mean that the result was written.
  EXPECT_TRUE(m_op.Transform(CVariant(3.0), result, &context, nullptr));
  EXPECT_EQ(result.GetText(), "kept");
  EXPECT_TRUE(m_op.Transform(CVariant(3.0), result, nullptr, nullptr));
  EXPECT_DOUBLE_EQ(result.ToDouble(), 3.0);
  EXPECT_FALSE(m_op.TransformInPlace(result, nullptr, nullptr));
}

TEST_F(QNOperatorsUnitTest, DimensionObjectTakesTheUnitServersPlace) {
  CQNDimension dimension;
  // The inch factor 0.025 differs on purpose from the database's 0.0254, so the results show which
  // source was used.
  for (const auto& [unit, factor] :
       std::vector<std::pair<const char*, double>>{{"mm", 0.001}, {"in", 0.025}}) {
    auto* entry = new CQNContainer();
    ASSERT_TRUE(entry->SetValue("CVTFAK", CVariant(factor), nullptr));
    ASSERT_TRUE(entry->SetValue("CVTCONST", CVariant(0.0), nullptr));
    ASSERT_TRUE(dimension.AddChild(unit, entry));
  }
  // Without the dimension the factors cannot be set through the unit paths.
  EXPECT_FALSE(m_op.SetValue("UNITS.3.CVTFAK", CVariant(0.03), nullptr));
  m_op.SetDimension(&dimension);
  // 2 * 0.025 / 0.001 = 50, where the database factor would give 50.8.
  EXPECT_NEAR(m_op.ToBaseUnit(2.0, "in"), 50.0, 1e-9);
  EXPECT_EQ(m_op.GetValueText("UNITS.3.CVTFAK", nullptr, nullptr), "0.025");
  ASSERT_TRUE(m_op.SetValue("UNITS.3.CVTFAK", CVariant(0.03), nullptr));
  EXPECT_NEAR(m_op.ToBaseByFactor(1.0, "in"), 0.03, 1e-12);
  ASSERT_TRUE(m_op.SetValueText("UNITS.3.CVTCONST", "1", nullptr));
  // The constant is added before the factor is applied: (1 + 1) * 0.03 = 0.06.
  EXPECT_NEAR(m_op.ToBaseByFactor(1.0, "in"), 0.06, 1e-12);
  // Other fields go to the unit object itself.
  ASSERT_TRUE(m_op.SetValueText("UNITS.1.ID", "dm", nullptr));
  EXPECT_EQ(m_op.GetValueText("UNITS.1.ID", nullptr, nullptr), "dm");
}

TEST_F(QNOperatorsUnitTest, IteratorWalksTheLoadedUnits) {
  // A profile set while a unit is given is not read yet: nothing to walk.
  COpTechvalue unread;
  // The order of the two calls matters: because a unit is already given, setting the ID afterwards
  // does not load the profile, and cm stays in use with a count of 0.
  ASSERT_TRUE(unread.SetValueText("UNIT", "cm", nullptr));
  ASSERT_TRUE(unread.SetValueText("ID", "LEN_P_OTHER", nullptr));
  EXPECT_EQ(unread.GetUnit(), "cm");
  EXPECT_EQ(unread.GetCount(), 0);
  std::unique_ptr<IIterator> empty(unread.CreateIterator());
  EXPECT_TRUE(empty->IsEnd());
  // On an empty list First answers false, so a loop in the form used below does not run at all.
  EXPECT_FALSE(empty->First());

  EXPECT_EQ(m_op.GetCount(), 4);
  std::unique_ptr<IIterator> units(m_op.CreateIterator());
  std::vector<std::string> seen;
  // First and Next report whether a unit is current, which lets one flag drive the loop. After the
  // last unit Next answers false and the iterator stands at its end.
  for (bool more = units->First(); more; more = units->Next())
    seen.push_back(units->GetValueText("ID", nullptr));
  EXPECT_EQ(seen, (std::vector<std::string>{"mm", "cm", "m", "in"}));
  EXPECT_TRUE(units->IsEnd());
  // Returns from the end to the first unit, so the iterator can be used again after a full walk.
  ASSERT_TRUE(units->First());
  ASSERT_TRUE(units->GoTo(2));
  // A refused move leaves the position where it was, as the next line still reads m.
  EXPECT_FALSE(units->GoTo(2));
  EXPECT_EQ(units->GetValueText("ID", &CFormatStd::Instance()), "m");
  ASSERT_TRUE(units->Previous());
  EXPECT_EQ(units->GetValueText("CVTFAK", nullptr), "0.01");
  ASSERT_TRUE(units->Last());
  EXPECT_EQ(units->GetValueText("ID", nullptr), "in");
}

// --- Attributes with operators ---

TEST_F(QNOperatorsTest, AttributeReadsItsValueThroughTheOperator) {
  // Makes VALUE use the member name from the context, so the rows can tell it apart from TRANS,
  // which ignores the flag.
  m_translator.SetContextFlag(true);
  CQNAttribute attribute;
  ASSERT_TRUE(attribute.SetValue("RAW", CVariant("AMP"), nullptr));
  ASSERT_TRUE(attribute.SetOperator(&m_translator));
  COperatorsTestContext head("EN", "HEAD");
  struct Case {
    const char* path;
    IQNContext* context;
    const char* expected;
  };
  // The same stored key is read in several ways. With the HEAD context the lookup is for
  // AMP___HEAD, which has no entry, so the key itself comes back. TRANS gives the unescaped text,
  // and RAW bypasses the operator.
  const std::vector<Case> cases = {
      {"VALUE", nullptr, "A &amp; B &amp;lt;x&amp;gt;"},
      {"VALUE", &head, "AMP___HEAD"},
      {"TRANS", nullptr, "A & B <x>"},
      {"TRANS_A", &head, "AMP___HEAD"},
      {"RAW", &head, "AMP"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.path);
    CVariant value;
    ASSERT_TRUE(attribute.GetValue(row.path, value, row.context));
    EXPECT_EQ(value.GetText(), row.expected);
  }
  ASSERT_TRUE(attribute.SetValue("RAW", CVariant("PUMP"), nullptr));
  CVariant value;
  // PUMP___HEAD does have an entry, so the same path now gives its English text.
  ASSERT_TRUE(attribute.GetValue("TRANS_A", value, &head));
  EXPECT_EQ(value.GetText(), "pump head");
}

}  // namespace
