// CQuindleUIAppTest.cpp - start-up and shut-down of the application in this process: databases,
// switches, the user INI file, the firewall command and the exit status.
#include "host/app/CQuindleUIApp.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/IQNPDataServer.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/CIniFile.h"
#include "foundation/plugins/HostInterfaces.h"
#include "host/services/IQNHostServices.h"
#include "host/tests/HostTestSupport.h"
#include "platform/process/NamedMutex.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/plugins/PluginRootFactory.h"

namespace {

// Each test drives a real application object inside its own program folder. WriteInit puts the
// settings script there, ProgramFile names a program in the same folder, and the application built
// from that name finds init.ob, databases and INI files beside it. Tests that go through a table
// build a new CHostTestScope and, where start-up runs, a new application for each row.
class CQuindleUIAppTest : public ::testing::Test {
protected:
  // The program file of the application; only its folder matters.
  std::string ProgramFile() const { return m_folder.PathOf("mekasto"); }
  // init.ob with the settings, one "setstring(key, section, value);" line each.
  void WriteInit(const std::string& body) const { m_folder.Write("init.ob", "#mode(ecma)\n" + body); }

  CHostTestScope m_scope;
  CHostProgramFolder m_folder;
  // The initialiser reads m_folder, so the folder must stay declared above both environment
  // members. Members are built in declaration order and destroyed in reverse.
  CScopedEnvironment m_runtimeDir{"XDG_RUNTIME_DIR", m_folder.Path().c_str()};
  CScopedEnvironment m_configHome{"XDG_CONFIG_HOME", m_folder.Path().c_str()};
};

// Polls for a file a detached child writes.
std::string WaitForHostFile(const std::string& path, const std::string& expectedEnd) {
  // Gives up after 250 rounds of 20 ms, about five seconds plus the reads, and then returns the
  // last text read, so the caller's comparison shows what did arrive.
  std::string text;
  for (int i = 0; i < 250; ++i) {
    text = CHostProgramFolder::ReadHostFile(path);
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the expected end. Only the end is compared, since the child appends; an empty
    // expected end matches in the first round.
    if (text.size() >= expectedEnd.size() &&
        text.compare(text.size() - expectedEnd.size(), std::string::npos, expectedEnd) == 0) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return text;
}

// A failed InitInstance is still followed by ExitInstance, which supplies the process status. The
// rows also check that the message names the expanded connect string while the password or key
// stays out of both the log and stderr.
TEST_F(CQuindleUIAppTest, ADatabaseThatDoesNotOpenEndsStartUpWithStatusOne) {
  struct CDatabaseCase {
    const char* name;
    std::string connect;  // as the catalogue writes it
    std::string shown;    // in the message and the log line
    const char* secret;   // never in the log
    // Calls SetExitCode(7) between the failed start and ExitInstance.
    bool setExitCode;
    int status;
  };
  const std::string folder = m_folder.Path();
  // The first row uses $PROGDIR$ twice, so replacing just the first one would fail the text check.
  // The ODBC row keeps DSN and UID readable and masks only the PWD value. The KEYED row leaves the
  // shown text empty, which skips the exact comparison and leaves the prefix and secret checks.
  const CDatabaseCase cases[] = {
      {"DB1", "SQLITE;$PROGDIR$/missing/$PROGDIR$/x.db", "SQLITE;" + folder + "/missing/" + folder + "/x.db",
       nullptr, false, 1},
      {"ODBC1", "DSN=mekasto_no_such_source;UID=ann;PWD=s3cretPWD",
       "DSN=mekasto_no_such_source;UID=ann;PWD=***", "s3cretPWD", false, 1},
      {"KEYED", "SQLITE;$TEMP$/mekasto-none/a.db;KEY=k3yK3y", "", "k3yK3y", false, 1},
      // A code a script set wins over the failure.
      {"DB1", "SQLITE;$PROGDIR$/missing/x.db", "SQLITE;" + folder + "/missing/x.db", nullptr, true, 7},
  };
  for (const CDatabaseCase& row : cases) {
    SCOPED_TRACE(row.connect);
    CHostTestScope scope;
    // A setstring call stores its value under section, dot, key: NAME in section
    // CATALOG.DATABASE[0] becomes CATALOG.DATABASE[0].NAME.
    WriteInit(
        "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"
        "setstring(\"NAME\", \"CATALOG.DATABASE[0]\", \"" +
        std::string(row.name) +
        "\");\n"
        "setstring(\"CONNECT\", \"CATALOG.DATABASE[0]\", \"" +
        row.connect + "\");\n");
    m_folder.Write("RUN_CATALOG.b", "#mode(ecma)\nsetstring(\"RAN\", \"HT\", \"yes\");\n");
    // Status and errors live outside the inner block, so they can be checked after the application
    // has been destroyed.
    int status = -1;
    std::string errors;
    {
      CQuindleUIApp app{CLunexString(ProgramFile())};
      ::testing::internal::CaptureStderr();
      // The result is kept and not asserted here, because the stderr capture has to be ended
      // first; a test that returned early would leave it switched on.
      const bool started = app.InitInstance();
      errors = ::testing::internal::GetCapturedStderr();
      EXPECT_FALSE(started);
      // Must come before ExitInstance, which picks the status: with 7 set it returns 7, otherwise
      // the failed start gives 1.
      if (row.setExitCode) app.SetExitCode(7);
      status = app.ExitInstance();
    }
    EXPECT_EQ(status, row.status);
    EXPECT_FALSE(CQNSStore::Exists("HT.RAN")) << "no run script after a failed database";
    const std::string log = scope.LogText();
    if (!row.shown.empty()) {
      EXPECT_NE(errors.find("Error: no database connection: (" + row.shown + ")"), std::string::npos)
          << errors;
      EXPECT_NE(
          log.find("[Error: no database connection: " + std::string(row.name) + " (" + row.shown + ")]\n"),
          std::string::npos)
          << log;
    }
    // Also covers the KEYED row, whose exact text was skipped above. The opening bracket after the
    // database name shows that the connect string follows.
    EXPECT_NE(log.find("[Error: no database connection: " + std::string(row.name) + " ("), std::string::npos);
    // Rows without a secret hold a null pointer, which must not reach find.
    if (row.secret != nullptr) {
      EXPECT_EQ(log.find(row.secret), std::string::npos) << log;
      EXPECT_EQ(errors.find(row.secret), std::string::npos) << errors;
    }
  }
}

// Every row starts the application in batch mode with at most one extra setting, then reads all
// four switches.
TEST_F(CQuindleUIAppTest, SwitchesKeepTheirDefaultsUnlessTheCatalogueSetsThem) {
  struct CSwitchCase {
    const char* lines;
    bool evaluateConditions;
    bool discardPreviousXml;
    bool resizable;
    bool pantraXP;
  };
  // The first row is the baseline. No later row differs from it in more than one expected value,
  // so a setting that also moved another switch would be caught.
  const CSwitchCase cases[] = {
      {"", true, true, true, false},
      {"setstring(\"DISABLECONDITIONS\", \"CATALOG.CONFIG\", \"\");", true, true, true, false},
      {"setstring(\"DISABLECONDITIONS\", \"CATALOG.CONFIG\", \"yes\");", true, true, true, false},
      {"setstring(\"DISABLECONDITIONS\", \"CATALOG.CONFIG\", \"FALSE\");", false, true, true, false},
      {"setstring(\"KEEPPREVXML\", \"CATALOG\", \"TRUE\");", true, false, true, false},
      {"setstring(\"RESIZABLE\", \"CATALOG\", \"false\");", true, true, false, false},
      {"setstring(\"VERSION\", \"CATALOG.PANTRA\", \"xp\");", true, true, true, true},
  };
  for (const CSwitchCase& row : cases) {
    SCOPED_TRACE(row.lines);
    CHostTestScope scope;
    // The file is written before the application is built, because InitInstance is what runs it.
    WriteInit("setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n" + std::string(row.lines) + "\n");
    CQuindleUIApp app{CLunexString(ProgramFile())};
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.IsBatchMode());
    EXPECT_FALSE(app.StartUserInterface()) << "batch mode ends after start-up";
    EXPECT_EQ(app.IsConfigConditionsEvaluated(), row.evaluateConditions);
    EXPECT_EQ(app.IsDiscardPreviousXml(), row.discardPreviousXml);
    EXPECT_EQ(app.IsResizable(), row.resizable);
    EXPECT_EQ(app.IsPantraXP(), row.pantraXP);
    // A successful start with no exit code set ends with status 0.
    EXPECT_EQ(app.ExitInstance(), 0);
  }
}

// Objects read from a store file (a saved project) reach their shared operators through the
// current data server: start-up makes the application's the current one, and it is gone with it.
TEST_F(CQuindleUIAppTest, StartUpMakesItsDataServerTheCurrentOne) {
  WriteInit("setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n");
  {
    CQuindleUIApp app{CLunexString(ProgramFile())};
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.GetDataServer(), nullptr);
    // The cast turns the application's server into the interface pointer, so both sides of the
    // comparison have the same type.
    EXPECT_EQ(GetCurrentDataServer(), static_cast<IQNPDataServer*>(app.GetDataServer()));
    EXPECT_EQ(app.ExitInstance(), 0);
  }
  // Checked after ExitInstance and after the destructor, so the test does not fix which of the two
  // has to clear the pointer.
  EXPECT_EQ(GetCurrentDataServer(), nullptr);
}

