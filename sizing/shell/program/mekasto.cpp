// mekasto.cpp - the program: runs the sizing application's application object.
//
// The catalogue is found beside the program: its folder is the program folder, whose
// initialisation script ("INIT_CATALOG", "init.ob" or "init.js") sets everything else. Start-up
// runs, then the mode selection; only a mode that asks for it gets the event loop. The exit
// status is the one the application answers at shut-down: a code a script set, else 1 for a
// start-up that failed and 0 otherwise. "--help" and a refused option end the program before
// anything starts (status 0 and 2).
#include "host/app/ProgramOptions.h"
#include "motion/chart/CCairoChartCanvas.h"
#include "motor-search/preferred/CPreferredTypes.h"
#include "results/details/CDetailsPresentation.h"
#include "results/export/ABaseExcelXMLExporter.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/corvane/SelectionCatalogueLoader.h"
#include "selection-client/corvane/SelectionWorkerStartup.h"
#include "shell/app/AOstryHaldorApp.h"
#include "shell/app/SelectionWorkerControl.h"
#include "shell/data/CApplicationSelectionData.h"
#include "shell/data/ProgramConfiguration.h"

namespace {

[[nodiscard]] bool StartCorvaneWorker(CLunexString& lastError) {
  // Without the client's catalogue codes the rules that need them stay inactive (logged).
  (void)LoadSelectionCatalogueData();
  ApplyCallLogSetting();
  if (CCorvaneWorker::Start()) return true;
  // Without a stored error the text stays empty.
  (void)CCorvaneWorker::GetLastError(lastError);
  return false;
}

// At exit a worker that does not stop cleanly is not waited for.
void StopCorvaneWorker() { (void)CCorvaneWorker::Stop(); }

}  // namespace

int main(int argc, char** argv) {
  if (const int status = AnswerProgramOptions(argc, argv); status >= 0) return status;
  // The client's brake digits, the simulated motor and the families' tables come from the
  // application database.
  CApplicationSelectionData selectionData;
  SetSelectionApplicationData(&selectionData);
  // The details pages draw and export through the results presentation.
  CDetailsPresentation detailsPresentation([] { return GetProgramConfiguration().detailedPrintoutAllowed; });
  SetDetailsPresentation(&detailsPresentation);
  // The workbooks name the program's version, read when the catalogue opens.
  SetWorkbookProgramVersionSource([] { return GetProgramConfiguration().programVersion; });
  // So do the preferred-types files.
  SetPreferredTypesVersionSource([] { return GetProgramConfiguration().programVersion; });
  SetSelectionWorkerControl({&StartCorvaneWorker, &StopCorvaneWorker});
  CMekastoApp app;
  app.SetArguments(argc, argv);
  if (app.InitInstance() && app.StartUserInterface())
    (void)app.Run();  // Run answers 0; the status comes next
  const int status = app.ExitInstance();
  // Nothing draws any more: the fonts the profile pictures loaded go with the program.
  ReleaseChartFontCaches();
  SetDetailsPresentation(nullptr);
  return status;
}
