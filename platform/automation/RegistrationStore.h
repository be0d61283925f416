// RegistrationStore.h - where in-process classes are registered: a machine part and a user part.
//
// The store maps a ProgID to a class id and a class id to the absolute path of the server
// library that implements it. It has two INI-style files of the same layout:
//   machine part:  the path set with SetMachineRegistrationFile; default kDefaultMachineRegistrationFile
//   user part:     $XDG_CONFIG_HOME/mekasto/classes.ini (default ~/.config/mekasto/classes.ini)
// Layout (section names compare without case; values run to the end of the line, trimmed):
//   [ProgID\Corvane.Auswahlliste]
//   CLSID={F0AC8D1C-8F54-4EBE-98E1-5F1320364D5B}
//   [CLSID\{F0AC8D1C-8F54-4EBE-98E1-5F1320364D5B}]
//   ProgID=Corvane.Auswahlliste
//   InprocServer=/opt/mekasto/libcorvane.so
// Look-ups read the user part first and take the machine part only for what the user part does
// not have. Writes go to the machine part, or to the user part while writes are redirected
// (SetRegistrationRedirectedToUser) - what a user without rights to the machine part does to
// register per user. A write rewrites the whole file through a new temporary file in the same
// folder and a rename, under an exclusive lock of the folder, so readers never see half a file.
//
// The setting and the redirection belong to the whole process: a server library's copy of this
// layer follows the program's once it was opened through CServerLibrary (ClassRegistry.h).
#pragma once

#include "platform/automation/Automation.h"

#include <string>
#include <string_view>

inline constexpr const char* kDefaultMachineRegistrationFile = "/etc/mekasto/classes.ini";

// The machine part's file; an empty path restores the default.
void SetMachineRegistrationFile(std::string_view path);
std::string GetMachineRegistrationFile();
// The user part's file (from the environment at each call). Empty when no home folder is known.
std::string GetUserRegistrationFile();

// While set, writes (registration and unregistration) go to the user part.
void SetRegistrationRedirectedToUser(bool redirected);
bool IsRegistrationRedirectedToUser();

// Records the class with its ProgID and server library in the part that takes writes. The
// ProgID may be empty (no ProgID entry); it must not contain "[", "]", "\", "=", ";",
// control characters or a leading/trailing blank; the server path must be absolute and free of
// control characters (E_INVALIDARG otherwise). A ProgID registered before for another class now names this
// one. Failures: E_ACCESSDENIED when the file or its folder may not be written (the caller may then redirect
// to the user part and try again), REGDB_E_WRITEREGDB for other write failures, REGDB_E_READREGDB when the
// existing file cannot be read.
[[nodiscard]] HRESULT RegisterServerClass(const CLSID& classId, std::string_view progId,
                                          std::string_view serverPath);
// Removes the class entry and its ProgID entry (the one named, and the one the class entry
// names) from the part that takes writes. S_OK also when they were not there; the same failures
// as RegisterServerClass.
[[nodiscard]] HRESULT UnregisterServerClass(const CLSID& classId, std::string_view progId);

// The class id registered for the ProgID (compared without case). REGDB_E_CLASSNOTREG when
// neither part has it, CO_E_CLASSSTRING when the entry holds no valid class id.
[[nodiscard]] HRESULT FindClassIdOfProgId(std::string_view progId, CLSID& classId);
// The server library registered for the class. REGDB_E_CLASSNOTREG when neither part has it.
[[nodiscard]] HRESULT FindServerOfClass(const CLSID& classId, std::string& serverPath);