// The headless main window: its settings, and the system browser opened on the start URL; a
// desktop without xdg-open is logged and the program runs on.
TEST_F(CQuindleUIAppTest, TheMainWindowOpensTheStartUrlAndLivesWithoutABrowser) {
  struct CWindowCase {
    const char* lines;
    const char* startUrl;
    int width;
    int height;
  };
  // Port 0 gives the same URL as no port at all, with 80 in it. START_URL replaces the whole
  // address, not just the page. Width and height are read separately: 1024 for one leaves the
  // other at 605.
  const CWindowCase cases[] = {
      {"", "http://127.0.0.1:80/pantra.php", 810, 605},
      {"setint(\"PORT\", \"CATALOG\", 0); setstring(\"WIDTH\", \"CATALOG\", \"1024\");",
       "http://127.0.0.1:80/pantra.php", 1024, 605},
      // A width or height that is no number is 0, which keeps the window's own size.
      {"setstring(\"START_URL\", \"CATALOG.UI\", \"http://example.test/p\"); "
       "setstring(\"HEIGHT\", \"CATALOG\", \"tall\");",
       "http://example.test/p", 810, 0},
  };
  // PATH names a folder that is not created here, so the search for xdg-open fails on every
  // machine and no real browser opens during the test. It stays in force for all rows.
  CScopedEnvironment noOpener{"PATH", m_folder.PathOf("no-programs").c_str()};
  for (const CWindowCase& row : cases) {
    SCOPED_TRACE(row.lines);
    CHostTestScope scope;
    // BATCHMODE is left out here, which is why StartUserInterface returns true below.
    WriteInit(std::string(row.lines) + "\n");
    CQuindleUIApp app{CLunexString(ProgramFile())};
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.StartUserInterface()) << "the event loop follows";
    EXPECT_EQ(app.GetStartUrl(), row.startUrl);
    EXPECT_EQ(app.GetMainWindowWidth(), row.width);
    EXPECT_EQ(app.GetMainWindowHeight(), row.height);
    EXPECT_NE(scope.LogText().find(std::string("[APP: no browser opened on ") + row.startUrl +
                                   ": xdg-open is not available]\n"),
              std::string::npos);
    EXPECT_EQ(app.ExitInstance(), 0);
  }
}

