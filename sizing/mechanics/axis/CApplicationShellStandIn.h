// CApplicationShellStandIn.h - the application shell's answers for the tests of the libraries
// below the shell (mechanics, profiles), which cannot link the shell's own CMekastoApplicationShell.
//
// The default units come from a table of dimension -> unit given at construction (a dimension
// it does not name shows its base unit from the catalogue's unit tables); the queries (kinds,
// partners, pictures, typical values, rotary-knife combinations) run on an application database
// (SQLite) opened read-only from a file, every name and flag passed as a bound value; the drive handler's
// CloseCurrentAxis only records the session it was asked for. A database that does not open answers no rows
// (logged once at construction).
#pragma once

#include <map>
#include <vector>

#include "mechanics/axis/IApplicationShell.h"

struct sqlite3;

class CApplicationShellStandIn : public IApplicationShell {
public:
  CApplicationShellStandIn(const CLunexString& databaseFile,
                           std::map<CLunexString, CLunexString> defaultUnits);
  ~CApplicationShellStandIn() override;
  CApplicationShellStandIn(const CApplicationShellStandIn&) = delete;
  CApplicationShellStandIn& operator=(const CApplicationShellStandIn&) = delete;

  CLunexString GetDefaultUnit(const CLunexString& dimension) override;
  [[nodiscard]] bool GetMotorSelectionClass(const CLunexString& mechanics, const CLunexString& motionProfile,
                                            CLunexString& motorSelection) override;
  void GetApplicationKinds(bool motionProfiles, CLunexStringList& ids) override;
  void GetApplicationPartners(const CLunexString& id, bool motionProfile,
                              CLunexStringList& partners) override;
  void CloseCurrentAxis(const CLunexString& session) override;
  [[nodiscard]] bool GetElementPictureInfo(const CLunexString& id, const CLunexString& mechanic, int& left,
                                           int& right, CLunexString& picture) override;
  [[nodiscard]] bool ReadTypicalValues(const CLunexString& dimension,
                                       std::vector<CTypicalValue>& rows) override;
  bool IsRotaryKnifeCombinationPossible(bool m2, bool m3, bool m4, bool w2, bool wk1, bool wk2) override;
  [[nodiscard]] bool GetDefaultRotaryKnifeCombination(bool& m2, bool& m3, bool& m4, bool& w2, bool& wk1,
                                                      bool& wk2) override;

  // The sessions CloseCurrentAxis was called for, in order.
  const std::vector<CLunexString>& GetClosedAxisSessions() const { return m_closedAxisSessions; }

private:
  // Every column of every row of the query, row after row, with the texts bound to its parameters in order;
  // the list emptied first.
  void SelectTexts(const char* query, const std::vector<CLunexString>& parameters, CLunexStringList& out);

  sqlite3* m_database = nullptr;
  std::map<CLunexString, CLunexString> m_defaultUnits;
  std::vector<CLunexString> m_closedAxisSessions;
};
