// SelectionWorkerStartup.cpp - start with the error shown, stop first at exit.
#include "selection-client/corvane/SelectionWorkerStartup.h"

#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/process/Process.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/corvane/SelectionCatalogueLoader.h"

namespace {
// The error icon of a message box; the headless desktop ignores icons.
constexpr unsigned kMessageBoxIconError = 0x10;
}  // namespace

void ApplyCallLogSetting() {
  CLunexString text;
  CCorvaneWorker::SetCallLogging(!CQNSStore::GetString("CATALOG.SELECTION.CALL_LOG", text) ||
                                 text != "false");
}

bool StartSelectionWorker() {
  // The catalogue codes go to the worker's wrapper when its thread starts; without them the
  // rules that need them stay inactive, which the load has logged.
  (void)LoadSelectionCatalogueData();
  ApplyCallLogSetting();
  if (CCorvaneWorker::Start()) return true;
  CLunexString message;
  CCorvaneWorker::GetLastError(message);
  QNLogTrace::GetInstance().Printf("%s\n", message.c_str());
  // The message is shown for information only; the failure is returned.
  (void)ShowMessageBox(message, "", kMessageBoxOk | kMessageBoxIconError);
  return false;
}

bool StopSelectionWorker() { return CCorvaneWorker::Stop(); }
