// WebUtilsTest.cpp - tests of the dialog variables, store references, the headless file dialog,
// local ports, the user's language and the working-set size.
#include "foundation/web/WebUtils.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/log/QNLogTrace.h"
#include "foundation/web/IWebValueStore.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// The store as a map of paths to texts, recording removals and JSON writes. The JSON reader of
// the real store refuses what does not parse; here a text holding "bad" stands for that.
class CWebUtilsFakeStore : public IWebValueStore {
public:
  bool GetText(const CLunexString& path, CLunexString& text) override {
    const auto found = m_values.find(path);
    if (found == m_values.end()) return false;
    text = found->second;
    return true;
  }
  int GetCount(const CLunexString&) override { return 0; }
  bool SetText(const CLunexString& path, const CLunexString& text) override {
    m_values[path] = text;
    return true;
  }
  void Remove(const CLunexString& path) override { m_removed.push_back(path); }
  bool ReadJsonIntoStore(const CLunexString& path, const CLunexString& text) override {
    if (text.find("bad") != std::string::npos) return false;
    m_json[path] = text;
    return true;
  }

  std::map<CLunexString, CLunexString> m_values;
  std::map<CLunexString, CLunexString> m_json;
  std::vector<CLunexString> m_removed;
};

// A test with the process log in a folder of its own.
class WebUtilsTest : public testing::Test {
protected:
  void SetUp() override {
    QNLogTrace::Destroy();
    QNLogTrace::GetInstance().SetFileName(m_folder + "/log.txt");
    QNLogTrace::GetInstance().Enable();
  }
  void TearDown() override { QNLogTrace::Destroy(); }
  std::string Log() {
    QNLogTrace::GetInstance().Flush();
    std::ifstream in(m_folder + "/log.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  CTempFolder m_tempFolder{"webutils"};
  const std::string m_folder = m_tempFolder.Path();
  CWebUtilsFakeStore m_store;
};

TEST_F(WebUtilsTest, DialogVarsGoBelowTheDialogNodeOrTheBase) {
  const CFormValueMap pairs = {
      {"*.PROJECT.NAME", "P1"},  // below the base
      {"SPEED", "1500"},         // below the dialog node
      {"AXES", "[1, 2] \n"},     // JSON, trailing white space aside
      {"OPTIONS", "{\"a\": 1}"},
      {"BROKEN", "{\"bad\": }"},  // looks like JSON, refused by the reader: kept as text
      {"HALF", "{not closed"},
      {"*.", "two characters only"},  // no "*." path: an ordinary name
  };
  EXPECT_TRUE(DialogVarsToStore(pairs, "SESSION.S1", "DLG", false, m_store));
  EXPECT_EQ(m_store.m_removed, std::vector<CLunexString>{"SESSION.S1.DLG"});
  const std::map<CLunexString, CLunexString> texts = {{"SESSION.S1.PROJECT.NAME", "P1"},
                                                      {"SESSION.S1.DLG.SPEED", "1500"},
                                                      {"SESSION.S1.DLG.BROKEN", "{\"bad\": }"},
                                                      {"SESSION.S1.DLG.HALF", "{not closed"},
                                                      {"SESSION.S1.DLG.*.", "two characters only"}};
  EXPECT_EQ(m_store.m_values, texts);
  const std::map<CLunexString, CLunexString> json = {{"SESSION.S1.DLG.AXES", "[1, 2] \n"},
                                                     {"SESSION.S1.DLG.OPTIONS", "{\"a\": 1}"}};
  EXPECT_EQ(m_store.m_json, json);
}

TEST_F(WebUtilsTest, DialogVarsWithoutDialogNameOnlyWriteBasePaths) {
  const CFormValueMap pairs = {{"*.X", "1"}, {"Y", "2"}};
  EXPECT_TRUE(DialogVarsToStore(pairs, "SESSION", "", false, m_store));
  EXPECT_TRUE(m_store.m_removed.empty());
  EXPECT_EQ(m_store.m_values, (std::map<CLunexString, CLunexString>{{"SESSION.X", "1"}}));

  // keep leaves the dialog's earlier variables in place.
  EXPECT_TRUE(DialogVarsToStore(pairs, "SESSION", "DLG", true, m_store));
  EXPECT_TRUE(m_store.m_removed.empty());
  EXPECT_EQ(m_store.m_values["SESSION.DLG.Y"], "2");
}

TEST_F(WebUtilsTest, DialogVarsThatWouldLeaveTheirNodeAreRefused) {
  const CFormValueMap pairs = {{"*.ROOT.CATALOG.PASSWORD", "x"},
                               {"ROOT.CATALOG.PASSWORD", "x"},
                               {"A[0]ROOT", "x"},
                               {"", "x"},
                               {"FINE", "kept"}};
  EXPECT_FALSE(DialogVarsToStore(pairs, "S", "DLG", true, m_store));
  EXPECT_EQ(m_store.m_values, (std::map<CLunexString, CLunexString>{{"S.DLG.FINE", "kept"}}));
  EXPECT_NE(Log().find("[DialogVarsToStore: variable \"ROOT.CATALOG.PASSWORD\" refused"), std::string::npos);

  // Without a base a "*." name would address the whole store.
  m_store.m_values.clear();
  EXPECT_FALSE(DialogVarsToStore({{"*.CATALOG.PORT", "1"}}, "", "", false, m_store));
  EXPECT_TRUE(m_store.m_values.empty());

  // A dialog name that jumps to the root, or that the store drops ("*": the dialog node would be
  // the base itself, removed as a whole), refuses the call before anything is removed.
  for (const char* dialog : {"ROOT", "*", "A.*", "*[0]"}) {
    SCOPED_TRACE(dialog);
    EXPECT_FALSE(DialogVarsToStore({{"A", "1"}}, "", dialog, false, m_store));
    EXPECT_FALSE(DialogVarsToStore({{"A", "1"}}, "SESSION", dialog, false, m_store));
    EXPECT_TRUE(m_store.m_removed.empty());
    EXPECT_TRUE(m_store.m_values.empty());
    EXPECT_NE(Log().find("[DialogVarsToStore: variable \"" + std::string(dialog) + "\" refused"),
              std::string::npos);
  }
}

// XML 1.0 cannot hold C0 control characters: they never reach the store, and the log says so.
TEST_F(WebUtilsTest, DialogVarsDropControlCharacters) {
  const CFormValueMap pairs = {{"NOTE", CLunexString(std::string("a\0b\x01"
                                                                 "c\td\re\nf\x1F",
                                                                 12))},
                               {"*.PLAIN", "x\x7Fy"}};
  EXPECT_TRUE(DialogVarsToStore(pairs, "S", "DLG", false, m_store));
  EXPECT_EQ(m_store.m_values["S.DLG.NOTE"], "abc\td\re\nf");
  EXPECT_EQ(m_store.m_values["S.PLAIN"], "x\x7Fy");  // DEL is a character XML holds
  EXPECT_NE(Log().find("[DialogVarsToStore: variable \"NOTE\": 3 control characters dropped]\n"),
            std::string::npos);

  // A name cannot drop them (it would address another node): it is refused, and shown in the log
  // with "?" in their place.
  m_store.m_values.clear();
  const CFormValueMap names = {
      {CLunexString(std::string("*.A\0B", 5)), "v"}, {"C\x1B\nD", "v"}, {"E\tF", "v"}};
  EXPECT_FALSE(DialogVarsToStore(names, "S", "DLG", false, m_store));
  EXPECT_EQ(m_store.m_values, (std::map<CLunexString, CLunexString>{{"S.DLG.E\tF", "v"}}));
  EXPECT_NE(
      Log().find("[DialogVarsToStore: variable \"*.A?B\" refused: the name holds a control character]\n"),
      std::string::npos);
  EXPECT_NE(Log().find("[DialogVarsToStore: variable \"C??D\" refused"), std::string::npos);
}

CLunexString WebUtilsTestTranslate(const CLunexString& text, const CLunexString& language) {
  return "<" + language + ">" + text;
}

TEST_F(WebUtilsTest, StoreReferencesResolveThenTranslate) {
  m_store.m_values = {{"B.CTX.NAME", "direct"},
                      {"B.NAME", "no context"},
                      {"B.IT.ctx", "DLG.A"},
                      {"B.DLG.A.VALUE", "indirect"}};
  struct CCase {
    const char* text;
    const char* expected;
  };
  const CCase cases[] = {
      {"$CTX.NAME$", "direct"},    {"$$CTX.NAME$$", "direct"},  // every "$" at both ends goes
      {"$NAME$", "no context"},    {"$MISSING$", "$MISSING$"},       {"ctx$.VALUE", "indirect"},
      {"$ctx$.VALUE", "indirect"}, {"other$.VALUE", "other$.VALUE"}, {"plain", "plain"},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.text);
    CLunexString text = c.text;
    ResolveStoreReference(text, "B", "", m_store, nullptr);
    EXPECT_EQ(text, c.expected);
  }
  CLunexString text = "$NAME$";
  ResolveStoreReference(text, "B", "fr", m_store, WebUtilsTestTranslate);
  EXPECT_EQ(text, "<fr>no context");
  text.clear();
  ResolveStoreReference(text, "B", "fr", m_store, WebUtilsTestTranslate);
  EXPECT_EQ(text, "");
}

TEST_F(WebUtilsTest, FileDialogIsCancelledWithoutADesktop) {
  CLunexString result = "old";
  EXPECT_EQ(FileDialogUtf8(false, "xls", "export.xls", "Excel|*.xls", "", 0x806, result), kFileDialogCancel);
  EXPECT_EQ(result, "");
  EXPECT_NE(Log().find("[FileDialogUtf8: no desktop for the save dialog, answered as cancelled]"),
            std::string::npos);
}

std::optional<CFileDialogRequest> g_webUtilsTestRequest;

int WebUtilsTestDialog(const CFileDialogRequest& request, CLunexString& result) {
  g_webUtilsTestRequest = request;
  std::error_code ignored;
  std::filesystem::current_path("/", ignored);  // dialogs move the working folder
  result = "/data/chosen.txt";
  return kFileDialogOk;
}

TEST_F(WebUtilsTest, FileDialogHandsRepairedTextsToAnInstalledHandler) {
  const auto folder = std::filesystem::current_path();
  SetFileDialogHandler(WebUtilsTestDialog);
  CLunexString result;
  const int answer = FileDialogUtf8(true, "txt", "M\xE4rz.txt", "Text|*.txt", "/home", 4, result);
  SetFileDialogHandler(Utf8FileDialogHandler{nullptr});
  EXPECT_EQ(answer, kFileDialogOk);
  EXPECT_EQ(result, "/data/chosen.txt");
  ASSERT_TRUE(g_webUtilsTestRequest.has_value());
  EXPECT_TRUE(g_webUtilsTestRequest->open);
  EXPECT_EQ(g_webUtilsTestRequest->fileName, "M\xC3\xA4rz.txt");  // Latin-1 repaired into UTF-8
  EXPECT_EQ(g_webUtilsTestRequest->filter, "Text|*.txt");
  EXPECT_EQ(g_webUtilsTestRequest->flags, 4);
  EXPECT_EQ(std::filesystem::current_path(), folder);
}

// A socket listening on 127.0.0.1 at a port the system chose.
class CWebUtilsListener {
public:
  CWebUtilsListener() {
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_socket >= 0 && bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        listen(m_socket, 1) == 0 &&
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      m_port = ntohs(address.sin_port);
  }
  ~CWebUtilsListener() {
    if (m_socket >= 0) close(m_socket);
  }
  int m_socket = -1;
  int m_port = 0;
};

TEST(WebUtilsPortTest, PortsInUseAreSteppedOver) {
  CWebUtilsListener listener;
  ASSERT_GT(listener.m_port, 0);
  int port = listener.m_port;
  EXPECT_FALSE(FindFreeLocalPort(port));
  EXPECT_EQ(port, listener.m_port);

  const int next = CheckLocalPort(listener.m_port);
  EXPECT_GT(next, listener.m_port);
  EXPECT_LT(next, 65535);
  int again = next;
  EXPECT_TRUE(FindFreeLocalPort(again));  // the answer was released again
  EXPECT_EQ(again, next);
  EXPECT_EQ(CheckLocalPort(next), next);

  int chosen = 0;
  EXPECT_TRUE(FindFreeLocalPort(chosen));
  EXPECT_GT(chosen, 0);
}

TEST(WebUtilsPortTest, PortsOutsideTheRangeAreNotProbed) {
  for (const int port : {0, -5, 65535, 70000}) {
    SCOPED_TRACE(port);
    EXPECT_EQ(CheckLocalPort(port), port);
  }
  int invalid = 70000;
  EXPECT_FALSE(FindFreeLocalPort(invalid));
}

// The locale variables of each case are set for it alone and restored afterwards.
TEST(WebUtilsLanguageTest, CodeFollowsTheLocaleVariables) {
  struct CCase {
    const char* all;
    const char* messages;
    const char* lang;
    const char* code;
  };
  const CCase cases[] = {
      {"de_DE.UTF-8", "fr_FR", "en_US", "de"},
      {"", "fr_FR.UTF-8", "en_US", "fr"},  // an empty variable counts as unset
      {nullptr, nullptr, "ja_JP.UTF-8", "ja"},
      {nullptr, nullptr, "pt-BR", "pt"},
      {nullptr, nullptr, "nb_NO.UTF-8", "no"},
      {nullptr, nullptr, "sr_RS@latin", "C"},  // no id of its own in the table
      {"C", nullptr, "de_DE", "C"},
      {nullptr, nullptr, "POSIX", "C"},
      {nullptr, nullptr, nullptr, "C"},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.code);
    CScopedEnvironment all("LC_ALL", c.all);
    CScopedEnvironment messages("LC_MESSAGES", c.messages);
    CScopedEnvironment lang("LANG", c.lang);
    EXPECT_EQ(GetUserUILanguageCode(), c.code);
  }
  CScopedEnvironment all("LC_ALL", "de_CH.UTF-8");
  CScopedEnvironment messages("LC_MESSAGES", nullptr);
  CScopedEnvironment lang("LANG", nullptr);
  EXPECT_EQ(GetUserUILanguageId(), 7);
}

TEST(WebUtilsLanguageIdTest, CodesOfWindowsLanguageIds) {
  struct CCase {
    int id;
    const char* code;
  };
  const CCase cases[] = {{7, "de"}, {0x0407, "de"}, {0x0807, "de"}, {9, "en"}, {1, "ar"},   {22, "pt"},
                         {23, "C"}, {101, "dv"},    {102, "C"},     {0, "C"},  {1024, "C"}, {86, "gl"}};
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(LanguageCodeOfId(c.id), c.code);
  }
}

TEST(WebUtilsProcessTest, WorkingSetGrowsWithTouchedMemory) {
  const size_t before = GetWorkingSetSize();
  ASSERT_GT(before, 0u);
  constexpr size_t kSize = 64u * 1024u * 1024u;
  std::unique_ptr<char[]> block(new char[kSize]);
  for (size_t i = 0; i < kSize; i += 4096) block[i] = static_cast<char>(i);
  const size_t after = GetWorkingSetSize();
  EXPECT_GE(after, before + kSize / 2);
  EXPECT_NE(block[4096], 1);
}

}  // namespace
