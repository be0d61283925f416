// PluginClassesTest.cpp - the plug-in script classes through scripts: loading by settings and by
// arguments, the program-folder rule, managed and unmanaged lifetimes, the methods of the e-mail,
// archive, FTP, remote-function-call and configurator-engine classes, the dynamic plug-in's
// declared methods and usePlugin.
//
// The test plug-ins (tests/plugins) are copied into a "plugins" folder of the fixture's program
// folder; they record every call in the record the test binary shares with them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "script/engine/eval/ExecContext.h"
#include "script/plugins/HostObject.h"
#include "script/plugins/IPluginScriptObject.h"
#include "script/plugins/PluginRootFactory.h"
#include "script/plugins/iorbisk_impl.h"
#include "script/tests/BuiltinsRunFixture.h"
#include "script/tests/plugins/TestPluginRecord.h"

namespace {

// The root a plug-in gets here: method declarations and the script object, nothing of an
// application.
class CTestRoot final : public THostObject<quin_interface> {
public:
  // Keeps the pointer as given, null included. The constructor calls nothing on the script object,
  // and the null case is only met later, in AddMethodByKey.
  explicit CTestRoot(IPluginScriptObject* scriptObject)
      : THostObject<quin_interface>("quin_interface", u"1.00"), m_scriptObject(scriptObject) {}
  // Has the shape SetPluginRootFactory expects, so SetUp can install it as a plain function
  // pointer. It makes a new root on every call and keeps no reference to it, so releasing the root
  // is up to whoever asked for it.
  static quin_interface* Create(IPluginScriptObject* scriptObject) { return new CTestRoot(scriptObject); }

  qnstorage_interface* CreateStorage() override { return nullptr; }
  // The new script interface works on the same script object as this root, so what a plug-in does
  // through it lands on the object the script holds.
  orbisk_interface* CreateScript() override { return new iorbisk_impl(m_scriptObject); }
  // Answers false instead of failing when the root has no script object. Otherwise the answer is
  // the script object's own, and the declaration is made for one exact argument count.
  bool AddMethodByKey(int32_t key, int32_t argumentCount) override {
    return m_scriptObject != nullptr && m_scriptObject->AddMethodByKey(key, argumentCount);
  }
  // The name is interned to its key, so declaring by name and declaring by key end in the same
  // table entry. The null test has to come first because it keeps a null name from reaching
  // InternKey.
  bool AddMethod(const char* name, int32_t argumentCount) override {
    return name != nullptr && AddMethodByKey(QNB::InternKey(name), argumentCount);
  }
  void SetLanguage(const char* /*languageId*/) override {}
  void GetLanguage(char* buffer, int32_t size) override { CopyToPluginBuffer("", buffer, size); }
  // There are no translations here, so the text id itself goes back as the text. The copy is given
  // the buffer size the plug-in passed.
  void Translate(const char* textId, char* buffer, int32_t size) override {
    CopyToPluginBuffer(textId, buffer, size);
  }
  bool IsMetric() override { return true; }
  void SetMetric(bool /*metric*/) override {}
  void GetFolder(char* buffer, int32_t size, bool /*second*/) override {
    CopyToPluginBuffer("", buffer, size);
  }
  void CreateTempFileName(char* buffer, int32_t size, const char* /*extension*/,
                          const char* /*folder*/) override {
    CopyToPluginBuffer("", buffer, size);
  }

private:
  // Borrowed: the root has no destructor that deletes it, and it may be null.
  IPluginScriptObject* m_scriptObject;
};

// Gives every test a program folder of its own with fresh plug-in copies, empty PLUGINS settings
// and a cleared call record. The program folder, the settings and the root factory belong to the
// whole process, so whatever SetUp changes there TearDown has to put back.
class PluginClassesTest : public CBuiltinsRunFixture<testing::Test> {
protected:
  // The base fixture comes first because m_folder is used right after it. The old program folder
  // is read before it is replaced, since TearDown could not restore it otherwise. The record is
  // cleared last, so a test starts from an empty list of calls.
  void SetUp() override {
    CBuiltinsRunFixture::SetUp();
    m_savedProgramFolder = CRuntimeContext::Instance().GetDirectory(false);
    m_program = m_folder.Str("prog");
    std::filesystem::create_directories(m_program + "/plugins");
    CRuntimeContext::Instance().SetProgramFolder(m_program.c_str());
    CopyPlugin(TEST_MAIL_PLUGIN, "libtestmail.so");
    CopyPlugin(TEST_DYN_PLUGIN, "libtestdyn.so");
    CopyPlugin(TEST_COMPRESS_PLUGIN, "libtestcompress.so");
    CopyPlugin(TEST_DECOMPRESS_PLUGIN, "libtestdecompress.so");
    CopyPlugin(TEST_FTP_PLUGIN, "libtestftp.so");
    CopyPlugin(TEST_RFC_PLUGIN, "libtestrfc.so");
    CopyPlugin(TEST_CCC_PLUGIN, "libtestccc.so");
    (void)CQNSStore::Remove("PLUGINS");
    SetPluginRootFactory(&CTestRoot::Create);
    TestPluginRecord().Clear();
  }
  // The factory is withdrawn first and the base fixture torn down last, after the program folder
  // no longer points into the fixture's temporary folder.
  void TearDown() override {
    SetPluginRootFactory(nullptr);
    (void)CQNSStore::Remove("PLUGINS");
    CRuntimeContext::Instance().SetProgramFolder(m_savedProgramFolder);
    CBuiltinsRunFixture::TearDown();
  }

