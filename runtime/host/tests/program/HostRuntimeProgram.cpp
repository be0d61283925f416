// HostRuntimeProgram.cpp - the catalogue runtime's application object as a program of its own,
// so the batch tests start the runtime without the sizing application's additions.
#include "host/app/CQuindleUIApp.h"
#include "host/app/ProgramOptions.h"

int main(int argc, char** argv) {
  if (const int status = AnswerProgramOptions(argc, argv); status >= 0) return status;
  CQuindleUIApp app;
  app.SetArguments(argc, argv);
  if (app.InitInstance() && app.StartUserInterface())
    (void)app.Run();  // Run answers 0; the status comes next
  return app.ExitInstance();
}
