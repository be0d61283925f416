// CFetraApp.h - the updater's application object: the command line, the dialog and the loop.
//
// InitInstance turns the arguments into the option map and opens the dialog (or, for "--help",
// prints the usage); Run is the event loop, which ends with the dialog, while SIGINT and SIGTERM
// reach the dialog as its Ctrl-C and its close request; ExitInstance answers the run's exit code.
//
// The command line: every argument from the second on is taken in order; one that starts with
// "--" begins a new option, any other is appended to the option before it with no separator (so
// an unquoted path cut at its blank is joined back, without the blank). Text before the first
// "--" argument becomes an option of its own. Each option goes into the map by ParseOption.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/CWinApp.h"
#include "updater/CFetraOptions.h"

class CFetraDlg;
class CStopSignalWatch;
class IFetraTransfer;
class IFetraWindow;

class CFetraApp : public CWinApp {
public:
  CFetraApp();
  ~CFetraApp() override;

  // The window and the transfer the dialog will use (the headless record and the libcurl
  // transfer unless set); before InitInstance.
  void SetWindow(std::unique_ptr<IFetraWindow> window);
  void SetTransfer(std::unique_ptr<IFetraTransfer> transfer);

  // Parses the arguments; with "--help" prints the usage and opens no dialog (false), else opens
  // the dialog.
  [[nodiscard]] bool InitInstance() override;
  int Run() override;
  [[nodiscard]] int ExitInstance() override;

  // Builds the option map from the arguments as main() received them (argv[0] is skipped).
  static void ParseCommandLine(const std::vector<std::string>& arguments, CFetraOptions& options);
  // Adds one option text to the map (key up to the first "=", value after it) and empties it;
  // an empty text is ignored.
  static void ParseOption(std::string& text, CFetraOptions& options);
  // The usage text of "--help": the options and the exit codes.
  static std::string UsageText();

  CFetraOptions& GetOptions() { return m_options; }
  CFetraDlg* GetDialog() const { return m_dialog.get(); }
  IFetraWindow& GetWindow() const { return *m_window; }

protected:
  void OnEvent(const std::string& event) override;
  void OnTimer(unsigned id) override;

private:
  CFetraOptions m_options;
  std::unique_ptr<IFetraWindow> m_window;
  std::unique_ptr<IFetraTransfer> m_transfer;
  std::unique_ptr<CFetraDlg> m_dialog;
  // From the dialog's start-up on, so that no signal ends the run before it can answer.
  std::unique_ptr<CStopSignalWatch> m_signals;
  bool m_helpShown = false;
};
