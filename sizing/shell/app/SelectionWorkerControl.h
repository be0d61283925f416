// SelectionWorkerControl.h - how the application starts and stops the drive-selection worker.
//
// The worker lives in the drive-selection client; the application reaches it only through this
// pair, which the client installs at start-up. Without an installed pair the application runs
// without a worker: starting succeeds and says so in the log, stopping does nothing.
#pragma once

#include "foundation/text/CLunexString.h"

struct SelectionWorkerControl {
  // Starts the worker; false with the reason in lastError.
  bool (*start)(CLunexString& lastError) = nullptr;
  // Releases the selection library's objects on the worker thread and ends it; also after a
  // start that failed, and harmless when no worker runs.
  void (*stop)() = nullptr;
};

void SetSelectionWorkerControl(const SelectionWorkerControl& control);
const SelectionWorkerControl& GetSelectionWorkerControl();
