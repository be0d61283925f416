// CQNCatalogRequestHost.cpp - catalogue requests, script pages, template calls, debugger requests.
#include "host/catalog/CQNCatalogRequestHost.h"

#include <map>
#include <thread>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/web/LocalServerHtml.h"
#include "host/catalog/CQNCatalogSystem.h"
#include "host/catalog/CQNDownloadOffers.h"
#include "host/catalog/QNInternetSession.h"
#include "host/server/QNAccessLog.h"
#include "host/server/QNServerSettings.h"
#include "host/server/QNSocketRequest.h"
#include "script/engine/debugger/DebuggerToken.h"
#include "script/engine/debugger/QNBDebugger.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"

namespace {

// The path of session 1, which scripts run with when the request names no session.
constexpr char kDefaultRequestSessionPath[] = "SN1";
constexpr char kFileRequestPrefix[] = "/quin";
// The answer to a visitor for whom no session can be made.
constexpr char kSessionLimitPage[] =
    "<!DOCTYPE html><html><head><title>Server busy</title></head><body>"
    "<h1>Server busy</h1><p>All sessions of this server are in use. Please try again later.</p>"
    "</body></html>\n";

// The global variables a script page and the request handler see, and the answer they leave in
// them ("RESULT", "MIMETYPE", "ADDITIONAL_HEADER", "RESULT_ENCODING").
class CRequestVariables {
public:
  explicit CRequestVariables(const QNSocketRequest& request) : m_table(false, 0) {
    Put("PATH", request.GetRawUrl());
    Put("URL_PATH", request.GetPath());
    Put("URL_PARAM", request.GetQuery());
    Put("HEADER", request.GetHeaderText());
    Put("CONTENT", CLunexString(request.GetBody()));
    Put("MIMETYPE", "text/plain");
    Put("RESULT", "");
    Put("ADDITIONAL_HEADER", "");
    Put("CONTENT_ENCODING", request.GetHeader("Internal-Encoding"));
    Put("RESULT_ENCODING", "");
  }

  Symt& Table() { return m_table; }

  CLunexString Text(const char* name) {
    const QNB::OBVal* value = m_table.Get(name);
    return value != nullptr ? value->GetString() : CLunexString();
  }

  // SetResponse with what the script left, the body Base64-decoded when it asked for that;
  // the answer's total length.
  uint64_t Answer(QNSocketRequest& request) {
    request.SetBase64Body(Text("RESULT_ENCODING").CompareNoCase("base64") == 0);
    // The header is read line by line up to each CR LF: a last line the script left without one
    // is a line all the same.
    CLunexString extraHeader = Text("ADDITIONAL_HEADER");
    if (!extraHeader.empty() &&
        (extraHeader.size() < 2 || extraHeader.compare(extraHeader.size() - 2, 2, "\r\n") != 0))
      extraHeader += "\r\n";
    return request.SetResponse(Text("RESULT"), Text("MIMETYPE"), extraHeader, "");
  }

private:
  void Put(const char* name, const CLunexString& text) {
    QNB::OBVal value(text);
    (void)m_table.Set(QNB::InternKey(name), &value, 0);  // a fresh table takes every name
  }

  Symt m_table;
};

// "[SOCKETSERVER: <kind> req.: <peer>, size <n>, thread <id>[, <path>]]" when requests are logged.
void LogServedRequest(const char* kind, const QNSocketRequest& request, uint64_t size,
                      const CLunexString& path) {
  if (!ServerSettings().logFileRequests) return;
  QNLogTrace::GetInstance().GetStream()
      << "[SOCKETSERVER: " << kind << " req.: " << request.GetPeerText() << ", size " << size << ", thread "
      << std::this_thread::get_id() << (path.IsEmpty() ? "" : ", ") << path << "]\n";
}

void LogAnswered(const QNSocketRequest& request) {
  WriteAccessLog(request.GetClientAddress(), request.GetRequestLine(), 200,
                 static_cast<int64_t>(request.GetBodyLength()));
}

CLunexString SessionIdOf(const CFormValueMap& values) {
  const auto entry = values.find("sessionid");
  return entry == values.end() ? CLunexString() : entry->second;
}

// Whether a "+" in the body stands for a blank: only in a body the browser wrote as
// application/x-www-form-urlencoded. A query is always written that way (a form sent by GET).
bool BodyPlusIsBlank(const QNSocketRequest& request) {
  return IsFormUrlEncodedType(request.GetHeader("Content-Type"));
}

// The submitted values of a catalogue request: the body, or the query when the body is empty.
CFormValueMap SubmittedValues(const QNSocketRequest& request) {
  CFormValueMap values;
  // A body that does not parse submits what it gave before the fault.
  if (request.GetBody().empty()) {
    (void)ParseFormData(request.GetQuery(), values, true);
  } else {
    (void)ParseFormData(CLunexString(request.GetBody()), values, BodyPlusIsBlank(request));
  }
  return values;
}

// Whether an Origin (asReferer: a Referer) names the program's own address, "http://" and
// "127.0.0.1" or "localhost" with the server's port; a Referer goes on with "/" after it.
bool IsOwnServerAddress(const CLunexString& address, int port, bool asReferer) {
  // Appended piece by piece: GCC 12 reads `":" + std::to_string(port)` as an overlapping copy.
  std::string suffix(1, ':');
  suffix += std::to_string(port);
  for (const char* host : {kLocalServerHostName, "localhost"}) {
    std::string own("http://");
    own += host;
    own += suffix;
    if (address == own) return true;
    if (asReferer && address.compare(0, own.size() + 1, own + "/") == 0) return true;
  }
  return false;
}

// Why a debugger request is refused, null when it is not: a page of another address sent it
// (a browser names the page in Origin or Referer), or it does not hold the debugger's token.
const char* DebuggerRequestRefusal(const QNSocketRequest& request) {
  const int port = CQNSStore::GetIntOr("CATALOG.PORT", 0);
  const CLunexString origin = request.GetHeader("Origin");
  if (!origin.IsEmpty() && !IsOwnServerAddress(origin, port, false)) return "its Origin is another address";
  const CLunexString referer = request.GetHeader("Referer");
  if (!referer.IsEmpty() && !IsOwnServerAddress(referer, port, true)) return "its Referer is another address";
  // The debugger may have been switched on after the server started: the token is made now,
  // and a debugger can read it for its next request.
  if (!QNB::EnsureDebuggerToken()) return "no debugger token could be made";
  const CLunexString offered = request.GetHeader(QNB::kDebuggerTokenHeader);
  if (offered.IsEmpty()) return "it holds no debugger token";
  if (!QNB::IsDebuggerToken(offered)) return "wrong debugger token";
  return nullptr;
}

}  // namespace