  // A copy of a built plug-in in the program folder, where the argument form looks, and in its
  // "plugins" folder, the settings' plug-in folder. Each name is a library of its own for the
  // loader, so a test that counts loads uses a name no other test opens.
  void CopyPlugin(const char* built, const std::string& name) {
    // For libtestmail.so this makes prog/libtestmail.so and prog/plugins/libtestmail.so. The
    // overload of copy_file used here throws on an error, so a plug-in that was not built fails
    // the test at this point and not later as a puzzling loader message.
    for (const char* folder : {"/", "/plugins/"}) {
      std::filesystem::copy_file(built, m_program + folder + name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  // Settings of the plug-in node (PLUGINS.<NODE>), the plug-in folder "$PROGDIR$/plugins".
  void Configure(const std::string& node, const std::vector<std::pair<std::string, std::string>>& values) {
    // An ASSERT in a helper leaves only the helper: the calling test is marked as failed but goes
    // on. With node EMAIL_PLUGIN and the pair LIBFILE, libtestmail.so, the loop writes
    // PLUGINS.EMAIL_PLUGIN.LIBFILE.
    ASSERT_TRUE(CQNSStore::SetString("PLUGINS.PATH", "$PROGDIR$/plugins"));
    for (const auto& [name, value] : values)
      ASSERT_TRUE(CQNSStore::SetString("PLUGINS." + node + "." + name, value));
  }
  // Tells whether the copy directly in the program folder is loaded, not the one in "plugins". A
  // test that loads through the settings therefore can't use it.
  bool IsLoaded(const std::string& name) const {
    // RTLD_NOLOAD makes dlopen answer a handle only for a library that is already in the process,
    // so asking does not load it. A handle found this way still counts as one more reference, and
    // without the dlclose the check itself would keep the library loaded.
    void* handle = dlopen((m_program + "/" + name).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle != nullptr;
  }
  static const STestPluginRecord& Record() { return TestPluginRecord(); }
  // The text of made() as restricted code calls it, after a plain evaluation of the statements
  // that define it; "<failed>" when an evaluation fails.
  std::string CallRestricted(const std::string& statements) {
    QNBExecContext context(nullptr, "S1", nullptr, "");
    QNB::SetMode(QNB::kModeEcmaWord);
    QNB::OBVal result;
    // Both evaluations share one context, which is how made() is known to the second. Only the
    // last argument differs: false for the statements, true for the call, and the call is the
    // restricted one. If the statements fail, the call is not tried.
    if (!m_executer->EvalString((statements + " 1").c_str(), &context, result, false, false) ||
        !m_executer->EvalString("made()", &context, result, false, true))
      return "<failed>";
    // The text is copied into a string of its own because result ends with this function.
    return std::string(result.GetString());
  }

  // Walks the methods of a class made by creation, whose plug-in records under pluginClass: once
  // each with its own number of arguments (1, 2, ...), which must reach the operations of the
  // same names in this order, and once each with one argument more, which finds no method and
  // reaches nothing. A method without parameters stands under the key a bound table also
  // answers for any number of arguments, so only methods with parameters are called with more.
  void WalkMethods(const std::string& creation, const std::string& pluginClass,
                   const std::vector<std::pair<std::string, int>>& methods) {
    // Builds the argument list as script text: 3 gives "1, 2, 3" and 0 gives an empty list.
    const auto arguments = [](int count) {
      std::string list;
      for (int i = 1; i <= count; ++i) list += (i > 1 ? ", " : "") + std::to_string(i);
      return list;
    };
    // The operations reached, without the configurator engine's own releases.
    const auto operations = [&pluginClass]() {
      std::vector<std::string> reached;
      // A call counts only if it starts with the class name and a dot and has an opening
      // parenthesis. "Zip.setType(zip)" gives "setType": the parenthesis is at 11, and 11 - 3 - 1
      // leaves 7 characters. "Zip.initialize" and "Zip.delete" have no parenthesis and drop out. A
      // plug-in walked here must therefore record even an operation without arguments with "()",
      // or it would be missing from the list.
      for (const std::string& call : Record().calls) {
        const size_t open = call.find('(');
        if (call.rfind(pluginClass + ".", 0) != 0 || open == std::string::npos) continue;
        const std::string operation = call.substr(pluginClass.size() + 1, open - pluginClass.size() - 1);
        if (operation != "release") reached.push_back(operation);
      }
      return reached;
    };
    TestPluginRecord().Clear();
    std::string script = "o = " + creation + ";";
    std::vector<std::string> expected;
    // All calls go to one object in one script, in table order. For setValue with 2 the script
    // gets o.setValue(1, 2); and the expected list gets "setValue".
    for (const auto& [name, count] : methods) {
      script += " o." + name + "(" + arguments(count) + ");";
      expected.push_back(name);
    }
    (void)Run(script + " echo \"done\";");
    // Comparing the whole list catches a missing call, a call that reached a neighbouring
    // operation and a call made twice, not just a wrong total.
    EXPECT_EQ(operations(), expected) << m_log.Text();
    TestPluginRecord().Clear();
    // Every method gets a script of its own because the unknown call ends the script: the empty
    // output shows that the echo after it is not reached. Put together in one script, the methods
    // after the first would go untested.
    for (const auto& [name, count] : methods) {
      if (count == 0) continue;
      SCOPED_TRACE(name);
      EXPECT_EQ(Run("o = " + creation + "; o." + name + "(" + arguments(count + 1) + "); echo \"x\";"), "");
      EXPECT_EQ(m_log.Count("[ORBISK: Error, unknown member function: o." + name + "()]"), 1);
    }
    // The record was cleared before the loop and not inside it, so this one check covers all the
    // calls with one argument too many.
    EXPECT_EQ(operations(), std::vector<std::string>());
  }

  // Full path of the fixture's program folder, without a slash at the end; the helpers add it.
  std::string m_program;
  // The folder in force before SetUp, given back in TearDown.
  CLunexString m_savedProgramFolder;
};

// Two objects from one library must cause two initializations but a single load. Loads are
// compared with the number read beforehand, so loads from earlier tests do not matter.
TEST_F(PluginClassesTest, TheArgumentFormIsManagedAndReusesItsLibrary) {
  CopyPlugin(TEST_MAIL_PLUGIN, "libreuse.so");
  const int loads = Record().loads;
  EXPECT_EQ(
      Run("a = new email_plugin(\"libreuse.so\", \"Mail\"); b = new email_plugin(\"libreuse.so\", \"Mail\");"
          "echo a.isOpen(), b.isOpen();"),
      "11");
  // One load for two creations shows that the second one found the library already open.
  EXPECT_EQ(Record().loads - loads, 1);
  EXPECT_EQ(Record().Count("Mail.initialize"), 2);
  // Each object was fresh and went with its script object; the library stays for the run.
  EXPECT_EQ(Record().Count("Mail.delete"), 2);
  EXPECT_TRUE(IsLoaded("libreuse.so"));
  EXPECT_EQ(m_log.Count("[Plugin Loader"), 0);
}

// The third argument, false, asks for the unmanaged form. In contrast to the test above, the
// library has to be unloaded once the run is over, which needs the plug-in object deleted first:
// its code lives in that library.
TEST_F(PluginClassesTest, AnUnmanagedObjectGoesWithItsLibraryHandle) {
  CopyPlugin(TEST_MAIL_PLUGIN, "libunmanaged.so");
  const int loads = Record().loads;
  const int unloads = Record().unloads;
  EXPECT_EQ(Run("a = new email_plugin(\"libunmanaged.so\", \"Mail\", false); echo a.isOpen();"), "1");
  EXPECT_EQ(Record().loads - loads, 1);
  EXPECT_EQ(Record().Count("Mail.delete"), 1);
  EXPECT_EQ(Record().unloads - unloads, 1);
  // The private file name matters here: a managed load of the same name in another test would keep
  // the library in the process and make this fail.
  EXPECT_FALSE(IsLoaded("libunmanaged.so"));
}

// The second creation fails on an export the library does not have. The script goes on to "after",
// b has no isOpen, and a, made earlier from the same library, still answers 1.
TEST_F(PluginClassesTest, AClassMissingFromAManagedLibraryFailsTheCreationOnly) {
  CopyPlugin(TEST_MAIL_PLUGIN, "libmend.so");
  EXPECT_EQ(
      Run("a = new email_plugin(\"libmend.so\", \"Mail\"); b = new email_plugin(\"libmend.so\", \"Nope\");"
          "echo a.isOpen(), \"|\", typeof(b.isOpen), \"|after\";"),
      "1|undefined|after");
  EXPECT_EQ(m_log.Count("[Plugin Loader exception: Class `Nope` not found in libmend.so)]\n"), 1);
}

// Runs one creation against a table of settings. The "parent folder" case names a file that does
// exist, because "../plugins" leads back into the plug-in folder, and it is refused all the same.
// The "plug-in folder outside" case fails on the folder, although the file it names is there.
TEST_F(PluginClassesTest, TheSettingsFormReadsThePluginNode) {
  // The folder the plug-in was built in. It holds a real library, so the refusal in the last case
  // comes from the folder's place and not from a missing file.
  const std::string outside = std::filesystem::path(TEST_MAIL_PLUGIN).parent_path().string();
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings;
    const char* pluginPath;  // null: "$PROGDIR$/plugins"
    const char* echo;
    std::string logLine;  // "" expects no loader line
    // The call that must be recorded exactly once; null leaves the record unchecked. For "another
    // interface" it is the deletion, which shows that an object of the wrong interface is still
    // disposed of.
    const char* recorded;
  } cases[] = {
      {"class from the file name",
       {{"LIBFILE", "libtestmail.so"}},
       nullptr,
       "1",
       "",
       "libtestmail.initialize"},
      {"missing export",
       {{"LIBFILE", "libtestmail.so"}, {"LIBCLASS", "Nope"}},
       nullptr,
       "undefined",
       "[Plugin Loader exception: Class `Nope` not found in libtestmail.so)]\n",
       nullptr},
      {"no such file",
       {{"LIBFILE", "missing.so"}, {"LIBCLASS", "Mail"}},
       nullptr,
       "undefined",
       "[Plugin Loader exception: Library is not opened)]\n",
       nullptr},
      {"creator answers null",
       {{"LIBFILE", "libtestmail.so"}, {"LIBCLASS", "NullMail"}},
       nullptr,
       "undefined",
       "",
       nullptr},
      {"initialize throws",
       {{"LIBFILE", "libtestmail.so"}, {"LIBCLASS", "ThrowingMail"}},
       nullptr,
       "undefined",
       "[Plugin Loader exception: libtestmail.so, ThrowingMail)]\n",
       "ThrowingMail.initialize"},
      {"another interface",
       {{"LIBFILE", "libtestmail.so"}, {"LIBCLASS", "OtherMail"}, {"MANAGED", "1"}},
       nullptr,
       "undefined",
       "[Plugin Loader exception: Class `OtherMail` in libtestmail.so is no email_interface)]\n",
       "OtherMail.delete"},
      {"parent folder",
       {{"LIBFILE", "../plugins/libtestmail.so"}, {"LIBCLASS", "Mail"}},
       nullptr,
       "undefined",
       "[Plugin Loader exception: Library '../plugins/libtestmail.so' is not inside the plug-in folder)]\n",
       nullptr},
      {"absolute file outside",
       {{"LIBFILE", TEST_MAIL_PLUGIN}, {"LIBCLASS", "Mail"}},
       nullptr,
       "undefined",
       std::string("[Plugin Loader exception: Library '") + TEST_MAIL_PLUGIN +
           "' is not inside the plug-in folder)]\n",
       nullptr},
      {"plug-in folder outside",
       {{"LIBFILE", "libtestmail.so"}, {"LIBCLASS", "Mail"}},
       outside.c_str(),
       "undefined",
       "[Plugin Loader exception: Plug-in folder '" + outside + "' is not inside the program folder)]\n",
       nullptr},
  };
  // The settings are removed at the start of each turn, or a LIBCLASS from one case would still be
  // there for the next. The first case depends on that, as it sets no LIBCLASS and expects the
  // class name to come from the file name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (void)CQNSStore::Remove("PLUGINS");
    TestPluginRecord().Clear();
    Configure("EMAIL_PLUGIN", c.settings);
    // Has to follow Configure, which writes PLUGINS.PATH itself and would overwrite the outside
    // folder.
    if (c.pluginPath != nullptr) {
      ASSERT_TRUE(CQNSStore::SetString("PLUGINS.PATH", c.pluginPath));
    }
    const int lines = m_log.Count("[Plugin Loader");
    // A single argument is not used.
    EXPECT_EQ(
        Run("o = new email_plugin(\"ignored.so\"); echo typeof(o.isOpen) == \"undefined\" ? \"undefined\" : "
            "o.isOpen();"),
        c.echo);
    if (c.logLine.empty()) {
      EXPECT_EQ(m_log.Count("[Plugin Loader") - lines, 0);
    } else {
      // The full line is counted over the whole log, which works because no two cases expect the
      // same line. The difference checked next shows that this case added no second loader line.
      EXPECT_EQ(m_log.Count(c.logLine), 1) << m_log.Text();
      EXPECT_EQ(m_log.Count("[Plugin Loader") - lines, 1);
    }
    if (c.recorded != nullptr) {
      EXPECT_EQ(Record().Count(c.recorded), 1);
    }
    // When the creator answers null there is no object, so neither an initialization nor a
    // deletion may be recorded.
    if (std::string(c.name) == "creator answers null") {
      EXPECT_TRUE(Record().calls.empty());
    }
  }
}

// Sends every mail method through one object and checks both what the script sees and what the
// plug-in got. In the output, "110" is openMapi, openSmtp and openHttp, the eleven ones run from
// isOpen to addAttachment, and the 0 after them is sendMail. The umlauts in the password have to
// arrive unchanged.
TEST_F(PluginClassesTest, EveryMailMethodReachesItsOperationWithItsTexts) {
  EXPECT_EQ(
      Run("o = new email_plugin(\"libtestmail.so\", \"Mail\");"
          "o.cleanUp(); echo o.getValue(\"k\"), \"|\", o.setValue(\"k\", \"v\"), \"|\", o.getValue(\"k\"), "
          "\"|\";"
          "echo o.openMapi(\"p\", \"u\", \"w\"), o.openSmtp(\"smtp.example\", \"user\", \"pässwörd\", "
          "\"25\"),"
          "  o.openHttp(\"h\", \"u\", \"w\", \"x\"), \"|\";"
          // close gives the call no value of its own: the call node's initial number stays.
          "r = o.close(); echo typeof(r), \"|\", o.isOpen(), o.newMail(), o.setFrom(\"f@x\"),"
          "  o.setReplyTo(\"r@x\"), o.addTo(\"t@x\"), o.addCC(\"c@x\"), o.addBCC(\"b@x\"), "
          "o.setSubject(\"s\"),"
          "  o.setText(\"t\"), o.setHtml(\"<p>\"), o.addAttachment(\"a.pdf\"), \"|\", o.sendMail(), \"|[\","
          "  o.getLastError(), \"]\";"),
      "empty|set|v|110|number|11111111111|0|[]");
  const std::vector<std::string> expected = {"Mail.initialize",
                                             "Mail.cleanUp",
                                             "Mail.getValue(k)",
                                             "Mail.setValue(k|v)",
                                             "Mail.getValue(k)",
                                             "Mail.openMapi(p|u|w)",
                                             "Mail.openSmtp(smtp.example|user|pässwörd|25)",
                                             "Mail.openHttp(h|u|w|x)",
                                             "Mail.close",
                                             "Mail.isOpen",
                                             "Mail.newMail",
                                             "Mail.setFrom(f@x)",
                                             "Mail.setReplyTo(r@x)",
                                             "Mail.addTo(t@x)",
                                             "Mail.addCC(c@x)",
                                             "Mail.addBCC(b@x)",
                                             "Mail.setSubject(s)",
                                             "Mail.setText(t)",
                                             "Mail.setHtml(<p>)",
                                             "Mail.addAttachment(a.pdf)",
                                             "Mail.sendMail",
                                             "Mail.getLastError",
                                             "Mail.delete"};
  // The order counts as well as the texts: initialize has to be first and delete last, with the
  // calls between them as the script made them.
  EXPECT_EQ(Record().calls, expected);
  // The plug-in's exception became the neutral result and one line without the arguments.
  EXPECT_EQ(m_log.Count("[ORBISK: plug-in call failed in email_plugin]\n"), 1);
}

// openSmtp takes four arguments and gets three. The call must not be filled up with a null for the
// missing one, which is what the last check looks for in the record.
TEST_F(PluginClassesTest, AMethodCalledWithAnotherArgumentCountIsNotFound) {
  EXPECT_EQ(
      Run("o = new email_plugin(\"libtestmail.so\", \"Mail\"); o.openSmtp(\"a\", \"b\", \"c\"); echo \"x\";"),
      "");
  EXPECT_EQ(m_log.Count("[ORBISK: Error, unknown member function: o.openSmtp()]"), 1) << m_log.Text();
  EXPECT_EQ(Record().Count("Mail.openSmtp(a|b|c|(null))"), 0);
}

// A declared method is found by its name together with its argument count: pair is reachable with
// two arguments and with none, two only with two. Here m(5) answers 50, while same and no reach
// the plug-in but leave the script with undefined.
TEST_F(PluginClassesTest, DeclaredMethodsReachInvokeByNameKeyAndCount) {
  EXPECT_EQ(Run("o = new dyn_plugin(\"libtestdyn.so\", \"Dyn\");"
                "echo o.m(5), \"|\", typeof(o.same()), \"|\", typeof(o.no()), \"|\", o.pair(1, 2), \"|\", "
                "o.pair(), \"|\", o.two(1, 2);"),
            "50|undefined|undefined|pair2|pair0|two2");
  // The four set-up calls have to come before the first invoke, in this order. The comparison is
  // made before the second run, which adds calls of its own to the record.
  const std::vector<std::string> expected = {
      "Dyn.initialize",    "Dyn.setHost",         "Dyn.onAttach",    "Dyn.onReady",
      "Dyn.invoke(m|5)",   "Dyn.invoke(same|)",   "Dyn.invoke(no|)", "Dyn.invoke(pair|1,2)",
      "Dyn.invoke(pair|)", "Dyn.invoke(two|1,2)", "Dyn.delete"};
  EXPECT_EQ(Record().calls, expected);
  // Declared with two arguments only: three find nothing.
  EXPECT_EQ(Run("o = new dyn_plugin(\"libtestdyn.so\", \"Dyn\"); o.two(1, 2, 3);"), "");
  EXPECT_EQ(m_log.Count("[ORBISK: Error, unknown member function: o.two()]"), 1) << m_log.Text();
}

// Without declarations o.m(1) stops at the script object and the script ends with an error. The
// object itself is still set up fully and deleted once.
TEST_F(PluginClassesTest, APluginThatDeclaresNothingAnswersNoCall) {
  EXPECT_EQ(Run("o = new dyn_plugin(\"libtestdyn.so\", \"SilentDyn\"); o.m(1);"), "");
  EXPECT_EQ(m_log.Count("[ORBISK: Error, unknown member function: o.m()]"), 1) << m_log.Text();
  EXPECT_EQ(Record().Count("SilentDyn.onReady"), 1);
  EXPECT_EQ(Record().Count("SilentDyn.delete"), 1);
}

// Reading o.colour is no method call, yet it reaches invoke, under the name "meta get" and with
// the member's name as the argument. What invoke answers becomes the value of the member.
TEST_F(PluginClassesTest, MetaGetRoutesMemberReadsThroughInvoke) {
  EXPECT_EQ(Run("o = new dyn_plugin(\"libtestdyn.so\", \"MetaDyn\"); echo o.colour;"), "meta:colour");
  EXPECT_EQ(Record().Count("MetaDyn.invoke(meta get|colour)"), 1) << testing::PrintToString(Record().calls);
}

// One plug-in object makes others while the script runs. Both Child and Stray must be deleted
// exactly once, though the script keeps only the first in a variable.
TEST_F(PluginClassesTest, APluginMakesFurtherObjectsThroughTheScriptEngine) {
  EXPECT_EQ(Run("o = new dyn_plugin(\"libtestdyn.so\", \"Dyn\"); c = o.make(); echo c.m(2), o.stray();"),
            "200");
  // Skips the first five calls, the parent's four set-up calls and one more, and takes the next
  // four. The record needs at least nine entries for these iterators to be valid.
  const std::vector<std::string> child(Record().calls.begin() + 5, Record().calls.begin() + 9);
  EXPECT_EQ(child, (std::vector<std::string>{"Child.setHost", "Child.onAttach", "Child.onReady",
                                             "Child.invoke(m|2)"}));
  EXPECT_EQ(Record().Count("Child.delete"), 1);
  EXPECT_EQ(Record().Count("Stray.delete"), 1);
}

// Each turn replaces o, so the object before it loses its variable. Every m(1) answers 10, and
// 1000 turns add up to 10000.
TEST_F(PluginClassesTest, ManyObjectsLeaveNoRootBehind) {
  // Each plug-in object touches its root while it is deleted: a root freed first, or one never
  // freed, is a sanitizer report.
  EXPECT_EQ(
      Run("s = 0; for (i = 0; i < 1000; i++) { o = new dyn_plugin(\"libtestdyn.so\", \"Dyn\"); s += o.m(1); }"
          "echo s;"),
      "10000");
  EXPECT_EQ(Record().Count("Dyn.delete"), 1000);
}

// The refusal does not end the evaluation: made() still returns, with "undefined" and not
// "<failed>". No initialization is recorded, so the class is refused before a plug-in object is
// set up.
TEST_F(PluginClassesTest, RestrictedCodeGetsNoPluginObject) {
  // A function that restricted code calls cannot make one either.
  EXPECT_EQ(CallRestricted("function made() { o = new email_plugin(\"libtestmail.so\", \"Mail\"); "
                           "return typeof(o.isOpen) }"),
            "undefined");
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted class 'email_plugin']\n"), 1) << m_log.Text();
  EXPECT_EQ(Record().Count("Mail.initialize"), 0);
}

// Goes through the ways usePlugin can fail and then publishes a working plug-in. The name given in
// the script finds its node in capitals: "foo" reads PLUGINS.FOO and "PlugFoo" reads
// PLUGINS.PLUGFOO, while the published class keeps the script's spelling.
TEST_F(PluginClassesTest, UsePluginPublishesAConfiguredPlugin) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings;
    std::string logLine;
  } failures[] = {
      {"no node", {}, "[ORBISK: usePlugin: no config data @ 'ROOT.PLUGINS.FOO']\n"},
      {"no file",
       {{"FOO.INTERFACE", "dyn_plugin"}, {"FOO.LIBFILE", "missing.so"}},
       "[ORBISK: usePlugin: file error, '" + m_program + "/plugins/./missing.so' not found]\n"},
      {"file outside",
       {{"FOO.INTERFACE", "dyn_plugin"}, {"FOO.LIBFILE", "../plugins/libtestdyn.so"}},
       "[ORBISK: usePlugin: file error, '" + m_program + "/plugins/./../plugins/libtestdyn.so' not found]\n"},
      {"unknown interface",
       {{"FOO.INTERFACE", "x"}, {"FOO.LIBFILE", "libtestdyn.so"}},
       "[ORBISK: usePlugin: error, unkown interface 'x']\n"},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.name);
    (void)CQNSStore::Remove("PLUGINS");
    // The first case leaves PLUGINS without any entry, so the path is written only when there are
    // settings to go with it.
    if (!c.settings.empty()) {
      ASSERT_TRUE(CQNSStore::SetString("PLUGINS.PATH", "$PROGDIR$/plugins"));
    }
    for (const auto& [name, value] : c.settings) ASSERT_TRUE(CQNSStore::SetString("PLUGINS." + name, value));
    // A failed usePlugin may leave nothing behind, not even the outer Quindle object, and the
    // script goes on after it.
    EXPECT_EQ(Run("usePlugin(\"foo\"); echo typeof(Quindle);"), "undefined");
    EXPECT_EQ(m_log.Count(c.logLine), 1) << m_log.Text();
  }

  (void)CQNSStore::Remove("PLUGINS");
  Configure("PLUGFOO", {{"INTERFACE", "dyn_plugin"}, {"LIBFILE", "libtestdyn.so"}, {"LIBCLASS", "Dyn"}});
  // The failures above have already logged usePlugin lines, so only the difference from here on
  // tells whether the good case is silent.
  const int lines = m_log.Count("usePlugin");
  // Publishing the same plug-in twice has to be harmless: no line in the log, and the class still
  // works, with m(3) giving 30.
  EXPECT_EQ(
      Run("usePlugin(\"PlugFoo\"); usePlugin(\"PlugFoo\"); o = new Quindle.plugin.PlugFoo(); echo o.m(3);"),
      "30");
  EXPECT_EQ(m_log.Count("usePlugin") - lines, 0) << m_log.Text();
  // Configure stored "$PROGDIR$/plugins", but after usePlugin the setting reads back as the full
  // path.
  EXPECT_EQ(CQNSStore::GetStringOr("PLUGINS.PATH", ""), m_program + "/plugins");
  // The record was not cleared since SetUp, so one onReady also shows that neither the failed
  // cases nor the second usePlugin set up an object. Only the creation in the script did.
  EXPECT_EQ(Record().Count("Dyn.onReady"), 1);
  // Published classes are plug-in classes: refused to restricted code.
  EXPECT_EQ(CallRestricted("usePlugin(\"PlugFoo\"); function made() { o = new Quindle.plugin.PlugFoo(); "
                           "return typeof(o.m) }"),
            "undefined");
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted class 'PlugFoo']\n"), 1) << m_log.Text();
}

