// CMekastoScriptMotorSearch.h - the motor search that the scripts' search built-ins drive, over
// the motor-selection controller of the axis a session edits.
//
// The shell installs FindMekastoScriptMotorSearch as the lookup of IScriptMotorSearch.h. The
// answer is an adapter bound to the session's controller at the moment of the look-up; it lives
// on the calling thread and is bound again by that thread's next look-up, so a caller uses it for
// the one call it looked it up for.
#pragma once

#include <vector>

#include "shell/net/IScriptMotorSearch.h"

class AOstryHaldorCatalog;
class CMotorSelectionController;

class CMekastoScriptMotorSearch : public IScriptMotorSearch {
public:
  explicit CMekastoScriptMotorSearch(CMotorSelectionController& controller) : m_controller(&controller) {}
  void Bind(CMotorSelectionController& controller) { m_controller = &controller; }

  void StagedBuildTechnicalSearchData(CLunexString& message, bool& stop,
                                      const CLunexString& sessionPath) override;
  // The preselected motor types; a failed preselection sets stop and gives none.
  void GetMotorList(bool& stop, std::vector<CLunexString>& motorTypes) override;
  [[nodiscard]] bool SearchForScript(bool& cancelled, const CLunexString& motorType,
                                     std::vector<CLunexString>& headers,
                                     std::vector<std::vector<CLunexString>>& rows, bool& stop,
                                     const CLunexString& sessionPath, CLunexString& message) override;
  // The failure report's web path goes to reportFile; the message stays as it was.
  void FinishSearch(CLunexString& message, CLunexString& reportFile, int& selectedIndex,
                    const CLunexString& sessionPath) override;

private:
  CMotorSelectionController* m_controller;
};

// The catalogue whose drive handlers the lookup asks (null: every session has no search). The
// catalogue must outlive its installation.
void SetScriptMotorSearchCatalog(AOstryHaldorCatalog* catalog);
// The search of the session's edited axis when its motor-selection controller is one of the
// motor search; null otherwise.
[[nodiscard]] IScriptMotorSearch* FindMekastoScriptMotorSearch(const CLunexString& sessionPath);
