// CMekastoDirectSelectionServices.cpp - the direct selection's services over the catalogue.
#include "shell/app/CMekastoDirectSelectionServices.h"

#include "foundation/text/CLunexStringList.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/motor-selection/CPreselection.h"
#include "shell/app/AOstryHaldorCatalog.h"
#include "shell/app/AOstryHaldorDriveHandler.h"
#include "shell/data/AOstryHaldorDataServer.h"
#include "shell/data/ProgramConfiguration.h"

// Serves the direct drive selection from the application catalogue, the program configuration and
// the preselection table. The two header readers differ only in the last argument of the same data
// server query: true for the direct search, false for the full one. Both empty the list first, so
// old headers do not outlast a failed query.
bool CMekastoDirectSelectionServices::ReadDefaultHeaders(CLunexStringList& headers,
                                                         const CLunexString& listName) {
  headers.Clear();
  return m_catalog.GetDataServer().ReadSimulatedDriveHeaders(headers, listName, true);
}

bool CMekastoDirectSelectionServices::ReadSearchHeaders(CLunexStringList& headers,
                                                        const CLunexString& listName) {
  headers.Clear();
  return m_catalog.GetDataServer().ReadSimulatedDriveHeaders(headers, listName, false);
}

bool CMekastoDirectSelectionServices::UsePreselection() { return GetProgramConfiguration().usePreselection; }

int32_t CMekastoDirectSelectionServices::PreselectMotors(const CCorvaneParameters& parameters,
                                                         const ABaseFilter& filter, CLunexString& motors,
                                                         const CLunexStringList& motorTypes, double maximum,
                                                         double shortTime, double continuous) {
  // The preselection is built for this one call, so no filter or parameters carry over to the
  // next.
  return CPreselection(parameters, filter).SelectMotors(motors, motorTypes, maximum, shortTime, continuous);
}

void CMekastoDirectSelectionServices::FinishSelection(const CLunexString& session) {
  AOstryHaldorDriveHandler* handler = m_catalog.GetCurrentDriveHandler(session, false);
  // A current drive handler finishes the selection in its own way, and the steps below are then
  // skipped. Without one, the project is marked as modified and the stage set directly.
  if (handler != nullptr) {
    // Always true.
    (void)handler->FinishSelection(session);
    return;
  }
  SetProjectModified(session, true);
  SetCurrentStage(session, "SELECTION_FINISHED");
}