// After the walk this checks how arguments and results are converted. In "1zip0|11|[]" the type
// zip is accepted, t is unchanged and tar is refused; then addFolder and setLevel answer 1 and the
// error text is empty.
TEST_F(PluginClassesTest, CompressMethodsReachTheirOperations) {
  WalkMethods("new compress_plugin(\"libtestcompress.so\", \"Zip\")", "Zip",
              {{"cleanUp", 0},
               {"getValue", 1},
               {"setValue", 2},
               {"create", 2},
               {"close", 0},
               {"setTarget", 1},
               {"addFile", 1},
               {"addFileAs", 2},
               {"addFolder", 2},
               {"setType", 1},
               {"setLevel", 1},
               {"getLastError", 0}});
  // The walk leaves the initialize and delete entries of its objects in the record, and they would
  // spoil the comparison of the full list below.
  TestPluginRecord().Clear();
  // The plug-in writes "ZIP" into its copy of t; the script's t stays "zip".
  EXPECT_EQ(Run("o = new compress_plugin(\"libtestcompress.so\", \"Zip\"); t = \"zip\";"
                "echo o.setType(t), t, o.setType(\"tar\"), \"|\", o.addFolder(\"d\", \"x\"), o.setLevel(2.7),"
                "  \"|[\", o.getLastError(), \"]\";"),
            "1zip0|11|[]");
  // The second argument of addFolder is a truth value, so the text "x" arrives as true. The level
  // is a whole number, and 2.7 is cut to 2, not rounded to 3.
  const std::vector<std::string> expected = {
      "Zip.initialize",  "Zip.setType(zip)",   "Zip.setType(tar)", "Zip.addFolder(d|true)",
      "Zip.setLevel(2)", "Zip.getLastError()", "Zip.delete"};
  EXPECT_EQ(Record().calls, expected);
}

