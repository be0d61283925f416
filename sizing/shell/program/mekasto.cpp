// mekasto.cpp - the program: runs the sizing application's application object.
//
// The catalogue is found beside the program: its folder is the program folder, whose
// initialisation script ("INIT_CATALOG", "init.ob" or "init.js") sets everything else. Start-up
// runs, then the mode selection; only a mode that asks for it gets the event loop. The exit
// status is the one the application answers at shut-down: a code a script set, else 1 for a
// start-up that failed and 0 otherwise.
#include "selection-client/CCorvaneWorker.h"
#include "shell/app/AOstryHaldorApp.h"
#include "shell/app/SelectionWorkerControl.h"

namespace {

bool StartCorvaneWorker(CLunexString& lastError) {
  if (CCorvaneWorker::Start()) return true;
  (void)CCorvaneWorker::GetLastError(lastError);
  return false;
}

void StopCorvaneWorker() { (void)CCorvaneWorker::Stop(); }

}  // namespace

int main(int argc, char** argv) {
  SetSelectionWorkerControl({&StartCorvaneWorker, &StopCorvaneWorker});
  CMekastoApp app;
  app.SetArguments(argc, argv);
  if (app.InitInstance() && app.StartUserInterface())
    (void)app.Run();  // Run answers 0; the status comes next
  return app.ExitInstance();
}
