// QNAccessLog.h - the HTTP server's access log in the Common Log Format, and the protocol dates.
//
// Both are protocol texts: month and day names are English and numbers plain digits whatever
// locale a script chose, because they are written from fixed tables, never through the C
// library's locale-dependent formatting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "foundation/text/CLunexString.h"

// "Tue, 15 Dec 2026 21:00:00 GMT\r\n" of the time in UTC; empty when it cannot be converted.
CLunexString FormatHttpDate(std::time_t time);
// The same text as a view into the calling thread's own record of the last few dates: it stays
// valid for at least kHttpDatesViewed further calls of either function on the thread.
inline constexpr size_t kHttpDatesViewed = 3;
std::string_view FormatHttpDateView(std::time_t time);

// Switches the access log on with the file, or off for an empty name.
void ConfigureAccessLog(bool enabled, const CLunexString& fileName);
bool IsAccessLogEnabled();

// Appends one line when the log is on: client " - - [" local time "%d/%b/%Y:%H:%M:%S +hhmm"
// "] \"" request line "\" " status " " bytes (or "-" when 0 or less) "\n". A file above 4194304
// bytes is first renamed with "-%Y%m%d-%H%M%S" before its last '.'. A file that cannot be opened
// switches the log off for the rest of the run.
void WriteAccessLog(const CLunexString& clientAddress, const CLunexString& requestLine, int status,
                    int64_t bytes);
