// ProcessState.h - the state of the automation layer that belongs to the whole process.
//
// The program and every server library it opens each link their own copy of this layer, but
// some of its state must exist once per process: the per-thread error information (a server
// sets it, the program reads it) and the registration store's machine file and redirection (the
// program redirects, the server's self-registration writes). Each copy has its own table of
// these operations; when a server library is opened (CServerLibrary), the opener hands its
// active table to the library's exported join function, and from then on the library's copy
// forwards to it. The table is only ever replaced by a table of the same layout version.
#pragma once

#include "platform/automation/ErrorInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr uint32_t kAutomationProcessStateLayout = 1;

struct CAutomationProcessState {
  uint32_t layoutVersion;
  uint32_t layoutSize;
  void (*setErrorInfo)(std::string_view source, std::string_view description);
  bool (*takeErrorInfo)(CErrorInformation& info);
  void (*clearErrorInfo)();
  void (*setMachineRegistrationFile)(std::string_view path);
  std::string (*getMachineRegistrationFile)();
  void (*setRegistrationRedirected)(bool redirected);
  bool (*isRegistrationRedirected)();
};

// The table this copy uses now: its own, or the one of the program that opened it.
const CAutomationProcessState& ActiveAutomationProcessState();

// The exported name of the join function every copy of the layer carries.
inline constexpr const char* kAutomationJoinExport = "MekastoAutomationJoinProcess";

// Joins the copy of the layer in the opened library (if it has one) to this copy's active table.
void JoinLibraryToAutomationProcess(void* libraryHandle);

extern "C" {
// The join function itself. A table of another layout is ignored.
void MekastoAutomationJoinProcess(const CAutomationProcessState* state);
}