// Covers the life of the user INI file: copied from the template of the same name in the program
// folder, read for language and units, and written back with the language in use at the end.
TEST_F(CQuindleUIAppTest, TheUserIniFileComesFromItsTemplateAndKeepsTheLanguage) {
  struct CIniCase {
    const char* measurement;
    bool metric;
  };
  // Only the exact value "US" selects non-metric units. Lower-case "us", an empty value and "SI"
  // all leave the metric system on.
  const CIniCase cases[] = {{"US", false}, {"us", true}, {"SI", true}, {"", true}};
  for (const CIniCase& row : cases) {
    SCOPED_TRACE(row.measurement);
    CHostTestScope scope;
    // Each row must start without a user file, or the template is not used. The first row ends
    // with LanguageID=en and MeasurementID=US in user/cat.ini; if that stayed, the second row
    // would read "en" and non-metric units instead of its own template.
    std::filesystem::remove_all(m_folder.PathOf("user"));
    m_folder.Write("cat.ini",
                   "[LANGUAGES]\nLanguageID=de\nMeasurementID=" + std::string(row.measurement) + "\n");
    WriteInit(
        "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"
        "setstring(\"PATH\", \"CATALOG.INIFILE\", \"$PROGDIR$/user\");\n"
        "setstring(\"NAME\", \"CATALOG.INIFILE\", \"cat.ini\");\n"
        "setstring(\"ID\", \"CATALOG.DEFAULTLANGUAGE\", \"en\");\n");
    CQuindleUIApp app{CLunexString(ProgramFile())};
    ASSERT_TRUE(app.InitInstance());
    // The user folder was removed above, so start-up has to create the folder as well as the file.
    EXPECT_EQ(app.GetIniFilePath(), m_folder.PathOf("user/cat.ini"));
    EXPECT_EQ(app.IsMetricUnitSystem(), row.metric);
    EXPECT_EQ(app.GetCurrentLanguage(), "de") << "the user's language wins over the default";
    // Changes the language away from the template's "de", so that finding "en" in the user file
    // can only come from this call being saved.
    app.SetCurrentLanguage("en");
    EXPECT_EQ(app.ExitInstance(), 0);
    const std::string written = m_folder.Read("user/cat.ini");
    EXPECT_NE(written.find("LanguageID=en"), std::string::npos) << written;
    EXPECT_EQ(m_folder.Read("cat.ini").find("LanguageID=en"), std::string::npos) << "the template stays";
  }

  // Without a template the file is made empty; the default language is the start language.
  CHostTestScope scope;
  // With neither PATH nor NAME set the file is mekasto.ini. The cat.ini left over from the loop
  // has another name and plays no part, so the language is "en" and not its "de".
  WriteInit(
      "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"
      "setstring(\"ID\", \"CATALOG.DEFAULTLANGUAGE\", \"en\");\n");
  CQuindleUIApp app{CLunexString(ProgramFile())};
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(app.GetIniFilePath(), m_folder.PathOf("mekasto.ini"));
  EXPECT_EQ(app.GetCurrentLanguage(), "en");
  EXPECT_EQ(app.ExitInstance(), 0);
  const std::string written = m_folder.Read("mekasto.ini");
  // The file started empty, so the section header as well as the key must have been written by the
  // application.
  EXPECT_NE(written.find("[LANGUAGES]"), std::string::npos) << written;
  EXPECT_NE(written.find("LanguageID=en"), std::string::npos) << written;
}

