// QNSocketRequestTest.cpp - request set-up and answer composition without a socket.
#include "host/server/QNSocketRequest.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <ctime>
#include <fstream>
#include <limits>
#include <mutex>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "host/server/QNAccessLog.h"
#include "host/server/QNFileServing.h"
#include "host/server/QNMultipartRewrite.h"
#include "host/server/QNServerSettings.h"
#include "platform/tests/support/TempFolder.h"

namespace {

class QNSocketRequestTest : public testing::Test {
protected:
  void SetUp() override {
    ServerSettings() = CQNServerSettings();
    ResetFileServingState();
    ASSERT_TRUE(CQNSStore::SetString("CATALOG.SOCKETSERVER.DOCUMENT_ROOT", m_root.Path()));
    std::ofstream(m_root.PathOf("logo.gif")) << "GIF";
  }
  void TearDown() override {
    CQNSStore::RemoveIfPresent("CATALOG");
    ResetFileServingState();
  }

  // A request set up from the header block as the connection would.
  void Parse(QNSocketRequest& request, const std::string& header, const std::string& body = "") {
    request.SetHeaderBlock(header);
    request.SetBody(body);
    const std::string line = request.GetRequestLine();
    const size_t first = line.find(' ');
    const size_t last = line.rfind(' ');
    request.SetUp("127.0.0.1:5000", line.substr(first + 1, last - first - 1), line.substr(last));
  }