TEST_F(PluginClassesTest, DecompressMethodsReachTheirOperations) {
  WalkMethods("new decompress_plugin(\"libtestdecompress.so\", \"Unzip\")", "Unzip",
              {{"cleanUp", 0},
               {"getValue", 1},
               {"setValue", 2},
               {"open", 2},
               {"close", 0},
               {"setTarget", 1},
               {"getItem", 1},
               {"getItemName", 0},
               {"getItemPath", 0},
               {"getItemSize", 1},
               {"extractItem", 0},
               {"extractItemTo", 1},
               {"extractAllFiles", 0},
               {"setType", 1},
               {"getLastError", 0}});
  // The argument of getItemSize chooses between two sizes, 1234 for true and 5678 for false, and a
  // script number 0 counts as false. The output starts with "11234" because the 1 from setType
  // stands directly before the first size.
  EXPECT_EQ(
      Run("o = new decompress_plugin(\"libtestdecompress.so\", \"Unzip\");"
          "echo o.setType(\"zip\"), o.getItemSize(true), \"|\", o.getItemSize(0), \"|[\", o.getItemName(), "
          "\"]\";"),
      "11234|5678|[]");
  EXPECT_EQ(Record().Count("Unzip.getItemSize(true)"), 1);
  EXPECT_EQ(Record().Count("Unzip.getItemSize(false)"), 1);
}

