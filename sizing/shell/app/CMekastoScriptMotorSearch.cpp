// CMekastoScriptMotorSearch.cpp - the scripts' staged motor search over the edited axis's
// motor-selection controller.
#include "shell/app/CMekastoScriptMotorSearch.h"

#include <atomic>
#include <optional>

#include "foundation/text/CLunexStringList.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"
#include "shell/app/AOstryHaldorCatalog.h"
#include "shell/app/AOstryHaldorDriveHandler.h"

namespace {

// Lets scripts run the motor search of the axis a session is editing, by way of an adapter that
// forwards to that axis's motor-selection controller and turns its text lists into standard
// vectors. A catalogue has to be installed first, since the lookup goes from it to the drive
// handler, the edited axis and the controller. The catalogue pointer is shared by all threads and
// therefore atomic, while the adapter belongs to the calling thread.
std::atomic<AOstryHaldorCatalog*> g_scriptSearchCatalog{nullptr};

std::vector<CLunexString> ToTexts(const CLunexStringList& list) {
  return std::vector<CLunexString>(list.begin(), list.end());
}

}  // namespace

void CMekastoScriptMotorSearch::StagedBuildTechnicalSearchData(CLunexString& message, bool& stop,
                                                               const CLunexString& sessionPath) {
  // The answer is always true; message and stop tell the outcome.
  (void)m_controller->StagedBuildTechnicalSearchData(message, stop, sessionPath);
}

void CMekastoScriptMotorSearch::GetMotorList(bool& stop, std::vector<CLunexString>& motorTypes) {
  CLunexStringList types;
  bool failed = false;
  // The answer is always true; the flag tells a failed preselection.
  (void)m_controller->GetMotorsForScript(failed, types);
  // Stop is only ever raised here, so a stop the caller had already set survives a successful
  // preselection.
  if (failed) stop = true;
  motorTypes = ToTexts(types);
}

bool CMekastoScriptMotorSearch::SearchForScript(bool& cancelled, const CLunexString& motorType,
                                                std::vector<CLunexString>& headers,
                                                std::vector<std::vector<CLunexString>>& rows, bool& stop,
                                                const CLunexString& sessionPath, CLunexString& message) {
  CLunexStringList titles;
  std::vector<CLunexStringList> texts;
  const bool found =
      m_controller->SearchForScript(cancelled, message, titles, texts, stop, sessionPath, motorType);
  // Headers and rows are replaced whatever the search answered, so results of an earlier motor
  // type do not linger.
  headers = ToTexts(titles);
  rows.clear();
  for (const CLunexStringList& row : texts) rows.push_back(ToTexts(row));
  return found;
}

void CMekastoScriptMotorSearch::FinishSearch(CLunexString& /*message*/, CLunexString& reportFile,
                                             int& selectedIndex, const CLunexString& sessionPath) {
  // The answer is always true; the report file and the index tell the outcome.
  (void)m_controller->FinishSearch(reportFile, selectedIndex, sessionPath);
}

void SetScriptMotorSearchCatalog(AOstryHaldorCatalog* catalog) { g_scriptSearchCatalog = catalog; }

IScriptMotorSearch* FindMekastoScriptMotorSearch(const CLunexString& sessionPath) {
  // Loaded once, so the null test and the call see the same pointer even if another thread
  // installs a different catalogue in between.
  AOstryHaldorCatalog* catalog = g_scriptSearchCatalog.load();
  AOstryHaldorDriveHandler* handler =
      catalog != nullptr ? catalog->GetCurrentDriveHandler(sessionPath, false) : nullptr;
  CAxisDesignController* axis = handler != nullptr ? handler->GetEditedAxis() : nullptr;
  auto* controller = axis != nullptr
                         ? dynamic_cast<CMotorSelectionController*>(axis->GetMotorSelectionController())
                         : nullptr;
  // Ends the chain for a missing catalogue, handler, axis or controller, and for a controller of
  // another class, where the cast gives null.
  if (controller == nullptr) return nullptr;
  // Binding again reuses the same object, so a pointer from an earlier lookup on this thread stays
  // valid but now drives the newly found controller.
  thread_local std::optional<CMekastoScriptMotorSearch> adapter;
  if (adapter)
    adapter->Bind(*controller);
  else
    adapter.emplace(*controller);
  return &*adapter;
}
