// CMarloMainBasicParameters.cpp - "Basisparameter laden": after the password dialog the drive is
// brought into communication phase 2 (one restart, then a try every 2 s until it confirms), then
// the password goes out with code 134 and the engine loads the basic parameters.
//
// The typed password lives in one string of this window until code 134 is built (the engine then
// wipes it); a run that ends before that wipes it here. It is never shown, logged or stored.
#include <algorithm>

#include "firmware-tool/CMarloMain.h"
#include "platform/framework/CWinApp.h"

namespace {

constexpr uint8_t kBasicCodePhase2 = 96;
constexpr uint8_t kBasicCodeRestart = 179;
constexpr uint8_t kBasicCodePassword = 134;
constexpr int kBasicRetryMs = 2000;
constexpr int kBasicAfterRestartMs = 1000;

void WipeSecret(std::string& secret) {
  std::fill(secret.begin(), secret.end(), '\0');
  secret.clear();
}

}  // namespace

void CMarloMain::BasisparamClick() {
  TCommform& engine = *m_engine;
  std::string password;
  if (!m_dialogs.AskPassword(password)) {
    WipeSecret(password);
    return;
  }
  bool first = true;
  bool restarted = false;
  for (;;) {
    engine.CommandCode = kBasicCodePhase2;
    UpdateControls();
    engine.Aborted = false;
    engine.DriveStatus = 0;
    if (first) {
      engine.ExecuteCommand();
    } else {
      m_loop.SetTimer(kTimerWait, kBasicRetryMs);
    }
    if (!m_loop.RunUntil([&engine] { return engine.CommandCode == 0; })) {
      WipeSecret(password);
      return;
    }
    if (engine.DriveStatus == 0) break;
    if (first) {
      if (!RunCommand(kBasicCodeRestart)) {
        WipeSecret(password);
        return;
      }
      restarted = true;
    }
    first = false;
  }
  // "Abbruch" in a pause between tries leaves the pending try unarmed.
  m_loop.KillTimer(kTimerWait);
  WipeSecret(engine.Password);
  engine.Password = std::move(password);
  WipeSecret(password);
  if (restarted) {
    m_loop.SetTimer(kTimerBasis, kBasicAfterRestartMs);
  } else {
    RunBasicParameterStep();
  }
  UpdateControls();
}

void CMarloMain::RunBasicParameterStep() {
  TCommform& engine = *m_engine;
  if (!engine.Aborted) {
    // A pending abort request swallows the command; the password goes with it.
    (void)RunCommand(kBasicCodePassword);  // the engine writes how the load ended
  }
  WipeSecret(engine.Password);
}
