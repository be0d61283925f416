// ErrorInfo.h - the per-thread error information that goes with a failed HRESULT.
//
// An object whose method fails sets the calling thread's error information (source and
// description) just before it returns the failed HRESULT; the caller takes it with GetErrorInfo
// right after the call. Each thread has one slot; a new SetErrorInfo replaces the old record and
// GetErrorInfo empties the slot, so a record is read once and cannot be mistaken for the
// explanation of a later failure.
//
// One slot per thread for the whole process: a server library (libcorvane.so) carries its own
// copy of this layer, and the copies are joined when the server is opened through
// CServerLibrary (ClassRegistry.h): from then on the server's copy uses the slot of the
// program that opened it, so what the server sets is what the program reads.
#pragma once

#include <string>
#include <string_view>

struct CErrorInformation {
  std::string source;       // UTF-8: the object or method that failed, e.g. "ErzeugeListe"
  std::string description;  // UTF-8: the message for the user
};

// Replaces the calling thread's record.
void SetErrorInfo(std::string_view source, std::string_view description);
// Takes the calling thread's record into info and empties the slot. False (info emptied) when
// the slot was empty.
[[nodiscard]] bool GetErrorInfo(CErrorInformation& info);
// Empties the calling thread's slot.
void ClearErrorInfo();
