// QNInternetSession.cpp - the minimal browser session.
#include "host/catalog/QNInternetSession.h"

#include <openssl/rand.h>

#include <ctime>

#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "script/engine/manager/QNBExecuter.h"

namespace {

constexpr int kSessionIdBytes = 16;

CLunexString NewSessionId() {
  unsigned char bytes[kSessionIdBytes];
  if (RAND_bytes(bytes, kSessionIdBytes) != 1) {
    QNLogTrace::GetInstance().GetStream() << "QNInternetSession() no random bytes for a session id\n";
    return {};
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string id = "s";
  for (const unsigned char byte : bytes) {
    id += kDigits[byte >> 4];
    id += kDigits[byte & 0x0F];
  }
  return CLunexString(id);
}

}  // namespace

void LeaveEmptyStoreNode(const CLunexString& path) {
  const CLunexString dummy = path + ".DUMMY";
  // A path through a leaf takes no child; then there is no node to leave.
  if (CQNSStore::SetString(dummy, "DUMMY")) (void)CQNSStore::Remove(dummy);
}

QNInternetSession::QNInternetSession(int number)
    : m_number(number), m_id(NewSessionId()), m_storePath("SN" + std::to_string(number)) {
  QNLogTrace::GetInstance().GetStream()
      << "QNInternetSession() new session: n=" << number << " id=" << m_id << " path=" << m_storePath << "\n";
}

void QNInternetSession::Touch() {
  m_accessTime = static_cast<int64_t>(std::time(nullptr));
  // A session path that leads nowhere only loses its time stamp.
  (void)CQNSStore::SetDouble(m_storePath + ".actime", static_cast<double>(m_accessTime));
}

void QNInternetSession::SetBusyState(int state) {
  Touch();
  m_busyState = state;
}

void QNInternetSession::DeleteData(QNBExecuter* executer) {
  QNLogTrace& log = QNLogTrace::GetInstance();
  log.GetStream() << "QNInternetSession::DeleteData() delete script session '" << m_storePath << "'\n";
  if (executer != nullptr) executer->ForgetSessionObject(m_storePath);
  log.GetStream() << "QNInternetSession::DeleteData() delete storage session '" << m_storePath << "'\n";
  // The node goes with its children and comes back empty, as a new session finds it.
  if (CQNSStore::Remove(m_storePath)) LeaveEmptyStoreNode(m_storePath);
}

bool QNInternetSession::HandleWebRequest(CFormValueMap& /*request*/, CLunexString& answer,
                                         CLunexString& /*contentType*/, CLunexString& /*third*/,
                                         bool /*replaceStyleSheet*/, bool /*html*/) {
  answer.clear();
  return false;
}
