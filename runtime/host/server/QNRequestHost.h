// QNRequestHost.h - the runtime's side of the requests the HTTP server cannot answer alone.
//
// Catalogue requests, script pages, template calls and debugger requests run catalogue scripts
// and read the sessions, which live above the server. The catalogue system installs one host
// object; the server calls it under the server lock, so no two of these requests ever run at
// once. Without a host such a request is answered as a failed one (404), a template call sends the
// file unchanged, and the state report counts no sessions.
#pragma once

#include "foundation/text/CLunexString.h"

class QNSocketRequest;

enum class EQNHostRequestKind { CatalogueRequest, ScriptPage, DebuggerRequest };

class IQNRequestHost {
public:
  virtual ~IQNRequestHost() = default;
  // Runs the request and composes its answer on it (SetResponse, SendErrorPage, the file-request
  // reply); true when an answer was composed. False makes the server answer 404.
  [[nodiscard]] virtual bool ExecuteHostRequest(EQNHostRequestKind kind, QNSocketRequest& request) = 0;
  // Calls the catalogue function with the file's content, its full path, the query and the header
  // text; its result replaces the content. False when the function did not run.
  [[nodiscard]] virtual bool RunTemplateFunction(const CLunexString& functionName,
                                                 const CLunexString& content, QNSocketRequest& request,
                                                 CLunexString& result) = 0;
  // The size of the catalogue system's session table.
  virtual unsigned GetSessionCount() = 0;
};

// Installs the host (null removes it). Set before the server starts and removed after it stopped.
void SetRequestHost(IQNRequestHost* host);
IQNRequestHost* GetRequestHost();