// INI calls without a file name (readinistring("", ...)) read the user INI file once start-up
// has made it the profile, which it does only for a file named like an INI file.
TEST_F(CQuindleUIAppTest, TheUserIniFileIsTheProfileWhenNamedLikeOne) {
  struct CProfileCase {
    const char* name;
    bool isProfile;
  };
  // The ending is compared without regard to case, so CAT.INI counts as well. The file cat.cfg is
  // still the user INI file, but it does not become the profile.
  const CProfileCase cases[] = {{"cat.ini", true}, {"CAT.INI", true}, {"cat.cfg", false}};
  for (const CProfileCase& row : cases) {
    SCOPED_TRACE(row.name);
    CHostTestScope scope;
    // The value "de" differs from the fallback "none" used below, so the result tells whether the
    // file was really read.
    m_folder.Write(row.name, "[LANGUAGES]\nLanguageID=de\n");
    WriteInit(
        "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"
        "setstring(\"NAME\", \"CATALOG.INIFILE\", \"" +
        std::string(row.name) + "\");\n");
    {
      CQuindleUIApp app{CLunexString(ProgramFile())};
      ASSERT_TRUE(app.InitInstance());
      EXPECT_EQ(CRuntimeContext::Instance().GetProfilePath(),
                row.isProfile ? app.GetIniFilePath() : CLunexString());
      // An empty file name means the profile. For cat.cfg there is none, so the call returns its
      // fallback.
      EXPECT_EQ(CIniFile("", "LANGUAGES").GetString("LanguageID", "none"), row.isProfile ? "de" : "none");
      EXPECT_EQ(app.ExitInstance(), 0);
    }
    EXPECT_TRUE(CRuntimeContext::Instance().GetProfilePath().IsEmpty())
        << "the profile goes with the application";
  }
}