  CTempFolder m_root{"host-request"};
};

TEST_F(QNSocketRequestTest, KindOfRequest) {
  struct CCase {
    const char* header;
    const char* body;
    EQNRequestClass expected;
  } cases[] = {
      {"GET /quin HTTP/1.1\r\n", "", EQNRequestClass::CatalogueRequest},
      {"GET /quin.css HTTP/1.1\r\n", "", EQNRequestClass::CatalogueRequest},
      {"GET /img/logo.gif HTTP/1.1\r\n", "", EQNRequestClass::NotFound},
      {"GET /logo.gif HTTP/1.1\r\n", "", EQNRequestClass::StaticFile},
      // A file wins over the catalogue even with a query.
      {"GET /logo.gif?x=1 HTTP/1.1\r\n", "", EQNRequestClass::StaticFile},
      {"GET /page HTTP/1.1\r\nAccept: image/png,*/*;q=0.8\r\n", "", EQNRequestClass::CatalogueRequest},
      {"GET /page HTTP/1.1\r\nAccept: image/png;q=0.9,text/html\r\n", "", EQNRequestClass::NotFound},
      // The last of two Accept lines counts; names match in any case.
      {"GET /page HTTP/1.1\r\naccept: text/html\r\nACCEPT: image/png\r\n", "", EQNRequestClass::NotFound},
      {"POST /x.gif HTTP/1.1\r\n", "a=1", EQNRequestClass::CatalogueRequest},
      {"HEAD /quin HTTP/1.1\r\n", "", EQNRequestClass::NotFound},
      {"GET /SERVER_STATE_INFO HTTP/1.1\r\n", "", EQNRequestClass::ServerStateInfo},
      {"GET /ORBISK_DEBUGGER?cmd HTTP/1.1\r\n", "", EQNRequestClass::DebuggerRequest},
      {"GET / HTTP/1.1\r\n", "", EQNRequestClass::CatalogueRequest},
  };
  for (const CCase& row : cases) {
    SCOPED_TRACE(row.header);
    QNSocketRequest request;
    Parse(request, row.header, row.body);
    EXPECT_EQ(request.Classify(), row.expected);
  }
}

TEST_F(QNSocketRequestTest, ClientAddressAndKeepAlive) {
  QNSocketRequest request;
  Parse(request, "GET /a HTTP/1.1\r\nX-Forwarded-For: 10.1.2.3, 10.0.0.1\r\nConnection: Keep-Alive\r\n");
  EXPECT_EQ(request.GetClientAddress(), "10.1.2.3");
  EXPECT_TRUE(request.IsKeepAlive());
  // Blanks and tabs around a name's value and around the first forwarded address do not count.
  QNSocketRequest padded;
  Parse(padded,
        "GET /a HTTP/1.1\r\nx-forwarded-for:\t 10.1.2.3 \t, 10.0.0.1\r\nCONNECTION: \tkeep-alive\t \r\n");
  EXPECT_EQ(padded.GetClientAddress(), "10.1.2.3");
  EXPECT_TRUE(padded.IsKeepAlive());
  QNSocketRequest plain;
  Parse(plain, "GET /a HTTP/1.1\r\n");
  EXPECT_EQ(plain.GetClientAddress(), "127.0.0.1");
  EXPECT_FALSE(plain.IsKeepAlive());
}

TEST_F(QNSocketRequestTest, HeaderJsonKeepsEveryValueInsideItsQuotes) {
  QNSocketRequest request;
  Parse(request, "GET /a HTTP/1.1\r\nX-Name: it's\\', 'evil': '1\r\nHost: h\r\n");
  EXPECT_EQ(request.HeaderJson(), "{ 'Host': 'h', 'X-Name': 'it\\'s\\\\\\', \\'evil\\': \\'1' }");
  QNSocketRequest empty;
  Parse(empty, "GET /a HTTP/1.1\r\n");
  EXPECT_EQ(empty.HeaderJson(), "{ }");
}

// One request object reads the heads of a connection one after the other and reuses the header
// entries of the last: each head has exactly its own headers, a repeated name its last value with
// its last spelling, whether an answer came in between or not.
TEST_F(QNSocketRequestTest, EachHeadOfAConnectionHasOnlyItsOwnHeaders) {
  QNSocketRequest request;
  const struct {
    const char* head;
    bool answered;
    const char* json;
  } heads[] = {
      {"GET /a HTTP/1.1\r\nHost: h\r\nX-Long-Header-Name-Of-A-Proxy: a long value of a proxy\r\nx-a: 1\r\n",
       true, "{ 'Host': 'h', 'x-a': '1', 'X-Long-Header-Name-Of-A-Proxy': 'a long value of a proxy' }"},
      {"GET /b HTTP/1.1\r\nX-B: 2\r\nx-b: 3\r\nX-b: 4\r\n", false, "{ 'X-b': '4' }"},
      {"GET /c HTTP/1.1\r\n", true, "{ }"},
      {"GET /d HTTP/1.1\r\nX-A: 5\r\nHost: other\r\nConnection: keep-alive\r\n", true,
       "{ 'Connection': 'keep-alive', 'Host': 'other', 'X-A': '5' }"},
  };
  for (const auto& row : heads) {
    SCOPED_TRACE(row.head);
    Parse(request, row.head);
    EXPECT_EQ(request.HeaderJson(), row.json);
    if (row.answered) request.SetResponse("x", "text/plain", "", "");
  }
}

TEST_F(QNSocketRequestTest, BinaryBodyTravelsAsBase64) {
  QNSocketRequest request;
  Parse(request, "POST /a HTTP/1.1\r\n", std::string("a\0b", 3));
  EXPECT_EQ(request.GetBody(), "YQBi");
  EXPECT_EQ(request.GetHeader("Internal-Encoding"), "base64");
}

TEST(QNMultipartRewriteTest, BinaryPartsBecomeBase64AndTheRestStays) {
  const std::string head =
      "--XY\r\nContent-Disposition: form-data; name=\"f\"\r\nContent-Type: image/png\r\n\r\n";
  const std::string text =
      "--XY\r\nContent-Disposition: form-data; name=\"t\"\r\nContent-Type: Text/plain\r\n\r\n";
  const std::string plain = "--XY\r\nContent-Disposition: form-data; name=\"p\"\r\n\r\n";
  std::string out;
  ASSERT_TRUE(RewriteMultipartBody(
      head + std::string("\x01\0\x02", 3) + "\r\n" + text + "hi\r\n" + plain + "v\r\n--XY--\r\n", out));
  EXPECT_EQ(out,
            "--XY\r\nContent-Disposition: form-data; name=\"f\"\r\nContent-Type: image/png\r\n"
            "Content-Encoding: base64\r\n\r\nAQAC\r\n"
            "--XY\r\nContent-Disposition: form-data; name=\"t\"\r\nContent-Type: Text/plain\r\n"
            "Content-Encoding: \r\n\r\nhi\r\n" +
                plain + "v\r\n--XY--\r\n");
  struct CCase {
    const char* why;
    std::string body;
  } unchanged[] = {
      {"no part has a type", plain + "v\r\n--XY--\r\n"},
      {"empty content", head + "\r\n--XY--\r\n"},
      {"no closing delimiter", head + "abc"},
      {"not multipart", "a=1&b=2"},
      {"no line end", "--XY"},
  };
  for (const CCase& row : unchanged) {
    SCOPED_TRACE(row.why);
    std::string untouched = "kept";
    EXPECT_FALSE(RewriteMultipartBody(row.body, untouched));
    EXPECT_EQ(untouched, "kept");
  }
}

TEST_F(QNSocketRequestTest, HeadAnswerCarriesTheFullLengthAndNoBody) {
  QNSocketRequest request;
  Parse(request, "HEAD /logo.gif HTTP/1.1\r\n");
  request.SetResponse("0123456789", "text/plain", "", "");
  std::string piece, all;
  uint64_t bytes = 0;
  while (request.IsSending()) {
    ASSERT_TRUE(request.NextPiece(1000, 0, piece, bytes));
    all += piece;
    request.AdvanceSent(bytes);
  }
  EXPECT_NE(all.find("\r\nContent-Length: 10\r\n"), std::string::npos) << all;
  EXPECT_EQ(all.substr(all.size() - 4), "\r\n\r\n");
}

TEST_F(QNSocketRequestTest, ChunkedAnswerFramesEveryPieceAfterTheHeader) {
  QNSocketRequest request;
  Parse(request, "GET /x HTTP/1.1\r\n");
  request.SetResponse("abcdefghij", "text/plain", "Transfer-Encoding: chunked\r\n", "");
  std::vector<std::string> pieces;
  std::string piece;
  uint64_t bytes = 0;
  while (request.IsSending()) {
    ASSERT_TRUE(request.NextPiece(4, 0, piece, bytes));
    pieces.push_back(piece);
    request.AdvanceSent(bytes);
  }
  ASSERT_GE(pieces.size(), 4u);
  std::string header;
  for (size_t i = 0; i + 3 < pieces.size(); ++i) header += pieces[i];
  EXPECT_NE(header.find("Transfer-Encoding: chunked\r\n"), std::string::npos);
  EXPECT_EQ(header.find("Content-Length"), std::string::npos);
  EXPECT_EQ(pieces[pieces.size() - 3], "0004\r\nabcd\r\n");
  EXPECT_EQ(pieces[pieces.size() - 2], "0004\r\nefgh\r\n");
  EXPECT_EQ(pieces.back(), "0002\r\nij\r\n0\r\n\r\n");
}

// The header of an answer: the base header and the extra header replace fields of any spelling
// (the later spelling is the one sent), a field left empty is dropped, a line without its end or
// its colon is ignored, Content-Encoding goes unless the body was compressed, and the fields go
// out in descending order of their names without case.
TEST_F(QNSocketRequestTest, AnswerHeaderFieldsReplaceEachOtherAndGoOutInOrder) {
  struct CCase {
    const char* why;
    const char* request;
    const char* base;
    const char* extra;
    const char* expected;
  } cases[] = {
      {"replaced and dropped fields", "GET /x HTTP/1.1\r\nConnection: keep-alive\r\n",
       "Cache-Control: private\r\nX-Base: one\r\n",
       "x-base: two\r\ncontent-type: text/plain\r\nContent-Encoding: gzip\r\nX-Empty: \r\nno colon\r\n"
       "X-Late: 1",
       "HTTP/1.1 200 OK\r\nx-base: two\r\nDate: D\r\ncontent-type: text/plain\r\nContent-Length: 4\r\n"
       "Connection: keep-alive\r\nCache-Control: private\r\n\r\nbody"},
      {"a script's connection and date win", "GET /x HTTP/1.1\r\nConnection: keep-alive\r\n", "",
       "CONNECTION: close\r\ndate: today\r\nContent-Typ: a\r\nContent-Type:\r\n",
       "HTTP/1.1 201 Made\r\ndate: today\r\nContent-Typ: a\r\nContent-Length: 4\r\nCONNECTION: close\r\n"
       "\r\nbody"},
  };
  for (const CCase& row : cases) {
    SCOPED_TRACE(row.why);
    QNSocketRequest request;
    Parse(request, row.request);
    request.SetAnswerBaseHeader(row.base);
    const std::string status =
        std::string(row.why).find("script") != std::string::npos ? "HTTP/1.1 201 Made\r\n" : "";
    request.SetResponse("body", "text/html", row.extra, status);
    std::string piece, all;
    uint64_t bytes = 0;
    while (request.IsSending()) {
      ASSERT_TRUE(request.NextPiece(100000, 0, piece, bytes));
      all += piece;
      request.AdvanceSent(bytes);
    }
    const size_t date = all.find("Date: ");
    if (date != std::string::npos) all.replace(date + 6, all.find("\r\n", date) - date - 6, "D");
    EXPECT_EQ(all, row.expected);
    EXPECT_EQ(request.IsKeepAlive(), std::string(row.expected).find("keep-alive") != std::string::npos);
  }
}

// A plain file's answer composed from its caching fields is byte for byte the answer composed
// from the same fields as extra header text, also where the text would read differently (blanks
// around the value, a line end inside it, a date that cannot be written) or where more joins them
// (a base header, compression, HEAD).
TEST_F(QNSocketRequestTest, AFileAnswerFromItsFieldsIsTheAnswerOfTheirHeaderText) {
  const std::string large(20000, 'z');
  struct CCase {
    const char* why;
    const char* request;
    const char* base;
    std::string cacheControl;
    const char* contentType;
    std::time_t expires;
    std::string body;
  } cases[] = {
      {"keep-alive", "GET /x HTTP/1.1\r\nConnection: keep-alive\r\n", "", "public, max-age=600", "text/html",
       1767225600, "body"},
      {"close, blanks around the value, no type", "GET /x HTTP/1.0\r\n", "", " private \t", "", 1767225600,
       "body"},
      {"empty value", "GET /x HTTP/1.1\r\n", "", "", "image/png", 1767225600, "body"},
      {"line end in the value", "GET /x HTTP/1.1\r\n", "", "a\r\nX-Injected: 1\r\nDate: no", "text/css",
       1767225600, "body"},
      {"carriage return at the end", "GET /x HTTP/1.1\r\n", "", "max-age=1\r", "text/css", 1767225600,
       "body"},
      {"HEAD", "HEAD /x HTTP/1.1\r\nConnection: keep-alive\r\n", "", "public", "text/html", 1767225600,
       "body"},
      {"base header", "GET /x HTTP/1.1\r\n", "Expires: -1\r\nX-Base: 1\r\n", "public", "text/html",
       1767225600, "body"},
      {"compressed", "GET /x HTTP/1.1\r\nAccept-Encoding: gzip\r\n", "", "public", "text/css", 1767225600,
       large},
      {"expiry that cannot be written", "GET /x HTTP/1.1\r\n", "", "public", "text/html",
       std::numeric_limits<std::time_t>::max(), "body"},
  };
  auto answerOf = [this](const CCase& row, bool fromFields) {
    QNSocketRequest request;
    Parse(request, row.request);
    request.SetAnswerBaseHeader(row.base);
    const std::time_t modified = 1700000000;
    CLunexString extra;
    if (fromFields) {
      request.SetFileFields(modified, row.expires, CLunexString(row.cacheControl));
    } else {
      extra = "Last-Modified: " + FormatHttpDate(modified) + "Expires: " + FormatHttpDate(row.expires) +
              "Cache-Control: " + CLunexString(row.cacheControl) + "\r\n";
    }
    request.SetResponse(row.body, row.contentType, extra, "");
    std::string all(request.PendingBufferedBytes());
    const size_t date = all.find("\r\nDate: ");
    if (date != std::string::npos) all.replace(date + 8, all.find("\r\n", date + 2) - date - 8, "D");
    return all + (request.IsKeepAlive() ? "|keep-alive" : "|close");
  };
  for (const CCase& row : cases) {
    SCOPED_TRACE(row.why);
    const std::string expected = answerOf(row, false);
    EXPECT_EQ(answerOf(row, true), expected);
    EXPECT_NE(expected.find("\r\nDate: D\r\n"), std::string::npos) << expected;
  }
}

// A date's view outlives the next calls however they hit the thread's record of dates (the
// composer holds three at once), also one that asks again for a date already recorded.
TEST(QNHttpDateTest, ADateViewOutlivesTheNextCalls) {
  const std::time_t day = 86400;
  for (std::time_t date = 5; date < 9; ++date) (void)FormatHttpDateView(date * day);
  const std::string_view view = FormatHttpDateView(5 * day);
  for (std::time_t date = 9; date < 9 + static_cast<std::time_t>(kHttpDatesViewed); ++date)
    (void)FormatHttpDateView(date * day);
  EXPECT_EQ(std::string(view), "Tue, 06 Jan 1970 00:00:00 GMT\r\n");
  EXPECT_EQ(std::string(FormatHttpDate(0)), "Thu, 01 Jan 1970 00:00:00 GMT\r\n");
}

// The answer takes the size the static-file test saw: a file that changes in between is served
// as far as that size, with a length that matches what is sent, or refused when it shrank.
TEST_F(QNSocketRequestTest, AFileChangedAfterItsTestIsServedAsFarAsTheSizeSeen) {
  struct CCase {
    const char* why;
    const char* content;
    const char* statusLine;
    const char* ending;
  } cases[] = {{"grew", "GIF89a", "HTTP/1.1 200 OK", "Content-Length: 3\r\n"},
               {"shrank", "G", "HTTP/1.1 404", ""}};
  for (const CCase& row : cases) {
    SCOPED_TRACE(row.why);
    std::ofstream(m_root.PathOf("logo.gif")) << "GIF";
    QNSocketRequest request;
    Parse(request, "GET /logo.gif HTTP/1.1\r\n");
    ASSERT_EQ(request.Classify(), EQNRequestClass::StaticFile);
    std::ofstream(m_root.PathOf("logo.gif"), std::ios::trunc) << row.content;
    std::mutex serverLock;
    ASSERT_TRUE(request.ExecuteRequest(serverLock));
    std::string piece, all;
    uint64_t bytes = 0;
    while (request.IsSending()) {
      ASSERT_TRUE(request.NextPiece(1000, 0, piece, bytes));
      all += piece;
      request.AdvanceSent(bytes);
    }
    EXPECT_EQ(all.compare(0, std::string(row.statusLine).size(), row.statusLine), 0) << all;
    if (*row.ending != 0) {
      EXPECT_NE(all.find(row.ending), std::string::npos) << all;
      EXPECT_EQ(all.substr(all.size() - 7), "\r\n\r\nGIF") << all;
    }
  }
}

}  // namespace
