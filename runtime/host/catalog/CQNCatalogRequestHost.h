// CQNCatalogRequestHost.h - the catalogue's side of the HTTP server: catalogue requests, script
// pages, template calls, debugger requests and the session count of the state report.
//
// The catalogue system installs one host before its server starts and removes it after the
// server stopped. The server calls it under the server lock, so the host runs one request at a
// time and uses the session table, the script manager and the value store without a lock of its
// own.
//
// A request finds its browser session by the "sessionid" value of its parsed submitted values,
// never by a text search, so "xsessionid=A&sessionid=B" names session B only. The request's
// "REQUEST_IP" and "REQUEST_HEADER" go under the path of the session that handles it: the one it
// named, or the one the session entry created for it; no other session's values are touched.
#pragma once

#include "foundation/text/CLunexString.h"
#include "foundation/web/FormDecoding.h"
#include "host/server/QNRequestHost.h"

class CQNCatalogSystem;
class QNBExecuter;
class QNInternetSession;

class CQNCatalogRequestHost : public IQNRequestHost {
public:
  // The browser-session entry a catalogue request ends in, with the parameters of
  // QNInternetSession::HandleWebRequest.
  using SessionEntry = bool (*)(CFormValueMap& request, CLunexString& answer, CLunexString& contentType,
                                CLunexString& third, bool replaceStyleSheet, bool html);

  // The executer may be null: then no script runs (request handler, script page, template call).
  CQNCatalogRequestHost(CQNCatalogSystem& catalog, QNBExecuter* executer);
  // With another session entry in place of QNInternetSession::HandleWebRequest.
  CQNCatalogRequestHost(CQNCatalogSystem& catalog, QNBExecuter* executer, SessionEntry entry);

  // Catalogue request: on the download path the file the named session was offered under the
  // "file" token (CQNDownloadOffers.h), nothing else; otherwise the request-handler script, else
  // the session entry with the submitted
  // values; under "/quin" the file-request reply, otherwise the page file's content. Script
  // page: the file run as a script over the request variables. Debugger request: this build has
  // no debugger, so the answer is empty. False (the server answers 404) when the path ends in
  // "/" (longer than "/"), the entry fails or the page file cannot be read.
  [[nodiscard]] bool ExecuteHostRequest(EQNHostRequestKind kind, QNSocketRequest& request) override;
  // The function runs with the session the request names (else "SN1") and the parsed query as
  // submitted values; false when there is no executer.
  [[nodiscard]] bool RunTemplateFunction(const CLunexString& functionName, const CLunexString& content,
                                         QNSocketRequest& request, CLunexString& result) override;
  unsigned GetSessionCount() override;

private:
  [[nodiscard]] bool ExecuteCatalogueRequest(QNSocketRequest& request);
  [[nodiscard]] bool ExecuteScriptPage(QNSocketRequest& request);
  // The handler script answered the request itself (its result is 1).
  [[nodiscard]] bool RunRequestHandler(QNSocketRequest& request, const CLunexString& sessionPath);
  // Writes "REQUEST_IP" and "REQUEST_HEADER" under the session's path.
  static void StoreRequestInfo(const QNSocketRequest& request, const QNInternetSession& session);
  QNInternetSession* FindNamedSession(const CFormValueMap& values) const;

  CQNCatalogSystem& m_catalog;
  QNBExecuter* m_executer;
  SessionEntry m_entry;
};
