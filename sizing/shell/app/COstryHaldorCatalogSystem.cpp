// COstryHaldorCatalogSystem.cpp - session creation with the main window's title, and whose
// sessions hold a user's work.
#include "shell/app/COstryHaldorCatalogSystem.h"

#include <cassert>
#include <utility>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "host/catalog/QNInternetSession.h"

COstryHaldorCatalogSystem::COstryHaldorCatalogSystem(IQNHostServices& app, UserWorkProbe holdsUserWork)
    : CQNCatalogSystem(app), m_holdsUserWork(std::move(holdsUserWork)) {
  assert(m_holdsUserWork && "the application's catalogue system needs a user-work probe");
}

bool COstryHaldorCatalogSystem::HoldsUserWork(const QNInternetSession& session) const {
  return m_holdsUserWork(session.GetStorePath());
}

QNInternetSession* COstryHaldorCatalogSystem::CreateSession() {
  QNInternetSession* session = CQNCatalogSystem::CreateSession();
  if (session != nullptr) SetMainTitle(session->GetStorePath());
  return session;
}

void COstryHaldorCatalogSystem::SetMainTitle(const CLunexString& sessionPath) {
  // A refused key leaves the page with the title it had.
  (void)CQNSStore::SetString(sessionPath + ".DLGDATA.MAIN_TITLE",
                             CRuntimeContext::Instance().GetTranslatedText("IDD_APP_TITLE"));
}
