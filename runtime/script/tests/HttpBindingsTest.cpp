// HttpBindingsTest.cpp - the HttpRequest and HttpResponse script classes over the request members
// of the global object, with the test host's browser sessions.
#include "script/bindings/HttpClasses.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"
#include "script/tests/BuiltinsRunFixture.h"
#include "script/tests/BuiltinsTestHost.h"

namespace {

// The script classes work on members of the global object, so each test hands in a map of members,
// runs a script and checks both the echo and the members afterwards. The sessions live in the test
// host, and their values in the store below paths such as SN1.
class HttpClassesTest : public CBuiltinsRunFixture<testing::Test> {
protected:
  void TearDown() override {
    // The store is reached through static functions and outlasts a single test, so keys left here
    // would be seen by the next one. Not every test creates them, hence the removal only if
    // present.
    for (const char* path : {"SN1", "SN2", "TS"}) CQNSStore::RemoveIfPresent(path);
    CBuiltinsRunFixture<testing::Test>::TearDown();
  }
  // Runs the ECMA script with the members as the web server hands them over; the members as the
  // script left them go back into members.
  std::string RunRequest(const std::string& script, std::map<std::string, std::string>& members,
                         const char* sessionPath = nullptr) {
    Symt table(false, 0);
    for (const auto& [name, text] : members) {
      QNB::OBVal value{CLunexString(text)};
      (void)table.Set(QNB::InternKey(name.c_str()), &value, 0);
    }
    QNB::TextMap texts;
    const std::string echo = RunScriptWith(texts, "#mode(ecma)\n" + script, sessionPath, &table);
    // Only names that were passed in are read back. A test that wants to see a member the script
    // sets must therefore supply it beforehand, if only as empty text.
    for (auto& [name, text] : members) {
      const QNB::OBVal* value = table.Get(name.c_str());
      text = value != nullptr ? std::string(value->GetString()) : "<missing>";
    }
    return echo;
  }