CQNCatalogRequestHost::CQNCatalogRequestHost(CQNCatalogSystem& catalog, QNBExecuter* executer)
    : CQNCatalogRequestHost(catalog, executer, &QNInternetSession::HandleWebRequest) {}

CQNCatalogRequestHost::CQNCatalogRequestHost(CQNCatalogSystem& catalog, QNBExecuter* executer,
                                             SessionEntry entry)
    : m_catalog(catalog), m_executer(executer), m_entry(entry) {}

bool CQNCatalogRequestHost::ExecuteHostRequest(EQNHostRequestKind kind, QNSocketRequest& request) {
  switch (kind) {
    case EQNHostRequestKind::CatalogueRequest:
      return ExecuteCatalogueRequest(request);
    case EQNHostRequestKind::ScriptPage:
      return ExecuteScriptPage(request);
    case EQNHostRequestKind::DebuggerRequest: {
      // Switched off, the request is not found, as before.
      if (!QNB::IsDebuggerEnabled()) return false;
      if (const char* refusal = DebuggerRequestRefusal(request)) {
        QNLogTrace::GetInstance().GetStream()
            << "[SOCKETSERVER: debugger request refused: " << refusal << "]\n";
        WriteAccessLog(request.GetClientAddress(), request.GetRequestLine(), 403, 0);
        request.SendErrorPage(403);
        return true;
      }
      CLunexString reply;
      if (!QNB::HandleDebuggerRequest(CLunexString(request.GetBody()), request.GetQuery(), reply))
        return false;
      request.SetResponse(reply, "text/plain", "", "");
      return true;
    }
  }
  return false;
}

QNInternetSession* CQNCatalogRequestHost::FindNamedSession(const CFormValueMap& values) const {
  const CLunexString id = SessionIdOf(values);
  return id.IsEmpty() ? nullptr : m_catalog.FindSession(id);
}

void CQNCatalogRequestHost::StoreRequestInfo(const QNSocketRequest& request,
                                             const QNInternetSession& session) {
  const CLunexString& path = session.GetStorePath();
  // A session's own node takes every text key.
  (void)CQNSStore::SetString(path + ".REQUEST_IP", request.GetClientAddress());
  (void)CQNSStore::SetString(path + ".REQUEST_HEADER", request.HeaderJson());
}

bool CQNCatalogRequestHost::RunRequestHandler(QNSocketRequest& request, const CLunexString& sessionPath) {
  const CLunexString& handler = ServerSettings().requestHandler;
  // Most catalogues have no handler: asking first keeps a "not found" line out of every request.
  if (m_executer == nullptr || handler.IsEmpty() || !m_executer->ScriptExists(handler)) return false;
  CRequestVariables variables(request);
  QNB::OBVal result;
  m_executer->ExecScript(result, nullptr, sessionPath.c_str(), handler, &variables.Table());
  if (result.ToInt() != 1) return false;
  const uint64_t size = variables.Answer(request);
  LogServedRequest("free", request, size, "");
  LogAnswered(request);
  return true;
}