// The walk covers the named operations, and the script after it checks conversions. In "1992" the
// 1 is the comparison with 2^53 and 992 the difference from 9007199254740000. The five methods
// without a result leave a number behind, like close in the mail test.
TEST_F(PluginClassesTest, FtpMethodsReachTheirOperations) {
  WalkMethods("new ftp_plugin(\"libtestftp.so\", \"Ftp\")", "Ftp",
              {{"cleanUp", 0},         {"getValue", 1},
               {"setValue", 2},        {"open", 3},
               {"openEx", 5},          {"close", 0},
               {"setFirewall", 5},     {"disableFirewall", 0},
               {"isConnected", 0},     {"isTransferringData", 0},
               {"setResumeMode", 1},   {"setPassiveMode", 1},
               {"setBinaryMode", 1},   {"getDirList", 0},
               {"getNameList", 0},     {"downloadFile", 2},
               {"uploadFile", 2},      {"renameFile", 2},
               {"deleteFile", 1},      {"deleteDir", 1},
               {"makeDir", 1},         {"changeToParent", 0},
               {"changeDir", 1},       {"getDir", 0},
               {"siteParam", 1},       {"getStatus", 1},
               {"getSystem", 0},       {"reinitialize", 0},
               {"restart", 1},         {"abort", 0},
               {"getFileSize", 1},     {"getFileMTime", 1},
               {"setTransferMode", 1}, {"getResponse", 0},
               {"getLastError", 0}});
  // The interface has an operation that scripts must not reach. The walk shows that no listed
  // method ends in it by a shifted position, and the call by name further down shows that it is
  // not published either.
  EXPECT_EQ(Record().Count("Ftp.reserved36"), 0);
  TestPluginRecord().Clear();
  EXPECT_EQ(
      Run("o = new ftp_plugin(\"libtestftp.so\", \"Ftp\");"
          "echo o.openEx(\"h\", \"21\", \"u\", \"p\", \"a\"), o.setFirewall(\"h\", \"21\", \"u\", \"p\", "
          "\"a\"), \"|\";"
          // 2^53 + 1 has no double: the nearest is 2^53.
          "m = o.getFileMTime(\"f\"); echo m == 9007199254740992, m - 9007199254740000, \"|\";"
          "o.setPassiveMode(\"no\");"
          "a = o.cleanUp(); b = o.disableFirewall(); c = o.setResumeMode(0); d = o.setPassiveMode(1);"
          "e = o.setBinaryMode(1); echo typeof(a), typeof(b), typeof(c), typeof(d), typeof(e), \"|\","
          "  o.getDirList(), \"|\", o.getNameList(), \"|\", o.getFileSize(\"f\");"),
      "11|1992|numbernumbernumbernumbernumber|a.txt b.txt||4096");
  EXPECT_EQ(Record().Count("Ftp.openEx(h|21|u|p|a)"), 1);
  EXPECT_EQ(Record().Count("Ftp.setFirewall(h|21|u|p|a)"), 1);
  // Both calls arrive as true: the text "no" because it is not empty, and the number 1.
  EXPECT_EQ(Record().Count("Ftp.setPassiveMode(true)"), 2);
  EXPECT_EQ(Record().Count("Ftp.setResumeMode(false)"), 1);
  EXPECT_EQ(Run("o = new ftp_plugin(\"libtestftp.so\", \"Ftp\"); o.reserved36(); echo \"x\";"), "");
  EXPECT_EQ(Record().Count("Ftp.reserved36"), 0);
}

