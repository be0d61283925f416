// COstryHaldorCatalogSystem.h - the application's catalogue system: every new browser session
// starts with the main window's title in its dialog data, and a session holds a user's work when
// the application catalogue says so (its project has a file or unsaved changes), not merely
// because it was asked for a second page.
#pragma once

#include <functional>

#include "host/catalog/CQNCatalogSystem.h"

class COstryHaldorCatalogSystem : public CQNCatalogSystem {
public:
  // Answers for a session's store path whether it holds a user's work.
  using UserWorkProbe = std::function<bool(const CLunexString& sessionPath)>;

  COstryHaldorCatalogSystem(IQNHostServices& app, UserWorkProbe holdsUserWork);

  // The runtime's session, titled; null (no title) when none was made.
  QNInternetSession* CreateSession() override;
  // <session>.DLGDATA.MAIN_TITLE = the translation of "IDD_APP_TITLE".
  virtual void SetMainTitle(const CLunexString& sessionPath);
  // The probe's answer for the session's store path.
  bool HoldsUserWork(const QNInternetSession& session) const override;

private:
  UserWorkProbe m_holdsUserWork;
};