bool CQNCatalogRequestHost::ExecuteCatalogueRequest(QNSocketRequest& request) {
  QNLogTrace& log = QNLogTrace::GetInstance();
  log.ResetClock();
  CFormValueMap values = SubmittedValues(request);
  QNInternetSession* session = FindNamedSession(values);
  if (session != nullptr) StoreRequestInfo(request, *session);
  const CLunexString sessionPath = session != nullptr ? session->GetStorePath() : kDefaultRequestSessionPath;
  // A download names its session and a token the session was handed; nothing else is served.
  if (request.GetPath() == kDownloadRequestPath) {
    const auto token = values.find("file");
    const bool answered = session != nullptr && token != values.end() &&
                          AnswerDownloadRequest(request, session->GetStorePath(), token->second);
    log.Flush();
    return answered;
  }
  if (RunRequestHandler(request, sessionPath)) {
    log.Flush();
    return true;
  }
  const CLunexString& path = request.GetPath();
  if (path.size() > 1 && path.back() == '/') return false;

  values["REQUEST_URL"] = request.GetMappedUrl();
  values["REQUEST_CONTENT_TYPE"] = request.GetHeader("Content-Type");
  const bool fileRequest =
      request.GetMappedUrl().compare(0, sizeof(kFileRequestPrefix) - 1, kFileRequestPrefix) == 0;
  const bool cdSocketMode = ServerSettings().cdSocketMode;
  // The entry makes the current session number the one it handles; a request that named none
  // learns its new session from it.
  if (session == nullptr) m_catalog.SetCurrentSessionNumber(0);
  CLunexString answer, contentType = "text/html", extraHeader;
  const bool handled =
      m_entry(values, answer, contentType, extraHeader, !fileRequest && cdSocketMode, !fileRequest);
  if (session == nullptr && m_catalog.GetCurrentSessionNumber() > 0) {
    if (QNInternetSession* created = m_catalog.GetSessionAt(m_catalog.GetCurrentSessionNumber()))
      StoreRequestInfo(request, *created);
  }
  log.Flush();
  if (!handled && session == nullptr && m_catalog.IsSessionLimitReached()) {
    // Every session is in use by someone's work: the visitor is told so, nobody loses theirs.
    request.SetResponse(kSessionLimitPage, "text/html", "Retry-After: 60\r\nCache-Control: no-cache\r\n",
                        "HTTP/1.1 503 Service Unavailable\r\n");
    WriteAccessLog(request.GetClientAddress(), request.GetRequestLine(), 503,
                   static_cast<int64_t>(request.GetBodyLength()));
    return true;
  }
  if (!handled) return false;

  if (fileRequest) {
    request.SetRawResponse(
        "HTTP/1.0 200 OK\r\nServer: Quindle Server\r\nContent-length: " + std::to_string(answer.size()) +
        "\r\nContent-type: application/vnd.lunexsoft.filerequest\r\n\r\n" + std::string(answer));
    return true;
  }
  CLunexString page;
  if (!ReadTextFile(answer, page)) {
    log.GetStream() << "[SOCKETSERVER: page file not readable: " << answer << "]\n";
    return false;
  }
  if (answer.size() >= 3 && answer.compare(answer.size() - 3, 3, "xml") == 0) contentType = "text/xml";
  const uint64_t size = request.SetResponse(std::move(page), contentType,
                                            "Cache-Control: no-cache\r\nPragma: no-cache\r\n", "");
  LogServedRequest("quin", request, size, answer);
  LogAnswered(request);
  return true;
}

bool CQNCatalogRequestHost::ExecuteScriptPage(QNSocketRequest& request) {
  if (m_executer == nullptr) return false;
  CRequestVariables variables(request);
  QNB::TextMap submitted;
  QNB::OBVal result;
  m_executer->ExecScript(result, &submitted, kDefaultRequestSessionPath, request.GetFullPath(),
                         &variables.Table());
  variables.Answer(request);
  return true;
}

bool CQNCatalogRequestHost::RunTemplateFunction(const CLunexString& functionName, const CLunexString& content,
                                                QNSocketRequest& request, CLunexString& result) {
  if (m_executer == nullptr) return false;
  CFormValueMap submitted;
  (void)ParseFormData(request.GetQuery(), submitted, true);  // what parsed is submitted
  QNInternetSession* session = FindNamedSession(submitted);
  if (session == nullptr && SessionIdOf(submitted).IsEmpty()) {
    CFormValueMap bodyValues;
    // Only the session id is looked for; a body that does not parse gives what it held before the fault.
    (void)ParseFormData(CLunexString(request.GetBody()), bodyValues, BodyPlusIsBlank(request));
    session = FindNamedSession(bodyValues);
  }
  const CLunexString sessionPath = session != nullptr ? session->GetStorePath() : kDefaultRequestSessionPath;
  const std::map<int, QNB::OBVal> arguments = {{0, QNB::OBVal(content)},
                                               {1, QNB::OBVal(request.GetFullPath())},
                                               {2, QNB::OBVal(request.GetQuery())},
                                               {3, QNB::OBVal(request.GetHeaderText())}};
  QNB::OBVal value;
  m_executer->CallScriptFunction(arguments, value, functionName, sessionPath.c_str(), &submitted);
  const int status = m_executer->GetLastStatus();
  if (status == QNBExecuter::kStatusNotFound || status == QNBExecuter::kStatusParseError) return false;
  result = value.GetString();
  return true;
}

unsigned CQNCatalogRequestHost::GetSessionCount() {
  return static_cast<unsigned>(m_catalog.GetSessionCount());
}
