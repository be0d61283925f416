// CMainDialog.cpp - the tray dialog's states and the server-only dialog's texts.
#include "shell/windows/CMainDialog.h"

#include "foundation/app/CRuntimeContext.h"
#include "shell/ShellLimits.h"

// Holds the tray dialog's state as flags and composes the server dialog's texts. Minimize commands
// go through AddIcon and the restore paths through RemoveIcon, and the result of that step decides
// whether the visibility flag changes. InitDialog fills the texts from the catalogue name and port
// given at construction.
void CTrayDialog::SetTooltip(const CLunexString& text) { m_tooltip = text.substr(0, kMaxTrayTooltipLength); }

bool CTrayDialog::AddIcon() {
  if (m_iconShown) return false;
  m_iconShown = true;
  return true;
}

bool CTrayDialog::RemoveIcon() {
  if (!m_iconShown) return false;
  m_iconShown = false;
  return true;
}

bool CTrayDialog::OnSysCommand(unsigned command) {
  // Windows uses the low four bits of a system command itself, so they are masked off: 0xF023
  // becomes 0xF020 and still counts as minimize.
  if ((command & 0xFFF0u) != kMinimizeCommand) return true;
  if (!m_minimizeToTray) {
    m_minimized = true;
    return true;
  }
  // With the icon already shown the add fails and the dialog keeps its visibility; the answer is
  // still false, so no plain minimize follows.
  if (AddIcon()) m_visible = false;
  return false;
}

void CTrayDialog::RestoreFromTray() {
  if (m_minimizeToTray && RemoveIcon()) {
    m_visible = true;
    m_minimized = false;
  }
}

void CTrayDialog::OnTrayNotification(unsigned iconId, unsigned mouseMessage) {
  if (iconId == kTrayIconId && mouseMessage == kLeftDoubleClick) RestoreFromTray();
}

void CTrayDialog::OnCommand(unsigned command) {
  if (command == kRestoreCommand) RestoreFromTray();
  if (command == kCloseCommand) m_closeRequested = true;
}

void CMainDialog::InitDialog() {
  m_catalogText = "Catalog: " + m_catalogName + "\nQuindle\xC2\xAE RT: V" + kRuntimeVersionText + " (B" +
                  kRuntimeBuildText + "), " + kRuntimeBuildDate;
  m_serverText = "Server is running on Port " + m_port;
  SetTooltip(m_catalogName + " (" + m_port + ")");
}
