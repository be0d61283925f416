// CMainDialog.h - the tray dialog of the server-only start, headless.
//
// CTrayDialog is the dialog's state: visible or hidden, the notification-area icon shown or not,
// and its tooltip. Minimizing with minimize-to-tray set adds the icon and hides the dialog (only
// when the add succeeded); a left double-click on the icon, or the restore command, removes the
// icon and shows the dialog again (only when the remove succeeded). A headless desktop has a
// notification area of one icon per dialog: adding a second time fails, as does removing an
// icon that is not shown. CMainDialog adds its two texts: the catalogue with the runtime's
// version, and the server's port.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

class CTrayDialog {
public:
  static constexpr unsigned kMinimizeCommand = 0xF020;      // SC_MINIMIZE
  static constexpr unsigned kTrayCallbackMessage = 0x0401;  // WM_USER + 1
  static constexpr unsigned kTrayIconId = 1;
  static constexpr unsigned kLeftDoubleClick = 0x0203;
  static constexpr unsigned kRestoreCommand = 33504;
  static constexpr unsigned kCloseCommand = 33505;

  virtual ~CTrayDialog() = default;

  // The text cut to kMaxTrayTooltipLength (ShellLimits.h).
  void SetTooltip(const CLunexString& text);
  const CLunexString& GetTooltip() const { return m_tooltip; }
  [[nodiscard]] bool AddIcon();
  [[nodiscard]] bool RemoveIcon();
  void SetMinimizeToTray(bool on) { m_minimizeToTray = on; }

  // A system command; answers whether it got the default handling (a plain minimize).
  bool OnSysCommand(unsigned command);
  // The icon's callback: a left double-click restores the dialog; other messages do nothing.
  void OnTrayNotification(unsigned iconId, unsigned mouseMessage);
  // The restore and close commands of the dialog.
  void OnCommand(unsigned command);

  bool IsVisible() const { return m_visible; }
  bool IsMinimized() const { return m_minimized; }
  bool IsIconShown() const { return m_iconShown; }
  bool IsCloseRequested() const { return m_closeRequested; }

private:
  void RestoreFromTray();

  CLunexString m_tooltip;
  bool m_iconShown = false;
  bool m_minimizeToTray = true;
  bool m_visible = true;
  bool m_minimized = false;
  bool m_closeRequested = false;
};

class CMainDialog : public CTrayDialog {
public:
  CMainDialog(const CLunexString& catalogName, const CLunexString& port)
      : m_catalogName(catalogName), m_port(port) {}

  // The two texts and the tooltip (the catalogue name and, in brackets, the port).
  void InitDialog();
  // "Catalog: <name>\nQuindle® RT: V<version> (B<build>), <build date>".
  const CLunexString& GetCatalogText() const { return m_catalogText; }
  // "Server is running on Port <port>".
  const CLunexString& GetServerText() const { return m_serverText; }

private:
  CLunexString m_catalogName;
  CLunexString m_port;
  CLunexString m_catalogText;
  CLunexString m_serverText;
};
