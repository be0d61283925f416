// DialogEventContext.cpp - one page event handed to the application.
#include "configurator/gui/DialogEventContext.h"

#include <exception>

#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"

namespace {

DialogEventContext::EventHandler g_eventHandler = nullptr;

CLunexString DialogSessionKey(const CLunexString& sessionPath, const char* key) {
  return sessionPath.empty() ? CLunexString(key) : sessionPath + "." + key;
}

}  // namespace

void DialogEventContext::SetEventHandler(EventHandler handler) { g_eventHandler = handler; }

void DialogEventContext::Run(const CLunexString& event) {
  if (!HasAction()) {
    SetSubmitEventDoNothing();
    return;
  }
  try {
    if (g_eventHandler == nullptr) {
      QNLogTrace::GetInstance().GetStream() << "DialogEventContext::Run() no event handler for event '"
                                            << event << "' of '" << m_action << "'\n";
    } else if (!g_eventHandler(m_sessionPath, event, m_action)) {
      // A session path the store refuses has no page to keep from rendering.
      (void)CQNSStore::SetString(DialogSessionKey(m_sessionPath, "DOACTION"), "false");
    }
  } catch (const std::exception& error) {
    QNLogTrace::GetInstance().GetStream()
        << "DialogEventContext::Run() exception for event '" << event << "': " << error.what() << "\n";
    SetSubmitEventDoNothing();
  } catch (...) {
    QNLogTrace::GetInstance().GetStream()
        << "DialogEventContext::Run() exception for event '" << event << "'\n";
    SetSubmitEventDoNothing();
  }
  m_action.clear();
}

void DialogEventContext::SetSubmitEventDoNothing() const {
  // The session node is an object node, so a setter below it always stores.
  (void)CQNSStore::SetString(DialogSessionKey(m_sessionPath, "QNSUBMITEVENT"), "DO_NOTHING");
}
