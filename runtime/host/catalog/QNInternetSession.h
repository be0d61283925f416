// QNInternetSession.h - one browser session, in the least form the catalogue system needs.
//
// A session has a number n, an id ("s" and 32 upper-case hexadecimal digits from the
// cryptographic random source, so no user of the pages can guess another's), its store path
// "SN" + n under which all its values live, a busy state and the time it was last used. Page
// requests, the dialog history and the session's store values come with the HTTP server; here a
// session is only created, touched, timed out and deleted.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"
#include "foundation/web/FormDecoding.h"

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
  // submitted values: finds or creates the session, handles the request and puts the path of the
  // page file to send into answer and "text/html" into contentType; third is passed on unused.
  // The server passes false and false for requests under "/quin". True when the answer is not
  // empty. (This build has no page requests yet: the answer stays empty.)
  [[nodiscard]] static bool HandleWebRequest(CFormValueMap& request, CLunexString& answer,
                                             CLunexString& contentType, CLunexString& third,
                                             bool replaceStyleSheet, bool html);

  int GetNumber() const { return m_number; }
  const CLunexString& GetId() const { return m_id; }
  // "SN" + number.
  const CLunexString& GetStorePath() const { return m_storePath; }

  // Access time = now; "actime" written under the store path.
  void Touch();
  int64_t GetAccessTime() const { return m_accessTime; }
  void SetAccessTime(int64_t secondsSince1970) { m_accessTime = secondsSince1970; }
  // Touches the session and sets the state (running or waiting).
  void SetBusyState(int state);
  int GetBusyState() const { return m_busyState; }
  // The mark of a session that was sent its SESSION_TIMEOUT event.
  bool IsTimeoutMarked() const { return m_timeoutMarked; }
  void SetTimeoutMarked() { m_timeoutMarked = true; }

  // Removes the session's script data (the executer may be null) and every child of its store
  // node; the node itself stays. Logs both steps.
  void DeleteData(QNBExecuter* executer);

private:
  int m_number;
  CLunexString m_id;
  CLunexString m_storePath;
  int64_t m_accessTime = 0;
  int m_busyState = kBusyStopped;
  bool m_timeoutMarked = false;
};

// Makes the store node at the path an empty object node (creating it when missing): a child is
// set and removed again.
void LeaveEmptyStoreNode(const CLunexString& path);
