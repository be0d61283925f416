// FetraMain.cpp - the program `fetra`: the application object's start-up, loop and exit code.
#include "updater/CFetraApp.h"

int main(int argc, char** argv) {
  CFetraApp app;
  app.SetArguments(argc, argv);
  if (!app.InitInstance()) return app.ExitInstance();
  // The loop's own result says nothing: the run's outcome is the dialog's exit code.
  (void)app.Run();
  return app.ExitInstance();
}
