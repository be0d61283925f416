// RuntimeBuiltinsTest.cpp - script timers, the unit system and language of a session, the
// translation built-ins and catalogue objects created and commanded from scripts.
#include "script/builtins/RuntimeBuiltins.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/store/CQNSStore.h"
#include "script/builtins/TimerBuiltins.h"
#include "script/tests/BuiltinsRunFixture.h"
#include "script/tests/BuiltinsTestHost.h"

namespace {

using namespace std::chrono_literals;

class RuntimeBuiltinsTest : public CBuiltinsRunFixture<::testing::Test> {
protected:
  void TearDown() override {
    QNB::StopScriptTimers();
    CBuiltinsRunFixture::TearDown();
  }
  // A store text read under the server lock, as a request would: timer scripts write the store
  // on the timer thread.
  std::string Locked(const char* path) {
    std::lock_guard<std::mutex> guard(m_host.m_serverLock);
    CLunexString text;
    (void)CQNSStore::GetString(path, text);
    return text;
  }
  // Waits (bounded) until the store text at the path is what the predicate wants.
  template <class TPredicate>
  bool WaitFor(const char* path, TPredicate wanted) {
    for (int round = 0; round < 200; ++round) {
      if (wanted(Locked(path))) return true;
      std::this_thread::sleep_for(25ms);
    }
    return false;
  }

  CBuiltinsTestHost m_host{m_folder.Str("")};
};

// The timer script "T" appends one "x" to BT.TICKS under the session path of the script that
// set the timer.
constexpr const char kTickScript[] =
    "#mode(ecma)\nsetstring(\"TICKS\", \"BT\", getstring(\"TICKS\", \"BT\") + \"x\");\n";

TEST_F(RuntimeBuiltinsTest, APeriodicTimerRunsUntilKilled) {
  m_folder.Write("scripts/T.b", kTickScript);
  const std::string id = Run("echo setTimer(50, \"T\");", "S1");
  ASSERT_NE(id, "0");
  EXPECT_EQ(QNB::GetScriptTimerTableSize(), 1U);
  EXPECT_TRUE(WaitFor("S1.BT.TICKS", [](const std::string& ticks) { return ticks.size() >= 3; }));
  EXPECT_EQ(Run("echo killTimer(" + id + "), killTimer(" + id + ") != 0;"), "01");
  EXPECT_EQ(QNB::GetScriptTimerTableSize(), 0U);
  // A callback that had looked its record up before the kill may still end; after that nothing.
  std::this_thread::sleep_for(300ms);
  const std::string settled = Locked("S1.BT.TICKS");
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Locked("S1.BT.TICKS"), settled);
}

TEST_F(RuntimeBuiltinsTest, AOneShotTimerRunsOnceAndHasNoEntry) {
  m_folder.Write("scripts/T.b", kTickScript);
  const std::string id = Run("echo setTimer(100, \"T\", true);", "S1");
  ASSERT_NE(id, "0");
  EXPECT_EQ(QNB::GetScriptTimerTableSize(), 0U);
  EXPECT_TRUE(WaitFor("S1.BT.TICKS", [](const std::string& ticks) { return !ticks.empty(); }));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Locked("S1.BT.TICKS"), "x");
  // Fired and gone: the id names no timer any more.
  EXPECT_NE(Run("echo killTimer(" + id + ");"), "0");
}

// A timer whose time comes while a request holds the server lock waits for that request.
TEST_F(RuntimeBuiltinsTest, ATimerWaitsForTheRequestThatHoldsTheServerLock) {
  m_folder.Write("scripts/T.b",
                 "#mode(ecma)\nsetstring(\"ORDER\", \"BT\", getstring(\"ORDER\", \"BT\") + \"timer;\");\n");
  {
    std::lock_guard<std::mutex> request(m_host.m_serverLock);
    ASSERT_NE(Run("echo setTimer(100, \"T\", true);"), "0");
    // Long enough for the timer to be due; it must not run before the request ends.
    std::this_thread::sleep_for(400ms);
    (void)Run("setstring(\"ORDER\", \"BT\", getstring(\"ORDER\", \"BT\") + \"request;\");");
  }
  EXPECT_TRUE(WaitFor("BT.ORDER",
                      [](const std::string& order) { return order.find("timer;") != std::string::npos; }));
  EXPECT_EQ(Locked("BT.ORDER"), "request;timer;");
}

