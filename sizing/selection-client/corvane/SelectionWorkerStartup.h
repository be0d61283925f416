// SelectionWorkerStartup.h - the drive-selection worker in the application's start and exit.
//
// The application shell calls StartSelectionWorker during start-up, after its windows are
// initialised, and ends start-up when it returns false; its exit handler calls
// StopSelectionWorker first, before anything the library might still use is torn down.
#pragma once

// The call log of the next start: on, unless the catalogue's start-up script set
// CATALOG.SELECTION.CALL_LOG to "false", as a benchmark does that times the searches alone.
void ApplyCallLogSetting();
// Reads the catalogue codes of the client (SelectionCatalogueLoader.h), then starts the worker
// (call log as ApplyCallLogSetting says). On failure shows the worker's last error in an error
// message box (headless: stderr) and in the process log, and returns false.
[[nodiscard]] bool StartSelectionWorker();
// Stops the worker: the library's objects are released, it is unregistered and unloaded, and the
// worker thread has ended. False when no worker ran or the library's shut-down failed.
[[nodiscard]] bool StopSelectionWorker();