// In "11|[|]42|exported|number" the two ones are the parameter calls, both texts between the
// brackets are empty, 42 comes from execFunctionCall, and setWriteFilemode leaves a number because
// it gives no result.
TEST_F(PluginClassesTest, RemoteFunctionCallMethodsReachTheirOperations) {
  WalkMethods("new saprfc_plugin(\"libtestrfc.so\", \"Rfc\")", "Rfc",
              {{"open", 1},
               {"close", 0},
               {"isOpen", 0},
               {"cleanUp", 0},
               {"initFunctionCall", 1},
               {"execFunctionCall", 0},
               {"addExportParam", 2},
               {"addImportParam", 3},
               {"getExportParam", 1},
               {"getImportParam", 1},
               {"addExportTableFile", 3},
               {"addImportTableFile", 3},
               {"setWriteFilemode", 1},
               {"setReadFilemode", 1},
               {"getSAPInfo", 0},
               {"getLastErrorTxt", 0}});
  TestPluginRecord().Clear();
  EXPECT_EQ(Run("o = new saprfc_plugin(\"libtestrfc.so\", \"Rfc\");"
                "echo o.addImportParam(\"a\", \"b\", -1), o.addExportTableFile(\"t\", \"7\", \"f\"), \"|[\","
                "  o.getSAPInfo(), \"|\", o.getLastErrorTxt(), \"]\", o.execFunctionCall(), \"|\", "
                "o.getExportParam(\"x\");"
                "r = o.setWriteFilemode(\"w\"); echo \"|\", typeof(r);"),
            "11|[|]42|exported|number");
  // The length is an unsigned 32-bit number in the plug-in, so -1 from the script arrives as 2^32
  // - 1 = 4294967295. In the next line the text "7" arrives as the number 7.
  EXPECT_EQ(Record().Count("Rfc.addImportParam(a|b|4294967295)"), 1);
  EXPECT_EQ(Record().Count("Rfc.addExportTableFile(t|7|f)"), 1);
}

