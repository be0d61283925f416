// COstryHaldorCatalogSystem.cpp - session creation with the main window's title.
#include "shell/app/COstryHaldorCatalogSystem.h"

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "host/catalog/QNInternetSession.h"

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