// The file times compare by kind; a kind in another case or a missing file gives -2.
TEST_F(RuntimeBuiltinsTest, CompareFileTimeOrdersTheTimesOfTheKind) {
  const std::string older = m_folder.Write("older.txt", "a");
  const std::string newer = m_folder.Write("newer.txt", "b");
  const auto now = std::filesystem::file_time_type::clock::now();
  std::filesystem::last_write_time(older, now - 1h);
  std::filesystem::last_write_time(newer, now);
  const auto compare = [&](const std::string& first, const char* kind, const std::string& second) {
    return Run("echo CompareFileTime(\"" + first + "\", \"" + kind + "\", \"" + second + "\", \"" + kind +
               "\");");
  };
  EXPECT_EQ(compare(older, "LAST_WRITE_TIME", newer), "-1");
  EXPECT_EQ(compare(newer, "LAST_WRITE_TIME", older), "1");
  EXPECT_EQ(compare(older, "LAST_WRITE_TIME", older), "0");
  EXPECT_EQ(compare(older, "Last_Write_Time", newer), "-2");
  EXPECT_EQ(compare(older, "CREATION_TIME", m_folder.Str("missing.txt")), "-2");
}

// Times within one second still compare by what lies below it.
TEST_F(RuntimeBuiltinsTest, CompareFileTimeSeesTheTimeBelowTheSecond) {
  const std::string earlier = m_folder.Write("earlier.txt", "a");
  const std::string later = m_folder.Write("later.txt", "b");
  const auto second =
      std::chrono::floor<std::chrono::seconds>(std::filesystem::file_time_type::clock::now()) - 1h;
  std::filesystem::last_write_time(earlier, second + 100ms);
  std::filesystem::last_write_time(later, second + 600ms);
  const auto compare = [&](const std::string& first, const std::string& other) {
    return Run("echo CompareFileTime(\"" + first + "\", \"LAST_WRITE_TIME\", \"" + other +
               "\", \"LAST_WRITE_TIME\");");
  };
  EXPECT_EQ(compare(earlier, later), "-1");
  EXPECT_EQ(compare(later, earlier), "1");
  EXPECT_EQ(compare(later, later), "0");
}

// A container that records the unit-system changes and commands it receives.
class CRecordingContainer final : public CQNContainer {
public:
  IQNObject* Clone() const override { return new CRecordingContainer(*this); }
  void ChangeUnitSystem(const CLunexString& unitSystem) override {
    m_unitSystems += unitSystem + ";";
    CQNContainer::ChangeUnitSystem(unitSystem);
  }
  bool Execute(const CLunexString& command, IQNContext* argument) override {
    m_commands += command;
    if (auto* info = dynamic_cast<CContextInfo*>(argument)) {
      m_commands += "(" + std::string(info->GetSession() != nullptr ? *info->GetSession() : "") + ":";
      for (const CVariant& value : info->GetValues()) m_commands += value.ToString() + ",";
      m_commands += ")";
    }
    m_commands += ";";
    return command != "FAIL";
  }
  std::string m_unitSystems;
  std::string m_commands;
};

// The current system is kept without converting; another one converts the session's objects.
// The name and the application's flag follow every non-empty call.
TEST_F(RuntimeBuiltinsTest, ChangeUnitSystemConvertsOnlyForAnotherSystem) {
  CRecordingContainer object;
  ASSERT_TRUE(CQNSStore::SetObject("S1.OBJ", &object, false, EStoreOwnership::Refer));
  ASSERT_TRUE(CQNSStore::SetString("S1.QNCURRENTMEASUREMENTSYSTEM", "SI"));
  EXPECT_EQ(Run("echo changeunitsystem(\"SI\"), changeunitsystem(\"\");", "S1"), "10");
  EXPECT_EQ(object.m_unitSystems, "");
  EXPECT_EQ(m_host.m_metric, 1);
  EXPECT_EQ(Run("echo changeunitsystem(\"US\"), getstring(\"QNCURRENTMEASUREMENTSYSTEM\", \"\");", "S1"),
            "1US");
  EXPECT_EQ(object.m_unitSystems, "US;");
  EXPECT_EQ(m_host.m_metric, 0);
  (void)CQNSStore::Remove("S1");
}