// A method ending in H takes one argument more than its namesake without it, getConfig none and
// getConfigH one. One argument too many on the plain name is therefore just the count the H form
// takes, and the walk shows that the call does not slip through to it.
TEST_F(PluginClassesTest, ConfiguratorMethodsReachTheirOperations) {
  WalkMethods("new ccc_plugin(\"libtestccc.so\", \"Ccc\")", "Ccc",
              {{"cleanUp", 0},
               {"getVersion", 1},
               {"getValue", 1},
               {"setValue", 2},
               {"getThreadId", 0},
               {"loadModel", 1},
               {"loadModel2", 2},
               {"cloneModel", 0},
               {"freeModel", 0},
               {"getConfig", 0},
               {"getConfigFrom", 1},
               {"getAnswerAt", 1},
               {"getAnswers", 0},
               {"getQuestionAt", 1},
               {"getQuestions", 0},
               {"getQuestionsAnswers", 0},
               {"getBOM", 0},
               {"getCadNames", 0},
               {"getCadOptions", 1},
               {"setApiLanguage", 2},
               {"setLanguage", 2},
               {"setAnswerAt", 2},
               {"setAnswerAt2", 2},
               {"setAnswers", 1},
               {"setQuestionsAnswers", 1},
               {"checkQuestionsAnswers", 1},
               {"saveAs", 5},
               {"saveAsPixelfile", 6},
               {"cloneModelH", 1},
               {"freeModelH", 1},
               {"getConfigH", 1},
               {"getConfigFromH", 2},
               {"getAnswerAtH", 2},
               {"getAnswersH", 1},
               {"getQuestionAtH", 2},
               {"getQuestionsH", 1},
               {"getQuestionsAnswersH", 1},
               {"getBOMH", 1},
               {"setLanguageH", 3},
               {"setAnswerAtH", 3},
               {"setAnswerAt2H", 3},
               {"setAnswersH", 2},
               {"setQuestionsAnswersH", 2},
               {"checkQuestionsAnswersH", 2},
               {"saveAsH", 6},
               {"saveAsPixelfileH", 7},
               {"createPreview3D", 5},
               {"refreshPreview3D", 0}});
}