  CBuiltinsTestHost m_host{m_folder.Str()};
};

TEST_F(HttpClassesTest, CookiesAreReadFromTheCookieLineWhateverItsCase) {
  // v puts a cookie's text in brackets and shows "-" for an absent one, so an empty cookie, "[]",
  // stays distinct from a missing cookie. "null" means that no cookie line was found at all.
  const std::string script =
      "function v(c, n) { return typeof(c[n]) == \"string\" ? \"[\" + c[n] + \"]\" : \"-\"; }\n"
      "c = HttpRequest.getCookies();\n"
      "if (c == null) echo \"null\"; else echo v(c, \"a\"), v(c, \"b\"), v(c, \"flag\");";
  // Blanks around names and values are dropped, "flag" without an equals sign counts as a cookie
  // with empty text, and the empty part in ";;" is skipped. "X-Cookie" must not match merely
  // because it ends in the right word.
  const struct {
    const char* header;
    const char* echo;
  } cases[] = {
      {"GET / HTTP/1.1\r\nHost: x\r\nCookie: a=1; b = 2", "[1][2]-"},
      {"GET / HTTP/1.1\r\nCookie: a=1; b=2; flag\r\nAccept: */*", "[1][2][]"},
      // Header names are case-insensitive: a proxy's lower-case line counts, the first line too.
      {"GET / HTTP/1.1\r\ncookie: a=1", "[1]--"},
      {"COOKIE: a=1;;b=", "[1][]-"},
      {"GET / HTTP/1.1\r\nX-Cookie: a=1", "null"},
      {"GET / HTTP/1.1\r\nHost: x", "null"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.header);
    std::map<std::string, std::string> members = {{"HEADER", row.header}};
    EXPECT_EQ(RunRequest(script, members), row.echo);
  }
  std::map<std::string, std::string> none;
  EXPECT_EQ(RunRequest(script, none), "null");
}

TEST_F(HttpClassesTest, InitTakesThePageValuesAndAttachesTheSession) {
  // The page's own post: its values as hexadecimal pairs ("NAME" = "x", "O" = "y") in one field.
  std::map<std::string, std::string> page = {
      {"CONTENT", "a=1&__qnsubmit_values_utf8__=4E414D45%3D78%264F%3D79&b=2"}, {"URL_PARAM", ""}};
  // Percent decoding turns the field into 4E414D45=78&4F=79, and the hexadecimal pairs then give
  // NAME=x and O=y. When this field is present the ordinary fields beside it are not taken, so "a"
  // is undefined.
  EXPECT_EQ(RunRequest("echo \"[\", HttpRequest.init(false), \"]\", HttpRequest.get(\"NAME\"), "
                       "HttpRequest.get(\"O\"), \"|\", typeof(HttpRequest.get(\"a\")), \"|\", "
                       "typeof(HttpRequest.get(\"never\"));",
                       page),
            "[]xy|undefined|undefined");
  EXPECT_TRUE(m_host.m_sessions.empty());

  // A known session id: attached, nothing created; the script's values then go below its path.
  const CLunexString known = m_host.CreateSession();
  std::map<std::string, std::string> request = {{"CONTENT", "v=3"}, {"URL_PARAM", "sessionid=s1"}};
  // init returns the store path of the session, SN1, and not the id "s1" from the address.
  EXPECT_EQ(RunRequest(
                "p = HttpRequest.init(); echo p, \"|\", HttpRequest.isNewSession() ? \"new\" : \"old\", "
                "\"|\", HttpRequest.get(\"v\"), \"|\", HttpRequest.toStorage(\"TS\") ? \"stored\" : \"not\";",
                request),
            "SN1|old|3|stored");
  EXPECT_EQ(known, "SN1");
  EXPECT_EQ(m_host.m_sessions.size(), 1u);
  CLunexString stored;
  // toStorage puts its key below the session's path, so "TS" ends up as SN1.TS with one entry for
  // each value.
  EXPECT_TRUE(CQNSStore::GetString("SN1.TS.v", stored));
  EXPECT_EQ(stored, "3");

  // An unknown id with false attaches to nothing; without an argument a session is made.
  request["URL_PARAM"] = "sessionid=s9";
  EXPECT_EQ(RunRequest(
                "echo \"[\", HttpRequest.init(false), \"]\", HttpRequest.isNewSession() ? \"new\" : \"old\";",
                request),
            "[]old");
  EXPECT_EQ(m_host.m_sessions.size(), 1u);
  // The request still carries the unknown id s9, yet a fresh session is made in its place and
  // becomes the host's current one.
  EXPECT_EQ(
      RunRequest("echo HttpRequest.init(), \"|\", HttpRequest.isNewSession() ? \"new\" : \"old\";", request),
      "SN2|new");
  EXPECT_EQ(m_host.m_sessions.size(), 2u);
  EXPECT_EQ(m_host.m_currentSession, "SN2");
}

TEST_F(HttpClassesTest, ASessionMadeInTheRunIsNewAndToStorageNeedsOne) {
  std::map<std::string, std::string> request = {{"CONTENT", "v=3"}};
  // The echo arguments are evaluated from left to right, so the first two show the state without a
  // session and the last one the state after createSession.
  EXPECT_EQ(
      RunRequest("HttpRequest.init(false); echo HttpRequest.toStorage(\"TS\") ? \"stored\" : \"not\", \"|\", "
                 "HttpRequest.isNewSession() ? \"new\" : \"old\", \"|\", HttpRequest.createSession(), \"|\", "
                 "HttpRequest.isNewSession() ? \"new\" : \"old\";",
                 request),
      "not|old|SN1|new");
  // The refused toStorage must leave nothing behind, neither under the bare key nor below the
  // session made later.
  EXPECT_FALSE(CQNSStore::Exists("TS"));
  EXPECT_FALSE(CQNSStore::Exists("SN1.TS"));
}

TEST_F(HttpClassesTest, TheAnswerTakesOnlyHeaderLinesAsItsHeader) {
  std::map<std::string, std::string> members = {{"RESULT", ""}};
  EXPECT_EQ(
      RunRequest(
          "echo HttpResponse.setContent(\"body\") ? \"set\" : \"not\", \"|\", HttpResponse.getContent(), "
          "\"|\", HttpResponse.setMimetype(\"text/x-a\") ? \"set\" : \"not\", \"|\", "
          "HttpResponse.getMimetype();",
          members),
      "set|body|set|text/x-a");
  EXPECT_EQ(members["RESULT"], "body");

  // Lines must be separated by CR and LF together, and one closing pair is allowed. Each line
  // needs a colon after a name that is neither empty nor contains a blank. Empty text is accepted
  // and clears the header.
  const struct {
    const char* text;
    bool accepted;
  } cases[] = {
      {"X-A: 1\r\nX-B: 2", true},
      {"X-A: 1\r\n", true},
      {"", true},
      // A blank line would end the header and start the body.
      {"X: 1\r\n\r\nbody", false},
      {"X: 1\nY: 2", false},
      {"X: 1\rY: 2", false},
      {"Bad Name: 1", false},
      {": 1", false},
      {"no colon", false},
  };
  int refused = 0;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    std::map<std::string, std::string> answer = {{"CANDIDATE", row.text}, {"ADDITIONAL_HEADER", "Prev: 0"}};
    // The text travels as a member, so its line breaks reach setHeader without any escaping in the
    // script source.
    EXPECT_EQ(RunRequest("echo HttpResponse.setHeader(CANDIDATE) ? \"true\" : \"false\";", answer),
              row.accepted ? "true" : "false");
    // An accepted text replaces the earlier header instead of being added to it; a refused one
    // leaves it untouched.
    EXPECT_EQ(answer["ADDITIONAL_HEADER"], row.accepted ? row.text : "Prev: 0");
    if (!row.accepted) ++refused;
    // The log collects entries over all rows, so the expected count is the running total: it grows
    // by one for a refusal and stays put for an accepted text.
    EXPECT_EQ(m_log.Count("[ORBISK: HttpResponse.setHeader: refused"), refused);
  }
  // The MIME type is a single header value, so a line break in it would start another header line;
  // the old type must survive the refusal.
  std::map<std::string, std::string> mime = {{"CANDIDATE", "text/html\r\nX: 1"}, {"MIMETYPE", "text/plain"}};
  EXPECT_EQ(RunRequest("echo HttpResponse.setMimetype(CANDIDATE) ? \"true\" : \"false\";", mime), "false");
  EXPECT_EQ(mime["MIMETYPE"], "text/plain");
  EXPECT_EQ(m_log.Count("[ORBISK: HttpResponse.setMimetype: refused"), 1);
}

}  // namespace