TEST_F(RuntimeBuiltinsTest, ExecuteHandsTheCommandAndArgumentsToTheObject) {
  CRecordingContainer object;
  ASSERT_TRUE(CQNSStore::SetObject("S1.OBJ", &object, false, EStoreOwnership::Refer));
  EXPECT_EQ(
      Run("echo execute(\"OBJ\", \"CLEAR\"), execute(\"OBJ\", \"BUILD\", \"a\", 2.5), "
          "execute(\"OBJ.PART\", \"UPDATE\"), execute(\"OBJ\", \"FAIL\"), execute(\"NONE\", \"CLEAR\");",
          "S1"),
      "11100");
  EXPECT_EQ(object.m_commands, "CLEAR;BUILD(S1:a,2.5,);PART.UPDATE;FAIL;");
  (void)CQNSStore::Remove("S1");
}

TEST_F(RuntimeBuiltinsTest, CreateObjectStoresBelowTheSession) {
  EXPECT_EQ(Run("echo createobject(\"\", \"C\", 47), createobject(\"SUB\", \"D\", 47), createobject(\"\", "
                "\"E\", 9999), "
                "\"|\", getstring(\"C.STO_SESSIONPATH\", \"\"), \"|\", getstring(\"SUB.D.STO_RELPATH\", "
                "\"\"), \"|\", "
                "checkexist(\"E\", \"\");",
                "S1"),
            "110|S1|SUB|0");
  IQNObject* created = nullptr;
  ASSERT_TRUE(CQNSStore::GetObject("S1.C", created));
  EXPECT_EQ(created->GetTypeId(), 47);
  (void)CQNSStore::Remove("S1");
}

TEST_F(RuntimeBuiltinsTest, CopyOperatorStoresTheSameObject) {
  EXPECT_EQ(Run("createobject(\"\", \"A\", 47); echo CopyOperator(\"A\", \"B\"), CopyOperator(\"A\", \"B\"), "
                "CopyOperator(\"X\", \"Y\"), CopyOperator(\"X\", \"A\");",
                "S1"),
            "1110");
  IQNObject* source = nullptr;
  IQNObject* target = nullptr;
  ASSERT_TRUE(CQNSStore::GetObject("S1.A", source));
  ASSERT_TRUE(CQNSStore::GetObject("S1.B", target));
  EXPECT_EQ(source, target);
  (void)CQNSStore::Remove("S1");
}

TEST_F(RuntimeBuiltinsTest, LanguageAndTranslationsGoThroughTheHost) {
  m_host.m_translations = {{"T", "Tee"}, {"A___V", "Value"}};
  EXPECT_EQ(
      Run("echo changelanguage(\"de\"), changelanguage(\"\"), getstring(\"QNCURRENTLANGUAGE\", \"\"), \"|\", "
          "TranslateEx(\"T\"), \"|\", translateEx(\"T\"), \"|\", translateEx(\"T\", false), \"|\", "
          "translateAttribute(\"T\", 0), \"|\", translateValue(\"A\", \"V\"), \"|\", translateValue(\"A\", "
          "\"V\", false);",
          "S1"),
      "10de|op:Tee|Tee|Tee/raw|op:Tee/raw|Value|Value/raw");
  EXPECT_EQ(m_host.m_language, "de");
}

TEST_F(RuntimeBuiltinsTest, HtmlToAsciiTurnsOnlyTheMarkerReferencesBack) {
  EXPECT_EQ(Run("echo HtmlToAscii(\"a&amp;#x24;b&amp;#x7e;c &amp;lt; &#x24; &amp;#x24\");", "S1"),
            "a$b~c &amp;lt; &#x24; &amp;#x24");
}

}  // namespace