// Texts from this plug-in come in buffers that the plug-in itself must free, so the record has to
// show a release after getConfig. getBOM and getCadNames are the two cases without one, and the
// script gets an empty text and "cad" from them.
TEST_F(PluginClassesTest, ConfiguratorBuffersAreCopiedThenReleasedByTheEngine) {
  TestPluginRecord().Clear();
  EXPECT_EQ(
      Run("o = new ccc_plugin(\"libtestccc.so\", \"Ccc\");"
          "echo \"[\", o.getBOM(), \"|\", o.getConfig(), \"|\", o.getCadNames(), \"]\", "
          "o.setLanguage(\"dé\", "
          "\"DE\"), o.createPreview3D(1, 2, 3, 4, 5), o.saveAsPixelfileH(1, \"f\", \"png\", 2, 3, 4, true);"),
      "[|getConfig|cad]1151");
  // The release comes once, after the copy; a null text and a null release are never released.
  const std::vector<std::string> expected = {"Ccc.initialize",
                                             "Ccc.getBOM()",
                                             "Ccc.getConfig()",
                                             "Ccc.release(getConfig)",
                                             "Ccc.getCadNames()",
                                             "Ccc.setLanguage(dé|DE)",
                                             "Ccc.createPreview3D(1|2|3|4|5)",
                                             "Ccc.saveAsPixelfileH(1|f|png|2|3|4|true)",
                                             "Ccc.delete"};
  EXPECT_EQ(Record().calls, expected);
  // Six arguments would fit saveAsPixelfile, but the H form needs seven, so the call finds no
  // method and the script ends with the error.
  EXPECT_EQ(
      Run("o = new ccc_plugin(\"libtestccc.so\", \"Ccc\"); o.saveAsPixelfileH(1, \"f\", \"png\", 2, 3, 4);"),
      "");
  EXPECT_EQ(m_log.Count("[ORBISK: Error, unknown member function: o.saveAsPixelfileH()]"), 1);
}

}  // namespace