// One application serves all rows and gives a different path each time, so the path has to be
// worked out from the store on each call and not kept from the first one.
TEST_F(CQuindleUIAppTest, TheUserIniPathFollowsItsTwoSettings) {
  struct CIniPathCase {
    const char* path;  // "CATALOG.INIFILE.PATH"
    const char* name;  // "CATALOG.INIFILE.NAME"
    std::string expected;
  };
  const std::string folder = m_folder.Path();
  // A separator is added only where the folder lacks one: "/user" gains a slash, while "/Cat/" and
  // the path ending in a backslash are used as they are. Backslashes are not turned into slashes.
  const CIniPathCase cases[] = {
      {"", "", folder + "/mekasto.ini"},
      {"$PROGDIR$/user", "cat.ini", folder + "/user/cat.ini"},
      {"$USER_APPDATA$/Cat/", "cat.ini", folder + "/Cat/cat.ini"},  // XDG_CONFIG_HOME is the folder
      {"$PROGDIR$\\win\\", "Cat.cfg", folder + "\\win\\Cat.cfg"},
  };
  CQuindleUIApp app{CLunexString(ProgramFile())};
  // Only the program paths are set up here. InitInstance and init.ob are not used, so the loop
  // puts the two settings into the store itself.
  app.InitProgramPaths();
  for (const CIniPathCase& row : cases) {
    SCOPED_TRACE(row.expected);
    ASSERT_TRUE(CQNSStore::SetString("CATALOG.INIFILE.PATH", row.path));
    ASSERT_TRUE(CQNSStore::SetString("CATALOG.INIFILE.NAME", row.name));
    EXPECT_EQ(app.GetIniFilePath(), row.expected);
  }
}

// The command is called with --add at start-up and with --remove at the end, each followed by the
// program file. A small shell script takes its place and records the calls.
TEST_F(CQuindleUIAppTest, TheFirewallCommandRunsByAbsolutePathOnly) {
  const std::string record = m_folder.PathOf("fw.txt");
  // Each call appends one line with every argument in its own brackets, so "--add" and the program
  // path give "[--add][path]". Quoting "$@" keeps an argument with blanks in one piece.
  m_folder.Write("fw.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done >> '" + record +
                              "'\necho >> '" + record + "'\n");
  // The script is started directly as a program, so its owner needs the execute right.
  ASSERT_EQ(chmod(m_folder.PathOf("fw.sh").c_str(), 0700), 0);
  const std::string added = "[--add][" + ProgramFile() + "]\n";
  const std::string removed = "[--remove][" + ProgramFile() + "]\n";
  struct CFirewallCase {
    const char* name;
    std::string program;
    bool keep;
    bool otherInstance;
    std::string expected;
  };
  // Keeping the rule or having another instance alive suppresses only the removal; the rule is
  // added in both cases.
  const CFirewallCase cases[] = {
      {"last instance", m_folder.PathOf("fw.sh"), false, false, added + removed},
      {"kept rule", m_folder.PathOf("fw.sh"), true, false, added},
      {"another instance runs", m_folder.PathOf("fw.sh"), false, true, added},
      // A relative name is never looked up, not even in the working folder.
      {"relative", "fw.sh", false, false, ""},
      {"none", "", false, false, ""},
  };
  for (const CFirewallCase& row : cases) {
    SCOPED_TRACE(row.name);
    CHostTestScope scope;
    // The script appends, so lines of the previous row would otherwise still be there and spoil
    // the comparison of the whole text.
    std::filesystem::remove(record);
    WriteInit(
        "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"
        "setstring(\"PROGRAM\", \"CATALOG.FIREWALL\", \"" +
        row.program + "\");\n" + (row.keep ? "setstring(\"KEEPFWCFG\", \"CATALOG\", \"true\");\n" : ""));
    // Another instance of the same program holds the instance mutex.
    std::string mutexName = ProgramFile();
    // Must give the same name the application forms for its own mutex, or the two do not meet. For
    // example, /tmp/x/mekasto becomes _tmp_x_mekasto.
    std::replace(mutexName.begin(), mutexName.end(), '/', '_');
    // Declared before the application, so it outlives it and is still held while ExitInstance
    // decides about the removal.
    CNamedMutex other;
    if (row.otherInstance) {
      ASSERT_TRUE(other.Create(mutexName));
    }
    CQuindleUIApp app{CLunexString(ProgramFile())};
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.ExitInstance(), 0);
    if (row.expected.empty()) {
      // Absence cannot be polled for, so a fixed pause gives a wrongly started child time to write
      // its record.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_FALSE(std::filesystem::exists(record));
    } else {
      // The child runs detached and may write after ExitInstance has returned, hence the polling.
      // The whole text is then compared, not just its end.
      EXPECT_EQ(WaitForHostFile(record, row.expected), row.expected);
    }
    if (row.program == "fw.sh") {
      EXPECT_NE(scope.LogText().find("[APP: firewall program is no absolute path, not started: fw.sh]"),
                std::string::npos);
    }
  }
}

