// CMarloSendDialog.h - the dialogs of a download: the send dialog ("Send") with its send list,
// file side, drive side and extended part; the module list of an opened file ("FWA"); and the
// file choice of the open, compare and backup dialogs.
//
// They hold what a dialog shows and what its buttons change; whoever shows them (a page, a test)
// reads the fields and calls the click functions. The main window fills them and acts on the
// result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A file dialog: its caption, the patterns it lists (upper-case extensions such as ".IBF"), the
// name it starts with and, after "OK", the name chosen. save: a backup dialog (a new name may be
// typed); otherwise the file must exist.
struct CMarloFileChoice {
  std::string caption;
  std::vector<std::string> extensions;
  std::string name;
  bool save = false;
};

// The "FWA" dialog: the modules of the opened file, one line each.
struct CMarloModuleListLine {
  std::string firmware;  // the module name
  std::string crc32;     // the header's CRC-32 text
  std::string additive;  // the header's additive checksum text
};
struct CMarloModuleListDialog {
  std::string caption = "FWA";
  std::string label;  // "Module der :" and the first module's identification
  std::string sendCaption;
  std::string nextCaption;
  std::vector<CMarloModuleListLine> lines;
  bool sendEnabled = false;  // the drive's module list is not empty
};

// The send dialog's results: "Senden", "überspringen", "Sichern", "Abbrechen" (also closing it).
enum class EMarloSendResult { Send, Skip, Backup, Cancel };

struct CMarloSendEntry {
  std::string name;
  uint32_t position = 0;
};

class CMarloSendDialog {
public:
  static constexpr int kPageNone = 0;
  static constexpr int kPageCard = 1;
  static constexpr int kPageSerial = 2;

  explicit CMarloSendDialog(int language) : m_language(language) {}
  void SetLanguage(int language) { m_language = language; }

  // The send list: the entry at index gets name and position, the count becomes index + 1;
  // false beyond the list's places.
  [[nodiscard]] bool AddModule(std::string name, uint32_t position, size_t index);
  // The last index whose position is that one; 0 when none.
  int IndexOfPosition(uint32_t position) const;
  const std::vector<CMarloSendEntry>& Entries() const { return m_entries; }
  void ClearModules() { m_entries.clear(); }
  void SetPageKind(int kind);
  int PageKind() const { return m_pageKind; }

  // The activation: captions, the module box, the choice group and "überspringen".
  void Activate();
  // "alle" (true) or "einzeln" (false) clicked.
  void ChooseAll(bool all);
  // "Erweitert >>" / "<< Erweitert".
  void ToggleExtended();
  // The extended part closed for a new module, or opened again when it was open last time.
  void ResetExtended();

  // What the dialog shows.
  uint32_t CurrentPosition = 0;
  bool AllModules = false;
  bool AllChecked = true;  // "alle" (false: "einzeln")
  bool GroupEnabled = true;
  bool SkipEnabled = false;
  bool ExtendedOpen() const { return m_extendedOpen; }
  // The compact height is half the full one: the extended part is hidden then.
  bool Compact() const { return !m_extendedOpen; }
  std::string ExtendCaption;
  int ChosenEntry = 0;
  // File side ("Datei-Info") and drive side ("Modul-Info").
  std::string FileText;  // "Datei :": the module's identification
  std::string FileFirmware;
  std::string FileCrc32;
  std::string FileAdditive;
  std::string DeviceText;  // "Gerät :"
  std::string DriveFirmware;
  std::string DriveCrc32;
  std::string DriveAdditive;
  // The captions of the string table, by id (100, 113-119, 123, 165, 515).
  std::string Caption(int id) const;

private:
  int m_language;
  std::vector<CMarloSendEntry> m_entries;
  int m_pageKind = kPageNone;
  bool m_extendedOpen = false;
  bool m_extendedSerial = false;  // the extended part was open last time, per page
  bool m_extendedCard = false;
};
