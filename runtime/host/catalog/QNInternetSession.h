// QNInternetSession.h - one browser session and the handling of one catalogue request.
//
// A session has a number n, an id ("s" and 32 upper-case hexadecimal digits from the
// cryptographic random source, so no user of the pages can guess another's), its store path
// "SN" + n under which all its values live, a state id that the pages send back as "stateid",
// a history from state id to the dialog shown in it, a busy state and the time it was last used.
//
// Design notes:
//  1. Busy state: stopped (new) -> waiting after StoreSessionInfo -> running while a request is
//     handled -> waiting after it.
//  2. State id: 1 at creation; a request sets it from the submitted "stateid", the "PROCESS"
//     script may set it, and a new dialog raises it by one and records the dialog in the history
//     under the new state. The browser's back button sends an older "stateid", and the history
//     maps it back to the dialog of that state.
//  3. Every request runs on the server's one catalogue thread (or the UI thread without a
//     server): the counters and maps take no lock of their own.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "foundation/text/CLunexString.h"
#include "foundation/web/FormDecoding.h"

class IQNHostServices;
class QNBExecuter;

class QNInternetSession {
public:
  static constexpr int kBusyWaiting = 0;
  static constexpr int kBusyRunning = 1;
  static constexpr int kBusyStopped = 2;

  // Logs "QNInternetSession() new session: n=<n> id=<id> path=<path>". The id is empty only when
  // the random source fails (logged).
  explicit QNInternetSession(int number);
  virtual ~QNInternetSession() = default;
  QNInternetSession(const QNInternetSession&) = delete;
  QNInternetSession& operator=(const QNInternetSession&) = delete;

  // The catalogue request's entry, called by the HTTP server's catalogue executor with the
  // submitted values: finds the session of "sessionid" or creates one (running "INIT_SESSION"),
  // handles the request and puts the path of the page file to send into answer and "text/html"
  // into contentType; third is passed on unused. The server passes false and false for requests
  // under "/quin". True when the answer is not empty; false without a running application.
  [[nodiscard]] static bool HandleWebRequest(CFormValueMap& request, CLunexString& answer,
                                             CLunexString& contentType, CLunexString& third,
                                             bool replaceStyleSheet, bool html);

  // The request of this session: events, the "PROCESS" script, history and state, the page.
  // values is the request's table of submitted values; requestNames names those that came from
  // the browser. answer receives the page file's path (empty when nothing was rendered). True;
  // false without a running application.
  [[nodiscard]] virtual bool HandleWebRequest(CFormValueMap& values, std::set<CLunexString>& requestNames,
                                              CLunexString& answer, CLunexString& contentType,
                                              CLunexString& third, bool html);

  int GetNumber() const { return m_number; }
  const CLunexString& GetId() const { return m_id; }
  // "SN" + number.
  const CLunexString& GetStorePath() const { return m_storePath; }
  int GetStateId() const { return m_stateId; }
  void SetStateId(int stateId) { m_stateId = stateId; }
  // The dialog recorded for the state id (decimal text); an unknown state id gets an empty entry.
  CLunexString GetDialogOfState(const CLunexString& stateId) { return m_history[stateId]; }
  void SetDialogOfState(const CLunexString& stateId, const CLunexString& dialog) {
    m_history[stateId] = dialog;
  }

  // The session's first store values: "crtime", "sessionid", "stateid", "QNCURRENTUNITSYSTEM",
  // the session default values; then the session waits.
  void StoreSessionInfo();
  // Writes the rows of the stored statement "DEFAULT_SESSION_VALUES" under the path, each as
  // its "data_type" says: "STRING" text, "DOUBLE" a number with "." as decimal point,
  // "INTEGER" the integer prefix, an SQL type or none nothing, any other type a technical value
  // of that quantity in "data_unit". Nothing without a running application, statement or rows.
  static void LoadDefaultSessionValues(const CLunexString& path);

  // Access time = now; "actime" written under the store path.
  void Touch();
  int64_t GetAccessTime() const { return m_accessTime; }
  void SetAccessTime(int64_t secondsSince1970) { m_accessTime = secondsSince1970; }
  // Touches the session and sets the state (running or waiting).
  void SetBusyState(int state);
  int GetBusyState() const { return m_busyState; }
  // Requests the session has handled. A session that handled at most one never got past the
  // page it was made for (a new visitor, or a client that does not send the id back): it holds
  // no work of a user, and is the first to go when the session table is full.
  int GetRequestCount() const { return m_requestCount; }
  void CountRequest() { ++m_requestCount; }
  bool HoldsUserWork() const { return m_requestCount > 1; }
  // The mark of a session that was sent its SESSION_TIMEOUT event.
  bool IsTimeoutMarked() const { return m_timeoutMarked; }
  void SetTimeoutMarked() { m_timeoutMarked = true; }

  // Removes the session's script data (the executer may be null) and every child of its store
  // node; the node itself stays. Logs both steps.
  void DeleteData(QNBExecuter* executer);

private:
  // CD mode: the page file is copied into a fresh temporary ".htm" file of "CATALOG.HTMLTEMP",
  // which becomes the answer; an empty or unreadable page gives an empty answer.
  CLunexString AnswerInCDMode(IQNHostServices& app, const CLunexString& page);

  int m_number;
  CLunexString m_id;
  CLunexString m_storePath;
  int m_stateId = 1;
  std::map<CLunexString, CLunexString> m_history;
  int64_t m_accessTime = 0;
  int m_busyState = kBusyStopped;
  bool m_timeoutMarked = false;
  int m_requestCount = 0;
};

// Makes the store node at the path an empty object node (creating it when missing): a child is
// set and removed again.
void LeaveEmptyStoreNode(const CLunexString& path);