TEST_F(CQuindleUIAppTest, ExitApplicationEndsTheEventLoopAndRaisesTheCancelFlag) {
  // InitInstance is not called: the event loop and the exit request work on an application that
  // has only been constructed.
  CQuindleUIApp app{CLunexString(ProgramFile())};
  EXPECT_FALSE(app.IsExiting());
  // A script asks from its own thread; the loop ends on the UI thread.
  std::thread script([&app] { app.ExitApplication(); });
  // The other thread may ask before the loop has started or while it runs. Run has to return 0
  // either way; a request lost before the start would leave the test hanging.
  EXPECT_EQ(app.Run(), 0);
  // The thread holds a reference to app and must have ended before app goes. Destroying an
  // unjoined std::thread would also terminate the process.
  script.join();
  EXPECT_TRUE(app.IsExiting());
  EXPECT_TRUE(CRuntimeContext::Instance().GetCancelFlag().load()) << "long operations see it";
}

// One start-up is followed through every route to the translator: script functions, the runtime
// context, the host services and the plug-in root. The application is then destroyed to show that
// each route is closed again.
TEST_F(CQuindleUIAppTest, ScriptsTranslateThroughTheCataloguesLanguages) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_folder.PathOf("lang.db").c_str(), &db), SQLITE_OK);
    // Each language has its own column in the dictionary, and the second column of SPRACHEN names
    // the language to fall back on. "en" points to "de", so the empty English TEXT_A yields the
    // German one. The number locale is an ordinary entry, STO_LOCALE.
    const char* statements =
        "CREATE TABLE SPRACHEN (id TEXT, ersatz_sprache TEXT);"
        "INSERT INTO SPRACHEN VALUES ('de', ''), ('en', 'de');"
        "CREATE TABLE QNTR_DICTIONARY (ID TEXT, de TEXT, en TEXT);"
        "INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_A', 'Nur deutsch', '');"
        "INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_B', 'Zwei', 'Two');"
        "INSERT INTO QNTR_DICTIONARY VALUES ('STO_LOCALE', 'de_DE', 'en_US');";
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before start-up opens the same file through the catalogue.
    sqlite3_close(db);
  }
  WriteInit(
      "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"
      "setstring(\"ID\", \"CATALOG.DEFAULTLANGUAGE\", \"en\");\n"
      "setstring(\"NAME\", \"CATALOG.DATABASE[0]\", \"LANGUAGE_DB\");\n"
      "setstring(\"CONNECT\", \"CATALOG.DATABASE[0]\", \"SQLITE;$PROGDIR$/lang.db\");\n");
  // The run script sees the language of start-up; its store paths start at its session.
  // "Translate2" is registered with the lower-case flag, so scripts call it "translate2".
  m_folder.Write("RUN_CATALOG.b",
                 "#mode(ecma)\n"
                 "setstring(\"A\", \"ROOT.HT\", translate(\"TEXT_A\"));\n"
                 "setstring(\"B\", \"ROOT.HT\", translate(\"TEXT_B\"));\n"
                 "setstring(\"B_DE\", \"ROOT.HT\", translate2(\"TEXT_B\", \"de\"));\n"
                 "setstring(\"UNKNOWN\", \"ROOT.HT\", translate(\"NO_SUCH_TEXT\"));\n");
  // Held by pointer so that the test can destroy the application midway and go on checking what is
  // left.
  auto app = std::make_unique<CQuindleUIApp>(CLunexString(ProgramFile()));
  ASSERT_TRUE(app->InitInstance());
  const struct {
    const char* key;
    const char* text;
  } expected[] = {
      {"HT.A", "Nur deutsch"},  // English stands in for German where it has no text
      {"HT.B", "Two"},
      {"HT.B_DE", "Zwei"},
      {"HT.UNKNOWN", "NO_SUCH_TEXT"},
  };
  // An identifier with no entry, NO_SUCH_TEXT, comes back unchanged and not as an empty text.
  for (const auto& row : expected) {
    CLunexString text;
    EXPECT_TRUE(CQNSStore::GetString(row.key, text)) << row.key << m_scope.LogText();
    EXPECT_EQ(text, row.text) << row.key;
  }
  EXPECT_EQ(app->GetCurrentLanguage(), "en");
  // The layers below the host translate and format numbers through the application.
  CRuntimeContext& context = CRuntimeContext::Instance();
  EXPECT_EQ(context.GetTranslatedText("TEXT_B"), "Two");
  // The value comes from the "en" column of the STO_LOCALE entry, so it follows the current
  // language.
  EXPECT_EQ(context.GetNumberLocale(), "en_US");
  EXPECT_EQ(QNB::GetBuiltinHost(), app.get());
  // The catalogue system and the pages reach the same application through its host services.
  EXPECT_EQ(GetHostServices(), static_cast<IQNHostServices*>(app.get()));
  // Plug-ins reach the same services through the root object the application registers.
  std::unique_ptr<quin_interface> pluginRoot(CreatePluginRoot(nullptr));
  ASSERT_NE(pluginRoot, nullptr);
  // Shared by the calls below, each of which overwrites it; a result needed later is copied out,
  // as tempName is.
  char buffer[256];
  pluginRoot->GetLanguage(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "en");
  pluginRoot->Translate("TEXT_B", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Two");
  pluginRoot->GetFolder(buffer, sizeof buffer, true);
  EXPECT_EQ(std::string(buffer), app->GetDirectory(true));
  EXPECT_TRUE(pluginRoot->IsMetric());
  // The root keeps no unit setting of its own that could differ: a change made through it shows in
  // the application. It is set back afterwards.
  pluginRoot->SetMetric(false);
  EXPECT_FALSE(app->IsMetricUnitSystem());
  pluginRoot->SetMetric(true);
  pluginRoot->CreateTempFileName(buffer, sizeof buffer, "xml", m_folder.Path().c_str());
  const std::string tempName = buffer;
  // Searching backwards from position 0 can only match at the very start, so this tests the
  // prefix. The extension is passed as "xml" without a dot, and the dot is added.
  EXPECT_EQ(tempName.rfind(m_folder.Path() + "/t", 0), 0u) << tempName;
  EXPECT_EQ(tempName.substr(tempName.size() - 4), ".xml") << tempName;
  // Released while the application still exists, since its calls are answered by it.
  pluginRoot.reset();
  EXPECT_EQ(app->ExitInstance(), 0);
  EXPECT_NE(m_scope.LogText().find("[APP: SetLanguage: en]\n"), std::string::npos) << m_scope.LogText();
  app.reset();
  EXPECT_EQ(context.GetTranslatedText("TEXT_B"), "TEXT_B") << "no translator once the application is gone";
  EXPECT_EQ(QNB::GetBuiltinHost(), nullptr);
  EXPECT_EQ(GetHostServices(), nullptr) << "pages must not reach a destroyed application";
  // With the application gone no root can be made, so a plug-in loader has to expect null.
  EXPECT_EQ(CreatePluginRoot(nullptr), nullptr);
  const std::string written = m_folder.Read("mekasto.ini");
  EXPECT_NE(written.find("[LANGUAGES]"), std::string::npos) << written;
  EXPECT_NE(written.find("LanguageID=en"), std::string::npos) << written;
}

}  // namespace
