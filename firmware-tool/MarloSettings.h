// MarloSettings.h - the settings file "MARLO.INI": where it lies, the main settings, and the
// options dialog's model.
//
// The file lies in the part of the program's path before the first occurrence of the program's
// title (both compared upper-cased, the path keeping its own case), so a program at
// <folder>/marlo/bin/marlo reads <folder>/MARLO.INI; a title that does not occur leaves the bare
// name in the current folder. The file's name is matched without case. When no such file
// exists there, the user's own copy is used: $XDG_CONFIG_HOME/marlo/MARLO.INI.
//
// Every read opens the file anew and every write replaces one key, keeping the rest of the file.
#pragma once

#include <string>

// The names of the serial ports, as the settings, the options dialog and the [DEVICES] section
// call them.
inline constexpr const char* kMarloPortNames[] = {"COM1", "COM2", "COM3", "COM4"};

// The settings file of a program at executablePath with the title.
std::string GetIniFileName(const std::string& executablePath, const std::string& title);

// What the main window reads: [GLOBAL] SPRACHE, MATCHCOUNT, COMMENT (at most 10 characters) and
// POSTCMD (whole: the window refuses to start a command line that is too long, rather than start
// a part of it).
struct CMarloMainSettings {
  int Language = 0;
  int MatchCount = 6;
  std::string Comment;
  std::string PostCommand;
};
CMarloMainSettings ReadMarloMainSettings(const std::string& settingsFile);

// The options dialog ("Optionen"): a port page, an address page and a language page, with the
// labels of the string table. Activate fills it from the file; Accept checks the address and
// writes the keys.
class CMarloOptionsModel {
public:
  static constexpr int kPortCount = 4;
  static constexpr int kConnectBaudCount = 5;
  static constexpr int kDownloadBaudCount = 6;

  explicit CMarloOptionsModel(std::string settingsFile) : m_file(std::move(settingsFile)) {}

  // The labels in the language, and the controls from the file (see the fields).
  void Activate(int language);
  // Checks the address (0-128, decimal); false with the error text, the dialog staying open.
  // Otherwise writes PORT, BAUD, BAUDDOWN, SPRACHE and EMPFAENGER; false with the text of the
  // write that failed. language becomes the chosen one at once.
  [[nodiscard]] bool Accept(int& language, std::string& error);

  // The entries of the two rate lists and the port buttons.
  static const char* PortName(int index);
  static const char* ConnectBaud(int index);
  static const char* DownloadBaud(int index);

  // Labels: the window, the page tabs, the address labels, the language buttons, "Abbrechen".
  std::string Caption;
  std::string PageTabs[3];
  std::string SenderLabel;
  std::string ReceiverLabel;
  std::string DeviceAddressLabel;
  std::string GermanButton;
  std::string EnglishButton;
  std::string CancelButton;

  // Controls: the checked port button, the selected list entries and the checked language
  // button (-1: none), and the receiver address field (at most 3 characters).
  int CheckedPort = -1;
  int ConnectBaudIndex = -1;
  int DownloadBaudIndex = -1;
  int CheckedLanguage = -1;
  std::string ReceiverAddress;

private:
  std::string m_file;
};
