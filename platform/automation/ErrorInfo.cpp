// ErrorInfo.cpp - the per-thread error information, kept in the process state.
#include "platform/automation/ErrorInfo.h"

#include "platform/automation/internal/ProcessState.h"

void SetErrorInfo(std::string_view source, std::string_view description) {
  ActiveAutomationProcessState().setErrorInfo(source, description);
}

bool GetErrorInfo(CErrorInformation& info) { return ActiveAutomationProcessState().takeErrorInfo(info); }

void ClearErrorInfo() { ActiveAutomationProcessState().clearErrorInfo(); }
