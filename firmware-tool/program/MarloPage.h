// MarloPage.h - the firmware tool's main window as one HTML page, and its modal dialogs as
// sections of that page over the disabled window.
//
// The page is one form posted back to the page address with the page token and the state number
// in hidden fields; every menu item, tool button, notebook tab, module line and dialog button is
// a submit button whose name and value say which control it is. The page works without script.
// A dialog that waits for its answer runs the loop nested until a post answers it; meanwhile
// the page shows the dialog and every other control of the window is disabled.
//
// Invariants:
//  1. The state number grows with every handler run and every dialog shown or closed; a post
//     that carries another number runs nothing and gets the page as it stands.
//  2. The page reloads itself every second while a command runs, the connected notice shows or
//     the window's work goes on between commands (CMarloMain::WorkPending),
//     never while a dialog other than a running search waits for its answer.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "firmware-tool/CMarloMain.h"

class CWinApp;

class CMarloPage : public IMarloDialogs {
public:
  explicit CMarloPage(CWinApp& loop) : m_loop(loop) {}

  void Attach(CMarloMain& main) { m_main = &main; }
  // The whole page; token goes into the form's hidden field.
  std::string Render(const std::string& token) const;
  // A page that says the program has ended.
  static std::string RenderEnded();
  // Takes a post's decoded fields: runs the control it names when the state number matches.
  void Post(const std::map<std::string, std::string>& fields);
  unsigned State() const { return m_state; }
  bool AutoRefresh() const;

  // IMarloDialogs
  bool AskYesNo(std::string_view question, std::string_view yes, std::string_view no) override;
  void ShowMessage(std::string_view text) override;
  bool ShowOptions(CMarloOptionsModel& model) override;
  bool EditComment(std::string& text) override;
  void ShowErrorCounter() override;
  void ShowAbout() override;
  bool ShowSearch(CMarloSearchModel& search) override;
  void ShowNotice(bool shown) override;
  bool ChooseFile(CMarloFileChoice& choice) override;
  bool ShowModuleList(const CMarloModuleListDialog& dialog) override;
  EMarloSendResult ShowSend(CMarloSendDialog& dialog) override;
  bool EditHeader(CMarloHeaderEditor& editor) override;
  bool EditFirmwareId(std::string& firmware) override;
  bool AskPassword(std::string& password) override;
  bool ShowCardRead(CMarloCardReadDialog& dialog) override;

private:
  enum class EDialog {
    YesNo,
    Message,
    Options,
    Comment,
    ErrorCounter,
    About,
    Search,
    File,
    ModuleList,
    Send,
    Header,
    FirmwareId,
    Password,
    CardRead
  };
  struct CModal {
    explicit CModal(EDialog dialog, std::string message = {}, std::string yesText = {},
                    std::string noText = {})
        : kind(dialog), text(std::move(message)), yes(std::move(yesText)), no(std::move(noText)) {}
    EDialog kind;
    std::string text;
    std::string yes;
    std::string no;
    CMarloOptionsModel* options = nullptr;
    std::string* comment = nullptr;  // also the firmware name of "Firmware ID", the password
    CMarloSearchModel* search = nullptr;
    CMarloFileChoice* file = nullptr;
    const CMarloModuleListDialog* moduleList = nullptr;
    CMarloSendDialog* send = nullptr;
    CMarloHeaderEditor* header = nullptr;
    CMarloCardReadDialog* cardRead = nullptr;
    EMarloSendResult sendResult = EMarloSendResult::Cancel;
    bool answered = false;
    bool result = false;
  };

  // Shows the dialog until a post answers it (or the loop ends: its cancel).
  bool RunModal(CModal& modal);
  void PostToDialog(CModal& modal, const std::string& control,
                    const std::map<std::string, std::string>& fields);
  std::string RenderWindow(bool disabled) const;
  std::string RenderDialog(const CModal& modal) const;
  std::string RenderFileDialog(const CModal& modal) const;
  std::string RenderModuleList(const CModal& modal) const;
  std::string RenderSendDialog(const CModal& modal) const;
  std::string RenderHeaderEditor(const CModal& modal) const;
  void PostToSend(CModal& modal, const std::string& control);
  // The files of the current folder the dialog's patterns take, sorted.
  static std::vector<std::string> FolderFiles(const CMarloFileChoice& choice);
  void PostToHeader(CModal& modal, const std::string& control,
                    const std::map<std::string, std::string>& fields);
  std::string RenderMenu(const char* menu, const std::vector<const char*>& items, bool disabled) const;
  std::string RenderButton(const char* name, bool disabled) const;

  CWinApp& m_loop;
  CMarloMain* m_main = nullptr;
  std::vector<CModal*> m_modals;  // the dialogs open, the last one on top
  unsigned m_state = 1;
  bool m_notice = false;
};
