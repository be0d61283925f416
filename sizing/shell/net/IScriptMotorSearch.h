// IScriptMotorSearch.h - the motor search that the search built-ins of the scripts drive.
//
// The motor-search pages search in four calls: prepare the search data, list the motor types to
// test, search the drives of one motor type, finish the search. The search belongs to the
// motor-selection controller of the axis that the session is editing; the shell installs a
// lookup that answers it for a session. Until it does, and for a session without an edited axis
// or without such a controller, the lookup answers null.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"

class IScriptMotorSearch {
public:
  virtual ~IScriptMotorSearch() = default;

  // Builds the search data of the axis in stages; a message and the stop flag tell the caller
  // not to go on (user cancel, missing motion-profile data, no drive controllers).
  virtual void StagedBuildTechnicalSearchData(CLunexString& message, bool& stop,
                                              const CLunexString& sessionPath) = 0;
  // The motor types to test, in order; on a failure the stop flag is set.
  virtual void GetMotorList(bool& stop, std::vector<CLunexString>& motorTypes) = 0;
  // Searches the drives of one motor type: the column headers and the result rows (each a list
  // of texts), whether the user cancelled, whether the search must stop, and a message. False
  // when the search failed.
  [[nodiscard]] virtual bool SearchForScript(bool& cancelled, const CLunexString& motorType,
                                             std::vector<CLunexString>& headers,
                                             std::vector<std::vector<CLunexString>>& rows, bool& stop,
                                             const CLunexString& sessionPath, CLunexString& message) = 0;
  // Finishes the search: a message, the file of a failure report (empty when none) and the index
  // of the selected result row (left at -1 when none).
  virtual void FinishSearch(CLunexString& message, CLunexString& reportFile, int& selectedIndex,
                            const CLunexString& sessionPath) = 0;
};

// The search of the session's edited axis, or null.
using ScriptMotorSearchLookup = IScriptMotorSearch* (*)(const CLunexString& sessionPath);

// Installs the lookup (null: none, so every session has no search). Any thread.
void SetScriptMotorSearchLookup(ScriptMotorSearchLookup lookup);
// The installed lookup's answer for the session; null without a lookup.
[[nodiscard]] IScriptMotorSearch* FindScriptMotorSearch(const CLunexString& sessionPath);
